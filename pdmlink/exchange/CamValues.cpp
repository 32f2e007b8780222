#include "pdmlink/exchange/CamValues.h"

#include "kavri/host/UnitIdentities.h"
#include "kavri/host/Xml.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::Pdm {

const kvtypes::Unit* FromPdmUnit(const Kavri::Tarsk::Model::UnitPtr& unit) {
    if (!unit) return nullptr;
    const std::wstring text = unit->Guid().ToString();
    if (text.empty()) return nullptr;
    return kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(text));
}

std::wstring FromCamBaseValue(const BaseValue* value) {
    if (!value) return {};
    switch (value->GetKind()) {
    case ValueKind::String:
        return static_cast<const StringValue*>(value)->GetValue().str();
    case ValueKind::Int:
        return std::to_wstring(static_cast<const IntValue*>(value)->GetValue());
    case ValueKind::Bool:
        return static_cast<const BoolValue*>(value)->GetValue() ? L"1" : L"0";
    case ValueKind::Double: {
        auto* number = static_cast<const DoubleValue*>(value);
        std::wstring text = kvaux::xml::FormatFixed(number->GetValue());
        if (const kvtypes::Unit* unit = number->GetUnit()) text += L" " + unit->GetSymbol();
        return text;
    }
    default:
        return {};
    }
}

bool IsEqualCamBaseValue(const BaseValue* a, const BaseValue* b) {
    if (!a || !b) return !a && !b;
    if (a->GetKind() != b->GetKind()) return false;
    if (a->GetKind() != ValueKind::Double) return a->IsEqualTo(*b);

    auto* first = static_cast<const DoubleValue*>(a);
    auto* second = static_cast<const DoubleValue*>(b);
    // A value without unit has no unit type: it matches only another without.
    if (first->HasUnit() != second->HasUnit()) return false;
    if (first->HasUnit() && first->GetUnitType() != second->GetUnitType()) return false;
    const double x = kvtypes::Unit::Convert(first->GetValue(), first->GetUnit(), second->GetUnit());
    const double y = second->GetValue();
    if (std::isnan(x) || std::isnan(y)) return false;
    if (x == y) return true;  // also equal infinities, which the product below cannot tell
    return std::abs(x - y) * 1e12 <= std::min(std::abs(x), std::abs(y));
}

}  // namespace Kavri::Cam::Pdm
