#pragma once
// Solids with holes for the hole and tool queries, built in the coordinates
// of a frame and placed there by their bodies' placement: the same numbers
// must come out in the global frame and in a rotated, shifted one.

#include "engine/framework/ConverterFunctions.h"

#include "kavri/host/Document.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/math/LCSystem.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace holetest {

using KVM::SSE::Vector3d;
namespace CF = Kavri::Cam::MW::ConverterFunctions;

// Millimetres to metres.
constexpr double mm(double millimetres) { return millimetres / 1000.0; }
constexpr Vector3d mm(double x, double y, double z) { return {x / 1000.0, y / 1000.0, z / 1000.0}; }

// The frames the tests run in.
LCSystem GlobalFrame();
// Turned about (1, 2, 3) by 35 degrees, origin at (150, -70, 300) mm.
LCSystem TurnedFrame();
struct NamedFrame {
    std::string name;
    LCSystem frame;
};
std::vector<NamedFrame> Frames();
inline void PrintTo(const NamedFrame& frame, std::ostream* os) { *os << frame.name; }

// A document whose solids are made in the coordinates of the frame.
class HoleJob {
public:
    explicit HoleJob(const LCSystem& frame);

    CKvw32Doc& Doc() { return doc_; }
    const LCSystem& Frame() const { return frame_; }
    // The frame as a machine coordinate system object of the document.
    Kavri::Cam::MCS& Mcs() { return *mcs_; }

    // A body object of the body made in frame coordinates, placed in the frame.
    CKVBodyRepresentation& AddSolid(int localBody);
    // The first face of the body whose surface has the class and, for
    // cylinders, cones and tori, whose radius at its location is the given
    // one (ignored when negative); fails the test when there is none.
    SelectableObject* Face(CKVBodyRepresentation& body, int surfaceClass, double radius = -1.0);
    // A face without extent along the frame's X (a side of a block).
    SelectableObject* FaceWithoutWidth(CKVBodyRepresentation& body);
    // The planar face lying at the frame height z (frame coordinates).
    SelectableObject* PlaneAt(CKVBodyRepresentation& body, double z);
    // The first vertex or edge of the body.
    SelectableObject* Element(CKVBodyRepresentation& body, IdentifyType type, int index);
    // The vertex at the frame point.
    SelectableObject* VertexAt(CKVBodyRepresentation& body, const Vector3d& local);
    // Point and workplane objects given in frame coordinates.
    Point2Dto3D& AddPoint(const Vector3d& local);
    EuclideanWorkplane& AddWorkplane(const Vector3d& localOrigin, const Vector3d& localZ);

    Vector3d ToGlobal(const Vector3d& local) const { return frame_.LocalToGlobal(local); }
    Vector3d DirectionToGlobal(const Vector3d& local) const;

private:
    Kavri::Cam::UniqueIdentifier NextUid();

    CKvw32Doc doc_;
    LCSystem frame_;
    Kavri::Cam::MCS* mcs_ = nullptr;
    uint32_t nextUid_ = 1;
};

// Solids in frame coordinates (metres); each returns a new kernel body.
// A 40 x 40 x 20 mm block with a through hole of 8 mm at (20, 20).
int ThroughHoleBlock();
// A 60 x 60 x 30 mm block with a flat-bottomed hole of 10 mm at (30, 30),
// 12 mm deep.
int BlindHoleBlock();
// The same block with a flat-bottomed hole of 8 mm whose axis leans 30
// degrees from Z towards +Y; the bottom's centre at (30, 30, 14) mm.
int LeaningBlindHoleBlock();
// A 40 x 40 x 20 mm block with a counterbore of 12 mm, 7 mm deep, over a
// through pilot hole of 6 mm, at (20, 20).
int CounterboreBlock();
// The same counterbore with a 1 mm fillet between its wall and its floor
// (the floor then reaches out to 10 mm).
int FilletedCounterboreBlock();
// A 40 x 40 x 20 mm block with a 90-degree countersink from 16 mm at the top
// to 8 mm, over a through hole of 8 mm, at (20, 20).
int CountersinkBlock();
// A 40 x 40 x 20 mm block with a hole that widens downwards by 10 degrees
// from 6.35 mm at the top; blind: ending 12 mm below the top on a flat
// floor; else through.
int UndercutBlock(bool blind);
// A wedge 40 mm long and wide on the XY plane whose sloping face rises 30
// degrees along +X.
int Wedge();
// A solid cone of 10 mm height whose surface opens by the half-angle (degrees).
int ConeSolid(double halfAngleDegrees);

// Tools.
template <class Logic>
std::unique_ptr<Kavri::Cam::Tool> NewTool(const std::function<void(decltype(Logic::GetParameters(
                                              std::declval<Kavri::Cam::Tool&>()))&)>& set = {}) {
    auto tool = std::make_unique<Kavri::Cam::Tool>();
    tool->SetLogic(std::make_shared<Logic>());
    auto parameters = Logic::GetParameters(*tool);
    if (set) set(parameters);
    return tool;
}

void SetMm(const Kavri::Cam::DoubleParameterAccessor& member, double millimetres);
void SetDeg(const Kavri::Cam::DoubleParameterAccessor& member, double degrees);
// A length in millimetres.
inline double InMm(const Kavri::Cam::DoubleValue& value) { return value.GetValueAs(KVUnits::Millimeter); }

}  // namespace holetest
