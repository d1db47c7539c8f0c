/*
 * Checks the pointer list and the string list by running sequences of edits and comparing the
 * contents after them. The list tests store pointers into one shared array whose elements equal
 * their indices, so a list can be read back as plain numbers. Within a test each step builds on
 * the state the previous ones left, so inserting or reordering a call changes the later
 * expectations. Bad indices must raise EListError, and sorting must keep the items even when the
 * compare function contradicts itself.
 */
#include "platform/vcl/Classes.h"

#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

int Values[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Valid for 0 to 7, the bounds of Values.
void* P(int i)
{
    return &Values[i];
}

std::vector<int> Contents(const TList& list)
{
    std::vector<int> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(*static_cast<int*>(list.Get(i)));
    return result;
}

} // namespace

TEST(PointerList, SlotsAndIndexErrors)
{
    TList list;
    list.Add(P(1));
    list.Add(P(2));
    list.Insert(0, P(0));
    list.Insert(3, P(3));
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3}));
    // Move shifts the items between: 0, 1, 2, 3 becomes 1, 2, 3, 0. Exchange then swaps just the
    // two ends.
    list.Move(0, 3);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 0}));
    list.Exchange(0, 3);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(list.IndexOf(P(3)), 2);
    EXPECT_EQ(list.IndexOf(P(7)), -1);
    EXPECT_EQ(list.Remove(P(2)), 1);
    EXPECT_EQ(list.Extract(P(7)), nullptr);
    EXPECT_EQ(list.Extract(P(3)), P(3));
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(list.First(), P(0));
    EXPECT_EQ(list.Last(), P(1));

    try {
        list.Get(2);
        FAIL() << "no index error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Der Index 2 liegt außerhalb der Grenzen"));
        EXPECT_STREQ(e.what(), "Der Index 2 liegt außerhalb der Grenzen");
    }
    // Two items are left, so inserting is allowed up to index 2, while Move needs a target below
    // 2.
    EXPECT_THROW(list.Insert(3, P(5)), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Move(0, 2), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_THROW(list.First(), EListError);
}

TEST(PointerList, AssignFromItself)
{
    TList list;
    list.Add(P(1));
    list.Add(P(2));
    // Source and target are one list, so emptying the target first would lose the items. Or keeps
    // them; exclusive or leaves none, as no item is in just one of the two.
    list.Assign(list, laOr);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
    list.Assign(list, laXor);
    EXPECT_EQ(list.Count(), 0);
}

TEST(PointerList, QuicksortSurvivesAnInconsistentCompare)
{
    // A compare function that answers at random must neither run off the list nor lose items.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        TList list;
        const int count = 1 + round % 8;
        for (int i = 0; i < count; ++i)
            list.Add(P(i));
        // The remainder is made an int before 1 is taken off, giving -1, 0 or 1; unsigned
        // arithmetic would wrap. The order is arbitrary, so the contents are sorted before
        // comparing.
        list.Sort([&random](void*, void*) { return int(random() % 3) - 1; });
        std::vector<int> contents = Contents(list);
        std::sort(contents.begin(), contents.end());
        std::vector<int> expected;
        for (int i = 0; i < count; ++i)
            expected.push_back(i);
        EXPECT_EQ(contents, expected);
    }
    TList list;
    for (int i = 0; i < 8; ++i)
        list.Add(P(i));
    list.Sort([](void*, void*) { return -1; });
    list.Sort([](void*, void*) { return 1; });
    EXPECT_EQ(list.Count(), 8);
}

TEST(StringList, LinesWithObjects)
{
    TStringList strings;
    EXPECT_EQ(strings.Add("b"), 0);
    EXPECT_EQ(strings.AddObject("a", P(1)), 1);
    strings.InsertObject(0, "c", P(2));
    // The list goes from c, b, a to a, b, c, and each object must travel with its string.
    strings.Exchange(0, 2);
    EXPECT_EQ(strings.Get(0), "a");
    EXPECT_EQ(strings.GetObject(0), P(1));
    EXPECT_EQ(strings.Get(2), "c");
    EXPECT_EQ(strings.GetObject(2), P(2));
    strings.Put(1, "B");
    strings.PutObject(1, P(3));
    EXPECT_EQ(strings.Get(1), "B");
    EXPECT_EQ(strings.GetObject(1), P(3));
    strings.Delete(1);
    EXPECT_EQ(strings.Count(), 2);
    EXPECT_THROW(strings.Get(2), EListError);
    EXPECT_THROW(strings.InsertObject(3, "x", nullptr), EListError);
    strings.Clear();
    EXPECT_EQ(strings.Count(), 0);
}
