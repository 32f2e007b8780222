#include "kavri/host/ToolLogics.h"

#include "kavri/host/TurningTools.h"

#include "../parameters/ParameterTable.h"
#include "ToolAccessorBinding.h"
#include "ToolBodies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace Kavri::Cam::Tools2 {
namespace {

using Geometry2D::Curve;
using KVM::SSE::Vector2d;

using HostTypes::Kind;

struct Member {
    const wchar_t* name;
    Kind kind;
    double value;                  // default: millimetres, degrees, a plain number or an integer
    const wchar_t* uid = nullptr;  // the host's identifier of the parameter, where other systems name it
};

// One tool kind: the logic's identifier, the parameter type's identifier and
// the parameters in the host's order: first those the kind's accessor reads,
// then those only exchanged with other systems. A parameter without an
// identifier of its own has the type's identifier with the last word
// replaced by 0x100 + the position.
struct KindTable {
    const wchar_t* name;
    const wchar_t* logicUid;
    const wchar_t* typeUid;
    ToolClass toolClass;
    std::vector<Member> members;
    std::vector<Member> exchanged;
};

constexpr Kind L = Kind::Length;
constexpr Kind A = Kind::Angle;
constexpr Kind N = Kind::Number;
constexpr Kind I = Kind::Int;
constexpr Kind B = Kind::Bool;

const KindTable kCylinderMill{L"CylinderMill", L"ae471e72-676d-4739-9418-bc4000adb986",
    L"CB593C50-2432-4575-B043-B764F7C9B75F", ToolClass::Milling,
    {{L"Diameter", L, 10, L"da27ecd9-eeb7-47f5-bc5d-25872fe93d06"},
     {L"CuttingLength", L, 20, L"9087cc96-c666-4b25-8791-2c9ba36d61bf"},
     {L"WorkingLength", L, 40, L"ba17cbc5-46b1-4e24-9b8e-ec5a122f9df7"}, {L"Neck", B, 0}, {L"NeckDiameter", L, 9},
     {L"InternalCoolant", I, 0}, {L"NeckOffset", L, 0}, {L"NeckLength", L, 0},
     {L"Teeth", I, 4, L"ae61f06f-2585-4ae0-ba1e-4d19b910c037"}},
    {{L"Shoulder", B, 0, L"a19ca520-e11b-4303-b4e3-469d7a76bb36"},
     {L"ShoulderDiameter", L, 0, L"2d9fb6bb-2cb6-45b5-b356-1e341f1a1938"},
     {L"ShoulderLength", L, 0, L"cefab961-3f05-4ada-9dfd-516a3c567c9d"},
     {L"UsedLength", L, 0, L"d84c67e8-dbd8-4aee-b53d-79fa1f562231"},
     {L"LengthMode", I, 0, L"fb4b320b-7a68-4b9d-b7b0-404f21343c98"}}};
const KindTable kBullnoseMill{L"BullnoseMill", L"02a4b72e-c9d0-472d-98d4-3f132716f72f",
    L"52765697-8422-403B-B2D2-FD4C91ACBD0C", ToolClass::Milling,
    {{L"Diameter", L, 10, L"8399fb0e-f544-41ef-9dfe-5e8a711d9ff8"},
     {L"CuttingLength", L, 20, L"bdade414-dda3-461f-be74-ec2827d00c14"},
     {L"WorkingLength", L, 40, L"079f300e-e532-42e5-b9de-0648182fa4c6"},
     {L"CornerRadius", L, 1, L"a44d84aa-6d8c-42b6-b5fe-494525ea18da"}, {L"Neck", B, 0}, {L"NeckDiameter", L, 9},
     {L"InternalCoolant", I, 0}, {L"NeckOffset", L, 0}, {L"NeckLength", L, 0},
     {L"Teeth", I, 4, L"c21c00f0-2f1e-466b-9332-83bc2754136c"}},
    {{L"Shoulder", B, 0, L"aa82e698-4a75-40ec-8ef9-2d599fd26267"},
     {L"ShoulderDiameter", L, 0, L"568c1613-33a2-441f-bd43-20271501a0db"},
     {L"ShoulderLength", L, 0, L"41d9f956-d773-43e4-b89f-c3167bd9f942"},
     {L"UsedLength", L, 0, L"5d33f213-3c2d-4b13-8837-a3eb1138c407"},
     {L"LengthMode", I, 0, L"38611b4d-4939-4765-958f-1ea6f922f345"}}};
const KindTable kChamferMill{L"ChamferMill", L"15b235f5-797d-4b11-9198-c56cff12ee8c",
    L"E09BF6A0-65CB-4160-892E-03A25493FD9B", ToolClass::Milling,
    {{L"TipDiameter", L, 1, L"88247f14-ea44-4a01-88eb-2c7d6ab5ed0d"},
     {L"CuttingLength", L, 10, L"34e4d7dd-8a43-4069-84ab-50355efb0d8f"},
     {L"WorkingLength", L, 40, L"749491cc-49d6-4a1a-9e0b-b04191a15bb6"},
     {L"Diameter", L, 10, L"66c63c67-0e10-412a-96de-e3737ee288f1"},
     {L"ChamferAngle", A, 45, L"89b9941b-976b-48b8-b59e-e1a55949f8f3"},
     {L"CornerRadius", L, 0, L"69f7ef91-8d37-4b63-893b-e08482b01d9a"}, {L"Neck", B, 0}, {L"NeckDiameter", L, 9},
     {L"InternalCoolant", I, 0}, {L"NeckOffset", L, 0}, {L"NeckLength", L, 0},
     {L"Teeth", I, 4, L"5c917e1a-6094-4134-82bd-b4aabd07726c"}},
    {{L"Shoulder", B, 0, L"d04e729f-e6bb-46f0-9582-738fc37314f5"},
     {L"ShoulderDiameter", L, 0, L"10cda93d-7804-4eb6-9640-0cc06c0a6a83"},
     {L"ShoulderLength", L, 0, L"49b08274-cab5-4cc7-86c2-1af40326970f"},
     {L"UsedLength", L, 0, L"88b10758-193b-4e3a-a2e7-55cfef243848"},
     {L"LengthMode", I, 0, L"cf770904-4f02-4181-ba94-8ffd16bbd1f3"}}};
const KindTable kSlotMill{L"SlotMill", L"fd6a6f13-3edc-4aa5-ab4f-0c70f11abaf3",
    L"FF478667-88C6-4F48-B85A-1BECED9EEFEC", ToolClass::Milling,
    {{L"Diameter", L, 30, L"01021452-9c6b-4425-831a-f3c53e276d0e"},
     {L"CuttingLength", L, 3, L"1cab7b75-7c0b-44c6-8ad9-7260a47a56e8"},
     {L"WorkingLength", L, 40, L"9f7e8581-ba92-405d-9f48-410403982453"},
     {L"ShankDiameter", L, 10, L"ba576dff-90ce-4d60-aad1-54ac4ba2a2af"},
     {L"CornerType", I, 0, L"3275ebd8-cf79-4b2c-b098-18756502828e"},
     {L"UpperCornerRadius", L, 0, L"aa017f29-0ba1-4a9d-8188-3a6e279c387c"},
     {L"LowerCornerRadius", L, 0, L"0198daf9-3f3d-44b5-ae8d-3bc0af59fa1c"},
     {L"UpperChamferAngle", A, 45, L"6131b059-3c8e-4bdc-b337-70bae8dec00a"},
     {L"LowerChamferAngle", A, 45, L"385d1e7d-6bee-4cff-a272-65ac27ca75b8"},
     {L"UpperChamferLength", L, 0, L"c6891eaf-cbb4-4ef1-b8b8-a6df9c56af3d"},
     {L"LowerChamferLength", L, 0, L"487cd0b1-71de-42d0-8454-f479067cb3cb"},
     {L"Teeth", I, 8, L"8a8828f2-df11-4e18-9404-0b74043286a7"}},
    {}};
const KindTable kLolipopMill{L"LolipopMill", L"b246796d-ca34-4408-ba02-b63be6d5c6e2",
    L"E06382BA-A00E-4061-91A0-0590EB54DFC4", ToolClass::Milling,
    {{L"Diameter", L, 6, L"7cde7949-a69e-42fe-adca-051a69b2606d"},
     {L"CuttingLength", L, 20, L"3d5f1926-2c77-41ea-9ed3-a132223f35cf"},
     {L"WorkingLength", L, 40, L"7470581f-fa59-4ccb-aeda-808213d2a782"},
     {L"NeckDiameter", L, 3, L"e18f758e-f60e-4c4a-895c-30231d7b8405"},
     {L"Teeth", I, 2, L"b301790f-69d2-4b41-8c65-42b62ba9db63"}},
    {}};
const KindTable kConvexTipMill{L"ConvexTipMill", L"59ec1418-a0af-46ec-9de4-fad3f6d085bb",
    L"6FA2B6AC-0F01-40E3-BF0B-6596D6FF006F", ToolClass::Milling,
    {{L"Diameter", L, 10, L"4282c7af-2431-4173-8ffe-dcaec321d4dc"},
     {L"CuttingLength", L, 20, L"488ddcf8-274c-486c-aee4-334b51e2c50c"},
     {L"WorkingLength", L, 40, L"53cf0f65-a722-4a9b-a34e-1ef12b7ad469"},
     {L"CornerRadius", L, 1, L"a8793034-6c1a-4b34-9840-bd738e30f6c3"},
     {L"TipRadius", L, 20, L"f1bed33a-ed0c-44fc-b16c-f43656df5966"}, {L"TipHeight", L, 0.5}, {L"Teeth", I, 4}},
    {}};
const KindTable kSphereMill{L"SphereMill", L"ff27a19f-c951-4843-a071-a58362e2e8ac",
    L"E7F967D4-7512-4E39-9E16-402FAB45FD80", ToolClass::Milling,
    {{L"Diameter", L, 10, L"8ff6acd9-a95f-4600-a8cb-2487bf656d91"},
     {L"CuttingLength", L, 20, L"b052379d-f720-4494-a68f-57a98b33e3db"},
     {L"WorkingLength", L, 40, L"548b1211-eb9d-4630-b245-618b02b0e828"}, {L"Neck", B, 0}, {L"NeckDiameter", L, 9},
     {L"InternalCoolant", I, 0}, {L"NeckOffset", L, 0}, {L"NeckLength", L, 0},
     {L"Teeth", I, 2, L"e44bc0d2-d5ef-42c3-87cb-54f53abd754b"}},
    {{L"Shoulder", B, 0, L"326f24b1-11ce-46c7-ba22-a1a605068300"},
     {L"ShoulderDiameter", L, 0, L"3f7b1036-e09d-4923-b62c-f746c7ac0677"},
     {L"ShoulderLength", L, 0, L"419ac6e5-1c72-4cb9-a14e-a3c7d3fa94fa"},
     {L"UsedLength", L, 0, L"2fbf37b5-4893-4216-8e8c-8d9f11272952"},
     {L"LengthMode", I, 0, L"63ceb1dd-5b90-4335-8a1e-60d7fe5e2d36"}}};
const KindTable kDoveMill{L"DoveMill", L"e281adfc-7df5-4072-919c-bb03e6cf757a",
    L"C4D306FF-1E01-4FDE-A6C7-ADE44FC17F2D", ToolClass::Milling,
    {{L"Diameter", L, 20, L"14f05df1-c134-4659-a8e9-5db737821ee3"},
     {L"WorkingLength", L, 40, L"0f1a032d-a921-45b5-8d30-323adfea0b86"},
     {L"CuttingLength", L, 6, L"b25714bc-aee0-4159-a6e4-1f59f6409185"},
     {L"DoveAngle", A, 60, L"b21d08ae-2a15-4076-a830-dbc37ac346fc"},
     {L"CornerRadius", L, 0, L"c176971d-1a29-40db-8a7a-b09f63c7731d"},
     {L"ShankDiameter", L, 10, L"4410fecb-24fe-411b-93cc-05e89413bf16"},
     {L"Teeth", I, 6, L"dc5da528-5f0d-4722-9dbe-44556d06ff8a"}},
    {}};
const KindTable kThreadMill{L"ThreadMill", L"07d06913-c5f0-4956-8625-f5288447035c",
    L"AEF652CB-FFCE-4204-AAAF-404AA5BAAA2D", ToolClass::Milling,
    {{L"Diameter", L, 8, L"09693f6f-a96e-40cc-a094-2f1acbe6d970"},
     {L"CuttingLength", L, 15, L"56ec8c77-4517-46c5-bea4-7552678a2b4f"},
     {L"WorkingLength", L, 40, L"a064d989-2744-49f0-a447-fe119ffb213e"}, {L"TurnKind", I, 0},
     {L"CoreDiameter", L, 6, L"9ebd0021-3167-4a75-b1d9-182543cc1c13"},
     {L"ShankDiameter", L, 8, L"a962ab5b-43d1-49a3-8f78-e1bf01ed2f6d"},
     {L"ProfileAngle", A, 60, L"0385a0bf-93a2-41e9-96a3-bbb420467906"}, {L"ThreadRange", B, 0}, {L"RangeKind", I, 0},
     {L"MinPitch", L, 0.5, L"2e6ac4d7-8534-44ef-85d1-73da3a3c53d3"},
     {L"MaxPitch", L, 2, L"3b3f4bf5-c07a-4e86-a185-5e812f44625c"},
     {L"MinTPI", N, 12, L"e361b3c5-e98a-43c6-ad45-4b587686ed18"},
     {L"MaxTPI", N, 48, L"4effc35c-49b2-4a78-8b03-04fc1691f8b8"}, {L"PitchKind", I, 0},
     {L"Pitch", L, 1.5, L"2dd744dc-d7fc-4ed9-98ef-aedf1a6d05ec"},
     {L"TPI", N, 16, L"3821f184-428a-433a-be0c-50decbbae5a9"}, {L"InternalCoolant", I, 0}, {L"ToothLength", L, 1},
     {L"Teeth", I, 3, L"0ecd61d4-81a9-4d3c-b4e9-47f30d47bf1d"}},
    {{L"UsedLength", L, 0, L"b1560436-0a19-41cc-a16c-d7327df1f2b6"}}};
const KindTable kShapedMill{L"ShapedMill", L"C533A80D-B8B0-4960-A4D4-71F2AFCF1B0D",
    L"1C9E19B4-B70A-4307-87CF-89FB84CDA25F", ToolClass::Milling,
    {{L"ProfileModel", Kind::ModelRef, 0}, {L"Diameter", L, 10}, {L"WorkingLength", L, 40}, {L"Teeth", I, 2}},
    {}};
const KindTable kCentering{L"CenteringAxialTool", L"cacdb2e3-90b9-47f5-9007-bd4083b56d66",
    L"39D2D058-6F17-4F45-A736-26E3AFA0F60E", ToolClass::Axial,
    {{L"Diameter", L, 10, L"94bea413-24f1-4bf9-92f6-7426f2b47206"},
     {L"CuttingLength", L, 10, L"e3be0da1-6d98-48b4-b501-04f63f06bb02"},
     {L"WorkingLength", L, 40, L"f75fb4b4-95ca-4783-b52b-56305fefd41c"},
     {L"TipAngle", A, 118, L"b0fca88e-087d-43a9-a0df-dff57a936093"},
     {L"TipDiameter", L, 4, L"8ffac47e-fef3-41a2-833b-d586ef009cd8"},
     {L"PilotLength", L, 4, L"1d98dbc6-74c5-4a0e-bbf3-66e03b9bd240"},
     {L"BodyAngle", A, 90, L"e2210947-cbe3-4b40-8d9a-beb38141d130"}},
    {}};
const KindTable kCountersink{L"CountersinkAxialTool", L"d69e459d-62c0-4e15-a323-b1009fc8156c",
    L"13B60638-63EE-477B-BCD6-D696AB70F6D0", ToolClass::Axial,
    {{L"Diameter", L, 12, L"b54cc3b2-5bac-44d9-898c-32da8aafb7bc"},
     {L"CuttingLength", L, 10, L"1f97e5ef-b961-41e8-88cb-6b150250efba"},
     {L"WorkingLength", L, 40, L"21b18c70-21a0-4c12-8899-d6745153a8d2"},
     {L"Angle", A, 90, L"1e209f64-f263-4333-b864-e83697950c57"}, {L"TipDiameter", L, 2}},
    {}};
const KindTable kCounterbore{L"CounterboreAxialTool", L"b4040cb7-305b-4fa3-9195-7a8ad8e2c693",
    L"11B230DB-B7E4-439D-BCA4-4117E6C30FB2", ToolClass::Axial,
    {{L"Diameter", L, 11, L"b77848e4-47c2-4eb9-9f07-be24fbe12ac1"},
     {L"CuttingLength", L, 10, L"63ddc172-cbe8-46d6-b81d-6b9f86f9a93a"},
     {L"WorkingLength", L, 40, L"c456e780-291e-4833-9ce4-8144b7f8b4c7"},
     {L"CornerRadius", L, 0, L"7b501bb5-29ec-436c-8c95-0ca650f1aca6"},
     {L"PilotDiameter", L, 6.6, L"8086b3d0-6c1c-4c5b-b32e-a6aff3002cbe"},
     {L"PilotLength", L, 5, L"efc08dd5-acbe-40f0-9d36-c3a5ad59178d"}},
    {}};
const KindTable kDrill{L"DrillAxialTool", L"7195b558-6eb6-47c9-91ac-95309f54f438",
    L"2C1F2C11-0245-40E1-BE6D-334D0682A559", ToolClass::Axial,
    {{L"Diameter", L, 8, L"ea2c4e10-16e3-4a21-869a-d6acd0cb7241"},
     {L"CuttingLength", L, 40, L"af163f56-3069-435e-ad39-76b52c7a59d5"},
     {L"WorkingLength", L, 60, L"32e6215e-4a59-4e15-914b-8d6a16a7abc9"},
     {L"PointAngle", A, 118, L"47da86d1-8786-4911-b03a-e165987d632e"}, {L"Neck", B, 0}, {L"NeckDiameter", L, 7},
     {L"InternalCoolant", I, 0}, {L"NeckOffset", L, 0}, {L"NeckLength", L, 0},
     {L"Teeth", I, 2, L"fcbce722-2b4e-4a6e-8dc2-bc0c7df9f125"}},
    {{L"Shoulder", B, 0, L"17a94abe-ed45-435f-8bd0-e1a68a4a7aad"},
     {L"ShoulderDiameter", L, 0, L"d5356f60-05a2-4c39-a6f8-6b4d21b71164"},
     {L"ShoulderLength", L, 0, L"992880e2-96fe-416f-bc58-53e8ae6e31bc"},
     {L"UsedLength", L, 0, L"8d354e8e-571e-4bff-b322-bbb78e490c55"},
     {L"LengthMode", I, 0, L"45ac8e3f-db70-4e6a-b5e7-f6e2b2631fa3"}}};
const KindTable kReamer{L"ReamerAxialTool", L"d97f3b7c-5a3b-43b5-9f63-1ca6fbd17bed",
    L"59299E8E-CA18-4E73-A88E-2C9A2234D3B6", ToolClass::Axial,
    {{L"Diameter", L, 10, L"58f6eb81-8cab-4a1d-8399-f20f3e073bab"},
     {L"CuttingLength", L, 30, L"ce0cf655-c1c4-48be-b1a8-699b96572203"},
     {L"WorkingLength", L, 50, L"ab0b19dd-b99f-47f0-9c20-f3ddca7bc6c4"},
     {L"EntryLength", L, 1, L"88e829be-164d-4d1d-b9ab-92f301241357"},
     {L"EntryAngle", A, 45, L"45580f29-21a9-4918-9cbd-c196ed493320"},
     {L"Teeth", I, 6, L"4dbcfb60-737a-4583-a090-ed5bb9986651"}},
    {{L"Shoulder", B, 0, L"f36295bd-709b-4eff-94b9-4ca67b731360"},
     {L"ShoulderDiameter", L, 0, L"585bf0c9-ecd0-4173-9cc4-0d2ec781ec0f"},
     {L"ShoulderLength", L, 0, L"3f1ca9e2-e329-42b7-8828-dd6373f725b3"},
     {L"UsedLength", L, 0, L"2625c893-c815-4dae-9e5a-6052fcb9de92"},
     {L"LengthMode", I, 0, L"7db3ea61-5f3c-4152-87bc-6311801650c0"}}};
const KindTable kTap{L"TapAxialTool", L"b6153a16-71fd-4290-80ba-c4b27368ca63",
    L"408A3CDE-4F48-4550-A953-C9B7E5246B9E", ToolClass::Axial,
    {{L"Diameter", L, 8, L"3ae9d280-4e2f-4dc0-941b-dbb0b05d4777"},
     {L"ShankDiameter", L, 6, L"38748f22-cd5d-483f-b493-59c434c2413f"},
     {L"CuttingLength", L, 20, L"3971b8a9-49ce-4e52-8363-5d9f0544bf45"},
     {L"Length", L, 60, L"92a5b2e9-7d5a-4a09-a3e5-2d01fba75d90"}, {L"ConicDepthAllowance", L, 0},
     {L"EntryLength", L, 2.5, L"37f33c2d-01d1-440c-abcc-e76d75ee146b"}, {L"CoreDiameter", L, 6.647},
     {L"ThreadStandard", I, 0, L"b4399ba3-3084-4784-b13b-c57f9689a9bc"},
     {L"Pitch", L, 1.25, L"0b252343-ab49-4710-8024-d6965b913c3c"},
     {L"ThreadDirection", I, 0, L"33b7ecac-74fe-4b9b-90df-c318abb2bbe1"},
     {L"EntryAngle", A, 8, L"3d487c5a-9618-403e-b70a-f5890a384867"},
     {L"ThreadFactor", N, 0.6134, L"2c89bb0f-881d-4010-851b-62e1f26a8947"}, {L"ThreadsPerInch", N, 0},
     {L"ChamferLength", L, 0}},
    {}};

std::shared_ptr<EnumDescriptors> ValuesOf(std::wstring_view name) {
    if (name == L"ThreadStandard") return GetThreadStandardDescr();
    if (name == L"ThreadDirection") return GetThreadDirectionDescr();
    return nullptr;
}

// How many parameters at the end of each tool type no accessor reads. Types
// are built on first use, on any thread.
std::mutex& ExchangedMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<UniqueIdentifier, size_t>& ExchangedCounts() {
    static std::map<UniqueIdentifier, size_t> counts;
    return counts;
}
size_t ExchangedCount(const UniqueIdentifier& type) {
    std::lock_guard<std::mutex> lock(ExchangedMutex());
    const auto it = ExchangedCounts().find(type);
    return it == ExchangedCounts().end() ? 0 : it->second;
}

std::shared_ptr<const ParametersType> BuildType(const KindTable& table) {
    std::vector<HostTypes::Row> rows;
    for (const Member& m : table.members) rows.push_back({m.name, m.kind, m.value, m.uid, ValuesOf(m.name)});
    for (const Member& m : table.exchanged) rows.push_back({m.name, m.kind, m.value, m.uid, ValuesOf(m.name)});
    auto type = HostTypes::BuildTableType(table.name, table.typeUid, rows);
    std::lock_guard<std::mutex> lock(ExchangedMutex());
    ExchangedCounts()[type->GetUID()] = table.exchanged.size();
    return type;
}

// Reads through an accessor; the accessors only read here, so binding them
// to a set the caller holds as const is safe.
template <class Accessor>
Accessor Read(const Parameters& parameters) {
    return Accessor(const_cast<Parameters*>(&parameters));
}

double M(const DoubleParameterAccessor& a) { return a.GetValueAs(KVUnits::Meter); }
double Rad(const DoubleParameterAccessor& a) { return a.GetValueAs(KVUnits::Radian); }

// A profile from the axis at the tip round the outline and back to the axis
// at the top of the cutting part.
Curve Outline(std::vector<Vector2d> points, double top) {
    points.insert(points.begin(), Vector2d(0.0, 0.0));
    points.emplace_back(points.back().x, top);
    points.emplace_back(0.0, top);
    return Curve::Polyline(points);
}

// Axis down to the tip, then up the flank: a cone of the given full angle
// reaching the radius, then straight up.
Curve PointedProfile(double radius, double fullAngle, double top) {
    const double half = fullAngle / 2.0;
    const double tipLength = half > 1e-9 && half < std::numbers::pi / 2.0 ? radius / std::tan(half) : 0.0;
    if (tipLength <= 0.0) return Outline({{radius, 0.0}}, top);
    return Outline({{radius, tipLength}}, std::max(top, tipLength));
}

std::optional<int> TeethOf(const IntParameterAccessor& teeth) {
    const int n = teeth.GetValue();
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::shared_ptr<EnumDescriptors> GetThreadStandardDescr() {
    static const auto descr = std::make_shared<EnumDescriptors>(
        CString(L"ThreadStandard"), CString(L"kavricam-host"),
        std::vector<EnumDescriptor>{{L"Metric", L"Metric", IntValue(0)},
                                    {L"MetricFine", L"Metric fine", IntValue(1)},
                                    {L"UNC", L"UNC", IntValue(2)},
                                    {L"UNF", L"UNF", IntValue(3)},
                                    {L"Pipe", L"Pipe", IntValue(4)}});
    return descr;
}

std::shared_ptr<EnumDescriptors> GetThreadDirectionDescr() {
    static const auto descr = std::make_shared<EnumDescriptors>(
        CString(L"ThreadDirection"), CString(L"kavricam-host"),
        std::vector<EnumDescriptor>{{L"Right", L"Right hand", IntValue(0)}, {L"Left", L"Left hand", IntValue(1)}});
    return descr;
}

ToolParametersAccessorBase::ToolParametersAccessorBase(Parameters* parameters,
                                                       std::shared_ptr<const ParametersType> type)
    : parameters_(parameters), type_(std::move(type)) {}

std::shared_ptr<ParameterDescriptor> ToolParametersAccessorBase::Bind(const wchar_t* name) {
    const auto& descriptors = type_->GetDescriptors();
    const std::string member = CString(name).ToUtf8();
    if (bound_ >= descriptors.size())
        throw std::logic_error("tool accessor member " + member + " has no parameter left in type " +
                               type_->GetName().ToUtf8());
    const auto& d = descriptors[bound_++];
    if (d->GetSystemName() != name)
        throw std::logic_error("tool accessor member " + member + " stands where type " + type_->GetName().ToUtf8() +
                               " has " + d->GetSystemName().ToUtf8());
    return d;
}

void ToolParametersAccessorBase::Finish() const {
    // Parameters only exchanged with other systems follow those an accessor reads.
    const size_t read = type_->GetDescriptors().size() - ExchangedCount(type_->GetUID());
    if (bound_ != read)
        throw std::logic_error("tool accessor binds " + std::to_string(bound_) + " members but type " +
                               type_->GetName().ToUtf8() + " has " + std::to_string(read) +
                               " parameters to read");
}

#define KAVRI_TYPE_OF(Accessor, table)                                  \
    std::shared_ptr<const ParametersType> Accessor::GetType() {          \
        static const auto type = BuildType(table);                       \
        return type;                                                     \
    }

KAVRI_TYPE_OF(CylinderMillParametersAccessor, kCylinderMill)
KAVRI_TYPE_OF(BullnoseMillParametersAccessor, kBullnoseMill)
KAVRI_TYPE_OF(ChamferMillParametersAccessor, kChamferMill)
KAVRI_TYPE_OF(SlotMillParametersAccessor, kSlotMill)
KAVRI_TYPE_OF(LolipopMillParametersAccessor, kLolipopMill)
KAVRI_TYPE_OF(ConvexTipMillParametersAccessor, kConvexTipMill)
KAVRI_TYPE_OF(SphereMillParametersAccessor, kSphereMill)
KAVRI_TYPE_OF(DoveMillParametersAccessor, kDoveMill)
KAVRI_TYPE_OF(ThreadMillParametersAccessor, kThreadMill)
KAVRI_TYPE_OF(ShapedMillParametersAccessor, kShapedMill)
KAVRI_TYPE_OF(CenteringAxialToolParametersAccessor, kCentering)
KAVRI_TYPE_OF(CountersinkAxialToolParametersAccessor, kCountersink)
KAVRI_TYPE_OF(CounterboreAxialToolParametersAccessor, kCounterbore)
KAVRI_TYPE_OF(DrillAxialToolParametersAccessor, kDrill)
KAVRI_TYPE_OF(ReamerAxialToolParametersAccessor, kReamer)
KAVRI_TYPE_OF(TapAxialToolParametersAccessor, kTap)
#undef KAVRI_TYPE_OF

#define KAVRI_BASE(Accessor) ToolParametersAccessorBase(parameters, GetType())

CylinderMillParametersAccessor::CylinderMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(CylinderMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(Neck), KAVRI_BIND(NeckDiameter), KAVRI_BIND(InternalCoolant),
      KAVRI_BIND(NeckOffset), KAVRI_BIND(NeckLength), KAVRI_BIND(Teeth) {
    Finish();
}

BullnoseMillParametersAccessor::BullnoseMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(BullnoseMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(CornerRadius), KAVRI_BIND(Neck), KAVRI_BIND(NeckDiameter),
      KAVRI_BIND(InternalCoolant), KAVRI_BIND(NeckOffset), KAVRI_BIND(NeckLength), KAVRI_BIND(Teeth) {
    Finish();
}

ChamferMillParametersAccessor::ChamferMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(ChamferMillParametersAccessor), KAVRI_BIND(TipDiameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(Diameter), KAVRI_BIND(ChamferAngle), KAVRI_BIND(CornerRadius),
      KAVRI_BIND(Neck), KAVRI_BIND(NeckDiameter), KAVRI_BIND(InternalCoolant), KAVRI_BIND(NeckOffset),
      KAVRI_BIND(NeckLength), KAVRI_BIND(Teeth) {
    Finish();
}

SlotMillParametersAccessor::SlotMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(SlotMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(ShankDiameter), KAVRI_BIND(CornerType), KAVRI_BIND(UpperCornerRadius),
      KAVRI_BIND(LowerCornerRadius), KAVRI_BIND(UpperChamferAngle), KAVRI_BIND(LowerChamferAngle),
      KAVRI_BIND(UpperChamferLength), KAVRI_BIND(LowerChamferLength), KAVRI_BIND(Teeth) {
    Finish();
}

LolipopMillParametersAccessor::LolipopMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(LolipopMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(NeckDiameter), KAVRI_BIND(Teeth) {
    Finish();
}

ConvexTipMillParametersAccessor::ConvexTipMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(ConvexTipMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(CornerRadius), KAVRI_BIND(TipRadius), KAVRI_BIND(TipHeight),
      KAVRI_BIND(Teeth) {
    Finish();
}

SphereMillParametersAccessor::SphereMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(SphereMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(Neck), KAVRI_BIND(NeckDiameter), KAVRI_BIND(InternalCoolant),
      KAVRI_BIND(NeckOffset), KAVRI_BIND(NeckLength), KAVRI_BIND(Teeth) {
    Finish();
}

DoveMillParametersAccessor::DoveMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(DoveMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(WorkingLength),
      KAVRI_BIND(CuttingLength), KAVRI_BIND(DoveAngle), KAVRI_BIND(CornerRadius), KAVRI_BIND(ShankDiameter),
      KAVRI_BIND(Teeth) {
    Finish();
}

ThreadMillParametersAccessor::ThreadMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(ThreadMillParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(TurnKind), KAVRI_BIND(CoreDiameter), KAVRI_BIND(ShankDiameter),
      KAVRI_BIND(ProfileAngle), KAVRI_BIND(ThreadRange), KAVRI_BIND(RangeKind), KAVRI_BIND(MinPitch),
      KAVRI_BIND(MaxPitch), KAVRI_BIND(MinTPI), KAVRI_BIND(MaxTPI), KAVRI_BIND(PitchKind), KAVRI_BIND(Pitch),
      KAVRI_BIND(TPI), KAVRI_BIND(InternalCoolant), KAVRI_BIND(ToothLength), KAVRI_BIND(Teeth) {
    Finish();
}

ShapedMillParametersAccessor::ShapedMillParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(ShapedMillParametersAccessor), KAVRI_BIND(ProfileModel), KAVRI_BIND(Diameter),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(Teeth) {
    Finish();
}

CenteringAxialToolParametersAccessor::CenteringAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(CenteringAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(TipAngle), KAVRI_BIND(TipDiameter), KAVRI_BIND(PilotLength),
      KAVRI_BIND(BodyAngle) {
    Finish();
}

CountersinkAxialToolParametersAccessor::CountersinkAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(CountersinkAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(Angle), KAVRI_BIND(TipDiameter) {
    Finish();
}

CounterboreAxialToolParametersAccessor::CounterboreAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(CounterboreAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(CornerRadius), KAVRI_BIND(PilotDiameter), KAVRI_BIND(PilotLength) {
    Finish();
}

DrillAxialToolParametersAccessor::DrillAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(DrillAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(PointAngle), KAVRI_BIND(Neck), KAVRI_BIND(NeckDiameter),
      KAVRI_BIND(InternalCoolant), KAVRI_BIND(NeckOffset), KAVRI_BIND(NeckLength), KAVRI_BIND(Teeth) {
    Finish();
}

ReamerAxialToolParametersAccessor::ReamerAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(ReamerAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(CuttingLength),
      KAVRI_BIND(WorkingLength), KAVRI_BIND(EntryLength), KAVRI_BIND(EntryAngle), KAVRI_BIND(Teeth) {
    Finish();
}

TapAxialToolParametersAccessor::TapAxialToolParametersAccessor(Parameters* parameters)
    : KAVRI_BASE(TapAxialToolParametersAccessor), KAVRI_BIND(Diameter), KAVRI_BIND(ShankDiameter),
      KAVRI_BIND(CuttingLength), KAVRI_BIND(Length), KAVRI_BIND(ConicDepthAllowance), KAVRI_BIND(EntryLength),
      KAVRI_BIND(CoreDiameter), KAVRI_BIND(ThreadStandard), KAVRI_BIND(Pitch), KAVRI_BIND(ThreadDirection),
      KAVRI_BIND(EntryAngle), KAVRI_BIND(ThreadFactor), KAVRI_BIND(ThreadsPerInch), KAVRI_BIND(ChamferLength) {
    Finish();
}
#undef KAVRI_BASE

// ---------------------------------------------------------------------------
// Logic base
// ---------------------------------------------------------------------------

ToolLogicBase::ToolLogicBase(const UniqueIdentifier& uid, const wchar_t* name, ToolClass toolClass,
                             std::shared_ptr<const ParametersType> type)
    : IToolLogic(uid), name_(name), toolClass_(toolClass), type_(std::move(type)) {}

ToolLogicInfo ToolLogicBase::GetInfo() const {
    ToolLogicInfo info;
    info.UID = GetUID();
    info.Name = name_;
    info.ToolClass = static_cast<uint32_t>(toolClass_);
    return info;
}

namespace {

// Half the diameter the tool's parameter of that name holds, in metres.
std::optional<double> RadiusNamed(const Parameters& parameters, const wchar_t* name) {
    if (const auto& type = parameters.GetType())
        if (auto descriptor = type->FindDescriptorByName(name))
            if (const BaseValue* v = parameters.GetValueOrDefaultSafe(*descriptor); v && v->AsDouble())
                return v->AsDouble()->GetValueAs(KVUnits::Meter) / 2.0;
    return std::nullopt;
}

}  // namespace

Curve ToolLogicBase::GetNonCuttingProfile(const Parameters& parameters) const {
    const double bottom = CuttingHeight(parameters);
    const double top = GetWorkingLength(parameters).value_or(bottom);
    double r = ShankRadius(parameters);
    // A thread mill goes down the hole on its neck, narrower than the thread's
    // crests: up to its working length it is no wider than its core.
    if (dynamic_cast<const ThreadMillLogic*>(this))
        if (const std::optional<double> core = RadiusNamed(parameters, L"CoreDiameter"); core && *core > 0.0)
            r = std::min(r, *core);
    if (top <= bottom || r <= 0.0) return Curve();
    // A counterbore's and a tap's non-cutting part is drawn from the tip: its
    // core, no wider than the cutting part at the tip (the pilot, the entry),
    // up to the shank. Calculations stand it on the tip, not on the cutting part.
    const bool fromTip = dynamic_cast<const CounterboreAxialToolLogic*>(this) ||
                         dynamic_cast<const TapAxialToolLogic*>(this);
    if (fromTip) {
        double tip = 0.0;
        for (const auto& segment : GetCuttingProfile(parameters))
            for (const Vector2d& p : {segment->GetStart(), segment->GetEnd()})
                if (std::fabs(p.y) < 1e-12) tip = std::max(tip, p.x);
        const double core = std::min(r, tip);
        if (core > 0.0 && bottom > 0.0)
            return Curve::Polyline({{0.0, 0.0}, {core, 0.0}, {core, bottom}, {r, bottom}, {r, top}, {0.0, top}});
    }
    return Curve::Polyline({{0.0, bottom}, {r, bottom}, {r, top}, {0.0, top}});
}

double ToolLogicBase::ShankRadius(const Parameters& parameters) const {
    return RadiusNamed(parameters, L"ShankDiameter").value_or(GetCuttingDiameter(parameters) / 2.0);
}

std::optional<double> ToolLogicBase::GetWorkingLength(const Parameters&) const { return std::nullopt; }

// The used length and its mode are members that only other systems exchange:
// kinds without them answer nothing.
bool ToolLogicBase::FillUsedLength(ToolGeometryRequest& request, const Parameters& parameters) const {
    const auto& type = parameters.GetType();
    const std::optional<double> working = GetWorkingLength(parameters);
    if (!type || !working) return false;
    const auto used = type->FindDescriptorByName(L"UsedLength");
    const auto mode = type->FindDescriptorByName(L"LengthMode");
    if (!used || !mode) return false;
    const BaseValue* usedValue = parameters.GetValueOrDefaultSafe(*used);
    const BaseValue* modeValue = parameters.GetValueOrDefaultSafe(*mode);
    if (!usedValue || !usedValue->AsDouble() || !modeValue || !modeValue->AsInt()) return false;
    request.secondLength = usedValue->AsDouble()->GetValueAs(KVUnits::Meter) - *working;
    request.usedLengthMode = modeValue->AsInt()->GetValue();
    return true;
}
std::optional<int> ToolLogicBase::GetTeethNumber(const Parameters&) const { return std::nullopt; }

bool ToolLogicBase::FillGeometry(ToolGeometryRequest& request) const {
    if (!request.tool) return false;
    const Parameters& parameters = request.tool->GetParameters();
    bool answered = false;
    if (request.partMask & ToolGeometryParts::Contour) {
        request.contour = request.side == ToolPartSide::NonCutting ? GetNonCuttingProfile(parameters)
                                                                    : GetCuttingProfile(parameters);
        answered = answered || !request.contour.IsEmpty();
    }
    if (request.partMask & ToolGeometryParts::WorkingLength) {
        request.length = GetWorkingLength(parameters);
        answered = answered || request.length.has_value();
    }
    if (request.partMask & ToolGeometryParts::TeethNumber) {
        request.property = GetTeethNumber(parameters);
        answered = answered || request.property.has_value();
    }
    if (request.partMask & ToolGeometryParts::UsedLength) answered = FillUsedLength(request, parameters) || answered;
    if (request.partMask & ToolGeometryParts::Bodies) {
        answered = FillRevolvedBodies(request,
                                      request.side == ToolPartSide::NonCutting ? GetNonCuttingProfile(parameters)
                                                                               : GetCuttingProfile(parameters)) ||
                   answered;
    }
    // Milling and axial tools have no geometry side or direction to report;
    // those bits alone get no answer.
    return answered;
}

// ---------------------------------------------------------------------------
// The kinds
// ---------------------------------------------------------------------------

#define KAVRI_LOGIC_CTOR(Logic, Accessor, table)                                               \
    const UniqueIdentifier Logic::UID = UniqueIdentifier::FromString(table.logicUid);           \
    Logic::Logic() : ToolLogicBase(UID, table.name, table.toolClass, Accessor::GetType()) {}

KAVRI_LOGIC_CTOR(CylinderMillLogic, CylinderMillParametersAccessor, kCylinderMill)
KAVRI_LOGIC_CTOR(BullnoseMillLogic, BullnoseMillParametersAccessor, kBullnoseMill)
KAVRI_LOGIC_CTOR(ChamferMillLogic, ChamferMillParametersAccessor, kChamferMill)
KAVRI_LOGIC_CTOR(SlotMillLogic, SlotMillParametersAccessor, kSlotMill)
KAVRI_LOGIC_CTOR(LolipopMillLogic, LolipopMillParametersAccessor, kLolipopMill)
KAVRI_LOGIC_CTOR(ConvexTipMillLogic, ConvexTipMillParametersAccessor, kConvexTipMill)
KAVRI_LOGIC_CTOR(SphereMillLogic, SphereMillParametersAccessor, kSphereMill)
KAVRI_LOGIC_CTOR(DoveMillLogic, DoveMillParametersAccessor, kDoveMill)
KAVRI_LOGIC_CTOR(ThreadMillLogic, ThreadMillParametersAccessor, kThreadMill)
KAVRI_LOGIC_CTOR(ShapedMillLogic, ShapedMillParametersAccessor, kShapedMill)
KAVRI_LOGIC_CTOR(CenteringAxialToolLogic, CenteringAxialToolParametersAccessor, kCentering)
KAVRI_LOGIC_CTOR(CountersinkAxialToolLogic, CountersinkAxialToolParametersAccessor, kCountersink)
KAVRI_LOGIC_CTOR(CounterboreAxialToolLogic, CounterboreAxialToolParametersAccessor, kCounterbore)
KAVRI_LOGIC_CTOR(DrillAxialToolLogic, DrillAxialToolParametersAccessor, kDrill)
KAVRI_LOGIC_CTOR(ReamerAxialToolLogic, ReamerAxialToolParametersAccessor, kReamer)
KAVRI_LOGIC_CTOR(TapAxialToolLogic, TapAxialToolParametersAccessor, kTap)
#undef KAVRI_LOGIC_CTOR

// Most kinds: diameter member 0, cutting length member 1, working length
// member 2, teeth in the member named Teeth.
#define KAVRI_PLAIN_MEMBERS(Logic, Accessor)                                                   \
    double Logic::GetCuttingDiameter(const Parameters& p) const { return M(Read<Accessor>(p).Diameter); } \
    double Logic::CuttingHeight(const Parameters& p) const { return M(Read<Accessor>(p).CuttingLength); } \
    std::optional<double> Logic::GetWorkingLength(const Parameters& p) const { return M(Read<Accessor>(p).WorkingLength); } \
    std::optional<int> Logic::GetTeethNumber(const Parameters& p) const { return TeethOf(Read<Accessor>(p).Teeth); }

KAVRI_PLAIN_MEMBERS(CylinderMillLogic, CylinderMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(BullnoseMillLogic, BullnoseMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(ChamferMillLogic, ChamferMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(SlotMillLogic, SlotMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(LolipopMillLogic, LolipopMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(ConvexTipMillLogic, ConvexTipMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(SphereMillLogic, SphereMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(DoveMillLogic, DoveMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(ThreadMillLogic, ThreadMillParametersAccessor)
KAVRI_PLAIN_MEMBERS(DrillAxialToolLogic, DrillAxialToolParametersAccessor)
KAVRI_PLAIN_MEMBERS(ReamerAxialToolLogic, ReamerAxialToolParametersAccessor)
#undef KAVRI_PLAIN_MEMBERS

Curve CylinderMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<CylinderMillParametersAccessor>(p);
    return Outline({{M(a.Diameter) / 2.0, 0.0}}, M(a.CuttingLength));
}

Curve BullnoseMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<BullnoseMillParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double rc = std::clamp(M(a.CornerRadius), 0.0, r);
    const double top = std::max(M(a.CuttingLength), rc);
    Curve c;
    c.AddLine({0.0, 0.0}, {r - rc, 0.0});
    if (rc > 0.0) c.AddArc({r - rc, rc}, {r - rc, 0.0}, {r, rc}, false);
    c.AddLine({r, rc}, {r, top});
    c.AddLine({r, top}, {0.0, top});
    return c;
}

Curve SphereMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<SphereMillParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double top = std::max(M(a.CuttingLength), r);
    Curve c;
    c.AddArc({0.0, r}, {0.0, 0.0}, {r, r}, false);
    c.AddLine({r, r}, {r, top});
    c.AddLine({r, top}, {0.0, top});
    return c;
}

Curve LolipopMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<LolipopMillParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double rn = std::clamp(M(a.NeckDiameter) / 2.0, 0.0, r);
    const Vector2d neckJoin(rn, r + std::sqrt(r * r - rn * rn));
    const double top = std::max(M(a.CuttingLength), neckJoin.y);
    Curve c;
    c.AddArc({0.0, r}, {0.0, 0.0}, neckJoin, false);
    c.AddLine(neckJoin, {rn, top});
    c.AddLine({rn, top}, {0.0, top});
    return c;
}

Curve ChamferMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<ChamferMillParametersAccessor>(p);
    const double rt = M(a.TipDiameter) / 2.0;
    const double r = std::max(M(a.Diameter) / 2.0, rt);
    const double t = std::tan(Rad(a.ChamferAngle));
    const double rise = t > 1e-12 ? (r - rt) / t : 0.0;
    return Outline({{rt, 0.0}, {r, rise}}, std::max(M(a.CuttingLength), rise));
}

Curve SlotMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<SlotMillParametersAccessor>(p);
    return Outline({{M(a.Diameter) / 2.0, 0.0}}, M(a.CuttingLength));
}

Curve ConvexTipMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<ConvexTipMillParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double h = std::clamp(M(a.TipHeight), 0.0, M(a.CuttingLength));
    return Outline({{r, h}}, M(a.CuttingLength));
}

Curve DoveMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<DoveMillParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double rn = std::clamp(M(a.ShankDiameter) / 2.0, 0.0, r);
    const double t = std::tan(Rad(a.DoveAngle));
    const double h = M(a.CuttingLength);
    const double rise = t > 1e-12 ? std::min((r - rn) * t, h) : 0.0;
    return Outline({{r, 0.0}, {rn + (r - rn) * (1.0 - (h > 0.0 ? rise / h : 0.0)), rise}, {rn, h}}, h);
}

Curve ThreadMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<ThreadMillParametersAccessor>(p);
    return Outline({{M(a.Diameter) / 2.0, 0.0}}, M(a.CuttingLength));
}

// The shaped mill's own outline is its profile model, which lies in the
// document; what the logic describes here is its envelope.
Curve ShapedMillLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<ShapedMillParametersAccessor>(p);
    return Outline({{M(a.Diameter) / 2.0, 0.0}}, M(a.WorkingLength));
}
double ShapedMillLogic::GetCuttingDiameter(const Parameters& p) const {
    return M(Read<ShapedMillParametersAccessor>(p).Diameter);
}
double ShapedMillLogic::CuttingHeight(const Parameters& p) const {
    return M(Read<ShapedMillParametersAccessor>(p).WorkingLength);
}
std::optional<double> ShapedMillLogic::GetWorkingLength(const Parameters& p) const {
    return M(Read<ShapedMillParametersAccessor>(p).WorkingLength);
}
std::optional<int> ShapedMillLogic::GetTeethNumber(const Parameters& p) const {
    return TeethOf(Read<ShapedMillParametersAccessor>(p).Teeth);
}

Curve DrillAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<DrillAxialToolParametersAccessor>(p);
    return PointedProfile(M(a.Diameter) / 2.0, Rad(a.PointAngle), M(a.CuttingLength));
}

Curve ReamerAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<ReamerAxialToolParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double e = std::max(0.0, M(a.EntryLength));
    const double tipRadius = std::clamp(r - e * std::tan(Rad(a.EntryAngle)), 0.0, r);
    if (e <= 0.0) return Outline({{r, 0.0}}, M(a.CuttingLength));
    return Outline({{tipRadius, 0.0}, {r, e}}, std::max(M(a.CuttingLength), e));
}

// A centring tool: the pointed tip of the tip diameter, its pilot, then the
// body cone widening to the body diameter.
Curve CenteringAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<CenteringAxialToolParametersAccessor>(p);
    const double rt = M(a.TipDiameter) / 2.0;
    const double r = std::max(M(a.Diameter) / 2.0, rt);
    const double tipHalf = Rad(a.TipAngle) / 2.0;
    const double tipLength = tipHalf > 1e-9 && tipHalf < std::numbers::pi / 2.0 ? rt / std::tan(tipHalf) : 0.0;
    const double pilotTop = tipLength + std::max(0.0, M(a.PilotLength));
    const double bodyHalf = Rad(a.BodyAngle) / 2.0;
    const double bodyRise = bodyHalf > 1e-9 && bodyHalf < std::numbers::pi / 2.0 ? (r - rt) / std::tan(bodyHalf) : 0.0;
    const double coneTop = pilotTop + bodyRise;
    return Outline({{rt, tipLength}, {rt, pilotTop}, {r, coneTop}}, std::max(M(a.CuttingLength), coneTop));
}
double CenteringAxialToolLogic::GetCuttingDiameter(const Parameters& p) const {
    return M(Read<CenteringAxialToolParametersAccessor>(p).Diameter);
}
double CenteringAxialToolLogic::CuttingHeight(const Parameters& p) const {
    return M(Read<CenteringAxialToolParametersAccessor>(p).CuttingLength);
}
std::optional<double> CenteringAxialToolLogic::GetWorkingLength(const Parameters& p) const {
    return M(Read<CenteringAxialToolParametersAccessor>(p).WorkingLength);
}
std::optional<int> CenteringAxialToolLogic::GetTeethNumber(const Parameters&) const { return std::nullopt; }

Curve CountersinkAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<CountersinkAxialToolParametersAccessor>(p);
    const double rt = M(a.TipDiameter) / 2.0;
    const double r = std::max(M(a.Diameter) / 2.0, rt);
    const double half = Rad(a.Angle) / 2.0;
    const double rise = half > 1e-9 && half < std::numbers::pi / 2.0 ? (r - rt) / std::tan(half) : 0.0;
    return Outline({{rt, 0.0}, {r, rise}}, std::max(M(a.CuttingLength), rise));
}
double CountersinkAxialToolLogic::GetCuttingDiameter(const Parameters& p) const {
    return M(Read<CountersinkAxialToolParametersAccessor>(p).Diameter);
}
double CountersinkAxialToolLogic::CuttingHeight(const Parameters& p) const {
    return M(Read<CountersinkAxialToolParametersAccessor>(p).CuttingLength);
}
std::optional<double> CountersinkAxialToolLogic::GetWorkingLength(const Parameters& p) const {
    return M(Read<CountersinkAxialToolParametersAccessor>(p).WorkingLength);
}
std::optional<int> CountersinkAxialToolLogic::GetTeethNumber(const Parameters&) const { return std::nullopt; }

// A counterbore: the pilot below the cutting face, then the body.
Curve CounterboreAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<CounterboreAxialToolParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double rp = std::clamp(M(a.PilotDiameter) / 2.0, 0.0, r);
    const double lp = rp > 0.0 ? std::max(0.0, M(a.PilotLength)) : 0.0;
    const double top = std::max(M(a.CuttingLength), lp);
    if (lp <= 0.0) return Outline({{r, 0.0}}, top);
    return Outline({{rp, 0.0}, {rp, lp}, {r, lp}}, top);
}
double CounterboreAxialToolLogic::GetCuttingDiameter(const Parameters& p) const {
    return M(Read<CounterboreAxialToolParametersAccessor>(p).Diameter);
}
double CounterboreAxialToolLogic::CuttingHeight(const Parameters& p) const {
    return M(Read<CounterboreAxialToolParametersAccessor>(p).CuttingLength);
}
std::optional<double> CounterboreAxialToolLogic::GetWorkingLength(const Parameters& p) const {
    return M(Read<CounterboreAxialToolParametersAccessor>(p).WorkingLength);
}
std::optional<int> CounterboreAxialToolLogic::GetTeethNumber(const Parameters&) const { return std::nullopt; }

// A tap: the entry taper narrows the thread diameter by the entry half-angle.
Curve TapAxialToolLogic::GetCuttingProfile(const Parameters& p) const {
    auto a = Read<TapAxialToolParametersAccessor>(p);
    const double r = M(a.Diameter) / 2.0;
    const double e = std::max(0.0, M(a.EntryLength));
    const double tipRadius = std::clamp(r - e * std::tan(Rad(a.EntryAngle)), 0.0, r);
    if (e <= 0.0) return Outline({{r, 0.0}}, M(a.CuttingLength));
    return Outline({{tipRadius, 0.0}, {r, e}}, std::max(M(a.CuttingLength), e));
}
double TapAxialToolLogic::GetCuttingDiameter(const Parameters& p) const {
    return M(Read<TapAxialToolParametersAccessor>(p).Diameter);
}
double TapAxialToolLogic::CuttingHeight(const Parameters& p) const {
    return M(Read<TapAxialToolParametersAccessor>(p).CuttingLength);
}
std::optional<double> TapAxialToolLogic::GetWorkingLength(const Parameters& p) const {
    return M(Read<TapAxialToolParametersAccessor>(p).Length);
}
std::optional<int> TapAxialToolLogic::GetTeethNumber(const Parameters&) const { return std::nullopt; }
DoubleValue GetDrillingAxialToolConicPartHeight(const Tool& tool) {
    const auto& parameters = tool.GetParameters();
    if (!parameters.GetType() || parameters.GetType()->GetUID() != DrillAxialToolParametersAccessor::GetType()->GetUID())
        return DoubleValue(0.0, KVUnits::Meter);
    auto a = Read<DrillAxialToolParametersAccessor>(parameters);
    const double half = Rad(a.PointAngle) / 2.0;
    const double height = half > 1e-9 && half < std::numbers::pi / 2.0 ? M(a.Diameter) / 2.0 / std::tan(half) : 0.0;
    return DoubleValue(height, KVUnits::Meter);
}

// ---------------------------------------------------------------------------
// Factory
// ---------------------------------------------------------------------------

std::shared_ptr<IToolLogic> ToolLogicFactory::Create(const UniqueIdentifier& uid) const {
    for (const auto& e : entries_)
        if (e.uid == uid) return e.create();
    return nullptr;
}

std::shared_ptr<IToolLogic> ToolLogicFactory::Create(const CString& name) const {
    for (const auto& e : entries_)
        if (name == e.name) return e.create();
    return nullptr;
}

const ToolLogicFactory& GetDefaultToolLogicFactory() {
    static const ToolLogicFactory factory = [] {
        ToolLogicFactory f;
        auto add = [&f]<class Logic>(const KindTable& table) {
            f.entries_.push_back({Logic::UID, table.name, [] { return std::make_shared<Logic>(); }});
        };
        add.operator()<CylinderMillLogic>(kCylinderMill);
        add.operator()<BullnoseMillLogic>(kBullnoseMill);
        add.operator()<ChamferMillLogic>(kChamferMill);
        add.operator()<SlotMillLogic>(kSlotMill);
        add.operator()<LolipopMillLogic>(kLolipopMill);
        add.operator()<ConvexTipMillLogic>(kConvexTipMill);
        add.operator()<SphereMillLogic>(kSphereMill);
        add.operator()<DoveMillLogic>(kDoveMill);
        add.operator()<ThreadMillLogic>(kThreadMill);
        add.operator()<ShapedMillLogic>(kShapedMill);
        add.operator()<CenteringAxialToolLogic>(kCentering);
        add.operator()<CountersinkAxialToolLogic>(kCountersink);
        add.operator()<CounterboreAxialToolLogic>(kCounterbore);
        add.operator()<DrillAxialToolLogic>(kDrill);
        add.operator()<ReamerAxialToolLogic>(kReamer);
        add.operator()<TapAxialToolLogic>(kTap);
        f.entries_.push_back({ToolLogics::TurningCutter::UID, L"TurningCutter",
                              [] { return std::make_shared<ToolLogics::TurningCutter>(); }});
        f.entries_.push_back({ToolLogics::GrooveTurningCutter::UID, L"GrooveTurningCutter",
                              [] { return std::make_shared<ToolLogics::GrooveTurningCutter>(); }});
        f.entries_.push_back({ToolLogics::ThreadTurningCutter::UID, L"ThreadTurningCutter",
                              [] { return std::make_shared<ToolLogics::ThreadTurningCutter>(); }});
        return f;
    }();
    return factory;
}

}  // namespace Kavri::Cam::Tools2
