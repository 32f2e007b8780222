#pragma once
// The lead-in and lead-out page of the milling forms: how the tool enters the
// material (height, type, priority of types, angle or pitch, cone angle and
// the measures given as lengths or percentages of the tool diameter), how it
// leaves, the default lead heights, and sixteen lead situations (the common
// lead-in and lead-out and fourteen particular ones), each with its own type
// and shape controls and a point manipulator for leads through a point.
//
// The markup knows nothing of the strategy: the expander that carries it
// answers the pure getters (the strategy kind, its pass scheme and pass form,
// the number of passes, the tool diameter ...). The markup keeps no accessor:
// every read and write takes a fresh one from a getter.

#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "kavri/host/DrawStyles.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/StrategyForm.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CKvw32Doc;

namespace Kavri::Cam {
class MCS;
}

namespace Kavri::Cam::MW::UI::Milling {

using LeadInOutGroup = AggregateParameterAccessorT<MW::Milling::AuxiliaryLeadInOutParametersAccessor>;
using TransitionGroup = AggregateParameterAccessorT<MW::Milling::AuxiliaryTransitionParametersAccessor>;
using LeadInShape = MW::Milling::LeadInCommonParametersParametersAccessor;
using LeadOutShape = MW::Milling::LeadOutCommonParametersParametersAccessor;
template <class A>
using ShapeGetter = std::function<AggregateParameterAccessorT<A>()>;

class RoughLeadInOutMarkup : public IFormMarkup {
public:
    // The controls of one lead situation and its point manipulator.
    struct LeadCommonControls {
        kvpf::SelectControl* typeSelect = nullptr;
        kvpf::SelectControl* shapeSelect = nullptr;
        kvpf::ToggleControl* reverseCheck = nullptr;
        kvpf::GroupControl* arcLengthWidthGrid = nullptr;
        kvpf::NumericInputControl* arcLengthInput = nullptr;
        kvpf::NumericInputControl* arcWidthInput = nullptr;
        kvpf::GroupControl* arcDiameterSweepGrid = nullptr;
        kvpf::NumericInputControl* arcDiameterInput = nullptr;
        kvpf::NumericInputControl* arcSweepInput = nullptr;
        kvpf::NumericInputControl* angleInput = nullptr;
        kvpf::NumericInputControl* filletInput = nullptr;
        kvpf::GroupControl* lengthGroup = nullptr;
        kvpf::NumericInputControl* lengthValueInput = nullptr;
        kvpf::NumericInputControl* lengthPercentInput = nullptr;
        kvpf::NumericInputControl* trimInput = nullptr;
        kvpf::NumericInputControl* heightInput = nullptr;
        kvpf::ToggleControl* autoHeightCheck = nullptr;
        kvpf::ObjectSelectControl* elementSelect = nullptr;
        kvpf::NumericInputControl* xInput = nullptr;
        kvpf::NumericInputControl* yInput = nullptr;
        kvpf::NumericInputControl* zInput = nullptr;
        kvpf::GroupControl* helixDiameterGroup = nullptr;
        kvpf::NumericInputControl* helixHeightInput = nullptr;
        kvpf::NumericInputControl* helixDiameterValueInput = nullptr;
        kvpf::NumericInputControl* helixDiameterPercentInput = nullptr;
        kvpf::NumericInputControl* helixPitchInput = nullptr;
        kvpf::FrameControl* extensionFrame = nullptr;
        kvpf::SelectControl* extensionTypeSelect = nullptr;
        kvpf::GroupControl* extensionLengthWidthGrid = nullptr;
        kvpf::NumericInputControl* extensionLengthInput = nullptr;
        kvpf::NumericInputControl* extensionWidthInput = nullptr;
        kvpf::GroupControl* extensionDiameterSweepGrid = nullptr;
        kvpf::NumericInputControl* extensionArcDiameterInput = nullptr;
        kvpf::NumericInputControl* extensionArcSweepInput = nullptr;
        kvpf::ToggleControl* extensionFlipCheck = nullptr;
        std::shared_ptr<Cam::UI::PointManipDriver> pointDriver;
        std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> ballManip;
        mnp3d::BallElem* ballElem = nullptr;
    };

    RoughLeadInOutMarkup() = default;
    ~RoughLeadInOutMarkup() override;

    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    void updateMarkupDialog() override;
    void updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // --- what the expander answers ---
    // The machining's coordinate system, null when it has none.
    virtual MCS* getMCS() = 0;
    virtual CKvw32Doc* getDocument() = 0;
    virtual WireDrawStyleSettingsAccessor getToolPathStyle() = 0;
    virtual LeadInOutGroup getLeadInOutAccessor() = 0;
    virtual TransitionGroup getTransitionAccessor() = 0;
    // The page became the visible one (true) or left the view.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return 2; }
    // The reference of every percentage on the page.
    virtual DoubleValue getToolDiameter() = 0;
    // The lowest permitted lead height.
    virtual std::optional<DoubleValue> getLeadInOutMinZ() = 0;
    // L: the layer count option.
    virtual std::optional<int> getNumberOfPasses() = 0;
    // K: 1 rough, 2 constant cusp, 3 face, 4 three-axis profile, 5 two-axis profile, 6 plunge.
    virtual int getStrategyKind() = 0;
    // M: the pass scheme.
    virtual int getStrategyScheme() = 0;
    // P: the pass form.
    virtual std::optional<int> getPassForm() = 0;

    // Creates the sixteen point manipulators and balls (once).
    void updateManips(IManipulatorContext& context);

    // An item of the activation list.
    static AggregateValue makeLeadInActivation(int type, bool status);
    // Keeps the type priorities free of repeats: the type editor offers the
    // unused types only, and a repeated type at `row` (-1: none) becomes the
    // first unused one.
    void updatePriorityTypeItems(int row);

    // The sixteen groups in page order (lead-ins at even positions).
    std::array<LeadCommonControls*, 16> groups();

    // --- controls (null until built) ---
    kvpf::FrameControl* leadInFrame = nullptr;
    kvpf::NumericInputControl* leadInHeightInput = nullptr;
    kvpf::SelectControl* leadInTypeSelect = nullptr;
    kvpf::SimpleListControl* leadInTypePriorityList = nullptr;
    kvpf::NumericInputControl* leadInAngleInput = nullptr;
    kvpf::NumericInputControl* leadInPitchInput = nullptr;
    kvpf::NumericInputControl* leadInConeAngleInput = nullptr;
    kvpf::GroupControl* leadInMaxDiameterGroup = nullptr;
    kvpf::NumericInputControl* leadInMaxDiameterValueInput = nullptr;
    kvpf::NumericInputControl* leadInMaxDiameterPercentInput = nullptr;
    kvpf::GroupControl* leadInMinDiameterGroup = nullptr;
    kvpf::NumericInputControl* leadInMinDiameterValueInput = nullptr;
    kvpf::NumericInputControl* leadInMinDiameterPercentInput = nullptr;
    kvpf::GroupControl* leadInMaxLengthGroup = nullptr;
    kvpf::NumericInputControl* leadInMaxLengthValueInput = nullptr;
    kvpf::NumericInputControl* leadInMaxLengthPercentInput = nullptr;
    kvpf::GroupControl* leadInMinLengthGroup = nullptr;
    kvpf::NumericInputControl* leadInMinLengthValueInput = nullptr;
    kvpf::NumericInputControl* leadInMinLengthPercentInput = nullptr;
    kvpf::GroupControl* leadInWidthGroup = nullptr;
    kvpf::NumericInputControl* leadInWidthValueInput = nullptr;
    kvpf::NumericInputControl* leadInWidthPercentInput = nullptr;
    kvpf::GroupControl* leadInLengthGroup = nullptr;
    kvpf::NumericInputControl* leadInLengthValueInput = nullptr;
    kvpf::NumericInputControl* leadInLengthPercentInput = nullptr;
    kvpf::GroupControl* leadInArcRadiusGroup = nullptr;
    kvpf::NumericInputControl* leadInArcRadiusValueInput = nullptr;
    kvpf::NumericInputControl* leadInArcRadiusPercentInput = nullptr;
    kvpf::NumericInputControl* leadInArcSweepInput = nullptr;
    kvpf::SimpleListControl* leadInActivationList = nullptr;
    kvpf::FrameControl* leadOutFrame = nullptr;
    kvpf::NumericInputControl* leadOutHeightInput = nullptr;
    kvpf::GroupControl* leadOutLengthGroup = nullptr;
    kvpf::NumericInputControl* leadOutLengthValueInput = nullptr;
    kvpf::NumericInputControl* leadOutLengthPercentInput = nullptr;
    kvpf::GroupControl* leadOutArcRadiusGroup = nullptr;
    kvpf::NumericInputControl* leadOutArcRadiusValueInput = nullptr;
    kvpf::NumericInputControl* leadOutArcRadiusPercentInput = nullptr;
    kvpf::NumericInputControl* leadOutArcSweepInput = nullptr;
    kvpf::FrameControl* leadHeightFrame = nullptr;
    kvpf::NumericInputControl* leadInFeedInput = nullptr;
    kvpf::NumericInputControl* leadOutFeedInput = nullptr;
    kvpf::GridControl* commonGrid = nullptr;
    kvpf::FrameControl* leadInCommonFrame = nullptr;
    LeadCommonControls leadInCommon;
    kvpf::FrameControl* leadOutCommonFrame = nullptr;
    LeadCommonControls leadOutCommon;
    kvpf::ExpanderControl* activationExpander = nullptr;
    kvpf::GridControl* firstLastGrid = nullptr;
    kvpf::FrameControl* firstLeadInFrame = nullptr;
    LeadCommonControls firstLeadIn;
    int firstLeadInZButtonIndex = -1;
    kvpf::FrameControl* lastLeadOutFrame = nullptr;
    LeadCommonControls lastLeadOut;
    int lastLeadOutZButtonIndex = -1;
    kvpf::FrameControl* betweenGroupsFrame = nullptr;
    kvpf::GridControl* betweenGroupsGrid = nullptr;
    kvpf::FrameControl* withinGroupLeadInFrame = nullptr;
    LeadCommonControls withinGroupLeadIn;
    kvpf::FrameControl* withinGroupLeadOutFrame = nullptr;
    LeadCommonControls withinGroupLeadOut;
    kvpf::FrameControl* betweenGroupsLeadInFrame = nullptr;
    LeadCommonControls betweenGroupsLeadIn;
    kvpf::FrameControl* betweenGroupsLeadOutFrame = nullptr;
    LeadCommonControls betweenGroupsLeadOut;
    kvpf::FrameControl* betweenLayersFrame = nullptr;
    kvpf::GridControl* betweenLayersGrid = nullptr;
    kvpf::FrameControl* betweenLayersLeadInFrame = nullptr;
    LeadCommonControls betweenLayersLeadIn;
    kvpf::FrameControl* betweenLayersLeadOutFrame = nullptr;
    LeadCommonControls betweenLayersLeadOut;
    kvpf::FrameControl* betweenLayersGroupLeadInFrame = nullptr;
    LeadCommonControls betweenLayersGroupLeadIn;
    kvpf::FrameControl* betweenLayersGroupLeadOutFrame = nullptr;
    LeadCommonControls betweenLayersGroupLeadOut;
    kvpf::FrameControl* betweenAreasFrame = nullptr;
    kvpf::GridControl* betweenAreasGrid = nullptr;
    kvpf::FrameControl* smallAreaLeadInFrame = nullptr;
    LeadCommonControls smallAreaLeadIn;
    kvpf::FrameControl* smallAreaLeadOutFrame = nullptr;
    LeadCommonControls smallAreaLeadOut;
    kvpf::FrameControl* largeAreaLeadInFrame = nullptr;
    LeadCommonControls largeAreaLeadIn;
    kvpf::FrameControl* largeAreaLeadOutFrame = nullptr;
    LeadCommonControls largeAreaLeadOut;

    // Set while the markup writes its own controls; the change handlers that
    // write parameters return at once meanwhile.
    bool updating = false;
    // Whether the page is the visible one.
    bool active = false;
    // The orientation last given to the point manipulators (rows of a 3 x 3 rotation).
    std::array<double, 9> lastOrientation{1, 0, 0, 0, 1, 0, 0, 0, 1};

    // --- the lead situations (one template per lead-in or lead-out group) ---
    template <class A>
    void buildCommonControls(StrategyFormBuilder& builder, kvpf::FrameControl* frame, ShapeGetter<A> getter,
                             const IntParameterAccessor& type, LeadCommonControls& group);
    template <class A>
    void updateCommonControls(LeadCommonControls& group, const ShapeGetter<A>& getter);
    // Shows the state of one group's controls in another (each control both have).
    void copyCommonControls(const LeadCommonControls& source, LeadCommonControls& destination);
    // Hides every control of the group but its type select while it shows Common.
    void setCommonDetailsVisible(LeadCommonControls& group, bool common);
    void updatePointManipPosition(LeadCommonControls& group);
    void updateManipOrientation();
    // Re-sets the active input of a value/percent pair so that its handlers run.
    void refreshValuePair(kvpf::NumericInputControl* first, kvpf::NumericInputControl* second);

    // --- small operations ---
    void setInputValueQuietly(kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit);
    static void resetInputToDefault(kvpf::NumericInputControl* input, const BaseParameterAccessor& parameter);
    static void setInputEnabledWithButton(bool enabled, kvpf::NumericInputControl* input, int buttonIndex);
    static void showInheritedZ(bool inherited, kvpf::NumericInputControl* input, int buttonIndex);
    KVM::SSE::Vector3d globalToLocal(const KVM::SSE::Vector3d& global);

private:
    // Calls f(group, shapeGetter, isLeadIn) for the sixteen groups in page order.
    template <class F>
    void forEachGroup(F&& f);
    template <class A>
    ShapeGetter<A> shapeGetter(AggregateParameterAccessorT<A> MW::Milling::AuxiliaryLeadInOutParametersAccessor::*member);
    template <class A>
    void attachGroupHandlers(LeadCommonControls& group, ShapeGetter<A> getter);
    template <class A>
    void onLeadTypeChanged(LeadCommonControls& group, const ShapeGetter<A>& getter);
    template <class A>
    void resetShape(LeadCommonControls& group, const ShapeGetter<A>& getter);
    // The extension's controls to their defaults (the type and flip too when the extension was switched).
    template <class A>
    void resetExtension(LeadCommonControls& group, const ShapeGetter<A>& getter, bool withType);
    template <class A>
    void onElementRemoved(LeadCommonControls& group, const std::vector<GenericObjectInfo>& removed);
    template <class A>
    void onZEdited(LeadCommonControls& group);
    void onPointDragged(LeadCommonControls& group, const Kavri::GeomFixes::GeomFix& fix);
    void onPointDropped(LeadCommonControls& group);
    // The value/percent pairs of the page (switch: the pair's "Is...Percent").
    void buildPagePair(StrategyFormBuilder& builder, kvpf::FrameControl* frame, const wchar_t* name,
                       DoubleParameterAccessor MW::Milling::AuxiliaryLeadInOutParametersAccessor::*value,
                       DoubleParameterAccessor MW::Milling::AuxiliaryLeadInOutParametersAccessor::*percent,
                       BoolParameterAccessor MW::Milling::AuxiliaryLeadInOutParametersAccessor::*isPercent,
                       std::optional<double> valueMin, std::optional<double> percentMin,
                       std::optional<double> percentMax, kvpf::GroupControl*& group,
                       kvpf::NumericInputControl*& valueInput, kvpf::NumericInputControl*& percentInput);
    void buildTypePriorityList(StrategyFormBuilder& builder, MW::Milling::AuxiliaryLeadInOutParametersAccessor& p);
    void buildActivationList(StrategyFormBuilder& builder, MW::Milling::AuxiliaryLeadInOutParametersAccessor& p);
    void wireActiveState(Cam::UI::BaseStrategyForm* form);
    // The first lead-in and last lead-out groups.
    bool isFirstOrLast(const LeadCommonControls& group) const { return &group == &firstLeadIn || &group == &lastLeadOut; }
    int zButtonIndexOf(const LeadCommonControls& group) const;
    // The input's number in millimetres.
    double toolDiameterIn(const kvtypes::Unit* unit);
    // The standard button of the priority list being handled (0: none).
    int priorityButton_ = 0;
    // The list builders, kept to show the rows again after the page rewrote them.
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> priorityRows_;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> activationRows_;
};

}  // namespace Kavri::Cam::MW::UI::Milling
