#include "engine/parameters/shared/HoleMakingEntryAndExitBaseParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
GroupSpec EntryAndExitBaseSpec() {
    return GroupSpec(L"EntryAndExitBase", L"8C008DB2-FCEA-46EC-A035-ED0AD2E5DDA6",
        {GroupParam(L"D78C7FB0-CB25-47DC-997D-4352ED6AE9F5", L"StartEndPoint",
                    &AuxiliaryStartEndPointParametersAccessor::GetType).NoHint(),
         GroupParam(L"3142867B-2D92-48EB-8AD7-F68EAD1FF865", L"ApproachRetract",
                    &AuxiliaryApproachRetractParametersAccessor::GetType).NoHint()});
}
}  // namespace

uint32_t EntryAndExitBaseParametersAccessor::GetVersion() {
    return 12 + AuxiliaryStartEndPointParametersAccessor::GetVersion() +
           AuxiliaryApproachRetractParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(EntryAndExitBaseParametersAccessor, EntryAndExitBaseSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
