#include "engine/strategies/turning/CutOffFaceValidation.h"
#include "engine/strategies/turning/SpindleLimit.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/task/FormatDouble.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"

#include <cmath>
#include <exception>
#include <string>

namespace Kavri::Cam::MW::Turning {
namespace {

CString Text(const DoubleValue& value) {
    return FormatDouble(value.HasUnit() ? value.GetValueAs(value.GetUnit()) : value.GetValue(), 4, true);
}
}  // namespace

bool OuterDiameterFromStock(Machining& machining, bool useStock) {
    return useStock && DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true) != nullptr;
}

bool IsCompoundMember(const BaseParameterAccessor& parameter, Compound& group) {
    return IsAnyOfParameters(parameter, group, group->Geometry, group->Numeric, group->TotalOffset, group->TotalOffsetMode,
                             group->CoordinateSystem);
}

void ValidateTurningDiameters(BaseValidityChecker& checker, Machining& machining, const BaseParameterAccessor& geometryGroup,
                              Compound& outer, Compound& inside, bool useStock, const DoubleValue& limitsOffset) {
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Stock* stock = geometries.GetStock(true);
    Part* part = geometries.GetPart(true);
    CKvw32Doc& document = DocumentOf(machining);
    DoubleValue o = CompoundModelRefModel(document, true, [&] { return *outer.Get(); }).GetTotalOffset(mcs);
    DoubleValue i = CompoundModelRefModel(document, true, [&] { return *inside.Get(); }).GetTotalOffset(mcs);
    const bool outerFromSource = outer->Numeric.GetValue().IsFromSource();
    const bool insideFromSource = inside->Numeric.GetValue().IsFromSource();
    if (stock && useStock) {
        // The stock gives the outer diameter whatever the group holds, grown
        // by the limits offset on either side as the conversion takes it.
        o = 2.0 * Algorithms::GetMaxRadiusOnZAxis(*stock, mcs) + 2.0 * limitsOffset;
        if (insideFromSource) {
            i = 2.0 * Algorithms::GetMinRadiusOnZAxis(*stock, mcs) - 2.0 * limitsOffset;
            if (i.GetValueAs(KVUnits::Meter) < 0) i = DoubleValue(0.0, i.GetUnit());
        }
    } else if (part) {
        if (outerFromSource) o = 2.0 * Algorithms::GetMaxRadiusOnZAxis(*part, mcs);
        if (insideFromSource) i = 2.0 * Algorithms::GetMinRadiusOnZAxis(*part, mcs);
    }
    const CString outerName = NameOf(outer), insideName = NameOf(inside);
    const CString a = FormatString(L"%ls > 0", outerName.GetString());
    const CString b = FormatString(L"%ls > %ls (%ls %ls)", outerName.GetString(), insideName.GetString(),
                                   Text(i).GetString(), UnitName(i.GetUnit()).GetString());
    const CString c = FormatString(L"%ls \u2265 0", insideName.GetString());
    const CString e = FormatString(L"%ls < %ls (%ls %ls)", insideName.GetString(), outerName.GetString(),
                                   Text(o).GetString(), UnitName(o.GetUnit()).GetString());
    const DoubleValue zero(0.0, o.HasUnit() ? o.GetUnit() : Mm());
    {
        auto path = checker.WithParametersPath({&geometryGroup, &outer});
        for (const BaseParameterAccessor* asserted : {static_cast<const BaseParameterAccessor*>(&outer->Numeric),
                                                      static_cast<const BaseParameterAccessor*>(&outer->TotalOffset)}) {
            auto scope = checker.ForceAssertedParameter(*asserted);
            ExpectGreater(checker, o, zero, a);
            ExpectGreater(checker, o, i, b);
        }
    }
    {
        auto path = checker.WithParametersPath({&geometryGroup, &inside});
        for (const BaseParameterAccessor* asserted : {static_cast<const BaseParameterAccessor*>(&inside->Numeric),
                                                      static_cast<const BaseParameterAccessor*>(&inside->TotalOffset)}) {
            auto scope = checker.ForceAssertedParameter(*asserted);
            ExpectGreaterOrEqual(checker, i, DoubleValue(0.0, i.HasUnit() ? i.GetUnit() : Mm()), c);
            ExpectLess(checker, i, o, e);
        }
    }
}

void ValidateTurningRegimes(BaseValidityChecker& checker, TurningMachiningFitsParametersAccessor& fits) {
    const DoubleValue feed(0.0, KVUnits::MillimeterPerMinute.GetUnit());
    ExpectGreaterOrEqual(checker, fits.ProcessingDiameter, Millimetres(0.0), none);
    ExpectGreater(checker, fits.CuttingSpeed, DoubleValue(0.0, KVUnits::MeterPerMinute.GetUnit()), none);
    ExpectGreater(checker, fits.TurnFeed, Number(0.0), none);
    ExpectGreater(checker, fits.SpindleSpeed, DoubleValue(0.0, KVUnits::RevolutionsPerMinute.GetUnit()), none);
    ExpectGreater(checker, fits.FeedRate, feed, none);
    ExpectGreater(checker, fits.PlungeFeedRate, feed, none);
    ExpectGreater(checker, fits.PlungeFeedRatePercent, Number(0.0), none);
    ExpectGreater(checker, fits.ProcessFeedRate, feed, none);
    ExpectGreater(checker, fits.ProcessFeedRatePercent, Number(0.0), none);
    ExpectGreater(checker, fits.RapidFeed, feed, none);
    ExpectGreater(checker, fits.RapidFeedRate, feed, none);
    WarnOfSpindleLimit(checker, fits);
}

void ValidateTurningLeads(BaseValidityChecker& checker, AuxiliaryLeadInOutParametersAccessor& leads) {
    ExpectGreaterOrEqual(checker, leads.DefaultLeadInLength, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, leads.DefaultLeadInAngle, Degrees(0.0), none);
    ExpectGreaterOrEqual(checker, leads.DefaultLeadOutLength, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, leads.DefaultLeadOutAngle, Degrees(0.0), none);
    const struct {
        const BoolParameterAccessor& use;
        const DoubleParameterAccessor& length;
        const DoubleParameterAccessor& angle;
    } pairs[] = {{leads.FirstEntryLeadInUse, leads.FirstEntryLeadInLength, leads.FirstEntryLeadInAngle},
                 {leads.LastExitLeadOutUse, leads.LastExitLeadOutLength, leads.LastExitLeadOutAngle},
                 {leads.LeadInUse, leads.LeadInLength, leads.LeadInAngle},
                 {leads.LeadOutUse, leads.LeadOutLength, leads.LeadOutAngle}};
    for (const auto& pair : pairs) {
        if (!pair.use.GetValue()) continue;
        ExpectGreaterOrEqual(checker, pair.length, Millimetres(0.0), none);
        ExpectGreaterOrEqual(checker, pair.angle, Degrees(0.0), none);
    }
}

void ValidateApproachRetract(BaseValidityChecker& checker, AuxiliaryApproachRetractParametersAccessor& approach,
                             const VariantValue& z, const DoubleValue& outerDiameter) {
    const struct {
        const BoolParameterAccessor& use;
        const DoubleParameterAccessor& x;
        const DoubleParameterAccessor& z;
    } sides[] = {{approach.StartPosUse, approach.StartPosX, approach.StartPosZ},
                 {approach.EndPosUse, approach.EndPosX, approach.EndPosZ}};
    for (const auto& side : sides) {
        const DoubleValue x = side.x.GetValue();
        const kvtypes::Unit* unit = x.HasUnit() ? x.GetUnit() : Mm();
        const double xv = x.GetValueAs(unit), d = outerDiameter.GetValueAs(unit);
        if (!(xv >= 0.0 && xv < d && z.IsValid() && side.use.GetValue())) continue;
        const DoubleValue face = z.AsDoubleValue();
        const DoubleValue zv = side.z.GetValue();
        const kvtypes::Unit* zu = zv.HasUnit() ? zv.GetUnit() : Mm();
        if (!(zv.GetValueAs(zu) < face.GetValueAs(zu))) continue;
        ExpectGreaterOrEqual(checker, side.x, outerDiameter, none);
        ExpectGreaterOrEqual(checker, side.z, face, none);
    }
}

namespace {
// What the kernel's `ask` says of the machining's converted input: empty where
// it says nothing, or where the conversion cannot take the machining (what
// generating then reports).
template <class Answer>
Answer KernelRefusal(Machining& machining, bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                     Answer (*ask)(const mwGeoLib&)) {
    if (!convert) return {};
    try {
        ToolPathTaskContext context(machining);
        mwGeoLib geo;
        if (!convert(context, geo)) return {};
        return ask(geo);
    } catch (const std::exception&) {
        return {};
    }
}

// The kernel's refusal that `ask` finds, as an error on `parameter` within
// the groups of `path`.
void RefuseAsTheKernel(BaseValidityChecker& checker, Machining& machining,
                       bool (*convert)(ToolPathTaskContext&, mwGeoLib&), std::wstring (*ask)(const mwGeoLib&),
                       std::initializer_list<const BaseParameterAccessor*> path, const BaseParameterAccessor& parameter) {
    const std::wstring why = KernelRefusal(machining, convert, ask);
    if (why.empty()) return;
    auto groups = checker.WithParametersPath(path);
    auto scope = checker.ForceAssertedParameter(parameter);
    checker.ExpectTrue(false, CString(why.c_str()));
}
}  // namespace

void ValidateFaceAllowanceMeetsStock(BaseValidityChecker& checker, Machining& machining,
                                     bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                                     const BaseParameterAccessor& geometryGroup, Compound& position,
                                     const std::vector<FaceAllowance>& allowances) {
    double total = 0;
    for (const FaceAllowance& allowance : allowances) total += allowance.mm;
    const std::optional<double> beyond = KernelRefusal(machining, convert, &cadcam::TurningFaceStockBeyond);
    // At the stock's far end a pass meets nothing of it.
    if (!beyond || total < *beyond - 1e-6) return;
    const auto mm = [](double v) { return FormatDouble(v, 4, true); };
    if (*beyond < 1e-6) {
        auto path = checker.WithParametersPath({&geometryGroup, &position});
        auto scope = checker.ForceAssertedParameter(position->Numeric);
        if (!std::isfinite(*beyond))
            checker.ExpectTrue(false, CString(L"Nothing is left of the stock the face cuts, as the stock and its limits "
                                              L"offset lie: no pass meets it. Narrow the stock less."));
        else
            checker.ExpectTrue(false, FormatString(L"The stock the face cuts ends %ls mm short of the face position, "
                                                   L"as the stock and its limits offset lie: no pass meets it. Place the "
                                                   L"face within the stock, or narrow the stock less.",
                                                   mm(-*beyond).GetString()));
        return;
    }
    for (const FaceAllowance& allowance : allowances) {
        if (allowance.mm == 0.0) continue;
        const double limit = *beyond - (total - allowance.mm);
        auto path = checker.WithParametersPath({&allowance.group});
        auto scope = checker.ForceAssertedParameter(allowance.parameter);
        checker.ExpectTrue(false, FormatString(L"%ls is %ls mm: the stock stands %ls mm beyond the face position, so "
                                               L"with an axial allowance of %ls mm in all no pass meets it. Give less "
                                               L"than %ls mm.",
                                               NameOf(allowance.parameter).GetString(), mm(allowance.mm).GetString(),
                                               mm(*beyond).GetString(), mm(total).GetString(), mm(limit).GetString()));
    }
}

void ValidateHolderOffStockBefore(BaseValidityChecker& checker, Machining& machining,
                                  bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                                  const BaseParameterAccessor& geometryGroup, const BaseParameterAccessor& useStock) {
    RefuseAsTheKernel(checker, machining, convert, &cadcam::TurningHolderInStockBefore, {&geometryGroup}, useStock);
}

void ValidateFaceNoseForemost(BaseValidityChecker& checker, Machining& machining,
                              bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& strategy,
                              const BaseParameterAccessor& turningParams, const BaseParameterAccessor& tiltAngle) {
    RefuseAsTheKernel(checker, machining, convert, &cadcam::TurningFaceEdgeRefusal, {&strategy, &turningParams},
                      tiltAngle);
}

void ValidateFaceOnTheStock(BaseValidityChecker& checker, Machining& machining,
                            bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& geometryGroup,
                            const BaseParameterAccessor& axis) {
    RefuseAsTheKernel(checker, machining, convert, &cadcam::TurningFaceOffTheStock, {&geometryGroup}, axis);
}

void WarnOfFaceLeftInside(BaseValidityChecker& checker, Machining& machining,
                          bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& geometryGroup,
                          const BaseParameterAccessor& insideDiameter) {
    const std::wstring left = KernelRefusal(machining, convert, &cadcam::TurningFaceLeftInside);
    if (left.empty()) return;
    auto path = checker.WithParametersPath({&geometryGroup});
    auto scope = checker.ForceAssertedParameter(insideDiameter);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, CString(left.c_str()));
}

bool TurningLinkPointInUse(const BaseParameterAccessor& parameter, EntryAndExitBaseParametersAccessor& entryExit,
                           bool& inUse) {
    constexpr int kFromPoint = 1, kAsEntry = 0, kToPoint = 2;
    const int first = entryExit.FirstEntryLink.GetValue(), last = entryExit.LastExitLink.GetValue();
    if (IsSameParameter(parameter, entryExit.EntryLinkPoint)) {
        inUse = first == kFromPoint;
        return true;
    }
    if (IsSameParameter(parameter, entryExit.ExitLinkPoint)) {
        inUse = last == kToPoint || (last == kAsEntry && first == kFromPoint);
        return true;
    }
    return false;
}

bool TurningLevelPlacementInUse(const BaseParameterAccessor& parameter, AuxiliaryMovementLevelParametersAccessor& level,
                                bool& inUse) {
    const bool orientation = parameter.GetParameters() && parameter.GetParameters() == level.Orientation.Get()->m_parameters;
    if (!orientation && !IsAnyOfParameters(parameter, level.Y, level.Z)) return false;
    inUse = false;
    return true;
}

bool TurningLevelLinksInUse(const BaseParameterAccessor& parameter, AuxiliaryMovementLevelParametersAccessor& level,
                            AuxiliaryApproachRetractParametersAccessor& approach, int transitionType,
                            const TurningLevelLinks& links, bool& inUse) {
    constexpr int kAsEntry = 0, kStartEndPoint = 3, kClearancePlane = 4, kClearanceArea = 5;
    const int first = approach.FirstEntry.GetValue(), last = approach.LastExit.GetValue();
    const auto asked = [&](int kind) {
        return first == kind || (last == kAsEntry ? first : last) == kind || (links.passLinks && transitionType == kind);
    };
    if (IsAnyOfParameters(parameter, level.RapidMovementGap, level.RapidMovementType)) {
        inUse = asked(kStartEndPoint);
    } else if (IsSameParameter(parameter, level.SafetyMovementGap)) {
        inUse = links.safetyGapAlways || asked(kClearancePlane);
    } else if (IsSameParameter(parameter, level.SafetyMovementType)) {
        inUse = asked(kClearancePlane);
    } else if (IsSameParameter(parameter, level.InheritedX)) {
        // The level taken from the safety zone or a picked element leaves the
        // switch between the geometry's level and the part's nothing to choose.
        const bool followsZone = links.safetyZone && level.SafetyZoneUse.GetValue();
        inUse = asked(kClearanceArea) && !followsZone && level.Element.GetValue().IsEmpty();
    } else if (IsAnyOfParameters(parameter, level.X, level.Element)) {
        inUse = asked(kClearanceArea);
    } else if (IsSameParameter(parameter, level.SafetyZoneUse)) {
        inUse = links.safetyZone && asked(kClearanceArea);
    } else {
        return false;
    }
    return true;
}

bool TurningLeadInUse(const BaseParameterAccessor& parameter, AuxiliaryLeadInOutParametersAccessor& leads, bool groove,
                      bool& inUse) {
    constexpr int kAsDefaultLeadIn = 0, kAsDefaultLeadOut = 1;
    const struct {
        const BoolParameterAccessor& use;
        const IntParameterAccessor& inherited;
        const DoubleParameterAccessor& length;
        const DoubleParameterAccessor& angle;
        int ownDefault;
        bool taken;
    } moves[] = {
        {leads.FirstEntryLeadInUse, leads.FirstEntryLeadInInherited, leads.FirstEntryLeadInLength,
         leads.FirstEntryLeadInAngle, kAsDefaultLeadIn, true},
        {leads.LastExitLeadOutUse, leads.LastExitLeadOutInherited, leads.LastExitLeadOutLength,
         leads.LastExitLeadOutAngle, kAsDefaultLeadOut, !groove},
        {leads.LeadInUse, leads.LeadInInherited, leads.LeadInLength, leads.LeadInAngle, kAsDefaultLeadIn, true},
        {leads.LeadOutUse, leads.LeadOutInherited, leads.LeadOutLength, leads.LeadOutAngle, kAsDefaultLeadOut, !groove},
    };
    // Whether a move that is on takes the default of the kind.
    const auto takes = [&](int kind) {
        for (const auto& move : moves)
            if (move.taken && move.use.GetValue() && move.inherited.GetValue() == kind) return true;
        return false;
    };
    const bool repeated = leads.AsDefaultLeadIn.GetValue();
    if (IsAnyOfParameters(parameter, leads.DefaultLeadInLength, leads.DefaultLeadInAngle)) {
        inUse = takes(kAsDefaultLeadIn) || (repeated && takes(kAsDefaultLeadOut));
        return true;
    }
    if (IsAnyOfParameters(parameter, leads.DefaultLeadOutLength, leads.DefaultLeadOutAngle)) {
        inUse = !repeated && takes(kAsDefaultLeadOut);
        return true;
    }
    if (IsSameParameter(parameter, leads.AsDefaultLeadIn)) {
        inUse = takes(kAsDefaultLeadOut);
        return true;
    }
    for (const auto& move : moves) {
        if (!IsAnyOfParameters(parameter, move.use, move.inherited, move.length, move.angle)) continue;
        const bool on = move.taken && move.use.GetValue();
        if (IsSameParameter(parameter, move.use)) inUse = move.taken;
        else if (IsSameParameter(parameter, move.inherited)) inUse = on;
        else inUse = on && move.inherited.GetValue() != move.ownDefault;
        return true;
    }
    return false;
}

bool TurningNotSentInUse(const BaseParameterAccessor& parameter, EntryAndExitBaseParametersAccessor& entryExit,
                         TurningStrategyBaseParametersAccessor& turning, bool& inUse) {
    if (!IsAnyOfParameters(parameter, entryExit.StartFromHomePosition, entryExit.FirstEntryLink, entryExit.UseRampOnEntry,
                           entryExit.UseRampOnExit, entryExit.LastExitLink, entryExit.ReturnToHomePosition,
                           turning.UseHolderClearance, turning.HolderClearance))
        return false;
    inUse = false;
    return true;
}

void ReportTurningStockLeft(BaseValidityChecker& checker, const std::vector<cadcam::mwTurningStockLeft>& lines) {
    for (const auto& line : lines) {
        if (line.byHolder) {
            auto warning = checker.Warning();
            checker.ExpectTrue(false, CString(line.text.c_str()));
        } else {
            auto information = checker.Info();
            checker.ExpectTrue(false, CString(line.text.c_str()));
        }
    }
}

}  // namespace Kavri::Cam::MW::Turning
