// The turning links: leads, first entry, last exit, link threshold and
// clearance heights in the kernel's turning link parameters. Radial
// coordinates come from the host as diameters and reach the kernel halved.

#include "engine/convert/LinkParametersConverter.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW {
namespace {

// EntryExitType values the turning groups offer.
constexpr int kWorkPlane = 2;
constexpr int kStartEndPoint = 3;
constexpr int kClearancePlane = 4;
constexpr int kClearanceArea = 5;
bool IsClearanceKind(int type) { return type == kStartEndPoint || type == kClearancePlane || type == kClearanceArea; }

// LeadInOutInherited values.
constexpr int kAsDefaultLeadIn = 0;
constexpr int kAsDefaultLeadOut = 1;

// MovementCoordType values.
constexpr int kAbsolute = 0;
constexpr int kIncremental = 1;

constexpr int kGroovePattern = 1;
constexpr int kCutOffPattern = 4;
constexpr int kTurningLeadType = 13;

void OwnLead(mwLeadParams& lead, const DoubleValue& length, const DoubleValue& angle) {
    lead.SetType(kTurningLeadType);
    lead.SetLength(InMillimetres(length));
    lead.SetAngle(angle.GetValueAs(KVUnits::Degree));
}

// One of the three heights (approach, retract, clearance plane) with its
// flag and height definition.
struct HeightTarget {
    void (mwTurningLinksParams::*flag)(const bool&);
    void (mwTurningLinksParams::*height)(const double&);
    void (mwTurningLinksParams::*definition)(const int&);
};

}  // namespace

LinkParametersConverter& LinkParametersConverter::SetTurningLeads(const TurningLeadValues& v) {
    mwTurningLinksParams& links = Links().GetTurningLinksParams();
    const int pattern = GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetPattern();
    const bool groove = pattern == kGroovePattern;

    // The defaults first, so that every copy below takes the new ones.
    OwnLead(links.GetLeadInDefaultParams(), v.defaultLeadInLength, v.defaultLeadInAngle);
    OwnLead(links.GetLeadOutDefaultParams(), v.defaultLeadOutLength, v.defaultLeadOutAngle);

    links.SetFirstEntryUseLeads(!v.firstEntryLeadInUse);
    mwLeadController& first = links.GetFirstEntryLeadInController();
    first.SetUseDefaultFlg(v.firstEntryLeadInInherited == kAsDefaultLeadIn);
    if (first.GetUseDefaultFlg())
        first.SetLeadParams(links.GetLeadInDefaultParams());
    else
        OwnLead(first.GetLeadParams(), v.firstEntryLeadInLength, v.firstEntryLeadInAngle);

    links.SetLastExitUseLeads(!v.lastExitLeadOutUse || groove);
    mwLeadController& last = links.GetLastExitLeadOutController();
    if (v.lastExitLeadOutInherited == kAsDefaultLeadOut || groove) {
        last.SetUseDefaultFlg(true);
        last.SetLeadParams(links.GetLeadOutDefaultParams());
    } else {
        last.SetUseDefaultFlg(false);
        OwnLead(last.GetLeadParams(), v.lastExitLeadOutLength, v.lastExitLeadOutAngle);
    }

    const bool in = v.leadInUse;
    const bool out = v.leadOutUse && !groove;
    const bool bothDefault = v.leadInInherited == kAsDefaultLeadIn && v.leadOutInherited == kAsDefaultLeadOut;
    mwLeadController& leadIn = links.GetLeads().GetLeadInController();
    mwLeadController& leadOut = links.GetLeads().GetLeadOutController();
    leadIn.SetUseFlg(in);
    leadIn.SetUseDefaultFlg(in && bothDefault);
    leadOut.SetUseFlg(out);
    leadOut.SetUseDefaultFlg(out && bothDefault);
    // A lead-in set to the default lead-out (or the reverse) counts as an own lead.
    if (in && v.leadInInherited == kAsDefaultLeadIn) leadIn.SetLeadParams(links.GetLeadInDefaultParams());
    if (out && v.leadOutInherited == kAsDefaultLeadOut) leadOut.SetLeadParams(links.GetLeadOutDefaultParams());
    if (in && v.leadInInherited != kAsDefaultLeadIn) OwnLead(leadIn.GetLeadParams(), v.leadInLength, v.leadInAngle);
    if (out && v.leadOutInherited != kAsDefaultLeadOut)
        OwnLead(leadOut.GetLeadParams(), v.leadOutLength, v.leadOutAngle);
    return *this;
}

LinkParametersConverter& LinkParametersConverter::SetTurningEntryExit(const TurningEntryExitValues& v, bool s) {
    mwTurningLinksParams& links = Links().GetTurningLinksParams();
    const mwTurningTpCalcParams& turning = GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const bool cutOff = turning.GetPattern() == kCutOffPattern;
    const double sign = s ? -1.0 : 1.0;
    auto position = [sign](const DoubleValue& x, const DoubleValue& z) {
        return cadcam::mwTPoint3d<double>(InMillimetres(x) * sign * 0.5, 0.0, InMillimetres(z));
    };

    if (v.firstEntry == kWorkPlane) {
        if (cutOff) links.SetFirstEntryApproachHeight(turning.GetCutoffPosition().x());
        links.SetFirstEntryApproachFlg(cutOff);
    } else if (IsClearanceKind(v.firstEntry)) {
        links.SetFirstEntryApproachFlg(true);
    }

    if (v.startPosUse) {
        links.SetFirstEntry(0);
        links.SetHomePosition(position(v.startPosX, v.startPosZ));
    } else {
        links.SetFirstEntry(2);
    }

    int exitChoice;
    if (v.lastExit == kAsEntry) {
        exitChoice = v.firstEntry;
        links.SetLastExit(v.startPosUse ? 1 : 2);
        if (v.startPosUse) links.SetLastExitUserDefinedPosition(position(v.startPosX, v.startPosZ));
    } else {
        exitChoice = v.lastExit;
        links.SetLastExit(v.endPosUse ? 1 : 2);
        if (v.endPosUse) links.SetLastExitUserDefinedPosition(position(v.endPosX, v.endPosZ));
    }

    if (exitChoice == kWorkPlane) {
        if (cutOff) links.SetLastExitRetractHeight(turning.GetCutoffPosition().x());
        links.SetLastExitRetractFlg(cutOff);
    } else if (IsClearanceKind(exitChoice)) {
        links.SetLastExitRetractFlg(true);
    }
    return *this;
}

LinkParametersConverter& LinkParametersConverter::SetTurningLinkThreshold(int type, double adaptiveLinkLength) {
    mwTurningLinksParams& links = Links().GetTurningLinksParams();
    if (type == kWorkPlane)
        links.SetRetractToClearanceAreaFlg(false);
    else if (IsClearanceKind(type))
        links.SetRetractToClearanceAreaFlg(true);

    mwTurningTpCalcParams& turning = GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    if (turning.GetPattern() == 0 && turning.GetRoughType() == 1) turning.SetLinkLengthThresholdFactor(adaptiveLinkLength);
    return *this;
}

LinkParametersConverter& LinkParametersConverter::SetTurningClearance(int e, int x, int c, bool s, bool h,
                                                                      const TurningLevelValues& v) {
    mwTurningLinksParams& links = Links().GetTurningLinksParams();
    const double r = InMillimetres(v.rapidMovementGap);
    const double f = InMillimetres(v.safetyMovementGap);
    double z = InMillimetres(v.x);
    if (!h) z *= (s ? -1.0 : 1.0) * 0.5;
    const double half = h ? 1.0 : 0.5;

    // Writes one height by the kind; answers whether the kind had a case.
    auto write = [&](int kind, const HeightTarget& target) {
        auto byMovement = [&](double gap, int movementType) {
            if (movementType == kAbsolute) {
                (links.*target.height)(gap * half);
                (links.*target.definition)(0);
            } else if (movementType == kIncremental) {
                (links.*target.height)(gap);
                (links.*target.definition)(1);
            }
        };
        if (kind != kStartEndPoint && kind != kClearancePlane && kind != kClearanceArea) return false;
        if (target.flag) (links.*target.flag)(true);
        if (kind == kStartEndPoint)
            byMovement(r, v.rapidMovementType);
        else if (kind == kClearancePlane)
            byMovement(f, v.safetyMovementType);
        else {
            (links.*target.height)(z);
            (links.*target.definition)(0);
        }
        return true;
    };

    write(e, {&mwTurningLinksParams::SetFirstEntryApproachFlg, &mwTurningLinksParams::SetFirstEntryApproachHeight,
              &mwTurningLinksParams::SetFirstEntryApproachHeightDefinition});
    write(x == kAsEntry ? e : x,
          {&mwTurningLinksParams::SetLastExitRetractFlg, &mwTurningLinksParams::SetLastExitRetractHeight,
           &mwTurningLinksParams::SetLastExitRetractHeightDefinition});
    links.SetRetractToClearanceAreaFlg(true);
    if (!write(c, {nullptr, &mwTurningLinksParams::SetClearancePlaneHeight,
                   &mwTurningLinksParams::SetClearancePlaneHeightDefinition})) {
        links.SetClearancePlaneHeight(0.0);
        links.SetClearancePlaneHeightDefinition(0);
    }
    return *this;
}

}  // namespace Kavri::Cam::MW
