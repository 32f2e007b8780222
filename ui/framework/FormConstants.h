#pragma once
// The numbers the form controls, the scene and the host take for layout,
// locks, picks and commands, named once for every tab and markup.

namespace Kavri::Cam::MW::UI {

// Label positions (SetLabelPosition) of inputs, selects, groups and grids.
inline constexpr int kLabelBeside = 1;
inline constexpr int kLabelAbove = 3;
// Label positions of object selects and object lists.
inline constexpr int kObjectLabelAbove = 2;
inline constexpr int kObjectLabelBeside = 3;

// Group orientation (AddGroup): the controls side by side.
inline constexpr int kHorizontal = 1;

// Lock appearance of a lockable control.
inline constexpr int kLockAppearance = 2;
// Lock behaviour: the control is in use only while it is locked.
inline constexpr int kLockEnables = 2;

// Object select modes: one object, a list of objects.
inline constexpr int kSingleObjectMode = 0;
inline constexpr int kObjectListMode = 2;
// The mark-in-scene mode of the geometry selects.
inline constexpr int kMarkInSceneMode = 2;
// The pick filter set mode of the surface selects.
inline constexpr int kFilterSetMode = 4;

// The host's command that creates a point from a select.
inline constexpr int kCreationCommand = 1332;

// The host's object types a select picks.
inline constexpr int kVertexObjectType = 23;
inline constexpr int kSurfaceObjectType = 25;
inline constexpr int kPointObjectType = 107;
inline constexpr int kSafetyZoneObjectType = 313;

// The number a select or an integer parameter holds for an enumerator.
template <class E>
constexpr int ChoiceOf(E value) {
    return static_cast<int>(value);
}

// Pages of a strategy form.
inline constexpr int kGeometryPage = 0;
inline constexpr int kStrategyPage = 1;

// Lengths and numbers closer to zero than this are zero.
inline constexpr double kEps = 1e-8;

// The largest stepover a form offers while the machining has no tool, mm.
inline constexpr double kNoToolStepoverMm = 100000.0;

// Plane manipulators: moved along the Z axis, drawn this transparent.
inline constexpr int kAxisZ = 2;
inline constexpr double kPlaneTransparency = 0.8;

}  // namespace Kavri::Cam::MW::UI
