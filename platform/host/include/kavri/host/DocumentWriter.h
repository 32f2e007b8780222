#pragma once
// Writes a host document as a job document of the current format version
// (docs/document-format.md): what the model holds (materials, parts, stocks,
// fixtures, shared geometry sets, tools, machinings, projects and groups,
// the objects' text attributes) from the model, and the sections the model
// keeps only as read (units, coordinate systems, bodies, sketch objects,
// zones) as the file gave them. Writing the same model twice gives the same
// bytes; loading what was written gives the same model.

#include "kavri/host/DocumentLoader.h"

#include <filesystem>
#include <string>

namespace Kavri::Cam {

// The document's text.
std::string WriteDocumentText(const CKvw32Doc& document);

// Writes the document into the file through a temporary file of the same
// folder, so the file is either the old one or the new one whole. A document
// with geometry files is saved only into its own folder (the files are named
// relative to it). Throws DocumentError when the file cannot be written.
void SaveDocument(const CKvw32Doc& document, const std::filesystem::path& file);

}  // namespace Kavri::Cam
