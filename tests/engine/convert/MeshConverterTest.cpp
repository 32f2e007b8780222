// Bodies as the kernel's triangle meshes and back.

#include "GeometryTestSupport.h"

#include "engine/convert/MeshConverter.h"
#include "engine/parameters/Linq.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Accessors.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

const FacetParams kFine(0.01, 15, 0.01, 15, FacetParamType(16));

// A 10 mm cube of a metre model, owned by the test.
struct Cube {
    Cube() : body(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01)) {}
    kvpk::SharedEntityPtr body;
    PKBodyInfo Info(const Matrix4d& placement = Matrix4d::IDENTITY) const { return PKBodyInfo{body, placement, 0}; }
};

TEST(MeshConverter, CubeInMillimetresPlacedByItsMatrix) {
    const Cube cube;
    const mwMeshArray meshes = MeshConverter::FacetBody(cube.body.get(), nullptr, kFine);
    ASSERT_EQ(meshes.Size(), 1u);
    const auto& mesh = meshes.GetMesh(0);
    ASSERT_GE(mesh.GetNumberOfTriangles(), 12u);
    for (const auto& p : mesh.GetPoints())
        for (double c : {p.x(), p.y(), p.z()}) EXPECT_TRUE(std::abs(c) < 1e-9 || std::abs(c - 10) < 1e-9) << c;
    for (const auto& t : mesh.GetTriangles()) {
        const auto& n = t.facetNormal;
        EXPECT_NEAR(std::abs(n.x()) + std::abs(n.y()) + std::abs(n.z()), 1.0, 1e-9);
    }

    const Matrix4d moved = Matrix4d::Translation({0.1, 0, 0});
    const mwMeshArray placedMeshes = MeshConverter::FacetBody(cube.body.get(), &moved, kFine);
    const auto& placed = placedMeshes.GetMesh(0);
    ASSERT_EQ(placed.GetPoints().size(), mesh.GetPoints().size());
    for (size_t i = 0; i < mesh.GetPoints().size(); ++i) {
        EXPECT_NEAR(placed.GetPoints()[i].x(), mesh.GetPoints()[i].x() + 100, 1e-9);
        EXPECT_EQ(placed.GetPoints()[i].y(), mesh.GetPoints()[i].y());
    }
    for (size_t i = 0; i < mesh.GetNormals().size(); ++i) EXPECT_EQ(placed.GetNormals()[i], mesh.GetNormals()[i]);

    const auto single = MeshConverter::FacetBodyFloat(cube.body.get(), &moved, kFine);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].GetNumberOfTriangles(), mesh.GetNumberOfTriangles());
    EXPECT_TRUE(MeshConverter::FacetBody(0, nullptr, kFine).IsEmpty());
    EXPECT_TRUE(MeshConverter::FacetBodyFloat(0, nullptr, kFine).empty());
}

// Facet tables of one triangle, with the tables' references to change.
std::vector<kvpk::FacetTable> OneTriangle() {
    return {{kvpk::kFacetTableFinData, {0, 1, 2}, {}},
            {kvpk::kFacetTableDataPoint, {0, 1, 2}, {}},
            {kvpk::kFacetTableDataNormal, {0, 0, 0}, {}},
            {kvpk::kFacetTablePointVec, {}, {0, 0, 0, 0.001, 0, 0, 0, 0.001, 0}},
            {kvpk::kFacetTableNormalVec, {}, {0, 0, 1}}};
}

TEST(MeshConverter, TablesThatReferOutsideThemselvesGiveNoMesh) {
    EXPECT_TRUE(MeshConverterBase<double>::TablesToMesh(OneTriangle(), nullptr));
    struct Case {
        const char* what;
        size_t table;
        std::vector<int> ints;
    };
    for (const Case& c : {Case{"fin data past the data", 0, {0, 1, 3}}, Case{"negative fin data", 0, {0, -1, 2}},
                          Case{"point index past the points", 1, {0, 1, 3}},
                          Case{"normal index past the normals", 2, {0, 0, 1}}, Case{"fins not in threes", 0, {0, 1}},
                          Case{"data tables of different lengths", 2, {0, 0}}}) {
        auto tables = OneTriangle();
        tables[c.table].ints = c.ints;
        EXPECT_FALSE(MeshConverterBase<double>::TablesToMesh(tables, nullptr)) << c.what;
        EXPECT_FALSE(MeshConverterBase<float>::TablesToMesh(tables, nullptr)) << c.what;
    }
    auto missing = OneTriangle();
    missing.pop_back();
    EXPECT_FALSE(MeshConverterBase<double>::TablesToMesh(missing, nullptr));
}

TEST(MeshConverter, SurfacesFixturesAndStockWithTheirAllowances) {
    const Cube a, b, c;
    OwnConversion conversion;
    MeshConverter converter(conversion.context, conversion.geoLib);
    auto item = [](const Cube& cube, int type, double common, double axial, double radial) {
        return PkBodyInfoAllowance{cube.Info(), AllowanceData{type, DoubleValue(common, KVUnits::Millimeter),
                                                              DoubleValue(axial, KVUnits::Millimeter),
                                                              DoubleValue(radial, KVUnits::Millimeter)}};
    };
    const std::vector<PkBodyInfoAllowance> items{item(a, 0, 0.5, 0, 0), item(b, 1, 0, 0.1, 0.3), item(c, 0, 0.2, 0, 0)};

    converter.SetMachiningSurfacesWithAllowances(items, kFine, false);
    EXPECT_EQ(conversion.geoLib.GetMachiningSurfaces().Size(), 1u);
    EXPECT_EQ(conversion.geoLib.GetAdditionalMachiningSurfaces().size(), 2u);
    const auto& records = conversion.geoLib.GetMachParam().GetAdditionalStockRemainParams();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].GetStockType(), 1);
    EXPECT_DOUBLE_EQ(records[0].GetRadialOffset(), 0.3);
    EXPECT_DOUBLE_EQ(records[0].GetAxialOffset(), 0.1);
    EXPECT_EQ(records[1].GetStockType(), 0);
    EXPECT_DOUBLE_EQ(records[1].GetStockRemain(), 0.2);

    OwnConversion additional;
    MeshConverter(additional.context, additional.geoLib).SetMachiningSurfacesWithAllowances(items, kFine, true);
    EXPECT_TRUE(additional.geoLib.GetMachiningSurfaces().IsEmpty());
    EXPECT_EQ(additional.geoLib.GetAdditionalMachiningSurfaces().size(), 3u);
    EXPECT_EQ(additional.geoLib.GetMachParam().GetAdditionalStockRemainParams().size(), 3u);

    // No fixture bodies: one empty fixture list and one record all the same.
    converter.SetFixtures(nullptr, DoubleValue(2, KVUnits::Millimeter), kFine);
    ASSERT_EQ(conversion.geoLib.GetFixtureSurfaces().size(), 1u);
    EXPECT_TRUE(conversion.geoLib.GetFixtureSurfaces()[0].IsEmpty());
    ASSERT_EQ(conversion.geoLib.GetMachParam().GetFixtureStockRemainParams().size(), 1u);
    EXPECT_DOUBLE_EQ(conversion.geoLib.GetMachParam().GetFixtureStockRemainParams()[0].GetStockRemain(), 2);
    converter.AddFixtures(items, kFine);
    EXPECT_EQ(conversion.geoLib.GetFixtureSurfaces().size(), 4u);
    EXPECT_EQ(conversion.geoLib.GetMachParam().GetFixtureStockRemainParams().size(), 4u);

    converter.SetStockDefinition(FromVector<PKBodyInfo>({}), kFine);
    EXPECT_TRUE(conversion.geoLib.GetStockDefinition().IsEmpty());
    EXPECT_TRUE(conversion.geoLib.GetMachParam().GetCollCtrlOpStockParams().GetStockCheckFlg());
    EXPECT_EQ(conversion.geoLib.GetMachParam().GetCollCtrlOpStockParams().GetStockType(), 1);
    converter.SetMachiningSurfaces(FromVector<PKBodyInfo>({a.Info(), b.Info()}), kFine);
    EXPECT_EQ(conversion.geoLib.GetMachiningSurfaces().Size(), 2u);
}

TEST(MeshConverter, MeshBodyOfAKernelMesh) {
    cadcam::mwTMesh<float> mesh(1);
    mesh.AddTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    const kvpk::SharedEntityPtr body = MeshConverter::MakeMeshBody(mesh);
    ASSERT_TRUE(body);
    const PK_BOX_s box = Algorithms::NABoxCalculator::Get({body.get()}, {0}, LCSystem::GLOBAL);
    EXPECT_NEAR(box.coord[3], 0.01, 1e-9);
    EXPECT_NEAR(box.coord[4], 0.01, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.0, 1e-9);
    EXPECT_FALSE(MeshConverter::MakeMeshBody(cadcam::mwTMesh<float>(1)));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
