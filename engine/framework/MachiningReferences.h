#pragma once
// The document and the tool of a machining, as checkers and default getters
// reach them.

#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW {

// The machining's document; throws std::logic_error naming the problem when
// the machining belongs to no document.
CKvw32Doc& DocumentOf(const Machining& machining);
// The tool the machining's tool reference resolves to, or null.
Tool* ToolOf(const Machining& machining);

}  // namespace Kavri::Cam::MW
