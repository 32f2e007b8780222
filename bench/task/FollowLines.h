#pragma once
// The kernel object of the round-trip benchmarks: `count` separate lines 3 mm
// apart followed at a depth of 1 mm (calculation method 4) by a 6 mm end mill.

#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

inline mwGeoLib FollowLines(int count) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(4);
    auto& e = mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    e.SetPattern(0);
    e.GetFollowCurvesParams().SetCurveDepth(1);
    mp.SetFeedRate(1000);
    mp.SetRapidFeedrate(15000);
    mp.GetLinkParams().SetClearancePlaneHeight(30);
    mwCurvArray curves;
    for (int i = 0; i < count; ++i)
        curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({i * 3.0, 0, 0}, {i * 3.0, 1, 0})));
    geo.SetDriveCurves(curves);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}
