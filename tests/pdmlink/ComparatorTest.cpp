#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/exchange/PdmCamComparator.h"

#include <gtest/gtest.h>

#include <set>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

const UniqueIdentifier kEndMillLogic = Id(L"ae471e72-676d-4739-9418-bc4000adb986");

GUID Win(const std::wstring& text) { return ToGuid(text); }

const PdmCamComparator::Parameter* Find(PdmCamComparator& comparator, const wchar_t* key) {
    for (const auto& p : comparator.GetParameters())
        if (p.key == key) return &p;
    return nullptr;
}

// The store's 10 mm end mill against a CAM end mill of the diameter given.
TEST(Comparator, LinkedToolDiametersAcrossUnits) {
    ConnectedStore store;
    struct Case {
        double cam;  // millimetres
        bool diameterDiffers;
    };
    for (Case c : {Case{10.0, false}, Case{10.000000000001, false}, Case{10.0001, true}}) {
        Shop shop;
        CamObjectRef tool{shop.AddTool(kEndMillLogic)};
        ASSERT_TRUE(CamObjectManager(tool).SetValue(L"D", DoubleValue(c.cam / 1000.0, KVUnits::Meter)));
        PdmCamComparator comparator(Win(Cat::EndMill10), Win(Cat::Tools), tool);
        ASSERT_TRUE(IntegrationManager::MakeData(comparator)) << c.cam;
        const auto* d = Find(comparator, L"D");
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->pdmValue, nullptr);
        EXPECT_EQ(!IsEqualCamBaseValue(d->camValue.get(), d->pdmValue.get()), c.diameterDiffers) << c.cam;
        if (c.diameterDiffers) {
            EXPECT_TRUE(comparator.IsDifferent());
        }
        // The store's value is given in the CAM unit.
        EXPECT_EQ(d->pdmValue->AsDouble()->GetUnit(), static_cast<const kvtypes::Unit*>(KVUnits::Meter));
        EXPECT_FALSE(comparator.GetUri().empty());
        // The name sits in another group than the row telling the tool's kind.
        EXPECT_NE(Find(comparator, L"Name"), nullptr);
    }
}

// One row of the test's rules from the CAM end mill's diameter to a stored
// number: same unit type converted and compared with the tolerance, another
// unit type always different, and where only one side has a unit the stored
// numbers must be the same.
TEST(Comparator, RowsAcrossUnitTypesAndWithoutUnits) {
    ConnectedStore store;
    const std::wstring feed = L"c0000000-0000-4000-8000-000000000044";   // a number without unit
    const std::wstring pointAngle = L"c0000000-0000-4000-8000-000000000014";
    struct Case {
        std::wstring reference, object, cls, group, parameter;
        double stored, camMetres;
        bool differs;
    };
    const Case cases[] = {
        {Cat::Tools, Cat::EndMill10, Cat::EndMill, Cat::Cutting, Cat::Diameter, 10.000000000001, 0.01, false},
        {Cat::Tools, Cat::EndMill10, Cat::EndMill, Cat::Cutting, pointAngle, 10.0, 0.01, true},
        {Cat::Projects, Cat::Pocket, Cat::Machining, Cat::Regime, feed, 0.3, 0.3, false},
        {Cat::Projects, Cat::Pocket, Cat::Machining, Cat::Regime, feed, 0.30000000000000004, 0.3, true},
        {Cat::Projects, Cat::Pocket, Cat::Machining, Cat::Regime, feed, 1e-300, 0.0, true},
    };
    for (const Case& c : cases) {
        const auto object = store.Object(c.reference, c.object);
        object->BeginChanges();
        ASSERT_TRUE(object->ParameterValues().TrySetValue(G(c.parameter), c.stored));
        ASSERT_TRUE(object->ApplyChanges());
        Shop shop;
        CamObjectRef tool{shop.AddTool(kEndMillLogic)};
        ASSERT_TRUE(CamObjectManager(tool).SetValue(L"D", DoubleValue(c.camMetres, KVUnits::Meter)));
        Parameters row = Rule(L"Diameter", {c.group}, c.parameter);
        row.appParam = L"D";
        PdmCamComparator comparator(Win(c.object), Win(c.reference), tool);
        ASSERT_TRUE(comparator.ProcessRules(RulesOf(c.reference, {{c.cls, L"ToolMillEnd"}}, {row}))) << c.stored;
        ASSERT_EQ(comparator.GetParameters().size(), 1u);
        EXPECT_EQ(comparator.IsDifferent(), c.differs) << c.stored << " / " << c.camMetres;
        EXPECT_NE(comparator.GetParameters()[0].pdmValue, nullptr);
    }
}

TEST(Comparator, AnotherKindOfToolListsNothing) {
    ConnectedStore store;
    Shop shop;
    PdmCamComparator comparator(Win(Cat::BallMill6), Win(Cat::Tools), CamObjectRef{shop.AddTool(kEndMillLogic)});
    EXPECT_FALSE(IntegrationManager::MakeData(comparator));
    EXPECT_TRUE(comparator.GetParameters().empty());
}

TEST(Comparator, WithoutLinkEveryMappedKeyOnceAndDifferent) {
    ConnectedStore store;
    Shop shop;
    PdmCamComparator comparator{CamObjectRef{shop.AddTool(kEndMillLogic)}};
    EXPECT_TRUE(comparator.GetUri().empty());
    ASSERT_TRUE(IntegrationManager::MakeData(comparator));
    EXPECT_TRUE(comparator.IsDifferent());
    std::set<std::wstring> keys;
    for (const auto& p : comparator.GetParameters()) {
        EXPECT_TRUE(keys.insert(p.key).second) << CString(p.key).ToUtf8();
        EXPECT_EQ(p.pdmValue, nullptr);
        EXPECT_NE(p.camValue, nullptr);
    }
    EXPECT_TRUE(keys.count(L"D"));

    // Moving keeps the list.
    PdmCamComparator moved = std::move(comparator);
    EXPECT_EQ(moved.GetParameters().size(), keys.size());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
