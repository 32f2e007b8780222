#pragma once
// The model tree of a loaded job document as text: units, coordinate
// systems, bodies, sketch objects, part, stock, fixtures, zones, tools and
// machinings with their selections and stored parameter values. Lengths are
// shown in the document's unit.

#include "kavri/host/DocumentLoader.h"

#include <ostream>

namespace Kavri::Cam {

struct ModelPrintOptions {
    // Also list every face, loop, edge and vertex of every body with the
    // index a pick uses.
    bool elements = false;
};

void PrintModel(std::ostream& out, const LoadedDocument& loaded, const ModelPrintOptions& options = {});

}  // namespace Kavri::Cam
