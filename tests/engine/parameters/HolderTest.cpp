#include "TestGroups.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Testing;

namespace {
struct OuterSet : ::testing::Test {
    Parameters set{OuterParametersAccessor::GetType()};
};

TEST_F(OuterSet, BuildingTheGroupBuildsNoNestedAccessor) {
    OuterParametersAccessor outer(&set);
    EXPECT_EQ(outer.m_parameters, &set);
    EXPECT_FALSE(outer.Inner.IsBuilt());
    EXPECT_FALSE(outer.Inner.HasPrivateSet());
    EXPECT_FALSE(set.HasValue(*outer.Inner.GetParameterDescriptor()));
}

TEST_F(OuterSet, FirstGetStoresTheDefaultAndBindsToIt) {
    OuterParametersAccessor outer(&set);
    InnerParametersAccessor* inner = outer.Inner.Get();
    EXPECT_EQ(outer.Inner.Get(), inner);
    ASSERT_NE(outer.Inner.GetValue(), nullptr);
    EXPECT_EQ(inner->m_parameters, &outer.Inner.GetValue()->GetValue());
    EXPECT_EQ(inner->Count.GetValue(), 3);

    inner->Count.SetValue(11);
    OuterParametersAccessor later(&set);
    EXPECT_EQ(later.Inner.Get()->Count.GetValue(), 11);
    EXPECT_FALSE(later.Inner.HasPrivateSet());
}

TEST_F(OuterSet, StoredNestedValueIsBoundWithoutWriting) {
    Parameters nested(InnerParametersAccessor::GetType());
    InnerParametersAccessor(&nested).Count.SetValue(5);
    OuterParametersAccessor outer(&set);
    outer.Inner.SetValue(AggregateValue(nested));
    AggregateValue* stored = outer.Inner.GetValue();

    EXPECT_EQ(outer.Inner.Get()->Count.GetValue(), 5);
    EXPECT_EQ(outer.Inner.GetValue(), stored);  // the same stored value, not replaced
}

TEST(Holder, WithoutNestedValueBindsAPrivateSet) {
    Parameters set(OddParametersAccessor::GetType());
    OddParametersAccessor odd(&set);
    InnerParametersAccessor* inner = odd.Loose.Get();
    EXPECT_TRUE(odd.Loose.HasPrivateSet());
    EXPECT_EQ(odd.Loose.Get(), inner);
    inner->Count.SetValue(4);
    EXPECT_EQ(inner->Count.GetValue(), 4);
    EXPECT_FALSE(set.HasValue(*odd.Loose.GetParameterDescriptor()));  // never reaches the enclosing set

    // A copy has its own, empty private set.
    OddParametersAccessor copy(odd);
    EXPECT_FALSE(copy.Loose.HasPrivateSet());
    EXPECT_EQ(copy.Loose.Get()->Count.GetValue(), 3);
}

TEST_F(OuterSet, CopiesShareBindingsButNotBuiltState) {
    OuterParametersAccessor source(&set);
    InnerParametersAccessor* sourceInner = source.Inner.Get();

    OuterParametersAccessor copy(source);
    EXPECT_FALSE(copy.Inner.IsBuilt());
    EXPECT_EQ(copy.m_parameters, &set);
    InnerParametersAccessor* copyInner = copy.Inner.Get();
    EXPECT_NE(copyInner, sourceInner);
    copyInner->Count.SetValue(21);
    EXPECT_EQ(sourceInner->Count.GetValue(), 21);  // one stored value behind both
}

TEST_F(OuterSet, CopyAssignmentDropsBuiltAccessorsExceptOntoItself) {
    OuterParametersAccessor source(&set);
    OuterParametersAccessor target(&set);
    target.Inner.Get();
    target.Second.Get();

    target = source;
    EXPECT_FALSE(target.Inner.IsBuilt());
    EXPECT_FALSE(target.Second.IsBuilt());
    target = source;  // a second assignment changes nothing further
    EXPECT_FALSE(target.Inner.IsBuilt());

    InnerParametersAccessor* built = target.Inner.Get();
    auto& self = target;
    target = self;
    EXPECT_EQ(target.Inner.Get(), built);
}

TEST(Holder, CopyAssignmentKeepsThePrivateSet) {
    Parameters set(OddParametersAccessor::GetType());
    OddParametersAccessor target(&set);
    target.Loose.Get()->Count.SetValue(8);
    OddParametersAccessor other(&set);

    target = other;
    EXPECT_FALSE(target.Loose.IsBuilt());
    EXPECT_TRUE(target.Loose.HasPrivateSet());
    EXPECT_EQ(target.Loose.Get()->Count.GetValue(), 8);  // rebound to the kept private set
    EXPECT_FALSE(other.Loose.HasPrivateSet());
}

TEST(Holder, MovesHandBuiltStateOver) {
    Parameters set(OddParametersAccessor::GetType());
    OddParametersAccessor source(&set);
    InnerParametersAccessor* built = source.Loose.Get();

    OddParametersAccessor moved(std::move(source));
    EXPECT_EQ(moved.Loose.Get(), built);
    EXPECT_TRUE(moved.Loose.HasPrivateSet());
    EXPECT_FALSE(source.Loose.IsBuilt());
    EXPECT_FALSE(source.Loose.HasPrivateSet());
    EXPECT_EQ(source.m_parameters, &set);

    OddParametersAccessor target(&set);
    target.Loose.Get();
    target = std::move(moved);
    EXPECT_EQ(target.Loose.Get(), built);
    EXPECT_FALSE(moved.Loose.IsBuilt());

    auto& self = target;
    target = std::move(self);
    EXPECT_EQ(target.Loose.Get(), built);
    EXPECT_TRUE(target.Loose.HasPrivateSet());
}

TEST(DerivedGroup, SeesTheBaseParametersLikeTheBaseGroup) {
    Parameters set(DerivedOuterParametersAccessor::GetType());
    DerivedOuterParametersAccessor derived(&set);
    OuterParametersAccessor base(&set);

    EXPECT_EQ(derived.m_parameters, &set);
    EXPECT_TRUE(derived.Flag.GetValue());
    derived.Name.SetValue(CString(L"pocket"));
    EXPECT_EQ(base.Name.GetValue(), L"pocket");

    DerivedOuterParametersAccessor copy(derived);
    EXPECT_EQ(copy.Name.GetValue(), L"pocket");
    EXPECT_FALSE(copy.Inner.IsBuilt());
}

std::vector<const Parameters*> g_destroyed;

// A nested accessor that records where it was bound when it goes.
struct Tracer {
    explicit Tracer(Parameters* p) : bound(p) {}
    ~Tracer() { g_destroyed.push_back(bound); }
    Parameters* bound;
};

struct TwoHolders {
    AggregateParameterAccessorT<Tracer> First;
    AggregateParameterAccessorT<Tracer> Second;
};

TEST(Holder, GroupDestroysItsHoldersFromTheLast) {
    Parameters set(OuterParametersAccessor::GetType());
    const auto& descriptors = OuterParametersAccessor::GetType()->GetDescriptors();
    const Parameters* first = nullptr;
    const Parameters* second = nullptr;
    g_destroyed.clear();
    {
        TwoHolders group{{&set, descriptors[0]}, {&set, descriptors[1]}};
        first = group.First.Get()->bound;
        second = group.Second.Get()->bound;
    }
    EXPECT_EQ(g_destroyed, (std::vector<const Parameters*>{second, first}));
    EXPECT_TRUE(set.HasValue(*descriptors[0]));  // destruction writes nothing back or away
}

bool g_refuse = false;

// A nested accessor whose construction fails while g_refuse is set.
struct Refusing {
    explicit Refusing(Parameters* p) : bound(p) {
        if (g_refuse) throw ParameterError("nested group refused");
    }
    Parameters* bound;
};

TEST(Holder, FailedBuildKeepsThePreviousMembers) {
    Parameters set(OddParametersAccessor::GetType());
    const auto& loose = OddParametersAccessor::GetType()->GetDescriptors()[0];
    AggregateParameterAccessorT<Refusing> holder(&set, loose);

    g_refuse = true;
    EXPECT_THROW(holder.Get(), ParameterError);
    EXPECT_FALSE(holder.IsBuilt());
    EXPECT_FALSE(holder.HasPrivateSet());  // no set left behind by the failed build

    g_refuse = false;
    Parameters* privateSet = holder.Get()->bound;
    const AggregateParameterAccessorT<Refusing> other(&set, loose);
    holder = other;  // drops the built accessor, keeps the private set
    ASSERT_FALSE(holder.IsBuilt());
    ASSERT_TRUE(holder.HasPrivateSet());

    g_refuse = true;
    EXPECT_THROW(holder.Get(), ParameterError);
    EXPECT_TRUE(holder.HasPrivateSet());
    g_refuse = false;
    EXPECT_EQ(holder.Get()->bound, privateSet);  // the same private set, with what it held
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
