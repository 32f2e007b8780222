#pragma once
// The geometry page of the groove form: the part or a list of picked bodies
// (with a button that copies the part's bodies into it), the grooving area
// between two axial and two radial limits with its hollow-cylinder
// manipulator, the cutting side, the part's allowance (its type and three
// offsets follow the model together, or hold the user's values) and the
// options.

#include "ui/turning/geometry/TurningGeometryTabBase.h"

namespace Kavri::Cam::MW::Turning {

class GrooveGeometryTab : public TurningGeometryTabBase<GrooveStrategy> {
public:
    using TurningGeometryTabBase::TurningGeometryTabBase;
    ~GrooveGeometryTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // Appends the part's bodies to the list, then drops repeats.
    void CopyPartGeometry(Part* part);
    // Drops the references whose object is gone and the repeated ones.
    void RemoveInvalidElements();

    // The allowance type and the three offsets are locked together.
    bool IsAllowanceFromModel() const override;
    void SetAllowanceFromModel(bool fromModel) override;
    void UpdateInheritedMarks() override;

    kvpf::ObjectSelectControlButton* GetCopyPartButton() const { return copyPartButton; }
    kvpf::SelectControl* GetCuttingSideSelect() const { return cuttingSideSelect; }
    kvpf::SelectControl* GetPartAllowanceSelect() const { return partAllowanceSelect; }
    kvpf::NumericInputControl* GetGlobalOffsetInput() const { return globalOffsetInput; }
    kvpf::NumericInputControl* GetAxialOffsetInput() const { return axialOffsetInput; }
    kvpf::NumericInputControl* GetRadialOffsetInput() const { return radialOffsetInput; }
    const Markup& GetFirstRadialLimitationMarkup() const { return firstRadialLimitationMarkup; }
    const Markup& GetSecondRadialLimitationMarkup() const { return secondRadialLimitationMarkup; }
    const Markup& GetFirstAxialLimitationMarkup() const { return firstAxialLimitationMarkup; }

protected:
    UI::Milling::PartButtonState AllowanceButtonState(const Part& part, bool empty) const override;
    UI::Milling::PartButtonState ElementsButtonState(int left, bool empty) const override;
    void OnPartInfoColumnChanged(bool allowance) override;

private:
    void UpdateVisibility();

    kvpf::ObjectSelectControlButton* copyPartButton = nullptr;
    kvpf::FrameControl* axialLimitationsFrame = nullptr;
    kvpf::FrameControl* radialLimitationsFrame = nullptr;
    Markup firstAxialLimitationMarkup;
    Markup secondAxialLimitationMarkup;
    Markup firstRadialLimitationMarkup;
    Markup secondRadialLimitationMarkup;
    kvpf::SelectControl* cuttingSideSelect = nullptr;
    kvpf::SelectControl* partAllowanceSelect = nullptr;
    kvpf::NumericInputControl* globalOffsetInput = nullptr;
    kvpf::NumericInputControl* radialOffsetInput = nullptr;
    kvpf::NumericInputControl* axialOffsetInput = nullptr;
    kvpf::NumericInputControl* limitsOffsetInput = nullptr;
    kvpf::ToggleControl* useHolderClearanceCheck = nullptr;
    kvpf::NumericInputControl* holderClearanceInput = nullptr;
    kvpf::SelectControl* geometryQualitySelect = nullptr;
};

}  // namespace Kavri::Cam::MW::Turning
