#pragma once
// What the turning passes (method 15) share: their feeds, the writer of moves
// in the turning plane, rapids around the stock, and the obstacle the tool's
// reference point keeps out of.
//
// The groove and profile passes work in the radial frame: x the distance from
// the spindle axis (the machine frame's X times the tool's side), y the Z.
// There the tool's insert, turned by its tilt about the reference point the
// path carries, is a polygon of offsets from that point; the reference point
// stays out of F = (part grown by the stock remain) + reflected insert
// (Minkowski sum), joined with the same of the holder's contours, so the whole
// insert and its holder stay clear of the grown part.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/CalcRegistry.h"
#include "calc/Refusal.h"
#include "calc/TurningLeads.h"
#include "calc/TurningPlane.h"

namespace kvmw::calc::turning {

constexpr int kRapidLinkSection = 3;
constexpr int kWorkingSection = -1;
constexpr double kEps = 1e-8;
// Room between a rapid and the stock or the part, and the lift off a cut.
constexpr double kClearance = 1.0;
constexpr double kContourTolerance = 0.001;

struct Feeds {
    double feed = 1, plunge = 1, retract = 1, rapid = 1;
    // With the rapid retract off and a link feed given, the links between
    // cuts run at that feed rather than at rapid; 0 otherwise.
    double link = 0;
    // The cuts' line leads, and the way off the material: +1 away from the
    // spindle axis, -1 towards it (in a bore).
    TurningLeadMoves leads;
    double outward = 1;
};
// The feeds of the machining; refuses a feed rate not above 0.
Feeds FeedsOf(const mw5axParams& mp);

// Whether a move from a to b (plane frame; a link onto or off a lead, else the
// lead itself) keeps the tool where it may go.
using MoveClear = std::function<bool(poly::P2 a, poly::P2 b, bool link)>;

// Writes moves in the plane, dropping moves that go nowhere. Told the tool's
// side, it refuses a pass (a working section, counted from 1) that runs to the
// other side of the spindle axis, past it by more than `over`. The moves are
// kept until Take, which adds the feeds' leads to the cuts (their first and
// last are known only then).
class TurningWriter {
public:
    explicit TurningWriter(const Feeds& f) : f_(f) {}
    void KeepSide(double side, double over = 0.0) { side_ = side, over_ = over; }
    // Where the leads may run from the next section on: a cut's lead-in, with
    // the link onto it, as the section of the cut found it; its lead-out, with
    // the link off it, as the section after the cut found it. A lead that
    // would not keep clear is shortened, or turned towards the cut's line,
    // or left out. Without it a lead keeps clear anywhere.
    void KeepLeadsClear(MoveClear clear) { clear_ = std::move(clear); }
    void Section(int type) {
        working_ = type == kWorkingSection;
        pass_ += working_ ? 1 : 0;
        Op op;
        op.section = type;
        op.clear = clear_;
        ops_.push_back(op);
    }
    // A link move: at rapid, or at the link feed when there is one (the move
    // onto the path's first point always rapid).
    void Rapid(poly::P2 p) {
        if (f_.link > 0 && placed_) To(p, f_.link, false);
        else To(p, f_.rapid, true);
    }
    void Feed(poly::P2 p, double feed) { To(p, feed, false); }
    // An arc from the current point through `through` to `to` about `centre`.
    void Arc(poly::P2 through, poly::P2 to, poly::P2 centre, double feed);
    bool Placed() const { return placed_; }
    const Feeds& GetFeeds() const { return f_; }
    poly::P2 Current() const { return current_; }
    // The feed moves written so far: each unbroken run of them a polyline
    // (an arc by its ends), a rapid ending one.
    std::vector<poly::Polyline> FedRuns() const;
    cadcam::mwToolPath Take();

private:
    // A section's start (`move` false) or a move to `to` (an arc when `arc`).
    struct Op {
        bool move = false, rapid = false, arc = false;
        int section = 0;
        poly::P2 from, to;
        double feed = 0;
        Element e;
        MoveClear clear;  // a section's: where the leads by it may run
    };
    void To(poly::P2 p, double feed, bool rapid);
    void Push(Op op);
    Feeds f_;
    MoveClear clear_;
    std::vector<Op> ops_;
    poly::P2 current_;
    bool placed_ = false;
    double side_ = 0.0, over_ = 0.0;
    int pass_ = 0;
    bool working_ = false;
};

// Rapids from `from` to `to` off the stock: out to the safe radius first, across
// in Z there, then in to `to`. Radii are magnitudes; side gives the sign of X.
void RapidAround(TurningWriter& w, poly::P2 from, poly::P2 to, double safeRadius, double side);

// Leaves the end of a cut (radial frame) at the retract feed, off the wall the
// cut ends against: `rise` up and back at 45° where `clear` says the way is
// free, else up and then back; straight up alone when neither way back is
// free. The rapids that follow then keep off the material beyond the cut.
// Inside a bore a cut rises towards the axis no farther than the axis (a
// floor faced to its middle), nor than `clear` lets it (a bar's far side
// nearing the far wall), then leaves back along the cut.
void PullOff(TurningWriter& w, poly::P2 end, poly::P2 up, poly::P2 back, double rise, double side,
             const std::function<bool(poly::P2, poly::P2)>& clear);

// How far `p` (radial frame) may rise along `up` towards the axis, at most
// `rise`: up to the axis, not across it.
double RiseShortOfAxis(poly::P2 p, poly::P2 up, double rise);

// A point of the plane in the radial frame of the side (and back).
inline poly::P2 ToRadial(poly::P2 p, double side) { return {side * p.x, p.y}; }

// The levels the links ask for along `up` (radial frame): the first approach,
// the last retract and the links between cuts, each at the height the links
// parameters give (absolute: a radius where `up` is radial, a Z position
// where it runs along the axis; incremental: that far beyond `reach`, the
// outermost point of the stock and the part along `up`), never below `own`,
// the calculation's own level, nor beyond `farthest` (inside a bore the
// tool, coming nearer the axis, must keep off the bore's far side).
struct LinkLevels {
    double approach, retract, links;
};
LinkLevels LinkLevelsOf(const mwTurningLinksParams& links, poly::P2 up, double own, double reach,
                        double farthest = std::numeric_limits<double>::infinity());

// The ends of a groove or profile pass and the level its links run at
// (`level` along `up`, radial frame): it starts at home, or above the first
// cut at the approach level, and finishes at the user's last exit, or above
// the first cut at the retract level.
struct PassEnds {
    PassEnds(const mwTurningLinksParams& links, poly::P2 up, double level, double side, poly::P2 firstCut,
             double farthest = std::numeric_limits<double>::infinity());
    poly::P2 Lifted(poly::P2 p) const { return LiftedTo(p, level); }
    poly::P2 LiftedTo(poly::P2 p, double to) const { return p + up * (to - poly::Dot(p, up)); }
    // From the start up to the approach level.
    void Open(TurningWriter& w) const;
    // Up to the retract level, over to above the finish and on to it.
    void Close(TurningWriter& w) const;

    poly::P2 up;
    double level, side;
    double approach, retract;  // the first approach's and the last retract's levels
    poly::P2 start, finish;
};

// A length for a message: to the micron, without trailing zeros.
std::wstring Millimetres(double v);

// -1 for a point on the mirrored side (X < 0), else +1.
double SideOf(double x);
// The side of the curves: that of their point farthest from the axis.
double SideOfCurves(const std::vector<poly::Contour>& contours);

// The area with X multiplied by the side (the radial frame and back).
poly::Area Mirrored(const poly::Area& area, double side);
// The area swept by a polygon's offsets placed at every point of it (the
// Minkowski sum); it holds the area itself only where the offsets hold (0, 0).
poly::Area MinkowskiSum(const poly::Area& area, const poly::Polyline& pattern);
// The area with everything it passes over when moved by the vector.
poly::Area Swept(const poly::Area& area, poly::P2 by);
// What a polygon of offsets covers when its origin runs along the path.
poly::Area SweptAlong(const poly::Polyline& pattern, const poly::Polyline& path);
// Whether a contour of the tool (offsets from its reference point) run
// along the path covers more than a speck of the area.
bool SweepMeets(const std::vector<poly::Polyline>& tool, const poly::Polyline& path, const poly::Area& area);
// The arc about `centre` from `from` by `sweep` (radians, counter-clockwise
// above 0) as chords within kContourTolerance of it, appended after `from`.
void AppendArcChords(poly::Polyline& out, poly::P2 from, poly::P2 centre, double sweep);

// The part in the radial frame: the closed loops of the drive curves; open
// outlines are closed along the spindle axis.
poly::Area PartRegion(const std::vector<poly::Contour>& drive, double side);
// The side of the drive curves and the part they outline (PartRegion);
// refuses with `noOutline` when the calculation has no drive curves.
struct DrivenPart {
    double side;
    poly::Area part;
};
DrivenPart PartOfDrive(const mwGeoLib& geo, const wchar_t* noOutline);
// The part grown by the stock remain: StockRemain about it (type 0), or
// RadialOffset along X and AxialOffset along Z (type 1).
poly::Area GrownPart(const poly::Area& part, const mw5axParams& mp);
// Whether the passes get arcs fitted (ArcFitFlg): the profile's and the
// rough's do.
bool FitsArcs(const mwTurningTpCalcParams& t);
// How far the passes may stand off the insert's round edges about the part
// (its nose wrapping a corner): the cut tolerance; where FitsArcs a quarter
// of it, or of half the arc tolerance where that is finer, as the arcs then
// take the place of the chords. Never finer than kContourTolerance.
double CutChordTolerance(const mw5axParams& mp);
// How far fitted arcs may stray from the chords they replace: the arc
// tolerance (ArcFitFactor), at most twice CutChordTolerance; 0 where the
// passes get no arcs (FitsArcs).
double TurningArcTolerance(const mw5axParams& mp);
// Where FitsArcs, the cutting moves of the path (plane frame) that go round
// a corner become arcs within TurningArcTolerance, each kept out of `keepOut`
// (radial frame of `side`): an arc that would cut a corner short into the
// part stays lines.
void FitTurningArcs(cadcam::mwToolPath& path, const mw5axParams& mp, double side, const poly::Area& keepOut);
// The insert of the kernel's turning tool as offsets from the reference point
// in the radial frame, turned by ToolTiltAngle - 90 degrees about it;
// refuses when the calculation has no turning tool with a contour. Its round
// edges are chords that hold the whole insert, at most CutChordTolerance
// off it: kept off the part, the insert leaves no more than that.
poly::Polyline InsertOffsets(const mwGeoLib& geo, const wchar_t* what);
// As InsertOffsets with chords that stay within the insert (a few microns
// inside it): what the insert takes away, never more.
poly::Polyline InsertSweptOffsets(const mwGeoLib& geo, const wchar_t* what);
// F: where the reference point may not go.
poly::Area Obstacle(const poly::Area& grownPart, const poly::Polyline& insert);
// The insert's nose: the centre of its contour's arc nearest the reference
// point, as an offset from it in the radial frame, and its radius; without an
// arc, the contour's corner nearest the reference point, radius 0.
struct Nose {
    poly::P2 centre;
    double radius = 0;
};
Nose InsertNose(const mwGeoLib& geo, const wchar_t* what);
// F of the nose alone: where the reference point may not go so that the
// nose's circle stays clear of the grown part.
poly::Area NoseObstacle(const poly::Area& grownPart, const Nose& nose);
// The contours of the turning tool's holder as offsets from the reference
// point in the radial frame, turned as the insert is; none without a holder.
std::vector<poly::Polyline> HolderOffsets(const mwGeoLib& geo);
// How far the holder keeps off the part and the stock: the holder clearance
// while that is on, and `least` at least.
double HolderClearance(const mwGeoLib& geo, double least = 0.0);
// Where the reference point may not go so that the holder keeps off the
// grown part, by the holder clearance too when that is on, and by `least`
// at least; empty without a holder.
poly::Area HolderObstacle(const poly::Area& grownPart, const mwGeoLib& geo, double least = 0.0);
// How far from the reference point the holder reaches, grown by the holder
// clearance while that is on (and by `least` at least): stock farther than
// that from every place of the reference point is never met by the holder.
double HolderReach(const mwGeoLib& geo, double least = 0.0);
// The axis-parallel rectangle about the points, grown by `margin` each way.
poly::Area WindowAbout(const poly::Polyline& points, double margin);
// F of the whole tool: the insert's (or, given a nose, the nose's) joined
// with the holder's, the holder kept `least` off at least.
poly::Area ToolObstacle(const poly::Area& grownPart, const mwGeoLib& geo, const wchar_t* what, double least = 0.0);
poly::Area ToolObstacle(const poly::Area& grownPart, const mwGeoLib& geo, const Nose& nose);
// The narrowest radius of the stock's bore along the axis, where it has one
// (a bar drilled short of the part's bore floor has one above the drill's
// point); 0 for a stock solid along the axis.
double StockBoreRadius(const poly::Area& stock);
// Inside a bore, the radius of the insert's tip at which the links run along
// the axis: by the stock's bore less the clearance, unless the tool, reaching
// across the axis, would then stand in the stock's far side; then centred on
// the axis. Never past the axis.
double InsideLinkRadius(const poly::Area& stock, const poly::Polyline& insert, const std::vector<poly::Polyline>& holder);
// Inside a bore, the least radius of the insert's tip at which the whole
// tool keeps the clearance off the stock's far side (never past the axis).
double InsideNearestLinkRadius(const poly::Area& stock, const poly::Polyline& insert,
                               const std::vector<poly::Polyline>& holder);
// Inside a bore (cutting side 1), where the tool reaches towards the axis:
// where the reference point may not go so that the tool keeps off the bore's
// far wall (the part mirrored across the axis); empty on other sides.
poly::Area FarWallObstacle(const poly::Area& grownPart, const mwGeoLib& geo, const wchar_t* what);

// The chains of the boundary of F (each loop with the stretch that faces
// away from `into`), as seen looking along `into`: F is swept far along
// `into` first, so undercuts the insert cannot reach are bridged.
std::vector<poly::Polyline> VisibleBoundary(const poly::Area& f, poly::P2 into);

// The area of closed XZ curves in the radial frame of their own side (X the
// radius); empty without curves.
poly::Area RadialArea(const mwCurvArray& curves);
// The stock the job's machinings before this one leave (RemainingStock2d;
// for a profile first on its stock, the bar itself), in the radial frame;
// empty when not given.
poly::Area RemainingStock(const mwGeoLib& geo);
// The fixture's section about the axis, grown by its safe gap (FixtureCurves),
// in the radial frame; empty when not given. The holder keeps off it as off
// stock still uncut.
poly::Area FixtureSection(const mwGeoLib& geo);
// How far from the axis the area reaches between two levels along Z (0 where
// it has nothing there); X may be signed either way.
double OuterRadiusBetween(const poly::Area& area, double z0, double z1);
// The loops of the area as curves of the XZ plane, a line segment each edge.
mwCurvArray LoopsAsCurves(const poly::Area& area);
// Why a face refuses a tilt that brings an edge behind the insert's nose
// nearest the face.
constexpr const wchar_t* kInsertEdgeOnFace = L"the insert's edge behind its nose would cut the face";
// Why a face refuses a position where none of its passes meets the stock.
constexpr const wchar_t* kFaceOffTheStock = L"no pass at the face position";
// Where the holder of the calculation's tool first meets the stock the job's
// machinings before this one left (RemainingStock2d) by more than a touch, or
// comes nearer it than the holder clearance while that is on, as the tool
// runs the fed ways (radial frame, in their order, each way's insert sweep
// taken off that stock as it is run; inside a bore the stock across the axis
// counts too): a message naming the place and the way (`way`, counted from 1:
// "pass", "plunge"); none when it keeps off, or without a holder or that
// stock.
constexpr const wchar_t* kHolderInStockBefore = L"the holder would meet stock still uncut";
std::wstring HolderInStockBefore(const mwGeoLib& geo, const std::vector<poly::Polyline>& ways, double side,
                                 const wchar_t* what, const wchar_t* way);

// The stock and 2D containments in the radial frame, intersected; `any` tells
// whether there was one.
poly::Area PassContainment(const mwGeoLib& geo, double side, bool& any);
// The farthest the areas' loops and the lines reach along `up`.
double Reach(const std::vector<const poly::Area*>& areas, const std::vector<poly::Polyline>& lines, poly::P2 up);

// A job's path as a check's own run of the calculation found it, kept by the
// job's serialised form: the stock the job leaves (TurningStockAfter) is then
// found from it rather than by calculating the job again.
void KeepCalculatedPath(std::vector<std::uint8_t> job, cadcam::mwToolPath path);

// With `left`, what the plunges leave of the groove's stock beyond the
// blade's reach, as a message (empty when nothing).
cadcam::mwToolPath Groove(const mwGeoLib& geo, std::wstring* left = nullptr);
// Adds a line to the report for each stretch where the last pass leaves the
// insert off the part beyond the allowance, saying why.
cadcam::mwToolPath Profile(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report);
// Adds a line to the report for each pass it shortens so that the holder
// keeps off stock still uncut.
cadcam::mwToolPath Rough(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report);
cadcam::mwToolPath Thread(const mwGeoLib& geo);
// The depths of a thread's passes below the major diameter, in order: the
// rough ones up to ThreadDepth less FinishingCutAllowance (Type 0, equal
// area: DepthOfFirstCut·√k, each at least MinCuttingDepth deeper, a last step
// shorter than that merged into the one before; Type 1, equal depth:
// NumberOfCuts equal steps with EqualDepthMode 0, steps of at most Spacing
// with 1), then NumberOfFinishingCuts at ThreadDepth. Refuses a depth, step,
// spacing or count not above 0, naming it.
std::vector<double> ThreadDepthsOf(const mwThreadingPatternTurningParams& p);

}  // namespace kvmw::calc::turning
