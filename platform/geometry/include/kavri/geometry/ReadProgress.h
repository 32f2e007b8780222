#pragma once
// STEP, BREP and STL reading that tells how far it has come and can be stopped.

#include <functional>
#include <string>

#include "kavri/geometry/Solids.h"

namespace Kavri::Geometry {

// What a long read tells and asks while it runs: `report` gets the phase
// (such as "reading" the file's text, "transferring" it to shapes) and the
// percent of it done, each percent once; once `stop` answers true the read
// ends with the reason "interrupted". Both may be empty.
struct ReadProgress {
  std::function<void(const char* phase, int percent)> report;
  std::function<bool()> stop;
};

// ReadStep, watched. Like it, refuses a file without a solid, shell or face
// before its entities are made into shapes.
ReadResult ReadStep(const std::string& path, const ReadProgress& progress);
// ReadBrep, watched: "checking" the counts the file gives, "reading" it to
// shapes.
ReadResult ReadBrep(const std::string& path, double unitToMetre, const ReadProgress& progress);
// ReadStl, watched: "reading" the triangles, "transferring" them to faces.
ReadResult ReadStl(const std::string& path, double unitToMetre, const ReadProgress& progress);

}  // namespace Kavri::Geometry
