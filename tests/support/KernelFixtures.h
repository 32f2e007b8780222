#pragma once
// Pieces the kernel tests build their jobs from: straight curves, a curve
// following job, boxes for check surfaces (clamps and fixtures), and the
// calculation itself.

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMesh.h"
#include "kavri/kernel/mwTools.h"

namespace KernelTests {

inline mwCurve Line(const cadcam::mwTPoint3d<double>& a, const cadcam::mwTPoint3d<double>& b) {
    return mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create(a, b));
}

// The path of the calculation object, collisions not reported.
inline cadcam::mwToolPath Calc(mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report;
    return geo.CalcToolPath(report, false);
}

// Follows the drive curves at the given depth (calculation method 4,
// pattern 0) with a 6 mm end mill, the feeds of a light job and a clearance
// plane 30 mm up.
inline mwGeoLib FollowCurves(const mwCurvArray& curves, double depth) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(4);
    auto& e = mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    e.SetPattern(0);
    e.GetFollowCurvesParams().SetCurveDepth(depth);
    mp.SetFeedRate(1000);
    mp.SetPlungeFeedRate(250);
    mp.SetRetractFeedRate(2000);
    mp.SetRapidFeedrate(15000);
    mp.GetLinkParams().SetClearancePlaneHeight(30);
    mp.GetLinkParams().SetApproachFeedPlaneIncremental(2);
    mp.GetLinkParams().SetRetractFeedPlaneIncremental(1);
    geo.SetDriveCurves(curves);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}

// The box between two opposite corners as one mesh of twelve triangles.
inline mwMeshArray BoxMeshes(const cadcam::mwTPoint3d<double>& lo, const cadcam::mwTPoint3d<double>& hi) {
    using P = cadcam::mwTPoint3d<double>;
    cadcam::mwTMesh<double> m(1);
    P c[8];
    for (int i = 0; i < 8; ++i) c[i] = P(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    const int f[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : f) {
        m.AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        m.AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    mwMeshArray a;
    a.AddMesh(m);
    return a;
}

}  // namespace KernelTests
