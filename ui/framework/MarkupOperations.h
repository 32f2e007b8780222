#pragma once
// Small operations the approach-and-retract pages (milling, hole making,
// turning) and the other auxiliary markups share: quiet writes into numeric
// inputs, the inherited look of an input, the from-source mark of a parameter,
// the point a picked object stands for and the machining frame's mapping.

#include "kavri/forms/Controls.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/math/Vector.h"

#include <cstdint>
#include <optional>

class CKVObject;
class LCSystem2Dto3D;

namespace Kavri::Cam::MW::UI {

// Host resource icons of an input's inherit button and of a warning.
inline constexpr int kInheritedIcon = 40782;
inline constexpr int kNotInheritedIcon = 40783;
inline constexpr int kWarningIcon = 300;

// Raises a markup's `updating` flag for its lifetime and puts the previous
// state back at its end, also when an exception leaves the scope.
class UpdatingScope {
public:
    explicit UpdatingScope(bool& updating) : updating_(updating), previous_(updating) { updating_ = true; }
    ~UpdatingScope() { updating_ = previous_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& updating_;
    bool previous_;
};

// Writes `value` (in the input's unit) with the markup's `updating` flag
// raised, so that the markup's own value-changed handlers ignore the write;
// nothing is written when the input shows a number less than 1e-8 away.
void SetControlValue(bool& updating, kvpf::NumericInputControl* input, double value);
// The input shows the quantity `value` in `unit`: in the unit it shows when
// that is of the same kind (the document's length unit), else in `unit`.
void ShowQuantity(kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit);
// The same with the markup's `updating` flag raised.
void SetControlValueAndUnit(bool& updating, kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit);

// The look of an input whose value follows the strategy (inherited) or is
// the user's own. Inherited: the number shown becomes the input's default and
// its own value is cleared; the button gets the inherited icon and hint. Not
// inherited: the default is dropped (the number shown stays, now as the
// input's own value); the button gets the other icon and hint. A button
// index outside the input's buttons changes no button.
void SetInheritedAppearance(bool inherited, kvpf::NumericInputControl* input, int buttonIndex);

// Marks the parameter's stored value as taken from its source (or not).
// False, with nothing changed, when there is no stored value or it cannot
// be taken from a source.
bool SetParameterFromSource(const BaseParameterAccessor& parameter, bool fromSource);
// Sets or clears the source's mark; a parameter still at its default stores
// the default with the mark (a default taken from the source can become the
// user's). Nothing for an unbound parameter or a value that carries no mark.
void MarkFromSource(const BaseParameterAccessor& parameter, bool fromSource);
// Whether the parameter's value (its default while it has none) is marked as
// taken from its source; never for an unbound parameter.
bool IsValueFromSource(const BaseParameterAccessor& parameter);
// Whether the parameter's stored value is marked as taken from its source;
// never while it stores none.
bool IsStoredFromSource(const BaseParameterAccessor& parameter);
// Whether the parameter's value, or its descriptor's default, is marked as
// taken from its source (the default even where no parameter set is bound).
bool IsValueOrDefaultFromSource(const BaseParameterAccessor& parameter);

// The global point (metres) a picked object stands for: a point object's
// point, a body vertex, a safety zone's position (its coordinate system's
// origin when the position lacks a coordinate). Nothing for null and for
// other objects.
std::optional<KVM::SSE::Vector3d> GetPointOfObject(CKVObject* object);

// The select's first object, or null when it is empty or holds no model object there.
CKVObject* GetFirstSelectedObject(const kvpf::ObjectSelectControl* select);

// A colour given as 0xRRGGBB (draw styles) as the controls and the scene
// take it: red + green x 256 + blue x 65536.
int ColorFromRgb(uint32_t rgb);

// A global point in the coordinates of the system; unchanged without system.
// Empty when the system's axes are degenerate (no inverse): logged once per
// such system, and callers keep the values they show.
std::optional<KVM::SSE::Vector3d> TryGlobalToLocal(const LCSystem2Dto3D* system, const KVM::SSE::Vector3d& point);
// The same; a degenerate system leaves the point as it is.
KVM::SSE::Vector3d globalToLocal(const LCSystem2Dto3D* system, const KVM::SSE::Vector3d& point);
// A point of the system in global coordinates; unchanged without system.
KVM::SSE::Vector3d localToGlobal(const LCSystem2Dto3D* system, const KVM::SSE::Vector3d& point);

}  // namespace Kavri::Cam::MW::UI
