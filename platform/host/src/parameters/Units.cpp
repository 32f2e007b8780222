#include "kavri/host/Units.h"

#include "kavri/win/Utf16.h"

#include <numbers>
#include <stdexcept>

namespace kvtypes {
namespace {
const std::vector<Unit>& Table() {
    static const std::vector<Unit> table{
        {L"m", L"m", UnitType::Length, 1.0},
        {L"mm", L"mm", UnitType::Length, 0.001},
        {L"cm", L"cm", UnitType::Length, 0.01},
        {L"in", L"in", UnitType::Length, 0.0254},
        {L"rad", L"rad", UnitType::Angle, 1.0},
        {L"deg", L"\u00B0", UnitType::Angle, std::numbers::pi / 180.0},
        {L"s", L"s", UnitType::Time, 1.0},
        {L"min", L"min", UnitType::Time, 60.0},
        {L"m/min", L"m/min", UnitType::LinearSpeed, 1.0},
        {L"mm/min", L"mm/min", UnitType::LinearSpeed, 0.001},
        {L"in/min", L"in/min", UnitType::LinearSpeed, 0.0254},
        {L"rpm", L"rev/min", UnitType::AngularSpeed, 1.0},
        {L"kg", L"kg", UnitType::Mass, 1.0},
        {L"g", L"g", UnitType::Mass, 0.001},
    };
    return table;
}

const char* TypeName(UnitType type) {
    switch (type) {
        case UnitType::Length: return "length";
        case UnitType::Angle: return "angle";
        case UnitType::Time: return "time";
        case UnitType::LinearSpeed: return "linear speed";
        case UnitType::AngularSpeed: return "angular speed";
        case UnitType::Mass: return "mass";
    }
    return "unknown";
}
}  // namespace

double Unit::Convert(double value, const Unit* from, const Unit* to) {
    if (from == to || !from || !to) return value;
    if (from->type_ != to->type_)
        throw std::invalid_argument("cannot convert " + Kavri::Win::ToUtf8(from->id_) + " (" + TypeName(from->type_) +
                                    ") to " + Kavri::Win::ToUtf8(to->id_) + " (" + TypeName(to->type_) + ")");
    return value * from->toBase_ / to->toBase_;
}

const Unit* Unit::Find(std::wstring_view id) {
    for (const Unit& u : Table())
        if (u.id_ == id) return &u;
    return nullptr;
}

const std::vector<const Unit*>& Unit::All() {
    static const std::vector<const Unit*> all = [] {
        std::vector<const Unit*> v;
        for (const Unit& u : Table()) v.push_back(&u);
        return v;
    }();
    return all;
}

const Unit* UnitByNumber(int number) {
    switch (number) {
        case 2: return Unit::Find(L"mm");
        case 20: return Unit::Find(L"kg");
        default: return nullptr;
    }
}

const Unit* UnitAccessor::GetUnit() const {
    const Unit* unit = Unit::Find(id_);
    if (!unit) throw std::logic_error("unit table has no unit " + Kavri::Win::ToUtf8(id_));
    return unit;
}

}  // namespace kvtypes
