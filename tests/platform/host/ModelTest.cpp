#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Stages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using KVM::SSE::Vector3d;

namespace {

// A document with a 10 x 20 x 30 mm block body referenced by a part.
struct BlockJob {
    CKvw32Doc doc;
    CKVBodyRepresentation* block;
    Part* part;

    BlockJob() {
        block = &doc.AddObject(std::make_unique<CKVBodyRepresentation>(false), UniqueIdentifier::FromWords(1, 0, 0, 0), L"block");
        block->AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.02, 0.03)), KVM::SSE::Matrix4d::IDENTITY);
        part = &doc.AddObject(std::make_unique<Part>(), UniqueIdentifier::FromWords(2, 0, 0, 0), L"part");
        part->AddReferencedObject(block);
    }
};

}  // namespace

TEST(Model, PickedElementsResolveAndAnswerTheirReference) {
    BlockJob job;
    EXPECT_EQ(job.doc.CountElements(*job.block, IdentifyType::Face), 6);
    for (IdentifyType type : {IdentifyType::Face, IdentifyType::Edge, IdentifyType::Vertex, IdentifyType::Loop}) {
        const ModelReference reference{job.block->GetUID(), ModelElementKind::FromIdentifyType(type), 1};
        SelectableObject* picked = job.doc.Resolve(reference);
        ASSERT_NE(picked, nullptr) << IdentifyTypeName(type);
        EXPECT_EQ(picked, job.doc.Resolve(reference));  // made once, kept
        EXPECT_EQ(picked->GetGroupType(), GR_TopologyElement);
        EXPECT_EQ(picked->AsIdentify()->GetType(), static_cast<int>(type));
        EXPECT_EQ(job.doc.ReferenceOf(picked), reference);
        EXPECT_EQ(GenericObjectInfo(picked).GetGeometryOwner(), job.block);
    }
    EXPECT_NE(dynamic_cast<SelFace*>(job.doc.Resolve({job.block->GetUID(), ModelElementKind::Face, 0})), nullptr);
    // Outside the body, an element of an object that is no body, an unknown object: nothing.
    EXPECT_EQ(job.doc.Resolve({job.block->GetUID(), ModelElementKind::Face, 6}), nullptr);
    EXPECT_EQ(job.doc.Resolve({job.part->GetUID(), ModelElementKind::Face, 0}), nullptr);
    EXPECT_EQ(job.doc.Resolve({UniqueIdentifier::FromWords(9, 0, 0, 0), 0, -1}), nullptr);
}

TEST(Model, ModelReferenceValuesResolveInTheDocument) {
    BlockJob job;
    SelectableObject* face = job.doc.Resolve({job.block->GetUID(), ModelElementKind::Face, 2});
    ModelRefValue value;
    value.SetValue(GenericObjectKey(face));
    EXPECT_EQ(value.GetValue(job.doc).object, face);
    value.SetValue(GenericObjectKey(nullptr));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(value.GetValue(job.doc).object, nullptr);

    // A face gives its own sheet, placed like its body; a part its solids.
    auto faceBodies = CollectSequence(GeometryHelper::GetBodyInfosEnum(GenericObjectInfo(face)));
    ASSERT_EQ(faceBodies.size(), 1u);
    EXPECT_EQ(BodyTypeOfKernelBody(faceBodies[0].body.GetEntity()), BodyType::Sheet);
    auto partBodies = CollectSequence(GeometryHelper::GetBodyInfosEnum(GenericObjectInfo(job.part)));
    ASSERT_EQ(partBodies.size(), 1u);
    EXPECT_EQ(partBodies[0].body.GetEntity(), job.block->GetBody(0)->GetBodyTag());
    EXPECT_EQ(partBodies[0].ownerId, job.block->GetObjectID().GetValue());
    EXPECT_EQ(GeometryHelper::GetBodyInfosEnum(GenericObjectInfo()), nullptr);
}

TEST(Model, GeometrySetSelectsObjectsByKind) {
    BlockJob job;
    auto& mcs = job.doc.AddObject(std::make_unique<MCS>(LCSystem({0, 0, 0.03}, Vector3d::VX, Vector3d::VY, Vector3d::VZ)),
                                  UniqueIdentifier::FromWords(3, 0, 0, 0), L"mcs");
    Machining& m = job.doc.AddMachining(std::make_unique<Machining>());
    m.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), job.part);
    m.GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
    m.GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), job.block);  // a body where a stock belongs

    const CommonGeometries::BaseMachiningAccessor accessor(&m.GetGeometrySet());
    EXPECT_EQ(accessor.GetBasicAccessor().part.GetModelObject(true), job.part);
    EXPECT_EQ(accessor.GetMachineSetupAccessor().mcs.GetModelObject(true), &mcs);
    EXPECT_EQ(dynamic_cast<Stock*>(accessor.GetBasicAccessor().stock.GetModelObject(true)), nullptr);
    EXPECT_EQ(accessor.GetBasicAccessor().fixture.GetModelObject(true), nullptr);

    // A new tool path lies in the machine coordinate system.
    ToolPath* path = m.ResetToolPath();
    ASSERT_EQ(path, m.GetToolPath());
    EXPECT_TRUE(path->IsEmpty());
    EXPECT_DOUBLE_EQ(path->GetLCSystem().GetMapToGlobal().GetTranslation().z, 0.03);
    m.GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), nullptr);
    EXPECT_EQ(m.ResetToolPath()->GetLCSystem(), LCSystem::GLOBAL);
}

TEST(Model, PartAllowancesFallBackToTheGlobalOne) {
    BlockJob job;
    auto& allowance = job.part->GetAllowanceProp();
    allowance.SetGlobalAllowanceData(PartAllowanceData::Common(DoubleValue(0.2, KVUnits::Millimeter)));
    EXPECT_TRUE(allowance.IsAllDataSame());
    allowance.SetLocalAllowanceData(1, PartAllowanceData::AxialRadial(DoubleValue(0.1, KVUnits::Millimeter),
                                                                      DoubleValue(0.3, KVUnits::Millimeter)));
    EXPECT_FALSE(allowance.IsAllDataSame());
    EXPECT_EQ(allowance.GetFinalAllowanceData(0).GetType(), 0);
    EXPECT_DOUBLE_EQ(allowance.GetFinalAllowanceData(0).GetCommonAllowance().GetValueAs(KVUnits::Millimeter), 0.2);
    EXPECT_EQ(allowance.GetFinalAllowanceData(1).GetType(), 1);
    EXPECT_DOUBLE_EQ(allowance.GetFinalAllowanceData(1).GetRadialAllowance().GetValueAs(KVUnits::Millimeter), 0.3);
    EXPECT_DOUBLE_EQ(allowance.GetFinalAllowanceData(1).GetCommonAllowance().GetValue(), 0.0);
}

TEST(Model, SafetyZonePositionAndExtent) {
    const LCSystem frame({0.1, 0.0, 0.0}, Vector3d::VX, Vector3d::VY, Vector3d::VZ);
    SafetyZone zone(SafetyZoneType::Plane, frame);
    zone.GetPlaneProp().SetSize({200, L"mm"}, {100, L"mm"});
    zone.GetBaseProp().SetVarPosition(kvmath::X, {0.0, L"m"});
    zone.GetBaseProp().SetVarPosition(kvmath::Y, {0.0, L"m"});
    // Z not set: the zone stays at its system's origin.
    EXPECT_EQ(zone.GetGeomLCS(false).GetOrigin(), Vector3d(0.1, 0, 0));
    zone.GetBaseProp().SetVarPosition(kvmath::Z, {50, L"mm"});
    EXPECT_EQ(zone.GetGeomLCS(false).GetOrigin(), Vector3d(0, 0, 0.05));
    double box[6];
    ASSERT_TRUE(zone.GetBox(box, true));
    EXPECT_DOUBLE_EQ(box[0], -0.1);
    EXPECT_DOUBLE_EQ(box[4], 0.05);
    EXPECT_DOUBLE_EQ(box[5], 0.05);
}

TEST(Model, ProfilesAndPathsMakeTheirBodies) {
    using Kavri::Cam::Geometry2D::Curve;
    const LCSystem top({0, 0, 0.02}, Vector3d::VX, Vector3d::VY, Vector3d::VZ);
    Curve square = Curve::Polyline({{0, 0}, {0.04, 0}, {0.04, 0.04}, {0, 0.04}, {0, 0}});
    Curve hole;
    hole.AddArc({0.02, 0.02}, {0.03, 0.02}, {0.03, 0.02}, false);
    std::vector<Curve> curves;
    curves.push_back(square);
    curves.push_back(hole);
    Profile2Dto3D profile(top, std::move(curves));
    std::vector<int> bodies;
    BodyType type = BodyType::None;
    KVM::SSE::Matrix4d placement;
    ASSERT_TRUE(profile.GetProfile().GetBodies(bodies, type, placement));
    EXPECT_EQ(type, BodyType::Sheet);
    int nLoops = 0;
    PK_LOOP_t* loops = nullptr;
    ASSERT_EQ(PK_BODY_ask_loops(bodies[0], &nLoops, &loops), PK_ERROR_no_errors);
    PK_MEMORY_free(loops);
    EXPECT_EQ(nLoops, 2);  // the outline and the hole
    Vector3d normal, point;
    bool found = false;
    ASSERT_TRUE(profile.GetProfile().GetDirection(GM_PlaneNormal, normal, &point, &found, true));
    EXPECT_TRUE(found);
    EXPECT_EQ(normal, Vector3d::VZ);

    Path2Dto3D path(top, Curve::Polyline({{0, 0}, {0.05, 0}}));
    EXPECT_FALSE(path.GetPath3D().IsClosed());
    ASSERT_NE(path.GetWireBody(placement), 0);
    double box[6];
    ASSERT_TRUE(path.GetBox(box, true));
    EXPECT_NEAR(box[3], 0.05, 1e-12);
    EXPECT_NEAR(box[2], 0.02, 1e-12);
}

TEST(ModelAlgorithms, BoxesAndRadiiOfModelObjects) {
    using namespace Kavri::Cam::Algorithms;
    BlockJob job;
    // A frame 30 mm up, turned a quarter about Z: global X runs along its -Y.
    const LCSystem frame({0, 0, 0.03}, Vector3d::VY, -Vector3d::VX, Vector3d::VZ);
    const PK_BOX_s part = NABoxCalculator::Get(*job.part, frame);
    EXPECT_NEAR(part.coord[1], -0.01, 1e-12);  // minimum Y: the block's X extent, turned
    EXPECT_NEAR(part.coord[3], 0.02, 1e-12);   // maximum X: its Y extent
    EXPECT_NEAR(part.coord[2], -0.03, 1e-12);
    EXPECT_NEAR(part.coord[5], 0.0, 1e-12);

    // Every face of the block: the one at the top lies flat at the frame's origin height.
    int flatTop = 0;
    for (int i = 0; i < 6; ++i) {
        auto* face = job.doc.GetElement(*job.block, IdentifyType::Face, i);
        const PK_BOX_s box = NABoxCalculator::Get(*face->AsIdentify(), frame);
        if (std::abs(box.coord[2]) < 1e-12 && std::abs(box.coord[5]) < 1e-12) ++flatTop;
    }
    EXPECT_EQ(flatTop, 1);

    // A vertex measures as its point; the farthest corner lies sqrt(10² + 20²) mm off the Z axis.
    double farthest = 0;
    for (int i = 0; i < 8; ++i) {
        const IdentifyElem& vertex = *job.doc.GetElement(*job.block, IdentifyType::Vertex, i)->AsIdentify();
        const PK_BOX_s box = NABoxCalculator::Get(vertex, LCSystem::GLOBAL);
        EXPECT_EQ(box.coord[0], box.coord[3]);
        farthest = std::max(farthest, GetMaxRadiusOnZAxis(vertex, LCSystem::GLOBAL));
    }
    EXPECT_NEAR(farthest, std::hypot(0.01, 0.02), 1e-12);
    EXPECT_NEAR(GetMaxRadiusOnZAxis(*job.part, nullptr).GetValueAs(KVUnits::Millimeter), std::hypot(10, 20), 1e-6);
    EXPECT_NEAR(GetMinRadiusOnZAxis(*job.part, nullptr).GetValue(), 0.0, 1e-12);  // the axis runs along an edge

    // The outline of a face is a closed wire round it.
    auto outline = WireOutlineCalculator::Get(*job.doc.GetElement(*job.block, IdentifyType::Face, 0)->AsIdentify());
    ASSERT_TRUE(outline);
    int nEdges = 0;
    PK_EDGE_t* edges = nullptr;
    ASSERT_EQ(PK_BODY_ask_edges(outline.get(), &nEdges, &edges), PK_ERROR_no_errors);
    PK_MEMORY_free(edges);
    EXPECT_EQ(nEdges, 4);
    EXPECT_FALSE(WireOutlineCalculator::Get(*job.doc.GetElement(*job.block, IdentifyType::Vertex, 0)->AsIdentify()));
}

}  // namespace KAVRI_UNIT_ID
