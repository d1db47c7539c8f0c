#pragma once
// Object pool: a list of objects that may own them (deletes them when they are deleted from it,
// when it is cleared and when it is destroyed) and may keep them sorted by a compare function
// with binary search.
//
// TCustomObjPool works on untyped object pointers; TObjPool<T> is the typed pool the program
// uses. Objects are handed over allocated with new.
#include "base/SortList.h"

#include <memory>

class TCustomObjPool : public TSearchList {
public:
    using TCompareFunc = std::function<int(const void* a, const void* b)>;
    using TCompareFuncEx = std::function<int(const void* a, const void* b, std::intptr_t user)>;

    ~TCustomObjPool() override;

    // Deleting, clearing and destroying the pool delete the objects.
    bool OwnsObjects = true;
    // Passed to the compare function with user value and to the compare method.
    std::intptr_t UserValue = 0;

    // Sorted: inserts before all objects equal to it; unsorted, or without any compare
    // function: appends. Returns the index.
    int Add(void* object);
    // Adds only when IndexOfEqual finds no equal object; the new index, or -1 (the object is
    // then not taken over).
    int AddUnique(void* object);
    // An index outside 0..Count raises the index error; a sorted pool then adds the object at
    // its sorted position, an unsorted one inserts it at the index.
    void Insert(int index, void* object);
    // An index outside 0..Count-1 raises the index error. Owning: deletes the object.
    void Delete(int index);
    // Deletes the slot holding that very object, if any.
    void Remove(void* object);
    // Owning: deletes the objects; then count and capacity become 0.
    void Clear();

    // Switching on while off sorts, and sorting then follows the sort's result; otherwise the
    // flag takes the given value.
    void SetSorted(bool sorted);
    // Sorts with the compare function, else the compare function with user value, else the
    // compare method, and switches sorting on; without any, sorting is switched off.
    void Sort();
    // Sorted: the index Search finds (which goes on to the first of several equal objects),
    // unsorted: the first object that compares equal; -1 when none (and always without a
    // compare function).
    int IndexOfEqual(const void* key) const { return IndexOfEqualItem(key); }
    // Switches sorting off and moves the object to index 0.
    void MoveToFront(void* object);
    // TList::Assign with its set operators; a sorted pool sorts again afterwards. Objects that
    // the assignment drops are not deleted.
    void AssignList(const TList& listA, TListAssignOp op, const TList* listB = nullptr);
    // Fills strings with the names of the objects (a given first object before them), each with
    // its object; empty names stay empty. Nothing without a name function.
    void FillStrings(TStrings& strings, const void* firstObject, bool clearFirst) const;

protected:
    using TDeleteObject = void (*)(void* object);

    TCustomObjPool(TDeleteObject deleteObject, TCompareFunc compare, bool ownsObjects, TNameFunc nameFunc);

    void* FindObject(const void* key) const;

    TCompareFunc FCompareFunc;
    TCompareFuncEx FCompareFuncEx;
    TCompareFuncEx FCompareMethod;
    TNameFunc FNameFunc;

    bool HasCompare() const override { return FCompareFunc || FCompareFuncEx || FCompareMethod; }
    int CompareItems(const void* a, const void* b) const override;

private:
    TDeleteObject FDeleteObject;
};

// Pool of objects of type T (or of classes derived from T with a virtual destructor).
template <class T>
class TObjPool : public TCustomObjPool {
public:
    using TCompare = std::function<int(const T* a, const T* b)>;
    using TCompareEx = std::function<int(const T* a, const T* b, std::intptr_t user)>;
    using TName = std::function<void(const T* object, QString& name)>;

    // Unsorted, without functions.
    explicit TObjPool(bool ownsObjects = true) : TObjPool(TCompare(), ownsObjects, TName()) {}
    // Unsorted, with a name function.
    TObjPool(TName nameFunc, bool ownsObjects) : TObjPool(TCompare(), ownsObjects, std::move(nameFunc)) {}
    // Sorted exactly when a compare function is given.
    TObjPool(TCompare compare, bool ownsObjects, TName nameFunc)
        : TCustomObjPool([](void* p) { delete static_cast<T*>(p); }, Untyped(std::move(compare)), ownsObjects,
                         UntypedNameFunc<T>(std::move(nameFunc)))
    {
    }

    static std::unique_ptr<TObjPool> Create(bool ownsObjects) { return std::make_unique<TObjPool>(ownsObjects); }
    static std::unique_ptr<TObjPool> CreateNamed(TName nameFunc, bool ownsObjects)
    {
        return std::make_unique<TObjPool>(std::move(nameFunc), ownsObjects);
    }
    static std::unique_ptr<TObjPool> CreateSorted(TCompare compare, bool ownsObjects, TName nameFunc = {})
    {
        return std::make_unique<TObjPool>(std::move(compare), ownsObjects, std::move(nameFunc));
    }

    T* Items(int index) const { return static_cast<T*>(Get(index)); }
    // The pooled object equal to the key, or nullptr.
    T* Find(const T* key) const { return static_cast<T*>(FindObject(key)); }

    void SetCompareFunc(TCompare compare) { FCompareFunc = Untyped(std::move(compare)); }
    // Used when no compare function is set.
    void SetCompareFuncEx(TCompareEx compare) { FCompareFuncEx = Untyped(std::move(compare)); }
    // Used when neither compare function is set.
    void SetCompareMethod(TCompareEx compare) { FCompareMethod = Untyped(std::move(compare)); }
    void SetNameFunc(TName name) { FNameFunc = UntypedNameFunc<T>(std::move(name)); }

private:
    static TCompareFunc Untyped(TCompare f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](const void* a, const void* b) {
            return f(static_cast<const T*>(a), static_cast<const T*>(b));
        };
    }
    static TCompareFuncEx Untyped(TCompareEx f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](const void* a, const void* b, std::intptr_t user) {
            return f(static_cast<const T*>(a), static_cast<const T*>(b), user);
        };
    }
};
