/*
 * Checks the order, the lookups and the ownership rules of TSortList, a list of pointers to
 * records. The TRec constructor and destructor keep the global Alive up to date; the fixture sets
 * it to 0 before a test and expects 0 afterwards, so a leak or a double free makes the test fail.
 * Records are ordered by CompareKeys, which looks at the key alone, while the tags tell records
 * with equal keys apart. Tests fill a list through AddAll, which leaves the new records to the
 * list, and read the resulting order back through Tags.
 */
#include "base/SortList.h"

#include "platform/vcl/SysUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

int Alive = 0;

// Only this constructor counts. A copy would not raise Alive, yet its destructor would lower it,
// so the tests hand records around by pointer.
struct TRec {
    TRec(int key, QString tag) : Key(key), Tag(std::move(tag)) { ++Alive; }
    ~TRec() { --Alive; }
    int Key;
    QString Tag;
};

// The difference of the two comparisons is -1, 0 or 1 and cannot overflow, as a subtraction of the
// keys could. A user value of 1 reverses the order.
int CompareKeys(const TRec* a, const TRec* b, std::intptr_t user)
{
    const int c = (a->Key > b->Key) - (a->Key < b->Key);
    return user == 1 ? -c : c;
}

QStringList Tags(const TSortList<TRec>& list)
{
    QStringList tags;
    for (int i = 0; i < list.Count(); ++i)
        tags.append(list.Items(i)->Tag);
    return tags;
}

// Records from texts such as "2a": the digit is the key, the whole text the tag.
void AddAll(TSortList<TRec>& list, const QStringList& items)
{
    for (const QString& item : items)
        list.Add(new TRec(item.left(1).toInt(), item));
}

class SortList : public ::testing::Test {
protected:
    void SetUp() override { Alive = 0; }
    // Runs after the test body, so lists and records local to the test are already gone.
    void TearDown() override { EXPECT_EQ(Alive, 0) << "records leaked or freed twice"; }
};

} // namespace

TEST_F(SortList, SortedAddAndDuplicateKeys)
{
    // A list created with a compare function is sorted from the start, so Add looks for the right
    // place.
    TSortList<TRec> list(CompareKeys);
    ASSERT_TRUE(list.Sorted());
    AddAll(list, {"1", "2a", "2b", "2c", "3"});
    // Each 2 goes in before the equal record the bisection meets.
    EXPECT_EQ(Tags(list), QStringList({"1", "2c", "2b", "2a", "3"}));

    // Serves only as a search key: the comparison reads nothing but its number.
    const TRec key(2, "key");
    // The middle of 0..4 is met first.
    EXPECT_EQ(list.IndexOfKey(&key), 2);
    EXPECT_EQ(list.FindOrDefault(&key)->Tag, "2b");
    int index = -1;
    EXPECT_TRUE(list.Search(&key, index));
    EXPECT_EQ(index, 2);
    // Add returns the index where the record went in. It is again that of the equal record met
    // first, so "2d" now stands before "2b".
    EXPECT_EQ(list.Add(new TRec(2, "2d")), 2);

    const TRec missing(0, "0");
    // When nothing is found, Search still sets the index to the place where the key belongs: 0,
    // before all others. IndexOfKey answers -1 instead.
    EXPECT_FALSE(list.Search(&missing, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.IndexOfKey(&missing), -1);
    EXPECT_EQ(list.FindOrDefault(&missing), nullptr);
}

TEST_F(SortList, UnsortedLookupFindsTheFirstEqual)
{
    TSortList<TRec> list;
    EXPECT_FALSE(list.Sorted());
    AddAll(list, {"3", "2a", "1", "2b"});
    const TRec key(2, "key");
    // Without a compare function nothing is found.
    EXPECT_EQ(list.IndexOfKey(&key), -1);
    // Setting the compare method does not reorder the list. The lookup goes from the front and
    // meets "2a" at index 1 before "2b".
    list.SetCompareMethod(CompareKeys);
    EXPECT_EQ(list.IndexOfKey(&key), 1);
    EXPECT_EQ(Tags(list), QStringList({"3", "2a", "1", "2b"}));

    // Switching sorting on sorts once with the compare method, and the user value reaches it.
    list.UserValue = 1;
    list.SetSorted(true);
    EXPECT_EQ(list.Items(0)->Key, 3);
    EXPECT_EQ(list.Items(3)->Key, 1);
}

TEST_F(SortList, QuicksortOrderOfEqualKeys)
{
    TSortList<TRec> list;
    AddAll(list, {"2a", "1a", "2b", "1b", "2c", "1c"});
    list.SetCompareFunc(CompareKeys);
    list.Sort();
    EXPECT_TRUE(list.Sorted());
    // Sorting is not stable: equal keys do not keep the order in which they were added. The test
    // holds on to the exact result.
    EXPECT_EQ(Tags(list), QStringList({"1b", "1a", "1c", "2c", "2a", "2b"}));

    TSortList<TRec> equal;
    AddAll(equal, {"1a", "1b", "1c", "1d", "1e"});
    equal.SetCompareFunc(CompareKeys);
    equal.Sort();
    // This is what a quicksort with the middle record as pivot gives. Swapping inwards from both
    // ends turns the list into 1e 1d 1c 1b 1a, and then the two outer pairs are swapped once more.
    EXPECT_EQ(Tags(equal), QStringList({"1d", "1e", "1c", "1a", "1b"}));
}

TEST_F(SortList, SortAndSortedFlagWithoutCompare)
{
    TSortList<TRec> list;
    AddAll(list, {"3", "1"});
    // Without a compare function there is nothing to sort by, so the order stays and the list is
    // not marked as sorted.
    list.Sort();
    EXPECT_FALSE(list.Sorted());
    // The flag takes the value asked for; adding then appends.
    list.SetSorted(true);
    EXPECT_TRUE(list.Sorted());
    list.Add(new TRec(2, "2"));
    EXPECT_EQ(Tags(list), QStringList({"3", "1", "2"}));
    list.SetSorted(false);
    EXPECT_FALSE(list.Sorted());
}

TEST_F(SortList, FirstLastAndDefaultRecord)
{
    TSortList<TRec> list(CompareKeys);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    // Lives on the stack, so the list may hand it out but must not delete it.
    TRec fallback(0, "default");
    list.SetDefaultRecord(&fallback);
    EXPECT_EQ(list.First(), &fallback);
    EXPECT_EQ(list.Last(), &fallback);
    const TRec key(5, "key");
    // A lookup without a match returns the default record instead of null.
    EXPECT_EQ(list.FindOrDefault(&key), &fallback);
    AddAll(list, {"7", "4"});
    EXPECT_EQ(list.First()->Tag, "4");
    EXPECT_EQ(list.Last()->Tag, "7");

    // The default record in the list is never disposed of.
    list.TList::Add(&fallback);
    list.Clear();
    EXPECT_EQ(Alive, 2); // fallback and key
    EXPECT_EQ(list.Count(), 0);
    // Clear gives the storage back as well as the records.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST_F(SortList, DeleteChecksTheIndex)
{
    TSortList<TRec> list(CompareKeys);
    AddAll(list, {"1", "2"});
    try {
        // With two records the valid indexes are 0 and 1, so 2 is the first one beyond the end.
        list.Delete(2);
        FAIL() << "no index error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Der Index 2 liegt außerhalb der Grenzen"));
    }
    try {
        list.Delete(-1);
        FAIL() << "no index error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Der Index -1 liegt außerhalb der Grenzen"));
    }
    // The failed calls removed nothing: both records are still there, and this removes the first.
    list.Delete(0);
    EXPECT_EQ(Alive, 1);
    EXPECT_EQ(Tags(list), QStringList({"2"}));
}

TEST_F(SortList, DisposalOrder)
{
    QStringList freed;
    {
        // The free function only notes the tag, yet Alive goes down, so the list deletes the
        // record itself. It does so after the call, since the function can still read the tag.
        TSortList<TRec> list(CompareKeys, true, [&freed](TRec* r) { freed.append(r->Tag); });
        AddAll(list, {"1", "2", "3"});
        list.Delete(1);
        EXPECT_EQ(freed, QStringList({"2"}));
        EXPECT_EQ(Alive, 2);
    }
    // Destroying the list disposes of the rest.
    EXPECT_EQ(freed, QStringList({"2", "1", "3"}));

    // A dispose function replaces the free function and the delete.
    freed.clear();
    std::vector<TRec*> disposed;
    {
        TSortList<TRec> list(CompareKeys, true, [&freed](TRec* r) { freed.append(r->Tag); });
        // Takes over the record without deleting it, so Alive stays at 2 and the test has to free
        // both records at the end.
        list.SetDisposeMethod([&disposed](TRec*& r) {
            disposed.push_back(r);
            r = nullptr;
        });
        AddAll(list, {"1", "2"});
        list.Clear();
        EXPECT_EQ(disposed.size(), 2u);
        EXPECT_TRUE(freed.isEmpty());
        EXPECT_EQ(Alive, 2);
        bool functionUsed = false;
        // The dispose function set last is the one used. It deletes record 5 itself, so only the
        // two records kept in disposed remain alive.
        list.SetDisposeFunc([&functionUsed](TRec*& r) {
            functionUsed = true;
            delete r;
            r = nullptr;
        });
        AddAll(list, {"5"});
        list.Clear();
        EXPECT_TRUE(functionUsed);
        EXPECT_EQ(Alive, 2);
    }
    for (TRec* r : disposed)
        delete r;
}

TEST_F(SortList, ExceptionsWhileDisposingAreSwallowed)
{
    // The free function fails for key 2 only. The record is deleted all the same, so 3 of 4 remain
    // after Delete, and Clear goes on with the records after the failing one.
    TSortList<TRec> list(CompareKeys, true, [](TRec* r) {
        if (r->Key == 2)
            throw std::runtime_error("free failed");
    });
    AddAll(list, {"1", "2", "3", "4"});
    EXPECT_NO_THROW(list.Delete(1));
    EXPECT_EQ(Alive, 3);
    AddAll(list, {"2"});
    EXPECT_NO_THROW(list.Clear());
    EXPECT_EQ(list.Count(), 0);

    TSortList<TRec> failing(CompareKeys);
    // Deletes the record before it throws, since disposal is entirely up to this function. Both
    // records must be gone although each call fails.
    failing.SetDisposeFunc([](TRec*& r) {
        delete r;
        r = nullptr;
        throw std::runtime_error("dispose failed");
    });
    AddAll(failing, {"1", "2"});
    EXPECT_NO_THROW(failing.Clear());
    EXPECT_EQ(failing.Count(), 0);
}

TEST_F(SortList, NotOwningLeavesRecordsAlone)
{
    TRec a(1, "a"), b(2, "b");
    {
        // With false the list does not own its records, so neither Delete, Clear nor its
        // destructor may touch the two on the stack.
        TSortList<TRec> list(CompareKeys, false);
        list.Add(&b);
        list.Add(&a);
        list.Delete(0);
        list.Clear();
    }
    EXPECT_EQ(Alive, 2);
}

TEST_F(SortList, IndexOfItem)
{
    TSortList<TRec> list(CompareKeys);
    AddAll(list, {"1", "2", "3"});
    TRec* second = list.Items(1);
    EXPECT_EQ(list.IndexOfItem(second), 1);
    // Without a match function it is the address that counts: a record with the same key and tag
    // is not found.
    const TRec twin(2, "2");
    EXPECT_EQ(list.IndexOfItem(&twin), -1);
    const QString wanted = "3";
    // The key is passed as an untyped pointer, so the match function may compare with something
    // other than a record, here a text. The caller has to pass the type that the function casts
    // to.
    list.SetMatchFunc([](const TRec* r, const void* key) { return r->Tag == *static_cast<const QString*>(key); });
    EXPECT_EQ(list.IndexOfItem(&wanted), 2);
}

TEST_F(SortList, FillStrings)
{
    TSortList<TRec> list(CompareKeys);
    TStringList strings;
    AddAll(list, {"1", "2"});
    // A null entry at the end of the list, which FillStrings has to skip.
    list.TList::Add(nullptr);
    list.FillStrings(strings, nullptr, true);
    EXPECT_EQ(strings.Count(), 0); // no name function

    // Gives an empty name for key 2, to show what becomes of it.
    list.SetNameFunc([](const TRec* r, QString& name) { name = r->Key == 2 ? QString() : r->Tag; });
    strings.Add("old");
    TRec first(0, "erster");
    // With false the existing strings stay. The extra record comes next and then the list: "old",
    // "erster", "1" and the unnamed record make 4, and the null entry adds nothing.
    list.FillStrings(strings, &first, false);
    ASSERT_EQ(strings.Count(), 4);
    EXPECT_EQ(strings.Get(0), "old");
    EXPECT_EQ(strings.Get(1), "erster");
    EXPECT_EQ(strings.GetObject(1), &first);
    EXPECT_EQ(strings.Get(2), "1");
    // An empty name becomes a single space, so the record still has its line and its object.
    EXPECT_EQ(strings.Get(3), " ");
    EXPECT_EQ(strings.GetObject(3), list.Items(1));
    // With true the strings are cleared first, and without an extra record just the two real ones
    // remain.
    list.FillStrings(strings, nullptr, true);
    EXPECT_EQ(strings.Count(), 2);
}
