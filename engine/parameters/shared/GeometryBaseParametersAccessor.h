#pragma once
// The common part of the milling geometry groups: the gouge and collision
// switches (taken over), the upper and lower machining height limits, the
// excluded part geometries and the geometry quality.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/shared/GeometryQuality.h"
#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"

namespace Kavri::Cam::MW {

struct GeometryBaseParametersAccessor : GougeCollisionControlParametersAccessor {
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> MaxZ;
    AggregateParameterAccessorT<CompoundModelRefParametersAccessor> MinZ;
    StringParameterAccessor ExcludedGeometries;  // identifiers separated by ";"
    IntParameterAccessor GeometryQuality;        // MW::GeometryQuality

    explicit GeometryBaseParametersAccessor(Parameters* p) : GeometryBaseParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    GeometryBaseParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GougeCollisionControlParametersAccessor(p),
          MaxZ(b.Next<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>>(L"MaxZ")),
          MinZ(b.Next<AggregateParameterAccessorT<CompoundModelRefParametersAccessor>>(L"MinZ")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          GeometryQuality(b.Next<IntParameterAccessor>(L"GeometryQuality")) {
        b.Finish();
    }
};

}  // namespace Kavri::Cam::MW
