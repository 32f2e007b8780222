#pragma once
// The references between a STEP file's entities, checked before they are
// made into shapes: the transfer follows a reference by calling itself, so a
// loop of references never ends and a long chain runs out of stack.

#include <Standard_Handle.hxx>

#include <string>

class StepData_StepModel;

namespace kvgeom {

// Chains of references deeper than this are refused; real models nest a
// few dozen levels.
constexpr int kMaxStepDepth = 1000;

// Why the model's entities cannot be transferred: an entity reached again
// through its own references, or a chain deeper than kMaxStepDepth, each
// named by its label in the file ("#6"). Empty when neither.
std::string CheckStepLinks(const Handle(StepData_StepModel)& model);

}  // namespace kvgeom
