#include "engine/parameters/shared/CutterRadiusCompensationParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec CutterRadiusCompensationSpec() {
    return GroupSpec(L"CutterRadiusCompensation", L"503A0004-F43A-4B7C-9319-8A5C753B0D1A",
        {EnumParam(L"7E2547BE-A879-489F-8D24-F2EBE1B1CEFA", L"CutterRadiusCompensationType", 0,
                   &Enums::GetCutterRadiusCompensationTypeDescriptors),
         // Only the two sides of a profile make sense here, not the whole MachiningSide list.
         EnumParam(L"9DBF34EE-5A74-4985-B534-6234CE434551", L"OffsetSide", 0,
                   LocalEnumList{L"MachiningSide", {{0, L"Left"}, {1, L"Right"}}}),
         DoubleParam(L"527DBB3C-026E-4309-BCE8-E277CB9BE7A0", L"Offset", 0.0, KVUnits::Millimeter)});
}
}  // namespace

uint32_t CutterRadiusCompensationParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(CutterRadiusCompensationParametersAccessor, CutterRadiusCompensationSpec)

}  // namespace Kavri::Cam::MW
