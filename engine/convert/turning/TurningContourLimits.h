#pragma once
// Bringing contour wires of the turning plane into the machining limits: the
// limit rectangle and limit line of the settings, extents of a body along the
// spindle axis, wires projected or clipped to the rectangle, open wires
// closed through the limit line, and the region between a wire and the limit
// line. Every wire handed out is the caller's; given wires are not changed.

#include "kavri/host/RangeWithUnit.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/LCSystem.h"

#include <array>
#include <vector>

namespace Kavri::Cam::MW::Turning {

struct TurningContourSettings {
    LCSystem coordinateSystem;        // Z the spindle axis, X radial, Y the plane's normal
    kvaux::RangeWithUnit axialRange;  // positions along Z from the origin
    kvaux::RangeWithUnit radialRange; // diameters
    int cuttingSide = 0;              // the kernel's cutting side: 0 outside, 1 inside, other values the front
};

// The corners C0 = (rMin, aMin), C1 = (rMin, aMax), C2 = (rMax, aMax), C3 =
// (rMax, aMin) of the limits in global coordinates (radii are half the range).
std::array<KVM::SSE::Vector3d, 4> LimitRectangle(const TurningContourSettings& settings);

// Whether the body's axial extremes lie at one radius, or at one axial position.
bool HasSameRadiusAtAxialEnds(const TurningContourSettings& settings, int body);
bool IsFlatAcrossAxis(const TurningContourSettings& settings, int body);

// An open wire across the axis at one axial position closed by a four-sided
// path to the largest axial limit; empty when an end lies on that limit.
kvpk::UniqueEntityPtr<int> CloseFlatWireToAxialLimit(const TurningContourSettings& settings, int wire);
// An open wire closed through the limit line of the cutting side; empty when
// the closing path does not meet the wire exactly at its two ends.
kvpk::UniqueEntityPtr<int> CloseWireToLimit(const TurningContourSettings& settings, int wire);
// One wire per wire projected onto the limit rectangle, replacing `out`;
// false (out unchanged) when a projection fails.
bool ProjectWiresToLimits(const TurningContourSettings& settings, const std::vector<int>& wires, std::vector<int>& out);
// The closed wires clipped to the limit rectangle, replacing `out`.
bool CutWiresToLimits(const TurningContourSettings& settings, const std::vector<int>& wires, std::vector<int>& out);
// The region between the wire and the limit line, as a closed wire.
kvpk::UniqueEntityPtr<int> MakeRegionToLimit(const TurningContourSettings& settings, int wire);

}  // namespace Kavri::Cam::MW::Turning
