#include "AdaptiveJudge.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <sstream>

#include "ExactEngagement.h"
#include "PocketGenerator.h"

namespace Calc2D {

using namespace Kavri::Testing;

mwGeoLib Adaptive(const Shape& shape) {
    std::vector<mwCurve> curves;
    for (const auto& loop : shape.loops) curves.push_back(Polygon(loop, shape.inputs.top));
    mwGeoLib geo = Make(shape.inputs, curves);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetRoughType(2);
    mp.SetStockRemain(shape.allowance);
    // A helix of 4 mm diameter.
    auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetRampType(1);
    tm.SetRampLengthPercent(400.0 / shape.inputs.toolDiameter);
    tm.SetUseMinRampDiameterFlg(shape.minHelixPercent > 0);
    tm.SetMinRampDiameterPercent(shape.minHelixPercent);
    tm.SetAdaptiveRoughingMaximalLinkRadiusFlg(shape.linkRadius > 0);
    tm.SetAdaptiveRoughingMaximalLinkRadius(shape.linkRadius);
    tm.SetAdaptiveRoughingLinkLengthThresholdFactor(shape.linkThresholdFactor);
    tm.SetAdaptiveRoughingLinksSafeDistanceFlg(shape.linkSafeDistance > 0);
    tm.SetAdaptiveRoughingLinksSafeDistance(shape.linkSafeDistance);
    mp.GetLinkParams().GetGapsAlongCut().GetLargeMoveHandling().SetAction(shape.longLinkAction);
    if (!shape.stock.empty()) {
        mwCurvArray stock;
        stock.AddCurve(Polygon(shape.stock, shape.inputs.top));
        geo.SetStock2dContainment(stock);
        // The tool may go a tool diameter beyond the stock.
        mp.GetCollCtrlOpStockParams().SetStockDefTolerance(shape.inputs.toolDiameter);
    }
    return geo;
}

bool OpenPocket(const Shape& shape) { return !shape.stock.empty() && shape.inputs.cuttingSide == 1; }

// The material round a boss (within its stock), or the pocket the walls
// bound (open pockets: the walls only; the stock is clipped off where needed).
Region MaterialOf(const Shape& shape) {
    Region r;
    if (!shape.stock.empty() && !OpenPocket(shape)) r.polygons.push_back(shape.stock);
    for (const auto& loop : shape.loops) r.polygons.push_back(loop);
    return r;
}

namespace {

// The region within the stock of an open pocket (each polygon clipped to it:
// even-odd, the parity within the stock stays).
Region WithinStock(const Shape& shape, Region r) {
    if (!OpenPocket(shape)) return r;
    Region out;
    for (const auto& polygon : r.polygons)
        if (auto clipped = ClipToConvex(polygon, shape.stock); clipped.size() >= 3) out.polygons.push_back(std::move(clipped));
    return out;
}

}  // namespace

// The two-axis checks of a shape's path: within the walls and allowance,
// covered, steps kept, climbing along the walls.
TwoAxisCheckOptions PlaneChecks(const Shape& shape) {
    TwoAxisCheckOptions plane = TwoAxisRules(shape.inputs, MaterialOf(shape));
    plane.allowance = shape.allowance;
    plane.corners = shape.corners;
    return plane;
}

// The engagement measured on the stock the path removes: what the tool
// reaches within the walls and allowance, judged everywhere (square corners
// too: the tool takes them in loops, not in a run into them).
EngagementOptions EngagementChecks(const Shape& shape) {
    EngagementOptions e;
    e.toolRadius = shape.inputs.toolDiameter / 2;
    e.material = WithinStock(shape, ReachableArea(MaterialOf(shape), e.toolRadius, shape.allowance, 0.01));
    e.top = shape.inputs.top;
    e.tolerance = shape.inputs.tolerance;
    return e;
}

// The whole path's length: working moves, links, approaches and retracts.
double PathLength(const StageList& stages) {
    double length = 0;
    for (const PathMove& m : WalkMoves(stages))
        if (m.placed)
            length += std::hypot(m.source->point.x - m.start.x, m.source->point.y - m.start.y, m.source->point.z - m.start.z);
    return length;
}

std::string JudgeAdaptiveClearing(const Shape& shape) {
    const Inputs& s = shape.inputs;
    mwGeoLib geo = Adaptive(shape);
    const StageList stages = Stages(Calc(geo));
    std::ostringstream out;
    TwoAxisCheckOptions plane = PlaneChecks(shape);
    // The tool may leave the stock on its open side: held inside a wider area
    // (which has the walls), covering the stock.
    if (!shape.stock.empty() && !OpenPocket(shape)) plane.climb = std::nullopt;
    if (OpenPocket(shape)) {
        plane.coverage = false;
        // (Beyond the stock's edge its outline is no wall.)
        plane.wallsWithin = Region{{shape.stock}};
    }
    std::vector<TwoAxisFault> faults = CheckTwoAxisPath(stages, plane);
    if (OpenPocket(shape)) {
        // Within the walls above; the area within the stock covered (its edge
        // across the pocket is no wall).
        TwoAxisCheckOptions within = PlaneChecks(shape);
        within.area = WithinStock(shape, within.area);
        within.climb = std::nullopt;
        auto uncovered = CheckTwoAxisPath(stages, within);
        std::erase_if(uncovered, [](const TwoAxisFault& f) { return f.rule == "outside"; });
        faults.insert(faults.end(), uncovered.begin(), uncovered.end());
    } else if (!shape.stock.empty()) {
        std::erase_if(faults, [](const TwoAxisFault& f) { return f.rule == "outside"; });
        plane.climb = true;
        plane.area.polygons.front() = {{-100, -100}, {200, -100}, {200, 200}, {-100, 200}};
        plane.coverage = false;
        const auto outside = CheckTwoAxisPath(stages, plane);
        faults.insert(faults.end(), outside.begin(), outside.end());
    }
    if (!faults.empty()) out << DescribeTwoAxisFaults(faults).substr(0, 2000) << "\n";

    const EngagementOptions e = EngagementChecks(shape);
    const EngagementReport report = MeasureEngagement(stages, e);
    const double limit = 1.1 * StraightCutAngleDeg(s.stepover, e.toolRadius);
    if (const int over = report.CountOver(limit))
        out << over << " places over " << limit << " deg, the worst " << report.maxAngleDeg << " deg at stage "
            << report.worstStage << " (" << report.worstAt.x << ", " << report.worstAt.y << ")\n";
    // A link that grazes what is left reads a few degrees; one through material far more.
    if (report.maxLinkAngleDeg > 5.0)
        out << "a link cuts " << report.maxLinkAngleDeg << " deg at stage " << report.worstLinkStage << " ("
            << report.worstLinkAt.x << ", " << report.worstLinkAt.y << ")\n";
    if (report.plunges > 0) out << report.plunges << " plunges, the first at stage " << report.firstPlungeStage << "\n";
    if (shape.longest > 0 && PathLength(stages) > shape.longest)
        out << "the path is " << PathLength(stages) << " mm long, over " << shape.longest << "\n";
    if (report.rapids > 0) out << report.rapids << " rapids in material, the first at stage " << report.firstRapidStage << "\n";
    return out.str();
}

std::string JudgeGeneratedPocket(unsigned seed) {
    Inputs bench;
    bench.pattern = 1;
    bench.bottom = -5;
    bench.depthStep = 5;
    bench.tolerance = 0.1;
    const GeneratedPocket generated = GeneratePocket(seed, bench.toolDiameter);
    Shape shape{generated.name, generated.loops, bench};
    shape.inputs.stepover = generated.stepoverShare * bench.toolDiameter;
    shape.stock = generated.stock;
    std::string verdict;
    if (const std::string adaptive = JudgeAdaptiveClearing(shape); !adaptive.empty())
        verdict += generated.name + ", adaptive: " + adaptive;

    std::vector<mwCurve> curves;
    for (const auto& loop : shape.loops) curves.push_back(Polygon(loop, shape.inputs.top));
    Shape asOffsets = shape;
    asOffsets.inputs.stepover = 0.5 * bench.toolDiameter;
    mwGeoLib geo = Make(asOffsets.inputs, curves);
    if (OpenPocket(shape)) {
        mwCurvArray stock;
        stock.AddCurve(Polygon(shape.stock, shape.inputs.top));
        geo.SetStock2dContainment(stock);
    }
    TwoAxisCheckOptions offsetChecks = PlaneChecks(asOffsets);
    offsetChecks.area = WithinStock(shape, offsetChecks.area);
    // (The stock's edge across an open pocket is no wall the offsets climb along.)
    if (OpenPocket(shape)) offsetChecks.climb = std::nullopt;
    const auto faults = CheckTwoAxisPath(Stages(Calc(geo)), offsetChecks);
    if (!faults.empty()) verdict += generated.name + ", offsets: " + DescribeTwoAxisFaults(faults).substr(0, 2000) + "\n";
    return verdict;
}

std::vector<UncutPlace> NamedPlaces(const std::vector<std::wstring>& warnings, const std::wstring& what) {
    std::vector<UncutPlace> places;
    for (const std::wstring& w : warnings) {
        if (w.find(what) == std::wstring::npos) continue;
        for (std::size_t at = w.find(L"round X = "); at != std::wstring::npos; at = w.find(L"round X = ", at + 1)) {
            UncutPlace u;
            if (std::swscanf(w.c_str() + at, L"round X = %lf mm, Y = %lf mm (%lf mm across)", &u.x, &u.y, &u.across) == 3)
                places.push_back(u);
        }
        if (w.find(L"more places") != std::wstring::npos) places.push_back({0, 0, 0, true});
    }
    return places;
}

std::vector<UncutPlace> UncutPlaces(const std::vector<std::wstring>& warnings) {
    return NamedPlaces(warnings, L"the floor is left uncut");
}

std::string JudgeGeneratedOutline(unsigned seed, double step, bool all, double* worstShare) {
    return JudgeOutline(GenerateOutline(seed, Inputs{}.toolDiameter), step, all, worstShare);
}

std::string JudgeOutline(const GeneratedPocket& generated, double step, bool all, double* worstShare,
                         std::vector<UncutPlace>* namedPlaces, std::vector<UncutPlace>* widePlaces) {
    Inputs inputs;
    inputs.pattern = 1;
    inputs.bottom = -4;
    inputs.depthStep = 4;
    Shape shape{generated.name, generated.loops, inputs};
    shape.inputs.stepover = generated.stepoverShare * inputs.toolDiameter;
    mwGeoLib geo = Adaptive(shape);
    std::vector<std::wstring> warnings;
    const StageList stages = Stages(Calc(geo, &warnings));
    std::ostringstream out;
    TwoAxisCheckOptions plane = PlaneChecks(shape);
    plane.coverage = all;
    std::vector<TwoAxisFault> faults = CheckTwoAxisPath(stages, plane);
    // Floor left uncut is a fault unless a warning names the place.
    const std::vector<UncutPlace> named = UncutPlaces(warnings);
    if (namedPlaces) *namedPlaces = named;
    std::erase_if(faults, [&](const TwoAxisFault& f) {
        return f.rule == "uncovered" && std::any_of(named.begin(), named.end(), [&](const UncutPlace& u) {
                   return u.more || std::hypot(f.position.x - u.x, f.position.y - u.y) <= u.across / 2 + 1.0;
               });
    });
    if (!faults.empty()) out << DescribeTwoAxisFaults(faults).substr(0, 1000) << "\n";

    ExactEngagementOptions e;
    e.area = MaterialOf(shape);
    e.toolRadius = inputs.toolDiameter / 2;
    e.allowance = shape.allowance;
    e.top = inputs.top;
    e.step = step;
    const ExactEngagementReport report = MeasureExactEngagement(stages, e);
    const double bound = 1.1 * StraightCutAngleDeg(shape.inputs.stepover, e.toolRadius);
    const std::vector<UncutPlace> wide = NamedPlaces(warnings, L"cuts wider than the stepover allows");
    if (widePlaces) *widePlaces = wide;
    // A channel too narrow for a loop is cut at up to full width where a
    // warning names the place (the tool's disc reaching it).
    const auto excused = [&](const P3& at) {
        return std::any_of(wide.begin(), wide.end(), [&](const UncutPlace& u) {
            return u.more || std::hypot(at.x - u.x, at.y - u.y) <= u.across / 2 + e.toolRadius;
        });
    };
    for (const ExactEngagementPlace& place : report.WorstStretches(bound)) {
        if (excused(place.at)) continue;
        out << "bites " << place.angleDeg << " deg (bound " << bound << ") at stage " << place.stage << " ("
            << place.at.x << ", " << place.at.y << ")\n";
    }
    // A link at the level may graze what the passes left along a wall or in
    // a corner (a few hundredths thick reads several degrees, measured
    // exactly); it must cut no more than the bound lets a pass cut.
    if (all && report.worstLink.angleDeg > bound)
        out << "a link cuts " << report.worstLink.angleDeg << " deg at stage " << report.worstLink.stage << " ("
            << report.worstLink.at.x << ", " << report.worstLink.at.y << ")\n";
    if (worstShare) {
        *worstShare = 0;
        for (const ExactEngagementPlace& place : report.places)
            if (place.angleDeg / bound > *worstShare && !excused(place.at)) *worstShare = place.angleDeg / bound;
    }
    const std::string verdict = out.str();
    return verdict.empty() ? verdict : generated.name + ", adaptive: " + verdict;
}

}  // namespace Calc2D
