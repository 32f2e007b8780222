#pragma once
// The movement-level page of the hole forms: the rapid and safety gaps above
// the holes, the kind of safety move, and the safety level itself, a plane
// (or a point) at a Z of the machine coordinate system that may be taken from
// the machining's safety zone or from a picked object. A warning icon beside
// the Z input lights when the level lies below the part, the fixture, the
// holes or the leads.
//
// The markup knows nothing of the strategy: an expander (TGeneralFormMarkup)
// answers its getters from the strategy's parameters and the edited
// machining. The scene side (MovementLevelMarkupScene.cpp) shows the level as a
// plane or a ball with manipulators the user drags.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"
#include "ui/framework/MovementLevelMarkupBase.h"

namespace Kavri::Cam::MW::UI::HoleMaking {

using MovementLevelAccessor = AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor>;

class MovementLevelMarkup : public MovementLevelMarkupBase {
public:
    struct Controls : MovementLevelLookControls {
        kvpf::FrameControl* movementGapFrame = nullptr;
        kvpf::NumericInputControl* rapidGapInput = nullptr;
        kvpf::GridControl* safetyGapGrid = nullptr;
        kvpf::NumericInputControl* safetyGapInput = nullptr;
        kvpf::SelectControl* safetyMovementTypeSelect = nullptr;
        kvpf::FrameControl* safetyZoneFrame = nullptr;
        // Pressed: the level follows the machining's safety zone (SafetyZoneUse).
        kvpf::ToggleControl* elementButton = nullptr;
        kvpf::GridControl* zGrid = nullptr;
        kvpf::NumericInputControl* zInput = nullptr;
        kvpf::StaticTextControl* zWarning = nullptr;
    };

    // The plane driver's normal is the frame's Z.
    MovementLevelMarkup() : MovementLevelMarkupBase(2) { setLookControls(c_); }

    // IFormMarkup: the page needs the chain down to the movement-level group
    // (two entries at least); with a shorter one it stays empty.
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    // Binds the safety zone, takes Z from the strategy while it is inherited
    // or an element gives it, shows the visual controls of the mode and the
    // warning, and places the manipulators.
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    // Offers the level's element kinds while the page is shown, the element
    // select is picking and the level does not follow the safety zone.
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    // The movement-level group, over fresh parameters.
    virtual MovementLevelAccessor getAccessor() = 0;
    virtual DoubleValue getToolDiameter() = 0;
    // The level the strategy's default getter gives Z; nothing when it gives no number.
    virtual std::optional<DoubleValue> getInheritedZ() = 0;
    virtual SafetyZone* getSafetyZone() = 0;
    virtual Part* getPart() = 0;
    virtual Fixture* getFixture() = 0;
    // The higher of the used lead-in and lead-out heights; nothing when neither is used.
    virtual std::optional<DoubleValue> getLeadInOutHeight() = 0;
    // The highest start point of the holes in the machine coordinate system; nothing without holes.
    virtual std::optional<DoubleValue> getHolesTopZ() { return std::nullopt; }
    // Whether the safety gap reaches the path (enabled only then).
    virtual bool isSafetyGapUsed() { return true; }
    // Whether the safety movement's type reaches the path (enabled only then).
    virtual bool isSafetyMovementTypeUsed() { return true; }
    // The gap kept above the fixture.
    virtual DoubleValue getSafeGap() = 0;
    virtual std::unique_ptr<DefaultValueGetter> createAuxDefaultGetter() = 0;
    // True when the Z input's level lies below the part, the fixture (with its
    // gap) or the holes with their leads, the obstacle taken up to a whole
    // millimetre. Expanders add the tilted plane's test (isPlaneBelowAnyHole).
    virtual bool isLevelTooLow();

    // Scene side.
    // A global point in the machine coordinate system; unchanged without one.
    KVM::SSE::Vector3d globalToLocal(const KVM::SSE::Vector3d& point);
    // Rows: the stored orientation, then (X, Y, Z) in metres; in global
    // coordinates when the machining has a coordinate system.
    KVM::SSE::Matrix4d getPlaneMatrix();
    // Writes the rotation rows of the matrix (taken out of the global frame
    // unless `isLocal`) as the orientation, when one of them differs.
    void setOrientation(const KVM::SSE::Matrix4d& matrix, bool isLocal);
    // Back over the centre of the part (the frame's origin without part), level.
    void resetPlane();
    // The tilted level plane passes below one of the hole start points (in
    // the machine coordinate system). False in point mode, for a level plane
    // or a plane upright to the frame's XY plane.
    bool isPlaneBelowAnyHole(const std::vector<KVM::SSE::Vector3d>& holeStarts);

    bool isBuilt() const override { return c_.zInput != nullptr; }
    bool isAutoBindZone() const { return autoBindZone_; }
    const Controls& controls() const { return c_; }
    int zInheritButtonId() const { return zInheritButtonId_; }

private:
    void bindSafetyZone(MovementLevelAccessor& accessor, SafetyZone* zone);
    void refreshElement(MovementLevelAccessor& accessor, CKVObject* element);
    void refreshInheritedZ(MovementLevelAccessor& accessor, bool hasElement);
    void updateVisualDefaults() override;
    void setElementButtonPressed(bool pressed);
    void updateWarning();
    double zInputMetres() const;
    void writeInheritedZ(MovementLevelAccessor& accessor, const DoubleValue& z);

    KVM::SSE::Matrix4d levelFrame() override { return getPlaneMatrix(); }
    void updateManipsOrigin() override;
    KVM::SSE::Vector3d applyDrag(const KVM::SSE::Matrix4d& map, bool clearInheritedOnLift) override;
    void onDragEnd(SelectableObject* boundTo) override;

    void onZChanged();
    void onZInheritClicked();
    void onElementButtonClicked();
    void onElementRemoved(const std::vector<GenericObjectInfo>& removed) override;

    bool updating_ = false;
    bool pressingButton_ = false;
    bool autoBindZone_ = true;
    Controls c_;
    int zInheritButtonId_ = -1;
};

}  // namespace Kavri::Cam::MW::UI::HoleMaking
