#include "worker/ToolPathRecords.h"

#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwToolPath.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace Kavri::Cam::MW::Convert {
namespace {

// Feeds and axes closer than this are the same.
constexpr double kSameValue = 1e-5;
// A helix fit that climbs less than this is an arc.
constexpr double kFlatHeight = 1e-5;

// Record section kind of a kernel section type.
std::uint32_t SectionKindOf(int sectionType) {
    switch (sectionType) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 4;
    case 3: return 4;
    case 4: return 3;
    case 5: return 1;
    default: return 6;
    }
}
// Kind of a working section (one without a section type).
constexpr std::uint32_t kWorkingSectionKind = 5;

PointData ToPointData(const cadcam::mwTPoint3d<double>& p) { return {p.x(), p.y(), p.z()}; }

class ToolPathVisitor final : public cadcam::mwTPSVisitor,
                              public cadcam::mwTPSFitVisitor,
                              public cadcam::mwCNCMoveVisitor {
public:
    using cadcam::mwCNCMoveVisitor::Visit;

    explicit ToolPathVisitor(StageDataList& records) : records_(records) {}

    void Walk(const cadcam::mwToolPath& path) {
        if (const cadcam::mwCNCMove* first = path.GetFirstMove()) {
            CheckAxis(first->GetOrientation());
            Append<StartMoveData>().Point = ToPointData(first->GetPosition());
        }
        path.AcceptVisitor(static_cast<cadcam::mwTPSVisitor&>(*this));
    }

    // Sections.
    void Visit(const cadcam::mwTPLinkSection& section) override {
        VisitSection(section, SectionKindOf(section.GetSectionType()));
    }
    void Visit(const cadcam::mwTPContourSection& section) override { VisitSection(section, kWorkingSectionKind); }
    void Visit(const cadcam::mwTPSection&) override { throw misc::mwException(0, "Got abstract mwTPSection object"); }

    // Fits.
    void Visit(const cadcam::mwTPSectionHelixFit& fit) override {
        const cadcam::mwCNCMove& first = fit.GetFirstMove();
        CheckCompensation(first);
        CheckFeed(first);
        skipNextMove_ = false;
        const cadcam::mwHelixFitInfoGetter info(fit);
        const cadcam::mwHelix* helix = fit.GetHelix();
        if (!helix) misc::detail::ThrowNullPointerException("helix of a helix fit");
        const bool flat = std::abs(helix->GetHelixHeight()) < kFlatHeight;
        HelixLikeMoveData& record = flat ? static_cast<HelixLikeMoveData&>(Append<ArcData>())
                                         : static_cast<HelixLikeMoveData&>(Append<HelixData>());
        record.Point = ToPointData(info.GetEndPoint());
        record.Center = ToPointData(info.GetCenterPoint());
        record.Normal = ToPointData(info.GetCenterPointOrientation());
        record.Radius = helix->GetRadius();
        record.Sweep = helix->GetArcSweep();
    }
    void Visit(const cadcam::mwTPSectionMovesFit& fit) override {
        for (const auto& move : fit.GetMoves()) {
            if (!move) misc::detail::ThrowNullPointerException("move of a section");
            move->AcceptVisitor(static_cast<cadcam::mwCNCMoveVisitor&>(*this));
        }
    }
    void Visit(const cadcam::mwTPSectionFit&) override {
        throw misc::mwException(0, "Got abstract mwTPSFitVisitor object");
    }

    // Moves: the ones with a tool position become lines; marked and turning
    // moves and the base move leave no record.
    void Visit(const cadcam::mw3axMove& move) override { VisitMove(move); }
    void Visit(const cadcam::mw5axMove& move) override { VisitMove(move); }
    void Visit(const cadcam::mw6axMove& move) override { VisitMove(move); }
    void Visit(const cadcam::mw5axMarkedMove&) override {}
    void Visit(const cadcam::mwTurningMove&) override {}
    void Visit(const cadcam::mwCNCMove&) override {}

private:
    template <class Record>
    Record& Append() {
        auto record = std::make_unique<Record>();
        Record& added = *record;
        records_.push_back(std::move(record));
        return added;
    }

    void VisitSection(const cadcam::mwTPSection& section, std::uint32_t kind) {
        Append<StageBeginData>().Kind = kind;
        for (const auto& fit : section.GetFits()) {
            if (!fit) misc::detail::ThrowNullPointerException("fit of a section");
            fit->AcceptVisitor(static_cast<cadcam::mwTPSFitVisitor&>(*this));
        }
        Append<StageEndData>();
    }

    void VisitMove(const cadcam::mwCNCMove& move) {
        // The path's first move has become the start move.
        if (skipNextMove_) {
            skipNextMove_ = false;
            return;
        }
        CheckCompensation(move);
        CheckFeed(move);
        Append<LineData>().Point = ToPointData(move.GetPosition());
        CheckAxis(move.GetOrientation());
    }

    void CheckAxis(const cadcam::mwTPoint3d<double>& axis) {
        if (std::hypot(lastAxis_.x - axis.x(), lastAxis_.y - axis.y(), lastAxis_.z - axis.z()) >= kSameValue)
            Append<ToolAxisData>().Axis = ToPointData(axis);
        lastAxis_ = ToPointData(axis);
    }

    void CheckFeed(const cadcam::mwCNCMove& move) {
        const double feed = move.GetFeedRate();
        const bool rapid = move.IsRapidMove();
        if (rapid != lastRapid_ || std::abs(lastFeed_ - feed) >= kSameValue) {
            auto& record = Append<FeedrateData>();
            record.Feedrate = feed;
            record.Rapid = rapid;
        }
        lastFeed_ = feed;
        lastRapid_ = rapid;
    }

    void CheckCompensation(const cadcam::mwCNCMove& move) {
        if (!move.HasExtraData()) return;
        const cadcam::mwMoveReport* report = move.GetExtraData()->GetMoveReport();
        if (!report) return;
        const cadcam::mwCutterRadiusCompensationReport* compensation = report->GetCutterRadiusCompensationReport();
        if (!compensation) return;
        const int marker = compensation->GetCutterRadiusCompensationMarker();
        if (marker < 0 || marker > 2) return;
        if (!lastMarker_ || *lastMarker_ != marker) Append<CutterCompensationData>().Marker = static_cast<std::uint32_t>(marker);
        lastMarker_ = marker;
    }

    StageDataList& records_;
    double lastFeed_ = 0.0;
    bool lastRapid_ = false;
    PointData lastAxis_;
    std::optional<std::int32_t> lastMarker_;
    bool skipNextMove_ = true;
};

}  // namespace

StageDataList BuildRecords(const cadcam::mwToolPath& path) {
    StageDataList records;
    ToolPathVisitor visitor(records);
    visitor.Walk(path);
    return records;
}

}  // namespace Kavri::Cam::MW::Convert
