#include "TestGroups.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Testing;

TEST(Collections, ElementAccessorsInOrderWithEmptyPlaceForOtherKinds) {
    Parameters set(OuterParametersAccessor::GetType());
    OuterParametersAccessor outer(&set);

    int loops = 0;
    for (auto item : &outer.Items) { (void)item; ++loops; }
    EXPECT_EQ(loops, 0);  // no list stored yet

    for (int count : {1, 2, 3}) {
        auto* added = outer.Items.AddNew()->AsAggregate();
        InnerParametersAccessor(&added->GetValue()).Count.SetValue(count);
        if (count == 1) outer.Items.Add(IntValue(99));  // an item of the wrong kind
    }

    std::vector<int> counts;
    for (std::shared_ptr<InnerParametersAccessor> item : &outer.Items) counts.push_back(item ? item->Count.GetValue() : -1);
    EXPECT_EQ(counts, (std::vector<int>{1, -1, 2, 3}));

    // A write through one pass is read back by the next; passes make new accessors.
    auto first = outer.Items.GetAt(0);
    first->Count.SetValue(40);
    auto again = outer.Items.GetAt(0);
    EXPECT_NE(first.get(), again.get());
    EXPECT_EQ(again->Count.GetValue(), 40);
    EXPECT_EQ(outer.Items.GetAt(1), nullptr);
    EXPECT_EQ(outer.Items.GetAt(9), nullptr);

    // The cursor outlives the sequence it came from.
    auto cursor = outer.Items.GetEnumerator();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(cursor->MoveNext());
    EXPECT_EQ(cursor->Current()->Count.GetValue(), 40);
}

TEST(Collections, ModelReferencesInOrder) {
    Parameters set(OuterParametersAccessor::GetType());
    OuterParametersAccessor outer(&set);
    EXPECT_EQ(outer.Refs.GetEnumerator(), nullptr);

    ModelReference a{UniqueIdentifier::FromWords(1, 0, 0, 0), 6, 2};
    outer.Refs.Add(ModelRefValue(a));
    outer.Refs.Add(StringValue(CString(L"not a reference")));
    outer.Refs.Add(ModelRefValue());

    std::vector<ModelRefValue*> refs;
    for (ModelRefValue* r : &outer.Refs) refs.push_back(r);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0]->GetReference(), a);
    EXPECT_EQ(refs[1], nullptr);
    EXPECT_TRUE(refs[2]->IsEmpty());
}

}  // namespace KAVRI_UNIT_ID
