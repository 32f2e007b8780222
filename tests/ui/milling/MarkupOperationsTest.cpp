// The operations the auxiliary markups share: quiet writes, the inherited
// look of an input, from-source marks, points of picked objects, the
// machining frame's mapping and the zones filter.

#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Units.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ZonesFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
using KVM::SSE::Vector3d;

namespace {

void ExpectNear(const Vector3d& expected, const Vector3d& actual, double tolerance = 1e-12) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// An input whose handler records the markup's flag at every change event.
struct WatchedInput {
    bool updating = false;
    std::vector<bool> seen;
    kvpf::Handle<kvpf::NumericInputControl> input = kvpf::NumericInputControl::Create(L"Z");
    WatchedInput() {
        input->SetUnit(KVUnits::Millimeter);
        input->OnValueChanged() += [this](double) { seen.push_back(updating); };
    }
};

TEST(SetControlValue, WritesWithTheFlagRaisedOnlyWhatDiffersBy1e8OrMore) {
    WatchedInput w;
    w.input->SetValue(5.0);
    w.seen.clear();
    SetControlValue(w.updating, w.input.get(), 5.0 + 0.5e-8);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(w.input->GetValue(), 5.0);
    SetControlValue(w.updating, w.input.get(), 7.0);
    EXPECT_EQ(w.seen, std::vector<bool>{true});
    EXPECT_EQ(w.input->GetValue(), 7.0);
    EXPECT_FALSE(w.updating);
    // A raised flag stays raised after a nested write.
    w.updating = true;
    SetControlValue(w.updating, w.input.get(), 8.0);
    EXPECT_TRUE(w.updating);
}

// The quantity written shows in the unit the input already has when that is
// a unit of its kind (the document's length unit); otherwise in its own unit.
TEST(SetControlValue, WithUnitTheInputShowsTheQuantityKeepingAUnitOfItsKind) {
    const struct {
        const kvtypes::Unit* before;
        const kvtypes::Unit* after;
        double shown;
    } cases[] = {{KVUnits::Inch, KVUnits::Inch, 10.0 / 25.4},
                 {KVUnits::Millimeter, KVUnits::Millimeter, 10.0},
                 {nullptr, KVUnits::Millimeter, 10.0},
                 {KVUnits::Degree, KVUnits::Millimeter, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? CString(c.before->GetSymbol()).ToUtf8() : std::string("no unit"));
        WatchedInput w;
        w.input->SetUnit(c.before);
        w.input->SetValue(1.0);
        SetControlValueAndUnit(w.updating, w.input.get(), 10.0, KVUnits::Millimeter);
        EXPECT_EQ(w.input->GetUnit(), c.after);
        EXPECT_NEAR(w.input->GetValue(), c.shown, 1e-9);
        EXPECT_FALSE(w.updating);
        // Already so: nothing written.
        w.seen.clear();
        SetControlValueAndUnit(w.updating, w.input.get(), 10.0, KVUnits::Millimeter);
        EXPECT_TRUE(w.seen.empty());
    }
}

TEST(SetInheritedAppearance, SwitchesValueDefaultIconAndHintWithoutMovingTheNumber) {
    WatchedInput w;
    const int button = w.input->AddAdditionalButton(L"Inherit");
    w.input->SetValue(42.0);
    w.seen.clear();

    SetInheritedAppearance(true, w.input.get(), button);
    EXPECT_FALSE(w.input->HasOwnValue());
    ASSERT_TRUE(w.input->GetDefaultValue());
    EXPECT_EQ(w.input->GetDefaultValue()->GetValue(), 42.0);
    EXPECT_EQ(w.input->GetAdditionalButton(button).icon.GetResourceIcon(), 40782);
    EXPECT_FALSE(w.input->GetAdditionalButton(button).toolTip.IsEmpty());

    SetInheritedAppearance(false, w.input.get(), button);
    EXPECT_TRUE(w.input->HasOwnValue());
    EXPECT_FALSE(w.input->GetDefaultValue());
    EXPECT_EQ(w.input->GetValue(), 42.0);
    EXPECT_EQ(w.input->GetAdditionalButton(button).icon.GetResourceIcon(), 40783);
    EXPECT_NE(w.input->GetAdditionalButton(button).toolTip, w.input->GetAdditionalButton(button).id);
    // Neither switch moved the effective value: no change event.
    EXPECT_TRUE(w.seen.empty());

    // No button: only the value and default change.
    SetInheritedAppearance(true, w.input.get(), -1);
    EXPECT_EQ(w.input->GetAdditionalButton(button).icon.GetResourceIcon(), 40783);
}

TEST(SetParameterFromSource, MarksOnlyStoredValuesThatMayComeFromASource) {
    using Group = MW::Milling::AuxiliaryApproachRetractParametersAccessor;
    Parameters set(Group::GetType());
    Group group(&set);
    // Nothing stored yet: nothing to mark.
    EXPECT_FALSE(SetParameterFromSource(group.StartPosZ, true));
    group.StartPosZ.SetValue(DoubleValue(12.0, KVUnits::Millimeter));
    ASSERT_TRUE(SetParameterFromSource(group.StartPosZ, true));
    EXPECT_TRUE(group.StartPosZ.GetValue().IsFromSource());
    EXPECT_EQ(group.StartPosZ.GetValue().GetValue(), 12.0);
    ASSERT_TRUE(SetParameterFromSource(group.StartPosZ, false));
    EXPECT_FALSE(group.StartPosZ.GetValue().IsFromSource());
    // A model reference is never taken from a source.
    group.StartPosElement.SetValue(ModelReference{});
    EXPECT_FALSE(SetParameterFromSource(group.StartPosElement, true));
}

TEST(GetPointOfObject, PointsZonesAndNothing) {
    CKvw32Doc document;
    auto& point = document.AddObject(std::make_unique<Point2Dto3D>(Vector3d(0.01, 0.02, 0.03)),
                                     UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000001"), L"P");
    const LCSystem zoneSystem(Vector3d(1, 2, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
    auto& full = document.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Point, zoneSystem),
                                    UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000002"), L"Z1");
    full.GetBaseProp().SetVarPosition(kvmath::X, kvaux::RealParameter(10, L"mm"));
    full.GetBaseProp().SetVarPosition(kvmath::Y, kvaux::RealParameter(20, L"mm"));
    full.GetBaseProp().SetVarPosition(kvmath::Z, kvaux::RealParameter(0.5, L"m"));
    auto& partial = document.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, zoneSystem),
                                       UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000003"), L"Z2");
    partial.GetBaseProp().SetVarPosition(kvmath::Z, kvaux::RealParameter(50, L"mm"));
    auto& system = document.AddObject(std::make_unique<MCS>(zoneSystem),
                                      UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000004"), L"M");

    ExpectNear(Vector3d(0.01, 0.02, 0.03), *GetPointOfObject(&point));
    ExpectNear(Vector3d(0.01, 0.02, 0.5), *GetPointOfObject(&full));
    ExpectNear(partial.GetGeomLCS(false).GetOrigin(), *GetPointOfObject(&partial));
    EXPECT_FALSE(GetPointOfObject(&system));
    EXPECT_FALSE(GetPointOfObject(nullptr));

    auto select = kvpf::ObjectSelectControl::Create(L"Point");
    EXPECT_EQ(GetFirstSelectedObject(select.get()), nullptr);
    select->SetSingleObject(&point);
    EXPECT_EQ(GetFirstSelectedObject(select.get()), &point);
    EXPECT_EQ(GetFirstSelectedObject(nullptr), nullptr);
}

TEST(GlobalToLocal, InvertsTheMapOfATurnedSystemAndKeepsPointsWithoutOne) {
    const double c = std::cos(0.5), s = std::sin(0.5);
    const MCS turned(LCSystem(Vector3d(0.1, -0.2, 0.05), Vector3d(c, s, 0), Vector3d(-s, c, 0), Vector3d(0, 0, 1)));
    const Vector3d world(0.3, 0.4, 0.5);
    const Vector3d local = globalToLocal(&turned, world);
    ExpectNear(world, localToGlobal(&turned, local));
    ExpectNear(Vector3d(c * 0.2 + s * 0.6, -s * 0.2 + c * 0.6, 0.45), local);
    ExpectNear(world, globalToLocal(nullptr, world));
    ExpectNear(world, localToGlobal(nullptr, world));
}

TEST(ColorFromRgb, PacksRedGreenBlueAsTheControlsTakeThem) {
    EXPECT_EQ(ColorFromRgb(0xFF0000), 255);
    EXPECT_EQ(ColorFromRgb(0x00FF00), 65280);
    EXPECT_EQ(ColorFromRgb(0x0000FF), 16711680);
}

TEST(ZonesFilter, AcceptsOnlyASharedSetThatStandsForTheMarkupsZone) {
    CKvw32Doc document;
    auto& own = document.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem()),
                                   UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000011"), L"Own");
    auto& other = document.AddObject(std::make_unique<SafetyZone>(SafetyZoneType::Plane, LCSystem()),
                                     UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000012"), L"Other");
    auto& ownSet = document.AddObject(std::make_unique<SharedGeometrySet>(document),
                                      UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000013"), L"S1");
    ownSet.GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), &own);
    auto& otherSet = document.AddObject(std::make_unique<SharedGeometrySet>(document),
                                        UniqueIdentifier::FromString(L"00000000-0000-0000-0000-000000000014"), L"S2");
    otherSet.GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), &other);

    const ZonesFilter filter([&own] { return &own; });
    EXPECT_EQ(filter.GetObjectType(), 308);
    EXPECT_EQ(filter.Accept(GenericObjectInfo(&ownSet)), &own);
    EXPECT_TRUE(filter.CanSelect(GenericObjectInfo(&ownSet)));
    EXPECT_FALSE(filter.CanSelect(GenericObjectInfo(&otherSet)));
    EXPECT_FALSE(filter.CanSelect(GenericObjectInfo(&own)));
    EXPECT_FALSE(filter.CanSelect(GenericObjectInfo()));
    const ZonesFilter noZone([] { return static_cast<SafetyZone*>(nullptr); });
    EXPECT_FALSE(noZone.CanSelect(GenericObjectInfo(&ownSet)));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
