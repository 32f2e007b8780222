#include "engine/strategies/trianglebased/ConstantCuspValidator.h"
#include "engine/strategies/milling/MillingTargetElements.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ValueBounds.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/ConstantCuspUncomputedOptions.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/task/FormatDouble.h"
#include "kavri/host/Text.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

namespace {
constexpr int kMesh = 0, kAngles = 2;

CompoundModelRefModel ModelOf(Machining& machining, Compound ConstantCuspGeometryParametersAccessor::*member) {
    return CompoundModelRefModel(DocumentOf(machining), false, [&machining, member] {
        auto parameters = ConstantCuspStrategy::GetParameters(machining);
        return *((*parameters.Geometry.Get()).*member).Get();
    });
}

// "name op other (value unit)": the other limit in the document's length unit
// (a limit taken from the part is held in metres).
CString ReferenceText(const wchar_t* format, const BaseParameterAccessor& left, const BaseParameterAccessor& right,
                      const DoubleValue& value, const kvtypes::Unit* unit) {
    return FormatString(format, NameOf(left).GetString(), NameOf(right).GetString(), InUnit(value, unit).GetString(),
                        UnitName(unit).GetString());
}
}  // namespace

std::unique_ptr<ParameterUsageChecker> ConstantCuspValidator::CreateUsageChecker() {
    return std::make_unique<ConstantCuspChecker>(*GetContext().GetMachining());
}

void ConstantCuspValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = ConstantCuspStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    ConstantCuspChecker usage(machining);
    CompoundModelRefModel modelMax = ModelOf(machining, &ConstantCuspGeometryParametersAccessor::MaxZ);
    CompoundModelRefModel modelMin = ModelOf(machining, &ConstantCuspGeometryParametersAccessor::MinZ);
    DoubleValue maxZ = modelMax.GetTotalOffset(mcs);
    DoubleValue minZ = modelMin.GetTotalOffset(mcs);
    const auto [autoMin, autoMax] = ConstantCuspStrategyAux::GetMinMaxZ(machining);
    if (!usage(g.MinZ) || g.MinZ->Numeric.GetValue().IsFromSource()) minZ = autoMin;
    if (!usage(g.MaxZ) || g.MaxZ->Numeric.GetValue().IsFromSource()) maxZ = autoMax;
    auto& maxGroup = *g.MaxZ.Get();
    auto& minGroup = *g.MinZ.Get();

    const std::vector<CamGeometryWrap> targets = ConstantCuspStrategyAux::GetTargetElements(machining);
    const int geometry = g.MachiningGeometry.GetValue();
    if (!targets.empty() && usage(g.MaxZ) && usage(g.MinZ) && (geometry == kMesh || geometry == kAngles)) {
        const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
        const DoubleValue targetBottom(box.coord[2], KVUnits::Meter.GetUnit());
        const DoubleValue targetTop(box.coord[5], KVUnits::Meter.GetUnit());
        const kvtypes::Unit* maxUnit = maxGroup.Numeric.GetValue().GetUnit();
        const kvtypes::Unit* minUnit = minGroup.Numeric.GetValue().GetUnit();
        {
            auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
            auto numeric = checker.ForceAssertedParameter(minGroup.Numeric);
            auto total = checker.ForceAssertedParameter(minGroup.TotalOffset);
            if (geometry == kMesh)
                ExpectLessOrEqual(checker, minZ, targetTop,
                                  LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinZGreaterMaxZTargetGeometry",
                                               L"The lower height limit must not lie above the top of the machined "
                                               L"geometry, %ls %ls.",
                                               targetTop, minUnit));
            else
                ExpectLess(checker, minZ, targetTop,
                           LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MinZGreaterEqualMaxZTargetGeometry",
                                        L"The lower height limit must lie below the top of the machined geometry, "
                                        L"%ls %ls.",
                                        targetTop, minUnit));
        }
        auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
        auto numeric = checker.ForceAssertedParameter(maxGroup.Numeric);
        auto total = checker.ForceAssertedParameter(maxGroup.TotalOffset);
        ExpectGreaterOrEqual(checker, maxZ, targetBottom,
                             LimitMessage(L"KavriCAM:MW.Milling.ZLevels.MaxZLessMinZTargetGeometry",
                                          L"The upper height limit must not lie below the bottom of the machined "
                                          L"geometry, %ls %ls.",
                                          targetBottom, maxUnit));
    }

    // Each limit against the other. A limit the user set is checked by its own
    // total and, bound to an object, by its own number against the other limit
    // less the object's fixed offset; a limit taken from the part has no stored
    // number of its own (its parameters keep what was last typed), so the
    // height it resolves to is compared.
    const kvtypes::Unit* unit = DocumentOf(machining).GetLinearUnit();
    const bool ownMax = usage(g.MaxZ) && !g.MaxZ->Numeric.GetValue().IsFromSource();
    const bool ownMin = usage(g.MinZ) && !g.MinZ->Numeric.GetValue().IsFromSource();
    {
        const CString text =
            checker.PrefixForAutoMessages() + ReferenceText(L"%ls >= %ls (%ls %ls)", g.MaxZ, g.MinZ, minZ, unit);
        auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
        if (ownMax) {
            ExpectGreaterOrEqual(checker, maxGroup.TotalOffset, minZ, text);
            const DoubleValue bound = modelMax.GetObject() ? minZ - modelMax.GetFixedOffsetFromGeometry(mcs) : minZ;
            ExpectGreaterOrEqual(checker, maxGroup.Numeric, bound, text);
        } else {
            ExpectGreaterOrEqual(checker, maxZ, minZ, text);
        }
    }
    {
        const CString text =
            checker.PrefixForAutoMessages() + ReferenceText(L"%ls <= %ls (%ls %ls)", g.MinZ, g.MaxZ, maxZ, unit);
        auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
        if (ownMin) {
            ExpectLessOrEqual(checker, minGroup.TotalOffset, maxZ, text);
            const DoubleValue bound = modelMin.GetObject() ? maxZ - modelMin.GetFixedOffsetFromGeometry(mcs) : maxZ;
            ExpectLessOrEqual(checker, minGroup.Numeric, bound, text);
        } else {
            ExpectLessOrEqual(checker, minZ, maxZ, text);
        }
    }
}

// Every pass runs over the whole mesh and is kept until the path is
// written: a stepover that makes more than kMostCuspPasses over the part's
// size makes work and memory without end (0.012 mm on the 120 mm mould ran
// out of 4 GB).
void ConstantCuspValidator::validatePassesOverThePart(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = ConstantCuspStrategy::GetParameters(machining);
    auto& s = *root.Strategy.Get();
    const DoubleValue value = s.MaxStepover.GetValue();
    const double stepover = value.GetValueAs(KVUnits::Millimeter);
    const std::optional<double> size = PartSizeOf(machining);
    if (value.IsFromSource() || !(stepover > 0) || !std::isfinite(stepover) || !size) return;
    const double finest = *size / kMostCuspPasses;
    if (stepover >= finest * (1 - 1e-9)) return;
    const auto shown = [](double v) { return FormatString(L"%.6g", v); };
    auto path = checker.WithParametersPath({&root.Strategy});
    auto scope = checker.ForceAssertedParameter(s.MaxStepover);
    checker.ExpectTrue(false, FormatString(L"%ls is %ls mm: over the part's size, %ls mm, that makes %ls passes, more "
                                           L"than the %ls a constant-cusp finish takes (each runs over the whole "
                                           L"part). Give at least %ls mm.",
                                           NameOf(s.MaxStepover).GetString(), shown(stepover).GetString(),
                                           shown(*size).GetString(), shown(std::ceil(*size / stepover)).GetString(),
                                           shown(kMostCuspPasses).GetString(), shown(finest).GetString()));
}

bool ConstantCuspValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = ConstantCuspStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    ConstantCuspChecker usage(machining);
    const CString none;

    RefuseUncomputedCuspOptions(checker, machining);
    ExpectChosenElements(checker, root.Geometry, g, static_cast<int>(CuspSourceGeometry::Part),
                         ConstantCuspStrategyAux::GetTargetElements(machining));
    if (usage(g.MaxZ) && usage(g.MinZ)) validateAxialLimitations(checker);
    if (usage(g.SafeGap)) ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);
    if (usage(g.FirstLimitAngle)) {
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, g.FirstLimitAngle, Degrees(0.0), none), g.FirstLimitAngle,
                          Degrees(90.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, g.SecondLimitAngle, Degrees(0.0), none), g.SecondLimitAngle,
                          Degrees(90.0), none);
    }

    // The offset the cut tolerance is limited by.
    double offset = 0.0;
    CString offsetName = NameOf(g.RadialOffset);
    if (usage(g.GlobalOffset)) {
        offset = g.GlobalOffset.GetValueAs(KVUnits::Millimeter);
        offsetName = NameOf(g.GlobalOffset);
    } else if (usage(g.RadialOffset)) {
        offset = g.RadialOffset.GetValueAs(KVUnits::Millimeter);
    }
    bool hasTool = false;
    const double d = CF::GetMillingToolDiameter(&machining, hasTool).GetValueAs(Mm());
    const double limit = 0.1 * (std::fabs(offset) + 0.5 * d);
    const CString radiusText = FormatString(L"%ls < 0.1 * (%ls + |%ls|)", NameOf(s.CutTolerance).GetString(),
                                            TranslatedFormat(L"KavriCAM:Tools.Radius", L"tool radius").GetString(),
                                            offsetName.GetString());

    if (usage(s.MultiPassesNumber)) ExpectGreaterOrEqual(checker, s.MultiPassesNumber, IntValue(1), none);
    if (usage(s.MaxStepover)) {
        ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none), s.MaxStepover,
                          Millimetres(kLongest), none);
        validatePassesOverThePart(checker);
    }
    if (usage(s.DepthStep)) {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    if (usage(s.PassesNumberOutside)) ExpectGreaterOrEqual(checker, s.PassesNumberOutside, IntValue(1), none);
    if (usage(s.PassesNumberInside)) ExpectGreaterOrEqual(checker, s.PassesNumberInside, IntValue(1), none);
    if (usage(s.ArcFitTolerance))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.ArcFitTolerance, Number(0.1), none), s.ArcFitTolerance,
                          Number(2.0), none);
    if (usage(s.MachiningAngleInYX))
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.MachiningAngleInYX, Degrees(-180.0), none), s.MachiningAngleInYX,
                          Degrees(180.0), none);
    ExpectGreaterOrEqual(checker, s.CutTolerance, Number(0.0001), none);
    if (usage(s.Layers)) {
        auto& layers = *s.Layers.Get();
        ExpectGreaterOrEqual(checker, layers.LayersNumber, IntValue(1), none);
        ExpectLessOrEqual(ExpectGreater(checker, layers.DepthStep, Millimetres(0.0), none), layers.DepthStep,
                          Millimetres(kLongest), none);
    }
    if (hasTool) ExpectLessOrEqual(checker, s.CutTolerance, Number(limit), radiusText);

    Milling::MillingMachiningRegimesChecker<ConstantCuspStrategy>::Validate(checker, GetContext());

    auto& links = *aux.Links->LinksParameters.Get();
    if (usage(links.GapSize) && !links.GapSize.GetValue().IsFromSource())
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest),
                   none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, Millimetres(0.0), none);
    auto& leads = *aux.LeadInOut.Get();
    for (auto* group : {&leads.LeadIn, &leads.LeadOut}) {
        auto& lead = *group->Get();
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.Length, Millimetres(-kLongest), none), lead.Length,
                          Millimetres(kLongest), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.DirectionAngle, Degrees(0.0), none), lead.DirectionAngle,
                          Degrees(360.0), none);
        ExpectGreater(checker, lead.ArcDiameterAsToolPercent, Number(0.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.InclinationAngle, Degrees(-90.0), none),
                          lead.InclinationAngle, Degrees(90.0), none);
    }
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::TriangleBased
