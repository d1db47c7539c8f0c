#pragma once
// Sorted list of records: plain records allocated by the caller, with callbacks for comparing,
// naming and freeing them and a default record that the lookups return when nothing is found.
//
// TCustomSortList works on untyped record pointers; TSortList<R> is the typed list the program
// uses. A record is handed over allocated with new; an owning list disposes of it (free
// function, then delete) when it is deleted or cleared and when the list is destroyed.
#include "platform/vcl/Classes.h"

#include <QString>

#include <cstdint>
#include <functional>

// How a binary search treats items equal to the key.
enum class TSearchTie {
    StopAtEqual, // the first equal item the bisection meets
    FirstEqual,  // the first of several equal items
};

// Common ground of the record list and the object pool: a pointer list that keeps its items
// sorted by the compare function of the container and finds them by binary search.
class TSearchList : public TList {
public:
    using TNameFunc = std::function<void(const void* item, QString& name)>;

    bool Sorted() const { return FSorted; }
    // Binary search: index is the position of an equal item (by the container's tie rule) or,
    // when none is equal, where the key would be inserted. Without any compare function nothing
    // is found and the index is Count.
    bool Search(const void* key, int& index) const;

protected:
    explicit TSearchList(TSearchTie tie) : FTie(tie) {}

    virtual bool HasCompare() const = 0;
    // Negative, zero or positive as a sorts before, equal to or after b.
    virtual int CompareItems(const void* a, const void* b) const = 0;

    // Sorted (with a compare function): inserts at the position Search finds; else appends.
    int AddItem(void* item);
    // Sorts with the program's quicksort and switches sorting on; without a compare function
    // sorting is switched off.
    void SortItems();
    // Sorted: the index Search finds, unsorted: the first item that compares equal; -1 when
    // none (and always without a compare function).
    int IndexOfEqualItem(const void* key) const;
    // Fills strings with the names of the items that are not nil (a given first item before
    // them), each with its item as object; an empty name becomes " " when asked.
    void FillItemStrings(TStrings& strings, const void* firstItem, bool clearFirst, const TNameFunc& nameFunc,
                         bool blankForEmpty) const;

    bool FSorted = false;

private:
    TSearchTie FTie;
};

// The untyped form of a name function of typed items.
template <class T>
TSearchList::TNameFunc UntypedNameFunc(std::function<void(const T* item, QString& name)> f)
{
    if (!f)
        return {};
    return [f = std::move(f)](const void* item, QString& name) { f(static_cast<const T*>(item), name); };
}

class TCustomSortList : public TSearchList {
public:
    using TCompareFunc = std::function<int(const void* a, const void* b, std::intptr_t user)>;
    using TFreeFunc = std::function<void(void* record)>;
    using TDisposeFunc = std::function<void(void*& record)>;
    using TMatchFunc = std::function<bool(const void* record, const void* key)>;

    ~TCustomSortList() override;

    // Deleting, clearing and destroying the list dispose of the records.
    bool OwnsRecords = true;
    // Passed to every comparison.
    std::intptr_t UserValue = 0;

    // Sorted: inserts at the position Search finds (before the equal record it meets);
    // unsorted, or without any compare function or method: appends. Returns the index.
    virtual int Add(void* record);
    // Owning: disposes of every record except the default record, slot by slot; an exception
    // while disposing of one record is swallowed. Then count and capacity become 0. (TList::Clear
    // only empties the slots.)
    virtual void Clear();
    // An index outside 0..Count-1 raises the index error. Owning: disposes of the record (an
    // exception while disposing is swallowed). Then the slot is removed.
    void Delete(int index);

    // Switching on while off sorts at once; the flag then takes the given value.
    void SetSorted(bool sorted);
    // Sorts with the compare function, else the compare method, and switches sorting on; without
    // either, sorting is switched off.
    void Sort();
    // Sorted: the index Search finds (which ends at the first equal record it meets),
    // unsorted: the first record that compares equal; -1 when none (and always without a
    // compare function or method).
    int IndexOfKey(const void* key) const { return IndexOfEqualItem(key); }
    // With a match function, the first record it accepts; else the first slot holding that
    // very pointer; -1 when none.
    int IndexOfItem(const void* item) const;
    // Fills strings with the names of the records (a given first record before them), each
    // with its record as object; an empty name becomes " ". Nothing without a name function.
    void FillStrings(TStrings& strings, const void* firstRecord, bool clearFirst) const;

protected:
    using TDeleteMemory = void (*)(void* record);

    TCustomSortList(TDeleteMemory deleteMemory, TCompareFunc compare, bool ownsRecords, TFreeFunc freeFunc,
                    TNameFunc nameFunc);

    // Lookups that give the default record when nothing is found.
    void* FindOrDefaultRecord(const void* key) const;
    void* FirstOrDefault() const { return Count() > 0 ? FList.front() : FDefaultRecord; }
    void* LastOrDefault() const { return Count() > 0 ? FList.back() : FDefaultRecord; }

    TCompareFunc FCompareFunc;
    TCompareFunc FCompareMethod;
    TNameFunc FNameFunc;
    TFreeFunc FFreeFunc;
    TDisposeFunc FDisposeFunc;
    TDisposeFunc FDisposeMethod;
    TMatchFunc FMatchFunc;
    void* FDefaultRecord = nullptr;

    bool HasCompare() const override { return FCompareFunc || FCompareMethod; }
    int CompareItems(const void* a, const void* b) const override;

private:
    // Disposes of one record unless it is the default record; true when nothing raised.
    bool DisposeRecord(void*& record) noexcept;
    void DisposeAll() noexcept;

    TDeleteMemory FDeleteMemory;
};

// Sorted list of records of type R.
template <class R>
class TSortList : public TCustomSortList {
public:
    using TCompare = std::function<int(const R* a, const R* b, std::intptr_t user)>;
    using TName = std::function<void(const R* record, QString& name)>;
    using TFree = std::function<void(R* record)>;
    using TDispose = std::function<void(R*& record)>;
    using TMatch = std::function<bool(const R* record, const void* key)>;

    // Sorted exactly when a compare function is given.
    explicit TSortList(TCompare compare = {}, bool ownsRecords = true, TFree freeFunc = {}, TName nameFunc = {})
        : TCustomSortList([](void* p) { delete static_cast<R*>(p); }, Untyped(std::move(compare)), ownsRecords,
                          Untyped(std::move(freeFunc)), UntypedNameFunc<R>(std::move(nameFunc)))
    {
    }

    R* Items(int index) const { return static_cast<R*>(Get(index)); }
    int Add(R* record) { return TCustomSortList::Add(record); }
    R* FindOrDefault(const R* key) const { return static_cast<R*>(FindOrDefaultRecord(key)); }
    // The first or last record; the default record when the list is empty.
    R* First() const { return static_cast<R*>(FirstOrDefault()); }
    R* Last() const { return static_cast<R*>(LastOrDefault()); }

    R* DefaultRecord() const { return static_cast<R*>(FDefaultRecord); }
    // The default record is never disposed of by the list.
    void SetDefaultRecord(R* record) { FDefaultRecord = record; }

    void SetCompareFunc(TCompare compare) { FCompareFunc = Untyped(std::move(compare)); }
    // Used when no compare function is set.
    void SetCompareMethod(TCompare compare) { FCompareMethod = Untyped(std::move(compare)); }
    void SetNameFunc(TName name) { FNameFunc = UntypedNameFunc<R>(std::move(name)); }
    void SetFreeFunc(TFree free) { FFreeFunc = Untyped(std::move(free)); }
    // When set, replaces the whole disposal of a record (free function and delete).
    void SetDisposeFunc(TDispose dispose) { FDisposeFunc = Untyped(std::move(dispose)); }
    // Used when no dispose function is set.
    void SetDisposeMethod(TDispose dispose) { FDisposeMethod = Untyped(std::move(dispose)); }
    void SetMatchFunc(TMatch match) { FMatchFunc = Untyped(std::move(match)); }

private:
    static TCompareFunc Untyped(TCompare f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](const void* a, const void* b, std::intptr_t user) {
            return f(static_cast<const R*>(a), static_cast<const R*>(b), user);
        };
    }
    static TFreeFunc Untyped(TFree f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](void* r) { f(static_cast<R*>(r)); };
    }
    static TDisposeFunc Untyped(TDispose f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](void*& r) {
            R* typed = static_cast<R*>(r);
            f(typed);
            r = typed;
        };
    }
    static TMatchFunc Untyped(TMatch f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](const void* r, const void* key) { return f(static_cast<const R*>(r), key); };
    }
};
