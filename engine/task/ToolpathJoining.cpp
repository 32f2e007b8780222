#include "engine/task/ToolpathJoining.h"

namespace Kavri::Cam::MW::Convert {

void AppendStagesReplacingStartMoves(StageDataList& destination, StageDataList& source) {
    for (auto& slot : source) {
        if (!slot) continue;
        destination.push_back(std::move(slot));
        if (destination.back()->GetType() != kStartMove) continue;
        auto line = std::make_unique<LineData>();
        line->Point = destination.back()->AsMoveToPoint()->Point;
        destination.back() = std::move(line);
    }
}

const MoveToPointData* FirstMove(const ToolpathData& data) {
    for (const auto& record : data.Records)
        if (record && record->AsMoveToPoint()) return record->AsMoveToPoint();
    return nullptr;
}

const MoveToPointData* LastMove(const ToolpathData& data) {
    for (auto it = data.Records.rbegin(); it != data.Records.rend(); ++it)
        if (*it && (*it)->AsMoveToPoint()) return (*it)->AsMoveToPoint();
    return nullptr;
}

}  // namespace Kavri::Cam::MW::Convert
