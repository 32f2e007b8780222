#pragma once
// The movement-level page of a turning form: the rapid and safety gaps with
// their kind, and the safety level itself. The level is the machining's
// safety zone, another picked element, or a level of the user's own: a plane
// (or a point) at the radial level X, shown and stored as a diameter,
// positioned by Y and Z of the machining frame and turned by an orientation,
// with its look in the scene. A warning beside X lights when the level lies
// below the bounds the strategy gives (geometry, stock, fixture).
//
// The markup knows no strategy: an expander (TGeneralFormMarkup) answers
// its getters. The scene side (MovementLevelMarkupScene.cpp) shows the level
// as a plane or a ball with manipulators the user drags.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/turning/AuxiliaryMovementLevelParametersAccessor.h"
#include "ui/framework/MovementLevelMarkupBase.h"

namespace Kavri::Cam::MW::UI::Turning {

using MovementLevelAccessor = AggregateParameterAccessorT<MW::Turning::AuxiliaryMovementLevelParametersAccessor>;

class MovementLevelMarkup : public MovementLevelMarkupBase {
public:
    struct Controls : MovementLevelLookControls {
        kvpf::FrameControl* movementGapFrame = nullptr;
        kvpf::GridControl* movementGapGrid = nullptr;
        kvpf::NumericInputControl* rapidGapInput = nullptr;
        kvpf::SelectControl* rapidTypeSelect = nullptr;
        kvpf::NumericInputControl* safetyGapInput = nullptr;
        kvpf::SelectControl* safetyTypeSelect = nullptr;
        kvpf::FrameControl* safetyZoneFrame = nullptr;
        // Pressed: the level follows the machining's safety zone (SafetyZoneUse).
        kvpf::ToggleControl* safetyZoneButton = nullptr;
        kvpf::GridControl* xGrid = nullptr;
        kvpf::NumericInputControl* xInput = nullptr;
        kvpf::StaticTextControl* xWarning = nullptr;
    };

    // The plane driver's normal: the radial axis, the level being an X.
    MovementLevelMarkup() : MovementLevelMarkupBase(0) { setLookControls(c_); }

    // IFormMarkup: builds nothing unless `path` reaches the group (two entries).
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}
    // Offers the level's element kinds while the page is shown, the element
    // select takes the picks and the level does not follow the safety zone.
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // What the expander answers from the strategy and the machining.
    virtual MovementLevelAccessor getMovementLevelAccessor() = 0;
    virtual SafetyZone* getSafetyZone() = 0;
    virtual Part* getPart() = 0;
    virtual Fixture* getFixture() = 0;
    // The strategy's default of X (a diameter); nothing when it has none.
    virtual std::optional<DoubleValue> getInheritedX() = 0;
    // Lower bounds of X (diameters in the machining frame); nothing: no bound.
    virtual std::optional<DoubleValue> getGeometryLimitX() { return std::nullopt; }
    virtual std::optional<DoubleValue> getStrategyLimitX() = 0;
    virtual std::optional<DoubleValue> getStockLimitX() = 0;
    virtual DoubleValue getXOffset() = 0;
    // Whether X lies below the largest bound; false without a geometry bound.
    virtual bool isXBelowLimit();
    virtual bool isFaceStrategy() = 0;
    virtual std::unique_ptr<DefaultValueGetter> createDefaultGetter() = 0;
    // Whether the strategy's usage rules count the parameter in use.
    virtual bool isInUse(const BaseParameterAccessor&) { return true; }

    bool isBuilt() const override { return c_.xInput != nullptr; }
    bool followsSafetyZone() const { return followSafetyZone_; }
    const Controls& controls() const { return c_; }
    int xInheritButton() const { return xButtonIndex_; }

private:
    void refreshElement(CKVObject* element);
    void refreshUse();
    void updateVisualDefaults() override;
    void setUseSafetyZone(bool on);
    void updateWarning();
    // Shows the strategy's X: the input in millimetres, X marked as the source's.
    void writeInheritedX(const DoubleValue& value, bool quiet);

    // Scene side.
    KVM::SSE::Matrix4d levelFrame() override;
    void updateManipsOrigin() override;
    void storeOrientation(const KVM::SSE::Matrix4d& matrix, bool local);
    void resetLevelToPart();
    // Y and Z of the dragged place, X into the input; answers the place (global, metres).
    KVM::SSE::Vector3d applyDrag(const KVM::SSE::Matrix4d& map, bool clearInherited) override;
    void onDragEnd(SelectableObject* boundTo) override;

    void onXChanged();
    void onXInheritToggled();
    void onSafetyZoneButton();
    void onElementRemoved(const std::vector<GenericObjectInfo>& removed) override;

    bool updatingControls_ = false;
    bool updatingButton_ = false;
    bool followSafetyZone_ = true;
    Controls c_;
    int xButtonIndex_ = -1;
};

}  // namespace Kavri::Cam::MW::UI::Turning
