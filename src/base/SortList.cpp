/*
 * Keeps untyped pointers in compare order and finds them by bisection, while the record list adds
 * ownership and callbacks. Search supplies the position for both sorted inserts and sorted
 * lookups, so its result is right only while the items really are in the order CompareItems gives.
 * Disposal runs through DisposeRecord, whether one record is deleted or the whole list is cleared
 * or destroyed.
 */
#include "base/SortList.h"

bool TSearchList::Search(const void* key, int& index) const
{
    if (!HasCompare()) {
        index = Count();
        return false;
    }
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        // The unsigned sum cannot overflow as an int sum could.
        const int middle = int((unsigned(low) + unsigned(high)) >> 1);
        const int c = CompareItems(FList[size_t(middle)], key);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // With high already at middle - 1, this ends the loop at the item just met. For
                // three equal items StopAtEqual gives index 1, while FirstEqual goes on to the
                // left and gives 0.
                if (FTie == TSearchTie::StopAtEqual)
                    low = middle;
            }
        }
    }
    // An empty list skips the loop and gives 0; a key above all items gives Count.
    index = low;
    return found;
}

int TSearchList::AddItem(void* item)
{
    if (!FSorted || !HasCompare())
        return TList::Add(item);
    int index;
    Search(item, index);
    TList::Insert(index, item);
    return index;
}

void TSearchList::SortItems()
{
    if (!HasCompare()) {
        FSorted = false;
        return;
    }
    TList::Sort([this](void* a, void* b) { return CompareItems(a, b); });
    FSorted = true;
}

int TSearchList::IndexOfEqualItem(const void* key) const
{
    if (!HasCompare())
        return -1;
    if (FSorted) {
        int index;
        return Search(key, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareItems(FList[size_t(i)], key) == 0)
            return i;
    return -1;
}

void TSearchList::FillItemStrings(TStrings& strings, const void* firstItem, bool clearFirst, const TNameFunc& nameFunc,
                                  bool blankForEmpty) const
{
    // Returns before clearing, so without a name function the strings keep their contents.
    if (!nameFunc)
        return;
    strings.BeginUpdate();
    if (clearFirst)
        strings.Clear();
    const auto addItem = [&](const void* item) {
        QString name;
        nameFunc(item, name);
        if (name.isEmpty() && blankForEmpty)
            name = QStringLiteral(" ");
        strings.AddObject(name, const_cast<void*>(item));
    };
    if (firstItem)
        addItem(firstItem);
    for (void* item : FList)
        if (item)
            addItem(item);
    strings.EndUpdate();
}

TCustomSortList::TCustomSortList(TDeleteMemory deleteMemory, TCompareFunc compare, bool ownsRecords, TFreeFunc freeFunc,
                                 TNameFunc nameFunc)
    : TSearchList(TSearchTie::StopAtEqual), OwnsRecords(ownsRecords), FCompareFunc(std::move(compare)),
      FNameFunc(std::move(nameFunc)), FFreeFunc(std::move(freeFunc)), FDeleteMemory(deleteMemory)
{
    FSorted = bool(FCompareFunc);
}

TCustomSortList::~TCustomSortList()
{
    DisposeAll();
}

int TCustomSortList::CompareItems(const void* a, const void* b) const
{
    // Callers check HasCompare first, since calling an empty std::function throws. After a change
    // of UserValue or of the compare function call Sort; SetSorted(true) does not sort again while
    // the flag is on.
    return FCompareFunc ? FCompareFunc(a, b, UserValue) : FCompareMethod(a, b, UserValue);
}

// A dispose function or method takes over completely: neither FFreeFunc nor FDeleteMemory runs
// after it, even when it throws.
bool TCustomSortList::DisposeRecord(void*& record) noexcept
{
    if (!record || record == FDefaultRecord)
        return true;
    try {
        if (FDisposeFunc) {
            FDisposeFunc(record);
            return true;
        }
        if (FDisposeMethod) {
            FDisposeMethod(record);
            return true;
        }
    } catch (...) {
        return false;
    }
    // The record's memory is released even when its free function raises.
    bool ok = true;
    if (FFreeFunc) {
        try {
            FFreeFunc(record);
        } catch (...) {
            ok = false;
        }
    }
    FDeleteMemory(record);
    // From DisposeAll the reference is the list slot itself, so the slot no longer holds the freed
    // pointer while later records are disposed of.
    record = nullptr;
    return ok;
}

void TCustomSortList::DisposeAll() noexcept
{
    if (OwnsRecords)
        for (void*& record : FList)
            DisposeRecord(record);
    TList::Clear();
}

int TCustomSortList::Add(void* record)
{
    return AddItem(record);
}

void TCustomSortList::Clear()
{
    DisposeAll();
}

void TCustomSortList::Delete(int index)
{
    // Must come first, because the access to FList below does no range check of its own.
    CheckIndex(index);
    if (OwnsRecords) {
        void* record = FList[size_t(index)];
        DisposeRecord(record);
    }
    TList::Delete(index);
}

void TCustomSortList::SetSorted(bool sorted)
{
    if (sorted && !FSorted)
        Sort();
    FSorted = sorted;
}

void TCustomSortList::Sort()
{
    SortItems();
}

void* TCustomSortList::FindOrDefaultRecord(const void* key) const
{
    const int index = IndexOfKey(key);
    return index >= 0 ? FList[size_t(index)] : FDefaultRecord;
}

int TCustomSortList::IndexOfItem(const void* item) const
{
    // Without a match function only the identical pointer counts; the compare function is not
    // asked.
    if (!FMatchFunc)
        return IndexOf(item);
    for (int i = 0; i < Count(); ++i)
        if (FMatchFunc(FList[size_t(i)], item))
            return i;
    return -1;
}

void TCustomSortList::FillStrings(TStrings& strings, const void* firstRecord, bool clearFirst) const
{
    FillItemStrings(strings, firstRecord, clearFirst, FNameFunc, true);
}
