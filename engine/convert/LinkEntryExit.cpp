// First entry, last exit and home position of the milling and hole-making
// strategies. The kernel numbers the same host choice differently for the
// entry and the exit (a clearance plane is 4 on entry, 5 on exit).

#include "engine/convert/LinkParametersConverter.h"

#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "kavri/host/UsedValue.h"

namespace Kavri::Cam::MW {
namespace {

using Enums::EntryExitType;

EntryExitType TypeOf(const IntParameterAccessor& member) { return static_cast<EntryExitType>(member.GetValue()); }

// The start position as the machining uses it: a coordinate taken from
// source is the one the strategy works out (the entry's lowest height).
template <class Group>
cadcam::mwTPoint3d<double> StartPosition(Machining* machining, const Group& g) {
    const auto mm = [machining](const DoubleParameterAccessor& c) {
        return UsedDoubleValue(machining, c).GetValueAs(KVUnits::Millimeter);
    };
    return {mm(g.StartPosX), mm(g.StartPosY), mm(g.StartPosZ)};
}

// The last exit of a milling strategy by the host choice; asEntry marks the
// choice taken over from the first entry, whose clearance plane also returns
// to the highest point.
void SetMillingLastExitType(mwLastExit& exit, EntryExitType choice, bool asEntry) {
    switch (choice) {
        case EntryExitType::Auto:
            exit.SetType(2);
            exit.SetReturnToMaximumZFlg(true);
            break;
        case EntryExitType::WorkPlane: exit.SetType(2); break;
        case EntryExitType::StartEndPoint: exit.SetType(1); break;
        case EntryExitType::ClearancePlane:
            exit.SetType(5);
            if (asEntry) exit.SetReturnToMaximumZFlg(true);
            break;
        case EntryExitType::ClearanceArea: exit.SetType(0); break;
        case EntryExitType::None: exit.SetType(4); break;
        default: break;
    }
}

}  // namespace

LinkParametersConverter& LinkParametersConverter::SetMillingEntryExit(
    Milling::AuxiliaryApproachRetractParametersAccessor* group) {
    const auto& g = *group;
    mwLinkParams& links = Links();
    mwFirstEntry& entry = links.GetFirstEntry();
    mwLastExit& exit = links.GetLastExit();

    links.SetHomePosition(StartPosition(GetContext().GetMachining(), g));  // whatever StartPosUse says

    const EntryExitType first = TypeOf(g.FirstEntry);
    switch (first) {
        case EntryExitType::Auto:
            entry.SetType(2);
            entry.SetStartFromMaximumZFlg(true);
            break;
        case EntryExitType::WorkPlane: entry.SetType(2); break;
        case EntryExitType::StartEndPoint: entry.SetType(1); break;
        case EntryExitType::ClearancePlane: entry.SetType(4); break;
        case EntryExitType::ClearanceArea: entry.SetType(0); break;
        case EntryExitType::None: entry.SetType(3); break;
        default: break;
    }

    const bool startUse = g.StartPosUse.GetValue();
    entry.SetUseHomePositionFlg(startUse);
    entry.SetStartFromClearanceFlg(!startUse);
    if (startUse) links.SetHomePositionSequence(0);

    const EntryExitType last = TypeOf(g.LastExit);
    bool use;
    if (last != EntryExitType::AsEntry) {
        SetMillingLastExitType(exit, last, false);
        use = g.EndPosUse.GetValue();
    } else {
        SetMillingLastExitType(exit, first, true);
        use = startUse;
    }
    exit.SetUseHomePositionFlg(use);
    exit.SetEndAtClearanceFlg(!use);
    return *this;
}

LinkParametersConverter& LinkParametersConverter::SetHoleMakingEntryExit(AuxiliaryApproachRetractParametersAccessor* group) {
    const auto& g = *group;
    mwLinkParams& links = Links();
    mwFirstEntry& entry = links.GetFirstEntry();
    mwLastExit& exit = links.GetLastExit();

    const bool startUse = g.StartPosUse.GetValue();
    entry.SetUseHomePositionFlg(startUse);
    entry.SetStartFromClearanceFlg(!startUse);
    if (startUse) {
        entry.SetType(5);
        links.SetHomePosition(StartPosition(GetContext().GetMachining(), g));
    }
    const EntryExitType first = TypeOf(g.FirstEntry);
    switch (first) {
        case EntryExitType::StartEndPoint: entry.SetType(1); break;
        case EntryExitType::ClearancePlane: entry.SetType(4); break;
        case EntryExitType::ClearanceArea: entry.SetType(0); break;
        default: break;
    }

    const EntryExitType last = TypeOf(g.LastExit);
    const bool asEntry = last == EntryExitType::AsEntry;
    const bool use = asEntry ? startUse : g.EndPosUse.GetValue();
    exit.SetUseHomePositionFlg(use);
    exit.SetEndAtClearanceFlg(!use);
    if (use) exit.SetType(6);
    switch (asEntry ? first : last) {
        case EntryExitType::StartEndPoint: exit.SetType(1); break;
        case EntryExitType::ClearancePlane: exit.SetType(5); break;
        case EntryExitType::ClearanceArea: exit.SetType(0); break;
        default: break;
    }
    return *this;
}

}  // namespace Kavri::Cam::MW
