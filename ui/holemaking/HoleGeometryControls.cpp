#include "ui/holemaking/HoleGeometryControls.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/ConverterFunctionsZones.h"
#include "ui/framework/FormConstants.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {

namespace {
constexpr double kToleranceShareOfDiameter = 1.0 / 20.0;
}  // namespace

kvpf::NumericInputControl* NumericEditor(const kvpf::SimpleListControl* list, int index) {
    if (!list || index < 0 || index >= list->GetEditorCount()) return nullptr;
    return dynamic_cast<kvpf::NumericInputControl*>(list->GetEditor(index));
}

void SetEditorMillimetres(kvpf::NumericInputControl* editor, const DoubleValue& value) {
    if (!editor) return;
    editor->SetValue(value.GetValueAs(KVUnits::Millimeter), KVUnits::Millimeter);
}

bool IsEditorOf(const kvpf::SimpleListControl* list, const kvpf::ObjectSelectControl* active) {
    if (!list || !active) return false;
    for (int i = 0; i < list->GetEditorCount(); ++i)
        if (list->GetEditor(i) == active) return true;
    return false;
}

DoubleValue DefaultLength(DefaultValueGetter& getter, const DoubleParameterAccessor& parameter) {
    const VariantValue value = getter(parameter);
    if (value.IsValid() && value.HoldsDouble()) return value.AsDoubleValue();
    return DoubleValue(0.0, KVUnits::Millimeter);
}

DoubleValue DefaultOrStoredLength(DefaultValueGetter& getter, const DoubleParameterAccessor& parameter) {
    const VariantValue value = getter(parameter);
    if (value.IsValid() && value.HoldsDouble()) return value.AsDoubleValue();
    return parameter.GetValue();
}

DoubleValue FixtureSafeGapIn(Machining& machining, const kvtypes::Unit* unit) {
    const Fixture* fixture = DirectGeometryAccessor(&machining.GetGeometrySet()).GetFixture(true);
    const DoubleValue gap = ConverterFunctions::GetFixtureSafeGap(fixture);
    if (!unit) return gap;
    return DoubleValue(gap.GetValueAs(unit), unit);
}

void LimitCutTolerance(kvpf::NumericInputControl* input, Machining& machining, const UI::StrategyForm& form) {
    if (!input) return;
    const double limit =
        ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter) * kToleranceShareOfDiameter;
    kvpf::RangeWithUnit range = input->GetRange();
    if (std::abs(limit) < UI::kEps) {
        range.max = form.GetDefaultRangeFor(input).max;
        input->SetRange(range);
        return;
    }
    const DoubleValue limitMm(limit, KVUnits::Millimeter);
    input->SetMax(limitMm, false);
    if (input->GetAuxParameter().GetValueAs(KVUnits::Millimeter) > limit + UI::kEps) input->SetValue(limitMm);
}

}  // namespace Kavri::Cam::MW::HoleMaking
