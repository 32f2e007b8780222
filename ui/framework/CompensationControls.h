#pragma once
// Two blocks several strategy tabs place on their pages: the cutter radius
// compensation (type, offset side, offset) and the tool-contact-point expander.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/CutterRadiusCompensationParametersAccessor.h"
#include "kavri/forms/StrategyFormBuilder.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW {

namespace UI {
class IStrategyFormTab;
}

class CutterCompensationControl {
public:
    using GroupAccessor = AggregateParameterAccessorT<CutterRadiusCompensationParametersAccessor>;

    // The block in an expander or in a frame named `name`.
    static std::shared_ptr<CutterCompensationControl> InExpander(const CString& name, UI::IStrategyFormTab& tab,
                                                                 Cam::UI::StrategyFormBuilder& builder, GroupAccessor& group);
    static std::shared_ptr<CutterCompensationControl> InFrame(const CString& name, UI::IStrategyFormTab& tab,
                                                              Cam::UI::StrategyFormBuilder& builder, GroupAccessor& group);

    // Shows the block; the side select only for compensation type 2, the
    // offset for types 1 and 2.
    void UpdateVisibility(bool visible);
    // Offers or withdraws one compensation type.
    void SetTypeVisible(int customId, bool visible);

    kvpf::BaseControl* GetContainer() const { return container_; }
    kvpf::SelectControl* GetTypeSelect() const { return type_; }
    kvpf::SelectControl* GetSideSelect() const { return side_; }
    kvpf::NumericInputControl* GetOffsetInput() const { return offset_; }

private:
    void Build(UI::IStrategyFormTab& tab, Cam::UI::StrategyFormBuilder& builder, GroupAccessor& group);

    kvpf::BaseControl* container_ = nullptr;
    kvpf::SelectControl* type_ = nullptr;
    kvpf::SelectControl* side_ = nullptr;
    kvpf::NumericInputControl* offset_ = nullptr;
};

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::UI {

// The tool-contact-point expander: the controls the form context supplies
// for the contact point, and a select of the contact mode with a hint shown
// when the strategy supports the automatic contact point only.
struct ToolPointContactControls {
    std::vector<kvpf::BaseControl*> contextControls;
    kvpf::ExpanderControl* expander = nullptr;
    kvpf::GridControl* grid = nullptr;
    kvpf::SelectControl* select = nullptr;
    kvpf::StaticTextControl* hint = nullptr;

    void SetVisible(bool visible);
    void SetContextControlsVisible(bool visible);
};
using MillTrackingPointControl = ToolPointContactControls;

ToolPointContactControls BuildToolPointContactExpander(Cam::UI::StrategyFormBuilder& builder,
                                                       Cam::UI::IStrategyFormContext& context,
                                                       const IntParameterAccessor& contactMode);

}  // namespace Kavri::Cam::MW::UI
