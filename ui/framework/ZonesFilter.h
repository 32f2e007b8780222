#pragma once
// The pick filters that let a position be taken from the machining's safety
// or movement zone: the zone itself, or the shared geometry set that stands
// for it. A markup adds them to the form's filter set, which may outlive the
// markup; a filter made with the markup's lifetime refuses every pick once
// the markup is gone.

#include "kavri/forms/Filters.h"
#include "ui/framework/FormConstants.h"

#include <functional>
#include <memory>

namespace Kavri::Cam {
class MovementZone;
class SafetyZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::UI {

// Host object type of the filters over shared zone sets.
inline constexpr int kZonesFilterObjectType = 308;
// Host object type of the filter over the movement zone itself.
inline constexpr int kMovementZoneFilterObjectType = 312;
// The geometry-set type of the sets that stand for zones.
inline constexpr const char* kZoneGeometrySetType = "61d9cd76-5d7b-4517-b58b-ce57e5bbfcbe";

// A markup's lifetime as its pick filters see it: the markup holds one as a
// member, the filters watch it weakly. A copy is a new lifetime (a copied
// markup is another markup).
class MarkupLifetime {
public:
    MarkupLifetime() : token_(std::make_shared<char>()) {}
    MarkupLifetime(const MarkupLifetime&) : MarkupLifetime() {}
    MarkupLifetime& operator=(const MarkupLifetime&) { return *this; }
    std::weak_ptr<const void> Watch() const { return token_; }

private:
    std::shared_ptr<const char> token_;
};

// Asks a markup for its zone while the markup lives; null afterwards.
template <class Zone>
class WatchedZone {
public:
    // Not watched: the caller keeps what `zone` reaches alive.
    explicit WatchedZone(std::function<Zone*()> zone) : zone_(std::move(zone)) {}
    WatchedZone(std::weak_ptr<const void> owner, std::function<Zone*()> zone)
        : owner_(std::move(owner)), watched_(true), zone_(std::move(zone)) {}

    Zone* operator()() const {
        if (!zone_) return nullptr;
        if (!watched_) return zone_();
        const auto alive = owner_.lock();
        return alive ? zone_() : nullptr;
    }

private:
    std::weak_ptr<const void> owner_;
    bool watched_ = false;
    std::function<Zone*()> zone_;
};

// Shared sets that stand for the markup's safety zone.
class ZonesFilter : public CSearchFilter {
public:
    // `safetyZone` answers the markup's safety zone (null: none), asked at
    // every test; the caller keeps what it reaches alive.
    explicit ZonesFilter(std::function<SafetyZone*()> safetyZone);
    // The same, asked only while `owner` lives.
    ZonesFilter(std::weak_ptr<const void> owner, std::function<SafetyZone*()> safetyZone);

    // The markup's safety zone when the candidate is a shared geometry set
    // that stands for it; null for anything else.
    SafetyZone* Accept(const GenericObjectInfo& candidate) const;
    bool CanSelect(const GenericObjectInfo& candidate) const override { return Accept(candidate) != nullptr; }
    std::string Describe() const override { return "zones (type 308)"; }

private:
    WatchedZone<SafetyZone> safetyZone_;
};

// The markup's own safety zone, nothing else (a position taken from it).
class SafetyZoneFilter : public CSearchFilter {
public:
    SafetyZoneFilter(std::weak_ptr<const void> owner, std::function<SafetyZone*()> safetyZone);
    bool CanSelect(const GenericObjectInfo& candidate) const override;
    std::string Describe() const override { return "safety zone (type 313)"; }

private:
    WatchedZone<SafetyZone> safetyZone_;
};

// Body vertices (the host's type 23): a position taken from a corner of the model.
class VertexFilter : public CSearchFilter {
public:
    VertexFilter();
    bool CanSelect(const GenericObjectInfo& candidate) const override;
};

// Shared sets that stand for the markup's movement zone: the pick lands on the zone.
class MovementZonesFilter : public CSearchFilter {
public:
    MovementZonesFilter(std::weak_ptr<const void> owner, std::function<MovementZone*()> movementZone);

    MovementZone* Accept(const GenericObjectInfo& candidate) const;
    bool CanSelect(const GenericObjectInfo& candidate) const override { return Accept(candidate) != nullptr; }
    std::string Describe() const override { return "movement zones (type 308)"; }

private:
    WatchedZone<MovementZone> movementZone_;
};

// The markup's movement zone itself, nothing else.
class MovementZoneFilter : public CSearchFilter {
public:
    MovementZoneFilter(std::weak_ptr<const void> owner, std::function<MovementZone*()> movementZone);

    bool CanSelect(const GenericObjectInfo& candidate) const override;
    std::string Describe() const override { return "movement zone (type 312)"; }

private:
    WatchedZone<MovementZone> movementZone_;
};

}  // namespace Kavri::Cam::MW::UI
