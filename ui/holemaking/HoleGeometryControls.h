#pragma once
// What the geometry and strategy pages of the hole forms share:
//
//   HoleGeometryTab<S>        the base of the geometry pages of centering,
//                             counterbore, countersink, drilling and reaming:
//                             the hole list, the gouge and collision boxes,
//                             the use-fixture box and one input whose meaning
//                             each page gives; a switch to the Geometry page
//                             (header index 0) re-evaluates the boxes, which
//                             nothing else does.
//   BeginHoleList<X>          a hole list over a collection of X rows, set up
//                             as the hole pages want it (prototype row, picks
//                             insert rows, Point column first); the caller adds
//                             the other columns and finishes it.
//   SelectedHole<X>           the selected row of a hole list: its accessor,
//                             the object its Point references, its editors.
//   SetEditorMillimetres      writes a value into a list editor in millimetres
//                             (the editor's binding stores it in the row).
//   FixtureSafeGapIn          the fixture's safe gap in a given unit.
//   DefaultLength             a default getter's length (0 mm for none).
//   DefaultOrStoredLength     a default getter's length (the stored value for none).
//   LimitCutTolerance         the cut tolerance capped at a twentieth of the
//                             tool's diameter (the strategy pages, on every
//                             header page change but -1).
//   GetMaxHoleStartHeight     the highest hole start in the machine frame;
//                             nothing for a frame that cannot be inverted.
//
// Nothing here keeps a parameter accessor: each call reads the machining the
// form context yields.

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/Document.h"
#include "kavri/host/Enumerable.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/framework/StrategyForm.h"

#include <functional>
#include <memory>
#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// ------------------------------------------------------------- hole lists

// The host command that creates a point for the list's Point column.
inline constexpr int kHolePointCreationCommand = 1332;

// Starts the hole list of `holes` (rows of the group X): new rows copy a
// fresh X, a pick while the list is active appends a row holding the
// picked object, and the first column is Point. Add further columns through
// the result, then Finish it.
template <class X, class L>
Cam::UI::ListStrategyFormBuilder BeginHoleList(Cam::UI::StrategyFormBuilder& builder, L& holes, X& prototype);

// The selected row of a hole list and the object its Point references; empty
// without a list, a selection, a row of the collection or a referenced object.
template <class X>
struct SelectedHole {
    int row = -1;
    std::shared_ptr<X> hole;
    SelectableObject* object = nullptr;
};
template <class X, class L>
std::optional<SelectedHole<X>> GetSelectedHole(const kvpf::SimpleListControl* list, L& holes, CKvw32Doc* document);

// The list's editor `index` as a numeric input, or null.
kvpf::NumericInputControl* NumericEditor(const kvpf::SimpleListControl* list, int index);
// Shows the value in millimetres in the editor, whose binding stores it in the row.
void SetEditorMillimetres(kvpf::NumericInputControl* editor, const DoubleValue& value);
// Whether `active` is one of the list's editors.
bool IsEditorOf(const kvpf::SimpleListControl* list, const kvpf::ObjectSelectControl* active);

// ------------------------------------------------------------- values

// The getter's length for the parameter; 0 mm when it gives none.
DoubleValue DefaultLength(DefaultValueGetter& getter, const DoubleParameterAccessor& parameter);
// The getter's length for the parameter; the parameter's stored value when
// the getter gives none (a getter may answer nothing, for instance without a tool).
DoubleValue DefaultOrStoredLength(DefaultValueGetter& getter, const DoubleParameterAccessor& parameter);

// The safe gap of the machining's fixture in `unit` (0 without a fixture).
DoubleValue FixtureSafeGapIn(Machining& machining, const kvtypes::Unit* unit);

// The strategy pages' cut tolerance follows the tool: at most a twentieth of
// its diameter in millimetres; a value above is lowered to it. Without a tool
// (or a zero diameter) the input takes back the maximum it was built with.
void LimitCutTolerance(kvpf::NumericInputControl* input, Machining& machining, const UI::StrategyForm& form);

// The height of the highest hole start above the origin of `mcs` (null: the
// global frame), in metres; nothing when no hole has a start point or the
// frame cannot be inverted (its axes span no volume).
template <class X>
std::optional<DoubleValue> GetMaxHoleStartHeight(const MCS* mcs,
                                                 const std::shared_ptr<IEnumerable<std::shared_ptr<X>>>& holes,
                                                 CKvw32Doc& document) {
    if (!holes) return std::nullopt;
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    std::optional<DoubleValue> top;
    const auto cursor = holes->GetEnumerator();
    if (!cursor) return std::nullopt;
    while (cursor->MoveNext()) {
        const std::shared_ptr<X> hole = cursor->Current();
        if (!hole) continue;
        const auto point = HoleStartIn(hole->Point.GetObjectInfo(document).object, lcs);
        if (point && (!top || point->z > top->GetValueAs(KVUnits::Meter))) top = DoubleValue(point->z, KVUnits::Meter);
    }
    return top;
}

// ------------------------------------------------------------- the page base

template <class S>
class HoleGeometryTab : public UI::TStrategyFormTab<S> {
public:
    using Base = UI::TStrategyFormTab<S>;
    using Base::Base;

    // Only the Geometry page (0) re-evaluates the two boxes.
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) override {
        if (index != 0) return;
        if (gougeControl_) gougeControl_->Update();
        if (fixtureControl_) fixtureControl_->Update(true);
    }

    kvpf::SimpleListControl* GetHoleList() const { return holeList_; }
    GougeCollisionControl<S>* GetGougeControl() const { return gougeControl_.get(); }
    FixtureToggleControl<S>* GetFixtureControl() const { return fixtureControl_.get(); }

protected:
    // The gouge and collision boxes, then the use-fixture box, over the
    // geometry group G (whose base group holds GougeCheck and CollisionControl).
    template <class G>
    void AddGeometryChecks(Cam::UI::StrategyFormBuilder& builder, G& group) {
        gougeControl_ = std::make_shared<GougeCollisionControl<S>>(group.GougeCheck, group.CollisionControl, builder,
                                                                   this->GetContext());
        fixtureControl_ = std::make_shared<FixtureToggleControl<S>>(group.UseFixture, builder, this->GetContext(), this);
    }

    // Runs `picked` after a pick in the scene went into the list's Point
    // editor, and `removed` after the user removed that editor's object.
    void SubscribeHolePicks(std::function<void()> picked, std::function<void()> removed);

    // The Point editor of the list is the one taking picks for it.
    bool IsHoleListSelect(const kvpf::ObjectSelectControl* active) const { return IsEditorOf(holeList_, active); }

    kvpf::SimpleListControl* holeList_ = nullptr;
    std::shared_ptr<GougeCollisionControl<S>> gougeControl_;
    std::shared_ptr<FixtureToggleControl<S>> fixtureControl_;
    kvpf::NumericInputControl* input_ = nullptr;
};

// ------------------------------------------------------------- templates

template <class X, class L>
Cam::UI::ListStrategyFormBuilder BeginHoleList(Cam::UI::StrategyFormBuilder& builder, L& holes, X& prototype) {
    Cam::UI::ListStrategyFormBuilder list = Cam::UI::StrategyFormBuilder::AddListOfAggregatesT<X>(builder, holes);
    list.SetItemPrototype(AggregateValue(Parameters(X::GetType())), true);
    list.SetAutoBeginEditParameter(true);
    list.SetAutoPromoteObjectSelectEditors(true);
    list.SetFakeAutoUserInsert(true);
    const int point = list.AddColumn(prototype.Point, 1);
    if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(list.GetList()->GetEditor(point - 1)))
        select->SetCreationCommand(kHolePointCreationCommand);
    return list;
}

template <class X, class L>
std::optional<SelectedHole<X>> GetSelectedHole(const kvpf::SimpleListControl* list, L& holes, CKvw32Doc* document) {
    if (!list || !document) return std::nullopt;
    const int row = list->GetSelectedRow();
    if (row < 0 || row >= holes.GetCount()) return std::nullopt;
    std::shared_ptr<X> hole = holes.GetAt(row);
    if (!hole) return std::nullopt;
    SelectableObject* object = hole->Point.GetObjectInfo(*document).object;
    if (!object) return std::nullopt;
    return SelectedHole<X>{row, std::move(hole), object};
}

template <class S>
void HoleGeometryTab<S>::SubscribeHolePicks(std::function<void()> picked, std::function<void()> removed) {
    if (!holeList_ || holeList_->GetEditorCount() < 1) return;
    auto* point = dynamic_cast<kvpf::ObjectSelectControl*>(holeList_->GetEditor(0));
    if (!point) return;
    UI::StrategyForm* form = this->GetForm();
    form->OnObjectSelectedInSceneEvent() += [form, point, picked](const GenericObjectInfo&) {
        if (form->GetActiveObjectSelect() == point) picked();
    };
    point->OnObjectRemove() += [removed](const std::vector<GenericObjectInfo>&) { removed(); };
}

}  // namespace Kavri::Cam::MW::HoleMaking
