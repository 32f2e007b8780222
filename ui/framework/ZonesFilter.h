#pragma once
// The pick filter that lets a position be taken from a safety zone picked as
// the shared geometry set that stands for it.

#include "kavri/forms/Filters.h"

#include <functional>

namespace Kavri::Cam {
class SafetyZone;
}

namespace Kavri::Cam::MW::UI {

// Host object type of the filter.
inline constexpr int kZonesFilterObjectType = 308;
// The geometry-set type of the sets that stand for zones.
inline constexpr const char* kZoneGeometrySetType = "61d9cd76-5d7b-4517-b58b-ce57e5bbfcbe";

class ZonesFilter : public CSearchFilter {
public:
    // `safetyZone` answers the markup's safety zone (null: none), asked at every test.
    explicit ZonesFilter(std::function<SafetyZone*()> safetyZone);

    // The markup's safety zone when the candidate is a shared geometry set
    // that stands for it; null for anything else.
    SafetyZone* Accept(const GenericObjectInfo& candidate) const;
    bool CanSelect(const GenericObjectInfo& candidate) const override { return Accept(candidate) != nullptr; }
    std::string Describe() const override { return "zones (type 308)"; }

private:
    std::function<SafetyZone*()> safetyZone_;
};

}  // namespace Kavri::Cam::MW::UI
