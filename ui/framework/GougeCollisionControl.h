#pragma once
// The gouge-check and collision-control check boxes of the geometry pages:
// usable only while the machining has a tool and a part with geometry;
// otherwise both are disabled, keeping their state, and their hints name what
// is missing.

#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/CamObjects.h"

#include <vector>

namespace Kavri::Cam::MW {

class GougeCollisionControlBase {
public:
    // The part's geometry as a page sees it (part, machine coordinate system).
    using GeometryQuery = std::vector<GenericObjectInfo> (*)(Part*, const MCS*);

    GougeCollisionControlBase(const BoolParameterAccessor& gougeCheck, const BoolParameterAccessor& collisionControl,
                              Cam::UI::StrategyFormBuilder& builder, Cam::UI::IStrategyFormContext* context);

    void Update();
    // Both boxes usable, with their parameters' hints; or, with `missing` (what
    // a check lacks) not empty, disabled and showing it as their hint.
    void ShowMissing(const CString& missing);

    kvpf::ToggleControl* GetGougeCheckBox() const { return gougeCheckBox_; }
    kvpf::ToggleControl* GetCollisionCheckBox() const { return collisionCheckBox_; }
    // Replaces the part's own geometry (null: the part's own).
    void SetGeometryQuery(GeometryQuery query) { geometryQuery_ = query; }

private:
    Cam::UI::IStrategyFormContext* context_;
    kvpf::ToggleControl* gougeCheckBox_ = nullptr;
    kvpf::ToggleControl* collisionCheckBox_ = nullptr;
    CString gougeHint_;
    CString collisionHint_;
    GeometryQuery geometryQuery_ = nullptr;
};

// The pair on the form of strategy S; it behaves the same for every S.
template <class S>
class GougeCollisionControl : public GougeCollisionControlBase {
public:
    using GougeCollisionControlBase::GougeCollisionControlBase;
};

}  // namespace Kavri::Cam::MW
