#pragma once
// The turning-tool contour service: a turning tool's contours as the host
// hands them to a calculation.
//
// The contours lie in the tool's drawing frame: the turning tool frame (see
// TurningTools.h) turned a quarter turn counter-clockwise and moved so that
// the tip point lies at the export origin, (working width, 0); a right-hand
// tool then stands with its shank rising along +Y and the back side of its
// shank on the Y axis. Moving the contours by minus the export origin and
// turning them by half a turn (AdjustTurningToolContourData) gives the
// calculation's frame: the axial direction along X, the tip at the origin.

#include "kavri/host/Geometry2D.h"

namespace Kavri::Cam {

class Tool;

struct TurningToolContourData {
    Geometry2D::Curve holderContour;       // the holder as one closed contour
    int hand = 1;                          // 1 right, -1 left (a thread cutter: its thread hand, 0 both)
    double holderThickness = 0.0;          // metres
    Geometry2D::Curve toolContour;         // the insert, closed
    double toolThickness = 0.0;            // metres
    double clearanceAngle = 0.0;           // degrees
    Geometry2D::Curve holderHeadContour;   // a round shank's head ...
    Geometry2D::Curve holderShankContour;  // ... and bar
    bool twoContourHolder = false;         // the holder is its head and bar
};

// The contours of a turning tool; with `withHolder` false the holder's
// contours stay empty. A tool that is no turning tool gives an empty record.
TurningToolContourData GetTurningToolContourData(Tool& tool, bool withHolder);
// The tip point in the drawing frame, metres; (0, 0) for a tool that is no
// turning tool.
KVM::SSE::Vector2d GetExportOrigin(const Tool& tool);
// Every contour moved by `offset`, then turned by `angle` (radians,
// counter-clockwise) about the origin.
TurningToolContourData AdjustTurningToolContourData(const TurningToolContourData& data,
                                                    const KVM::SSE::Vector2d& offset, double angle);

}  // namespace Kavri::Cam
