#include "engine/parameters/shared/TargetElementParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The element groups' keys sit directly under "KavriCAM:MW.".
GroupSpec TargetElementSpec() {
    return GroupSpec(L"TargetElement", L"E579C6C2-6BDF-4E6A-8AEE-34C581E80330",
        {ModelRefParam(L"BB7DBDAF-CB0A-4D80-8452-5CEE5F8B0E2B", L"Element").NoHint(),
         BoolParam(L"BA5E4D18-72D8-42B5-9D50-39A1271A26F6", L"Reverse", false).NoHint(),
         BoolParam(L"9EFAE8A8-072C-4476-8DB3-CB65501CF90C", L"Joining", false).NoHint(),
         ListParam(L"8EB2F0B2-61B8-497B-A4D8-1D14F400346A", L"StartPoints", &StartPointParametersAccessor::GetType).NoHint()})
        .KeyPrefix(L"KavriCAM:MW.");
}
}  // namespace

// A constant: the start point items do not add their version.
uint32_t TargetElementParametersAccessor::GetVersion() { return 3; }

KAVRI_DEFINE_PARAMETER_GROUP(TargetElementParametersAccessor, TargetElementSpec)

}  // namespace Kavri::Cam::MW
