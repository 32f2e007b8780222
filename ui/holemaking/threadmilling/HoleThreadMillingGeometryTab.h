#pragma once
// The geometry page of the thread-milling form: internal or external milling
// (shown above the pages), the thread's hand, pitch and threads per inch, the
// tool's profile angle with a warning beside an angle no standard thread has,
// the list of threads (a picked hole wall, hole feature or thread feature per
// row, with diameter, depth, pitch, threads per inch and thread height) and
// the radial offset.
//
// Pitch and threads per inch follow the tool: a multi-turn mill dictates
// both; a single-turn mill bounds the one its range names and leaves them
// taken from the tool until the user types a value.

#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/StrategyForm.h"
#include "ui/holemaking/threadmilling/ThreadFeatureFaces.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadMillingGeometryTab : public UI::TStrategyFormTab<HoleThreadMillingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    ~HoleThreadMillingGeometryTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    // The strategy select stands above the pages.
    void AddExternalControls(Cam::UI::ExternalControlsContext& context) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Fills the selected row from the object picked for it: a hole or thread
    // feature fills it and the rows after it, one per face of the thread; a
    // hole wall gives its diameter and depth.
    void UpdateSelectedHole();
    // One row per face, the first into the selected row, the others inserted
    // after it in face order. Faces that did not resolve are skipped. False
    // when nothing was written.
    bool ApplyThreadFaces(const ThreadFaceSource& source);

    // Internal or external milling can be switched only while no thread is listed.
    void UpdateStrategySelectLock();

    kvpf::SelectControl* GetStrategySelect() const { return strategySelect; }
    kvpf::SelectControl* GetDirectionSelect() const { return directionSelect; }
    kvpf::NumericInputControl* GetPitchInput() const { return pitchInput; }
    kvpf::NumericInputControl* GetTpiInput() const { return tpiInput; }
    kvpf::GridControl* GetProfileAngleGrid() const { return profileAngleGrid; }
    kvpf::NumericInputControl* GetProfileAngleInput() const { return profileAngleInput; }
    kvpf::StaticTextControl* GetInvalidAngleSign() const { return invalidAngleSign; }
    kvpf::SimpleListControl* GetHoleList() const { return holeList; }
    kvpf::NumericInputControl* GetOffsetInput() const { return offsetInput; }

    // List columns of the thread's pitch and threads per inch (from 1, as the
    // list counts its member columns).
    int GetPitchColumn() const { return pitchColumn_; }
    int GetTpiColumn() const { return tpiColumn_; }

private:
    void UpdateToolDependentInputs(Machining& machining, HoleThreadMillingGeometryParametersAccessor& geometry,
                                   HoleThreadMillingDefaultGetter& getter);
    // The row's editors of the refilled values show them again, and the list its rows.
    void RefreshRows();

    DoubleValue GetPitchDefault() const;
    DoubleValue GetTpiDefault() const;

    kvpf::SelectControl* strategySelect = nullptr;
    kvpf::SelectControl* directionSelect = nullptr;
    kvpf::NumericInputControl* pitchInput = nullptr;
    kvpf::NumericInputControl* tpiInput = nullptr;
    kvpf::GridControl* profileAngleGrid = nullptr;
    kvpf::NumericInputControl* profileAngleInput = nullptr;
    kvpf::StaticTextControl* invalidAngleSign = nullptr;
    kvpf::SimpleListControl* holeList = nullptr;
    kvpf::NumericInputControl* offsetInput = nullptr;
    // The document's threaded holes as the last BuildUI found them, for the
    // threaded-hole pick filter.
    Pemlo::ThreadHolesMap threadHoleBodies_;
    // The tool's range flag as the last BuildUI or UpdateDialog saw it.
    bool lastRangeFlag_ = false;
    // Set while a pick's values are written into the rows.
    bool fillingRows_ = false;
    int pitchColumn_ = -1;
    int tpiColumn_ = -1;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> rows_;
};

}  // namespace Kavri::Cam::MW::HoleMaking
