#pragma once
// The geometry page of the turning profile and rough forms: what the passes
// follow (the part's turning contour or picked elements), the part's
// allowance (taken from the part or fixed), the four limits of the machined
// area with their hollow-cylinder manipulator, the cutting side and the
// options. One page over ContourGeometryPolicy<S>, which says where the two
// strategies' pages differ.

#include "ui/framework/FixtureToggleControl.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/turning/geometry/TurningGeometryTabBase.h"

namespace Kavri::Cam::MW::Turning {

template <class S>
struct ContourGeometryPolicy;

template <class S>
class ContourGeometryTab : public TurningGeometryTabBase<S> {
public:
    using Base = TurningGeometryTabBase<S>;
    using Policy = ContourGeometryPolicy<S>;
    using Traits = typename Base::Traits;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using Markup = typename Base::Markup;

    ContourGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context);
    ~ContourGeometryTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem* item) override;

    // Appends the part's turning geometries to the elements, each once.
    void CopyPartGeometry(Part& part);
    // Drops references that resolve to nothing and later repeats of a
    // reference; the list is written only when something was dropped.
    // Answers whether it was.
    bool RemoveDuplicateElements();
    void UpdatePartButtons();
    void SetAllowanceInherited(bool inherit);
    void OnLockButtonClick();
    void ShowPartDialog();
    void ShowElementsDialog();

    // --- controls the page adds to the shared ones (owned by the form) ---
    kvpf::ObjectSelectControlButton* copyButton = nullptr;
    kvpf::FrameControl* axialFrame = nullptr;
    kvpf::FrameControl* radialFrame = nullptr;
    kvpf::SelectControl* cuttingSideSelect = nullptr;
    kvpf::SelectControl* partAllowanceSelect = nullptr;
    kvpf::NumericInputControl* globalOffsetInput = nullptr;
    kvpf::NumericInputControl* axialOffsetInput = nullptr;
    kvpf::NumericInputControl* radialOffsetInput = nullptr;
    kvpf::NumericInputControl* limitsOffsetInput = nullptr;
    kvpf::ToggleControl* holderClearanceCheck = nullptr;
    kvpf::NumericInputControl* holderClearanceInput = nullptr;
    kvpf::NumericInputControl* safeGapInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;
    std::shared_ptr<FixtureToggleControl<S>> fixtureToggle;
    Markup firstAxial, secondAxial, firstRadial, secondRadial;

private:
    UI::Milling::AllowanceParameters AllowanceOf(ParametersAccessor& p) const;
    UI::Milling::AllowanceControls AllowanceControlsOf() const;
    void UpdateControlsVisibility();
    Stock* GetStock() const;
    std::shared_ptr<Cam::UI::PartInfoDialog> OpenPartDialog();
};

}  // namespace Kavri::Cam::MW::Turning
