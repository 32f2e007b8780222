#include "engine/task/SectionPasses.h"

#include "engine/task/StagePassSupport.h"

namespace Kavri::Cam::MW::Convert {
namespace {

// The stage's section type when it is a section begin.
bool SectionTypeOf(const Stage& stage, StageSectionType& type) {
    auto* begin = dynamic_cast<const SectionBeginStage*>(&stage);
    if (!begin) return false;
    type = begin->GetSectionType();
    return true;
}

void Retype(SectionBeginStage* begin, StageSectionType to) {
    if (begin && begin->GetSectionType() == 5) begin->SetSectionType(to);
}

}  // namespace

void RetypeFirstSectionBegin(StagesBuilder& builder) {
    for (int i = 0; i < builder.GetCount(); ++i)
        if (auto* begin = dynamic_cast<SectionBeginStage*>(&builder.GetAt(i))) return Retype(begin, 1);
}

void RetypeLastSectionBegin(StagesBuilder& builder) {
    for (int i = builder.GetCount() - 1; i >= 0; --i)
        if (auto* begin = dynamic_cast<SectionBeginStage*>(&builder.GetAt(i))) return Retype(begin, 6);
}

void ExtendApproachSections(StagesBuilder& builder) {
    const int n = builder.GetCount();
    if (n == 0) return;
    bool inApproach = false, splitPending = false;
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        StageSectionType type = 0;
        if (SectionTypeOf(stage, type)) {
            if (inApproach && type == 2) {
                // The lead-in loses its own begin: its first move joins the approach.
                splitPending = true;
                inApproach = false;
                continue;
            }
            if (inApproach) builder.AddStage<SectionEndStage>();
            splitPending = false;
            inApproach = type == 1;
            builder.AddStageCopy(i);
        } else if (IsKind(stage, StageType::SectionEnd)) {
            if (!inApproach) builder.AddStageCopy(i);
        } else if (IsKind(stage, StageType::Move)) {
            builder.AddStageCopy(i);
            if (splitPending) {
                splitPending = false;
                if (i + 1 < n && !IsKind(builder.GetAt(i + 1), StageType::SectionEnd)) {
                    builder.AddStage<SectionEndStage>();
                    builder.AddStage<SectionBeginStage>().SetSectionType(2);
                }
            }
        } else {
            builder.AddStageCopy(i);
        }
    }
    // The path ended inside an approach section: its dropped end comes back.
    if (inApproach) builder.AddStage<SectionEndStage>();
    builder.RemoveRange(0, n);
}

void ExtendRetractSections(StagesBuilder& builder) {
    const int n = builder.GetCount();
    if (n == 0) return;
    int heldFrom = -1;
    bool noMoveCopied = true, inLeadOut = false;
    SectionBeginStage* leadOutBegin = nullptr;  // the copy of the current lead-out's begin
    auto flush = [&](int upTo, bool skipEnds) {
        for (int k = heldFrom; k < upTo; ++k)
            if (!skipEnds || !IsKind(builder.GetAt(k), StageType::SectionEnd)) builder.AddStageCopy(k);
        heldFrom = -1;
    };
    auto hold = [&](int i) {
        if (heldFrom < 0) heldFrom = i;
    };
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        const bool held = heldFrom >= 0;
        StageSectionType type = 0;
        if (SectionTypeOf(stage, type)) {
            if (held && inLeadOut && (type == 6 || type == 1)) {
                // The lead-out's last move leaves it: into the retract that
                // follows, or into a retract of its own before the approach.
                if (!noMoveCopied) {
                    builder.AddStage<SectionEndStage>();
                    if (type == 6)
                        builder.AddStageCopy(i);
                    else
                        builder.AddStage<SectionBeginStage>().SetSectionType(6);
                } else if (leadOutBegin) {
                    leadOutBegin->SetSectionType(6);
                }
                flush(i, true);
                noMoveCopied = true;
                inLeadOut = false;
                if (type == 1) {
                    builder.AddStage<SectionEndStage>();
                    builder.AddStageCopy(i);
                }
                leadOutBegin = nullptr;
                continue;
            }
            if (held) flush(i, false);
            noMoveCopied = true;
            inLeadOut = type == 7;
            Stage& copy = builder.AddStageCopy(i);
            leadOutBegin = inLeadOut ? static_cast<SectionBeginStage*>(&copy) : nullptr;
        } else if (IsFeedOrRapid(stage)) {
            if (inLeadOut)
                hold(i);
            else
                builder.AddStageCopy(i);
        } else if (IsKind(stage, StageType::Move)) {
            if (inLeadOut && i + 1 < n && IsKind(builder.GetAt(i + 1), StageType::SectionEnd)) {
                hold(i);
            } else {
                noMoveCopied = false;
                if (held) flush(i, false);
                builder.AddStageCopy(i);
            }
        } else if (!held) {
            builder.AddStageCopy(i);
        }
    }
    // A lead-out section that ends the path keeps its last move and its end.
    if (heldFrom >= 0) flush(n, false);
    builder.RemoveRange(0, n);
}

void MakeApproachRetractRapid(StagesBuilder& builder, bool approach, bool retract) {
    const int n = builder.GetCount();
    if (n == 0) return;
    bool inApproachOrRetract = false, rapidInForce = false;
    int lastFeed = -1;
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        StageSectionType type = 0;
        if (SectionTypeOf(stage, type)) {
            builder.AddStageCopy(i);
            if (inApproachOrRetract && rapidInForce && lastFeed >= 0) {
                // The feed comes back unless the section sets its own rate before its first line.
                bool ownRate = false;
                for (int k = i + 1; k < n; ++k) {
                    const Stage& next = builder.GetAt(k);
                    if (IsFeedOrRapid(next)) {
                        ownRate = true;
                        break;
                    }
                    if (IsKind(next, StageType::Line3D)) break;
                }
                if (!ownRate) {
                    builder.AddStageCopy(lastFeed);
                    rapidInForce = false;
                }
            }
            inApproachOrRetract = (approach && type == 1) || (retract && type == 6);
        } else if (IsKind(stage, StageType::Rapid)) {
            lastFeed = -1;
            if (!inApproachOrRetract) {
                rapidInForce = true;
                builder.AddStageCopy(i);
            }
        } else if (IsKind(stage, StageType::Feedrate)) {
            lastFeed = i;
            if (!inApproachOrRetract) {
                builder.AddStageCopy(i);
                rapidInForce = false;
            }
        } else {
            if (inApproachOrRetract && !rapidInForce && IsKind(stage, StageType::Line3D)) {
                builder.AddStage<RapidStage>();
                rapidInForce = true;
            }
            builder.AddStageCopy(i);
        }
    }
    builder.RemoveRange(0, n);
}

}  // namespace Kavri::Cam::MW::Convert
