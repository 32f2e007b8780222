#pragma once
// The five-step quality scale of faceting and tolerances, and its value list.

#include "kavri/host/EnumDescriptors.h"

#include <memory>

namespace Kavri::Cam::MW {

enum class GeometryQuality : int { VeryHigh = 0, High = 1, Standard = 2, Low = 3, VeryLow = 4 };

// The one value list of GeometryQuality, built on first use. Unlike the lists
// of Enums, it has no list name and no domain, and its entries no value names:
// each entry is the translation of "KavriCAM:MW.GeometryQuality.<name>" and
// the number.
std::shared_ptr<EnumDescriptors> GetGeometryQualityDescriptors();

}  // namespace Kavri::Cam::MW
