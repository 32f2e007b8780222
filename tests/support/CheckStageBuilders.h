#pragma once
// Stages of hand-made paths for the path checker's own tests. In a namespace
// of their own, so that a test with builders of its own keeps them.

#include "PathChecker.h"

#include <string>

namespace Kavri::Testing::StageBuilders {

inline CheckStage Stage(const std::string& kind, P3 point = {}) {
    CheckStage s;
    s.kind = kind;
    s.point = point;
    return s;
}

inline CheckStage Section(int type) {
    CheckStage s = Stage("SectionBegin");
    s.section = type;
    return s;
}

inline CheckStage Feed(double feed) {
    CheckStage s = Stage("Feedrate");
    s.feed = feed;
    return s;
}

}  // namespace Kavri::Testing::StageBuilders
