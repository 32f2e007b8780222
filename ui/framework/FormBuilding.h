#pragma once
// Small page-building operations every tab and markup uses: controls created
// by name and appended to a builder, a container or a grid cell; icons; pick
// filters; event subscription and translated texts.

#include "kavri/forms/Controls.h"
#include "kavri/forms/Filters.h"
#include "kavri/forms/Image.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/UniqueIdentifier.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Kavri::Cam {
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI {

class IStrategyFormTab;

namespace Detail {
// Appends the control (index -1) to a builder, a container's control-adding
// interface or a control (pointer), or puts it into a grid cell.
template <class Container, class T>
T* Append(Container& container, kvpf::Handle<T> control) {
    if constexpr (std::is_pointer_v<Container>) {
        return container->Add(std::move(control), -1);
    } else if constexpr (std::is_same_v<Container, kvpf::GridCell>) {
        T* raw = control.get();
        container.SetContent(kvpf::Handle<kvpf::BaseControl>(std::move(control)));
        return raw;
    } else {
        return container.Add(std::move(control), -1);
    }
}
}  // namespace Detail

template <class C>
kvpf::FrameControl* AddFrame(C&& container, const CString& name) {
    return Detail::Append(container, kvpf::FrameControl::Create(name));
}
template <class C>
kvpf::ExpanderControl* AddExpander(C&& container, const CString& name) {
    return Detail::Append(container, kvpf::ExpanderControl::Create(name));
}
template <class C>
kvpf::StaticTextControl* AddStaticText(C&& container, const CString& name) {
    return Detail::Append(container, kvpf::StaticTextControl::Create(name));
}
// `orientation`: 0 vertical (what the containers pass), 1 horizontal.
template <class C>
kvpf::GroupControl* AddGroup(C&& container, const CString& name, int orientation) {
    kvpf::GroupControl* group = Detail::Append(container, kvpf::GroupControl::Create(name));
    group->Setup(orientation);
    return group;
}
// A group appended to a container's children.
inline kvpf::GroupControl* AddGroupControl(kvpf::BaseControl* container, const CString& name) {
    return container->Add(kvpf::GroupControl::Create(name), -1);
}
template <class C>
kvpf::TabControl* AddTabControl(C&& container, const CString& name) {
    return Detail::Append(container, kvpf::TabControl::Create(name));
}
// A grid of that size appended through the builder.
kvpf::GridControl* AddGrid(Cam::UI::StrategyFormBuilder& builder, const CString& name, int rows, int columns);
// One more column at the grid's right, as narrow as what it holds (width ratio
// 0), for a button or a choice that ends a row; answers its index.
int AddNarrowColumn(kvpf::GridControl& grid);
// A select of an integer parameter (its items: the enumeration's values).
kvpf::SelectControl* AddSelect(Cam::UI::StrategyFormBuilder& builder, const IntParameterAccessor& parameter,
                               std::function<int()> source = {});

// The sizes the forms load their page icons in.
inline const std::vector<int> kFormIconSizes{16, 24, 32};
// The form icon "KavriCAM\<name>" from the host's images, in the given sizes.
kvpf::Image LoadFormIcon(const CString& name, std::vector<int> sizes);
// The same without the prefix.
kvpf::Image LoadResourceImage(const CString& name, std::vector<int> sizes);

// A pick filter that accepts the objects of one host object type.
std::shared_ptr<CSearchFilter> MakeTypeFilter(int objectType);

// Adds the handler to the event; the event keeps its copy.
template <class... Args, class H>
int SubscribeEvent(kvpf::EventSetter<Args...> setter, H&& handler) {
    return setter.Add(typename kvpf::EventSetter<Args...>::Handler(std::forward<H>(handler)));
}

// The translated text of a key.
CString TranslateKey(std::wstring_view key);
// The translated text of the key `prefix` followed by `name`.
CString TranslateKey(std::wstring_view prefix, const CString& name);

// A frame whose header and hint are the translated texts of `key` and
// `key`.Hint.
template <class C>
kvpf::FrameControl* AddTitledFrame(C&& container, const CString& name, const CString& key) {
    kvpf::FrameControl* frame = Detail::Append(container, kvpf::FrameControl::Create(name));
    frame->SetHeaderText(TranslateKey(key.str()));
    frame->SetHintText(TranslateKey((key + L".Hint").str()));
    return frame;
}

// The visibility predicate of sub-pages that are always shown.
bool ReturnTrue(IStrategyFormTab&);

// The control as an input control, or null.
kvpf::InputControlBase* AsInputControl(kvpf::BaseControl* control);
// Finishes an edit the user typed but has not applied, in the input or in the
// focused input of its window. The host's inputs apply what is typed at once,
// so no edit is ever pending and this answers false.
bool CommitPendingEdit(kvpf::BaseControl* input);

// Identifier text, "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" or the same in
// braces, digits of either case. Throws std::invalid_argument naming what is wrong.
UniqueIdentifier ParseUuidString(std::string_view text);

// After a range was set on the input: its precision follows the range's
// lower limit (10^floor(log10 min) in the input's unit, 0 above 1e-4 or for
// a limit not above 0). A range without unit leaves the precision as it is.
void SetPrecisionFromRangeMin(kvpf::NumericInputControl* input);

// The host icon of the buttons that copy the part's geometries into an element list.
inline constexpr int kCopyPartGeometryIcon = 41028;

// That button, added to the list with its icon and hint; the caller handles its click.
kvpf::ObjectSelectControlButton* AddCopyPartButton(kvpf::ObjectSelectControl& list);

// The select of the geometry the allowance is left on: the machining's part
// (none without one), titled, which the user cannot clear. The caller adds
// its buttons.
kvpf::ObjectSelectControl* AddAllowanceGeometrySelect(Cam::UI::StrategyFormBuilder& builder, Part* part,
                                                      const CString& name = CString());

// An expander named `name` whose header shows the translation of `headerKey`.
kvpf::ExpanderControl* AddTitledExpander(Cam::UI::StrategyFormBuilder& builder, const wchar_t* name,
                                         const wchar_t* headerKey);

// An input's range in `unit` (none: the input's own); an absent bound leaves
// that side open.
kvpf::RangeWithUnit InputRange(std::optional<double> min, std::optional<double> max,
                               const kvtypes::Unit* unit = nullptr);

// The input, now taking variables as well as numbers.
kvpf::NumericInputControl* WithVariables(kvpf::NumericInputControl* input);
// An input over a tolerance kept as a plain number of millimetres: it shows
// the tolerance in the document's length unit.
kvpf::NumericInputControl* AddInMillimetres(Cam::UI::StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter);

// Whether the select's current item is one it hides.
bool SelectedItemHidden(const kvpf::SelectControl* select);

}  // namespace Kavri::Cam::MW::UI
