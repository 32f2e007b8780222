#pragma once
// The geometry page of the threading form: the thread's hand, profile angle
// and pitch, the picked element that carries it, the cutting direction,
// diameter, axial start, length and depth. The values follow the picked
// element until the user types one; the profile angle, the pitch limits and
// (for a cutter set across its shank) the cutting direction follow the
// mounted thread cutter. A line segment along the thread and a cone that
// shows the cutting direction edit the page's inputs in the scene.
//
// The conical row is never shown; what the pick's conical detection writes
// into it stays in force.

#include "kavri/scene/PickFilters.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/ThreadManipDrivers.h"
#include "ui/turning/TurningFormTraits.h"
#include "ui/turning/threading/ThreadingRules.h"

#include <memory>

namespace Kavri::Cam::MW::Turning {

class ThreadingGeometryTab : public UI::TStrategyFormTab<ThreadingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~ThreadingGeometryTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(Cam::UI::IManipulatorContext& context) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;
    // The manipulators are shown on the geometry page (0) only.
    void ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem* item) override;

    // Sets the conical row from the picked element: a conical element turns
    // the conical thread on, a cylindrical one or a thread of no conical
    // standard turns it off.
    void DetectConicalThread();

    kvpf::SelectControl* GetThreadDirectionSelect() const { return threadDirectionSelect; }
    kvpf::NumericInputControl* GetProfileAngleInput() const { return profileAngleInput; }
    kvpf::NumericInputControl* GetPitchInput() const { return pitchInput; }
    kvpf::ObjectSelectControl* GetElementSelect() const { return elementSelect; }
    kvpf::SelectControl* GetCuttingDirectionSelect() const { return cuttingDirectionSelect; }
    kvpf::NumericInputControl* GetDiameterInput() const { return diameterInput; }
    kvpf::NumericInputControl* GetAxisInput() const { return axisInput; }
    kvpf::NumericInputControl* GetThreadLengthInput() const { return threadLengthInput; }
    kvpf::NumericInputControl* GetThreadDepthInput() const { return threadDepthInput; }
    kvpf::ToggleControl* GetConicalToggle() const { return conicalToggle; }
    kvpf::SelectControl* GetConicalSelect() const { return conicalSelect; }
    const std::shared_ptr<Manipulators::ConeManipDriver>& GetConeDriver() const { return coneDriver_; }
    const std::shared_ptr<Manipulators::LineSegmentManipDriver>& GetSegmentDriver() const { return segmentDriver_; }
    bool IsPitchEntered() const { return pitchEntered_; }

private:
    LCSystem MachiningSystem() const;
    DoubleValue DefaultOf(DoubleParameterAccessor ThreadingGeometryParametersAccessor::*member) const;
    ThreadSegmentEnds CurrentSegment(const LCSystem& lcs) const;
    int CurrentSideSign() const;
    void UpdatePitchOwnership(ThreadingGeometryParametersAccessor& g);
    void UpdateFromCutter(ThreadingGeometryParametersAccessor& g, int strategyType);
    void PlaceManipulators();
    void HideConicalRow();

    kvpf::SelectControl* threadDirectionSelect = nullptr;
    kvpf::NumericInputControl* profileAngleInput = nullptr;
    kvpf::NumericInputControl* pitchInput = nullptr;
    kvpf::ObjectSelectControl* elementSelect = nullptr;
    kvpf::SelectControl* cuttingDirectionSelect = nullptr;
    kvpf::GridControl* diameterAxisGrid = nullptr;
    kvpf::NumericInputControl* diameterInput = nullptr;
    kvpf::NumericInputControl* axisInput = nullptr;
    kvpf::NumericInputControl* threadLengthInput = nullptr;
    kvpf::NumericInputControl* threadDepthInput = nullptr;
    kvpf::GridControl* conicalGrid = nullptr;
    kvpf::ToggleControl* conicalToggle = nullptr;
    kvpf::SelectControl* conicalSelect = nullptr;
    // The document's threaded holes as BuildUI found them, for the pick filters.
    Pemlo::ThreadHolesMap threadHoles_;
    std::shared_ptr<Manipulators::ConeManipDriver> coneDriver_;
    std::shared_ptr<Manipulators::LineSegmentManipDriver> segmentDriver_;
    // Whether the machining had a tool at the last dialog update.
    bool toolPresent_ = false;
    // Whether the pitch holds the user's value rather than the model's.
    bool pitchEntered_ = false;
};

}  // namespace Kavri::Cam::MW::Turning
