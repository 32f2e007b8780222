#pragma once
// The entry-and-exit page of a turning form: how the tool comes to the first
// pass (the first entry) and leaves after the last (the last exit), with an
// optional start and end position, picked or given by X and Z, the order of
// the axis movements towards them and the look of their marks in the scene.
//
// Positions lie in the machining frame: X is radial and shown as a diameter
// (twice the local x), Z is axial; a mark keeps its local y when the inputs
// move it. A coordinate the user leaves alone is inherited: the strategy's
// default, shown as the input's default. With the last exit "as entry" the
// end repeats the start (the movement sequence mirrored).
//
// The markup knows no strategy: the expander that carries it answers the
// pure getters. It keeps no accessor: every operation takes a fresh one.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/turning/AuxiliaryApproachRetractParametersAccessor.h"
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

namespace Kavri::Cam::MW::UI::Turning {

using ApproachRetractAccessor = AggregateParameterAccessorT<MW::Turning::AuxiliaryApproachRetractParametersAccessor>;

class ApproachRetractMarkup : public IFormMarkup {
public:
    static constexpr int kHeaderPage = 2;
    // Index (and custom id) of the last exit that repeats the first entry.
    static constexpr int kAsEntry = 0;
    // Movement sequences; the end of an "as entry" exit takes them exchanged.
    static constexpr int kSequenceX_Z = 0;
    static constexpr int kSequenceZ_X = 1;

    // The coordinates a position edits, in the order of their inputs.
    enum Coordinate { X = 0, Z = 1 };

    // The controls and scene objects of one position (start or end); its
    // inputs: X (a diameter), Z.
    using PositionControls = EntryExitPositionControls<2>;

    ApproachRetractMarkup() = default;
    ~ApproachRetractMarkup() override;
    ApproachRetractMarkup(const ApproachRetractMarkup&) = delete;
    ApproachRetractMarkup& operator=(const ApproachRetractMarkup&) = delete;

    // IFormMarkup: builds nothing unless `path` reaches the group (three entries).
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    virtual SafetyZone* getSafetyZone() = 0;
    virtual MCS* getMCS() = 0;
    // The host document (references to picked objects are made in it).
    virtual CKvw32Doc* getContextData() = 0;
    virtual void notifyContextUnchanged() = 0;
    virtual WireDrawStyleSettingsAccessor getToolPathStyle() = 0;
    // The strategy's defaults of the coordinates; nothing when it has none.
    virtual std::optional<DoubleValue> getDefaultStartPosX() = 0;
    virtual std::optional<DoubleValue> getDefaultStartPosZ() = 0;
    virtual std::optional<DoubleValue> getDefaultEndPosX() = 0;
    virtual std::optional<DoubleValue> getDefaultEndPosZ() = 0;
    // Whether the position the inputs show (X a diameter) needs the warning.
    virtual bool isStartPosWarning(const DoubleValue& x, const DoubleValue& z) = 0;
    virtual bool isEndPosWarning(const DoubleValue& x, const DoubleValue& z) = 0;
    virtual ApproachRetractAccessor getApproachRetractAccessor() = 0;
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }

    // Creates the marks and point drivers the first time.
    void updateManips(IManipulatorContext& context);

    bool isActive() const { return active_; }
    const PositionControls& getStart() const { return start_; }
    const PositionControls& getEnd() const { return end_; }

private:
    enum class Side { Start, End };
    using Members = EntryExitPositionMembers<MW::Turning::AuxiliaryApproachRetractParametersAccessor, 2>;
    static const Members& MembersOf(Side side);
    PositionControls& controlsOf(Side side) { return side == Side::Start ? start_ : end_; }
    std::optional<DoubleValue> defaultOf(Side side, Coordinate coordinate);

    void buildPosition(StrategyFormBuilder& builder, Side side, int colour);
    void refreshUsed(Side side);
    void refreshUnused(Side side);
    void refreshAsEntry();
    void applyInheritedAppearance(Side side);
    void writeInherited(Side side, Coordinate coordinate, const DoubleValue& value);

    void copyStartPositionToEnd();
    void updatePointManip(Side side);
    void updateStartPointManip() { updatePointManip(Side::Start); }
    void updateEndPointManip() { updatePointManip(Side::End); }
    void updatePosWarning(Side side);
    void updatePointManipOrientation();

    // Handlers of the page's controls and of the scene.
    void onPosUseChanged(Side side);
    void onObjectRemoved(Side side);
    void onCoordinateChanged(Side side, Coordinate coordinate);
    void toggleInherited(Side side, Coordinate coordinate);
    void onCoordinateFocused(Side side, kvpf::NumericInputControl* input);
    void onPointDrag(Side side);
    void onPointDragEnd(Side side);

    bool active_ = false;
    bool updating_ = false;
    FrameRotation axes_ = kUnturned;
    PositionControls start_;
    PositionControls end_;
    // What the pick filters watch: they refuse every pick once the markup is gone.
    MarkupLifetime lifetime_;
};

}  // namespace Kavri::Cam::MW::UI::Turning
