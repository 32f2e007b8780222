#include "Fixtures2D.h"

#include <numbers>
#include <utility>

namespace Calc2D {

using Kavri::Testing::CheckStage;
using Kavri::Testing::P2;
using Kavri::Testing::StageList;

mwCurve Polyline(const std::vector<P2>& points, double z) {
    mwCurve out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        mwCurve piece = mwGeos2Nurbs::Convert(
            geoDef::mwTSegment<double>{P(points[i].x, points[i].y, z), P(points[i + 1].x, points[i + 1].y, z)});
        out = out.IsEmpty() ? piece : out + piece;
    }
    return out;
}

mwCurve Polygon(const std::vector<P2>& corners, double z) {
    std::vector<P2> closed = corners;
    closed.push_back(corners.front());
    return Polyline(closed, z);
}

mwCurve Circle(double cx, double cy, double r, double z) {
    const P s(cx + r, cy, z);
    return mwGeos2Nurbs::Convert(geoDef::mwTArcCircle<double>{s, s, P(cx, cy, z), P(0, 0, 1), r, 1});
}

void SetFeedsAndPlanes(mw5axParams& mp, double clearance) {
    mp.SetFeedRate(1000);
    mp.SetPlungeFeedRate(300);
    mp.SetRapidFeedrate(10000);
    mp.GetLinkParams().SetClearancePlaneHeight(clearance);
    mp.GetLinkParams().SetApproachFeedPlaneIncremental(1);
    mp.GetLinkParams().SetRetractFeedPlaneIncremental(1);
}

mwGeoLib Make(const Inputs& s, const std::vector<mwCurve>& curves) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetToolAxisControlParams().SetCurOutputType(2);
    mp.GetTpCalcMethodsParams().SetMethod(3);
    auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetPattern(s.pattern);
    wf.SetCuttingSide(s.cuttingSide);
    wf.GetMachiningAreaHeightsParams().SetHeightsType(1);
    wf.GetMachiningAreaHeightsParams().SetStartHeight(s.top);
    wf.GetMachiningAreaHeightsParams().SetEndHeight(s.bottom);
    wf.GetMachiningAreaHeightsParams().SetCurveHeight(s.bottom);
    wf.GetMachiningAreaRoughingParams().SetDepthStep(s.depthStep);
    wf.GetMachiningAreaRoughingParams().SetDepthStepMode(0);
    mp.SetMaxStepoverDistance(s.stepover);
    mp.SetCutTolerance(s.tolerance);
    mp.SetMachDirForOneWay(2);
    SetFeedsAndPlanes(mp, s.clearance);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(s.toolDiameter, {}, 20, 60, {}, 1)));
    mwCurvArray arr;
    for (const auto& c : curves) arr.AddCurve(c);
    geo.SetDriveCurves(arr);
    return geo;
}

cadcam::mwToolPath Calc(mwGeoLib& geo, std::vector<std::wstring>* warnings) {
    mwGeoLib::mwCollisionsReport report(0);
    cadcam::mwToolPath path = geo.CalcToolPath(report, false);
    if (warnings) warnings->assign(report.GetCollisions().begin(), report.GetCollisions().end());
    return path;
}

namespace {
// Kernel section types to the host's section numbers.
int HostSection(int type) {
    switch (type) {
        case 0: return 1;   // approach
        case 1: return 2;   // lead-in
        case 4: return 7;   // lead-out
        case 5: return 6;   // retract
        case -1: return 4;  // working
        default: return 5;  // links
    }
}
CheckStage At(const char* kind, const P& p) {
    CheckStage s;
    s.kind = kind;
    s.point = {p.x(), p.y(), p.z()};
    return s;
}
}  // namespace

StageList Stages(const cadcam::mwToolPath& path, bool arcs) {
    StageList out;
    bool first = true, rapid = false;
    double feed = -1;  // of the last feed move, as the host hears of each change
    for (const auto& section : path.GetAllSections()) {
        int type = -1;
        if (auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) type = l->GetSectionType();
        CheckStage begin;
        begin.kind = "SectionBegin";
        begin.section = HostSection(type);
        out.stages.push_back(begin);
        for (const auto& fit : section->GetFits()) {
            // An arc fit is one arc to its last move's end.
            const auto* arc = arcs ? dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()) : nullptr;
            for (const auto& m : fit->GetMoves()) {
                if (first) {
                    out.stages.push_back(At("MoveFrom3D", m->GetPosition()));
                    first = false;
                    continue;
                }
                if (m->IsRapidMove() != rapid || (!rapid && m->GetFeedRate() != feed)) {
                    rapid = m->IsRapidMove();
                    feed = rapid ? -1 : m->GetFeedRate();
                    CheckStage f;
                    f.kind = rapid ? "Rapid" : "Feedrate";
                    f.feed = m->GetFeedRate();
                    out.stages.push_back(f);
                }
                if (!arc) {
                    out.stages.push_back(At("Line3D", m->GetPosition()));
                } else if (m == fit->GetMoves().back()) {
                    const auto& h = *arc->GetHelix();
                    CheckStage a = At("Arc3D", m->GetPosition());
                    a.center = {h.GetCenter().x(), h.GetCenter().y(), h.GetCenter().z()};
                    a.normal = {h.GetAxis().x(), h.GetAxis().y(), h.GetAxis().z()};
                    a.radius = h.GetRadius();
                    out.stages.push_back(a);
                }
            }
        }
        CheckStage end;
        end.kind = "SectionEnd";
        out.stages.push_back(end);
    }
    return out;
}

std::vector<P> FeedPoints(const cadcam::mwToolPath& path) {
    std::vector<P> out;
    for (const auto& section : path.GetAllSections())
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves())
                if (!m->IsRapidMove()) out.push_back(m->GetPosition());
    return out;
}

std::vector<mwCurve> PocketWithIslands() {
    std::vector<mwCurve> c{Polygon({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, 0)};
    for (auto [x, y] : {std::pair{25.0, 17.0}, {75.0, 17.0}, {25.0, 43.0}, {75.0, 43.0}}) c.push_back(Circle(x, y, 6, 0));
    return c;
}

Kavri::Testing::TwoAxisCheckOptions TwoAxisRules(const Inputs& s, Kavri::Testing::Region area) {
    Kavri::Testing::TwoAxisCheckOptions o;
    o.area = std::move(area);
    o.toolRadius = s.toolDiameter / 2;
    o.tolerance = s.tolerance;
    o.top = s.top;
    o.bottom = s.bottom;
    o.maxStepDown = s.depthStep;
    o.clearanceHeight = s.clearance;
    return o;
}

Kavri::Testing::Region PocketRegion() {
    Kavri::Testing::Region r;
    r.polygons.push_back({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    for (auto [x, y] : {std::pair{25.0, 17.0}, {75.0, 17.0}, {25.0, 43.0}, {75.0, 43.0}}) {
        std::vector<P2> circle;
        for (int i = 0; i < 180; ++i) {
            double a = 2 * std::numbers::pi * i / 180;
            circle.push_back({x + 6 * std::cos(a), y + 6 * std::sin(a)});
        }
        r.polygons.push_back(circle);
    }
    return r;
}

}  // namespace Calc2D
