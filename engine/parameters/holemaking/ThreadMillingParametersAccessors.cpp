#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"

#include "engine/parameters/EnumDescriptorSets.h"
#include "kavri/host/ToolLogics.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr const wchar_t* kThreadMillingKeys = L"KavriCAM:MW.HoleMaking.ThreadMilling.";

GroupSpec ThreadMillingPointSpec() {
    return GroupSpec(L"ThreadMillingPoint", L"47c67aab-126c-4c95-a430-1511ea02fe26",
        {DoubleParam(L"5ab615f2-ac67-4bd0-8fd2-be366cc7905d", L"Pitch", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"09426434-debe-4a88-b395-a0e2a1c89da3", L"TPI", 0.0).FromSource(),
         DoubleParam(L"a131d5d3-78db-42f2-a827-6c08cb72de0a", L"ThreadHeight", 0.0, KVUnits::Millimeter).FromSource()})
        .KeyPrefix(kThreadMillingKeys)
        .TakesOver(&DrillingPointParametersAccessor::GetType);
}

GroupSpec HoleThreadMillingGeometrySpec() {
    return GroupSpec(L"HoleThreadMillingGeometry", L"72f1035e-9f41-474e-80f5-3b26a5d47abf",
        {EnumParam(L"5377d8a3-0cbd-43de-af47-ce98ccf032f2", L"ThreadMillingStrategy", 0,
                   &GetThreadMillingStrategyDescriptors),
         DoubleParam(L"ccd37530-6160-4fb4-9df9-a6da7b9d0dfb", L"ThreadPitch", 0.0, KVUnits::Millimeter)
             .FromSource()
             .NoHint(),
         DoubleParam(L"cb069446-e88d-4687-99e7-19a358cf03ed", L"TPI", 0.0).FromSource().NoHint(),
         EnumParam(L"9c6004e3-5f99-482f-a8b2-f5b84caebe53", L"ThreadDirection", 0, &Tools2::GetThreadDirectionDescr),
         ListParam(L"53f8d5d5-bba4-4499-a89f-90c3b615a508", L"ThreadMillingHoles",
                   &ThreadMillingPointParametersAccessor::GetType),
         DoubleParam(L"87318f86-2b55-4878-a48e-b026eddefcfd", L"Offset", 0.0, KVUnits::Millimeter)})
        .KeyPrefix(kThreadMillingKeys);
}

GroupSpec HoleThreadMillingStrategySpec() {
    const auto mm = KVUnits::Millimeter;
    return GroupSpec(L"HoleThreadMillingStrategy", L"fd2d896b-4b26-4d65-8c91-9c31386c2bc4",
        {DoubleParam(L"50301a42-c624-40a4-9a51-5c58a37e7c8b", L"HoleDepthFromToolLength", 0.0, mm).FromSource(),
         DoubleParam(L"8b35c656-5954-4349-8d3f-299f72642ab8", L"CommonHoleDepth", 5.0, mm),
         DoubleParam(L"9ddc276c-252e-4ba4-a9fc-f3d3d27641d0", L"ExitValue", 0.0, mm),
         EnumParam(L"537caf55-cb63-4d93-a5c0-bf9cd3ca14f2", L"CuttingDirection", 0,
                   &Enums::GetOneWayMachiningDirectionDescriptors),
         BoolParam(L"945a38e3-a6ef-4743-aaac-dcf9964560eb", L"SetAxialPasses", true),
         EnumParam(L"0b7415c6-1fd2-44a1-936b-8d888d37f19f", L"AxialPassesMethod", 0, &GetAxialPassesMethodsDescriptors),
         IntParam(L"8b8aa4b0-2f6f-405e-9282-63e5c4061f9a", L"AxialPasses", 1).FromSource(),
         EnumParam(L"c9db1db1-37a5-47ef-b7c1-f8cb08d864d1", L"StepSelectionMethod", 0,
                   &GetStepSelectionMethodDescriptors),
         DoubleParam(L"0c84a566-62e3-432c-a7ee-06f63a65e5a7", L"LeftoverPartStep", 10.0),
         DoubleParam(L"24c3616d-2343-44fe-9b50-465e630a2d25", L"MaxDistance", 0.5, mm),
         DoubleParam(L"f3207c0e-6d46-485d-868d-455e3c7e7af5", L"MinDistance", 0.1, mm),
         DoubleParam(L"db886e75-905c-452e-be7b-7d36ac655700", L"DistanceStep", 0.5, mm),
         IntParam(L"f25decca-ff1e-4d21-bc3a-fede932b2288", L"CutsStep", 2),
         BoolParam(L"bb02e073-eb6e-438e-8a41-ee640f803fba", L"MultiPasses", false),
         IntParam(L"2f2eb16d-5ef8-486d-891b-0af494b9c225", L"MultiPassesNumber", 1),
         DoubleParam(L"bcc4b664-4d03-4eef-9f28-2edaa566a77d", L"MultiPassesSpacing", 0.05, mm)})
        .KeyPrefix(kThreadMillingKeys)
        .TakesOver(&BaseHoleDrillingStrategyParametersAccessor::GetType);
}

// Stored under the drilling keys, as machinings carry it.
GroupSpec HoleThreadMillingAuxiliaryTransformationSpec() {
    return HoleThreadMillingAuxiliaryTransformationParametersAccessor::Spec(
        L"HoleThreadMillingAuxiliaryTransformation",
        {.group = L"6ad1656a-ac7f-4326-a68d-e53c1fac821c",
         .entryAndExit = L"88b736c3-3ee7-41c0-a76f-366f929f6c79",
         .transition = L"fc477c17-1384-4b51-acb4-6d86514fc638",
         .leadInOut = L"d305406d-7fb7-4449-aebf-b872ac57d5f7",
         .movementLevel = L"24aacdeb-1c57-4de3-9079-1750d62ce6eb"},
        L"KavriCAM:MW.HoleMaking.Drilling.");
}

GroupSpec HoleThreadMillingSpec() {
    return HoleThreadMillingParametersAccessor::Spec(
        L"HoleThreadMilling",
        {.group = L"dd2153c1-7a0f-47a9-b915-b3ba1a6ad6c7",
         .geometry = L"1f46854b-13ac-4bc2-80ae-f064ca241288",
         .strategy = L"c0e3777f-6823-4419-a51d-6a5b33a80b4d",
         .machiningRegimes = L"b0f8beb7-7e6a-4d39-8215-ec82540ababc",
         .auxiliaryTransformation = L"33b14f3b-06a4-47fb-ba58-b92cd3147069"},
        kThreadMillingKeys)
        .Override({CString(L"MachiningRegimes"), CString(L"CuttingSpeed")},
                  [] { return std::make_unique<DoubleValue>(100.0, KVUnits::MeterPerMinute.GetUnit()); })
        .Override({CString(L"MachiningRegimes"), CString(L"FeedRate")},
                  [] { return std::make_unique<DoubleValue>(500.0, KVUnits::MillimeterPerMinute.GetUnit()); })
        .Override({CString(L"MachiningRegimes"), CString(L"IsRapidApproachFeedRate")},
                  [] { return std::make_unique<BoolValue>(false); })
        .Override({CString(L"MachiningRegimes"), CString(L"IsRapidRetractFeedRate")},
                  [] { return std::make_unique<BoolValue>(false); });
}
}  // namespace

uint32_t ThreadMillingPointParametersAccessor::GetVersion() { return DrillingPointParametersAccessor::GetVersion() + 2; }
uint32_t HoleThreadMillingGeometryParametersAccessor::GetVersion() { return 9; }
uint32_t HoleThreadMillingStrategyParametersAccessor::GetVersion() {
    return BaseHoleDrillingStrategyParametersAccessor::GetVersion() + 8;
}
uint32_t HoleThreadMillingAuxiliaryTransformationParametersAccessor::GetVersion() { return 12 + NestedVersions(); }
uint32_t HoleThreadMillingParametersAccessor::GetVersion() { return 2 + NestedVersions(); }

KAVRI_DEFINE_PARAMETER_GROUP(ThreadMillingPointParametersAccessor, ThreadMillingPointSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadMillingGeometryParametersAccessor, HoleThreadMillingGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadMillingStrategyParametersAccessor, HoleThreadMillingStrategySpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadMillingAuxiliaryTransformationParametersAccessor,
                             HoleThreadMillingAuxiliaryTransformationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(HoleThreadMillingParametersAccessor, HoleThreadMillingSpec)

}  // namespace Kavri::Cam::MW::HoleMaking
