#include "engine/strategies/trianglebased/RoughValidator.h"
#include "engine/strategies/milling/MillingTargetElements.h"

#include "engine/framework/PreparationProgress.h"

#include "engine/convert/ToolConverter.h"
#include "kavri/kernel/mwToolBody.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/task/FormatDouble.h"
#include "kavri/host/Text.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

namespace {
constexpr int kRough = 0, kConstantZ = 1, kFlatlands = 2, kComplex = 3;
constexpr int kAdaptive = 4, kCycloid = 5;
constexpr int kLineLead = 1, kArcLead = 2, kHelicalLead = 3, kZigzagLead = 4, kProfileLead = 5, kUserLead = 6,
              kCommonLead = 10;
constexpr int kTangential = 2, kSlant = 3, kOrthogonal = 4, kSmooth = 5;
constexpr int kTangentialLine = 2, kOrthogonalLine = 3;
constexpr int kClearancePlaneTransition = 4, kSurfaceMovement = 3;

CompoundModelRefModel ModelOf(Machining& machining, Compound RoughGeometryParametersAccessor::*member) {
    return CompoundModelRefModel(DocumentOf(machining), false, [&machining, member] {
        auto parameters = RoughStrategy::GetParameters(machining);
        return *((*parameters.Geometry.Get()).*member).Get();
    });
}

// The checks of one lead-in or lead-out shape group by its type and shape.
void ValidateLead(BaseValidityChecker& checker, int type, std::optional<DoubleValue> diameter, const DoubleValue& feed,
                  Milling::LeadCommonParameters& lead) {
    const CString none;
    const int shape = lead.Shape.GetValue();
    if (type == kCommonLead) return;
    if (type == kArcLead && lead.IsArcWidth.GetValue()) {
        ExpectGreaterOrEqual(checker, lead.ArcWidth, Millimetres(0.0), none);
        ExpectGreaterOrEqual(checker, lead.ArcLength, Millimetres(0.0), none);
    }
    if (type == kArcLead && !lead.IsArcWidth.GetValue()) {
        ExpectLessOrEqual(ExpectGreater(checker, lead.ArcDiameter, Number(0.0), none), lead.ArcDiameter, Number(1000.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.ArcSweep, Degrees(0.0), none), lead.ArcSweep,
                          Degrees(3600.0), none);
    }
    if (type != kArcLead && type != kUserLead && type != kHelicalLead && !(type == kProfileLead && shape == kSmooth))
        ExpectGreaterOrEqual(checker, lead.ArcLength, Millimetres(0.0), none);
    if (shape == kSlant || (type == kProfileLead && shape == kTangential))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.Angle, Degrees(0.0), none), lead.Angle, Degrees(360.0), none);
    if (type == kLineLead && shape == kOrthogonal) ExpectGreaterOrEqual(checker, lead.Fillet, Millimetres(0.0), none);
    if (type != kHelicalLead && type != kUserLead)
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.Height, Millimetres(0.0), none), lead.Height, feed, none);
    if (type == kProfileLead && shape == kSmooth) {
        ExpectGreaterOrEqual(checker, lead.LengthValue, Millimetres(0.0), none);
        ExpectGreaterOrEqual(checker, lead.LengthPercent, Number(0.0), none);
        ExpectGreaterOrEqual(checker, lead.Trim, Millimetres(0.0), none);
    }
    if (type == kHelicalLead) {
        ExpectLessOrEqual(ExpectGreater(checker, lead.HelixHeight, Millimetres(0.0), none), lead.HelixHeight, feed, none);
        ExpectLessOrEqual(ExpectGreater(checker, lead.HelixDiameterPercent, Number(0.0), none), lead.HelixDiameterPercent,
                          Number(1000.0), none);
        ExpectLessOrEqual(ExpectGreater(checker, lead.HelixPitch, Millimetres(0.0), none), lead.HelixPitch,
                          lead.HelixHeight.GetValue(), none);
        if (diameter)
            ExpectLessOrEqual(ExpectGreater(checker, lead.HelixDiameterValue, Millimetres(0.0), none),
                              lead.HelixDiameterValue, *diameter * 10.0, none);
    }
    if (lead.IsExtension.GetValue()) {
        const int extension = lead.ExtensionType.GetValue();
        if (extension == kTangentialLine || extension == kOrthogonalLine) {
            ExpectGreaterOrEqual(checker, lead.ExtensionLength, Millimetres(0.0), none);
        } else if (lead.IsExtensionWidth.GetValue()) {
            ExpectGreaterOrEqual(checker, lead.ExtensionWidth, Millimetres(0.0), none);
            ExpectGreaterOrEqual(checker, lead.ExtensionLength, Millimetres(0.0), none);
        } else {
            ExpectLessOrEqual(ExpectGreater(checker, lead.ExtensionArcDiameter, Number(0.0), none),
                              lead.ExtensionArcDiameter, Number(1000.0), none);
            ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.ExtensionArcSweep, Degrees(0.0), none),
                              lead.ExtensionArcSweep, Degrees(3600.0), none);
        }
    }
}
// Beside a wall the rough goes no deeper than the tool reaches below its first
// part wider than the flutes (or its top, where the spindle stands): warns when
// the part stands taller above the lowest level than that, with the reach the
// levels need.
void WarnWhereToolIsTooShort(BaseValidityChecker& checker, Machining& machining, const DoubleValue& minZ,
                             const DoubleValue& targetTop) {
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) return;
    const MwToolPtr kernelTool = ConvertMillingTool(*tool, nullptr);
    if (!kernelTool) return;
    const double reach = kvmw::ReachBelowWiderParts(*kernelTool);
    const double needed = targetTop.GetValueAs(Mm()) - minZ.GetValueAs(Mm());
    if (!(reach > 0) || !(needed > reach + 1e-6)) return;
    auto root = RoughStrategy::GetParameters(machining);
    const CString text = TranslatedFormat(
        L"KavriCAM:MW.TriangleBased.RoughGeometry.MinZ.ToolTooShort",
        L"The tool reaches %ls mm from its tip to its first part wider than its flutes (its shank or holder, else "
        L"the spindle above its top), but the part stands %ls mm above the lowest level, Z %ls mm: beside taller "
        L"walls that part of the tool meets the part unless the collision control keeps it off, which leaves stock "
        L"there. Use a tool that reaches at least %ls mm.");
    auto path = checker.WithParametersPath({&root.Geometry, &root.Geometry->MinZ});
    auto asserted = checker.ForceAssertedParameter(root.Geometry->MinZ->Numeric);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(text.GetString(), FormatDouble(reach, 2, true).GetString(),
                                           FormatDouble(needed, 2, true).GetString(),
                                           FormatDouble(minZ.GetValueAs(Mm()), 2, true).GetString(),
                                           FormatDouble(needed, 2, true).GetString()));
}
}  // namespace

std::unique_ptr<ParameterUsageChecker> RoughValidator::CreateUsageChecker() {
    return std::make_unique<RoughChecker>(*GetContext().GetMachining());
}

bool RoughValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = RoughStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    RoughChecker usage(machining);
    MCS* mcs = geometries.GetMCS(true);
    Stock* stock = geometries.GetStock(true);
    const CString none;
    const auto fromSource = [](const DoubleParameterAccessor& p) { return p.GetValue().IsFromSource(); };
    const int strategies = s.Strategies.GetValue();
    const int passForm = s.PassForm.GetValue();
    ExpectChosenElements(checker, root.Geometry, g, static_cast<int>(RoughSourceGeometry::Part),
                         RoughStrategyAux::GetTargetElements(machining));

    // Depth limits as the calculation takes them.
    DoubleValue maxZ = ModelOf(machining, &RoughGeometryParametersAccessor::MaxZ).GetTotalOffset(mcs);
    DoubleValue minZ = ModelOf(machining, &RoughGeometryParametersAccessor::MinZ).GetTotalOffset(mcs);
    {
        const auto [autoMin, autoMax] = RoughStrategyAux::GetMinMaxZ(machining);
        if (!usage(g.MinZ) || fromSource(g.MinZ->Numeric)) minZ = autoMin;
        if (!usage(g.MaxZ) || fromSource(g.MaxZ->Numeric)) maxZ = autoMax;
    }
    if (usage(g.MaxZ) && usage(g.MinZ)) {
        auto& maxGroup = *g.MaxZ.Get();
        auto& minGroup = *g.MinZ.Get();
        const kvtypes::Unit* maxUnit = maxGroup.Numeric.GetValue().GetUnit();
        const kvtypes::Unit* minUnit = minGroup.Numeric.GetValue().GetUnit();
        const auto onMax = [&](auto&& check) {
            auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
            auto numeric = checker.ForceAssertedParameter(maxGroup.Numeric);
            auto total = checker.ForceAssertedParameter(maxGroup.TotalOffset);
            check();
        };
        const auto onMin = [&](auto&& check) {
            auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
            auto numeric = checker.ForceAssertedParameter(minGroup.Numeric);
            auto total = checker.ForceAssertedParameter(minGroup.TotalOffset);
            check();
        };
        onMax([&] {
            ExpectGreaterOrEqual(checker, maxZ, minZ,
                                 LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MaxGreaterEqualMin",
                                              L"The upper height limit must not lie below the lower one, %ls %ls.", minZ,
                                              minUnit));
        });
        onMin([&] {
            ExpectLessOrEqual(checker, minZ, maxZ,
                              LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinLessEqualMax",
                                           L"The lower height limit must not lie above the upper one, %ls %ls.", maxZ,
                                           maxUnit));
        });

        std::vector<CamGeometryWrap> targets = RoughStrategyAux::GetTargetElements(machining);
        if (!targets.empty()) {
            // A large mesh takes a while to measure: it shows, and stops on cancel.
            const PK_BOX_s box = CF::GetBoundBox(targets, mcs, PreparationShare(GetContext(), 0.0, 0.25));
            ThrowIfPreparationCanceled(GetContext());
            const DoubleValue targetBottom(box.coord[2], KVUnits::Meter.GetUnit());
            const DoubleValue targetTop(box.coord[5], KVUnits::Meter.GetUnit());
            const bool stockUsed = stock && usage(g.UseStock) && g.UseStock.GetValue();
            onMin([&] {
                if (stockUsed && strategies == kRough) {
                    const DoubleValue stockTop = CF::GetMaxZ(*stock, mcs);
                    ExpectLess(checker, minZ, stockTop,
                               LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinZGreaterEqualMaxZStock",
                                            L"The lower height limit must lie below the top of the stock, %ls %ls.",
                                            stockTop, minUnit));
                } else if (strategies == kRough || strategies == kConstantZ) {
                    ExpectLess(checker, minZ, targetTop,
                               LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinZGreaterEqualMaxZTargetGeometry",
                                            L"The lower height limit must lie below the top of the machined geometry, "
                                            L"%ls %ls.",
                                            targetTop, minUnit));
                } else {
                    ExpectLessOrEqual(checker, minZ, targetTop,
                                      LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinZGreaterMaxZTargetGeometry",
                                                   L"The lower height limit must not lie above the top of the machined "
                                                   L"geometry, %ls %ls.",
                                                   targetTop, minUnit));
                }
            });
            if (checker.IsValid()) WarnWhereToolIsTooShort(checker, machining, minZ, targetTop);
            if (strategies == kFlatlands || (stockUsed && (strategies == kConstantZ || strategies == kComplex)))
                onMax([&] {
                    ExpectGreaterOrEqual(checker, maxZ, targetBottom,
                                         LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MaxZLessMinZTargetGeometry",
                                                      L"The upper height limit must not lie below the bottom of the "
                                                      L"machined geometry, %ls %ls.",
                                                      targetBottom, maxUnit));
                });
        }
    }

    ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);

    // The offset the cut tolerance is limited by.
    double offset = 0.0;
    CString offsetName = NameOf(g.GlobalOffset);
    if (strategies == kRough) {
        offset = g.StockAllowedExpansion.GetValueAs(KVUnits::Millimeter);
        offsetName = NameOf(g.StockAllowedExpansion);
    } else if (usage(g.GlobalOffset)) {
        offset = g.GlobalOffset.GetValueAs(KVUnits::Millimeter);
    } else if (usage(g.RadialOffset)) {
        offset = g.RadialOffset.GetValueAs(KVUnits::Millimeter);
        offsetName = NameOf(g.RadialOffset);
    }
    bool hasTool = false;
    const DoubleValue toolDiameter = CF::GetMillingToolDiameter(&machining, hasTool);
    const double d = toolDiameter.GetValueAs(Mm());
    const double limit = 0.1 * (std::fabs(offset) + 0.5 * d);
    auto& tolerances = *s.ToleranceParams.Get();
    const CString radiusText = FormatString(L"%ls < 0.1 * (%ls + |%ls|)", NameOf(tolerances.CutTolerance).GetString(),
                                            TranslatedFormat(L"KavriCAM:Tools.Radius", L"tool radius").GetString(),
                                            offsetName.GetString());

    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.MachiningAngleInYX, Number(-180.0), none), s.MachiningAngleInYX,
                      Number(180.0), none);
    for (const DoubleParameterAccessor* stepover : {&s.ClimbStepoverPercentage, &s.ConventionalStepoverPercentage})
        ExpectLessOrEqual(ExpectGreater(checker, *stepover, Number(0.0), none), *stepover, Number(100.0), none);
    ExpectGreaterOrEqual(checker, s.LayersNumber, IntValue(1), none);
    {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    ExpectGreaterOrEqual(checker, s.CutterRadiusCompensation->Offset, Millimetres(0.0), none);
    ExpectGreater(checker, s.Spacing, Millimetres(0.0), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.ProfilePassOverlapLength, Millimetres(0.0), none),
                      s.ProfilePassOverlapLength, Millimetres(kLongest), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, tolerances.ArcFitTolerance, Number(0.1), none),
                      tolerances.ArcFitTolerance, Number(2.0), none);
    ExpectGreaterOrEqual(checker, tolerances.CutTolerance, Number(0.0001), none);

    if (!fromSource(s.MaxStepover))
        ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none), s.MaxStepover,
                          hasTool ? Millimetres(d) : Millimetres(kLongest), none);
    if (hasTool) {
        ExpectLessOrEqual(checker, s.Spacing, Millimetres(d), none);
        ExpectLessOrEqual(checker, tolerances.CutTolerance, Number(limit), radiusText);
    }

    if (usage(s.RadiusCycloid) && !fromSource(s.RadiusCycloid)) ExpectGreater(checker, s.RadiusCycloid, Millimetres(0.0), none);
    if (usage(s.WidthCycloid) && !fromSource(s.WidthCycloid)) {
        ExpectGreater(checker, s.WidthCycloid, Number(0.0), none);
        ExpectGreaterOrEqual(checker, s.WidthCycloid, s.RadiusCycloid.GetValue() * 2.0, none);
    }
    if (usage(s.MaxStepoverCycloid) && !fromSource(s.MaxStepoverCycloid))
        ExpectGreater(checker, s.MaxStepoverCycloid, Number(0.0), none);

    Milling::MillingMachiningRegimesChecker<RoughStrategy>::Validate(checker, GetContext());

    // Approach and retract positions above the lowest valid height.
    {
        using Enums::EntryExitType;
        auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
        const auto positioned = [](int kind) {
            return kind == static_cast<int>(EntryExitType::Auto) || kind == static_cast<int>(EntryExitType::ClearanceArea) ||
                   kind == static_cast<int>(EntryExitType::StartEndPoint) ||
                   kind == static_cast<int>(EntryExitType::ClearancePlane);
        };
        using Getter = Milling::MillingAuxDefaultGetter<RoughStrategy>;
        if (approach.StartPosUse.GetValue() && positioned(approach.FirstEntry.GetValue()))
            if (auto lowest = Getter::GetApproachRetractValidMinZ(machining, static_cast<EntryExitType>(approach.FirstEntry.GetValue())))
                ExpectGreaterOrEqual(checker, approach.StartPosZ, *lowest, none);
        if (approach.EndPosUse.GetValue() && positioned(approach.LastExit.GetValue()))
            if (auto lowest = Getter::GetApproachRetractValidMinZ(machining, static_cast<EntryExitType>(approach.LastExit.GetValue())))
                ExpectGreaterOrEqual(checker, approach.EndPosZ, *lowest, none);
    }

    // Lead-ins and lead-outs.
    auto& leads = *aux.ExtLeadInOut.Get();
    DoubleValue heightLimit = Millimetres(0.0);
    if (strategies == kRough || (strategies == kConstantZ && passForm == kCycloid)) {
        const int type = leads.LeadInType.GetValue();
        const bool helical = type == kHelicalLead;
        if (leads.LeadInHeight.GetValue().IsValueGreater(heightLimit)) heightLimit = leads.LeadInHeight.GetValue();
        if (leads.LeadOutHeight.GetValue().IsValueGreater(heightLimit)) heightLimit = leads.LeadOutHeight.GetValue();
        ExpectGreaterOrEqual(checker, leads.LeadInHeight, Millimetres(0.0), none);
        ExpectGreaterOrEqual(checker, leads.LeadOutHeight, Millimetres(0.0), none);
        if (!leads.LeadInIsPitch.GetValue() && helical && passForm != kCycloid)
            ExpectLess(ExpectGreater(checker, leads.LeadInAngle, Degrees(0.0), none), leads.LeadInAngle, Degrees(90.0), none);
        if (leads.LeadInIsPitch.GetValue() && helical && passForm != kAdaptive && passForm != kCycloid)
            ExpectGreater(checker, leads.LeadInPitch, Millimetres(0.0), none);
        const auto shouldBe = [&](const BaseParameterAccessor& left, const BaseParameterAccessor& right) {
            return FormatString(TranslatedFormat(L"KavriCAM:MW.Milling.ShouldBeMessage", L"%ls").GetString(),
                                (NameOf(left) + L" \u2264 " + NameOf(right)).GetString());
        };
        // "<name> should be ≥ 10% of the tool diameter (D mm)": the bound as a share of the diameter.
        const auto percentOfDiameter = [&](const BaseParameterAccessor& value, const wchar_t* share) {
            return FormatString(TranslatedFormat(L"KavriCAM:MW.Milling.PercentageOfDiameterMessage",
                                        L"%ls should be %ls of the tool diameter (%g %ls).")
                                    .GetString(),
                                NameOf(value).GetString(), share, d, UnitName(Mm()).GetString());
        };
        const auto percentRange = [&](DoubleParameterAccessor& value, DoubleParameterAccessor& percent) {
            ExpectLessOrEqual(ExpectGreaterOrEqual(checker, percent, Number(10.0), none), percent, Number(95.0), none);
            if (!hasTool) return;
            ExpectGreaterOrEqual(checker, value, Millimetres(0.1 * d), percentOfDiameter(value, L"\u2265 10%"));
            ExpectLessOrEqual(checker, value, Millimetres(0.95 * d), percentOfDiameter(value, L"\u2264 95%"));
        };
        if (helical && passForm != kAdaptive && passForm != kCycloid) {
            ExpectLess(ExpectGreaterOrEqual(checker, leads.LeadInConeAngle, Degrees(0.0), none), leads.LeadInConeAngle,
                       Degrees(90.0), none);
            percentRange(leads.LeadInMaxDiameterValue, leads.LeadInMaxDiameterPercent);
            if (hasTool) {
                const CString message = shouldBe(leads.LeadInMinDiameterValue, leads.LeadInMaxDiameterValue);
                ExpectLessOrEqual(checker, leads.LeadInMinDiameterValue, leads.LeadInMaxDiameterValue.GetValue(), message);
                ExpectLessOrEqual(checker, leads.LeadInMinDiameterPercent, leads.LeadInMaxDiameterPercent.GetValue(), message);
            }
        } else if (type == kZigzagLead && passForm != kCycloid) {
            percentRange(leads.LeadInMaxLengthValue, leads.LeadInMaxLengthPercent);
            if (hasTool) {
                const CString message = shouldBe(leads.LeadInMinLengthValue, leads.LeadInMaxLengthValue);
                ExpectLessOrEqual(checker, leads.LeadInMinLengthValue, leads.LeadInMaxLengthValue.GetValue(), message);
                ExpectLessOrEqual(checker, leads.LeadInMinLengthPercent, leads.LeadInMaxLengthPercent.GetValue(), message);
            }
        } else if (type == kProfileLead && passForm != kCycloid) {
            percentRange(leads.LeadInWidthValue, leads.LeadInWidthPercent);
        }
        if (passForm == kCycloid) {
            ExpectGreaterOrEqual(checker, leads.LeadInLengthValue, Millimetres(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadInLengthPercent, Number(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadInArcRadiusValue, Millimetres(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadInArcRadiusPercent, Number(0.0), none);
            ExpectLessOrEqual(ExpectGreaterOrEqual(checker, leads.LeadInArcSweep, Degrees(0.0), none), leads.LeadInArcSweep,
                              Degrees(180.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadOutLengthValue, Millimetres(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadOutLengthPercent, Number(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadOutArcRadiusValue, Millimetres(0.0), none);
            ExpectGreaterOrEqual(checker, leads.LeadOutArcRadiusPercent, Number(0.0), none);
            ExpectLessOrEqual(ExpectGreaterOrEqual(checker, leads.LeadOutArcSweep, Degrees(0.0), none),
                              leads.LeadOutArcSweep, Degrees(180.0), none);
        }
    }
    if (strategies != kRough && passForm != kCycloid) {
        const DoubleValue inFeed = leads.LeadInFeed.GetValue();
        const DoubleValue outFeed = leads.LeadOutFeed.GetValue();
        std::optional<DoubleValue> diameter;
        if (hasTool) diameter = toolDiameter;
        ValidateLead(checker, leads.LeadInCommonType.GetValue(), diameter, inFeed, *leads.LeadInCommon.Get());
        ValidateLead(checker, leads.LeadOutCommonType.GetValue(), diameter, outFeed, *leads.LeadOutCommon.Get());
        if (leads.IsFirstLeadIn.GetValue())
            ValidateLead(checker, leads.FirstLeadInType.GetValue(), diameter, inFeed, *leads.FirstLeadIn.Get());
        if (leads.IsLastLeadOut.GetValue())
            ValidateLead(checker, leads.LastLeadOutType.GetValue(), diameter, outFeed, *leads.LastLeadOut.Get());
        auto& transition = *aux.Transition.Get();
        struct Group {
            IntParameterAccessor* transitionType;
            IntParameterAccessor* movementType;
            bool extra;
            BoolParameterAccessor* isIn;
            IntParameterAccessor* inType;
            Milling::LeadCommonParameters* in;
            BoolParameterAccessor* isOut;
            IntParameterAccessor* outType;
            Milling::LeadCommonParameters* out;
        };
        const Group groups[] = {
            {&transition.InGroupTransitionType, &transition.InGroupMovementType, passForm != kAdaptive,
             &leads.IsWithinGroupLeadIn, &leads.WithinGroupLeadInType, leads.WithinGroupLeadIn.Get(),
             &leads.IsWithinGroupLeadOut, &leads.WithinGroupLeadOutType, leads.WithinGroupLeadOut.Get()},
            {&transition.OutGroupTransitionType, &transition.OutGroupMovementType, true, &leads.IsBetweenGroupsLeadIn,
             &leads.BetweenGroupsLeadInType, leads.BetweenGroupsLeadIn.Get(), &leads.IsBetweenGroupsLeadOut,
             &leads.BetweenGroupsLeadOutType, leads.BetweenGroupsLeadOut.Get()},
            {&transition.LayerInGroupTransitionType, &transition.LayerInGroupMovementType, true,
             &leads.IsBetweenLayersLeadIn, &leads.BetweenLayersLeadInType, leads.BetweenLayersLeadIn.Get(),
             &leads.IsBetweenLayersLeadOut, &leads.BetweenLayersLeadOutType, leads.BetweenLayersLeadOut.Get()},
            {&transition.LayerOutGroupTransitionType, &transition.LayerOutGroupMovementType, true,
             &leads.IsBetweenLayersGroupLeadIn, &leads.BetweenLayersGroupLeadInType, leads.BetweenLayersGroupLeadIn.Get(),
             &leads.IsBetweenLayersGroupLeadOut, &leads.BetweenLayersGroupLeadOutType,
             leads.BetweenLayersGroupLeadOut.Get()},
            {&transition.AreaSmallTransitionType, &transition.AreaSmallMovementType, true, &leads.IsSmallAreaLeadIn,
             &leads.SmallAreaLeadInType, leads.SmallAreaLeadIn.Get(), &leads.IsSmallAreaLeadOut,
             &leads.SmallAreaLeadOutType, leads.SmallAreaLeadOut.Get()},
            {&transition.AreaLargeTransitionType, &transition.AreaLargeMovementType, true, &leads.IsLargeAreaLeadIn,
             &leads.LargeAreaLeadInType, leads.LargeAreaLeadIn.Get(), &leads.IsLargeAreaLeadOut,
             &leads.LargeAreaLeadOutType, leads.LargeAreaLeadOut.Get()}};
        for (const Group& group : groups) {
            if (group.transitionType->GetValue() == kClearancePlaneTransition ||
                group.movementType->GetValue() == kSurfaceMovement || !group.extra)
                continue;
            if (group.isIn->GetValue()) ValidateLead(checker, group.inType->GetValue(), diameter, inFeed, *group.in);
            if (group.isOut->GetValue()) ValidateLead(checker, group.outType->GetValue(), diameter, outFeed, *group.out);
        }
    }

    // Movement levels.
    auto& level = *aux.MovementLevel.Get();
    ExpectGreaterOrEqual(checker, level.RapidMovementGap, heightLimit, none);
    ExpectGreaterOrEqual(checker, level.SafetyMovementGap, Millimetres(0.0), none);
    ExpectGreater(checker, level.SafetyZoneGap, Millimetres(0.0), none);
    using Operator = Milling::MillingAuxDefaultGetter<RoughStrategy>::ValidOperator;
    // The level as the calculation takes it: a height inherited from the
    // model is compared as worked out, not as last stored.
    const DoubleValue levelZ = RoughDefaultGetter(machining).GetValue(level.Z);
    for (const auto& [bound, op] : Milling::MillingAuxDefaultGetter<RoughStrategy>::GetValidateMovementLevelZ(machining)) {
        auto asserted = checker.ForceAssertedParameter(level.Z);
        const CString automatic = checker.PrefixForAutoMessages() + NameOf(level.Z);
        if (op == Operator::Equal) {
            const double z = levelZ.GetValueAs(KVUnits::Meter);
            const double b = bound.GetValueAs(KVUnits::Meter);
            checker.ExpectTrue(std::fabs(z - b) < 1e-8, CString(),
                               automatic + L" = " + InUnit(bound, levelZ.GetUnit()) + L" " + UnitName(levelZ.GetUnit()));
        } else if (op == Operator::Greater) {
            ExpectGreater(checker, levelZ, bound, automatic + L" > " + InUnit(bound, levelZ.GetUnit()) + L" " +
                                                      UnitName(levelZ.GetUnit()));
        } else if (op == Operator::GreaterOrEqual) {
            ExpectGreaterOrEqual(checker, levelZ, bound, automatic + L" \u2265 " + InUnit(bound, levelZ.GetUnit()) +
                                                             L" " + UnitName(levelZ.GetUnit()));
        }
    }
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::TriangleBased
