#pragma once
// What the cutting-regime pages of the milling and hole-making forms build
// alike: their titled expanders, the calculation data (the tool's diameter
// and teeth shown, the cutting speed and feed per tooth edited), inputs whose
// unit is fixed, and the calculate buttons beside an input.

#include "kavri/forms/Controls.h"
#include "kavri/forms/Image.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>

namespace Kavri::Cam::MW::UI {

// The smallest value a regime input takes (in its fixed unit).
inline constexpr double kMinRegimeValue = 1e-6;

// An expander named `name`, open, its header and hint the translations of the keys.
kvpf::ExpanderControl* AddRegimesExpander(Cam::UI::StrategyFormBuilder& builder, const wchar_t* name,
                                          const wchar_t* headerKey, const wchar_t* hintKey);

// The page's group "!LocalizationWrapper" (labels beside, controls one below
// the other) and the builder over the regime group `holder` inside it, its
// labels aligned.
Cam::UI::StrategyFormBuilder AddRegimesWrapper(Cam::UI::StrategyFormBuilder& builder,
                                               const AggregateParameterAccessor& holder);

// The page's three expanders, named and titled alike on every regimes page:
// the calculation data, the main regime and the auxiliary feeds.
kvpf::ExpanderControl* AddCalculationExpander(Cam::UI::StrategyFormBuilder& regimes);
kvpf::ExpanderControl* AddMainRegimeExpander(Cam::UI::StrategyFormBuilder& regimes);
kvpf::ExpanderControl* AddAuxiliaryFeedsExpander(Cam::UI::StrategyFormBuilder& regimes);

// The input's lower limit, and a unit the user cannot change.
void LockUnit(kvpf::NumericInputControl* input, const DoubleValue& min);
// The input's unit shown as a length per something: the translation of
// `formatKey` ("%ls/tooth") filled with the symbol of the unit it shows.
void ShowLengthPer(kvpf::NumericInputControl* input, const wchar_t* formatKey);

struct RegimesCalculationInputs {
    kvpf::NumericInputControl* diameter = nullptr;
    kvpf::NumericInputControl* teethNum = nullptr;
    kvpf::NumericInputControl* cuttingSpeed = nullptr;
    kvpf::NumericInputControl* teethFeedRate = nullptr;
};
// The calculation data in `calc`: diameter and number of teeth read only,
// cutting speed and feed per tooth (millimetres per tooth) above 0.
RegimesCalculationInputs AddRegimesCalculationInputs(Cam::UI::StrategyFormBuilder& calc,
                                                     const DoubleParameterAccessor& diameter,
                                                     const IntParameterAccessor& teethNum,
                                                     const DoubleParameterAccessor& cuttingSpeed,
                                                     const DoubleParameterAccessor& teethFeedRate);

// An input whose changes regenerate the tool path and refresh the form.
kvpf::NumericInputControl* AddRefreshingInput(Cam::UI::StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter);

struct MainRegimeInputs {
    kvpf::SelectControl* spindleDirection = nullptr;
    kvpf::NumericInputControl* spindleSpeed = nullptr;
    kvpf::NumericInputControl* feedRate = nullptr;
};
// The main regime in `main`: the spindle direction, the spindle speed
// (revolutions per minute) and the feed rate (millimetres per minute), the
// two refreshing inputs above 0 in their fixed units.
MainRegimeInputs AddMainRegimeInputs(Cam::UI::StrategyFormBuilder& main, const IntParameterAccessor& spindleDirection,
                                     const DoubleParameterAccessor& spindleSpeed, const DoubleParameterAccessor& feedRate);

// A calculate button named `id` on the input (the name kept in `idMember`,
// which the page finds the button by), with its icon and translated tool
// tip; a click runs `calculate`, then `changed`.
void AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id, const kvpf::Image& icon,
                        const wchar_t* toolTipKey, std::function<void()> calculate, std::function<void()> changed);

}  // namespace Kavri::Cam::MW::UI
