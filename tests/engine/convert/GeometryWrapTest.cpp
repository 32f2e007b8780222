// The geometry wrapper: wrappers of parts, fixtures, stocks and picks, their
// bodies, kinds, normals and outline wires; and the kernel-wrapper steps.

#include "GeometryTestSupport.h"

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/PkEntityHelpers.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

template <class T>
T& Object(const std::string& id) {
    auto* object = dynamic_cast<T*>(Plate().document->FindObject(UidOfDocumentId(id)));
    if (!object) throw std::logic_error("the plate has no " + id);
    return *object;
}

TEST(CamGeometryWrap, WrappersOfThePartsFixturesAndStock) {
    const auto part = CamGeometryWrap::Create(Object<Part>("part"));
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].GetType(), ElemTypes::Body);
    EXPECT_EQ(part[0].GetPkInfos().size(), 1u);
    const auto fixture = CamGeometryWrap::Create(Object<Fixture>("vice"));
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_EQ(CamGeometryWrap::ToPkBodyInfo(fixture).size(), 2u);
    const CamGeometryWrap stock = CamGeometryWrap::Create(Object<Stock>("stock"));
    EXPECT_EQ(stock.GetType(), ElemTypes::Body);
    EXPECT_EQ(stock.GetPkInfos().size(), 1u);
    EXPECT_EQ(stock.GetInfo().object, &Object<Stock>("stock"));

    // Descriptions in, descriptions out, in order; a wrapper equals a fresh
    // one of the same element whatever it has cached.
    const auto infos = CamGeometryWrap::ToObjectInfo(fixture);
    const auto again = CamGeometryWrap::Create(infos);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0] == fixture[0]);
    EXPECT_FALSE(again[1] == fixture[0]);
    EXPECT_TRUE(again[1] == infos[1]);

    auto sequence = CamGeometryWrap::ToPkBodyInfoEnum(fixture);
    auto cursor = sequence->GetEnumerator();
    int count = 0;
    while (cursor->MoveNext()) {
        EXPECT_TRUE(cursor->Current().body);
        ++count;
    }
    EXPECT_EQ(count, 2);
    const PKBodyInfo past = cursor->Current();
    EXPECT_FALSE(past.body);
    EXPECT_EQ(past.placement, Matrix4d::IDENTITY);
}

TEST(CamGeometryWrap, AnEmptyWrapperHasNothing) {
    const CamGeometryWrap empty;
    EXPECT_EQ(empty.GetType(), ElemTypes::Undefined);
    EXPECT_EQ(empty.GetType(), ElemTypes::Undefined);
    EXPECT_TRUE(empty.GetPkInfos().empty());
    EXPECT_TRUE(empty.GetWires(false).empty());
    EXPECT_FALSE(empty.GetNormal());
    EXPECT_TRUE(empty.IsWireClosed(true));
    EXPECT_FALSE(empty.IsWireClosed(false));
}

TEST(CamGeometryWrap, NormalsOfContoursAndPlanarBodies) {
    CamGeometryWrap boss(GenericObjectInfo(&Object<Profile2Dto3D>("boss-outline")));
    ASSERT_EQ(boss.GetType(), ElemTypes::Profile);
    const auto normal = boss.GetNormal();
    ASSERT_TRUE(normal);
    EXPECT_NEAR(std::abs(normal->z), 1.0, 1e-9);

    // A contour copy that cannot be placed gives no normal.
    CamGeometryWrap unplaced(GenericObjectInfo(&Object<Profile2Dto3D>("boss-outline")));
    PKBodyInfo singular{boss.GetPkInfos().front().body, Matrix4d(), 0};
    singular.placement.m.fill(0.0);
    unplaced.AddPkInfo(singular);
    EXPECT_FALSE(unplaced.GetNormal());

    // A body object of body type 4: the last plane's axis turned by the
    // placement; a face that is not planar empties the normal.
    CKVBodyRepresentation sheet(false);
    const Matrix4d turned = Matrix4d::Rotation({1, 0, 0}, std::acos(-1.0) / 2);
    sheet.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakePlanarSheet({{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}})),
                  turned, BodyType::Sheet);
    CamGeometryWrap planar{GenericObjectInfo(&sheet)};
    ASSERT_EQ(planar.GetType(), ElemTypes::BodyType4);
    const auto axis = planar.GetNormal();
    ASSERT_TRUE(axis);
    EXPECT_NEAR(std::abs(axis->y), 1.0, 1e-9);
    EXPECT_NEAR(axis->z, 0.0, 1e-9);

    CKVBodyRepresentation round(false);
    round.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.01)),
                  Matrix4d::IDENTITY, BodyType::Sheet);
    EXPECT_FALSE(CamGeometryWrap{GenericObjectInfo(&round)}.GetNormal());
}

TEST(CamGeometryWrap, OutlineWiresSplitAndClosed) {
    const CamGeometryWrap boss(GenericObjectInfo(&Object<Profile2Dto3D>("boss-outline")));
    EXPECT_EQ(boss.GetWires(false).size(), 1u);
    EXPECT_TRUE(boss.IsWireClosed(true));
    const CamGeometryWrap line(GenericObjectInfo(&Object<Path2Dto3D>("engraving")));
    EXPECT_FALSE(line.IsWireClosed(false));
    EXPECT_FALSE(line.IsWireClosed(true));
    EXPECT_TRUE(CamGeometryWrap(GenericObjectInfo(&Object<Part>("part"))).GetWires(false).empty());

    // A wire of two pieces comes back as two, each running one way.
    CamGeometryWrap twoPieces(GenericObjectInfo(&Object<Profile2Dto3D>("boss-outline")));
    const int first = Kavri::Geometry::MakeSegmentWire({0, 0, 0}, {0.01, 0, 0});
    const int second = Kavri::Geometry::MakePolylineWire({{0, 0.02, 0}, {0.01, 0.02, 0}, {0, 0.03, 0}});
    ASSERT_TRUE(kvpk::BodyAccessor::Combine(first, 1, &second));
    PKBodyInfo info{kvpk::SharedEntityPtr(first), Matrix4d::IDENTITY, 0};
    twoPieces.AddPkInfo(info);
    const int before = PK_SESSION_count_entities();
    {
        const auto pieces = twoPieces.GetWires(true);
        ASSERT_EQ(pieces.size(), 2u);
        for (const auto& piece : pieces) EXPECT_EQ(kvpk::BodyAccessor(piece.get()).GetComponentsCount(), 1);
        EXPECT_EQ(twoPieces.GetWires(false).size(), 1u);
    }
    EXPECT_EQ(PK_SESSION_count_entities(), before);
}

// ---- Kernel-wrapper steps -----------------------------------------------------------

double MaxX(int body) { return Algorithms::NABoxCalculator::Get({body}, {0}, LCSystem::GLOBAL).coord[3]; }

TEST(PkEntityHelpers, CopiesMovedByTheirPlacement) {
    const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    EXPECT_NEAR(MaxX(CopyAndTransformPkBody(box.get(), nullptr, 1e-6).get()), 0.01, 1e-9);
    const Matrix4d moved = Matrix4d::Translation({0.1, 0, 0});
    EXPECT_NEAR(MaxX(CopyAndTransformPkBody(box.get(), &moved, 1e-6).get()), 0.11, 1e-9);
    // A stretch along X is no similarity: the plain transform applies it.
    Matrix4d scaled;
    scaled.m[0] = 2.0;
    EXPECT_NEAR(MaxX(CopyAndTransformPkBody(box.get(), &scaled, 1e-6).get()), 0.02, 1e-6);
    // A copy that cannot be moved is not answered in the wrong place.
    Matrix4d singular;
    singular.m.fill(0.0);
    const int before = PK_SESSION_count_entities();
    EXPECT_FALSE(CopyAndTransformPkBody(box.get(), &singular, 1e-6));
    EXPECT_FALSE(CopyAndTransformPkBody(0, &moved, 1e-6));
    EXPECT_EQ(PK_SESSION_count_entities(), before);
}

TEST(PkEntityHelpers, TransformsAndTheirRefusals) {
    const kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    EXPECT_TRUE(TransformPkBody(box.get(), 0, 1e-6));
    EXPECT_NEAR(MaxX(box.get()), 0.01, 1e-12);
    const Matrix4d moved = Matrix4d::Translation({0.1, 0, 0});
    EXPECT_TRUE(TransformPkBodyByMatrix(box.get(), &moved, 1e-6));
    EXPECT_NEAR(MaxX(box.get()), 0.11, 1e-9);
    // A refusal other than "no similarity" is not tried again.
    kvpk::concurrency::Manager::flushLastError(false);
    const auto flushed = kvpk::concurrency::Manager::FlushedCount();
    const kvpk::Transf transf(moved);
    EXPECT_FALSE(TransformPkBody(987654, transf.GetPkTransfPtr(), 1e-6));
    EXPECT_EQ(kvpk::concurrency::Manager::FlushedCount(), flushed + 1);
}

TEST(PkEntityHelpers, OperationsClearOnlyWhatASuccessfulRunMade) {
    const int before = PK_SESSION_count_entities();
    {
        const kvpk::UniqueEntityPtr<int> line(Kavri::Geometry::MakeSegmentWire({0, 0, 0}, {0.01, 0, 0}));
        const auto edges = kvpk::BodyAccessor(line.get()).GetEdges();
        PK_CURVE_t curve = 0;
        PK_CLASS_t klass = 0;
        PK_VECTOR_t ends[2];
        PK_INTERVAL_t interval{};
        PK_LOGICAL_t sense = 0;
        ASSERT_EQ(PK_EDGE_ask_geometry(edges.front(), PK_LOGICAL_true, &curve, &klass, ends, &interval, &sense), 0);
        MakeBCurve make;
        ASSERT_TRUE(make.Run(curve, interval));
        EXPECT_NE(make.bcurve, 0);
        make.Clear();
        EXPECT_EQ(make.bcurve, 0);
        make.Clear();
        EXPECT_FALSE(make.Run(12345678, interval));
        make.Clear();

        FaceOutputSurfTrimmed output;
        EXPECT_FALSE(output.Run(line.get()));
        output.Clear();
        EXPECT_EQ(output.GetError(), PK_ERROR_wrong_entity);
    }
    EXPECT_EQ(PK_SESSION_count_entities(), before);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
