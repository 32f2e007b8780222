#pragma once
// Parameter values as the machining commands print them: numbers in the
// document's length unit with their unit's symbol, enumerations with the
// entry's name, references by the document's ids.

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ParameterFullId.h"

#include <optional>
#include <string>

namespace Kavri::Cam::App {

// Up to six decimals, trailing zeros dropped; a number too small for them
// keeps its significant digits ("1e-300"), so that it never reads as zero.
// Unless `asWritten`, a number below 1e-9 (rounding noise of a value
// measured on the model) shows as 0.
std::string NumberText(double value, bool asWritten = false);

// The value's text; `descriptor` names the entries of an enumeration.
// `asWritten` shows a number as NumberText does with it.
std::string ValueText(const LoadedDocument& loaded, const ParameterDescriptor& descriptor, const BaseValue& value,
                      bool asWritten = false);

// The value's text with its number in the unit `unitText` names, where the
// strategy names one (a UsedValue's unitText); else as ValueText.
std::string ValueText(const LoadedDocument& loaded, const ParameterDescriptor& descriptor, const BaseValue& value,
                      const CString& unitText, bool asWritten = false);

// A parameter found in a set, with its value in force.
struct FoundParameter {
    std::string path;  // system names from the set down, joined by '/'; a list item as "Name[i]"
    std::shared_ptr<ParameterDescriptor> descriptor;
    const BaseValue* value = nullptr;  // stored, else the default; null when neither
    ParameterFullId place;             // the identifiers from the set down
};
// The parameter at that place of the set's tree; nothing when a step of the
// path is not there.
std::optional<FoundParameter> FindParameter(const Parameters& set, const ParameterFullId& place);
// The first parameter of that identifier, depth first in the order of the
// types' descriptors, nested groups searched where a value is stored.
std::optional<FoundParameter> FindParameter(const Parameters& set, const UniqueIdentifier& id);

}  // namespace Kavri::Cam::App
