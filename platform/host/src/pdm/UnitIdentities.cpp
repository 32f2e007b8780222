#include "kavri/host/UnitIdentities.h"

#include <utility>

namespace kvtypes {

namespace {
// The one table of unit identifiers.
const std::pair<const wchar_t*, const wchar_t*> kUnitIds[] = {
    {L"m", L"8f1e0a00-5a6b-4c7d-9e8f-000000000001"},      {L"mm", L"8f1e0a00-5a6b-4c7d-9e8f-000000000002"},
    {L"cm", L"8f1e0a00-5a6b-4c7d-9e8f-000000000003"},     {L"in", L"8f1e0a00-5a6b-4c7d-9e8f-000000000004"},
    {L"rad", L"8f1e0a00-5a6b-4c7d-9e8f-000000000005"},    {L"deg", L"8f1e0a00-5a6b-4c7d-9e8f-000000000006"},
    {L"s", L"8f1e0a00-5a6b-4c7d-9e8f-000000000007"},      {L"min", L"8f1e0a00-5a6b-4c7d-9e8f-000000000008"},
    {L"m/min", L"8f1e0a00-5a6b-4c7d-9e8f-000000000009"},  {L"mm/min", L"8f1e0a00-5a6b-4c7d-9e8f-00000000000a"},
    {L"in/min", L"8f1e0a00-5a6b-4c7d-9e8f-00000000000b"}, {L"rpm", L"8f1e0a00-5a6b-4c7d-9e8f-00000000000c"},
    {L"kg", L"8f1e0a00-5a6b-4c7d-9e8f-00000000000d"},     {L"g", L"8f1e0a00-5a6b-4c7d-9e8f-00000000000e"},
};
}  // namespace

const Units& Units::Instance() {
    static const Units units;
    return units;
}

const Unit* Units::GetStaticUnit(const UniqueID& id) const {
    if (!id.Get()) return nullptr;
    for (const auto& [unit, text] : kUnitIds)
        if (Kavri::Cam::UniqueIdentifier::FromString(text) == *id.Get()) return Unit::Find(unit);
    return nullptr;
}

std::optional<Kavri::Cam::UniqueIdentifier> Units::GetUnitId(const Unit* unit) const {
    if (!unit) return std::nullopt;
    for (const auto& [name, text] : kUnitIds)
        if (unit->GetId() == name) return Kavri::Cam::UniqueIdentifier::FromString(text);
    return std::nullopt;
}

}  // namespace kvtypes
