// Byte layouts pinned by golden data; tools, contours and surfaces round-trip;
// the IGES writer's record structure.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "kavri/kernel/mwArchive.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwIGESTranslator.h"

namespace KAVRI_UNIT_ID {

namespace {
using P = cadcam::mwTPoint3d<double>;

std::string Hex(const std::vector<std::uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

TEST(KernelFormat, FieldEncodingGolden) {
    struct Tiny {
        bool Flg = true;
        std::int32_t Type = -2;
        double Height = 1.5;
        void Fields(kvmw::mwFieldVisitor& v) {
            kvmw::VisitField(v, "Flg", Flg);
            kvmw::VisitField(v, "Type", Type);
            kvmw::VisitField(v, "Height", Height);
        }
    };
    // count 3; "Flg" bool(1) len 1 01; "Type" int32(3) len 4 feffffff; "Height" double(6) len 8 1.5
    EXPECT_EQ(Hex(kvmw::EncodeFields(Tiny{})),
              "03000000"
              "0300" "466c67" "01" "01000000" "01"
              "0400" "54797065" "03" "04000000" "feffffff"
              "0600" "486569676874" "06" "08000000" "000000000000f83f");
}

TEST(KernelFormat, HeaderAndTrailerLayout) {
    mwGeoLib geo(1);
    misc::mwMemoryIOStream s;
    geo.Serialize(s, true, true);
    size_t n = s.GetDataLength();
    misc::mwDataIntegrityUtils::AddChecksum(s);
    const auto& b = s.GetBytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "KVMWGEOL");
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[9] | b[10] | b[11], 0);
    ASSERT_EQ(b.size(), n + 16);
    EXPECT_EQ(std::string(b.begin() + static_cast<long>(n), b.begin() + static_cast<long>(n) + 4), "KVCK");
    std::uint64_t len = 0;
    for (int i = 0; i < 8; ++i) len |= std::uint64_t(b[n + 4 + i]) << (8 * i);
    EXPECT_EQ(len, n);
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; ++i) crc |= std::uint32_t(b[n + 12 + i]) << (8 * i);
    EXPECT_EQ(crc, misc::mwDataIntegrityUtils::Crc32(b.data(), n));
}

mwGeoLib RoundTrip(const mwGeoLib& geo) {
    misc::mwMemoryIOStream s;
    geo.Serialize(s, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    misc::mwMemoryIOStream in(s.GetBytes());
    mwGeoLib back(1);
    back.Deserialize(in, false);
    return back;
}

TEST(KernelFormat, EveryToolKindRoundTrips) {
    using namespace cadcam;
    mw2dContour<double> profile;
    profile.AddLine({0, 0}, {5, 0});
    profile.AddArc(mw2dArc<double>({5, 2}, {5, 0}, {7, 2}, false));
    profile.AddLine({7, 2}, {0, 20});
    mwHolderDefinition<double> holder{mwRevolvedSolidDefinition<double>(profile, 1)};
    mwArborDefinition<double> arbor{mwRevolvedSolidDefinition<double>(profile, 1)};
    mwNonCuttingPartDefinition<double> neck{mwRevolvedSolidDefinition<double>(profile, 1)};
    mwShoulderDefinitionExtender ext(8, 12, 0.0, 1);
    std::vector<mwGenericRevolvedTool::PartPtr> parts{
        mwGenericRevolvedTool::PartPtr(new mwCuttingPartDefinition<double>(mwRevolvedSolidDefinition<double>(profile, 1))),
        mwGenericRevolvedTool::PartPtr(new mwNonCuttingPartDefinition<double>(mwRevolvedSolidDefinition<double>(profile, 1)))};
    mwTMesh<double> mesh(1);
    mesh.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mw2dContour<double> insert;
    insert.AddLine({0, 0}, {3, 0});
    insert.AddLine({3, 0}, {0, 3});
    insert.AddLine({0, 3}, {0, 0});
    std::vector<mwTool*> tools{
        new mwEndMill(10, holder, 20, 50, arbor, 1),
        new mwEndMill(10, holder, 50, arbor, neck, 1),
        new mwBullMill(10, holder, 20, 50, arbor, 2, 1),
        new mwSphereMill(6, holder, 20, 50, arbor, 1),
        new mwChamferMill(2, holder, 10, 50, arbor, 0.5, 45, 12, 1, 1),
        new mwSlotMill(20, holder, 50, arbor, 1, 2, 3, 4, 3, 5, ext, 1),
        new mwSlotMill(20, holder, 50, arbor, 1, 2, 1, 5, ext, 1),
        new mwLolMill(8, holder, 10, 50, arbor, 4, 1),
        new mwConvexTipMill(8, holder, 10, 50, arbor, 1, 2, 3, 1),
        new mwDoveMill(8, holder, 50, arbor, 30, 1, 1, neck, 1),
        new mwThreadMillSingleFormTool(8, holder, 10, 50, arbor, 1.5, 60, ext, 1),
        new mwDrill(6.8, holder, 40, 80, arbor, 118, 1),
        new mwReamer(8, holder, 30, 80, arbor, 1, mwReamer::GetDefaultFactor()),
        new mwThreadTapTool(8, holder, 20, 60, arbor, 0, 1.25, 24.0, 1, 1),
        new mwThreadTapTool(8, holder, 20, 60, arbor, 0, 1.25, 24.0, 0, 1, 6.8, 1),
        new mwGenericRevolvedTool(holder, arbor, parts, 1),
        new mwGenericRevolvedTool(mwHolderDefinition<double>{mwMeshSolidDefinition<double>(mesh)}, arbor, {}, 1),
        new mwContourTurningTool(mwHolderDefinition<double>{mwContourTurningSolidDefinition<double>(insert, insert, 40, 1, 1, 1)},
                                 insert, 12, 0.4),
    };
    for (mwTool* t : tools) {
        mwGeoLib geo(1);
        geo.SetToolInfo(misc::mwAutoPointer<mwTool>(t));
        mwGeoLib back = RoundTrip(geo);
        EXPECT_TRUE(back == geo) << t->KernelTypeName();
        ASSERT_TRUE(back.GetToolInfo()) << t->KernelTypeName();
        EXPECT_STREQ(back.GetToolInfo()->KernelTypeName(), t->KernelTypeName());
        EXPECT_EQ(back.GetToolInfo()->GetDiameter(), t->GetDiameter());
        EXPECT_EQ(nlohmann::json::parse(back.ToJson())["ToolInfo"]["@type"], t->KernelTypeName());
    }
    auto* generic = new mwGenericRevolvedTool(holder, arbor, parts, 1);
    EXPECT_DOUBLE_EQ(generic->GetDiameter(), 14.0);  // the arc about (5, 2) reaches radius 7
    delete generic;
}

TEST(KernelFormat, ArcsRefuseUnevenCentres) {
    using cadcam::mw2dArc;
    EXPECT_TRUE(mw2dArc<double>::IsInputDataValid({0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(mw2dArc<double>::IsInputDataValid({0, 0}, {1, 0}, {0, 1.1}));
    EXPECT_THROW(mw2dArc<double>({0, 0}, {1, 0}, {0, 1.1}, false), misc::mwException);
    mw2dArc<double> ccw({0, 0}, {1, 0}, {0, 1}, false);
    mw2dArc<double> cw({0, 0}, {1, 0}, {0, 1}, true);
    EXPECT_NEAR(ccw.GetSweep(), 90, 1e-9);
    EXPECT_NEAR(cw.GetSweep(), -270, 1e-9);
    EXPECT_TRUE(cw.IsClockwise());
}

mwSurface Patch() {
    cadcam::mw2dControlMatrix m(2, 2);
    m(0, 0) = {0, 0, 0, 1};
    m(0, 1) = {0, 10, 0, 1};
    m(1, 0) = {10, 0, 0, 1};
    m(1, 1) = {10, 10, 5, 1};
    cadcam::mwUVKnotVectors k(4, 4);
    for (int i = 0; i < 4; ++i) {
        k.SetUKnot(i, i < 2 ? 0 : 1);
        k.SetVKnot(i, i < 2 ? 0 : 1);
    }
    return mwSurface(m, 1, 1, k);
}

TEST(KernelFormat, SurfacesEvaluateTessellateAndRoundTrip) {
    mwSurface s = Patch();
    EXPECT_NEAR(s.EvaluatePoint(1, 1).z(), 5, 1e-12);
    EXPECT_NEAR(s.EvaluatePoint(0.5, 0.5).z(), 1.25, 1e-12);
    mwTessellator t;
    auto mesh = t.GetTessellationFromSurf(s, 0.1);
    EXPECT_EQ(t.GetTessellationErrorCode(), 0);
    ASSERT_TRUE(mesh);
    EXPECT_GE(mesh->GetNumberOfTriangles(), 2u);
    s.SetMesh(mesh);
    mwSurfArray arr;
    arr.AddSurface(s);
    mwGeoLib geo(1);
    geo.SetDriveSurfArray(arr);
    EXPECT_TRUE(RoundTrip(geo) == geo);
    mwTessellator none;
    EXPECT_FALSE(none.GetTessellationFromSurf(mwSurface(), 0.1));
    EXPECT_NE(none.GetTessellationErrorCode(), 0);
}

TEST(KernelFormat, IgesRecordsAreEightyColumnsAndCountTheirSections) {
    mwCurvArray curves;
    curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({0, 0, 0}, {10, 0, 0})));
    curves.AddCurve(mwGeos2Nurbs::Convert(
        geoDef::mwTArcCircleFactory<double>::Create({10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 1}, 10.0, 1)));
    mwSurfArray surfaces;
    surfaces.AddSurface(Patch());
    std::string text = mwIGESTranslator::IGESText(surfaces, curves, {}, 1, 0.001);
    std::istringstream in(text);
    std::string line;
    int s = 0, g = 0, d = 0, p = 0, t = 0, e126 = 0, e128 = 0;
    std::string last;
    while (std::getline(in, line)) {
        ASSERT_EQ(line.size(), 80u) << line;
        switch (line[72]) {
            case 'S': ++s; break;
            case 'G': ++g; break;
            case 'D':
                if (d % 2 == 0) {
                    e126 += line.substr(0, 8) == "     126";
                    e128 += line.substr(0, 8) == "     128";
                }
                ++d;
                break;
            case 'P': ++p; break;
            case 'T': ++t; last = line; break;
            default: FAIL() << line;
        }
    }
    EXPECT_EQ(t, 1);
    EXPECT_EQ(e126, 2);
    EXPECT_EQ(e128, 1);
    EXPECT_EQ(d, 6);
    char expected[64];
    std::snprintf(expected, sizeof expected, "S%7dG%7dD%7dP%7d", s, g, d, p);
    EXPECT_EQ(last.substr(0, 32), expected);
    EXPECT_NE(text.find("2HMM"), std::string::npos);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
