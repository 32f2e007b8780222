#pragma once
// Writing a control's display property: the observers hear of it only when
// the value really changes.

#include "kavri/forms/Controls.h"

namespace kvpf {

// Writes `value` into the control's `member` and tells its observers; false,
// telling nobody, when the member holds that value already.
template <class T, class V>
bool Assign(BaseControl& control, T& member, const V& value) {
    if (member == value) return false;
    member = value;
    control.NotifyChanged();
    return true;
}

}  // namespace kvpf
