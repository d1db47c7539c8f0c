/*
 * Holds untyped object pointers in the search list and frees them through the delete function
 * passed to the constructor, since a void pointer carries no type to destroy. Searching and
 * sorting reach the caller's order through CompareItems, and FSorted is the switch shared with the
 * base class. Delete and Clear take pointers out of the list before they free the objects.
 */
#include "base/ObjPool.h"

TCustomObjPool::TCustomObjPool(TDeleteObject deleteObject, TCompareFunc compare, bool ownsObjects, TNameFunc nameFunc)
    : TSearchList(TSearchTie::FirstEqual), OwnsObjects(ownsObjects), FCompareFunc(std::move(compare)),
      FNameFunc(std::move(nameFunc)), FDeleteObject(deleteObject)
{
    FSorted = bool(FCompareFunc);
}

TCustomObjPool::~TCustomObjPool()
{
    Clear();
}

int TCustomObjPool::CompareItems(const void* a, const void* b) const
{
    if (FCompareFunc)
        return FCompareFunc(a, b);
    if (FCompareFuncEx)
        return FCompareFuncEx(a, b, UserValue);
    // Callers must have checked HasCompare: with no function set, this calls an empty
    // std::function, which throws std::bad_function_call.
    return FCompareMethod(a, b, UserValue);
}

int TCustomObjPool::Add(void* object)
{
    return AddItem(object);
}

int TCustomObjPool::AddUnique(void* object)
{
    if (IndexOfEqual(object) >= 0)
        return -1;
    return Add(object);
}

void TCustomObjPool::Insert(int index, void* object)
{
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    if (FSorted)
        Add(object);
    else
        TList::Insert(index, object);
}

void TCustomObjPool::Delete(int index)
{
    CheckIndex(index);
    void* const object = FList[size_t(index)];
    // The slot goes first, so that the object's destructor never meets itself in the pool.
    TList::Delete(index);
    if (OwnsObjects && object)
        FDeleteObject(object);
}

void TCustomObjPool::Remove(void* object)
{
    const int index = IndexOf(object);
    if (index >= 0)
        Delete(index);
}

void TCustomObjPool::Clear()
{
    // Swapping empties the list before the first destructor runs, so a destructor that looks into
    // the pool finds no freed objects.
    std::vector<void*> objects;
    objects.swap(FList);
    if (OwnsObjects)
        for (void* object : objects)
            if (object)
                FDeleteObject(object);
}

void TCustomObjPool::SetSorted(bool sorted)
{
    // A pool that is already sorted is not sorted again here.
    if (sorted && !FSorted)
        Sort();
    else
        FSorted = sorted;
}

void TCustomObjPool::Sort()
{
    SortItems();
}

void* TCustomObjPool::FindObject(const void* key) const
{
    const int index = IndexOfEqual(key);
    return index >= 0 ? FList[size_t(index)] : nullptr;
}

void TCustomObjPool::MoveToFront(void* object)
{
    // Sorting goes off even when the object is not in the pool.
    FSorted = false;
    const int index = IndexOf(object);
    if (index > 0)
        Move(index, 0);
}

void TCustomObjPool::AssignList(const TList& listA, TListAssignOp op, const TList* listB)
{
    Assign(listA, op, listB);
    if (FSorted)
        Sort();
}

void TCustomObjPool::FillStrings(TStrings& strings, const void* firstObject, bool clearFirst) const
{
    FillItemStrings(strings, firstObject, clearFirst, FNameFunc, false);
}
