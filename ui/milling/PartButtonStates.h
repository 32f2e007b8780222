#pragma once
// What the part buttons of a milling geometry page show: the element button
// beside the part (what of the part will be machined, after the geometries
// excluded in the part-information dialog) and the allowance button (whether
// the part carries allowances of its own).

#include "engine/framework/ElemTypes.h"
#include "kavri/forms/Controls.h"

#include <map>
#include <vector>

namespace Kavri::Cam {
class Part;
}

namespace Kavri::Cam::MW::UI::Milling {

// Host resource icons of the buttons.
inline constexpr int kAllowanceGlobalIcon = 1235;
inline constexpr int kSeveralKindsIcon = 4152;
inline constexpr int kEmptyIcon = 4348;
inline constexpr int kElementIcon = 4360;

struct PartButtonState {
    const wchar_t* hintKey;
    int icon;
    bool locked;
};

// Bodies, and the pictures of host types 336 and 117.
bool IsBodyLike(ElemTypes kind);
template <class T>
int CountBodyLike(const std::map<ElemTypes, std::vector<T>>& byKind) {
    int count = 0;
    for (const auto& [kind, entries] : byKind)
        if (IsBodyLike(kind)) count += static_cast<int>(entries.size());
    return count;
}

// `count`, `bodyLike`: the part's geometries left after exclusion and how
// many of them are body-like; `hadGeometry`: the part had any before. Locked
// when the part has no geometry at all.
PartButtonState ElementButtonState(int count, int bodyLike, bool hadGeometry);
// Whether one of the part's referenced objects has an allowance of its own.
bool HasLocalAllowances(const Part& part);
// `empty`: the part has no geometry (the button is locked then).
PartButtonState AllowancePartButtonState(const Part& part, bool empty);

// Locked state, then the translated hint, then the icon (size 16).
void ApplyPartButtonState(kvpf::ButtonControl* button, const PartButtonState& state);

}  // namespace Kavri::Cam::MW::UI::Milling
