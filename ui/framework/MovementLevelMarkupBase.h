#pragma once
// What the movement-level pages of the hole-making and turning forms share:
// the level's look (plane or point, size, colour, symbol, transparency,
// length, width) and how it follows its source, the point and plane drivers
// and the ball that show the level in the scene, the drags, and the page's
// activation. A family's page derives from it and says where its level lies
// (a Z above the holes, a diameter X), what a drag writes and when the level
// is too low.

#include "engine/framework/DefaultValueGetter.h"
#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"
#include "kavri/forms/Controls.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/StrategyForm.h"

#include <memory>
#include <optional>
#include <vector>

class CKvw32Doc;
class SelectableObject;

namespace Kavri::Cam {
class MCS;
// What a family's getters answer.
class Fixture;
class Part;
class SafetyZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI {

// The controls of the level's element and look; a family's Controls adds its own.
struct MovementLevelLookControls {
    kvpf::ObjectSelectControl* elementSelect = nullptr;
    kvpf::ExpanderControl* visualExpander = nullptr;
    kvpf::SelectControl* modeSelect = nullptr;
    kvpf::NumericInputControl* sizeInput = nullptr;
    kvpf::ColorSelectControl* colorSelect = nullptr;
    kvpf::SelectControl* symbolSelect = nullptr;
    kvpf::GroupControl* transparentGroup = nullptr;
    kvpf::SliderControl* transparentSlider = nullptr;
    kvpf::NumericInputControl* transparentInput = nullptr;
    kvpf::NumericInputControl* lengthInput = nullptr;
    kvpf::NumericInputControl* widthInput = nullptr;
};

// The look's parameters of a movement-level group; every family's group names them alike.
struct MovementLevelLookParameters {
    const IntParameterAccessor& mode;
    const DoubleParameterAccessor& size;
    const IntParameterAccessor& color;
    const IntParameterAccessor& symbol;
    const DoubleParameterAccessor& transparent;
    const DoubleParameterAccessor& length;
    const DoubleParameterAccessor& width;

    template <class Group>
    static MovementLevelLookParameters Of(Group& g) {
        return {g.SafetyZoneMode,        g.SafetyZoneSize,   g.SafetyZoneColor, g.SafetyZoneSymbol,
                g.SafetyZoneTransparent, g.SafetyZoneLength, g.SafetyZoneWidth};
    }
    // A safety zone gives the level its look: every look parameter becomes the source's.
    void markFromSource() const;
};

// The level's frame: the stored orientation rows, then `localPlace` (metres);
// in global coordinates when there is a machining frame.
KVM::SSE::Matrix4d LevelFrame(AuxiliaryOrientationParametersAccessor& orientation, const KVM::SSE::Vector3d& localPlace,
                              const MCS* mcs);
// Writes the rotation rows of `matrix` (taken out of the global frame unless
// `isLocal`) as the orientation; true when one of them differed.
bool StoreLevelOrientation(AuxiliaryOrientationParametersAccessor& orientation, const KVM::SSE::Matrix4d& matrix,
                           const MCS* mcs, bool isLocal);

class MovementLevelMarkupBase : public IFormMarkup {
public:
    static constexpr int kHeaderPage = 2;
    // SafetyZoneMode.
    static constexpr int kPlaneMode = 0;
    static constexpr int kPointMode = 1;

    ~MovementLevelMarkupBase() override;
    MovementLevelMarkupBase(const MovementLevelMarkupBase&) = delete;
    MovementLevelMarkupBase& operator=(const MovementLevelMarkupBase&) = delete;

    virtual void notifyContextUnchanged() = 0;
    virtual MCS* getMCS() = 0;
    virtual bool isBuilt() const = 0;
    // The page is shown (or not): the manipulators follow it.
    virtual void setActive(bool active);
    virtual int getHeaderPageIndex() { return kHeaderPage; }

    // Makes the ball, the point driver and the plane driver once.
    void updateManips(IManipulatorContext& context);

    bool isActive() const { return active_; }
    Cam::UI::PointManipDriver* pointDriver() const { return pointDriver_.get(); }
    Cam::UI::PlaneManipDriver* planeDriver() const { return planeDriver_.get(); }
    mnp3d::SimpleManip<mnp3d::BallElem>* ballManip() const { return ballManip_.get(); }
    mnp3d::BallElem* ball() const { return ball_; }

protected:
    // `normalAxis`: the plane driver's normal (0: X, 2: Z of the frame).
    explicit MovementLevelMarkupBase(int normalAxis) : normalAxis_(normalAxis) {}
    // The family's controls (filled by its BuildUI), given by its constructor.
    void setLookControls(MovementLevelLookControls& look) { look_ = &look; }

    CKvw32Doc* document() const;
    // Keeps the form and makes the page active exactly while its header page is shown.
    void attachForm(Cam::UI::BaseStrategyForm* form);
    // The form's refresh, not nested in one this page started.
    void refreshForm();
    bool isPointMode() const;
    bool holdsElement() const;

    // A frame named `name`, its header and hint the page's texts of that name.
    kvpf::FrameControl* addTitledFrame(StrategyFormBuilder& builder, const wchar_t* name);
    // The select of the element the level is taken from, in `inZone`: the
    // user may create an element there, neither remove nor clear one; a
    // removal goes to onElementRemoved, a creation refreshes the page.
    void buildElementSelect(StrategyFormBuilder& inZone, const ModelRefParameterAccessor& element);
    // The element select's filters (the kinds a level may be taken from):
    // while the page is built and shown, `active` is the element select and
    // the level does not follow the safety zone (`zoneButton` released).
    void addElementFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters, const kvpf::ToggleControl* zoneButton);
    // Typing into the level's input makes the element select the one that
    // takes the picks (its focus first, then the input's again).
    void takePicksWhileTyping(kvpf::NumericInputControl* level);

    // The level's look in `inZone`, below the family's level input.
    void buildLook(StrategyFormBuilder& builder, StrategyFormBuilder& inZone, const MovementLevelLookParameters& p);
    // The look of a level that follows its source: what the getter gives for
    // each look parameter still marked as the source's. An answer that holds
    // no number leaves the control as it is.
    void applyLookDefaults(DefaultValueGetter& getter, const MovementLevelLookParameters& p);
    // Size for a point; transparency, length and width for a plane.
    void refreshLookVisibility();
    void setLookEnabled(bool enabled);
    // The drivers offer a place while the element select takes the picks and
    // holds no element; the ball shows a point, the plane a level of the user's.
    void refreshManipsVisibility();

    // Shows the source's look (applyLookDefaults with the family's getter).
    virtual void updateVisualDefaults() = 0;
    // The level's frame (LevelFrame) as the family stores it.
    virtual KVM::SSE::Matrix4d levelFrame() = 0;
    // Places the drivers and the ball where the level lies.
    virtual void updateManipsOrigin() = 0;
    // Writes the dragged frame into the level; answers its place (global,
    // metres). `clearInherited` (the plane's drags): a level the drag moves
    // is no longer the strategy's.
    virtual KVM::SSE::Vector3d applyDrag(const KVM::SSE::Matrix4d& map, bool clearInherited) = 0;
    // A drag dropped onto a scene object.
    virtual void onDragEnd(SelectableObject* boundTo) = 0;
    // The user removed the element the level was taken from.
    virtual void onElementRemoved(const std::vector<GenericObjectInfo>& removed) = 0;

    // A driver the user drags keeps its own turn until the drag ends.
    void updateManipsOrientation();
    // Moves the drivers and the ball to the global point (metres).
    void placeManips(const KVM::SSE::Vector3d& global);
    // The dragged frame's place in global coordinates (metres).
    KVM::SSE::Vector3d draggedPlace(const KVM::SSE::Matrix4d& map) const;

    Cam::UI::BaseStrategyForm* form_ = nullptr;
    bool active_ = false;
    bool refreshingForm_ = false;
    // The markup shows the source's look in the look's controls.
    bool writingVisuals_ = false;
    std::shared_ptr<Cam::UI::PointManipDriver> pointDriver_;
    std::shared_ptr<Cam::UI::PlaneManipDriver> planeDriver_;
    std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> ballManip_;
    mnp3d::BallElem* ball_ = nullptr;  // owned by ballManip_

private:
    void onPointDrag();
    void onPlaneDrag();
    void onModeChanged();
    void onColorChanged();

    MovementLevelLookControls* look_ = nullptr;
    int normalAxis_;
};

}  // namespace Kavri::Cam::MW::UI
