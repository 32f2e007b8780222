#pragma once
// Scene objects the pages share.

#include "kavri/forms/Controls.h"
#include "kavri/scene/Manip.h"

#include <memory>

namespace Kavri::Cam::MW::UI {

using BallManip = mnp3d::SimpleManip<mnp3d::BallElem>;

// A hidden ball that only marks a position (neither active nor clickable),
// of the size and colour the controls show; either control may be absent.
// `ball` receives the ball element, which the manipulator owns.
std::shared_ptr<BallManip> MakeMarkerBall(mnp3d::IManipHost* host, const kvpf::NumericInputControl* size,
                                          const kvpf::ColorSelectControl* color, mnp3d::BallElem*& ball);

}  // namespace Kavri::Cam::MW::UI
