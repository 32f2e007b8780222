#pragma once
// The lead-in and lead-out page of a turning form's auxiliary
// transformations: a default lead-in and lead-out (length and angle; the
// lead-out may repeat the lead-in) and four lead moves (first entry, last
// exit, lead-in, lead-out), each used or not and taken from a default or
// given by the user. It knows no strategy; an expander says where the
// strategy keeps the group.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/turning/AuxiliaryLeadInOutParametersAccessor.h"
#include "ui/framework/StrategyForm.h"

#include <array>

namespace Kavri::Cam::MW::UI::Turning {

class LeadInOutMarkup : public IFormMarkup {
public:
    using Group = MW::Turning::AuxiliaryLeadInOutParametersAccessor;
    using LeadInOutAccessor = AggregateParameterAccessorT<Group>;

    // Where a lead move takes its length and angle from.
    enum Inherited { AsDefaultLeadIn = 0, AsDefaultLeadOut = 1, User = 2 };
    // The lead moves in the order of the page's frames.
    enum Move { FirstEntry = 0, LastExit = 1, LeadIn = 2, LeadOut = 3 };

    struct MoveControls {
        kvpf::FrameControl* frame = nullptr;
        kvpf::SelectControl* inherited = nullptr;
        kvpf::NumericInputControl* length = nullptr;
        kvpf::NumericInputControl* angle = nullptr;
    };

    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override;
    // Frames ticked as the parameters say, each move's controls enabled and
    // shown by its frame, inherited lengths and angles copied and marked.
    void updateMarkupDialog() override;

    // The strategy's lead-in/lead-out group over the edited machining, afresh.
    virtual LeadInOutAccessor getLeadInOutAccessor() = 0;
    // Whether the strategy's usage rules count the parameter in use.
    virtual bool isInUse(const BaseParameterAccessor&) { return true; }
    // Run at the end of BuildUI: what a strategy leaves out of the page.
    virtual void onControlsBuilt() {}

    const MoveControls& GetMove(Move move) const { return moves_[move]; }
    kvpf::NumericInputControl* GetDefaultLeadInLength() const { return defaultInLength_; }
    kvpf::NumericInputControl* GetDefaultLeadInAngle() const { return defaultInAngle_; }
    kvpf::NumericInputControl* GetDefaultLeadOutLength() const { return defaultOutLength_; }
    kvpf::NumericInputControl* GetDefaultLeadOutAngle() const { return defaultOutAngle_; }
    kvpf::ToggleControl* GetAsDefaultLeadInBox() const { return asDefaultLeadIn_; }

protected:
    MoveControls& Controls(Move move) { return moves_[move]; }

private:
    struct MoveMembers;
    static const MoveMembers& MembersOf(Move move);
    void BuildMove(StrategyFormBuilder& builder, kvpf::GridCell cell, Move move);
    kvpf::NumericInputControl* AddInput(StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter);
    void OnFrameChecked(Move move);
    void Refresh();

    kvpf::FrameControl* defaultInFrame_ = nullptr;
    kvpf::NumericInputControl* defaultInLength_ = nullptr;
    kvpf::NumericInputControl* defaultInAngle_ = nullptr;
    kvpf::FrameControl* defaultOutFrame_ = nullptr;
    kvpf::NumericInputControl* defaultOutLength_ = nullptr;
    kvpf::NumericInputControl* defaultOutAngle_ = nullptr;
    kvpf::ToggleControl* asDefaultLeadIn_ = nullptr;
    std::array<MoveControls, 4> moves_{};
    // Raised while the page writes its own controls: their change events
    // would otherwise refresh the page inside its refresh.
    bool updating_ = false;
};

}  // namespace Kavri::Cam::MW::UI::Turning
