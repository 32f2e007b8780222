#pragma once
// Turning tools of the CAM model: the turning cutter (an insert of one of six
// plate kinds on a holder), the groove cutter and the thread cutter, with
// their identifiers, parameter types and accessors, and the host functions
// that read a turning tool.
//
// A turning tool is drawn in its tool frame: X runs radially away from the
// spindle axis, Y along the axis towards the tailstock, and the tool's tip
// point lies at the origin. A right-hand tool that points at the axis
// (geometry side 1, direction 2) has its insert and holder at X >= 0 and its
// main cutting edge facing -Y. A left-hand tool is its mirror image across
// the X axis, a tool turned over (direction 3) is mirrored once more, and a
// tool that points along the axis (direction 1) is turned by a quarter turn.
// Lengths default in millimetres, angles in degrees.

#include "kavri/host/Geometry2D.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"

#include <memory>

namespace Kavri::Cam {

class Machining;

namespace ToolLogics {

// The insert kinds of the turning cutter (its PlateType parameter).
enum class PlateType : int { TwoEdge = 0, Rhombic = 1, Parallelogram = 2, Triangle = 3, Circle = 4, Polygonal = 5 };
// Holders: a square shank, or a round bar (boring bar) with a head.
enum class HolderType : int { Square = 0, Round = 1 };
// The corners of a groove blade: both of the first radius, or each its own.
enum class RadiusType : int { Same = 0, Separate = 1 };

// What a turning logic draws of a tool, in the tool frame as mounted.
struct TurningToolGeometry {
    Geometry2D::Curve insert;       // closed; empty when the values make no insert
    Geometry2D::Curve holder;       // closed outline; empty when the values make no holder
    Geometry2D::Curve holderHead;   // a round shank's head and bar apart (empty otherwise)
    Geometry2D::Curve holderShank;
    KVM::SSE::Vector2d noseCenter;  // centre of the arc at the cutting corner
    double noseRadius = 0.0;        // metres
    double insertThickness = 0.0;   // metres
    double holderThickness = 0.0;   // metres
    double insertWidth = 0.0;       // across the cut: a blade its front, other inserts their extent along the axis before mounting, metres
    double clearanceAngle = 0.0;    // degrees
    double workingWidth = 0.0;      // from the tip point to the shank's back side, metres
    int hand = 1;                   // 1 right, -1 left
    ToolGeometrySide side = ToolGeometrySideNone;
    ToolGeometryDirection direction = ToolGeometryDirectionNone;
};

// Shared behaviour of the turning logics: tool class 2; the geometry request
// answers the profile (part mask 1: the insert for the cutting part, the
// holder for the non-cutting part), the bodies (64: the profile extruded by
// the insert's or the holder's thickness along -Z), the side (128) and the
// direction (256).
class TurningToolLogic : public IToolLogic {
public:
    ToolLogicInfo GetInfo() const override;
    std::shared_ptr<const ParametersType> GetParametersType() const override { return type_; }
    bool FillGeometry(ToolGeometryRequest& request) const override;
    virtual TurningToolGeometry GetGeometry(const Parameters& parameters) const = 0;

protected:
    TurningToolLogic(const UniqueIdentifier& uid, const wchar_t* name, std::shared_ptr<const ParametersType> type);

private:
    CString name_;
    std::shared_ptr<const ParametersType> type_;
};

// The turning cutter. Its parameter set holds the parameters of all six plate
// kinds; the PlateType parameter says which of them describe the tool.
// Parameters of one plate kind are named after it ("Rhombic.InscribedCircle").
class TurningCutter : public TurningToolLogic {
public:
    static const UniqueIdentifier UID;
    TurningCutter();
    static std::shared_ptr<const ParametersType> GetType();
    TurningToolGeometry GetGeometry(const Parameters& parameters) const override;
};

// A groove cutter: a blade InsertWidth wide at its front, InsertLength long.
// The plane angle is how far the blade is set from the spindle axis (90: at
// right angles to it); the tool is drawn with the blade at right angles.
class ParallelogramGrooveParametersAccessor : public Tools2::ToolParametersAccessorBase {
public:
    explicit ParallelogramGrooveParametersAccessor(Parameters* parameters);
    static std::shared_ptr<const ParametersType> GetType();
    bool IsValid() const { return parameters_ != nullptr; }

    IntParameterAccessor PlateType;             // 0
    IntParameterAccessor ToolSide;              // 1: geometry side
    IntParameterAccessor Direction;             // 2: geometry direction
    DoubleParameterAccessor InsertLength;       // 3
    DoubleParameterAccessor InsertWidth;        // 4
    DoubleParameterAccessor FirstAngle;         // 5: clearance of the first side
    DoubleParameterAccessor SecondAngle;        // 6: clearance of the second side
    DoubleParameterAccessor PlaneAngle;         // 7
    DoubleParameterAccessor ApexAngle;          // 8: between the front and the blade's axis
    DoubleParameterAccessor RearAngle;          // 9: clearance below the cutting edge
    IntParameterAccessor RadiusType;            // 10
    DoubleParameterAccessor FirstRadius;        // 11
    DoubleParameterAccessor SecondRadius;       // 12
    DoubleParameterAccessor InsertThickness;    // 13
    IntParameterAccessor HolderType;            // 14
    DoubleParameterAccessor HolderLength;       // 15
    DoubleParameterAccessor HolderWidth;        // 16
    DoubleParameterAccessor HolderWorkingLength;  // 17
    DoubleParameterAccessor HolderWorkingWidth;   // 18
    DoubleParameterAccessor CutterExtension;    // 19: how far the blade reaches beyond the holder
    DoubleParameterAccessor HolderDiameter;     // 20
    DoubleParameterAccessor HolderThickness;    // 21
};

class GrooveTurningCutter : public TurningToolLogic {
public:
    static const UniqueIdentifier UID;
    GrooveTurningCutter();
    static ParallelogramGrooveParametersAccessor GetParameters(Tool& tool) {
        return ParallelogramGrooveParametersAccessor(&tool.GetParameters());
    }
    TurningToolGeometry GetGeometry(const Parameters& parameters) const override;
    // The longest InsertLength (metres) whose blade its sides still make: they
    // lean in from its front by FirstAngle and SecondAngle and meet that far
    // from it; infinite when they do not lean in.
    static double LongestBlade(const Parameters& parameters);
};

// A thread cutter: a V insert of the profile angle. Angle 90 sets the V at
// right angles to the shank, angle 0 along it. A cutter made for a range of
// pitches (PitchRange) cuts MinPitch to MaxPitch; otherwise it cuts the
// pitches its profile reaches at its depth.
class ThreadCutterParametersAccessor : public Tools2::ToolParametersAccessorBase {
public:
    explicit ThreadCutterParametersAccessor(Parameters* parameters);
    static std::shared_ptr<const ParametersType> GetType();
    bool IsValid() const { return parameters_ != nullptr; }

    IntParameterAccessor Hand;                  // 0: 1 right-hand, -1 left-hand, 0 both
    IntParameterAccessor ToolSide;              // 1: geometry side
    IntParameterAccessor ProfileAngle;          // 2: whole degrees
    IntParameterAccessor Direction;             // 3: geometry direction
    DoubleParameterAccessor InsertLength;       // 4
    DoubleParameterAccessor InsertWidth;        // 5
    DoubleParameterAccessor Depth;              // 6: the deepest profile the insert cuts
    DoubleParameterAccessor RadiusCorner;       // 7
    DoubleParameterAccessor InsertThickness;    // 8
    DoubleParameterAccessor Angle;              // 9
    DoubleParameterAccessor RearAngle;          // 10
    IntParameterAccessor HolderType;            // 11
    DoubleParameterAccessor HolderLength;       // 12
    BoolParameterAccessor PitchRange;           // 13
    DoubleParameterAccessor MinPitch;           // 14
    DoubleParameterAccessor MaxPitch;           // 15
    DoubleParameterAccessor HolderWidth;        // 16
    DoubleParameterAccessor HolderWorkingLength;  // 17
    DoubleParameterAccessor HolderWorkingWidth;   // 18
    DoubleParameterAccessor HolderExtension;    // 19
    DoubleParameterAccessor HolderDiameter;     // 20
    DoubleParameterAccessor HolderThickness;    // 21
};

class ThreadTurningCutter : public TurningToolLogic {
public:
    static const UniqueIdentifier UID;
    ThreadTurningCutter();
    static ThreadCutterParametersAccessor GetParameters(Tool& tool) {
        return ThreadCutterParametersAccessor(&tool.GetParameters());
    }
    TurningToolGeometry GetGeometry(const Parameters& parameters) const override;
};

// The start of the names of a turning cutter's parameters of the plate kind
// its PlateType chooses ("Rhombic."); empty for another tool or kind.
std::wstring PlateKindPrefix(const Parameters& parameters);

// The radius of the tool's cutting corner (0 m without a tool or for a tool
// that is no turning tool).
DoubleValue GetRadiusCorner(Tool* tool);

// Whether the tool cuts only with the corner at its tip point and the two
// straight edges that meet there: a turning cutter with a cornered insert.
// A round insert, a groove blade and a thread insert cut with their whole
// front.
bool CutsAtItsNoseOnly(Tool& tool);

}  // namespace ToolLogics

namespace Tools {
// The width of the insert of the machining's tool along the axis (0 m without
// machining, tool, or for a tool that is no turning tool).
DoubleValue GetInsertWidth(const Machining* machining);
}  // namespace Tools

}  // namespace Kavri::Cam
