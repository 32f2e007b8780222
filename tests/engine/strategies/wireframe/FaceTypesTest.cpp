// The face milling parameter types against their tables, and the strategy as
// the host reaches it: information, registration and the migration of sets
// stored with the former geometry members.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/wireframe/FaceStrategy.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
constexpr const wchar_t* kMm = L"mm";
}  // namespace

TEST(FaceTypes, TopLevelAndAuxiliaryGroupsNestTheirTypes) {
    ExpectTypeMatches(FaceParametersAccessor::GetType(),
        {L"63483A52-0BB3-4EF6-9021-966DC656188A", 352, L"KavriCAM:MW.Wireframe.Face.", L"KavriCAM:MW.Wireframe.Face",
         {{.name = L"Geometry", .kind = kGroup, .id = L"C6A3E0F1-2B7D-4E52-9A41-5D0E3B8C7F12", .nestedType = &FaceGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"1D8F4B27-6C90-4A3E-B5D1-8E2F7A6C4B93", .nestedType = &FaceStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"A4B2C9D8-3E71-4F60-8C25-B9D4E1F7A036", .nestedType = &Milling::MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = L"5E9D7C13-F8A2-4B46-9E07-C3A1D6B85F24", .nestedType = &FaceAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});

    using namespace Milling;
    ExpectTypeMatches(FaceAuxiliaryTransformationParametersAccessor::GetType(),
        {L"34C3B610-BB48-4698-99A6-93CE58F3DD1E", 271, L"KavriCAM:MW.Wireframe.FaceAuxiliaryTransformation.",
         L"KavriCAM:MW.Wireframe.FaceAuxiliaryTransformation",
         {{.name = L"LinksParameters", .kind = kGroup, .id = L"DDC8910A-3913-4121-8684-365EA12A8B8E", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"4DD9C96D-BFC2-491C-9E2F-E9AFBCE6D055", .nestedType = &TransitionTypesParametersAccessor::GetType, .hasHint = false},
          {.name = L"EntryAndExit", .kind = kGroup, .id = L"5453AC41-5769-4FF0-A2E9-1C36F234AF8C", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"97A8E279-635E-4E42-9A1D-ED8D0C67A8EB", .nestedType = &LeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"6E4E8913-9D7A-469D-9FA9-730BA41979D0", .nestedType = &Milling::AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"79DCAC65-F0D9-4595-AC1D-7A390420D71A", .nestedType = &Milling::AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"D6625D88-1402-4682-9F44-97A329065F24", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
}

TEST(FaceTypes, GeometryTakesOverGeometryBaseThenMatchesItsTable) {
    const auto type = FaceGeometryParametersAccessor::GetType();
    const auto base = GeometryBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"68B68AB2-F9A1-4820-980F-3C7B85875A5F", 39, L"KavriCAM:MW.Wireframe.FaceGeometry.",
         L"KavriCAM:MW.Wireframe.FaceGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"3331D865-C23D-4514-B712-617971626D0B", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {1, L"Stock"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"5FCC0242-B6FA-4384-B10A-7B762F44D347"},
          {.name = L"DrivingPlane", .kind = kGroup, .id = L"982E6E7A-3BF8-48F5-A4CB-AA0975D00E92", .nestedType = &CompoundModelRefParametersAccessor::GetType},
          {.name = L"ToolLocation", .kind = kEnum, .id = L"A90744A8-3623-4632-B217-371C8C0380B9", .number = 0, .enumName = L"FaceToolLocation", .enumValues = {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
          {.name = L"BorderExpansion", .kind = kDouble, .id = L"B6BB979A-465A-4151-A63D-825B58933BD5", .number = 0},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"65E7FAB1-43FD-4F95-B639-A8028DA5EA3E", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"ShapeBorder", .kind = kEnum, .id = L"2FB804F6-777E-4B22-92F2-414649F6AC93", .number = 0, .enumName = L"ShapeBorder", .enumValues = {{0, L"Profile"}, {1, L"Rectangle"}}},
          {.name = L"SafeGap", .kind = kDouble, .id = L"A5FD64F6-79F1-471B-BDC9-DF9F4A85C32C", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseFixture", .kind = kBool, .id = L"33BD7237-BDBD-4BCC-80A0-B5B83CB70121", .number = 1},
          {.name = L"UseStock", .kind = kBool, .id = L"AC5D6249-C0E1-404D-BCBF-F719224FC97E", .number = 0},
          {.name = L"StockAllowedExpansion", .kind = kDouble, .id = L"F433D77F-3187-4C1E-B8C5-709F0F997B16", .number = 0, .unit = kMm}}});
    EXPECT_EQ(type->FindDescriptorByName(L"ShapeBorder")->GetEnumValues(), GetShapeBorderDescriptors());
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"SourceGeometry", L"KavriCAM:MW.Enums"}, {L"FaceToolLocation", L"KavriCAM:MW.Enums"},
                            {L"ShapeBorder", L"KavriCAM:MW.Wireframe"}});
}

TEST(FaceTypes, StrategyTakesOverLayersThenMatchesItsTable) {
    const auto type = FaceStrategyParametersAccessor::GetType();
    const auto base = LayersStrategyParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"D13693CE-AA99-4C07-933E-A920630D470C", 12, L"KavriCAM:MW.Wireframe.FaceStrategy.",
         L"KavriCAM:MW.Wireframe.FaceStrategy",
         {{.name = L"MachiningDirection", .kind = kEnum, .id = L"77E43F42-D3B9-46AE-B8F8-069BDDE28874", .number = 0, .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
          {.name = L"ZigZag", .kind = kBool, .id = L"E0478E0F-621E-4D6D-831D-91C4E5216062", .number = 0},
          {.name = L"AutomaticOrientation", .kind = kBool, .id = L"E18B74FD-FC5A-497B-81F3-6D8F7F2CA7EF", .number = 0},
          {.name = L"MachiningAngleInYX", .kind = kDouble, .id = L"A37F20E9-E17C-4E88-8324-61B68BFE979D", .number = 0, .unit = L"deg"},
          {.name = L"SinglePass", .kind = kBool, .id = L"9826331C-02F6-4540-9E0E-2264847F1FD7", .number = 0},
          {.name = L"MaxStepover", .kind = kDouble, .id = L"81F27234-F06C-4F55-B8F9-2593609AFE8F", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"68591F27-575A-4187-8A9A-4942B2A05BAC", .number = 0.1},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"62F4734F-E69A-4F5C-B2D7-1AF11E7C5CFE", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false}}});
}

TEST(FaceTypes, AFreshSetReadsTheDefaults) {
    EXPECT_EQ(FaceStrategyParametersAccessor::GetVersion(), 10 + LayersStrategyParametersAccessor::GetVersion());
    Parameters set(FaceParametersAccessor::GetType());
    FaceParametersAccessor p(&set);
    auto& g = *p.Geometry.Get();
    auto& s = *p.Strategy.Get();
    EXPECT_EQ(s.LayersNumber.GetValue(), 1);
    EXPECT_DOUBLE_EQ(s.DepthStep.GetValueAs(KVUnits::Millimeter), 5.0);
    // The driving plane starts at 0 mm taken from the model, in this type only.
    const DoubleValue plane = g.DrivingPlane->Numeric.GetValue();
    EXPECT_DOUBLE_EQ(plane.GetValueAs(KVUnits::Millimeter.GetUnit()), 0.0);
    EXPECT_TRUE(plane.IsFromSource());
    Parameters loose(CompoundModelRefParametersAccessor::GetType());
    const auto* plain = CompoundModelRefParametersAccessor::GetType()->FindDescriptorByName(L"Numeric")->GetDefaultValue();
    EXPECT_EQ(CompoundModelRefParametersAccessor(&loose).Numeric.GetValue().IsFromSource(), plain->AsDouble()->IsFromSource());
}

TEST(FaceStrategyInfo, IdentityTextsToolLogicsAndFactory) {
    FaceStrategy strategy;
    EXPECT_EQ(strategy.GetUID().ToString(), L"1E210B25-CBB0-4099-B275-299D9F05FEA0");
    EXPECT_EQ(strategy.GetCommandId(), 38);
    EXPECT_EQ(strategy.GetParametersType(), FaceParametersAccessor::GetType());
    const StrategyInfo info = strategy.GetInfo();
    EXPECT_EQ(info.Category, 1u);
    EXPECT_EQ(info.Name, L"KavriCAM:MW.Wireframe.Face");
    EXPECT_EQ(info.Description, L"KavriCAM:MW.Wireframe.Face.Description");
    EXPECT_EQ(info.IconPath, L"KavriCAM/MwWireframeFaceMachining");
    const UniqueIdentifier logics[] = {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                                       Tools2::SphereMillLogic::UID,   Tools2::ChamferMillLogic::UID,
                                       Tools2::LolipopMillLogic::UID,  Tools2::SlotMillLogic::UID,
                                       Tools2::ShapedMillLogic::UID};
    ASSERT_EQ(info.PreferredTools.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(info.PreferredTools[i].ToolLogic, logics[i]) << i;
    std::unique_ptr<IStrategy> made(StrategyFactory().CreateStrategy(FaceStrategy::UID));
    EXPECT_TRUE(dynamic_cast<FaceStrategy*>(made.get()));
}

namespace {
// A descriptor of a former geometry member, known only by its identifier.
std::shared_ptr<ParameterDescriptor> Former(const wchar_t* id, const wchar_t* name) {
    auto descriptor = std::make_shared<ParameterDescriptor>();
    descriptor->SetUID(UniqueIdentifier::FromString(id));
    descriptor->SetSystemName(CString(name));
    return descriptor;
}
const wchar_t* const kShapeFlag = L"9FF7F109-36D8-40B4-B57F-341EA3447E26";
const wchar_t* const kStockFlag = L"C29CA15A-C354-4CF2-8CCE-4B3397E56517";
const wchar_t* const kElement = L"88537C73-EC87-460E-80B7-1F26122ACF7D";
}  // namespace

TEST(FaceStrategyMigration, FormerGeometryMembersBecomeSourceShapeAndElements) {
    const auto current = FaceParametersAccessor::GetType();
    const auto typeAs = [&](const UniqueIdentifier& id, uint32_t version) {
        return std::make_shared<ParametersType>(current->GetName(), id, version, current->GetDescriptors());
    };
    const UniqueIdentifier other = UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000AB");
    const ModelReference picked{UniqueIdentifier::FromString(L"11111111-2222-3333-4444-555555555555"), 0, -1};
    struct Case {
        const char* what;
        UniqueIdentifier id;
        uint32_t version;
        std::optional<bool> shape, stock;
        bool element;
        int source, border;
        size_t elements;
    };
    const Case cases[] = {
        {"stock flag set faces the stock", current->GetUID(), 106, true, true, false, 1, 1, 0},
        // A cleared stock flag means the picked elements, as a missing one does.
        {"stock flag cleared faces the element", current->GetUID(), 106, false, false, true, 2, 0, 1},
        {"no stock flag, element", current->GetUID(), 106, std::nullopt, std::nullopt, true, 2, 0, 1},
        {"no stock flag, no element", current->GetUID(), 106, std::nullopt, std::nullopt, false, 2, 0, 0},
        {"version 107 is only re-typed", current->GetUID(), 107, true, true, true, 0, 0, 0},
        {"another type is only re-typed", other, 106, true, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters set(typeAs(c.id, c.version));
        // The former members sit in the stored geometry group beside the current ones.
        Parameters old;
        if (c.shape) old.SetValue(Former(kShapeFlag, L"Rectangle"), BoolValue(*c.shape));
        if (c.stock) old.SetValue(Former(kStockFlag, L"Stock"), BoolValue(*c.stock));
        if (c.element) old.SetValue(Former(kElement, L"Element"), ModelRefValue(picked));
        set.SetValue(current->FindDescriptorByName(L"Geometry"), AggregateValue(old));
        FaceStrategy().RegisterParameters(set);
        EXPECT_EQ(set.GetType(), current);
        FaceParametersAccessor typed(&set);
        EXPECT_EQ(typed.Geometry->SourceGeometry.GetValue(), c.source);
        EXPECT_EQ(typed.Geometry->ShapeBorder.GetValue(), c.border);
        auto list = typed.Geometry->Elements.GetCollection();
        std::vector<ModelReference> refs;
        if (list) {
            for (auto it = list->GetEnumerator(); it && it->MoveNext();) refs.push_back(it->Current()->GetReference());
        }
        ASSERT_EQ(refs.size(), c.elements);
        if (c.elements) {
            EXPECT_EQ(refs[0], picked);
        }
    }
}

}  // namespace KAVRI_UNIT_ID
