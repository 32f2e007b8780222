#include "engine/strategies/wireframe/ThreeAxisProfileValidator.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "engine/task/FormatDouble.h"
#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileConversion.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileMaterial.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

std::unique_ptr<ParameterUsageChecker> ThreeAxisProfileValidator::CreateUsageChecker() {
    return std::make_unique<ThreeAxisProfileChecker>(*GetContext().GetMachining());
}

namespace {
// The tool's tip along the curve, its axis beside the curve on the machining
// side: left or right of its way, outside or inside a closed loop.
std::vector<SpacePoint> TipsBeside(const std::vector<SpacePoint>& curve, int side, double radius) {
    if (curve.size() < 2) return curve;
    double area = 0;
    for (std::size_t k = 1; k < curve.size(); ++k) area += curve[k - 1].x * curve[k].y - curve[k].x * curve[k - 1].y;
    const bool closed = std::hypot(curve.front().x - curve.back().x, curve.front().y - curve.back().y) < 1e-3;
    int left = 0;  // 1 the tool left of the way, -1 right of it
    if (side == static_cast<int>(ThreeAxisMachiningSide::Left)) left = 1;
    if (side == static_cast<int>(ThreeAxisMachiningSide::Right)) left = -1;
    // Left of a counter-clockwise loop is its inside.
    if (closed && side == static_cast<int>(ThreeAxisMachiningSide::Inside)) left = area > 0 ? 1 : -1;
    if (closed && side == static_cast<int>(ThreeAxisMachiningSide::Outside)) left = area > 0 ? -1 : 1;
    std::vector<SpacePoint> tips;
    for (std::size_t k = 0; k < curve.size(); ++k) {
        const SpacePoint& a = curve[k == 0 ? 0 : k - 1];
        const SpacePoint& b = curve[k == 0 ? 1 : k];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        if (left == 0 || !(length > 1e-9)) {
            tips.push_back(curve[k]);
            continue;
        }
        tips.push_back({curve[k].x - left * radius * dy / length, curve[k].y + left * radius * dx / length, curve[k].z});
    }
    return tips;
}

// The tool's corner radius: a ball's is its radius, a flat end's none.
double CornerRadiusOf(Tool* tool, double radius) {
    if (ToolAccessorOf<Tools2::SphereMillParametersAccessor>(tool)) return radius;
    if (auto bull = ToolAccessorOf<Tools2::BullnoseMillParametersAccessor>(tool))
        return bull->CornerRadius.GetValue().GetValueAs(Mm());
    return 0;
}

// Without the gouge check the tool follows the curves wherever the part is:
// warns of the deepest it goes into the part, and where.
void WarnWhereToolGoesIntoPart(BaseValidityChecker& checker, Machining& machining, double diameter) {
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    if (!access.GetPart(true) || !(diameter > 0)) return;
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    NurbsConverter nurbs(context, geoLib);
    const ThreeAxis::DriveCurvesInput input = ThreeAxis::DriveCurvesInputOf(machining, nurbs);
    const ThreeAxis::DriveCurvesResult drive = ThreeAxis::BuildDriveCurves(input);
    if (!drive.curves || drive.curves->Size() == 0) return;
    const double tolerance = std::max(0.01, root.Strategy->CutTolerance.GetValue().GetValueAs(Mm()));
    ToolAtSpots tool;
    tool.radius = diameter / 2;
    tool.cornerRadius = CornerRadiusOf(machining.GetTool().GetReferencedTool(), tool.radius);
    for (const auto& curve : SampleCurvePoints(*drive.curves, std::max(0.25, tool.radius / 4))) {
        const std::vector<SpacePoint> tips = TipsBeside(curve, input.machiningSide, tool.radius);
        tool.spots.insert(tool.spots.end(), tips.begin(), tips.end());
    }
    const PK_BOX_s box = CF::GetBoundBox(input.partGeometries, access.GetMCS(true));
    const double top = box.coord[5] * 1000;
    const auto depth = DeepestInPart(machining, nurbs, tool, top, tolerance);
    if (!depth) return;
    const CString text = TranslatedFormat(
        L"KavriCAM:MW.Wireframe.ThreeAxisProfileGeometry.GougeCheck.ToolGoesIntoPart",
        L"The tool goes %ls mm into the part where its tip is at X %ls, Y %ls, Z %ls mm: passes that follow the "
        L"curves cut it there. Turn the gouge check on: it keeps the tool off the part.");
    auto path = checker.WithParametersPath({&root.Geometry});
    auto asserted = checker.ForceAssertedParameter(root.Geometry->GougeCheck);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(text.GetString(), FormatDouble(depth->millimetres, 2, true).GetString(),
                                           FormatDouble(depth->tip.x, 3, true).GetString(),
                                           FormatDouble(depth->tip.y, 3, true).GetString(),
                                           FormatDouble(depth->tip.z, 3, true).GetString()));
}

// Curves following needs a curve or edge to follow: the part's wires when the
// part is the source, else the chosen elements. Without one the calculation
// would only find there is nothing to follow after it was sent.
void ExpectSomethingToFollow(BaseValidityChecker& checker, Machining& machining) {
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    NurbsConverter nurbs(context, geoLib);
    if (!ThreeAxis::DriveCurvesInputOf(machining, nurbs).targets.empty()) return;
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    const bool fromPart = g.SourceGeometry.GetValue() == static_cast<int>(ThreeAxisSourceGeometry::Part);
    auto path = checker.WithParametersPath({&root.Geometry});
    auto asserted = checker.ForceAssertedParameter(g.SourceGeometry);
    checker.ExpectTrue(false, fromPart ? TranslatedFormat(L"KavriCAM:MW.Wireframe.ThreeAxisProfileGeometry.NoPartCurves",
                                                          L"The part holds no curve or edge to follow: choose the "
                                                          L"edges or curves to follow as the geometry.")
                                       : TranslatedFormat(L"KavriCAM:MW.Wireframe.ThreeAxisProfileGeometry.NoChosenCurves",
                                                          L"The geometry is taken from chosen elements, and none is "
                                                          L"chosen: pick the edges or curves to follow, or follow the "
                                                          L"part's."));
}
}  // namespace

bool ThreeAxisProfileValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.ProfileAuxiliaryTransformation.Get();
    ThreeAxisProfileChecker usage(machining);
    const CString none;
    ExpectSomethingToFollow(checker, machining);

    // The tolerance limit: a tenth of the tool radius plus the radial offset.
    bool hasTool = false;
    const DoubleValue diameter = CF::GetMillingToolDiameter(&machining, hasTool);
    const double radial = usage(g.RadialOffset) ? g.RadialOffset.GetAbsValue().GetValueAs(Mm()) : 0.0;
    const double limit = 0.1 * (diameter.GetValueAs(Mm()) * 0.5 + radial);
    const CString message = FormatString(L"%ls < 0.1 * (%ls + |%ls|)", NameOf(s.CutTolerance).GetString(),
                                         Kavri::I18n::Translate(L"KavriCAM:Tools.Radius").GetString(),
                                         NameOf(g.RadialOffset).GetString());

    ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none), s.MaxStepover,
                      Millimetres(kLongest), none);
    ExpectGreaterOrEqual(checker, s.MultiPassesNumber, IntValue(1), none);
    ExpectGreaterOrEqual(checker, s.LayersNumber, IntValue(1), none);
    {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.ArcFitTolerance, Number(0.1), none), s.ArcFitTolerance,
                      Number(2.0), none);
    ExpectGreaterOrEqual(checker, s.CutTolerance, Number(0.0001), none);
    if (hasTool) {
        ExpectLessOrEqual(checker, s.CutTolerance, Number(limit), message);
        ExpectLessOrEqual(checker, s.MaxStepover, diameter, none);
    }

    Milling::MillingMachiningRegimesChecker<ThreeAxisProfileStrategy>::Validate(checker, GetContext());

    auto& links = *aux.LinksParameters.Get();
    if (usage(links.GapSize) && !links.GapSize.GetValue().IsFromSource())
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest),
                   none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, Millimetres(0.0), none);

    auto& leads = *aux.LeadInOut.Get();
    for (auto* lead : {leads.LeadIn.Get(), leads.LeadOut.Get()}) {
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->Length, Millimetres(-kLongest), none), lead->Length,
                          Millimetres(kLongest), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->DirectionAngle, Degrees(0.0), none), lead->DirectionAngle,
                          Degrees(360.0), none);
        ExpectGreater(checker, lead->ArcDiameterAsToolPercent, Number(0.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->InclinationAngle, Degrees(-90.0), none),
                          lead->InclinationAngle, Degrees(90.0), none);
    }
    if (checker.IsValid() && !g.GougeCheck.GetValue()) WarnWhereToolGoesIntoPart(checker, machining, diameter.GetValueAs(Mm()));
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Wireframe
