#pragma once
// The approach-and-retract page of a milling form: how the tool enters the
// first cut and leaves after the last one, and the optional start point it
// approaches from and end point it retracts to (typed, taken from a picked
// object or dragged in the scene, Z possibly following the strategy). Each
// point is shown by a ball marker and dragged with a point manipulator.
//
// The page is strategy-neutral: an expander (TGeneralFormMarkup) answers the
// pure getters from its strategy's parameters and the edited machining.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "kavri/host/DrawStyles.h"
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
class SafetyZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI::Milling {

using ApproachRetractAccessor = AggregateParameterAccessorT<MW::Milling::AuxiliaryApproachRetractParametersAccessor>;

class ApproachRetractMarkup : public IFormMarkup {
public:
    // The entry or exit type "None".
    static constexpr int kNoneType = 10;
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;

    // The controls and scene objects of one frame (start or end).
    // The marker's look (expander, size, colour, symbol) comes first.
    struct PositionControls : MarkerLookControls {
        kvpf::FrameControl* frame = nullptr;
        kvpf::SelectControl* type = nullptr;  // first entry or last exit
        kvpf::GridControl* grid = nullptr;
        kvpf::ToggleControl* use = nullptr;
        kvpf::ObjectSelectControl* point = nullptr;
        kvpf::StaticTextControl* warning = nullptr;
        kvpf::NumericInputControl* x = nullptr;
        kvpf::NumericInputControl* y = nullptr;
        kvpf::NumericInputControl* z = nullptr;
        kvpf::SelectControl* sequence = nullptr;
        std::shared_ptr<Cam::UI::PointManipDriver> pointManip;
        std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> ballManip;
        mnp3d::BallElem* ball = nullptr;  // owned by ballManip
        int zButton = -1;                 // the Z inherit button
    };

    ApproachRetractMarkup() = default;
    ~ApproachRetractMarkup() override;

    // IFormMarkup
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    virtual SafetyZone* getSafetyZone() = 0;
    virtual MCS* getMCS() = 0;
    virtual CKvw32Doc* getDocument() = 0;
    virtual void notifyContextUnchanged(bool active) = 0;
    virtual WireDrawStyleSettingsAccessor getToolPathStyle() = 0;
    virtual std::optional<DoubleValue> getInheritedStartPosX() = 0;
    virtual std::optional<DoubleValue> getInheritedStartPosY() = 0;
    virtual std::optional<DoubleValue> getInheritedStartPosZ() = 0;
    virtual std::optional<DoubleValue> getInheritedEndPosX() = 0;
    virtual std::optional<DoubleValue> getInheritedEndPosY() = 0;
    virtual std::optional<DoubleValue> getInheritedEndPosZ() = 0;
    virtual ApproachRetractAccessor getApproachRetractAccessor() = 0;
    // Shows or hides the scene objects with the page; refreshes it when shown.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }
    // Hides the entry and exit types the strategy does not offer.
    virtual void hideUnsupportedItems() {}

    // Creates the balls and point manipulators once.
    void updateManips(IManipulatorContext& context);

    // With the last exit "as entry", the end repeats the start.
    void copyStartToEnd();
    void setZInheritedAppearance(bool inherited, kvpf::NumericInputControl* z, int buttonIndex);
    void updateStartWarning() { updateWarning(start_); }
    void updateEndWarning() { updateWarning(end_); }
    // Put the frame's manipulator and ball at its X, Y, Z.
    void updateStartMarker() { updateMarker(start_); }
    void updateEndMarker() { updateMarker(end_); }
    // Orients both point manipulators along the machining frame.
    void updateManipOrientation();

    bool isActive() const { return active_; }
    bool isUpdating() const { return updating_; }
    const PositionControls& getStart() const { return start_; }
    const PositionControls& getEnd() const { return end_; }
    kvpf::SelectControl* getFirstEntrySelect() const { return start_.type; }
    kvpf::SelectControl* getLastExitSelect() const { return end_.type; }

protected:
    KVM::SSE::Vector3d globalToLocal(const KVM::SSE::Vector3d& point);
    KVM::SSE::Vector3d localToGlobal(const KVM::SSE::Vector3d& point);

private:
    enum class Side { Start, End };
    struct Members;
    static const Members& MembersOf(Side side);
    PositionControls& controlsOf(Side side) { return side == Side::Start ? start_ : end_; }
    std::optional<DoubleValue> inherited(Side side, int axis);

    void buildFrame(StrategyFormBuilder& builder, Side side, int colour);
    void subscribeActivation(StrategyFormBuilder& builder);
    void refreshFrame(Side side);
    void refreshAsEntry();
    bool isNone(Side side) const;
    bool pointManipShown(const PositionControls& c) const;
    void onTypeChanged(Side side);
    void onUseChanged(Side side);
    void onObjectRemoved(Side side, const std::vector<GenericObjectInfo>& removed);
    void onCoordinateChanged(Side side, int axis);
    void onZButton(Side side);
    void onCoordinateFocused(Side side, kvpf::NumericInputControl* input);
    void onDrag(Side side);
    void onDragEnd(Side side);
    void updateWarning(PositionControls& c);
    void updateMarker(PositionControls& c);
    void writePoint(Side side, const KVM::SSE::Vector3d& local);

    bool active_ = false;
    bool updating_ = false;
    // What the pick filters watch: they refuse every pick once the markup is gone.
    MarkupLifetime lifetime_;
    FrameRotation orientation_ = kUnturned;
    PositionControls start_;
    PositionControls end_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
