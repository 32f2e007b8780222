#pragma once
// Pieces the milling geometry pages build alike: the length a default getter
// gives, the level and Z-limit markups that refresh the page on each edit,
// the Z-limit box shown while a limit has the focus, and the head of the
// offset group (the allowance geometry with its part and lock buttons).

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/Machining.h"
#include "kavri/pk/pk.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Text.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW {
class DefaultValueGetter;
}

namespace Kavri::Cam::MW::UI::Milling {

class DeferredActivation;

// What a geometry page's refresh works with, taken afresh from the machining:
// its part, stock and frame, the strategy's parameters and their Geometry group.
template <class Parameters, class Geometry>
struct GeometryPageModel {
    Machining& machining;
    Part* part;
    Stock* stock;
    MCS* mcs;
    Parameters parameters;
    Geometry& geometry;

    explicit GeometryPageModel(Machining& m)
        : GeometryPageModel(m, DirectGeometryAccessor(&m.GetGeometrySet()), Parameters(&m.GetParameters())) {}

private:
    GeometryPageModel(Machining& m, const DirectGeometryAccessor& g, Parameters&& p)
        : machining(m), part(g.GetPart(true)), stock(g.GetStock(true)), mcs(g.GetMCS(true)), parameters(std::move(p)),
          geometry(*parameters.Geometry.Get()) {}
};

// The identifiers of the geometries the user excluded from a Geometry group.
template <class Geometry>
std::vector<CString> ExcludedIds(Geometry& geometry) {
    return SplitString(geometry.ExcludedGeometries.GetValue(), CString(L";"));
}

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

struct ElementsListControls {
    kvpf::ObjectSelectControl* list = nullptr;
    // Shows and activates the list once the page has made it visible.
    std::shared_ptr<DeferredActivation> reveal;
    kvpf::ObjectSelectControlButton* copyPartButton = nullptr;
};
// The list of the user's own elements (`elements`), one pick each: a removed
// row calls `onRemove`, the copy button `onCopyPart`.
ElementsListControls AddElementsList(Cam::UI::BaseStrategyForm& form, Cam::UI::StrategyFormBuilder& geometry,
                                     const CollectionParameterAccessor& elements, std::function<void()> onRemove,
                                     std::function<void()> onCopyPart);

struct PartGeometryControls {
    kvpf::ObjectSelectControl* select = nullptr;
    kvpf::ObjectSelectControlButton* infoButton = nullptr;
};
// The select that shows the machining's part in place of the user's elements,
// labelled (and with `withHint` explained) as `elements`; its button calls
// `onInfo`.
PartGeometryControls AddPartGeometrySelect(Cam::UI::StrategyFormBuilder& geometry, const BaseParameterAccessor& elements,
                                           std::function<void()> onInfo, const CString& name = CString(),
                                           bool withHint = false);

// The allowance geometry shows the machining's part; empty without one.
void ShowAllowancePart(kvpf::ObjectSelectControl& select, Part* part);

// Gives the level and Z-limit markups the machining's frame, part and stock,
// and brings their total offsets up to date.
void PlaceLevelMarkups(const std::vector<std::shared_ptr<CompoundModelRefMarkup>>& markups, const MCS* mcs, Part* part,
                       Stock* stock);

// A box round what a page machines, in the global frame and in the
// machining's; a level plane is placed over the pair.
struct FrameBoxes {
    PK_BOX_s global{};
    PK_BOX_s local{};
};
FrameBoxes BoxesOf(const Stock& stock, const MCS* mcs);
FrameBoxes BoxesOf(const std::vector<CamGeometryWrap>& geometries, const MCS* mcs);
FrameBoxes BoxesOf(const std::vector<GenericObjectInfo>& objects, const MCS* mcs);
// Round the user's elements, else round the stock; empty boxes without either.
FrameBoxes ElementsOrStockBoxes(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document,
                                const Stock* stock, const MCS* mcs);

// The Z-limit box between the two limits' markups, made in the scene and
// hidden until a limit takes the focus; a drag of its top or bottom that
// ends calls `onDragged`.
std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> MakeLimitsBox(Cam::UI::IManipulatorContext& context,
                                                                      CompoundModelRefMarkup& top,
                                                                      CompoundModelRefMarkup& bottom,
                                                                      const std::function<void(mnp3d::DragElem*)>& onDragged);

// The Z-limit box spans the user's elements when `userElements` (and there
// are some), else whatever its markups give.
template <class Elements>
void SizeLimitsBox(Manipulators::BiDirectedBoxManipDriver& box, bool userElements, Elements& elements,
                   CKvw32Doc& document, const MCS* mcs) {
    if (userElements && elements.GetCount() > 0)
        box.applyUpdateStrategy(
            Manipulators::SizeByParentUpdateStrategy(ConverterFunctions::ConvertModelRefValues(elements, document), mcs));
    else
        box.updateBox();
}

}  // namespace Kavri::Cam::MW::UI::Milling
