#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
GroupSpec MachiningFitsBaseSpec() {
    return GroupSpec(L"MachiningFitsBase", L"B4A0968E-7DB5-4B3F-9437-8450E45E55B8",
        {DoubleParam(L"908BC3EB-C2B7-43A8-892E-ED6D8B34221E", L"CuttingSpeed", 100.0, KVUnits::MeterPerMinute),
         DoubleParam(L"52650F0A-2A32-480E-8A6C-63A2C4A60AF9", L"SpindleSpeed", 1000.0, KVUnits::RevolutionsPerMinute),
         EnumParam(L"2C022D08-6E23-4BDF-8F85-D5C4EB9D8F65", L"SpindleDirection",
                   static_cast<int>(Enums::RotationDirection::Clockwise), &Enums::GetRotationDirectionDescriptors),
         DoubleParam(L"1FBAB99F-21CD-44F2-B5C8-1F00E79535A4", L"FeedRate", 100.0, KVUnits::MillimeterPerMinute),
         DoubleParam(L"ABD1F8C5-4E5F-468E-9217-60C64772C17D", L"RapidFeedRate", 10000.0, KVUnits::MillimeterPerMinute)});
}
}  // namespace

uint32_t MachiningFitsBaseParametersAccessor::GetVersion() { return 5; }

KAVRI_DEFINE_PARAMETER_GROUP(MachiningFitsBaseParametersAccessor, MachiningFitsBaseSpec)

}  // namespace Kavri::Cam::MW
