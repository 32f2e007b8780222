#include "engine/parameters/Linq.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavri::Cam;

namespace {
template <class T>
std::vector<T> All(const EnumerablePtr<T>& s) {
    std::vector<T> out;
    for (T v : s) out.push_back(v);
    return out;
}
}  // namespace

TEST(Linq, EmptyPointersStayEmpty) {
    EnumerablePtr<int> none;
    EXPECT_EQ(Select(none, [](int v) { return v * 2; }), nullptr);
    EXPECT_EQ(Where(none, [](int) { return true; }), nullptr);
    EXPECT_EQ((Cast<long, int>(none)), nullptr);
    EXPECT_EQ(Concat(none, none), nullptr);
    EXPECT_TRUE(All(none).empty());
    EXPECT_TRUE(LinqWrap<int>(none).ToVector().empty());

    auto empty = FromVector<int>({});
    EXPECT_TRUE(begin(empty) == end(empty));
}

TEST(Linq, SelectWhereConcatKeepOrder) {
    auto three = FromVector<int>({1, 2, 3});
    EXPECT_EQ(All(Select(three, [](int v) { return std::to_string(v * 10); })),
              (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(All(Where(three, [](int v) { return v != 2; })), (std::vector<int>{1, 3}));
    EXPECT_TRUE(All(Where(three, [](int) { return false; })).empty());
    EXPECT_EQ(All(Concat(FromVector<int>({}), three)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(All(Concat(three, EnumerablePtr<int>())), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LinqWrap<int>(three).Concat(FromVector<int>({7})).Where([](int v) { return v > 1; }).ToVector(),
              (std::vector<int>{2, 3, 7}));
}

TEST(Linq, ConcatCursorResetsAndStaysOnTheSecondSequence) {
    auto joined = Concat(FromVector<int>({}), FromVector<int>({4, 5, 6}));
    auto cursor = joined->GetEnumerator();
    ASSERT_TRUE(cursor->MoveNext());
    ASSERT_TRUE(cursor->MoveNext());
    EXPECT_EQ(cursor->Current(), 5);
    cursor->Reset();
    ASSERT_TRUE(cursor->MoveNext());
    EXPECT_EQ(cursor->Current(), 4);
    while (cursor->MoveNext()) {}
    EXPECT_FALSE(cursor->MoveNext());
}

TEST(Linq, VectorSequenceCopiesItsElementsAndDefaultsOffTheEnd) {
    std::vector<std::string> source{"a", "b"};
    auto seq = FromVector(source);
    source.push_back("c");  // the sequence owns its copy
    EXPECT_EQ(All(seq).size(), 2u);
    EXPECT_EQ(All(seq), All(seq));  // two passes, same elements

    auto cursor = seq->GetEnumerator();
    EXPECT_EQ(cursor->Current(), "");
    while (cursor->MoveNext()) {}
    EXPECT_EQ(cursor->Current(), "");
}

TEST(Linq, WhereOverAnEmptyFunctionThrowsOnFirstCandidate) {
    auto seq = Where(FromVector<int>({1}), std::function<bool(int)>());
    auto cursor = seq->GetEnumerator();
    EXPECT_THROW(cursor->MoveNext(), std::bad_function_call);
}
