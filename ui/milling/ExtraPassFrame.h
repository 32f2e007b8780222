#pragma once
// The switched frame of a strategy page's extra pass along the contour: its
// check box shows the switch, and its stepover (or spacing), the overlap of
// closed passes and the order of the passes are enabled while it is on.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>

namespace Kavri::Cam::MW::UI::Milling {

struct ExtraPassFrame {
    kvpf::FrameControl* frame = nullptr;
    kvpf::NumericInputControl* stepover = nullptr;
    kvpf::NumericInputControl* overlap = nullptr;
    kvpf::SelectControl* passOrder = nullptr;

    // Checks the frame without raising its event and enables its inputs while on.
    void Show(bool on) const;
};

// The frame titled by the switch `use` (clicking its check box calls
// `onSwitched`) with its three inputs; the stepover is kept above 0, the
// caller sets the overlap's range.
ExtraPassFrame AddExtraPassFrame(Cam::UI::StrategyFormBuilder& in, const BoolParameterAccessor& use,
                                 const DoubleParameterAccessor& stepover, const DoubleParameterAccessor& overlap,
                                 const IntParameterAccessor& passOrder, std::function<void()> onSwitched);

}  // namespace Kavri::Cam::MW::UI::Milling
