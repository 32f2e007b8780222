#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec GougeCollisionControlSpec() {
    return GroupSpec(L"GougeCollisionControl", L"C4A9DB8D-9035-4D28-BE62-D0FDFFE9FE32",
        {BoolParam(L"AD599D63-3D53-429F-A346-D39A1418190F", L"GougeCheck", false),
         BoolParam(L"F3409D03-E025-4935-9835-5F747C20B111", L"CollisionControl", false)});
}
}  // namespace

uint32_t GougeCollisionControlParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(GougeCollisionControlParametersAccessor, GougeCollisionControlSpec)

}  // namespace Kavri::Cam::MW
