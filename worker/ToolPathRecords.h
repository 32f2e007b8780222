#pragma once
// The kernel's computed tool path as move records: one start move, section
// brackets around each section, lines for the moves, arcs and helices for the
// helix fits, and feed, tool-axis and cutter-compensation records only where
// those values change. Values stay in the kernel's units (mm, mm/min, radians).

#include "engine/task/ipc/ToolpathData.h"

namespace cadcam {
class mwToolPath;
}  // namespace cadcam

namespace Kavri::Cam::MW::Convert {

// Raises misc::mwException for an abstract section or fit, a helix fit without
// moves or helix, and a null element anywhere in the path.
StageDataList BuildRecords(const cadcam::mwToolPath& path);

}  // namespace Kavri::Cam::MW::Convert
