#include "engine/parameters/shared/BoundingElementParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The element groups' keys sit directly under "KavriCAM:MW.".
GroupSpec BoundingElementSpec() {
    return GroupSpec(L"BoundingElement", L"A6F605EE-7500-4556-99F4-B135761801ED",
        {ModelRefParam(L"C19004DD-E0BB-4E6E-9F68-D3B7D6B16A23", L"Element").NoHint(),
         EnumParam(L"B8E7146A-DC5E-4408-BF03-57956FBB23FC", L"WayProcessing", 0, &Enums::GetWayProcessingDescriptors),
         EnumParam(L"FC8E3D57-BC0D-4B30-8D54-631455773501", L"AllowanceType", 0, &Enums::GetAllowanceTypeDescriptors).NoHint(),
         DoubleParam(L"A4CDB3AC-BCAD-41CE-B621-B96DE8E6E94D", L"Common", 0.0, KVUnits::Millimeter).NoHint(),
         DoubleParam(L"F43E4188-8BB7-424A-89B8-BA131F0CBB86", L"Radial", 0.0, KVUnits::Millimeter).NoHint(),
         DoubleParam(L"7BDBFE03-D84F-49F6-8DE5-70646840269D", L"Axial", 0.0, KVUnits::Millimeter).NoHint()})
        .KeyPrefix(L"KavriCAM:MW.");
}
}  // namespace

uint32_t BoundingElementParametersAccessor::GetVersion() { return 2; }

KAVRI_DEFINE_PARAMETER_GROUP(BoundingElementParametersAccessor, BoundingElementSpec)

}  // namespace Kavri::Cam::MW
