// The kernel's computed path walked into move records: start move, section
// brackets and kinds, lines, arcs and helices, and the records written only
// where feed, tool axis or compensation change.
#include "worker/ToolPathRecords.h"
#include "kavri/kernel/mwToolPath.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace {
using namespace cadcam;
using namespace Kavri::Cam::MW::Convert;
using P = mwTPoint3d<double>;

// One line per record, values as short as they print.
std::vector<std::string> Describe(const StageDataList& records) {
    std::vector<std::string> lines;
    auto point = [](const PointData& p) {
        std::ostringstream out;
        out << p.x << ' ' << p.y << ' ' << p.z;
        return out.str();
    };
    for (const auto& r : records) {
        std::ostringstream out;
        switch (r->GetType()) {
        case kLine: out << "line " << point(r->AsMoveToPoint()->Point); break;
        case kStartMove: out << "start " << point(r->AsMoveToPoint()->Point); break;
        case kArc:
        case kHelix: {
            const auto& h = static_cast<const HelixLikeMoveData&>(*r);
            out << (r->GetType() == kArc ? "arc " : "helix ") << point(h.Point) << " c " << point(h.Center) << " n "
                << point(h.Normal) << " r " << h.Radius << " s " << h.Sweep;
            if (r->GetType() == kHelix) out << " count " << static_cast<const HelixData&>(*r).Count;
            break;
        }
        case kFeedrate: {
            const auto& f = static_cast<const FeedrateData&>(*r);
            out << "feed " << f.Feedrate << (f.Rapid ? " rapid" : "");
            break;
        }
        case kStageBegin: out << "begin " << static_cast<const StageBeginData&>(*r).Kind; break;
        case kStageEnd: out << "end"; break;
        case kToolAxis: out << "axis " << point(static_cast<const ToolAxisData&>(*r).Axis); break;
        case kCutterCompensation: out << "comp " << static_cast<const CutterCompensationData&>(*r).Marker; break;
        }
        lines.push_back(out.str());
    }
    return lines;
}

// Builds a path of one contour, section by section.
class PathBuilder {
public:
    PathBuilder() {
        path_.AddSlice(mwTPSlicePtr(new mwTPSlice()));
        path_.GetSlices()[0]->AddContour(mwTPContourPtr(new mwTPContour()));
    }
    PathBuilder& Link(int type) { return Add(new mwTPLinkSection(type)); }
    PathBuilder& Working() { return Add(new mwTPContourSection()); }
    PathBuilder& AbstractSection() { return Add(new mwTPSection()); }
    PathBuilder& Move(mwCNCMove* move) {
        if (!fit_) {
            fit_ = new mwTPSectionMovesFit();
            LastSection().AddFit(mwTPSectionFitPtr(fit_));
        }
        fit_->AddMove(mwCNCMovePtr(move));
        return *this;
    }
    PathBuilder& Line(P p, double feed = 100, bool rapid = false) { return Move(new mw3axMove(p, feed, rapid)); }
    PathBuilder& Helix(P start, P end, double height, double feed = 100) {
        auto* fit = new mwTPSectionHelixFit();
        fit->SetHelix(mwHelix({0, 0, start.z()}, {0, 0, 2}, 5, 3.0, height));
        fit->AddMove(mwCNCMovePtr(new mw3axMove(start, feed, false)));
        fit->AddMove(mwCNCMovePtr(new mw3axMove(end, feed, false)));
        LastSection().AddFit(mwTPSectionFitPtr(fit));
        fit_ = nullptr;
        return *this;
    }
    PathBuilder& AbstractFit() {
        LastSection().AddFit(mwTPSectionFitPtr(new mwTPSectionFit()));
        return *this;
    }
    const mwToolPath& Path() const { return path_; }

private:
    PathBuilder& Add(mwTPSection* section) {
        Contour().AddSection(mwTPSectionPtr(section));
        fit_ = nullptr;
        return *this;
    }
    mwTPContour& Contour() { return *path_.GetSlices()[0]->GetContours()[0]; }
    mwTPSection& LastSection() { return *Contour().GetSections().back(); }

    mwToolPath path_;
    mwTPSectionMovesFit* fit_ = nullptr;
};

std::vector<std::string> Walk(const PathBuilder& b) { return Describe(BuildRecords(b.Path())); }

TEST(ToolPathRecords, PathsWithoutMovesGiveOnlyTheirSections) {
    EXPECT_TRUE(BuildRecords(mwToolPath()).empty());
    PathBuilder b;
    b.Link(0).Working();
    EXPECT_EQ(Walk(b), (std::vector<std::string>{"begin 0", "end", "begin 5", "end"}));
}

TEST(ToolPathRecords, TheFirstMoveBecomesTheStartMoveAfterItsToolAxis) {
    PathBuilder b;
    b.Link(0).Line({0, 0, 10}, 0, true).Line({0, 0, 2}, 0, true);
    EXPECT_EQ(Walk(b), (std::vector<std::string>{"axis 0 0 1", "start 0 0 10", "begin 0", "feed 0 rapid",
                                                "line 0 0 2", "end"}));
}

TEST(ToolPathRecords, SectionTypesMapToKinds) {
    struct Case {
        int type;
        int kind;
    } cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 4}, {4, 3}, {5, 1}, {9, 6}, {-1, 6}};
    for (const auto& c : cases) {
        PathBuilder b;
        b.Link(c.type);
        EXPECT_EQ(Walk(b).front(), "begin " + std::to_string(c.kind)) << c.type;
    }
    PathBuilder working;
    working.Working();
    EXPECT_EQ(Walk(working).front(), "begin 5");
}

TEST(ToolPathRecords, FeedsAreWrittenWhereTheyChange) {
    PathBuilder b;
    b.Working().Line({0, 0, 0}).Line({1, 0, 0}, 100).Line({2, 0, 0}, 100.000001).Line({3, 0, 0}, 100.000001, true)
        .Line({4, 0, 0}, 250);
    EXPECT_EQ(Walk(b), (std::vector<std::string>{"axis 0 0 1", "start 0 0 0", "begin 5", "feed 100", "line 1 0 0",
                                                "line 2 0 0", "feed 100 rapid", "line 3 0 0", "feed 250",
                                                "line 4 0 0", "end"}));
}

TEST(ToolPathRecords, HelixFitsBecomeArcsOrHelicesByTheirHeight) {
    PathBuilder flat;
    flat.Working().Line({5, 0, 0}).Helix({5, 0, 0}, {-5, 0, 0.000001}, 0.000001);
    EXPECT_EQ(Walk(flat).at(4), "arc -5 0 1e-06 c 0 0 1e-06 n 0 0 2 r 5 s 3");
    PathBuilder climbing;
    climbing.Working().Line({5, 0, 0}).Helix({5, 0, 0}, {-5, 0, 0.5}, 0.5, 300);
    const auto records = Walk(climbing);
    EXPECT_EQ(records.at(3), "feed 300");
    EXPECT_EQ(records.at(4), "helix -5 0 0.5 c 0 0 0.5 n 0 0 2 r 5 s 3 count 0");
}

TEST(ToolPathRecords, CompensationMarkersAreWrittenWhereTheyChange) {
    struct Case {
        std::vector<int> markers;
        std::vector<std::string> records;
    } cases[] = {{{1, 1, 1, 1}, {"comp 1"}}, {{0, 1, 0}, {"comp 0", "comp 1", "comp 0"}}, {{7, 2, 5, 2}, {"comp 2"}}};
    for (const auto& c : cases) {
        PathBuilder b;
        b.Working().Line({0, 0, 0});
        for (int marker : c.markers) {
            auto* move = new mw3axMove({1, 0, 0}, 100, false);
            move->SetCutterRadiusCompensationMarker(marker);
            b.Move(move);
        }
        std::vector<std::string> markers;
        for (const auto& line : Walk(b))
            if (line.rfind("comp", 0) == 0) markers.push_back(line);
        EXPECT_EQ(markers, c.records);
    }
}

TEST(ToolPathRecords, MarkedAndTurningMovesLeaveNoRecord) {
    PathBuilder b;
    b.Working().Line({0, 0, 0}).Move(new mw5axMarkedMove(P(1, 0, 0), P(1, 0, 0), 100, false))
        .Move(new mwTurningMove(P(2, 0, 0), P(0, 1, 0), 100, false))
        .Move(new mw5axMove(P(3, 0, 0), P(0, 0, 1), 100, false));
    EXPECT_EQ(Walk(b), (std::vector<std::string>{"axis 0 0 1", "start 0 0 0", "begin 5", "feed 100", "line 3 0 0",
                                                "end"}));
}

TEST(ToolPathRecords, AbstractSectionsAndFitsAreRefused) {
    PathBuilder section;
    section.AbstractSection();
    PathBuilder fit;
    fit.Working().AbstractFit();
    struct Case {
        const PathBuilder* path;
        const wchar_t* message;
    } cases[] = {{&section, L"Got abstract mwTPSection object"}, {&fit, L"Got abstract mwTPSFitVisitor object"}};
    for (const auto& c : cases) {
        try {
            BuildRecords(c.path->Path());
            ADD_FAILURE() << "accepted";
        } catch (const misc::mwException& e) {
            EXPECT_EQ(e.GetErrorMessage(), c.message);
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
