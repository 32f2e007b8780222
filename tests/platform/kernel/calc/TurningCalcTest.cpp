// The turning calculator (method 15): cut-off plunges and pecks, face passes by
// count, side and direction, trimmed to the stock, section kinds and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {

using P = cadcam::mwTPoint3d<double>;

struct Move {
    double x, y, z;
    bool rapid;
    double feed;
    int section;  // link section type, -1 working
};

std::vector<Move> Moves(const cadcam::mwToolPath& path) {
    std::vector<Move> out;
    for (const auto& section : path.GetAllSections()) {
        auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        const int type = link ? link->GetSectionType() : -1;
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                const P p = m->GetPosition();
                out.push_back({p.x(), p.y(), p.z(), m->IsRapidMove(), m->GetFeedRate(), type});
            }
    }
    return out;
}

// The working sections' moves, each after the point the tool stands at when
// the section begins.
std::vector<std::vector<Move>> Cuts(const std::vector<Move>& moves) {
    std::vector<std::vector<Move>> cuts;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        if (moves[i].section != -1) continue;
        if (moves[i - 1].section != -1) cuts.push_back({moves[i - 1]});
        cuts.back().push_back(moves[i]);
    }
    return cuts;
}

std::vector<int> SectionKinds(const cadcam::mwToolPath& path) {
    std::vector<int> out;
    for (const auto& section : path.GetAllSections()) {
        auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        out.push_back(link ? link->GetSectionType() : -1);
    }
    return out;
}

mwGeoLib Base(int pattern) {
    mwGeoLib geo;
    mw5axParams& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(15);
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().SetPattern(pattern);
    mp.SetFeedRate(200);
    mp.SetPlungeFeedRate(50);
    mp.SetRetractFeedRate(400);
    mp.SetRapidFeedrate(5000);
    return geo;
}

mwGeoLib CutOffGeo(double side = 1) {
    mwGeoLib geo = Base(4);
    mw5axParams& mp = geo.GetMachParam();
    auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetCutoffPosition(P(side * 25.4, 0, -60));
    t.SetExitExtension(-4);
    auto& links = mp.GetLinkParams().GetTurningLinksParams();
    links.SetHomePosition(P(side * 25.4, 0, -60));
    links.SetFirstEntryApproachFlg(true);
    links.SetFirstEntryApproachHeight(27);
    links.SetLastExitRetractFlg(true);
    links.SetLastExitRetractHeight(27);
    mp.SetStockRemain(0.5);
    return geo;
}

cadcam::mwToolPath Calc(mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report(0);
    return geo.CalcToolPath(report, false);
}

std::string Refusal(mwGeoLib& geo) {
    try {
        Calc(geo);
    } catch (const misc::mwException& e) {
        return e.what();
    }
    return "";
}

// The X positions of the working moves, in order.
std::vector<double> WorkingX(const std::vector<Move>& moves) {
    std::vector<double> xs;
    for (const Move& m : moves)
        if (m.section == -1) xs.push_back(m.x);
    return xs;
}

TEST(TurningCalc, CutOffPlungesToTheInsideRadiusAtTheShiftedZ) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        mwGeoLib geo = CutOffGeo(side);
        const auto moves = Moves(Calc(geo));
        ASSERT_FALSE(moves.empty());
        for (const Move& m : moves) {
            EXPECT_EQ(m.y, 0);
            EXPECT_GE(side * m.x, 0) << "the tool stays on its side of the axis";
        }
        // Starts and ends at home, plunges at z + remain.
        EXPECT_NEAR(moves.front().x, side * 25.4, 1e-9);
        EXPECT_NEAR(moves.back().z, -60, 1e-9);
        const auto xs = WorkingX(moves);
        EXPECT_NEAR(xs.front(), side * 25.4, 1e-9);
        EXPECT_NEAR(xs.back(), side * 4, 1e-9);
        // Onto the bar (from the approach radius) at the plunge feed, through
        // it at the feed rate.
        for (const Move& m : moves)
            if (m.section == -1) {
                EXPECT_NEAR(m.z, -59.5, 1e-9);
                EXPECT_FALSE(m.rapid);
                EXPECT_EQ(m.feed, std::abs(m.x) > 25.4 - 1e-9 ? 50 : 200) << m.x;
            }
    }
}

TEST(TurningCalc, CutOffPecksAtMostTheStepBackingOffBetween) {
    mwGeoLib geo = CutOffGeo();
    auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetMultipleCutsFlg(true);
    t.SetDepthStep(5);
    t.SetBackUpRetract(0.5);
    const auto xs = WorkingX(Moves(Calc(geo)));
    // 25.4 -> 20.4 back 20.9 -> 20.4 -> 15.4 ... -> 4
    const std::vector<double> expected{25.4, 20.4, 20.9, 20.4, 15.4, 15.9, 15.4, 10.4, 10.9, 10.4, 5.4, 5.9, 5.4, 4};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9) << i;

    // Without multiple cuts neither step nor back-up counts: one plunge.
    t.SetMultipleCutsFlg(false);
    t.SetDepthStep(0);
    EXPECT_EQ(WorkingX(Moves(Calc(geo))).size(), 2u);
}

TEST(TurningCalc, CutOffPecksLeaveTheKerfToTheLinksLevelWhereOneIsAsked) {
    mwGeoLib geo = CutOffGeo();
    auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetMultipleCutsFlg(true);
    t.SetDepthStep(5);
    t.SetBackUpRetract(0.5);
    auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
    // The links in the work plane: the pecks only back off in the kerf.
    links.SetRetractToClearanceAreaFlg(true);
    links.SetClearancePlaneHeight(0);
    EXPECT_EQ(WorkingX(Moves(Calc(geo))).size(), 14u);
    // A level of 40 mm: out of the kerf and up to it between the pecks,
    // back down the kerf in rapid to a millimetre above the depth reached.
    links.SetClearancePlaneHeight(40);
    const auto moves = Moves(Calc(geo));
    const auto cuts = Cuts(moves);
    ASSERT_EQ(cuts.size(), 5u);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(k);
        const double reached = 25.4 - 5.0 * k;
        if (k > 0) {
            EXPECT_NEAR(cuts[k].front().x, reached + 1, 1e-9) << "the rapid down the kerf";
        }
        EXPECT_NEAR(cuts[k].back().x, std::max(4.0, reached - 5), 1e-9);
        for (std::size_t i = 1; i < cuts[k].size(); ++i) EXPECT_FALSE(cuts[k][i].rapid);
    }
    double highest = 0;
    for (const Move& m : moves)
        if (m.section != -1 && std::abs(m.z + 59.5) < 1e-9) highest = std::max(highest, m.x);
    EXPECT_NEAR(highest, 40, 1e-9);
    for (const Move& m : moves) {
        if (m.rapid && m.x < 25.4 - 1e-9) {
            EXPECT_GE(m.x, 5.4 - 1e-9) << "no rapid below the depth reached";
        }
    }
}

// A closed contour through the points (u along the axis, v negative away
// from it, the tip at the origin).
cadcam::mw2dContour<double> Rectangle(double u0, double v0, double u1, double v1) {
    cadcam::mw2dContour<double> c;
    const double pts[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) c.AddLine({pts[i][0], pts[i][1]}, {pts[(i + 1) % 4][0], pts[(i + 1) % 4][1]});
    return c;
}

// A part-off blade 3 wide on the +Z side of its tip, 30 long, and a holder
// whose nearest point to the axis stands `reach` out from the tip.
void GiveBlade(mwGeoLib& geo, double reach) {
    const auto blade = Rectangle(0, 0, 3, -30);
    const auto holder = Rectangle(-2, -reach, 20, -150);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwContourTurningTool(
        cadcam::mwHolderDefinition<double>{cadcam::mwContourTurningSolidDefinition<double>(holder, 40, 1, 0, 1)}, blade,
        5, 0)));
}

// The blade cuts beside the cut-off's plane on the side away from the part
// (the side the stock remain points to, else the side home lies on), and a
// blade whose holder would meet the bar before the blade reaches the inside
// radius is refused, naming its reach and the depth asked.
TEST(TurningCalc, CutOffKerfLiesOffThePartAndTheHolderStaysOutOfTheBar) {
    struct Case {
        const char* name;
        double remain, homeZ, reach, clearance;
        // The Z range the blade sweeps (empty when refused).
        double low, high;
        const char* refusal;
    };
    // The plane lies at z -60 + remain; the plunge runs from radius 25.4 to
    // 4, 21.4 mm deep.
    const Case cases[] = {
        {"part towards +Z by the remain", 0.5, -60, 25, 0, -62.5, -59.5, nullptr},
        {"part towards -Z by the remain", -0.5, -60, 25, 0, -60.5, -57.5, nullptr},
        {"no remain: part towards home", 0, 10, 25, 0, -63, -60, nullptr},
        {"no remain: home below", 0, -90, 25, 0, -60, -57, nullptr},
        {"holder 21.4 out reaches", 0.5, -60, 21.4, 0, -62.5, -59.5, nullptr},
        {"holder 15 out", 0.5, -60, 15, 0, 0, 0, "reaches 15 mm beyond its holder"},
        {"holder clearance takes from the reach", 0.5, -60, 22, 1, 0, 0, "reaches 21 mm beyond its holder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = CutOffGeo();
        mw5axParams& mp = geo.GetMachParam();
        mp.SetStockRemain(c.remain);
        auto& links = mp.GetLinkParams().GetTurningLinksParams();
        links.SetHomePosition(P(25.4, 0, c.homeZ));
        auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetHolderClearanceFlg(c.clearance > 0);
        t.SetHolderClearance(c.clearance);
        GiveBlade(geo, c.reach);
        if (c.refusal) {
            const std::string text = Refusal(geo);
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
            EXPECT_NE(text.find("21.4 mm deep"), std::string::npos) << text;
            continue;
        }
        const auto moves = Moves(Calc(geo));
        double deepest = 1e9;
        for (const Move& m : moves) {
            if (m.section != -1) continue;
            deepest = std::min(deepest, m.x);
            // The blade spans the tip's z to 3 mm above it.
            EXPECT_NEAR(m.z, c.low, 1e-9);
            EXPECT_NEAR(m.z + 3, c.high, 1e-9);
        }
        EXPECT_NEAR(deepest, 4, 1e-9);
    }
}

mwGeoLib FaceGeo(double sx = 1) {
    mwGeoLib geo = Base(3);
    mw5axParams& mp = geo.GetMachParam();
    mwCurvArray drive;
    drive.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{P(sx * 10, 0, 0), P(sx * 30, 0, 0)}));
    geo.SetDriveCurves(drive);
    mp.GetMultiCutsRoughParams().SetMultiCutsFlg(true);
    mp.GetMultiCutsRoughParams().SetNumberOfRoughCuts(2);
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().SetStepover(2);
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().SetCuttingDirection(1);
    mp.SetStockRemain(0.5);
    return geo;
}

struct FacePass {
    double z, from, to;
};

// Working sections as passes: the level and the X run across it.
std::vector<FacePass> Passes(const cadcam::mwToolPath& path) {
    std::vector<FacePass> out;
    std::optional<P> prev;  // a working section goes on from the move before it
    for (const auto& section : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                const P p = m->GetPosition();
                if (working && prev && std::abs(p.z() - prev->z()) < 1e-9 && std::abs(p.x() - prev->x()) > 1e-9) {
                    // A pass goes on across a change of feed (onto the stock, then across it).
                    if (!out.empty() && std::abs(out.back().z - p.z()) < 1e-9 && std::abs(out.back().to - prev->x()) < 1e-9)
                        out.back().to = p.x();
                    else
                        out.push_back({p.z(), prev->x(), p.x()});
                }
                prev = p;
            }
    }
    return out;
}

TEST(TurningCalc, FacePassesByCountSideAndDirection) {
    struct Case {
        const char* name;
        double sx;
        int materialSide, direction;
        std::vector<double> levels;
        bool toAxis;
    };
    const Case cases[] = {
        {"to the axis", 1, 0, 1, {4.5, 2.5, 0.5}, true},
        {"mirrored", -1, 0, 1, {4.5, 2.5, 0.5}, true},
        {"from the axis", 1, 2, 0, {4.5, 2.5, 0.5}, false},
        {"material on the left", 1, 1, 1, {-4.5, -2.5, -0.5}, true},
        {"material on the left, mirrored", -1, 1, 1, {-4.5, -2.5, -0.5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = FaceGeo(c.sx);
        auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetMaterialSide(c.materialSide);
        t.SetCuttingDirection(c.direction);
        const auto path = Calc(geo);
        const auto passes = Passes(path);
        ASSERT_EQ(passes.size(), c.levels.size());
        for (std::size_t i = 0; i < passes.size(); ++i) {
            EXPECT_NEAR(passes[i].z, c.levels[i], 1e-9);
            const double inner = c.toAxis ? passes[i].to : passes[i].from;
            const double outer = c.toAxis ? passes[i].from : passes[i].to;
            EXPECT_NEAR(inner, c.sx * 10, 1e-9);
            EXPECT_GE(c.sx * outer, 30);
        }
        for (const Move& m : Moves(path)) EXPECT_GE(c.sx * m.x, 0);
        // Rapid links first and last, working sections between.
        const auto kinds = SectionKinds(path);
        EXPECT_EQ(kinds.front(), 3);
        EXPECT_EQ(kinds.back(), 3);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), -1), 3);
    }
}

TEST(TurningCalc, FacePassesOnlyWhereThereIsStock) {
    mwGeoLib geo = FaceGeo();
    // The bar ends 1 mm beyond the face: only the last pass meets it.
    mwCurvArray stock;
    const P corners[] = {P(0, 0, -80), P(22.5, 0, -80), P(22.5, 0, 1), P(0, 0, 1)};
    for (int i = 0; i < 4; ++i)
        stock.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{corners[i], corners[(i + 1) % 4]}));
    geo.SetStock2dContainment(stock);
    const auto passes = Passes(Calc(geo));
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_NEAR(passes[0].z, 0.5, 1e-9);
    EXPECT_GT(passes[0].from, 22.5) << "the pass starts outside the bar";
}

TEST(TurningCalc, RefusesStepsNotAboveZeroAndOtherPatterns) {
    mwGeoLib cut = CutOffGeo();
    auto& t = cut.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetMultipleCutsFlg(true);
    t.SetDepthStep(0);
    EXPECT_NE(Refusal(cut).find("DepthStep"), std::string::npos) << Refusal(cut);

    mwGeoLib face = FaceGeo();
    face.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetStepover(-1);
    EXPECT_NE(Refusal(face).find("Stepover"), std::string::npos) << Refusal(face);

    mwGeoLib other = Base(9);
    EXPECT_NE(Refusal(other).find("pattern 9 is not available"), std::string::npos) << Refusal(other);
}

double Length(const Move& a, const Move& b) { return std::hypot(b.x - a.x, b.z - a.z); }
// The angle in degrees between the moves a->b and b->c.
double Turn(const Move& a, const Move& b, const Move& c) {
    const double u = std::atan2(b.z - a.z, b.x - a.x), v = std::atan2(c.z - b.z, c.x - b.x);
    return std::abs(std::remainder(v - u, 2 * M_PI)) * 180 / M_PI;
}

void LineLead(mwLeadParams& lead, double length, double angle) {
    lead.SetType(13);
    lead.SetLength(length);
    lead.SetAngle(angle);
}

TEST(TurningCalc, CutsAreEnteredAndLeftAlongTheirLineLeads) {
    mwGeoLib geo = FaceGeo();
    const auto plain = Cuts(Moves(Calc(geo)));
    auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
    LineLead(links.GetLeadInDefaultParams(), 2, 30);
    LineLead(links.GetLeadOutDefaultParams(), 3, 60);
    links.GetLeads().GetLeadInController().SetUseFlg(true);
    links.GetLeads().GetLeadOutController().SetUseFlg(true);
    // The first entry and the last exit of their own.
    links.SetFirstEntryUseLeads(false);
    links.GetFirstEntryLeadInController().SetUseDefaultFlg(false);
    LineLead(links.GetFirstEntryLeadInController().GetLeadParams(), 4, 0);
    links.SetLastExitUseLeads(false);
    links.GetLastExitLeadOutController().SetUseDefaultFlg(false);
    LineLead(links.GetLastExitLeadOutController().GetLeadParams(), 5, 90);
    const auto led = Cuts(Moves(Calc(geo)));
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(led.size(), plain.size());
    for (std::size_t k = 0; k < led.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& cut = plain[k];
        const auto& with = led[k];
        // The lead, the cut as it was, the lead-out.
        ASSERT_EQ(with.size(), cut.size() + 2);
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_NEAR(with[i + 1].x, cut[i].x, 1e-9);
            EXPECT_NEAR(with[i + 1].z, cut[i].z, 1e-9);
        }
        const double inLength = k == 0 ? 4 : 2, inAngle = k == 0 ? 0 : 30;
        const double outLength = k + 1 == led.size() ? 5 : 3, outAngle = k + 1 == led.size() ? 90 : 60;
        EXPECT_NEAR(Length(with[0], with[1]), inLength, 1e-9);
        EXPECT_NEAR(Turn(with[0], with[1], with[2]), inAngle, 1e-6);
        EXPECT_EQ(with[1].feed, with[2].feed) << "the lead-in runs at the cut's feed";
        const std::size_t n = with.size();
        EXPECT_NEAR(Length(with[n - 2], with[n - 1]), outLength, 1e-9);
        EXPECT_NEAR(Turn(with[n - 3], with[n - 2], with[n - 1]), outAngle, 1e-6);
        // Turned to the side the tool comes from: the lead starts beyond the
        // face, the lead-out leaves away from it.
        EXPECT_GE(with[0].z, cut[1].z - 1e-9);
        EXPECT_GE(with[n - 1].z, with[n - 2].z - 1e-9);
    }
}

TEST(TurningCalc, LeadsStopAtTheSpindleAxis) {
    mwGeoLib geo = CutOffGeo();
    auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
    links.SetLastExitUseLeads(false);
    links.GetLastExitLeadOutController().SetUseDefaultFlg(false);
    // In line with the plunge, beyond the inside radius of 4 mm.
    LineLead(links.GetLastExitLeadOutController().GetLeadParams(), 10, 0);
    const auto xs = WorkingX(Moves(Calc(geo)));
    EXPECT_NEAR(xs.back(), 0, 1e-9);
    for (double x : xs) EXPECT_GE(x, -1e-9);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID


namespace KAVRI_UNIT_ID {

// The link levels the links parameters ask for, along each direction the
// passes lift in: a radius outside, towards the axis inside a bore (levels
// counted negative, within the room between the own level and the far
// bound), a Z position on a face; an absolute height of 0 is none.
TEST(TurningLinkLevelsOf, EachDirectionTakesTheHeightWithinItsRoom) {
    using kvmw::calc::turning::LinkLevelsOf;
    struct Row {
        const char* what;
        double upX, upZ, own, reach, farthest, height;
        int definition;
        double want;
    };
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {"outside, absolute beyond", 1, 0, 21, 20, kNone, 40, 0, 40},
        {"outside, absolute within the work", 1, 0, 21, 20, kNone, 10, 0, 21},
        {"outside, incremental", 1, 0, 21, 20, kNone, 5, 1, 25},
        {"inside, absolute within the room", -1, 0, -7, -8, -3, 5, 0, -5},
        {"inside, absolute by the axis", -1, 0, -7, -8, -3, 0.5, 0, -3},
        {"inside, absolute beyond the bore", -1, 0, -7, -8, -3, 20, 0, -7},
        {"inside, incremental", -1, 0, -7, -8, -3, 3, 1, -5},
        {"inside, no room", -1, 0, -7, -8, -9, 5, 0, -7},
        {"inside, no height", -1, 0, -7, -8, -3, 0, 0, -7},
        {"face, absolute Z beyond", 0, 1, 71, 70, kNone, 90, 0, 90},
        {"face, absolute Z behind", 0, 1, 71, 70, kNone, 50, 0, 71},
        {"face from the left, absolute Z beyond", 0, -1, 1, 0, kNone, -10, 0, 10},
        {"face, incremental", 0, 1, 71, 70, kNone, 8, 1, 78},
    };
    for (const Row& r : rows) {
        mwTurningLinksParams links;
        links.SetFirstEntryApproachFlg(true);
        links.SetFirstEntryApproachHeight(r.height);
        links.SetFirstEntryApproachHeightDefinition(r.definition);
        links.SetLastExitRetractFlg(false);
        links.SetRetractToClearanceAreaFlg(false);
        const auto levels = LinkLevelsOf(links, {r.upX, r.upZ}, r.own, r.reach, r.farthest);
        EXPECT_NEAR(levels.approach, r.want, 1e-9) << r.what;
        EXPECT_EQ(levels.retract, r.own) << r.what;
        EXPECT_EQ(levels.links, r.own) << r.what;
    }
}

}  // namespace KAVRI_UNIT_ID
