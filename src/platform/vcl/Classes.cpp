/*
 * Implements a list of untyped pointers and a list of strings with an attached pointer each, both
 * on top of std::vector. Positions are checked before the vector is touched, and a bad one ends in
 * EListError through RaiseListIndexError. The pointers are stored and compared by address and
 * never deleted here, so the objects behind them remain the caller's concern.
 */
#include "platform/vcl/Classes.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>

void RaiseListIndexError(int index)
{
    throw EListError(QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(index));
}

// Sorts items l..r in place, both ends included. Equal items may change their order.
void QuickSortPointers(std::vector<void*>& items, int l, int r, const TListSortCompare& compare)
{
    // The cursors are kept inside l..r: with a consistent compare function they never leave
    // it, and an inconsistent one must not make them run off the list.
    int i;
    do {
        i = l;
        int j = r;
        // Held by value, because the swaps below may move the pivot to another position.
        void* const pivot = items[size_t((l + r) >> 1)];
        do {
            while (i < r && compare(items[size_t(i)], pivot) < 0)
                ++i;
            while (j > l && compare(items[size_t(j)], pivot) > 0)
                --j;
            // Also swaps when i equals j, which changes nothing but moves both cursors on and so
            // ends the loop.
            if (i <= j) {
                std::swap(items[size_t(i)], items[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion; the right part is taken by the next round of the
        // outer loop, starting at i.
        if (l < j)
            QuickSortPointers(items, l, j, compare);
        l = i;
    } while (i < r);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < Count())
        throw EListError(QStringLiteral("Die Kapazität %1 ist kleiner als die Anzahl der Einträge").arg(capacity));
    // Growing can use reserve, but reserve never shrinks a vector, so a smaller capacity needs a
    // new vector that takes over the items.
    if (capacity > Capacity())
        FList.reserve(size_t(capacity));
    else {
        std::vector<void*> copy;
        copy.reserve(size_t(capacity));
        copy.assign(FList.begin(), FList.end());
        FList.swap(copy);
    }
}

void* TList::Get(int index) const
{
    CheckIndex(index);
    return FList[size_t(index)];
}

void TList::Put(int index, void* item)
{
    CheckIndex(index);
    FList[size_t(index)] = item;
}

int TList::Add(void* item)
{
    FList.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    // An index equal to Count is allowed and appends.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    FList.insert(FList.begin() + index, item);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    FList.erase(FList.begin() + index);
}

// Removes the first occurrence only and returns its former index, or -1 if the item is not in the
// list.
int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    return Remove(item) >= 0 ? item : nullptr;
}

int TList::IndexOf(const void* item) const
{
    const auto it = std::find(FList.begin(), FList.end(), item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FList[size_t(index1)], FList[size_t(index2)]);
}

// newIndex is the position after the move: in A B C D, Move(0, 2) first leaves B C D and then
// gives B C A D.
void TList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    void* const item = FList[size_t(curIndex)];
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, item);
}

void TList::Clear()
{
    // Swapping with an empty vector gives the memory back as well; clear() would keep the
    // capacity.
    std::vector<void*>().swap(FList);
}

void TList::Sort(const TListSortCompare& compare)
{
    // An empty list must not get through: r would be -1 and the pivot index -1 too.
    if (Count() > 1)
        QuickSortPointers(FList, 0, Count() - 1, compare);
}

// Combines two lists: without listB this list is the destination and listA the source, with listB
// listA is the destination and listB the source. For destination 1 2 3 and source 2 4, laCopy
// gives 2 4, laAnd 2, laOr 1 2 3 4, laXor 1 3 4, laSrcUnique 4 and laDestUnique 1 3. The order
// within each list is kept, and duplicates inside one list are not merged.
void TList::Assign(const TList& listA, TListAssignOp op, const TList* listB)
{
    // Work on copies so that a list may be assigned from itself.
    std::vector<void*> source = listA.FList;
    if (listB) {
        FList = listA.FList;
        source = listB->FList;
    }
    const auto inSource = [&source](void* p) { return std::find(source.begin(), source.end(), p) != source.end(); };
    // Both tests look at these fixed copies while the result grows apart from them. Each test is a
    // linear search, so the time grows with the product of the two lengths.
    const std::vector<void*> dest = FList;
    const auto inDest = [&dest](void* p) { return std::find(dest.begin(), dest.end(), p) != dest.end(); };
    std::vector<void*> result;
    switch (op) {
    case laCopy: result = source; break;
    case laAnd: std::copy_if(dest.begin(), dest.end(), std::back_inserter(result), inSource); break;
    case laOr:
        result = dest;
        std::copy_if(source.begin(), source.end(), std::back_inserter(result), [&](void* p) { return !inDest(p); });
        break;
    case laXor:
        std::copy_if(dest.begin(), dest.end(), std::back_inserter(result), [&](void* p) { return !inSource(p); });
        std::copy_if(source.begin(), source.end(), std::back_inserter(result), [&](void* p) { return !inDest(p); });
        break;
    case laSrcUnique:
        std::copy_if(source.begin(), source.end(), std::back_inserter(result), [&](void* p) { return !inDest(p); });
        break;
    case laDestUnique:
        std::copy_if(dest.begin(), dest.end(), std::back_inserter(result), [&](void* p) { return !inSource(p); });
        break;
    }
    FList.swap(result);
}

// The count before the insertion is the index of the new entry.
int TStrings::AddObject(const QString& text, void* object)
{
    const int index = Count();
    InsertObject(index, text, object);
    return index;
}

// Works through the accessors alone, so it needs no knowledge of the storage. Text and object of
// index1 are saved first, because the next two writes overwrite them.
void TStrings::Exchange(int index1, int index2)
{
    const QString text1 = Get(index1);
    void* const object1 = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, text1);
    PutObject(index2, object1);
}

QString TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)].first;
}

void TStringList::Put(int index, const QString& text)
{
    CheckIndex(index);
    // Only the text changes; the object attached to the entry stays.
    FItems[size_t(index)].first = text;
}

void* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)].second;
}

void TStringList::PutObject(int index, void* object)
{
    CheckIndex(index);
    FItems[size_t(index)].second = object;
}

void TStringList::InsertObject(int index, const QString& text, void* object)
{
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    FItems.insert(FItems.begin() + index, {text, object});
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    // Drops the text and the pointer; the object it points to is not deleted.
    FItems.erase(FItems.begin() + index);
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    // Swaps whole entries, so each text keeps its object.
    std::swap(FItems[size_t(index1)], FItems[size_t(index2)]);
}
