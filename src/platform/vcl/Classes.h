#pragma once
// The pointer list and the string list that the program's containers and list controls build on.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// Raises EListError with the index error message "Der Index %d liegt außerhalb der Grenzen".
[[noreturn]] void RaiseListIndexError(int index);

// Raises the index error unless 0 <= index < count.
inline void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count)
        RaiseListIndexError(index);
}

// Compare function of the pointer list's sort: negative, zero or positive as A sorts before,
// equal to or after B.
using TListSortCompare = std::function<int(void* a, void* b)>;

// Sorts items[l..r] with the program's quicksort. It is not stable: the order in which equal
// items end up follows from the algorithm and is relied upon, so it must not be replaced by
// another sort.
void QuickSortPointers(std::vector<void*>& items, int l, int r, const TListSortCompare& compare);

// Set operators of TList::Assign.
enum TListAssignOp {
    laCopy,       // the destination becomes a copy of the source
    laAnd,        // keeps the destination's items that the source holds
    laOr,         // appends the source's items that the destination lacks
    laXor,        // keeps the items that only one of the two holds
    laSrcUnique,  // the source's items that the destination does not hold
    laDestUnique, // the destination's items that the source does not hold
};

// List of untyped pointers. It never owns what the pointers point to; its own Clear and Delete
// only remove slots.
class TList {
public:
    TList() = default;
    virtual ~TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return int(FList.size()); }
    int Capacity() const { return int(FList.capacity()); }
    void SetCapacity(int capacity);

    // The item at an index; an index outside 0..Count-1 raises the index error.
    void* Get(int index) const;
    void Put(int index, void* item);

    int Add(void* item);
    // Inserts at 0..Count; other indexes raise the index error.
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first slot holding that very pointer; its former index or -1.
    int Remove(void* item);
    // Removes the first slot holding that very pointer and returns it (nullptr when absent).
    void* Extract(void* item);
    // Index of the first slot holding that very pointer, or -1.
    int IndexOf(const void* item) const;
    void Exchange(int index1, int index2);
    // Takes the item out of curIndex and puts it in at newIndex.
    void Move(int curIndex, int newIndex);
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }
    // Removes every slot; count and capacity become 0.
    void Clear();
    // Sorts with the program's quicksort (nothing for fewer than two items).
    void Sort(const TListSortCompare& compare);
    // Set assignment: with listB, listA is first copied into this list and listB is the source;
    // without, listA is the source. Items are compared by identity.
    void Assign(const TList& listA, TListAssignOp op = laCopy, const TList* listB = nullptr);

protected:
    void CheckIndex(int index) const { CheckListIndex(index, Count()); }

    std::vector<void*> FList;
};

// Abstract list of strings, each with an attached untyped object. List controls offer their
// lines through it.
class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& text) = 0;
    virtual void* GetObject(int index) const = 0;
    virtual void PutObject(int index, void* object) = 0;
    virtual void Clear() = 0;
    virtual void InsertObject(int index, const QString& text, void* object) = 0;
    virtual void Delete(int index) = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    int AddObject(const QString& text, void* object);
    int Add(const QString& text) { return AddObject(text, nullptr); }
    // Swaps two lines together with their objects.
    virtual void Exchange(int index1, int index2);
};

// String list held in memory.
class TStringList : public TStrings {
public:
    int Count() const override { return int(FItems.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void Clear() override { FItems.clear(); }
    void InsertObject(int index, const QString& text, void* object) override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;

private:
    void CheckIndex(int index) const { CheckListIndex(index, Count()); }

    std::vector<std::pair<QString, void*>> FItems;
};
