#pragma once
// The entry-and-exit page of the hole forms: how the tool reaches the first
// hole (the first entry) and leaves after the last one (the last exit), with
// an optional start and end position given by a picked object or by three
// coordinates, the order of the axis movements towards them and the look of
// the two position marks in the scene. A coordinate the user does not type
// is inherited: the expander computes it from the first or last hole and the
// movement-level group, and the page shows it as the input's default.
//
// The markup knows no strategy: the expander that carries it answers the
// pure getters. It keeps no accessor: every operation takes a fresh one.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "kavri/host/DrawStyles.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/EntryExitPosition.h"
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

namespace Kavri::Cam::MW::UI::HoleMaking {

using ApproachRetractAccessor = AggregateParameterAccessorT<MW::AuxiliaryApproachRetractParametersAccessor>;

class ApproachRetractMarkup : public IFormMarkup {
public:
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;
    // Entry and exit kinds (custom ids of the selects).
    static constexpr int kAsEntry = 0;
    static constexpr int kStartEndPoint = 3;
    static constexpr int kClearancePlane = 4;
    static constexpr int kClearanceArea = 5;

    // The controls and scene objects of one position (start or end); its
    // inputs: X, Y, Z.
    using PositionControls = EntryExitPositionControls<3>;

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
    virtual void onActiveChanged() = 0;
    virtual WireDrawStyleSettingsAccessor getToolPathStyle() = 0;
    // Inherited coordinates in metres, in the machining's frame; empty when
    // there is no hole to take them from.
    virtual std::optional<double> getDefaultStartX() = 0;
    virtual std::optional<double> getDefaultEndX() = 0;
    virtual std::optional<double> getDefaultStartY() = 0;
    virtual std::optional<double> getDefaultEndY() = 0;
    // `kind`: the entry or exit kind; empty for a kind without a rule.
    virtual std::optional<double> getDefaultStartZ(int kind) = 0;
    virtual std::optional<double> getDefaultEndZ(int kind) = 0;
    virtual ApproachRetractAccessor getApproachRetractAccessor() = 0;
    // Shows or hides the scene objects with the page; refreshes it when shown.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }

    // Creates the balls and point drivers the first time.
    void updateManips(IManipulatorContext& context);
    // Put the position's driver and ball at its X, Y, Z.
    void updateStartPoint();
    void updateEndPoint();
    // Orients both point drivers along the machining frame when it turned.
    void updateManipOrientation();
    // With the last exit "as entry", the end repeats the start.
    void copyStartPositionToEnd();
    // A global point (metres) in the machining's frame.
    KVM::SSE::Vector3d globalToLocal(const KVM::SSE::Vector3d& point);

    bool isActive() const { return active_; }
    bool isUpdating() const { return updating_; }
    const PositionControls& getStart() const { return start_; }
    const PositionControls& getEnd() const { return end_; }

private:
    enum class Side { Start, End };
    using Members = EntryExitPositionMembers<MW::AuxiliaryApproachRetractParametersAccessor, 3>;
    static const Members& MembersOf(Side side);
    PositionControls& controlsOf(Side side) { return side == Side::Start ? start_ : end_; }
    std::optional<double> inheritedOf(Side side, int axis, int kind);
    std::optional<double> inheritedZ(Side side);

    void buildPosition(StrategyFormBuilder& builder, Side side, int colour);
    void subscribeActivation(StrategyFormBuilder& builder);
    void refreshUsed(Side side);
    void refreshUnused(Side side);
    void refreshAsEntry();
    void updateWarning(Side side);
    void updatePoint(Side side);
    void writeInheritedFromSource(Side side, int axis, double metres);

    // Handlers of the page's controls and of the scene.
    void onPosUseChanged(Side side);
    void onObjectRemoved(Side side);
    void onCoordinateChanged(Side side, int axis);
    void onInheritClicked(Side side, int axis);
    void onCoordinateFocused(Side side, kvpf::NumericInputControl* input);
    void onPointDragged(Side side);
    void onPointBound(Side side);

    bool active_ = false;
    bool updating_ = false;
    // What the pick filters watch: they refuse every pick once the markup is gone.
    MarkupLifetime lifetime_;
    FrameRotation axes_ = kUnturned;
    PositionControls start_;
    PositionControls end_;
};

}  // namespace Kavri::Cam::MW::UI::HoleMaking
