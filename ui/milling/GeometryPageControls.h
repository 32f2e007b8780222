#pragma once
// Pieces the milling geometry pages build alike: the length a default getter
// gives, the level and Z-limit markups that refresh the page on each edit,
// the Z-limit box shown while a limit has the focus, and the head of the
// offset group (the allowance geometry with its part and lock buttons).

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"
#include "ui/framework/CompoundModelRefMarkup.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW {
class DefaultValueGetter;
}

namespace Kavri::Cam::MW::UI::Milling {

// The getter's number for the parameter; 0 mm when it has none.
DoubleValue LengthDefault(DefaultValueGetter& getter, const BaseParameterAccessor& parameter);
// A level's default, in the unit its own offset is kept in (as the getter
// gives it when either has no unit).
DoubleValue LevelDefault(DefaultValueGetter& getter,
                         AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& level);

// The markup of a level or Z limit, built with `builder` for the group
// reached through `path`. An applied value or offset, a click on a button
// beside them or a removed geometry calls `refresh`.
std::shared_ptr<CompoundModelRefMarkup> AddLevelMarkup(CKvw32Doc& document, Cam::UI::StrategyFormBuilder&& builder,
                                                       AggregateAccessorList&& path,
                                                       CompoundModelRefMarkup::AccessorGetter accessor,
                                                       CompoundModelRefMarkup::DefaultValueGetter defaults,
                                                       const std::function<void()>& refresh);

// `show(true)` when a control of one of the limits' markups takes the
// focus, `show(false)` when one of `others` does.
void ShowWhileLimitsFocused(const std::vector<std::shared_ptr<CompoundModelRefMarkup>>& limits,
                            const std::vector<kvpf::BaseControl*>& others, const std::function<void(bool)>& show);

struct AllowanceGeometryControls {
    kvpf::ObjectSelectControl* select = nullptr;
    kvpf::ObjectSelectControlButton* partButton = nullptr;
    kvpf::ObjectSelectControlButton* lockButton = nullptr;
};
// The allowance geometry (the machining's part, none without one) with its
// part button, which calls `onPartButton`, and its lock button, which calls
// `onLockButton` and shows whether `allowanceType` is taken from its source.
AllowanceGeometryControls AddAllowanceGeometry(Cam::UI::StrategyFormBuilder& offsets, Part* part,
                                               const IntParameterAccessor& allowanceType,
                                               std::function<void()> onPartButton, std::function<void()> onLockButton,
                                               const CString& name = CString());

}  // namespace Kavri::Cam::MW::UI::Milling
