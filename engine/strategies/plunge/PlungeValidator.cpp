#include "engine/strategies/plunge/PlungeValidator.h"
#include "engine/strategies/milling/MillingTargetElements.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeRoom.h"
#include "engine/strategies/plunge/PlungeSectionInfo.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "engine/strategies/plunge/PlungeStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/task/FormatDouble.h"
#include "kavri/host/Text.h"

#include <cmath>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;
using TriangleBased::InUnit;

namespace {

CompoundModelRefModel ModelOf(Machining& machining, Compound PlungeGeometryParametersAccessor::*member) {
    return CompoundModelRefModel(DocumentOf(machining), false, [&machining, member] {
        auto parameters = PlungeStrategy::GetParameters(machining);
        return *((*parameters.Geometry.Get()).*member).Get();
    });
}

// The section level's members a check of its height is filed on: the number
// and the total offset, each while in use (the checker shows no message on a
// member out of use, and the total counts only with its mode on).
std::vector<BaseValidityChecker::ParametersHolder> AssertSectionLevel(BaseValidityChecker& checker, PlungeChecker& usage,
                                                                      CompoundModelRefParametersAccessor& section) {
    std::vector<BaseValidityChecker::ParametersHolder> held;
    held.reserve(2);
    for (const BaseParameterAccessor* member : {static_cast<const BaseParameterAccessor*>(&section.Numeric),
                                                static_cast<const BaseParameterAccessor*>(&section.TotalOffset)})
        if (usage(*member)) held.push_back(checker.ForceAssertedParameter(*member));
    return held;
}

}  // namespace

std::unique_ptr<ParameterUsageChecker> PlungeValidator::CreateUsageChecker() {
    return std::make_unique<PlungeChecker>(*GetContext().GetMachining());
}

void PlungeValidator::validateAxialLimitations(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = PlungeStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    MCS* mcs = DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true);
    PlungeChecker usage(machining);
    CompoundModelRefModel a = ModelOf(machining, &PlungeGeometryParametersAccessor::MaxZ);
    CompoundModelRefModel b = ModelOf(machining, &PlungeGeometryParametersAccessor::MinZ);
    DoubleValue hMax = a.GetTotalOffset(mcs), hMin = b.GetTotalOffset(mcs);
    const auto [zMin, zMax] = PlungeStrategyAux::GetMinMaxZ(machining);
    const bool ownMin = usage(g.MinZ) && !g.MinZ->Numeric.GetValue().IsFromSource();
    const bool ownMax = usage(g.MaxZ) && !g.MaxZ->Numeric.GetValue().IsFromSource();
    if (!ownMin) hMin = zMin;
    if (!ownMax) hMax = zMax;
    // A limit taken from the part has no stored number of its own (its
    // parameters keep what was last typed): the height it resolves to is
    // compared. Heights are written in the document's length unit.
    const kvtypes::Unit* unit = DocumentOf(machining).GetLinearUnit();
    {
        auto path = checker.WithParametersPath({&root.Geometry, &g.MaxZ});
        const CString message = checker.PrefixForAutoMessages() +
                                FormatString(L"%ls >= %ls (%ls %ls)", NameOf(g.MaxZ).GetString(), NameOf(g.MinZ).GetString(),
                                             InUnit(hMin, unit).GetString(), UnitName(unit).GetString());
        if (ownMax) {
            ExpectGreaterOrEqual(checker, g.MaxZ->TotalOffset, hMin, message);
            ExpectGreaterOrEqual(checker, g.MaxZ->Numeric, a.GetObject() ? hMin - a.GetFixedOffsetFromGeometry(mcs) : hMin,
                                 message);
        } else {
            ExpectGreaterOrEqual(checker, hMax, hMin, message);
        }
    }
    {
        auto path = checker.WithParametersPath({&root.Geometry, &g.MinZ});
        const CString message = checker.PrefixForAutoMessages() +
                                FormatString(L"%ls <= %ls (%ls %ls)", NameOf(g.MinZ).GetString(), NameOf(g.MaxZ).GetString(),
                                             InUnit(hMax, unit).GetString(), UnitName(unit).GetString());
        if (ownMin) {
            ExpectLessOrEqual(checker, g.MinZ->TotalOffset, hMax, message);
            ExpectLessOrEqual(checker, g.MinZ->Numeric, b.GetObject() ? hMax - b.GetFixedOffsetFromGeometry(mcs) : hMax,
                              message);
        } else {
            ExpectLessOrEqual(checker, hMin, hMax, message);
        }
    }
}

bool PlungeValidator::Validate(BaseValidityChecker& checker) const {
    Machining* machining = GetContext().GetMachining();
    if (!machining || !machining->GetDocument()) return false;
    auto root = PlungeStrategy::GetParameters(*machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    const DirectGeometryAccessor geometries(&machining->GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Stock* stock = geometries.GetStock(true);
    PlungeChecker usage(*machining);
    PlungeDefaultGetter defaults(*machining);
    bool hasTool = false;
    const DoubleValue diameter = CF::GetMillingToolDiameter(machining, hasTool);
    const CString none;
    ExpectChosenElements(checker, root.Geometry, g, static_cast<int>(PlungeSourceGeometry::Part),
                         PlungeStrategyAux::GetTargetElements(*machining));
    const CString mm = UnitName(Mm());

    {
        auto geometryPath = checker.PushParametersPath(root.Geometry);
        if (auto points = g.PreliminarilyDrillingPoints.GetCollection()) {
            int i = 0;
            for (const auto& point : points) {
                const int n = i + 1;
                auto itemPath = checker.PushParametersPath(g.PreliminarilyDrillingPoints, i++);
                if (!point) continue;
                const CString diameterText =
                    FormatString(L"%ls \u2265 %.4f %ls",
                                 FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.HoleDiameterShouldBe",
                                                      L"Hole %i: the diameter should be").GetString(), n).GetString(),
                                 0.0, mm.GetString());
                ExpectGreaterOrEqual(checker, point->Diameter, Millimetres(0.0), diameterText);
                const CString depthText =
                    FormatString(L"%ls \u2265 %.4f %ls",
                                 FormatString(TranslatedFormat(L"KavriCAM:MW.HoleMaking.HoleDepthShouldBe",
                                                      L"Hole %i: the depth should be").GetString(), n).GetString(),
                                 0.0, mm.GetString());
                ExpectGreaterOrEqual(checker, point->Depth, Millimetres(0.0), depthText);
            }
        }
        if (usage(g.MaxZ) && usage(g.MinZ)) validateAxialLimitations(checker);
        ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter), none);
        if (s.Strategy.GetValue() == static_cast<int>(PlungeStrategyKind::Rough))
            checker.ExpectTrue(stock != nullptr,
                               TranslatedFormat(L"KavriCAM:MW.Plunge.Validator.NoStock",
                                       L"Plunge roughing needs a stock: add a stock to the job, or choose the profile "
                                       L"strategy."));
        if (!g.MaxStepover.GetValue().IsFromSource())
            ExpectLessOrEqual(ExpectGreater(checker, g.MaxStepover, Millimetres(0.0), none), g.MaxStepover,
                              hasTool ? diameter : Millimetres(kLongest), none);
    }

    DoubleValue level = ModelOf(*machining, &PlungeGeometryParametersAccessor::SectionLevel).GetTotalOffset(mcs);
    if (g.SectionLevel->Numeric.GetValue().IsFromSource())
        level = defaults.GetDefaultValue(g.SectionLevel).AsDoubleValue();
    // The one section's height, while it counts (layer by layer it takes none).
    if (usage(g.SectionLevel) && usage(g.StockAllowedExpansion) && stock)
        checker.ExpectTrue(level.GetValueAs(Mm()) - CF::GetMaxZ(*stock, mcs).GetValueAs(Mm()) < -1e-8,
                           TranslatedFormat(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.UseStock.IncorrectSectionLevel",
                                   L"The section level must lie below the top of the stock."));
    ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter), none);

    std::vector<CamGeometryWrap> targets = PlungeStrategyAux::GetTargetElements(*machining);
    auto kinds = CF::GetCountTypes(targets);
    const auto has = [&kinds](int kind) { return kinds.count(static_cast<ElemTypes>(kind)) > 0; };
    // Only while the one section counts: the layers' own sections take no level.
    if (usage(g.SectionLevel) && (has(0) || has(1) || has(2) || has(3)) &&
        !(has(4) || has(5) || has(6) || has(7) || has(8))) {
        const PK_BOX_s box = CF::GetBoundBox(targets, mcs);
        const DoubleValue zMax(box.coord[5], KVUnits::Meter), zMin(box.coord[2], KVUnits::Meter);
        const kvtypes::Unit* unit = g.SectionLevel->Numeric.GetValue().GetUnit();
        const auto text = [unit](const wchar_t* key, const wchar_t* fallback, const DoubleValue& z) {
            return FormatString(TranslatedFormat(key, fallback).GetString(),
                                FormatDouble(unit ? z.GetValueAs(unit) : z.GetValue(), 4, true).GetString(),
                                UnitName(unit).GetString());
        };
        auto& section = *g.SectionLevel.Get();
        {
            auto path = checker.WithParametersPath({&root.Geometry, &g.SectionLevel});
            auto asserted = AssertSectionLevel(checker, usage, section);
            ExpectLess(checker, level, zMax,
                       text(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.IncorrectSectionLevelMaxZ",
                            L"The section level must lie below the top of the machined geometry (%ls %ls).", zMax));
        }
        {
            auto path = checker.WithParametersPath({&root.Geometry, &g.SectionLevel});
            auto asserted = AssertSectionLevel(checker, usage, section);
            ExpectGreaterOrEqual(checker, level, zMin,
                                 text(L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.SectionLevel.IncorrectSectionLevelMinZ",
                                      L"The section level must not lie below the bottom of the machined geometry (%ls %ls).",
                                      zMin));
        }
    }

    if (!s.StepAlongTrajectory.GetValue().IsFromSource()) {
        ExpectGreater(checker, s.StepAlongTrajectory, DoubleValue(0.0, KVUnits::Meter), none);
        if (hasTool) ExpectLessOrEqual(checker, s.StepAlongTrajectory, diameter / 2.0, none);
    }
    ExpectLessOrEqual(ExpectGreater(ExpectLessOrEqual(ExpectGreater(checker, s.ClimbStepoverPercentage, Number(0.0), none),
                                                      s.ClimbStepoverPercentage, Number(100.0), none),
                                    s.ConventionalStepoverPercentage, Number(0.0), none),
                      s.ConventionalStepoverPercentage, Number(100.0), none);
    ExpectGreaterOrEqual(checker, s.LayersNumber, IntValue(1), none);
    {
        auto unitMode = checker.WithRightSideForUnit(true);
        ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none);
        ExpectLessOrEqual(checker, s.DepthStep, Millimetres(kLongest), none);
    }
    ExpectGreaterOrEqual(checker, s.CutTolerance, Number(0.0001), none);
    {
        double offset = 0.0;
        CString offsetName;
        if (usage(g.GlobalOffset)) {
            offset = g.GlobalOffset.GetValueAs(Mm());
            offsetName = NameOf(g.GlobalOffset);
        } else {
            offsetName = NameOf(g.RadialOffset);
            if (usage(g.RadialOffset)) offset = g.RadialOffset.GetValueAs(Mm());
        }
        const CString message =
            FormatString(L"%ls < 0.1 * (%ls + |%ls|)", NameOf(s.CutTolerance).GetString(),
                         Kavri::I18n::Translate(L"KavriCAM:Tools.Radius").GetString(), offsetName.GetString());
        if (hasTool)
            ExpectLessOrEqual(checker, s.CutTolerance, Number(0.1 * (std::fabs(offset) + 0.5 * diameter.GetValueAs(Mm()))),
                              message);
    }
    Milling::MillingMachiningRegimesChecker<PlungeStrategy>::Validate(checker, MachiningGetterWrap(machining));

    auto& links = *aux.Links->LinksParameters.Get();
    if (usage(links.GapSize) && !links.GapSize.GetValue().IsFromSource())
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest), none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, DoubleValue(0.0, KVUnits::Meter), none);
    ExpectGreaterOrEqual(checker, links.MaxTransitionDistance, Number(0.0), none);
    auto& leads = *aux.LeadInOut.Get();
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, leads.LeadIn->Length, Millimetres(0.0), none), leads.LeadIn->Length,
                      Millimetres(kLongest), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, leads.LeadOut->Length, Millimetres(0.0), none), leads.LeadOut->Length,
                      Millimetres(kLongest), none);
    // The layers the calculation cuts the range into, refused here in the
    // words the calculation would log, once the values they come from hold.
    if (checker.IsValid()) {
        const PlungeSectionInfo layers = PlungeSectionInfo::Create(*machining);
        checker.ExpectTrue(layers.error.IsEmpty(), layers.error);
    }
    // Where no layer's fill passes leave the tool room, the calculation makes
    // no path: said here on the value that places the sections.
    if (checker.IsValid())
        if (const std::optional<PlungeNoRoom> none = FindPlungeWithoutRoom(*machining)) {
            if (none->eachLayer) {
                auto path = checker.WithParametersPath({&root.Strategy});
                auto scope = checker.ForceAssertedParameter(s.CalculateByDepth.GetValue()
                                                                ? static_cast<const BaseParameterAccessor&>(s.DepthStep)
                                                                : s.LayersNumber);
                checker.ExpectTrue(false, none->message);
            } else {
                auto path = checker.WithParametersPath({&root.Geometry, &g.SectionLevel});
                auto asserted = AssertSectionLevel(checker, usage, *g.SectionLevel.Get());
                checker.ExpectTrue(false, none->message);
            }
        }
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Plunge
