#pragma once
// The movement-level page of a milling form: the working, rapid and safety
// gaps of the auxiliary movements, and the safety zone the tool keeps clear
// of, a plane or a point at the level Z. The zone follows the machining's
// safety zone or another picked element, or is placed by the user (typed or
// dragged); its level may follow the strategy (inherited). The zone's look
// (mode, size, colour, transparency, length, width) is edited on the page and
// shown in the scene by a plane driver, a point driver and a ball marker.
//
// The page is strategy-neutral: an expander (TGeneralFormMarkup) answers the
// pure getters from its strategy's parameters and the edited machining.

#include "engine/framework/DefaultValueGetter.h"
#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/StrategyForm.h"

#include <memory>
#include <optional>
#include <vector>

namespace kvpf {
class SliderControl;
}

namespace Kavri::Cam {
class Fixture;
class MCS;
class Part;
class SafetyZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI::Milling {

using MovementLevelAccessor = AggregateParameterAccessorT<MW::Milling::AuxiliaryMovementLevelParametersAccessor>;

class MovementLevelMarkup : public IFormMarkup {
public:
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;
    // SafetyZoneMode.
    enum Mode { PlaneMode = 0, PointMode = 1 };

    // The page's controls (owned by the form).
    struct Controls {
        kvpf::FrameControl* movementGapFrame = nullptr;
        kvpf::SelectControl* workingGap = nullptr;
        kvpf::NumericInputControl* rapidGap = nullptr;
        kvpf::NumericInputControl* safetyGap = nullptr;
        kvpf::FrameControl* safetyZoneFrame = nullptr;
        kvpf::ObjectSelectControl* element = nullptr;
        // Pressed while the element follows the machining's safety zone; a
        // click switches SafetyZoneUse.
        kvpf::ObjectSelectControlButton* useSafetyZone = nullptr;
        kvpf::GridControl* levelGrid = nullptr;
        kvpf::NumericInputControl* level = nullptr;  // Z
        kvpf::StaticTextControl* levelWarning = nullptr;
        kvpf::NumericInputControl* zoneGap = nullptr;
        kvpf::ExpanderControl* visualExpander = nullptr;
        kvpf::SelectControl* mode = nullptr;
        kvpf::NumericInputControl* size = nullptr;
        kvpf::ColorSelectControl* color = nullptr;
        kvpf::SelectControl* symbol = nullptr;
        kvpf::GroupControl* transparencyGroup = nullptr;
        kvpf::SliderControl* transparencySlider = nullptr;
        kvpf::NumericInputControl* transparency = nullptr;
        kvpf::NumericInputControl* length = nullptr;
        kvpf::NumericInputControl* width = nullptr;
    };

    MovementLevelMarkup() = default;
    ~MovementLevelMarkup() override;

    // IFormMarkup
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    virtual void notifyContextUnchanged(bool active) = 0;
    virtual MovementLevelAccessor getMovementLevelAccessor() = 0;
    virtual DoubleValue getToolDiameter() = 0;
    // The strategy's default of Z; nothing when the strategy has none (no
    // safety zone, for instance): the page then leaves the level as it is.
    virtual std::optional<DoubleValue> getInheritedLevel() = 0;
    virtual SafetyZone* getSafetyZone() = 0;
    virtual MCS* getMCS() = 0;
    virtual Part* getPart() = 0;
    virtual Fixture* getFixture() = 0;
    virtual bool isWorkingMovementGapVisible() = 0;
    // True shows the level warning; the strategy's expander decides.
    virtual bool isLevelBelowElements() { return false; }
    // Whether the safety gap reaches the path (enabled only then).
    virtual bool isSafetyGapUsed() { return true; }
    // Shows or hides the scene objects with the page.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }
    // A default-value getter over the edited machining (may be null).
    virtual std::unique_ptr<DefaultValueGetter> createDefaultGetter() = 0;

    // Creates the ball marker and the point and plane drivers once.
    void updateManips(IManipulatorContext& context);

    const Controls& controls() const { return c_; }
    bool isBuilt() const { return c_.safetyZoneFrame != nullptr; }
    bool isActive() const { return active_; }
    // The element follows the machining's safety zone.
    bool isFollowingSafetyZone() const { return followSafetyZone_; }
    bool isSafetyZoneButtonPressed() const { return useSafetyZonePressed_; }
    int getInheritButton() const { return inheritButton_; }
    const std::shared_ptr<Cam::UI::PointManipDriver>& getPointDriver() const { return pointDriver_; }
    const std::shared_ptr<Cam::UI::PlaneManipDriver>& getPlaneDriver() const { return planeDriver_; }
    const std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>>& getBallManip() const { return ballManip_; }
    mnp3d::BallElem* getBall() const { return ball_; }

protected:
    // The zone's frame: rows X, Y, Z axes from Orientation, row 3 the point
    // X, Y, Z (metres); mapped to global with the machining's frame.
    KVM::SSE::Matrix4d getManipMatrix();
    // Writes the rotation of `matrix` into Orientation when it differs.
    void setOrientation(const KVM::SSE::Matrix4d& matrix, bool local);
    void updateManipOrientation();
    void updateManipOrigins();
    KVM::SSE::Vector3d globalToLocal(const KVM::SSE::Vector3d& point);
    // X, Y over the part's box (or at the frame's origin), identity orientation.
    void centerLevelOverPart();
    // The strategy's look of the zone for each appearance parameter taken from source.
    void updateInheritedVisuals();
    void setSafetyZoneUse(bool on);
    void setVisualControlsEnabled(bool on);

private:
    void subscribeActivation(StrategyFormBuilder& builder);
    void buildMovementGaps(StrategyFormBuilder& builder, MW::Milling::AuxiliaryMovementLevelParametersAccessor& group);
    void buildSafetyZone(StrategyFormBuilder& builder, MW::Milling::AuxiliaryMovementLevelParametersAccessor& group);
    void buildVisuals(StrategyFormBuilder& builder, MW::Milling::AuxiliaryMovementLevelParametersAccessor& group);
    int currentMode() const;
    void showManipulators(bool editable, int mode);

    void onUseSafetyZoneClicked();
    void onLevelFocused(kvpf::BaseControl* sender);
    void onElementRemoved(const std::vector<GenericObjectInfo>& removed);
    void onLevelEdited();
    void onInheritButton();
    void onSafetyZoneModeChanged();
    void onColorChanged();
    void onLengthChanged();
    void onWidthChanged();
    void onPointDragged();
    void onPlaneDragged();
    void onDragEnd(mnp3d::CoordSystemManipBase* driver);
    void applyDraggedPoint(const KVM::SSE::Matrix4d& map, bool moveBall);
    // Puts the level into Z (from source) and the input; false without one.
    bool writeInheritedLevel();
    void refreshForm();

    bool active_ = false;
    bool levelUpdating_ = false;  // the markup writes the level input
    bool buttonGuard_ = false;    // the markup writes the use-safety-zone button
    bool refreshing_ = false;     // the page or the form is being refreshed from here
    bool useSafetyZonePressed_ = false;
    Cam::UI::BaseStrategyForm* form_ = nullptr;
    bool followSafetyZone_ = true;
    Controls c_;
    int inheritButton_ = -1;
    std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> ballManip_;
    mnp3d::BallElem* ball_ = nullptr;  // owned by ballManip_
    std::shared_ptr<Cam::UI::PointManipDriver> pointDriver_;
    std::shared_ptr<Cam::UI::PlaneManipDriver> planeDriver_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
