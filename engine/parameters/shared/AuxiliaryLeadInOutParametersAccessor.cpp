#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// Hole leads are lines or helices only; 0 and 2 are not offered.
LocalEnumList LeadMovementTypes() { return {L"LeadMovementType", {{1, L"Line"}, {3, L"Helical"}}}; }

constexpr int kHelical = 3;
constexpr int kSweepAndDiameter = 1;
constexpr int kToolDiameterPercent = 0;

// LeadInTanExtParams carries the identifier of LeadInMovementParams: stored
// machinings know it by that identifier. Parameter sets tell the two apart by
// their system names, so neither value overwrites the other.
GroupSpec AuxiliaryLeadInOutSpec() {
    return GroupSpec(L"AuxiliaryLeadInOut", L"B7BB907A-BB40-4B6C-8532-3F349EABA13A",
        {BoolParam(L"446E22B6-6660-42F2-A468-81585C0E68C2", L"LeadInUse", true),
         EnumParam(L"DC766A96-F9CE-4558-9C70-26BED7497A64", L"LeadInType", kHelical, LeadMovementTypes()),
         DoubleParam(L"2FCD1FE8-A516-4D6B-BAFB-9252CD32CA1B", L"LeadInHeight", 2.0, KVUnits::Millimeter),
         EnumParam(L"8BC34B10-4D1E-41B8-9E35-8BE174C1B25C", L"LeadInMovementParams", kSweepAndDiameter,
                   &Enums::GetLeadMovementParamsDescriptors),
         DoubleParam(L"3E040E79-26D9-46A7-ABD3-F5DF35502F17", L"LeadInLength", 1.0, KVUnits::Millimeter),
         DoubleParam(L"4FA76A9E-E783-4616-B3D5-B76522FA5A93", L"LeadInWidth", 1.0, KVUnits::Millimeter),
         DoubleParam(L"705BDF96-CD31-441D-A970-00C4EC7027EA", L"LeadInArcDiameterPercent", 40.0),
         DoubleParam(L"3D61267A-8875-45B0-9562-AC9C0A5AB89B", L"LeadInArcSweep", 60.0, KVUnits::Degree),
         EnumParam(L"8BC34B10-4D1E-41B8-9E35-8BE174C1B25C", L"LeadInTanExtParams", kToolDiameterPercent,
                   &Enums::GetLeadTanExtParamsDescriptors),
         DoubleParam(L"D8ED5D0C-509E-45C1-AF1B-AF872FE5F8B6", L"LeadInTanExtPercent", 20.0),
         DoubleParam(L"7C2ED1BF-D935-46FF-8AF9-D94220E821FD", L"LeadInTanExtValue", 0.0, KVUnits::Millimeter),
         BoolParam(L"339F8934-055C-48D3-B75F-219C0BE6BFEC", L"LeadInFlip", false),
         BoolParam(L"288D589F-459A-40DA-BF6D-2D16A35CA9E5", L"LeadInUseToolEntryPart", false),
         BoolParam(L"7BF83933-0FF4-4A2A-8A63-D1C3E2349186", L"LeadOutUse", true),
         EnumParam(L"4FDA2A3F-971C-42B7-A2BD-7809445488B3", L"LeadOutType", kHelical, LeadMovementTypes()),
         DoubleParam(L"5E2B9266-152E-4F8D-AF0A-A66DDB2D69AF", L"LeadOutHeight", 2.0, KVUnits::Millimeter),
         EnumParam(L"A409B60A-D447-4790-A4F8-EDC2F56B6A96", L"LeadOutMovementParams", kSweepAndDiameter,
                   &Enums::GetLeadMovementParamsDescriptors),
         DoubleParam(L"6A2DD8CE-D7CB-4B1D-AC91-CC772031528A", L"LeadOutLength", 1.0, KVUnits::Millimeter),
         DoubleParam(L"E79EE3B1-BE93-4FA9-AD33-3DC62026DBBD", L"LeadOutWidth", 1.0, KVUnits::Millimeter),
         DoubleParam(L"5EBF92D3-16C6-49F1-95FA-A77233124510", L"LeadOutArcDiameterPercent", 40.0),
         DoubleParam(L"741F89C4-CE0D-4A82-B8D5-02F32445C689", L"LeadOutArcSweep", 60.0, KVUnits::Degree),
         EnumParam(L"2CBE3CA0-9935-49A3-BAC1-7525B8E5B02B", L"LeadOutTanExtParams", kToolDiameterPercent,
                   &Enums::GetLeadTanExtParamsDescriptors),
         DoubleParam(L"23471A0C-DA55-49B7-9E5A-B7F6CA1FCA97", L"LeadOutTanExtPercent", 20.0),
         DoubleParam(L"DB20EC45-3E74-407F-AB5A-DBE52F99007E", L"LeadOutTanExtValue", 0.0, KVUnits::Millimeter),
         BoolParam(L"76B90A4C-4B22-488D-AE9B-5F781151FE95", L"LeadOutFlip", false),
         BoolParam(L"51E05196-7B68-4DCF-BB4F-29C80B866C80", L"LeadOutUseToolEntryPart", false)});
}
}  // namespace

uint32_t AuxiliaryLeadInOutParametersAccessor::GetVersion() { return 13; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryLeadInOutParametersAccessor, AuxiliaryLeadInOutSpec)

}  // namespace Kavri::Cam::MW
