#include "engine/strategies/wireframe/TwoAxisProfileValidator.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileContours.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileMaterial.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/task/FormatDouble.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/Text.h"
#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

namespace {

// How far above the lower limit a section level lies at the least (mm).
constexpr double kSectionAboveBottomMm = 1e-3;

// A length written in a unit for a message: four decimals, trailing zeros trimmed.
CString InUnit(const DoubleValue& value, const kvtypes::Unit* unit) {
    return FormatDouble(unit ? value.GetValueAs(unit) : value.GetValue(), 4, true);
}

CompoundModelRefModel ModelOf(Machining& machining, Compound TwoAxisProfileGeometryParametersAccessor::*member) {
    return CompoundModelRefModel(*MachiningGetterWrap(&machining).GetDocument(), false, [&machining, member] {
        auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
        return *((*parameters.Geometry.Get()).*member).Get();
    });
}

// Why picked edges give the calculation no contour, and what to pick instead.
constexpr const wchar_t* kPickedEdgesText =
    L"Two-axis passes: there are no drive curves to machine; a picked edge is no contour: draw the contour as a "
    L"profile on a workplane (\"profiles\" of the document) and pick the profile, or pick faces";

// Which kinds of element the machined geometry holds.
struct Kinds {
    bool solids = false;  // bodies (kinds 0 to 3)
    bool others = false;  // curves, faces, loops, edges (kinds 4 to 8)
};
Kinds KindsOf(std::vector<CamGeometryWrap>& elements) {
    Kinds kinds;
    for (const auto& [kind, list] : CF::GetCountTypes(elements)) {
        if (kind >= 0 && kind <= 3) kinds.solids = true;
        if (kind >= 4 && kind <= 8) kinds.others = true;
    }
    return kinds;
}
// Whether the machined bodies give an outline the tool can reach at the level
// (as the conversion takes it: just below the level, else at it).
bool HasOutlineAt(std::vector<CamGeometryWrap>& targets, MCS* mcs, const DoubleValue& level) {
    std::vector<PKBodyInfo> bodies;
    for (const CamGeometryWrap& element : targets)
        for (PKBodyInfo& info : element.GetPkInfos()) bodies.push_back(std::move(info));
    if (bodies.empty()) return true;
    auto sequence = std::make_shared<VectorSequence<PKBodyInfo>>(std::move(bodies));
    const DoubleValue tolerance(1e-5, KVUnits::Meter);
    const double metres = level.GetValueAs(KVUnits::Meter);
    return SectionBodiesOutline(sequence, mcs, DoubleValue(metres - 1e-6, KVUnits::Meter), tolerance, true) ||
           SectionBodiesOutline(sequence, mcs, level, tolerance, true);
}

// The picked contours the passes follow, sampled `step` apart in the MCS's
// plane; none when one of them is open or a picked element is a body.
FlatOutline ClosedContours(Machining& machining, NurbsConverter& curves, double step) {
    const ContourRequest request = ContourRequestOf(machining);
    ContourSet set = CollectContours(request);
    if (set.Bodies && begin(set.Bodies) != end(set.Bodies)) return {};
    const KVM::SSE::Matrix4d toMcs = request.Lcs.GetMapFromGlobal();
    FlatOutline contours;
    for (const PKBodyInfo& record : set.Wires) {
        if (!record.body) return {};
        TransformPkBodyByMatrix(record.body.get(), &toMcs, 1e-6);
        std::unique_ptr<mwCurvArray> converted = curves.ConvertWires(record.body.get(), false, false);
        if (!converted || HasFreeEnd(*converted)) return {};
        const FlatOutline pieces = SampleCurves(*converted, step);
        contours.insert(contours.end(), pieces.begin(), pieces.end());
    }
    return contours;
}

// Warns where the part reaches beyond the contours the passes follow, into
// the side they cut, below the section level down to the bottom of the
// passes: by how much, and at which height.
void WarnWherePartReachesOut(BaseValidityChecker& checker, Machining& machining, const DoubleValue& section) {
    auto root = TwoAxisProfileStrategy::GetParameters(machining);
    const double top = section.GetValueAs(Mm());
    const double bottom = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining).first.GetValueAs(Mm());
    if (!(top - bottom > 1e-3)) return;
    const double depthStep = ResolvedDoubleValue(machining, root.Strategy->DepthStep).GetValueAs(Mm());
    const double spacing = std::max(depthStep > 0 ? depthStep : top - bottom, (top - bottom) / 20);
    std::vector<double> levels;
    for (double z = top - spacing; z > bottom + 1e-3; z -= spacing) levels.push_back(z);
    levels.push_back(bottom + 1e-3);
    const double tolerance = std::max(0.01, root.Strategy->ToleranceParams->CutTolerance.GetValue().GetValueAs(Mm()));

    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    NurbsConverter curves(context, geoLib);
    const FlatOutline contours = ClosedContours(machining, curves, std::max(0.1, 10 * tolerance));
    const auto reach = PartReachBeyond(machining, curves, contours, CutsInside(machining), levels, tolerance);
    if (!reach) return;
    const CString text =
        TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.GougeCheck.PartReachesOut",
                         L"The part reaches %ls mm beyond the contours, into the side the passes cut, lower down at "
                         L"Z %ls mm: passes that follow the contours at every depth cut it there. Turn the gouge "
                         L"check on: it keeps the tool off the part at every level.");
    auto path = checker.WithParametersPath({&root.Geometry});
    auto asserted = checker.ForceAssertedParameter(root.Geometry->GougeCheck);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(text.GetString(), FormatDouble(reach->millimetres, 2, true).GetString(),
                                           FormatDouble(reach->level, 3, true).GetString()));
}

// The loops an inside profile follows, sampled in the MCS's plane: the bores
// of the machined solids' section, or the picked closed contours. `noBore`
// tells of solids whose section at the level has no loop inside material.
FlatOutline InsideProfileLoops(Machining& machining, std::vector<CamGeometryWrap>& targets, MCS* mcs,
                               const DoubleValue& section, NurbsConverter& curves, double step, bool& noBore) {
    noBore = false;
    const Kinds kinds = KindsOf(targets);
    if (!kinds.solids) return ClosedContours(machining, curves, step);
    if (kinds.others) return {};
    std::vector<PKBodyInfo> bodies;
    for (const CamGeometryWrap& element : targets)
        for (PKBodyInfo& info : element.GetPkInfos()) bodies.push_back(std::move(info));
    auto sequence = std::make_shared<VectorSequence<PKBodyInfo>>(std::move(bodies));
    BodiesSection bores = OrientedSectionOf(sequence, mcs, section, DoubleValue(1e-5, KVUnits::Meter), true);
    if (!bores.found) return {};
    noBore = !bores.wire;
    if (noBore) return {};
    const KVM::SSE::Matrix4d toMcs = CF::GetLcs(mcs).GetMapFromGlobal();
    TransformPkBodyByMatrix(bores.wire.get(), &toMcs, 1e-6);
    std::unique_ptr<mwCurvArray> converted = curves.ConvertWires(bores.wire.get(), false, false);
    return converted ? SampleCurves(*converted, step) : FlatOutline{};
}

// An inside profile needs room for the tool and its allowance inside the
// loops it follows; the calculation refuses it otherwise, and validate says
// so first, in the same words.
void ExpectToolFitsInside(BaseValidityChecker& checker, Machining& machining, MCS* mcs, const DoubleValue& section) {
    auto root = TwoAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    TwoAxisProfileChecker usage(machining);
    if (s.StrategyType.GetValue() != static_cast<int>(TwoAxisStrategyType::Profile) ||
        s.PassForm.GetValue() == static_cast<int>(TwoAxisPassForm::Cycloid) || !usage(g.CutSide) ||
        !CutsInside(machining))
        return;
    bool hasTool = false;
    const double diameter = CF::GetMillingToolDiameter(&machining, hasTool).GetValueAs(Mm());
    if (!hasTool) return;
    TwoAxisProfileDefaultGetter defaults(machining);
    double allowance = 0;
    if (usage(g.GlobalOffset)) allowance = defaults.GetValue(g.GlobalOffset).GetValueAs(Mm());
    if (usage(g.RadialOffset)) allowance = defaults.GetValue(g.RadialOffset).GetValueAs(Mm());

    std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    NurbsConverter curves(context, geoLib);
    const double step = std::clamp(diameter / 20, 0.02, 0.5);
    bool noBore = false;
    const FlatOutline loops = InsideProfileLoops(machining, targets, mcs, section, curves, step, noBore);
    auto path = checker.WithParametersPath({&root.Geometry});
    if (noBore) {
        auto asserted = checker.ForceAssertedParameter(g.CutSide);
        checker.ExpectTrue(
            false, TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.CutSide.NoBore",
                                    L"A profile inside the machined solids follows their bores, and their section at "
                                    L"the section level has none. Cut outside, or move the section level to a bore."));
        return;
    }
    // The loops are sampled on chords, which stand inside round walls.
    const double chordSag = step * step / diameter;
    if (loops.empty() || CircleFitsInside(loops, diameter / 2 + allowance - chordSag)) return;
    auto asserted = checker.ForceAssertedParameter(usage(g.RadialOffset) ? g.RadialOffset : g.GlobalOffset);
    checker.ExpectTrue(false, FormatString(TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfile.ToolDoesNotFit",
                                                            L"Two-axis profile: the tool of %ls mm diameter does not "
                                                            L"fit inside the contours; choose a smaller tool or a "
                                                            L"smaller allowance")
                                               .GetString(),
                                           FormatDouble(diameter, 4, true).GetString()));
}

// Whether every picked element is a contour and none of them is closed.
bool OnlyOpenContours(std::vector<CamGeometryWrap>& targets) {
    for (const CamGeometryWrap& element : targets) {
        const ElemTypes kind = element.GetType();
        if (kind != ElemTypes::Profile && kind != ElemTypes::Path) return false;
        if (element.IsWireClosed(false)) return false;
    }
    return true;
}
}  // namespace

CycloidSizeMessages GetCycloidSizeMessages(const TwoAxisProfileStrategyParametersAccessor& strategy) {
    CString prefix = TranslatedFormat(L"KavriCAM:MW.Auxiliary.BaseValidityChecker.PrefixForAutoMessages", L"");
    if (!prefix.IsEmpty()) prefix += L" ";
    const CString width = NameOf(strategy.CycloidWidth);
    const CString radius = NameOf(strategy.CycloidRadius);
    return {prefix + width + L" \u2265 2 * " + radius, prefix + radius + L" \u2264 " + width + L" / 2"};
}

std::unique_ptr<ParameterUsageChecker> TwoAxisProfileValidator::CreateUsageChecker() {
    return std::make_unique<TwoAxisProfileChecker>(*GetContext().GetMachining());
}

bool TwoAxisProfileValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = TwoAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    TwoAxisProfileChecker usage(machining);
    TwoAxisProfileDefaultGetter defaults(machining);
    MCS* mcs = GetContext().GetMCS();
    const CString none;
    const auto fromSource = [](const DoubleParameterAccessor& p) { return p.GetValue().IsFromSource(); };

    // 0: picked edges are no contour; the calculation would find no drive
    // curve: validate (and generate, which checks first) says so with what to
    // pick instead.
    if (g.SourceGeometry.GetValue() == static_cast<int>(TwoAxisSourceGeometry::UserDefined)) {
        std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
        const auto byKind = CF::GetCountTypes(targets);
        if (!targets.empty() && byKind.size() == byKind.count(ElemTypes::Edge)) {
            auto asserted = checker.ForceAssertedParameter(g.Elements);
            checker.ExpectTrue(false, CString(kPickedEdgesText));
        }
    }

    // 1, 2: machining angle and maximal stepover.
    if (usage(s.MachiningAngle))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.MachiningAngle, Degrees(-180.0), none), s.MachiningAngle,
                          Degrees(180.0), none);
    if (usage(s.MaxStepoverDistance) && !fromSource(s.MaxStepoverDistance)) {
        bool hasTool = false;
        DoubleValue diameter = CF::GetMillingToolDiameter(&machining, hasTool);
        if (!hasTool) diameter = Millimetres(kLongest);
        ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepoverDistance, Millimetres(0.0), none), s.MaxStepoverDistance,
                          diameter, none);
    }

    // 3: height limits.
    if (usage(g.MaxZ) && usage(g.MinZ)) validateAxialLimitations(checker);

    // 4: the section level the calculation will cut at.
    const DoubleValue section = TwoAxisProfileStrategyAux::GetSectionLevelUsed(machining);

    // The layers run down from the section's contours to a typed lower limit
    // (one from the model is the section level itself): a section of the
    // solids at that limit or below it cuts a floor, not a wall (drawn
    // contours keep their own walls at any level).
    const bool typedMinZ = usage(g.MinZ) && !g.MinZ->Numeric.GetValue().IsFromSource();
    std::vector<CamGeometryWrap> sectioned = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    if (typedMinZ && checker.IsValid() && KindsOf(sectioned).solids) {
        const DoubleValue bottom = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining).first;
        const kvtypes::Unit* unit = g.SectionLevel->Numeric.GetValue().GetUnit();
        auto path = checker.WithParametersPath({&root.Geometry, &g.SectionLevel});
        auto asserted = checker.ForceAssertedParameter(g.SectionLevel->Numeric);
        checker.ExpectTrue(
            section.GetValueAs(Mm()) - bottom.GetValueAs(Mm()) > kSectionAboveBottomMm,
            FormatString(TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.NotAboveMinZ",
                                          L"The section level, %ls %ls, must lie above the lower height limit, %ls "
                                          L"%ls: a section there meets no wall for the passes to follow. Raise the "
                                          L"section level above %ls %ls.")
                             .GetString(),
                         InUnit(section, unit).GetString(), UnitName(unit).GetString(),
                         InUnit(bottom, unit).GetString(), UnitName(unit).GetString(),
                         InUnit(bottom, unit).GetString(), UnitName(unit).GetString()));
    }

    // A rough cuts the stock's section at the lower limit: below the stock's
    // bottom there is none.
    if (typedMinZ && TwoAxisProfileStrategyAux::UsesStock(machining) && checker.IsValid() &&
        s.StrategyType.GetValue() == static_cast<int>(TwoAxisStrategyType::Rough))
        if (Stock* stock = geometries.GetStock(true)) {
            const DoubleValue bottom = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining).first;
            const DoubleValue stockBottom = CF::GetMinZ(*stock, mcs);
            const kvtypes::Unit* unit = g.MinZ->Numeric.GetValue().GetUnit();
            auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
            auto asserted = checker.ForceAssertedParameter(g.MinZ->Numeric);
            checker.ExpectTrue(
                bottom.GetValueAs(Mm()) - stockBottom.GetValueAs(Mm()) > -kSectionAboveBottomMm,
                FormatString(TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.MinZ.BelowStock",
                                              L"The lower height limit, %ls %ls, must not lie below the bottom "
                                              L"of the stock, %ls %ls: a rough clears the stock's section there. "
                                              L"Raise the limit to %ls %ls or above.")
                                 .GetString(),
                             InUnit(bottom, unit).GetString(), UnitName(unit).GetString(),
                             InUnit(stockBottom, unit).GetString(), UnitName(unit).GetString(),
                             InUnit(stockBottom, unit).GetString(), UnitName(unit).GetString()));
        }

    // 5: the level must lie inside the stock the user switched on to cut
    // beyond (a rough that takes the stock by itself checks no such level).
    if (g.UseStock.GetValue())
        if (Stock* stock = geometries.GetStock(true)) {
            const double stockTop = CF::GetMaxZ(*stock, mcs).GetValueAs(Mm());
            checker.ExpectTrue(section.GetValueAs(Mm()) - stockTop < -1e-8,
                               TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.UseStock.IncorrectSectionLevel",
                                       L"The section level must lie below the top of the stock. Lower the section level "
                                       L"or do not use the stock."),
                               CString());
        }

    // 6, 7: safe gap; the section level within the machined solids.
    ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);
    {
        std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
        const Kinds kinds = KindsOf(targets);
        if (kinds.solids && !kinds.others) {
            const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
            const DoubleValue zmin(box.coord[2], KVUnits::Meter.GetUnit());
            const DoubleValue zmax(box.coord[5], KVUnits::Meter.GetUnit());
            const kvtypes::Unit* unit = g.SectionLevel->Numeric.GetValue().GetUnit();
            const CString maxMessage = FormatString(
                TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.IncorrectSectionLevelMaxZ",
                        L"The section level must lie below the top of the machined geometry, %ls %ls.")
                    .GetString(),
                InUnit(zmax, unit).GetString(), UnitName(unit).GetString());
            const CString minMessage = FormatString(
                TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.IncorrectSectionLevelMinZ",
                        L"The section level must not lie below the bottom of the machined geometry, %ls %ls.")
                    .GetString(),
                InUnit(zmin, unit).GetString(), UnitName(unit).GetString());
            auto path = checker.WithParametersPath({&root.Geometry, &g.SectionLevel});
            auto& level = *g.SectionLevel.Get();
            for (const BaseParameterAccessor* member : {static_cast<const BaseParameterAccessor*>(&level.Numeric),
                                                        static_cast<const BaseParameterAccessor*>(&level.TotalOffset)}) {
                auto asserted = checker.ForceAssertedParameter(*member);
                ExpectLess(checker, section, zmax, maxMessage);
            }
            for (const BaseParameterAccessor* member : {static_cast<const BaseParameterAccessor*>(&level.Numeric),
                                                        static_cast<const BaseParameterAccessor*>(&level.TotalOffset)}) {
                auto asserted = checker.ForceAssertedParameter(*member);
                ExpectGreaterOrEqual(checker, section, zmin, minMessage);
            }
            // Within the bodies' height the level may still meet no material
            // the tool can reach (between two bodies, under an overhang).
            if (checker.IsValid() && !HasOutlineAt(targets, mcs, section)) {
                auto asserted = checker.ForceAssertedParameter(level.TotalOffset);
                checker.ExpectTrue(
                    false,
                    FormatString(TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.NoOutline",
                                                  L"The machined solids give no outline the tool can reach at the "
                                                  L"section level, %ls %ls: there the level meets no material, or only "
                                                  L"material under the solids above it. Move the section level onto "
                                                  L"the solids' material.")
                                     .GetString(),
                                 InUnit(section, unit).GetString(), UnitName(unit).GetString()));
            }
        }
        // A rough inside contours clears the area they enclose: open ones enclose none.
        const bool inside = !usage(g.CutSide) || g.CutSide.GetValue() != 2 /* Outside */;
        if (s.StrategyType.GetValue() == static_cast<int>(TwoAxisStrategyType::Rough) && inside && !kinds.solids &&
            !targets.empty() && OnlyOpenContours(targets)) {
            auto path = checker.WithParametersPath({&root.Geometry});
            auto asserted = checker.ForceAssertedParameter(g.Elements);
            checker.ExpectTrue(false,
                               TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.Elements.OpenContoursRough",
                                                L"A rough clears the area inside closed contours, and the picked "
                                                L"contours are open: they enclose no area. Pick closed contours, or "
                                                L"profile along the open ones."));
        }
    }

    if (checker.IsValid()) ExpectToolFitsInside(checker, machining, mcs, section);

    // Without the gouge check the passes follow picked contours at every
    // depth (those cut from the part's own outline keep off it anyway).
    if (!g.GougeCheck.GetValue() && g.SourceGeometry.GetValue() != static_cast<int>(TwoAxisSourceGeometry::Part) &&
        s.PassForm.GetValue() != static_cast<int>(TwoAxisPassForm::Cycloid) && geometries.GetPart(true))
        WarnWherePartReachesOut(checker, machining, section);

    // 8: the cycloid's loops. The sizes are compared as they take effect
    // (taken from the tool while marked so), each failure filed under its parameter.
    if (usage(s.CycloidRadius)) {
        const DoubleValue radius = defaults.GetValue(s.CycloidRadius);
        const DoubleValue width = defaults.GetValue(s.CycloidWidth);
        const DoubleValue step = defaults.GetValue(s.CycloidStep);
        const CycloidSizeMessages messages = GetCycloidSizeMessages(s);
        const CString& widthMessage = messages.width;
        const CString& radiusMessage = messages.radius;
        {
            auto asserted = checker.ForceAssertedParameter(s.CycloidRadius);
            ExpectGreater(checker, radius, Millimetres(0.0), none);
        }
        {
            auto asserted = checker.ForceAssertedParameter(s.CycloidWidth);
            ExpectGreater(checker, width, Number(0.0), none);
        }
        {
            auto asserted = checker.ForceAssertedParameter(s.CycloidStep);
            ExpectGreater(checker, step, Number(0.0), none);
        }
        {
            auto asserted = checker.ForceAssertedParameter(s.CycloidWidth);
            ExpectGreaterOrEqual(checker, width, radius * 2.0, widthMessage);
        }
        {
            auto asserted = checker.ForceAssertedParameter(s.CycloidRadius);
            ExpectGreaterOrEqual(checker, width / 2.0, radius, radiusMessage);
        }
        if (GetContext().GetTool()) {
            auto asserted = checker.ForceAssertedParameter(s.CycloidStep);
            ExpectGreater(checker, step, Millimetres(0.0), none);
        }
    }

    // 9-11: pass spacing.
    if (usage(s.AdditionalProfilePassStepOver)) ExpectGreater(checker, s.AdditionalProfilePassStepOver, Millimetres(0.0), none);
    for (const DoubleParameterAccessor* stepover : {&s.ClimbStepover, &s.ConventionalStepover})
        if (usage(*stepover))
            ExpectLessOrEqual(ExpectGreater(checker, *stepover, Number(0.0), none), *stepover, Number(100.0), none);

    // 12-15: compensation, layers, tolerance.
    ExpectGreaterOrEqual(checker, s.CutterRadiusCompensation->Offset, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, s.LayersNumber, IntValue(1), none);
    {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    auto& tolerances = *s.ToleranceParams.Get();
    ExpectGreaterOrEqual(checker, tolerances.CutTolerance, Number(0.0001), none);

    // 16: limits that follow from the tool.
    {
        bool hasTool = false;
        const DoubleValue diameter = CF::GetMillingToolDiameter(&machining, hasTool);
        const double offset = usage(g.GlobalOffset) ? g.GlobalOffset.GetAbsValue().GetValueAs(Mm()) : 0.0;
        const double limit = 0.1 * (diameter.GetValueAs(Mm()) / 2.0 + offset);
        const CString message = FormatString(L"%ls < 0.1 * (%ls + %ls)", NameOf(tolerances.CutTolerance).GetString(),
                                             TranslatedFormat(L"KavriCAM:Tools.Radius", L"tool radius").GetString(),
                                             NameOf(g.GlobalOffset).GetString());
        if (hasTool) {
            ExpectLessOrEqual(checker, s.AdditionalProfilePassStepOver, diameter, none);
            ExpectLessOrEqual(checker, tolerances.CutTolerance, Number(limit), message);
        }
    }

    // 17-19: overlap, arc fitting, passes.
    if (usage(s.ClosedPassesOverlapLength))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.ClosedPassesOverlapLength, Millimetres(0.0), none),
                          s.ClosedPassesOverlapLength, Millimetres(kLongest), none);
    if (usage(tolerances.ArcFitTolerance))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, tolerances.ArcFitTolerance, Number(0.1), none),
                          tolerances.ArcFitTolerance, Number(2.0), none);
    ExpectGreaterOrEqual(checker, s.NumOfPasses, IntValue(1), none);

    // 20: the cutting regime (its verdict is the checker's).
    Milling::MillingMachiningRegimesChecker<TwoAxisProfileStrategy>::Validate(checker, GetContext());

    // 21-23: links.
    auto& links = *aux.LinksParameters.Get();
    if (usage(links.GapSize) && !fromSource(links.GapSize))
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest), none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, links.MaxTransitionDistance, Number(0.0), none);
    {
        auto& adaptive = *aux.TransitionTypes->AdaptiveStratagyTransition.Get();
        ExpectGreaterOrEqual(checker, adaptive.AdaptiveLinkClearance, Millimetres(0.0), none);
        ExpectGreater(checker, adaptive.AdaptiveLinkLength, Millimetres(0.0), none);
        ExpectGreaterOrEqual(checker, adaptive.AdaptiveLinksSafeDistance, Millimetres(0.0), none);
        ExpectGreater(checker, adaptive.AdaptiveMaximalLinkRadius, Millimetres(0.0), none);
    }

    // 24-27: ramps and leads.
    auto& leads = *aux.LeadInOut.Get();
    {
        auto& axial = *leads.AxialLeadIn.Get();
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, axial.LeadInAngle, Degrees(0.0), none), axial.LeadInAngle,
                          Degrees(90.0), none);
        ExpectGreater(checker, axial.MaxCuttingWidth, Number(0.0), none);
        if (!fromSource(axial.MinCuttingWidth)) {
            ExpectGreater(checker, axial.MinCuttingWidth, Number(0.0), none);
            ExpectLess(checker, axial.MinCuttingWidth, axial.MaxCuttingWidth, none);
        }
    }
    {
        auto& peripheral = *leads.PeripheralLeadIn.Get();
        ExpectGreater(checker, peripheral.ArcRadius, Number(0.0), none);
        ExpectGreater(checker, peripheral.LinearExtension, Millimetres(0.0), none);
    }
    for (auto* lead : {leads.LeadIn.Get(), leads.LeadOut.Get()}) {
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->Length, Millimetres(-kLongest), none), lead->Length,
                          Millimetres(kLongest), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->DirectionAngle, Degrees(0.0), none), lead->DirectionAngle,
                          Degrees(360.0), none);
        ExpectGreater(checker, lead->ArcDiameterAsToolPercent, Number(0.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->InclinationAngle, Degrees(-90.0), none),
                          lead->InclinationAngle, Degrees(90.0), none);
    }
    return checker.IsValid();
}

void TwoAxisProfileValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = TwoAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    TwoAxisProfileChecker usage(machining);

    CompoundModelRefModel maxModel = ModelOf(machining, &TwoAxisProfileGeometryParametersAccessor::MaxZ);
    CompoundModelRefModel minModel = ModelOf(machining, &TwoAxisProfileGeometryParametersAccessor::MinZ);
    DoubleValue maxZ = maxModel.GetTotalOffset(mcs);
    DoubleValue minZ = minModel.GetTotalOffset(mcs);
    const auto [lowest, highest] = TwoAxisProfileStrategyAux::GetMinMaxZ(machining);
    auto& maxGroup = *g.MaxZ.Get();
    auto& minGroup = *g.MinZ.Get();
    const bool minFromModel = !usage(g.MinZ) || minGroup.Numeric.GetValue().IsFromSource();
    const bool maxFromModel = !usage(g.MaxZ) || maxGroup.Numeric.GetValue().IsFromSource();
    if (minFromModel) minZ = lowest;
    if (maxFromModel) maxZ = highest;

    {
        const CString message =
            checker.PrefixForAutoMessages() + FormatString(L"%ls >= %ls (%ls %ls)", NameOf(g.MaxZ).GetString(),
                                                           NameOf(g.MinZ).GetString(),
                                                           InUnit(minZ, minZ.GetUnit()).GetString(),
                                                           UnitName(minZ.GetUnit()).GetString());
        auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
        if (maxFromModel) {
            // The stored numbers are stale: the limit taken from the model stands for both.
            for (const BaseParameterAccessor* member : {static_cast<const BaseParameterAccessor*>(&maxGroup.TotalOffset),
                                                        static_cast<const BaseParameterAccessor*>(&maxGroup.Numeric)}) {
                auto asserted = checker.ForceAssertedParameter(*member);
                ExpectGreaterOrEqual(checker, maxZ, minZ, message);
            }
        } else {
            ExpectGreaterOrEqual(checker, maxGroup.TotalOffset, minZ, message);
            ExpectGreaterOrEqual(checker, maxGroup.Numeric,
                                 maxModel.GetObject() ? minZ - maxModel.GetFixedOffsetFromGeometry(mcs) : minZ, message);
        }
    }

    if (root.Strategy->StrategyType.GetValue() == static_cast<int>(TwoAxisStrategyType::Profile) &&
        usage(g.GoingBeyondStock)) {
        std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
        const DoubleValue zmin(CF::GetBoundBox(targets, mcs).coord[2], KVUnits::Meter.GetUnit());
        const CString message =
            FormatString(TranslatedFormat(L"KavriCAM:MW.Milling.ZLevels.MaxZLessMinZTargetGeometry",
                                 L"The upper height limit must not lie below the bottom of the machined geometry, "
                                 L"%ls %ls.")
                             .GetString(),
                         InUnit(zmin, Mm()).GetString(), UnitName(Mm()).GetString());
        auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
        auto numeric = checker.ForceAssertedParameter(maxGroup.Numeric);
        auto total = checker.ForceAssertedParameter(maxGroup.TotalOffset);
        ExpectGreaterOrEqual(checker, maxZ, zmin, message);
    }

    {
        const CString message =
            checker.PrefixForAutoMessages() + FormatString(L"%ls <= %ls (%ls %ls)", NameOf(g.MinZ).GetString(),
                                                           NameOf(g.MaxZ).GetString(),
                                                           InUnit(maxZ, maxZ.GetUnit()).GetString(),
                                                           UnitName(maxZ.GetUnit()).GetString());
        auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
        if (minFromModel) {
            for (const BaseParameterAccessor* member : {static_cast<const BaseParameterAccessor*>(&minGroup.TotalOffset),
                                                        static_cast<const BaseParameterAccessor*>(&minGroup.Numeric)}) {
                auto asserted = checker.ForceAssertedParameter(*member);
                ExpectGreaterOrEqual(checker, maxZ, minZ, message);
            }
        } else {
            ExpectLessOrEqual(checker, minGroup.TotalOffset, maxZ, message);
            ExpectLessOrEqual(checker, minGroup.Numeric,
                              minModel.GetObject() ? maxZ - minModel.GetFixedOffsetFromGeometry(mcs) : maxZ, message);
        }
    }
}

}  // namespace Kavri::Cam::MW::Wireframe
