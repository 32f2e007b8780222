#pragma once
// Parameter values written in a document: set by the path of group and
// parameter names into a parameter set, converted to the kind the parameter
// takes (or, in a set without type, to the kind the document gives).

#include "DocumentReader.h"

#include "kavri/host/Machining.h"
#include "kavri/host/ParameterFullId.h"
#include "kavri/host/Parameters.h"
#include "kavri/win/CString.h"

#include <functional>
#include <string>
#include <vector>

namespace Kavri::Cam::DocumentReading {

struct ValueContext {
    const kvtypes::Unit* lengthUnit;
    const kvtypes::Unit* angleUnit;
    // Reads a pick or object id and answers the reference with the object's
    // group type; fails at the place when it names nothing.
    std::function<std::pair<ModelReference, int>(const Place&)> readReference;
    // A machining's set: for a plain number that counts a length in
    // millimetres (a tolerance, a feed per tooth or per turn), the unit text
    // the strategy gives it in millimetres ("mm", "mm/tooth", "mm/rev"), by
    // its path in `root`; empty for every other value.
    const Parameters* root = nullptr;
    std::function<CString(const ParameterFullId&)> millimetreUnitText;
};

// Whether the value is written { "fromModel": true }: left for the strategy
// to take from the model, as the form's lock leaves it. Fails at `place` for
// another member or a false mark.
bool IsFromModelMark(const Place& place);

// Splits "Group/Sub/Name" into its names; fails at `place` for an empty name.
std::vector<std::string> SplitPath(const std::string& path, const Place& place);

// Stores the value at the path. In a typed set every name must be a
// parameter of its group; in an untyped set missing names are added.
void SetValueByPath(Parameters& set, const std::vector<std::string>& path, const Place& value,
                    const ValueContext& context);

// Settles each feed or speed group the document writes a member of (a group
// of Total, Percentage and IsTotal) as the form settles it when the user
// types: the member written decides, the other is taken from source (worked
// out from it by the strategy), and IsTotal says which. Where both are
// written, IsTotal, which must then be written too, decides. Fails at the
// place of a member that contradicts IsTotal. `parameters` is the
// machining's "parameters" object, already stored into `set`. Answers the
// paths of the IsTotal members it set.
std::vector<std::string> SettleSpeedGroups(Parameters& set, const Place& parameters);

// Settles each feed a group keeps as a value and as a percentage of the
// group's FeedRate, with a mode member saying which counts ("<Name>Par" of
// entries Value and Percent, "<Name>", "<Name>Percent"), where the document
// writes anything of the group: the member written decides the mode, as the
// form does when the user types, and the one that counts gives the other.
// Where both are written the mode, which must then be written too, decides;
// a mode contradicting the member written fails at its place. Answers the
// paths of the mode members it set.
std::vector<std::string> SettlePercentFeeds(Parameters& set, const Place& parameters);

// Settles each lead group the document writes a member of (a group of
// DefaultLeadIn/DefaultLeadOut Length and Angle, AsDefaultLeadIn, and the
// leads' Inherited, Length and Angle) as the form keeps it: while
// AsDefaultLeadIn is true the default lead-out repeats the default lead-in,
// and a lead taken from a default repeats that default's length and angle
// where the document does not give them, each taken from source. Fails at
// the place of a default lead-out the document writes while AsDefaultLeadIn
// is true.
void SettleLeadGroups(Parameters& set, const Place& parameters);

// Settles the values the document writes that the machining's strategy keeps
// from one another (Strategy::SettleWrittenValues): the values that follow
// the written ones are set, and a contradiction fails at the place of the
// value the strategy names. Answers the paths of the values it set.
std::vector<std::string> SettleStrategyValues(Machining& machining, const Place& parameters);

// Stores a value under one parameter name (tools: a flat typed set).
void SetNamedValue(Parameters& set, const std::string& name, const Place& value, const ValueContext& context);

}  // namespace Kavri::Cam::DocumentReading
