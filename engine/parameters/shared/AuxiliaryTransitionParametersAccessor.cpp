#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
LocalEnumList MovementTypes() { return {L"AuxiliaryTransitionMovementType", {{0, L"Line"}, {1, L"Spline"}}}; }

constexpr int kRapidMovement = 3;
constexpr int kLine = 0;
constexpr int kToolDiameterPercent = 0;

GroupSpec AuxiliaryTransitionSpec() {
    return GroupSpec(L"AuxiliaryTransition", L"97F3EB6B-A28A-4D18-AC35-4093B1620C65",
        {EnumParam(L"67A8E990-1526-4D16-A3FD-9AD8F0CF411A", L"HoleTransitionType", kRapidMovement,
                   &Enums::GetAuxiliaryTransitionTypeDescriptors),
         EnumParam(L"BDA737AE-6644-4545-A202-EA279A683C45", L"HoleMovementType", kLine, MovementTypes()),
         EnumParam(L"B80ADC8C-9F10-4AB5-8C33-EC6F795904A7", L"AreaTransitionType", kRapidMovement,
                   &Enums::GetAuxiliaryTransitionTypeDescriptors),
         EnumParam(L"191C20AD-07AC-4277-9282-6BD006167915", L"AreaMovementType", kLine, MovementTypes()),
         EnumParam(L"3932BB16-643D-4A37-ACA4-BFA265F9963C", L"AreaMinDistanceParams", kToolDiameterPercent,
                   &Enums::GetAuxiliaryTransitionMinDistanceParamsDescriptors),
         DoubleParam(L"3D02FE37-3A6F-44B0-9C8F-4CA30BD67E13", L"AreaMinDistancePercent", 200.0),
         DoubleParam(L"64BE5FAC-C730-4595-ADD1-570E349A5879", L"AreaMinDistanceValue", 0.0, KVUnits::Millimeter)});
}
}  // namespace

uint32_t AuxiliaryTransitionParametersAccessor::GetVersion() { return 16; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryTransitionParametersAccessor, AuxiliaryTransitionSpec)

}  // namespace Kavri::Cam::MW
