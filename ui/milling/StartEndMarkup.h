#pragma once
// The start-and-end page of a machining's auxiliary transformations: the
// point where the tool path begins and the point where it ends. Each point
// can be switched off, taken from the machining's movement zone, from a
// picked model object or typed, and is shown in the scene by a marker ball
// and dragged with a point manipulator. The end can follow the start.
//
// The page is strategy-neutral and serves the milling, hole-making and
// turning forms: an expander (TGeneralFormMarkup) answers the pure getters.
// A turning expander shows X as a diameter (inputToModelX, modelToInputX)
// and hides the Y inputs (setHiddenAxis).

#include "engine/framework/DefaultValueGetter.h"
#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/SceneMarkers.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/ZonesFilter.h"

#include <array>
#include <memory>
#include <optional>

class CKvw32Doc;

namespace Kavri::Cam {
class MCS;
class MovementZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI::Milling {

using StartEndAccessor = AggregateParameterAccessorT<MW::AuxiliaryStartEndPointParametersAccessor>;

class StartEndMarkup : public IFormMarkup {
public:
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;

    // The controls and scene objects of one point (start or end).
    // The marker's look (expander, size, colour, symbol) comes first.
    struct PointControls : MarkerLookControls {
        kvpf::FrameControl* frame = nullptr;
        kvpf::GridControl* grid = nullptr;
        kvpf::ObjectSelectControl* select = nullptr;
        // The point follows the movement zone while the button shows pressed.
        kvpf::ObjectSelectControlButton* zoneButton = nullptr;
        bool zonePressed = false;
        kvpf::ObjectSelectControlButton* copyButton = nullptr;
        kvpf::StaticTextControl* warning = nullptr;
        kvpf::NumericInputControl* x = nullptr;
        kvpf::NumericInputControl* y = nullptr;
        kvpf::NumericInputControl* z = nullptr;
        std::shared_ptr<Cam::UI::PointManipDriver> driver;
        std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> marker;
        mnp3d::BallElem* ball = nullptr;  // owned by marker
    };

    StartEndMarkup() = default;
    ~StartEndMarkup() override;
    StartEndMarkup(const StartEndMarkup&) = delete;
    StartEndMarkup& operator=(const StartEndMarkup&) = delete;

    // IFormMarkup
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    virtual MovementZone* getMovementZone() = 0;
    virtual MCS* getMCS() = 0;
    virtual CKvw32Doc* getDocument() = 0;
    virtual void notifyContextUnchanged() = 0;
    virtual StartEndAccessor getStartEndAccessor() = 0;
    // Shows or hides the scene objects with the page.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }
    // X as typed in the form to X of the model, and back (a turning form
    // shows a diameter).
    virtual double inputToModelX(double x) { return x; }
    virtual double modelToInputX(double x) { return x; }
    // The strategy's default values of the coordinates; null: none are shown.
    virtual std::unique_ptr<DefaultValueGetter> createDefaultGetter() = 0;

    // The coordinate (0 X, 1 Y, 2 Z) whose inputs the page hides; none: all shown.
    void setHiddenAxis(std::optional<int> axis) { hiddenAxis_ = axis; }

    // Creates the balls and point manipulators once.
    void updateManips(IManipulatorContext& context);
    // Put the point's manipulator and ball at its X, Y, Z (the start's also
    // carries a linked end along).
    void updateStartPointManip();
    void updateEndPointManip();
    // Orients both point manipulators along the machining frame.
    void updateManipOrientation();
    // Hands the picks to the point's select.
    void focusStartSelect() { focusSelect(start_); }
    void focusEndSelect() { focusSelect(end_); }

    bool isActive() const { return active_; }
    std::optional<int> getHiddenAxis() const { return hiddenAxis_; }
    const PointControls& getStart() const { return start_; }
    const PointControls& getEnd() const { return end_; }
    // The end point as the start point.
    kvpf::ToggleControl* getLinkCheckBox() const { return link_; }

private:
    enum class Side { Start, End };
    struct Members;
    static const Members& MembersOf(Side side);
    PointControls& controlsOf(Side side) { return side == Side::Start ? start_ : end_; }

    void buildPoint(StrategyFormBuilder& builder, Side side);
    void subscribeActivation(StrategyFormBuilder& builder);
    void subscribeHandlers(Side side);
    void refreshStart(MovementZone* zone);
    void refreshEnd(MovementZone* zone);
    void refreshFrameCheck(Side side);
    void clearPoint(Side side);
    void followZone(Side side, MovementZone* zone);
    void showZoneButton(Side side, bool pressed, const CString& hintSuffix);
    void fillInherited(Side side, bool asStart);
    void showCoordinates(PointControls& c);
    void refreshDriver(PointControls& c);
    void copyLinkedEnd();
    bool startWarning(MovementZone* zone) const;
    bool endWarning(MovementZone* zone, bool asStart) const;
    void setPressed(PointControls& c, bool pressed);
    void focusSelect(PointControls& c);

    void onFrameChecked(Side side, bool checked);
    void onObjectRemoved(Side side);
    void onZoneButton(Side side);
    void onCopy(Side side);
    void onCoordinateFocused(Side side, kvpf::NumericInputControl* input);
    void onDrag(Side side);
    void onDragEnd(Side side);
    void updatePointManip(Side side);

    bool active_ = false;
    std::optional<int> hiddenAxis_;
    FrameRotation orientation_ = kUnturned;
    PointControls start_;
    PointControls end_;
    kvpf::ToggleControl* link_ = nullptr;
    // Watched by the pick filters, which outlive the markup in the form's filter set.
    MarkupLifetime lifetime_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
