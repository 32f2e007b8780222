#pragma once
// The geometry page of the thread-tapping form: the holes to tap (a picked
// threaded hole, thread feature or hole wall per row, with the diameter and
// the depth to tap), the tap's thread standard, pitch and direction, shown
// read-only and only with a tool, the gouge, collision and fixture boxes and
// the safe gap to the fixture.
//
// A picked threaded hole or thread feature fills the selected row and rows
// inserted after it, one per thread face, with the thread's diameter and
// length (for a conical standard, how deep the tap reaches in the cone). A
// picked wall gives the row's editors its diameter and its height along Z
// lengthened by the tap's entry; a picked cone its width and the tap's reach.
// No depth goes below the bottom of a blind hole of the part.

#include "kavri/scene/PickFilters.h"
#include "ui/holemaking/cutters/HoleCutterTabs.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW::HoleMaking {

class HoleThreadTappingGeometryTab : public HoleCutterGeometryTab<HoleThreadTappingStrategy> {
public:
    using HoleCutterGeometryTab::HoleCutterGeometryTab;
    ~HoleThreadTappingGeometryTab() override;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Completes the selected row from the object its Point references.
    void ApplyPickedHole();
    // Writes one row per face: entry 0 into the selected row r, entry i > 0
    // inserted at r + i. A null entry writes nothing but keeps its index.
    // False, writing nothing, without faces, a selected row of the list or a
    // tool.
    bool ApplyThreadFaces(const std::vector<SelectableObject*>& faces, const DoubleValue& diameter,
                          const DoubleValue& length, int standard);
    // Lowers `depth` to the depth of the blind hole the object belongs to,
    // when that is shallower; true when it did. Nothing is limited without a
    // tool or when the hole goes through.
    bool LimitToDeadEndDepth(SelectableObject* object, DoubleValue& depth) const;

    kvpf::SelectControl* GetThreadStandardSelect() const { return threadStandardSelect_; }
    kvpf::NumericInputControl* GetThreadPitchInput() const { return threadPitchInput_; }
    kvpf::SelectControl* GetThreadDirectionSelect() const { return threadDirectionSelect_; }
    const Pemlo::ThreadHolesMap& GetThreadHoles() const { return threadHoles_; }

private:
    // The faces of a threaded hole or a thread feature with the thread's
    // values; false when the object is neither or gives no thread body.
    bool ApplyThreadedHole(Hole3D& hole, Tool* tool);
    void ApplyThreadFeature(CKVThreadOper& thread, Tool* tool);
    void ApplyFace(SelectableObject* object, Tool* tool);
    // The face of the body object's body as the document's model object, or null.
    SelectableObject* RegisterFace(Operation3DBase* top, const GeometricBody* body, int face) const;
    void RefreshRows();

    kvpf::SelectControl* threadStandardSelect_ = nullptr;
    kvpf::NumericInputControl* threadPitchInput_ = nullptr;
    kvpf::SelectControl* threadDirectionSelect_ = nullptr;
    // The document's threaded holes and the body objects their threads lie
    // on, as the page found them when it was built.
    Pemlo::ThreadHolesMap threadHoles_;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> rows_;
    // Set while picked values are written into the rows.
    bool fillingRows_ = false;
};

}  // namespace Kavri::Cam::MW::HoleMaking
