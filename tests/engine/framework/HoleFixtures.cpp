#include "HoleFixtures.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace holetest {

using namespace Kavri::Cam;
using Kavri::Geometry::MakeBox;
using Kavri::Geometry::MakeCone;
using Kavri::Geometry::MakeCylinder;
using KVM::SSE::Matrix4d;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Owns the inputs of a boolean while it runs.
int BlockMinus(const Vector3d& size, std::vector<int> tools) {
    kvpk::UniqueEntityPtr<int> block(MakeBox({0, 0, 0}, size.x, size.y, size.z));
    std::vector<kvpk::UniqueEntityPtr<int>> owned;
    for (int tool : tools) owned.emplace_back(tool);
    const int result = Kavri::Geometry::Subtract(block.get(), tools);
    EXPECT_NE(result, 0) << "a test solid could not be cut";
    return result;
}

const Vector3d kUp{0, 0, 1};
const Vector3d kDown{0, 0, -1};

// The radius of a cylinder, cone or torus face's surface at its location.
double RadiusOf(int surface, int surfaceClass) {
    if (surfaceClass == PK_CLASS_cyl) {
        PK_CYL_sf_t sf{};
        return PK_CYL_ask(surface, &sf) == PK_ERROR_no_errors ? sf.radius : -1.0;
    }
    if (surfaceClass == PK_CLASS_cone) {
        PK_CONE_sf_t sf{};
        return PK_CONE_ask(surface, &sf) == PK_ERROR_no_errors ? sf.radius : -1.0;
    }
    if (surfaceClass == PK_CLASS_torus) {
        PK_TORUS_sf_t sf{};
        return PK_TORUS_ask(surface, &sf) == PK_ERROR_no_errors ? sf.minor_radius : -1.0;
    }
    return -1.0;
}

}  // namespace

LCSystem GlobalFrame() { return LCSystem::GLOBAL; }

LCSystem TurnedFrame() {
    const Matrix4d turn = Matrix4d::Rotation(Vector3d(1, 2, 3).Normalized(), 35.0 * kDegree);
    return LCSystem(mm(150, -70, 300), turn.GetRow(0), turn.GetRow(1), turn.GetRow(2));
}

std::vector<NamedFrame> Frames() { return {{"global", GlobalFrame()}, {"turned", TurnedFrame()}}; }

HoleJob::HoleJob(const LCSystem& frame) : frame_(frame) {
    mcs_ = &doc_.AddObject(std::make_unique<MCS>(frame), NextUid(), L"frame");
}

UniqueIdentifier HoleJob::NextUid() { return UniqueIdentifier::FromWords(0x401E, 0, 0, nextUid_++); }

CKVBodyRepresentation& HoleJob::AddSolid(int localBody) {
    auto& object = doc_.AddObject(std::make_unique<CKVBodyRepresentation>(false), NextUid(), L"solid");
    object.AddBody(kvpk::SharedEntityPtr(localBody), frame_.GetMapToGlobal());
    return object;
}

SelectableObject* HoleJob::Face(CKVBodyRepresentation& body, int surfaceClass, double radius) {
    for (int i = 0; i < doc_.CountElements(body, IdentifyType::Face); ++i) {
        AddSelScnObj* face = doc_.GetElement(body, IdentifyType::Face, i);
        const kvpk::FaceInfo info(face->GetEntity());
        if (info.GetSurfaceClass() != surfaceClass) continue;
        if (radius < 0 || std::abs(RadiusOf(info.GetSurface(), surfaceClass) - radius) < 1e-9) return face;
    }
    ADD_FAILURE() << "no face of class " << surfaceClass << " and radius " << radius;
    return nullptr;
}

SelectableObject* HoleJob::FaceWithoutWidth(CKVBodyRepresentation& body) {
    for (int i = 0; i < doc_.CountElements(body, IdentifyType::Face); ++i) {
        AddSelScnObj* face = doc_.GetElement(body, IdentifyType::Face, i);
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*face->AsIdentify(), frame_);
        if (std::abs(box.coord[3] - box.coord[0]) < 1e-9) return face;
    }
    ADD_FAILURE() << "no face without width";
    return nullptr;
}

SelectableObject* HoleJob::PlaneAt(CKVBodyRepresentation& body, double z) {
    for (int i = 0; i < doc_.CountElements(body, IdentifyType::Face); ++i) {
        AddSelScnObj* face = doc_.GetElement(body, IdentifyType::Face, i);
        if (kvpk::FaceInfo(face->GetEntity()).GetSurfaceClass() != PK_CLASS_plane) continue;
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*face->AsIdentify(), frame_);
        if (std::abs(box.coord[2] - z) < 1e-9 && std::abs(box.coord[5] - z) < 1e-9) return face;
    }
    ADD_FAILURE() << "no planar face at height " << z;
    return nullptr;
}

SelectableObject* HoleJob::Element(CKVBodyRepresentation& body, IdentifyType type, int index) {
    return doc_.GetElement(body, type, index);
}

SelectableObject* HoleJob::VertexAt(CKVBodyRepresentation& body, const Vector3d& local) {
    for (int i = 0; i < doc_.CountElements(body, IdentifyType::Vertex); ++i) {
        AddSelScnObj* vertex = doc_.GetElement(body, IdentifyType::Vertex, i);
        const Vector3d global = frame_.GetMapToGlobal().TransformPoint(kvpk::VertexInfo(vertex->GetEntity()).GetPoint());
        if (frame_.GlobalToLocal(global).IsEqual(local, 1e-9)) return vertex;
    }
    ADD_FAILURE() << "no vertex at " << local;
    return nullptr;
}

Point2Dto3D& HoleJob::AddPoint(const Vector3d& local) {
    return doc_.AddObject(std::make_unique<Point2Dto3D>(ToGlobal(local)), NextUid(), L"point");
}

EuclideanWorkplane& HoleJob::AddWorkplane(const Vector3d& localOrigin, const Vector3d& localZ) {
    const Vector3d z = DirectionToGlobal(localZ.Normalized());
    const Vector3d helper = std::abs(z.Dot(frame_.GetXAxis())) < 0.9 ? frame_.GetXAxis() : frame_.GetYAxis();
    const Vector3d x = (helper - z * helper.Dot(z)).Normalized();
    return doc_.AddObject(std::make_unique<EuclideanWorkplane>(LCSystem::FromOriginZX(ToGlobal(localOrigin), z, x)),
                          NextUid(), L"workplane");
}

Vector3d HoleJob::DirectionToGlobal(const Vector3d& local) const {
    return frame_.GetMapToGlobal().TransformVector(local);
}

int ThroughHoleBlock() {
    return BlockMinus(mm(40, 40, 20), {MakeCylinder(mm(20, 20, -1), kUp, mm(4), mm(22))});
}

int BlindHoleBlock() {
    return BlockMinus(mm(60, 60, 30), {MakeCylinder(mm(30, 30, 18), kUp, mm(5), mm(20))});
}

int LeaningBlindHoleBlock() {
    const Vector3d axis(0, std::sin(30 * kDegree), std::cos(30 * kDegree));
    return BlockMinus(mm(60, 60, 30), {MakeCylinder(mm(30, 30, 14), axis, mm(4), mm(40))});
}

int CounterboreBlock() {
    return BlockMinus(mm(40, 40, 20), {MakeCylinder(mm(20, 20, 13), kUp, mm(6), mm(8)),
                                       MakeCylinder(mm(20, 20, -1), kUp, mm(3), mm(22))});
}

int FilletedCounterboreBlock() {
    kvpk::UniqueEntityPtr<int> core(MakeCylinder(mm(20, 20, 13), kUp, mm(5), mm(8)));
    kvpk::UniqueEntityPtr<int> bore(MakeCylinder(mm(20, 20, 14), kUp, mm(6), mm(7)));
    kvpk::UniqueEntityPtr<int> fillet(Kavri::Geometry::MakeTorus(mm(20, 20, 14), kUp, mm(5), mm(1)));
    const int cutter = Kavri::Geometry::Unite(core.get(), {bore.get(), fillet.get()});
    EXPECT_NE(cutter, 0) << "the filleted counterbore could not be made";
    return BlockMinus(mm(40, 40, 20), {cutter, MakeCylinder(mm(20, 20, -1), kUp, mm(3), mm(22))});
}

int CountersinkBlock() {
    // The cone runs on 1 mm above the top so that the top cuts it at 8 mm.
    return BlockMinus(mm(40, 40, 20), {MakeCone(mm(20, 20, 16), kUp, mm(4), mm(9), mm(5)),
                                       MakeCylinder(mm(20, 20, -1), kUp, mm(4), mm(22))});
}

int UndercutBlock(bool blind) {
    // From 1 mm above the top (radius 3 mm) downwards, widening by 10 degrees.
    const double slope = std::tan(10 * kDegree);
    const double height = blind ? 13.0 : 22.0;
    return BlockMinus(mm(40, 40, 20), {MakeCone(mm(20, 20, 21), kDown, mm(3), mm(3 + height * slope), mm(height))});
}

int Wedge() {
    const double top = 40.0 * std::tan(30 * kDegree);
    return Kavri::Geometry::MakePrism({mm(0, 0, 0), mm(40, 0, 0), mm(40, 0, top)}, mm(0, 40, 0));
}

int ConeSolid(double halfAngleDegrees) {
    return MakeCone(mm(0, 0, 0), kUp, mm(5), mm(5 + 10 * std::tan(halfAngleDegrees * kDegree)), mm(10));
}

void SetMm(const DoubleParameterAccessor& member, double millimetres) {
    member.SetValueAs(millimetres, KVUnits::Millimeter);
}

void SetDeg(const DoubleParameterAccessor& member, double degrees) { member.SetValueAs(degrees, KVUnits::Degree); }

}  // namespace holetest
