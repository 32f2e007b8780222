#include "engine/parameters/shared/StartPointParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The element groups' keys sit directly under "KavriCAM:MW.".
GroupSpec StartPointSpec() {
    return GroupSpec(L"StartPoint", L"1722E728-033B-4536-B048-94DBE4AA4552",
        {DoubleParam(L"38D583CB-2364-4A21-A3E0-5F4C32343613", L"Value", 0.0, KVUnits::Millimeter).NoHint()})
        .KeyPrefix(L"KavriCAM:MW.");
}
}  // namespace

uint32_t StartPointParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(StartPointParametersAccessor, StartPointSpec)

}  // namespace Kavri::Cam::MW
