#include "ui/turning/expanders/TurningExpanders.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"

namespace Kavri::Cam::MW::UI::Turning {

std::optional<DoubleValue> DiameterOverObjects(const std::vector<SelectableObject*>& objects, const MCS* mcs) {
    const LCSystem& frame = ConverterFunctions::GetLcs(mcs);
    std::optional<double> highX;
    for (SelectableObject* object : objects) {
        if (!object) continue;  // a reference that no longer resolves
        const PK_BOX_s box = ConverterFunctions::GetNABox(object, frame);
        if (!highX || box.coord[3] > *highX) highX = box.coord[3];
    }
    if (!highX) return std::nullopt;
    return DoubleValue(2.0 * *highX, KVUnits::Meter);
}

}  // namespace Kavri::Cam::MW::UI::Turning

namespace Kavri::Cam::MW::Turning {

bool FaceMovementLevelExpander::isXBelowLimit() {
    constexpr int kLeft = 2;
    kvpf::NumericInputControl* input = controls().xInput;
    if (!input) return false;
    Machining& m = machining();
    MCS* mcs = geometry().GetMCS(true);
    const LCSystem& frame = ConverterFunctions::GetLcs(mcs);
    ParametersAccessor p = GetParametersAccessor();
    auto& g = *p.Geometry.Get();
    const bool left = g.MaterialSide.GetValue() == kLeft;

    // Left: the smallest high Z of the faces; otherwise the largest low Z.
    std::optional<double> bound;
    for (SelectableObject* object : TurningAuxDefaultGetter<FaceStrategy>::GetGeometryElements(m)) {
        if (!object) continue;
        const PK_BOX_s box = ConverterFunctions::GetNABox(object, frame);
        const double z = left ? box.coord[5] : box.coord[2];
        if (!bound || (left ? z < *bound : z > *bound)) bound = z;
    }
    if (Stock* stock = geometry().GetStock(true); stock && g.UseStock.GetValue()) {
        const double offset = g.LimitsOffset.GetValueAs(KVUnits::Meter);
        const double s = left ? ConverterFunctions::GetMinZ(*stock, mcs).GetValueAs(KVUnits::Meter) - offset
                              : ConverterFunctions::GetMaxZ(*stock, mcs).GetValueAs(KVUnits::Meter) + offset;
        if (!bound || (left ? *bound > s : *bound < s)) bound = s;
    }
    if (!bound) return false;
    const double level = kvtypes::Unit::Convert(input->GetValue(), input->GetUnit(), KVUnits::Meter);
    return left ? level > *bound : level < *bound;
}

void GrooveLeadInOutExpander::onControlsBuilt() {
    Controls(LastExit).frame->SetVisible(false);
    Controls(LeadOut).frame->SetVisible(false);
}

}  // namespace Kavri::Cam::MW::Turning
