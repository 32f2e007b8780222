#include "engine/parameters/shared/AreaElementParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The element groups' keys sit directly under "KavriCAM:MW.".
GroupSpec AreaElementSpec() {
    return GroupSpec(L"AreaElement", L"0DB4D692-DB3A-4E28-8CAC-48FD19C2F840",
        {ModelRefParam(L"EFFA9E16-6AD2-4771-913D-DEED7CB94367", L"Element"),
         BoolParam(L"501BD80D-B6F9-4CAF-AFE4-AD9C74B7B409", L"IsCommon", true),
         EnumParam(L"D8244D06-EA9F-4245-A483-18A1E5988F70", L"Border", 1, &Enums::GetBorderDescriptors).NoHint(),
         DoubleParam(L"9CF29E33-2E34-46F2-97EA-7C411ACD91EA", L"Offset", 0.0, KVUnits::Millimeter).NoHint()})
        .KeyPrefix(L"KavriCAM:MW.");
}
}  // namespace

uint32_t AreaElementParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(AreaElementParametersAccessor, AreaElementSpec)

}  // namespace Kavri::Cam::MW
