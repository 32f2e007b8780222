#include "engine/strategies/wireframe/FaceParametersAccessor.h"

#include "engine/parameters/EnumDescriptorSets.h"
#include "engine/parameters/TranslateKey.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {
constexpr const wchar_t* kWireframeFaceKeyPrefix = L"KavriCAM:MW.Wireframe.";

std::unique_ptr<BaseValue> ZeroPlaneFromSource() {
    auto value = std::make_unique<DoubleValue>(0.0, KVUnits::Millimeter.GetUnit());
    value->SetFromSource(true);
    return value;
}

GroupSpec FaceGeometrySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"FaceGeometry", L"68B68AB2-F9A1-4820-980F-3C7B85875A5F",
        {EnumParam(L"3331D865-C23D-4514-B712-617971626D0B", L"SourceGeometry", 0, &Enums::GetSourceGeometryDescriptors),
         ModelRefListParam(L"5FCC0242-B6FA-4384-B10A-7B762F44D347", L"Elements"),
         GroupParam(L"982E6E7A-3BF8-48F5-A4CB-AA0975D00E92", L"DrivingPlane", &CompoundModelRefParametersAccessor::GetType),
         EnumParam(L"A90744A8-3623-4632-B217-371C8C0380B9", L"ToolLocation", 0, &Enums::GetFaceToolLocationDescriptors),
         DoubleParam(L"B6BB979A-465A-4151-A63D-825B58933BD5", L"BorderExpansion", 0.0),
         DoubleParam(L"65E7FAB1-43FD-4F95-B639-A8028DA5EA3E", L"GlobalOffset", 0.0, mm).FromSource(),
         EnumParam(L"2FB804F6-777E-4B22-92F2-414649F6AC93", L"ShapeBorder", 0, &GetShapeBorderDescriptors),
         DoubleParam(L"A5FD64F6-79F1-471B-BDC9-DF9F4A85C32C", L"SafeGap", 0.0, mm).FromSource(),
         BoolParam(L"33BD7237-BDBD-4BCC-80A0-B5B83CB70121", L"UseFixture", true),
         BoolParam(L"AC5D6249-C0E1-404D-BCBF-F719224FC97E", L"UseStock", false),
         DoubleParam(L"F433D77F-3187-4C1E-B8C5-709F0F997B16", L"StockAllowedExpansion", 0.0, mm)})
        .KeyPrefix(kWireframeFaceKeyPrefix)
        .TakesOver(&GeometryBaseParametersAccessor::GetType)
        .Override({CString(L"DrivingPlane"), CString(L"Numeric")}, &ZeroPlaneFromSource);
}

GroupSpec FaceStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"FaceStrategy", L"D13693CE-AA99-4C07-933E-A920630D470C",
        {EnumParam(L"77E43F42-D3B9-46AE-B8F8-069BDDE28874", L"MachiningDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         BoolParam(L"E0478E0F-621E-4D6D-831D-91C4E5216062", L"ZigZag", false),
         BoolParam(L"E18B74FD-FC5A-497B-81F3-6D8F7F2CA7EF", L"AutomaticOrientation", false),
         DoubleParam(L"A37F20E9-E17C-4E88-8324-61B68BFE979D", L"MachiningAngleInYX", 0.0, KVUnits::Degree),
         BoolParam(L"9826331C-02F6-4540-9E0E-2264847F1FD7", L"SinglePass", false),
         DoubleParam(L"81F27234-F06C-4F55-B8F9-2593609AFE8F", L"MaxStepover", 0.0, mm).FromSource(),
         DoubleParam(L"68591F27-575A-4187-8A9A-4942B2A05BAC", L"CutTolerance", 0.1),
         EnumParam(L"62F4734F-E69A-4F5C-B2D7-1AF11E7C5CFE", L"ToolPointContact", 0,
                   LocalEnumList{L"ToolPointContact", {{0, L"Auto"}}})
             .NoHint()})
        .KeyPrefix(kWireframeFaceKeyPrefix)
        .TakesOver(&LayersStrategyParametersAccessor::GetType);
}

GroupSpec FaceAuxiliaryTransformationSpec() {
    return FaceAuxiliaryTransformationParametersAccessor::Spec(
        L"FaceAuxiliaryTransformation",
        {.group = L"34C3B610-BB48-4698-99A6-93CE58F3DD1E",
         .linksParameters = L"DDC8910A-3913-4121-8684-365EA12A8B8E",
         .transitionTypes = L"4DD9C96D-BFC2-491C-9E2F-E9AFBCE6D055",
         .entryAndExit = L"5453AC41-5769-4FF0-A2E9-1C36F234AF8C",
         .leadInOut = L"97A8E279-635E-4E42-9A1D-ED8D0C67A8EB",
         .extLeadInOut = L"6E4E8913-9D7A-469D-9FA9-730BA41979D0",
         .movementLevel = L"79DCAC65-F0D9-4595-AC1D-7A390420D71A",
         .transition = L"D6625D88-1402-4682-9F44-97A329065F24"},
        kWireframeFaceKeyPrefix);
}

GroupSpec FaceSpec() {
    return FaceParametersAccessor::Spec(L"Face",
                                        {.group = L"63483A52-0BB3-4EF6-9021-966DC656188A",
                                         .geometry = L"C6A3E0F1-2B7D-4E52-9A41-5D0E3B8C7F12",
                                         .strategy = L"1D8F4B27-6C90-4A3E-B5D1-8E2F7A6C4B93",
                                         .machiningRegimes = L"A4B2C9D8-3E71-4F60-8C25-B9D4E1F7A036",
                                         .auxiliaryTransformation = L"5E9D7C13-F8A2-4B46-9E07-C3A1D6B85F24"},
                                        kWireframeFaceKeyPrefix);
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetShapeBorderDescriptors() {
    static const std::shared_ptr<EnumDescriptors> values = [] {
        const CString domain(L"KavriCAM:MW.Wireframe");
        std::vector<EnumDescriptor> entries;
        for (const auto& [number, name] : {std::pair{0, L"Profile"}, std::pair{1, L"Rectangle"}})
            entries.emplace_back(CString(name), TranslateKey(domain + L".ShapeBorder." + name), IntValue(number));
        return std::make_shared<EnumDescriptors>(CString(L"ShapeBorder"), domain, std::move(entries));
    }();
    return values;
}

// Each version is its own constant plus the versions of the types it takes
// over or nests, so a change to any of them makes stored sets count as old.
uint32_t FaceGeometryParametersAccessor::GetVersion() {
    return 13 + GeometryBaseParametersAccessor::GetVersion() + CompoundModelRefParametersAccessor::GetVersion();
}

uint32_t FaceStrategyParametersAccessor::GetVersion() { return 10 + LayersStrategyParametersAccessor::GetVersion(); }

uint32_t FaceAuxiliaryTransformationParametersAccessor::GetVersion() { return 4 + NestedVersions(); }

uint32_t FaceParametersAccessor::GetVersion() { return 10 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(FaceGeometryParametersAccessor, FaceGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(FaceStrategyParametersAccessor, FaceStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(FaceAuxiliaryTransformationParametersAccessor, FaceAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(FaceParametersAccessor, FaceSpec)

}  // namespace Kavri::Cam::MW::Wireframe
