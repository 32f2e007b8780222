#pragma once
// The lead-in and lead-out page of the hole forms: whether each lead is made,
// its type (line or helical arc), height, arc size (width and length, or
// diameter in percent and sweep), the tangent extension (in percent of the
// tool diameter or as a length), the flip of the arc and whether the tool's
// entry part counts towards the height. Every control is bound straight to
// its parameter; of two lockable labels the locked one says which quantity
// drives, and the inputs of the other are disabled.
//
// One markup for all hole strategies; the expander that carries it answers
// the pure getters and adapts the page with the protected helpers (straight
// leads only, the height with the tool's entry part, thread milling's one
// height).

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"
#include "ui/framework/StrategyForm.h"

namespace Kavri::Cam::MW::UI::HoleMaking {

using LeadInOutAccessor = AggregateParameterAccessorT<MW::AuxiliaryLeadInOutParametersAccessor>;

class LeadInOutMarkup : public IFormMarkup {
public:
    // The header page the markup lives on (auxiliary transformation).
    static constexpr int kHeaderPage = 2;
    // Lead types (custom ids of the type selects).
    static constexpr int kLine = 1;
    static constexpr int kHelical = 3;

    // The controls of one lead (in or out).
    struct LeadControls {
        kvpf::FrameControl* frame = nullptr;
        kvpf::SelectControl* type = nullptr;
        kvpf::GridControl* grid = nullptr;
        kvpf::NumericInputControl* height = nullptr;
        kvpf::NumericInputControl* length = nullptr;
        kvpf::NumericInputControl* width = nullptr;
        kvpf::NumericInputControl* arcDiameter = nullptr;
        kvpf::NumericInputControl* arcSweep = nullptr;
        kvpf::BaseControl* lineToggle = nullptr;
        kvpf::BaseControl* arcToggle = nullptr;
        kvpf::GridControl* tanExtGrid = nullptr;
        kvpf::NumericInputControl* tanExtPercent = nullptr;
        kvpf::NumericInputControl* tanExtValue = nullptr;
        kvpf::BaseControl* percentToggle = nullptr;
        kvpf::BaseControl* valueToggle = nullptr;
        kvpf::ToggleControl* flip = nullptr;
        kvpf::ToggleControl* entryPart = nullptr;
    };

    LeadInOutMarkup() = default;
    ~LeadInOutMarkup() override = default;

    // IFormMarkup: `path` holds the strategy's AuxiliaryTransformation group
    // and its LeadInOut group; the controls bind to getLeadInOutAccessor's.
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    // The frames' check states from the parameters.
    void updateMarkupDialog() override;
    void updateMarkupModel() override {}

    // What the expander answers from the strategy and the machining.
    virtual LeadInOutAccessor getLeadInOutAccessor() = 0;
    virtual DoubleValue getToolDiameter() = 0;
    virtual bool isTangentExtensionVisible() = 0;
    virtual bool isFlipVisible() = 0;
    // The strategy's changes of the built page, run once at the end of BuildUI.
    virtual void adjustControls() {}
    // The strategy's display of the two heights.
    virtual void updateLeadInHeight() {}
    virtual void updateLeadOutHeight() {}
    // Page shown (true) or hidden; on showing, the driven tangent quantity
    // is recomputed from the driving one and the heights refreshed.
    virtual void setActive(bool on);
    virtual int getHeaderPageIndex() { return kHeaderPage; }

    // The frames' check states follow LeadInUse and LeadOutUse.
    void synchronizeFrames();

    bool isActive() const { return active_; }
    const LeadControls& getLeadIn() const { return in_; }
    const LeadControls& getLeadOut() const { return out_; }

protected:
    // Both type selects offer the line only (selected), shown disabled as
    // nothing else can be chosen, and both arc grids are hidden.
    void offerStraightLeadsOnly();
    // Both hidden entry-part boxes checked, and checked again whenever a
    // lead frame is checked (unchecking a frame clears its box).
    void useEntryPartAlways();
    // The entry-part boxes' texts and hints from the translation keys.
    void setEntryPartTexts(const wchar_t* leadInKey, const wchar_t* leadOutKey);
    void setEntryPartBoxesVisible(bool visible);
    // The height shown as "total (height + entry part)" while `condition`
    // holds, else its own value.
    void showHeightWithEntryPart(bool leadIn, bool condition, const DoubleValue& entryPart);
    // Both frames checked and without check box: the leads stay on.
    void hideFrameCheckBoxes();
    // One height shown, chosen by the path's direction; the hidden one follows.
    void updateOneHeight(bool pathStartsFromHoleEnd);

    Cam::UI::BaseStrategyForm* getForm() const { return form_; }

private:
    struct Members;
    static const Members& MembersOf(bool leadIn);
    LeadControls& controlsOf(bool leadIn) { return leadIn ? in_ : out_; }

    void buildLead(StrategyFormBuilder& builder, bool leadIn);
    void subscribeActivation(StrategyFormBuilder& builder);
    void showTypeControls(bool leadIn, bool helical);
    void recomputeTangent(bool leadIn);
    void updateHeight(bool leadIn);
    void refreshForm();

    // Handlers.
    void onFrameChecked(bool leadIn, kvpf::CheckState state);
    void onTypeChanged(bool leadIn);
    void onHeightChanged(bool leadIn);
    void onArcToggle(bool leadIn, bool arc, kvpf::CheckState state);
    void onTangentToggle(bool leadIn, bool value, kvpf::CheckState state);
    void onTangentPercentChanged(bool leadIn);
    void onTangentValueChanged(bool leadIn);

    bool active_ = false;
    Cam::UI::BaseStrategyForm* form_ = nullptr;
    LeadControls in_;
    LeadControls out_;
    bool entryPartAlways_ = false;
    bool straightLeadsOnly_ = false;
};

}  // namespace Kavri::Cam::MW::UI::HoleMaking
