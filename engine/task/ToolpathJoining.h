#pragma once
// Joins the move records of several kernel runs of one task into one list:
// every start move that comes through here becomes a straight line to the
// same point, so the tool moves on from one run's end to the next run's start.

#include "engine/task/ipc/ToolpathData.h"


namespace Kavri::Cam::MW::Convert {

// Moves the records of `source` to the end of `destination`, in order,
// skipping empty slots; a start move arrives as a line to its point. The
// source keeps its length with every slot empty.
void AppendStagesReplacingStartMoves(StageDataList& destination, StageDataList& source);

// The first and the last move to a point of a run, where the next run is
// joined on; null when the run has none.
const MoveToPointData* FirstMove(const ToolpathData& data);
const MoveToPointData* LastMove(const ToolpathData& data);

}  // namespace Kavri::Cam::MW::Convert
