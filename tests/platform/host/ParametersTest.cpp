#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParametersCollector.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

namespace {
std::shared_ptr<ParameterDescriptor> Descriptor(const wchar_t* id, const wchar_t* name, std::unique_ptr<BaseValue> def) {
    auto d = std::make_shared<ParameterDescriptor>();
    d->SetUID(UniqueIdentifier::FromString(id));
    d->SetSystemName(name);
    d->SetDefaultValue(std::move(def));
    return d;
}

const wchar_t* kDepthId = L"11111111-0000-0000-0000-000000000001";
const wchar_t* kCountId = L"11111111-0000-0000-0000-000000000002";
const wchar_t* kSharedId = L"8BC34B10-4D1E-41B8-9E35-8BE174C1B25C";

struct BaseGroup {
    std::shared_ptr<ParameterDescriptor> depth =
        Descriptor(kDepthId, L"Depth", std::make_unique<DoubleValue>(2.0, KVUnits::Millimeter));
    std::shared_ptr<ParameterDescriptor> count = Descriptor(kCountId, L"Count", std::make_unique<IntValue>(3));
    std::shared_ptr<ParametersType> type = std::make_shared<ParametersType>(
        CString(L"Base"), UniqueIdentifier::FromString(L"22222222-0000-0000-0000-000000000000"), 1,
        std::vector{depth, count});
};
}  // namespace

TEST(Parameters, AccessorReadsDefaultUntilAValueIsStored) {
    BaseGroup g;
    Parameters set(g.type);
    DoubleParameterAccessor depth(&set, g.depth);
    IntParameterAccessor count(&set, g.count);

    EXPECT_FALSE(depth.HasValue());
    EXPECT_DOUBLE_EQ(depth.GetValueAs(KVUnits::Meter), 0.002);
    depth.SetValueAs(0.005, KVUnits::Meter);
    EXPECT_DOUBLE_EQ(depth.GetValue().GetValue(), 5.0);  // kept in the parameter's own unit
    EXPECT_EQ(depth.GetValue().GetUnit(), KVUnits::Millimeter.GetUnit());
    count.SetValue(7);
    EXPECT_EQ(static_cast<int>(count), 7);
    EXPECT_DOUBLE_EQ(g.depth->GetDefaultValue()->AsDouble()->GetValue(), 2.0);  // default untouched

    depth.ResetValue();
    EXPECT_DOUBLE_EQ(depth.GetValue().GetValue(), 2.0);
}

TEST(Parameters, BaseDescriptorFindsCopiedParameterInExtendedType) {
    BaseGroup base;
    auto extra = Descriptor(L"33333333-0000-0000-0000-000000000001", L"Extra", std::make_unique<BoolValue>(false));
    auto extended = std::make_shared<ParametersType>(
        CString(L"Extended"), UniqueIdentifier::FromString(L"44444444-0000-0000-0000-000000000000"), 1,
        std::vector{base.depth->CreateCopyPtr(), base.count->CreateCopyPtr(), extra});
    Parameters set(extended);

    DoubleParameterAccessor depth(&set, base.depth);  // bound to the base type's descriptor
    depth.SetValue(4.0);
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&set, extended->GetDescriptors()[0]).GetValue().GetValue(), 4.0);
    EXPECT_EQ(set.GetValue(UniqueIdentifier::FromString(kDepthId))->AsDouble()->GetValue(), 4.0);
}

TEST(Parameters, TwoDescriptorsOfOneIdentifierKeepTheirOwnValues) {
    auto movement = Descriptor(kSharedId, L"LeadInMovementParams", std::make_unique<IntValue>(1));
    auto tanExt = Descriptor(kSharedId, L"LeadInTanExtParams", std::make_unique<IntValue>(0));
    auto type = std::make_shared<ParametersType>(CString(L"Leads"), UniqueIdentifier::FromString(kSharedId), 13,
                                                 std::vector{movement, tanExt});
    Parameters set(type);
    IntParameterAccessor a(&set, movement), b(&set, tanExt);
    a.SetValue(0);
    b.SetValue(1);
    EXPECT_EQ(a.GetValue(), 0);
    EXPECT_EQ(b.GetValue(), 1);

    // Retyping and copying keep both values apart.
    Parameters copy(set);
    copy.SetType(type->CreateDeepCopyPtr());
    EXPECT_EQ(IntParameterAccessor(&copy, movement).GetValue(), 0);
    EXPECT_EQ(IntParameterAccessor(&copy, tanExt).GetValue(), 1);
}

TEST(Parameters, SetTypeKeepsTheValuesThatSurvive) {
    BaseGroup g;
    Parameters set(g.type);
    DoubleParameterAccessor(&set, g.depth).SetValue(9.0);
    IntParameterAccessor(&set, g.count).SetValue(5);

    auto other = std::make_shared<ParametersType>(CString(L"Other"), UniqueIdentifier::FromString(kCountId), 2,
                                                  std::vector{g.depth->CreateCopyPtr()});
    set.SetType(other);
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&set, g.depth).GetValue().GetValue(), 9.0);
    EXPECT_FALSE(set.Contains(*g.count));

    set.SetType(g.type, true);
    EXPECT_FALSE(DoubleParameterAccessor(&set, g.depth).HasValue());
}

TEST(Parameters, WrongKindsAndUnknownParametersFailClearly) {
    BaseGroup g;
    Parameters set(g.type);
    auto stranger = Descriptor(L"55555555-0000-0000-0000-000000000000", L"Stranger", std::make_unique<IntValue>(0));

    try {
        set.SetValue(g.depth, IntValue(1));
        FAIL() << "no error for a value of the wrong kind";
    } catch (const ValueKindError& e) {
        EXPECT_NE(std::string(e.what()).find("Depth"), std::string::npos);
    }
    EXPECT_THROW(IntParameterAccessor(&set, stranger).SetValue(1), ParameterError);
    EXPECT_THROW(IntParameterAccessor(&set, g.depth).GetValue(), ValueKindError);
    EXPECT_THROW(IntParameterAccessor(nullptr, nullptr).GetValue(), ParameterError);

    // The documented empty answers.
    EXPECT_EQ(set.GetValue(*stranger), nullptr);
    EXPECT_EQ(set.GetValue(UniqueIdentifier::Null), nullptr);
    EXPECT_FALSE(set.TrySetValue(UniqueIdentifier::Null, IntValue(1)));
    EXPECT_FALSE(set.TrySetValue(UniqueIdentifier::FromString(kDepthId), IntValue(1)));
    EXPECT_EQ(IntParameterAccessor(&set, stranger).GetValue(), 0);  // unknown to the set: its own default
}

TEST(Parameters, UntypedSetTakesAnyParameter) {
    BaseGroup g;
    Parameters set;
    BoolParameterAccessor flag(&set, Descriptor(L"66666666-0000-0000-0000-000000000000", L"Flag",
                                                std::make_unique<BoolValue>(false)));
    EXPECT_FALSE(flag.GetValue());
    flag.SetValue(true);
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(set.GetEntries().size(), 1u);
}

TEST(ParametersCollector, DefaultOverrideChangesItsOwnTypeOnly) {
    BaseGroup nested;
    auto group = Descriptor(L"77777777-0000-0000-0000-000000000001", L"Nested",
                            std::make_unique<AggregateValue>(Parameters(nested.type)));
    auto speed = Descriptor(L"77777777-0000-0000-0000-000000000002", L"Speed", std::make_unique<DoubleValue>(100.0));
    auto outer = std::make_shared<ParametersType>(CString(L"Outer"), UniqueIdentifier::Null, 1, std::vector{speed, group});
    auto derivedSpeed = speed->CreateCopyPtr();
    auto derived = std::make_shared<ParametersType>(CString(L"Derived"), UniqueIdentifier::Null, 1,
                                                    std::vector{derivedSpeed, group->CreateCopyPtr()});

    using Kavri::Cam::Auxiliary::ParametersCollector;
    ParametersCollector::OverrideParametersDefaultValue(derived, {CString(L"Speed")}, DoubleValue(250.0));
    ParametersCollector::OverrideParametersDefaultValue(derived, {CString(L"Nested"), CString(L"Count")}, IntValue(8));

    EXPECT_DOUBLE_EQ(speed->GetDefaultValue()->AsDouble()->GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(derivedSpeed->GetDefaultValue()->AsDouble()->GetValue(), 250.0);

    auto countIn = [&](const ParametersType& t) {
        const Parameters& p = t.GetDescriptors()[1]->GetDefaultValue()->AsAggregate()->GetValue();
        return p.GetValueOrDefaultSafe(*nested.count)->AsInt()->GetValue();
    };
    EXPECT_EQ(countIn(*derived), 8);
    EXPECT_EQ(countIn(*outer), 3);
    EXPECT_EQ(nested.count->GetDefaultValue()->AsInt()->GetValue(), 3);

    EXPECT_THROW(ParametersCollector::OverrideParametersDefaultValue(derived, {CString(L"Nope")}, IntValue(1)),
                 ParameterError);
    EXPECT_THROW(ParametersCollector::OverrideParametersDefaultValue(derived, {CString(L"Speed"), CString(L"X")},
                                                                    IntValue(1)),
                 ParameterError);
    EXPECT_THROW(ParametersCollector::OverrideParametersDefaultValue(derived, {CString(L"Speed")}, IntValue(1)),
                 ValueKindError);
}

TEST(CollectionParameterAccessor, ListsStoredItemsAndAddsFromPrototype) {
    auto list = Descriptor(L"88888888-0000-0000-0000-000000000001", L"Items", std::make_unique<CollectionValue>());
    list->SetCollectionItemPrototype(std::make_unique<IntValue>(42));
    Parameters set;
    CollectionParameterAccessor items(&set, list);
    EXPECT_EQ(items.GetCollection(), nullptr);  // nothing stored yet
    EXPECT_EQ(items.GetCount(), 0);

    items.AddNew();
    items.Add(IntValue(7));
    auto seq = items.GetCollection();
    ASSERT_NE(seq, nullptr);
    auto cursor = seq->GetEnumerator();
    seq.reset();  // the cursor outlives its sequence
    std::vector<int> seen;
    while (cursor->MoveNext()) seen.push_back(cursor->Current()->AsInt()->GetValue());
    EXPECT_EQ(seen, (std::vector<int>{42, 7}));
    EXPECT_EQ(items.GetAt(2), nullptr);
}

// Whatever kind a parameter has, a value set through its accessor is chosen by
// the user or a strategy: the from-source mark of the value it replaces is gone.
TEST(Parameters, SettingAValueClearsTheFromSourceMarkForEveryKind) {
    enum class Mode { Plain, Enumerated };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CalculatedValue>()> fromSource;
        std::function<void(Parameters*, std::shared_ptr<ParameterDescriptor>)> set;
    };
    auto marked = [](auto value) {
        return [value]() -> std::unique_ptr<CalculatedValue> {
            auto v = std::make_unique<decltype(value)>(value);
            v->SetFromSource(true);
            return v;
        };
    };
    const std::vector<Case> cases = {
        {"double number", marked(DoubleValue(99.0, KVUnits::Millimeter)),
         [](Parameters* s, auto d) { DoubleParameterAccessor(s, d).SetValue(12.0); }},
        {"double in a unit", marked(DoubleValue(99.0, KVUnits::Millimeter)),
         [](Parameters* s, auto d) { DoubleParameterAccessor(s, d).SetValueAs(0.012, KVUnits::Meter); }},
        {"int", marked(IntValue(5)), [](Parameters* s, auto d) { IntParameterAccessor(s, d).SetValue(6); }},
        {"enumeration", marked(IntValue(0)),
         [](Parameters* s, auto d) { EnumIntParameterAccessor<Mode>(s, d).SetEnumValue(Mode::Enumerated); }},
        {"bool", marked(BoolValue(false)), [](Parameters* s, auto d) { BoolParameterAccessor(s, d).SetValue(true); }},
        {"text", marked(StringValue(CString(L"computed"))),
         [](Parameters* s, auto d) { StringParameterAccessor(s, d).SetValue(CString(L"typed")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool stored : {false, true}) {  // replacing a default and a stored value
            SCOPED_TRACE(stored ? "stored value" : "default");
            auto descriptor = Descriptor(L"99999999-0000-0000-0000-000000000001", L"Value", c.fromSource());
            Parameters set;
            BaseParameterAccessor accessor(&set, descriptor);
            if (stored) accessor.SetBaseValue(*c.fromSource());
            c.set(&set, descriptor);
            const auto* value = dynamic_cast<const CalculatedValue*>(accessor.GetStoredValue());
            ASSERT_NE(value, nullptr);
            EXPECT_FALSE(value->IsFromSource());
        }
    }
    // A whole value keeps the mark it is given: that is how a source fills a parameter.
    auto depth = Descriptor(L"99999999-0000-0000-0000-000000000002", L"Depth", marked(DoubleValue(1.0))());
    Parameters set;
    DoubleParameterAccessor accessor(&set, depth);
    accessor.SetValue(accessor.GetValue());
    EXPECT_TRUE(accessor.GetValue().IsFromSource());
    accessor.SetValue(2.0);
    EXPECT_FALSE(accessor.GetValue().IsFromSource());
    EXPECT_EQ(accessor.GetValue().GetUnit(), nullptr);
}

}  // namespace KAVRI_UNIT_ID
