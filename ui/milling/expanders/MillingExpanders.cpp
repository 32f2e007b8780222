#include "ui/milling/expanders/MillingExpanders.h"

#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"

namespace Kavri::Cam::MW::Milling {

template <>
void ConstantCuspEntryExitExpander::hideUnsupportedItems() {
    // The strategy always starts from a point of its own: no automatic entry
    // or exit, and no clearance plane.
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
    offerEntryExitItem(kEntryExitAuto, false, kEntryExitStartEndPoint);
}

template <>
void FaceEntryExitExpander::hideUnsupportedItems() {
    // Facing starts from a point of its own: no automatic entry or exit and
    // no clearance plane. A select left on either shows the start-and-end
    // point, so that it never holds an item it does not offer.
    hideAutoEntryExit();
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
}

template <>
void PlungeEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

template <>
void RoughEntryExitExpander::hideUnsupportedItems() {
    // Only the layered strategies may enter and leave without a movement.
    ParametersAccessor accessor = GetParametersAccessor();
    const int strategies = accessor.Strategy->Strategies.GetValue();
    const bool none = strategies == static_cast<int>(TriangleBased::RoughStrategies::ConstantZ) ||
                      strategies == static_cast<int>(TriangleBased::RoughStrategies::Complex);
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitAuto);
    offerEntryExitItem(kEntryExitNone, none, kEntryExitAuto);
}

template <>
void ThreeAxisEntryExitExpander::hideUnsupportedItems() { hideAutoEntryExit(); }

template <>
void TwoAxisEntryExitExpander::hideUnsupportedItems() {
    // Only a profile may enter and leave without a movement; roughing, and
    // either kind on an automatic entry or a clearance plane, starts from the
    // start-and-end point instead.
    ParametersAccessor accessor = GetParametersAccessor();
    const bool rough = accessor.Strategy->StrategyType.GetValue() == static_cast<int>(Wireframe::TwoAxisStrategyType::Rough);
    offerEntryExitItem(kEntryExitNone, !rough, kEntryExitStartEndPoint);
    hideAutoEntryExit();
    offerEntryExitItem(kEntryExitClearancePlane, false, kEntryExitStartEndPoint);
}

}  // namespace Kavri::Cam::MW::Milling
