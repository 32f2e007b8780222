#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"

namespace Kavri::Cam::MW::Turning {
int SpindleDirectionOf(int side, int direction, int m, double t) {
    bool clockwise = false;
    if (Near(t, 0.0))
        clockwise = (direction == 2 && m == 0) || (direction != 2 && m == 1) || (side == 2 && m == 2);
    else if (Near(t, 90.0))
        clockwise = (side == 2 && m == 0) || (side == 1 && m == 1) || (side == 2 && direction == 3 && m == 2);
    else if (Near(t, -90.0))
        clockwise = (side == 1 && m == 0) || (side == 2 && m == 1) || (side == 1 && direction == 3 && m == 2);
    return clockwise ? 0 : 1;
}

int EffectiveCuttingSide(Tool& tool, int cuttingSide, const DoubleValue& tilt, bool detect) {
    constexpr int kAuto = 0, kInside = 2, kFace = 3;
    if (cuttingSide == kInside) return 1;
    if (cuttingSide == kFace) return 2;
    if (cuttingSide != kAuto || !detect) return 0;
    const double x = GetTurningToolTipCenter(&tool, tilt).x;
    const int direction = static_cast<int>(ConverterFunctions::GetGeometryParamTool(&tool).second);
    const RotationDirection r = direction == 2 ? RotationDirection::Clockwise : RotationDirection::CounterClockwise;
    const double s = TurningConverter::IsDirectionRelevant(tool, r) ? 1.0 : -1.0;
    if (-kTol < x && x < kTol) return 2;
    return x * s < -kTol ? 1 : 0;
}

}  // namespace Kavri::Cam::MW::Turning
