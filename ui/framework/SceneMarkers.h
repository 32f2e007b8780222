#pragma once
// Scene objects the pages share: the marker ball of a position with the
// controls that give it its look, the place a driver is dragged to, and the
// machining frame's turn the drivers follow.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"

#include <array>
#include <functional>
#include <memory>

class CKvw32Doc;

namespace Kavri::Cam {
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI {

using BallManip = mnp3d::SimpleManip<mnp3d::BallElem>;

// A hidden ball that only marks a position (neither active nor clickable),
// of the size and colour the controls show; either control may be absent.
// `ball` receives the ball element, which the manipulator owns.
std::shared_ptr<BallManip> MakeMarkerBall(mnp3d::IManipHost* host, const kvpf::NumericInputControl* size,
                                          const kvpf::ColorSelectControl* color, mnp3d::BallElem*& ball);

// The folding group that gives a position's marker its look: size, colour
// and the (hidden) symbol, each bound to its parameter and titled by `text`
// of `prefix` + the control's name. The size starts at its parameter's
// default and stays within 0 to 100.
struct MarkerLookControls {
    kvpf::ExpanderControl* expander = nullptr;
    kvpf::NumericInputControl* size = nullptr;
    kvpf::ColorSelectControl* color = nullptr;
    kvpf::SelectControl* symbol = nullptr;
};
struct MarkerLookOptions {
    bool expanded = true;
    // The symbol select shows its second item in brackets.
    bool bracketSecondSymbol = true;
};
MarkerLookControls AddMarkerLook(Cam::UI::StrategyFormBuilder& builder, Cam::UI::StrategyFormBuilder& container,
                                 const CString& prefix, const std::function<CString(const CString&)>& text,
                                 const DoubleParameterAccessor& size, const IntParameterAccessor& color,
                                 const IntParameterAccessor& symbol, int defaultColor, MarkerLookOptions options = {});
// The marker ball (null until the scene made it) takes the size and colour
// the look's controls are given; both must outlive the subscriptions.
void FollowMarkerLook(const MarkerLookControls& look, mnp3d::BallElem* const& ball);

// Where a driver was dragged to (the translation of its dynamic map, in the
// document's unit): global coordinates in metres.
KVM::SSE::Vector3d DraggedPlaceInMetres(const KVM::SSE::Matrix4d& map, CKvw32Doc* document);

// The rotation rows of the machining frame (the identity without frame),
// row by row, as the drivers were last turned by.
using FrameRotation = std::array<double, 9>;
inline constexpr FrameRotation kUnturned{1, 0, 0, 0, 1, 0, 0, 0, 1};
// True, and `seen` takes the frame's rotation, when it differs from `seen`:
// the drivers are to be turned again.
bool TakeFrameRotation(FrameRotation& seen, const MCS* mcs);

// Turns a page's start and end point drivers along the machining frame when
// it turned since `seen`; nothing while a driver is missing or dragged (a
// driver the user drags keeps its turn until the drag ends).
void OrientPointDrivers(FrameRotation& seen, MCS* mcs, Cam::UI::PointManipDriver* start, Cam::UI::PointManipDriver* end);

}  // namespace Kavri::Cam::MW::UI
