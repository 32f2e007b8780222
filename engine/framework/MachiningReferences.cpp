#include "engine/framework/MachiningReferences.h"

#include <stdexcept>

namespace Kavri::Cam::MW {

CKvw32Doc& DocumentOf(const Machining& machining) {
    CKvw32Doc* document = machining.GetDocument();
    if (!document)
        throw std::logic_error("the machining belongs to no document; add it to a document before checking it");
    return *document;
}

Tool* ToolOf(const Machining& machining) { return machining.GetTool().GetReferencedTool(); }

}  // namespace Kavri::Cam::MW
