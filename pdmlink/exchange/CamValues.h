#pragma once
// Value helpers shared by the builders and the synchronise dialog: matching a
// product-data unit to a host unit, the display text of a CAM value, and the
// equality of two CAM values.

#include "kavri/host/Values.h"
#include "kavri/pdm/Structure.h"

#include <string>

namespace Kavri::Cam::Pdm {

// The host unit whose identifier is the product-data unit's GUID; null for a
// null unit or one the host does not know. Matched by identity only.
const kvtypes::Unit* FromPdmUnit(const Kavri::Tarsk::Model::UnitPtr& unit);

// "1"/"0" for bools, decimal integers, strings as they are, doubles as "%f"
// in the C locale followed by a blank and the unit symbol when the value has
// a unit (the number as stored, not converted); empty for other kinds.
std::wstring FromCamBaseValue(const Kavri::Cam::BaseValue* value);

// Both null or equal. Doubles of one unit type are compared in the second
// value's unit with a relative tolerance of 1e-12 of the smaller magnitude,
// so zero equals only zero; doubles of different unit types (or one with and
// one without unit) differ. Other kinds use the host's own comparison.
bool IsEqualCamBaseValue(const Kavri::Cam::BaseValue* a, const Kavri::Cam::BaseValue* b);

}  // namespace Kavri::Cam::Pdm
