#include "engine/convert/MachiningRegimesConverter.h"

namespace Kavri::Cam::MW {
namespace {
// Percentages are handed on as stored.
double AsStored(const DoubleValue& value) { return value.GetValueAs(nullptr); }
}  // namespace

int GetTurningSpindleDirection(Tool* tool) {
    ToolGeometryRequest request(tool, 0, ToolGeometryParts::Side, ToolPartSide::Cutting);
    if (!request.Fill()) return 0;
    return request.geometrySide != ToolGeometrySideLeft ? 1 : 0;
}

using MillingSetter = MachiningRegimesConverter::MillingSetter;

MillingSetter& MillingSetter::SetFeedRate(const DoubleValue& feed) {
    GetMachParam().SetFeedRate(InUnitSystem(feed));
    return *this;
}

MillingSetter& MillingSetter::SetPlungeFeedRate(const DoubleValue& feed) {
    GetMachParam().SetPlungeFeedRate(InUnitSystem(feed));
    return *this;
}

MillingSetter& MillingSetter::SetAdaptiveLinkFeedRate(const DoubleValue& feed) {
    GetMachParam().SetAdaptiveLinkFeedRate(InUnitSystem(feed));
    return *this;
}

MillingSetter& MillingSetter::SetAdaptiveFeedRate(bool adaptive) {
    GetMachParam().SetAdaptiveFeedRateFlg(adaptive);
    return *this;
}

MillingSetter& MillingSetter::SetMinFeedRatePercentage(const DoubleValue& percentage) {
    GetMachParam().SetMinFeedRateAsFeedRatePercentage(percentage.GetValue());
    return *this;
}

MillingSetter& MillingSetter::SetMaxFeedRatePercentage(const DoubleValue& percentage) {
    GetMachParam().SetMaxFeedRateAsFeedRatePercentage(percentage.GetValue());
    return *this;
}

MillingSetter& MillingSetter::SetCornerFeedRateReduction(bool reduce) {
    GetMachParam().SetCornerFeedRateReductionFlg(reduce);
    return *this;
}

MillingSetter& MillingSetter::SetCornerMinFeedRatePercentage(const DoubleValue& percentage) {
    GetMachParam().SetCornerMinFeedRatePercentage(percentage.GetValue());
    return *this;
}

MillingSetter& MillingSetter::SetUpFeedRatePercentage(const DoubleValue& percentage) {
    GetMachParam().SetUpFeedRatePercentage(percentage.GetValue());
    return *this;
}

MillingSetter& MillingSetter::SetDownFeedRatePercentage(const DoubleValue& percentage) {
    GetMachParam().SetDownFeedRatePercentage(percentage.GetValue());
    return *this;
}

MillingSetter& MillingSetter::SetRampSpindleSpeedFlag(bool ramp) {
    GetMachParam().SetRampSpindleSpeedFlg(ramp);
    return *this;
}

MillingSetter& MillingSetter::SetRampSpindleSpeed(const DoubleValue& speed) {
    GetMachParam().SetRampSpindleSpeed(speed.GetValue());
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetSpindleSpeed(const DoubleValue& speed) {
    GetMachParam().SetSpindleSpeed(speed.GetValueAs(KVUnits::RevolutionsPerMinute));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetSpindleDirection(int direction) {
    if (direction == 0 || direction == 1) GetMachParam().SetSpindleDirection(direction);
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetRapidFeedRate(const DoubleValue& feed) {
    GetMachParam().SetRapidFeedrate(InUnitSystem(feed));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetRapidRetract(bool rapid) {
    GetMachParam().SetRapidRetractFlg(rapid);
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetRapidApproach(bool rapid) {
    GetMachParam().SetRapidApproachFlg(rapid);
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetRetractFeedRate(const DoubleValue& feed) {
    GetMachParam().SetRetractFeedRate(InUnitSystem(feed));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetConventionalFeedRate(const DoubleValue& feed) {
    GetMachParam().SetConventionalFeedRate(InUnitSystem(feed));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetFeedRate(const DoubleValue& feed) {
    MillingSetter(GetContext(), GetGeoLib()).SetFeedRate(feed);
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetLeadInFeedRatePercentage(const DoubleValue& percentage) {
    Links().GetLeadInDefaultParams().SetFeedRatePercent(AsStored(percentage));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetLeadOutFeedRatePercentage(const DoubleValue& percentage) {
    Links().GetLeadOutDefaultParams().SetFeedRatePercent(AsStored(percentage));
    return *this;
}

MachiningRegimesConverter& MachiningRegimesConverter::SetTurningRegimes(const TurningRegimeValues& v, Tool* tool) {
    mw5axParams& params = GetMachParam();
    params.SetSpindleSpeed(v.spindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute));
    params.SetFeedRate(v.feedRate.GetValueAs(KVUnits::MillimeterPerMinute));
    params.SetPlungeFeedRate(v.plungeFeedRate.GetValueAs(KVUnits::MillimeterPerMinute));
    params.SetRetractFeedRate(InUnitSystem(v.processFeedRate));
    params.SetMaxSpindleSpeed(v.spindleSpeedLimit.GetValueAs(KVUnits::RevolutionsPerMinute));
    SetSpindleDirection(GetTurningSpindleDirection(tool));
    params.SetRapidFeedrate(InUnitSystem(v.rapidFeedRate));
    params.SetRapidRetractFlg(v.rapidFeedFlg == 0);
    if (v.rapidFeedFlg != 0) params.SetLinkFeedRate(v.rapidFeed.GetValueAs(KVUnits::MillimeterPerMinute));
    return *this;
}

}  // namespace Kavri::Cam::MW
