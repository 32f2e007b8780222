#pragma once
// The kind names the stages files use, one for each stage type (the type's
// own name); StageTypeName gives the words for messages.

#include "kavri/host/Stages.h"

namespace Kavri::Cam {

inline const char* StageKindName(StageType type) {
    switch (type) {
        case StageType::Command: return "Command";
        case StageType::Move: return "Move";
        case StageType::Arc3D: return "Arc3D";
        case StageType::Line3D: return "Line3D";
        case StageType::PositioningLine3D: return "PositioningLine3D";
        case StageType::Helix: return "Helix";
        case StageType::SpindleSpeed: return "SpindleSpeed";
        case StageType::Feedrate: return "Feedrate";
        case StageType::SectionBegin: return "SectionBegin";
        case StageType::SectionEnd: return "SectionEnd";
        case StageType::MoveFrom3D: return "MoveFrom3D";
        case StageType::ToolAxis: return "ToolAxis";
        case StageType::Rapid: return "Rapid";
        case StageType::Cool: return "Cool";
        case StageType::CutterCompensation: return "CutterCompensation";
    }
    return "Unknown";
}

}  // namespace Kavri::Cam
