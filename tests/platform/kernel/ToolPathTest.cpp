#include <gtest/gtest.h>

#include "kavri/kernel/mwToolPath.h"
#include "kavri/kernel/mwException.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace cadcam;

TEST(KernelToolPath, VisitorsDispatchByKind) {
    struct Count : mwTPSVisitor, mwTPSFitVisitor, mwCNCMoveVisitor {
        int link = 0, contour = 0, helix = 0, moves = 0, m3 = 0, m5 = 0, other = 0;
        void Visit(const mwTPLinkSection& s) override { ++link; Walk(s); }
        void Visit(const mwTPContourSection& s) override { ++contour; Walk(s); }
        void Visit(const mwTPSection&) override {}
        void Visit(const mwTPSectionHelixFit&) override { ++helix; }
        void Visit(const mwTPSectionMovesFit& f) override {
            ++moves;
            for (const auto& m : f.GetMoves()) m->AcceptVisitor(static_cast<mwCNCMoveVisitor&>(*this));
        }
        void Visit(const mwTPSectionFit&) override {}
        void Visit(const mw3axMove&) override { ++m3; }
        void Visit(const mw5axMove&) override { ++m5; }
        void Default() override { ++other; }
        void Walk(const mwTPSection& s) {
            for (const auto& f : s.GetFits()) f->AcceptVisitor(static_cast<mwTPSFitVisitor&>(*this));
        }
    } v;
    mwToolPath path;
    auto* slice = new mwTPSlice();
    path.AddSlice(mwTPSlicePtr(slice));
    auto* contour = new mwTPContour();
    slice->AddContour(mwTPContourPtr(contour));
    auto* link = new mwTPLinkSection(mwTPLinkSection::APPROACH);
    auto* fit = new mwTPSectionMovesFit();
    fit->AddMove(mwCNCMovePtr(new mw3axMove({0, 0, 10}, 0, true)));
    fit->AddMove(mwCNCMovePtr(new mw5axMove({0, 0, 0}, {0, 0, 1}, 100, false)));
    fit->AddMove(mwCNCMovePtr(new mw6axMarkedMove({0, 0, 0}, {0, 0, 1}, 100, false)));
    link->AddFit(mwTPSectionFitPtr(fit));
    contour->AddSection(mwTPSectionPtr(link));
    auto* work = new mwTPContourSection();
    auto* hf = new mwTPSectionHelixFit();
    hf->SetHelix(mwHelix({0, 0, 0}, {0, 0, 1}, 5, 3.14159, 0));
    hf->AddMove(mwCNCMovePtr(new mw3axMove({-5, 0, 0}, 100, false)));
    work->AddFit(mwTPSectionFitPtr(hf));
    contour->AddSection(mwTPSectionPtr(work));
    path.AcceptVisitor(v);
    EXPECT_EQ(v.link, 1);
    EXPECT_EQ(v.contour, 1);
    EXPECT_EQ(v.helix, 1);
    EXPECT_EQ(v.moves, 1);
    EXPECT_EQ(v.m3, 1);
    EXPECT_EQ(v.m5, 1);
    EXPECT_EQ(v.other, 1);
    EXPECT_EQ(path.GetMoveCount(), 4u);
    ASSERT_NE(path.GetFirstMove(), nullptr);
    EXPECT_EQ(path.GetFirstMove()->GetPosition(), mwTPoint3d<double>(0, 0, 10));
}

TEST(KernelToolPath, HelixFitInfo) {
    mwTPSectionHelixFit empty;
    empty.SetHelix(mwHelix({0, 0, 0}, {0, 0, 1}, 5, 1, 0));
    EXPECT_THROW(mwHelixFitInfoGetter{empty}, misc::mwException);
    mwTPSectionHelixFit noHelix;
    noHelix.AddMove(mwCNCMovePtr(new mw3axMove({1, 0, 0}, 1, false)));
    EXPECT_THROW(mwHelixFitInfoGetter{noHelix}, misc::mwException);
    mwTPSectionHelixFit h;
    h.SetHelix(mwHelix({0, 0, 0}, {0, 0, 1}, 5, 6.0, 2));
    h.AddMove(mwCNCMovePtr(new mw3axMove({5, 0, 2}, 1, false)));
    mwHelixFitInfoGetter info(h);
    EXPECT_EQ(info.GetEndPoint(), mwTPoint3d<double>(5, 0, 2));
    EXPECT_EQ(info.GetCenterPoint(), mwTPoint3d<double>(0, 0, 2));
    EXPECT_EQ(info.GetCenterPointOrientation(), mwTPoint3d<double>(0, 0, 1));
}

TEST(KernelToolPath, NullElementsRaise) {
    mwToolPath path;
    path.AddSlice(mwTPSlicePtr());
    EXPECT_THROW(path.GetAllMoves(), misc::mwException);
}

TEST(KernelToolPath, CompensationMarker) {
    mw3axMove m({0, 0, 0}, 1, false);
    EXPECT_FALSE(m.HasExtraData());
    m.SetCutterRadiusCompensationMarker(2);
    ASSERT_TRUE(m.HasExtraData());
    EXPECT_EQ(m.GetExtraData()->GetMoveReport()->GetCutterRadiusCompensationReport()->GetCutterRadiusCompensationMarker(), 2);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
