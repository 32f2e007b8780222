// The cutting moves of a computed path in one plane as kernel drive curves
// and orientation lines.

#include "engine/convert/NurbsConverter.h"
#include "engine/task/DriveCurves.h"
#include "kavri/kernel/mwCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace Kavri::Cam::MW::Convert {
namespace KAVRI_UNIT_ID {

namespace {

using KVM::SSE::Vector3d;

// Records written as text: S(x,y,z) start, F feed, R rapid feed, L(x,y,z)
// line, A(x,y,z|nx,ny,nz) arc about the origin, H(x,y,z) helix; millimetres.
ToolpathData Records(const std::string& text) {
    ToolpathData data;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        double v[6] = {};
        std::sscanf(token.c_str() + 1, "(%lf,%lf,%lf|%lf,%lf,%lf)", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        switch (token[0]) {
            case 'F':
            case 'R': {
                auto feed = std::make_unique<FeedrateData>();
                feed->Feedrate = 1000;
                feed->Rapid = token[0] == 'R';
                data.Records.push_back(std::move(feed));
                break;
            }
            case 'A': {
                auto arc = std::make_unique<ArcData>();
                arc->Point = {v[0], v[1], v[2]};
                arc->Normal = {v[3], v[4], v[5]};
                data.Records.push_back(std::move(arc));
                break;
            }
            default: {
                auto record = CreateStageData(token[0] == 'S' ? kStartMove : token[0] == 'L' ? kLine : kHelix);
                record->AsMoveToPoint()->Point = {v[0], v[1], v[2]};
                data.Records.push_back(std::move(record));
            }
        }
    }
    return data;
}

// Each curve as "(x,y,z)>(x,y,z)" in millimetres.
std::string Ends(const mwCurvArray& curves) {
    std::string text;
    auto num = [](double metres) {
        const double mm = std::round(metres * 1e6) / 1e3;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", mm == 0 ? 0.0 : mm);
        return std::string(buffer);
    };
    for (const mwCurve& curve : curves.GetCurves()) {
        const auto [a, b] = NurbsConverter::GetCurveEnds(curve);
        text += (text.empty() ? "" : " ") + std::string("(") + num(a.x) + "," + num(a.y) + "," + num(a.z) + ")>(" +
                num(b.x) + "," + num(b.y) + "," + num(b.z) + ")";
    }
    return text;
}

constexpr std::array<double, 12> kXYPlane{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(DriveCurves, CuttingMovesInThePlaneBecomeCurvesWithOrientationLines) {
    struct Case {
        const char* records;
        const char* drive;
        const char* orientation;
    };
    const Case cases[] = {
        {"", "", ""},
        {"S(0,0,0) F L(10,0,0)", "(0,0,0)>(10,0,0)", "(0,0,0)>(0,0,1000) (10,0,0)>(10,0,1000)"},
        {"S(0,0,0) R L(10,0,0)", "", ""},
        {"S(0,0,0) L(10,0,0)", "", ""},
        // Off the plane: skipped, and the next line starts where it ended.
        {"S(0,0,0) F L(10,0,5) L(20,0,0)", "", ""},
        {"S(0,0,0) F L(10,0,0) L(20,0,0)", "(0,0,0)>(10,0,0) (10,0,0)>(20,0,0)",
         "(0,0,0)>(0,0,1000) (10,0,0)>(10,0,1000) (10,0,0)>(10,0,1000) (20,0,0)>(20,0,1000)"},
        {"S(10,0,0) F A(0,10,0|0,0,-1)", "(10,0,0)>(0,10,0)", "(10,0,0)>(10,0,1000) (0,10,0)>(0,10,1000)"},
        {"S(10,0,0) F A(0,10,0|0,1,0)", "", ""},
        // A helix is skipped and does not move the current point.
        {"S(0,0,0) F L(10,0,0) H(50,50,0) L(20,0,0)", "(0,0,0)>(10,0,0) (10,0,0)>(20,0,0)",
         "(0,0,0)>(0,0,1000) (10,0,0)>(10,0,1000) (10,0,0)>(10,0,1000) (20,0,0)>(20,0,1000)"},
        // Rapid moves in between are skipped until the next feed.
        {"S(0,0,0) F L(10,0,0) R L(20,0,0) F L(30,0,0)", "(0,0,0)>(10,0,0) (20,0,0)>(30,0,0)",
         "(0,0,0)>(0,0,1000) (10,0,0)>(10,0,1000) (20,0,0)>(20,0,1000) (30,0,0)>(30,0,1000)"},
    };
    for (const Case& c : cases) {
        mwCurvArray drive, orientation;
        BuildDriveCurves(kXYPlane, Records(c.records), &drive, &orientation);
        EXPECT_EQ(Ends(drive), c.drive) << c.records;
        EXPECT_EQ(Ends(orientation), c.orientation) << c.records;
    }
}

TEST(DriveCurves, ThePlaneIsTheFramesPointAndNormalAndTheArraysAreAppendedTo) {
    // The plane z = 5 mm with a normal of length 2: still one metre lines.
    const std::array<double, 12> frame{0, 0, 0.005, 1, 0, 0, 0, 1, 0, 0, 0, 2};
    mwCurvArray drive, orientation;
    drive.AddCurve(NurbsConverter::MakeLineCurve({0, 0, 0}, {1, 0, 0}));
    BuildDriveCurves(frame, Records("S(0,0,5) F L(10,0,5) L(10,0,0)"), &drive, &orientation);
    EXPECT_EQ(Ends(drive), "(0,0,0)>(1000,0,0) (0,0,5)>(10,0,5)");
    EXPECT_EQ(Ends(orientation), "(0,0,5)>(0,0,1005) (10,0,5)>(10,0,1005)");
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW::Convert
