/*
 * Checks a pool of object pointers that may own its objects or merely borrow them, and may keep
 * them sorted. The test items count themselves in one shared counter, which the fixture sets to
 * zero before a test and expects at zero after it, so that a leak or a double deletion shows.
 * Items are made from short texts whose first digit is the sort key; the whole text is the tag,
 * which tells equal keys apart when the order is read back.
 */
#include "base/ObjPool.h"

#include "platform/vcl/SysUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Counts the living items, those on the stack included.
int Alive = 0;

class TItem {
public:
    TItem(int key, QString tag) : Key(key), Tag(std::move(tag)) { ++Alive; }
    virtual ~TItem() { --Alive; }
    int Key;
    QString Tag;
};

int CompareItems(const TItem* a, const TItem* b)
{
    // Gives 1, 0 or -1 without a subtraction that could overflow.
    return (a->Key > b->Key) - (a->Key < b->Key);
}

QStringList Tags(const TObjPool<TItem>& pool)
{
    QStringList tags;
    for (int i = 0; i < pool.Count(); ++i)
        tags.append(pool.Items(i)->Tag);
    return tags;
}

void AddAll(TObjPool<TItem>& pool, const QStringList& items)
{
    // "2c" becomes an item with key 2 and tag "2c". The items are new on the heap, so the pool has
    // to own them.
    for (const QString& item : items)
        pool.Add(new TItem(item.left(1).toInt(), item));
}

// Returns the message of the list error, or a marker text when nothing was thrown, so that a
// missing error fails the comparison. Other exceptions pass through.
QString IndexErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EListError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

class ObjPool : public ::testing::Test {
protected:
    void SetUp() override { Alive = 0; }
    // Runs after the locals of the test body are gone, so pools and stack items have already been
    // destroyed.
    void TearDown() override { EXPECT_EQ(Alive, 0) << "objects leaked or freed twice"; }
};

} // namespace

TEST_F(ObjPool, DuplicateKeysFindTheFirstEqual)
{
    auto pool = TObjPool<TItem>::CreateSorted(CompareItems, true);
    ASSERT_TRUE(pool->Sorted());
    AddAll(*pool, {"1", "2a", "2b", "2c", "3"});
    // Each 2 goes in before all equal objects.
    EXPECT_EQ(Tags(*pool), QStringList({"1", "2c", "2b", "2a", "3"}));

    const TItem key(2, "key");
    EXPECT_EQ(pool->Find(&key), pool->Items(1));
    EXPECT_EQ(pool->IndexOfEqual(&key), 1);
    int index = -1;
    EXPECT_TRUE(pool->Search(&key, index));
    EXPECT_EQ(index, 1);
    // Add returns the place taken: 2d again goes before the other 2s, and the pool now holds six
    // items.
    EXPECT_EQ(pool->Add(new TItem(2, "2d")), 1);

    const TItem missing(4, "4");
    EXPECT_EQ(pool->Find(&missing), nullptr);
    EXPECT_FALSE(pool->Search(&missing, index));
    // When nothing is found, the index is the place where the object would go, here behind the
    // last of six.
    EXPECT_EQ(index, 6);
}

TEST_F(ObjPool, InsertAtCountAndBeyond)
{
    TObjPool<TItem> pool(true);
    AddAll(pool, {"1", "2", "3"});
    // An index equal to the count appends.
    pool.Insert(3, new TItem(9, "9"));
    EXPECT_EQ(Tags(pool), QStringList({"1", "2", "3", "9"}));
    pool.Insert(0, new TItem(0, "0"));
    EXPECT_EQ(Tags(pool).first(), "0");

    // A refused Insert does not take the object over. The same one can be tried twice and has to
    // be deleted here.
    TItem* extra = new TItem(7, "7");
    EXPECT_EQ(IndexErrorOf([&] { pool.Insert(6, extra); }),
              QString::fromUtf8("Der Index 6 liegt außerhalb der Grenzen"));
    EXPECT_EQ(IndexErrorOf([&] { pool.Insert(-1, extra); }),
              QString::fromUtf8("Der Index -1 liegt außerhalb der Grenzen"));
    EXPECT_EQ(pool.Count(), 5);
    delete extra;

    // A sorted pool ignores the index.
    TObjPool<TItem> sorted(CompareItems, true, {});
    AddAll(sorted, {"1", "5"});
    sorted.Insert(0, new TItem(3, "3"));
    EXPECT_EQ(Tags(sorted), QStringList({"1", "3", "5"}));
    // The index is still checked against the count of 3 before it is ignored for the place, so no
    // object is needed to get the error.
    EXPECT_EQ(IndexErrorOf([&] { sorted.Insert(4, nullptr); }),
              QString::fromUtf8("Der Index 4 liegt außerhalb der Grenzen"));
}

TEST_F(ObjPool, AddUnique)
{
    TObjPool<TItem> pool(CompareItems, true, {});
    AddAll(pool, {"1", "3"});
    TItem* twin = new TItem(3, "twin");
    // -1 means an equal object is there already; the pool has not taken the new one, so the caller
    // deletes it.
    EXPECT_EQ(pool.AddUnique(twin), -1);
    EXPECT_EQ(pool.Count(), 2);
    delete twin;
    EXPECT_EQ(pool.AddUnique(new TItem(2, "2")), 1);
    EXPECT_EQ(Tags(pool), QStringList({"1", "2", "3"}));

    // Unsorted pools compare one by one.
    TObjPool<TItem> unsorted(true);
    AddAll(unsorted, {"3", "1"});
    // Without a compare function nothing counts as equal.
    EXPECT_EQ(unsorted.AddUnique(new TItem(1, "other")), 2);
    unsorted.SetCompareFunc(CompareItems);
    TItem* third = new TItem(1, "third");
    EXPECT_EQ(unsorted.AddUnique(third), -1);
    delete third;
    EXPECT_EQ(unsorted.AddUnique(new TItem(2, "2")), 3);
}

TEST_F(ObjPool, DeleteRemoveAndClear)
{
    {
        TObjPool<TItem> pool(true);
        AddAll(pool, {"1", "2", "3", "4"});
        pool.Delete(0);
        EXPECT_EQ(Alive, 3);
        EXPECT_EQ(IndexErrorOf([&] { pool.Delete(3); }), QString::fromUtf8("Der Index 3 liegt außerhalb der Grenzen"));
        pool.Remove(pool.Items(1));
        EXPECT_EQ(Tags(pool), QStringList({"2", "4"}));
        EXPECT_EQ(Alive, 2);
        // This item lives on the stack and is not in the pool, so Remove must leave it alone. It
        // is the one still alive after Clear.
        TItem stranger(9, "9");
        pool.Remove(&stranger);
        EXPECT_EQ(pool.Count(), 2);
        pool.Clear();
        EXPECT_EQ(pool.Count(), 0);
        EXPECT_EQ(pool.Capacity(), 0);
        EXPECT_EQ(Alive, 1);
        AddAll(pool, {"5", "6"});
    }
    // Destroying the pool deletes the rest.
    EXPECT_EQ(Alive, 0);

    // The borrowing pool must not delete these, as they lie on the stack.
    TItem a(1, "a"), b(2, "b");
    {
        TObjPool<TItem> borrowed(false);
        borrowed.Add(&a);
        borrowed.Add(&b);
        borrowed.Delete(0);
        borrowed.Clear();
    }
    EXPECT_EQ(Alive, 2);
}

TEST_F(ObjPool, SortedFlagAndSortPrecedence)
{
    TObjPool<TItem> pool(true);
    AddAll(pool, {"2a", "1a", "2b", "1b", "2c", "1c"});
    // Without any compare function sorting cannot be switched on.
    pool.SetSorted(true);
    EXPECT_FALSE(pool.Sorted());

    // The compare method with the user value.
    pool.SetCompareMethod(
        [](const TItem* a, const TItem* b, std::intptr_t user) { return int(user) * CompareItems(a, b); });
    // The user value -1 turns the comparison round, so key 2 comes first.
    pool.UserValue = -1;
    pool.SetSorted(true);
    EXPECT_TRUE(pool.Sorted());
    EXPECT_EQ(pool.Items(0)->Key, 2);
    EXPECT_EQ(pool.Items(5)->Key, 1);

    // The compare function with user value goes before the method, the plain one before both.
    pool.SetCompareFuncEx([](const TItem* a, const TItem* b, std::intptr_t) { return CompareItems(a, b); });
    pool.Sort();
    EXPECT_EQ(pool.Items(0)->Key, 1);
    // The swapped arguments sort downwards, which shows that this function is used and not the
    // upward one set before.
    pool.SetCompareFunc([](const TItem* a, const TItem* b) { return CompareItems(b, a); });
    pool.Sort();
    EXPECT_EQ(pool.Items(0)->Key, 2);

    // Switching on while on keeps it on; off turns it off.
    pool.SetSorted(true);
    EXPECT_TRUE(pool.Sorted());
    pool.SetSorted(false);
    EXPECT_FALSE(pool.Sorted());
    pool.Add(new TItem(3, "3"));
    // With sorting off the new item goes to the end; in the downward order, key 3 would have come
    // first.
    EXPECT_EQ(pool.Items(6)->Tag, "3");
}

TEST_F(ObjPool, QuicksortOrderOfEqualKeys)
{
    TObjPool<TItem> pool(true);
    AddAll(pool, {"3a", "1a", "2a", "3b", "2b", "1b", "2c", "3c", "1c", "2d"});
    pool.SetCompareFunc(CompareItems);
    pool.Sort();
    // The sort does not keep the order of equal keys: 1a, 1b, 1c come out reversed, the 3s
    // unchanged. The expected list fixes this exact result, so another sorting method would fail
    // here even with the keys in order.
    EXPECT_EQ(Tags(pool), QStringList({"1c", "1b", "1a", "2d", "2c", "2a", "2b", "3a", "3b", "3c"}));
}

TEST_F(ObjPool, MoveToFront)
{
    TObjPool<TItem> pool(CompareItems, true, {});
    AddAll(pool, {"1", "2", "3"});
    TItem* last = pool.Items(2);
    pool.MoveToFront(last);
    // Moving an item breaks the order, so the pool no longer counts as sorted.
    EXPECT_FALSE(pool.Sorted());
    EXPECT_EQ(Tags(pool), QStringList({"3", "1", "2"}));
    // Neither an item already in front nor one from outside the pool changes anything.
    pool.MoveToFront(last);
    TItem stranger(9, "9");
    pool.MoveToFront(&stranger);
    EXPECT_EQ(Tags(pool), QStringList({"3", "1", "2"}));
}

TEST_F(ObjPool, AssignListWithSetOperators)
{
    TItem i1(1, "1"), i2(2, "2"), i3(3, "3"), i4(4, "4");
    TList other;
    other.Add(&i3);
    other.Add(&i2);
    other.Add(&i4);
    // The pool only borrows, since the items are on the stack. Unsorted it starts as 2, 1, 3.
    const auto fresh = [&](bool sorted) {
        auto pool = sorted ? TObjPool<TItem>::CreateSorted(CompareItems, false) : TObjPool<TItem>::Create(false);
        pool->Add(&i2);
        pool->Add(&i1);
        pool->Add(&i3);
        return pool;
    };
    struct Case {
        TListAssignOp op;
        QStringList expected;
    };
    // The pool holds 2, 1, 3 and the source 3, 2, 4. Kept items stay in the pool's order and new
    // ones follow: laOr gives 2, 1, 3 and then 4. laCopy takes the order of the source.
    const Case cases[] = {
        {laCopy, {"3", "2", "4"}}, {laAnd, {"2", "3"}},  {laOr, {"2", "1", "3", "4"}},
        {laXor, {"1", "4"}},       {laSrcUnique, {"4"}}, {laDestUnique, {"1"}},
    };
    for (const Case& c : cases) {
        auto pool = fresh(false);
        pool->AssignList(other, c.op);
        EXPECT_EQ(Tags(*pool), c.expected) << int(c.op);
    }
    // A sorted pool sorts again.
    auto sorted = fresh(true);
    sorted->AssignList(other, laOr);
    EXPECT_EQ(Tags(*sorted), QStringList({"1", "2", "3", "4"}));
    // With a second list, the first is copied and the second is the source.
    auto pool = fresh(false);
    TList first;
    first.Add(&i1);
    first.Add(&i4);
    // The copy makes the pool 1, 4; of these just 4 is also in the second list.
    pool->AssignList(first, laAnd, &other);
    EXPECT_EQ(Tags(*pool), QStringList({"4"}));
    EXPECT_EQ(Alive, 4);
}

TEST_F(ObjPool, FillStringsKeepsEmptyNames)
{
    auto pool = TObjPool<TItem>::CreateNamed(
        [](const TItem* item, QString& name) { name = item->Key == 2 ? QString() : item->Tag; }, true);
    AddAll(*pool, {"1", "2"});
    TStringList strings;
    // This entry must be gone after the filling.
    strings.Add("old");
    TItem first(0, "keins");
    pool->FillStrings(strings, &first, true);
    ASSERT_EQ(strings.Count(), 3);
    EXPECT_EQ(strings.Get(0), "keins");
    EXPECT_EQ(strings.GetObject(0), &first);
    EXPECT_EQ(strings.Get(1), "1");
    EXPECT_EQ(strings.Get(2), "");
    EXPECT_EQ(strings.GetObject(2), pool->Items(1));

    // Without a name function the list stays as it is, old entries included.
    TObjPool<TItem> unnamed(true);
    unnamed.FillStrings(strings, nullptr, true);
    EXPECT_EQ(strings.Count(), 3);
}
