#include "engine/parameters/Linq.h"

#include <gtest/gtest.h>

#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

namespace {
template <class T>
std::vector<T> All(const EnumerablePtr<T>& s) {
    std::vector<T> out;
    for (T v : s) out.push_back(v);
    return out;
}

// A sequence that hands out no cursor, as a list not stored yet does.
template <class T>
class NoCursor : public IEnumerable<T> {
public:
    std::unique_ptr<IEnumerator<T>> GetEnumerator() override { return nullptr; }
};

template <class T>
std::vector<T> Walk(IEnumerator<T>& cursor) {
    std::vector<T> out;
    while (cursor.MoveNext()) out.push_back(cursor.Current());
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

TEST(Linq, CursorOffAnElementAnswersTheEmptyElement) {
    const EnumerablePtr<std::string> none = std::make_shared<NoCursor<std::string>>();
    const auto words = FromVector<std::string>({"a", "b"});
    auto twice = [](const std::string& v) { return v + v; };
    auto any = [](const std::string&) { return true; };
    const std::vector<std::pair<const char*, EnumerablePtr<std::string>>> queries = {
        {"select", Select(words, twice)},
        {"select without cursor", Select(none, twice)},
        {"where", Where(words, any)},
        {"where without cursor", Where(none, any)},
        {"concat", Concat(words, words)},
        {"concat without cursors", Concat(none, none)},
        {"concat, first without cursor", Concat(none, words)},
        {"concat, second without cursor", Concat(words, none)},
    };
    for (const auto& [name, query] : queries) {
        SCOPED_TRACE(name);
        auto cursor = query->GetEnumerator();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->Current(), "");  // before the first element
        const size_t count = Walk(*cursor).size();
        EXPECT_EQ(cursor->Current(), "");  // after the last
        EXPECT_FALSE(cursor->MoveNext());
        EXPECT_EQ(cursor->Current(), "");
        cursor->Reset();
        EXPECT_EQ(cursor->Current(), "");
        EXPECT_EQ(Walk(*cursor).size(), count);
    }
}

TEST(Linq, ConcatResetStartsAgainFromTheFirstSequence) {
    auto joined = Concat(FromVector<int>({1, 2}), FromVector<int>({3, 4}));
    auto cursor = joined->GetEnumerator();
    ASSERT_TRUE(cursor->MoveNext());
    cursor->Reset();  // inside the first sequence
    EXPECT_EQ(Walk(*cursor), (std::vector<int>{1, 2, 3, 4}));
    cursor->Reset();  // after the end
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cursor->MoveNext());
    EXPECT_EQ(cursor->Current(), 3);
    cursor->Reset();  // inside the second sequence
    EXPECT_EQ(Walk(*cursor), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace KAVRI_UNIT_ID
