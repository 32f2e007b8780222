#pragma once
// The tables of the strategy parameter sweep: for each strategy, the example
// machinings it runs on, with values set first where a parameter only shows
// on a particular document, and the documents its family's generator draws
// (turned parts, pockets, reliefs).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kavri::Testing {

// What a document, its path and the values `defaults` lists for it hold.
struct Shown {
    const nlohmann::json& stages;
    const nlohmann::json& document;
    const std::map<std::string, std::string>& values;  // by path, as `defaults` writes them
    // `kavricam simulate --check --report` of the document's path, run once
    // when first asked: the report, or null where it wrote none.
    std::function<const nlohmann::json&()> checked;
    // The folder the document's files (its bodies' models) are named from.
    std::filesystem::path folder = {};
};

// What a document's own path or model is, that a value in use may change
// nothing on it for: checked on the document before it excuses a value.
struct Property {
    std::string says;  // "the path has no lead-in"
    std::function<bool(const Shown&)> holds;
};

// The values below `prefix` (see StrategySweepCase::only) change nothing on
// the document because it is so.
struct Unseen {
    std::string prefix;
    Property property;
};

// The properties the tables name.
// The pockets the part's section encloses (its loops inside its outline)
// are the same just over the face the section level below `level`
// ("Geometry/SectionLevel/") is offset from, at the level and at twice its
// offset above that face: the walls round them stand upright over the band.
Property PocketsAlikeUpToTwiceTheOffset(const std::string& level);
// The picked profiles, the source, bound what the part leaves open of the
// stock just under the section level below `level`: the part's own section
// gives the same contours.
Property PickedProfilesAreThePartsSection(const std::string& level);
Property NoFixture();  // the machining keeps off no fixture
// A limit's number and its total offset are one value (`group` ends in "/"):
// which of them counts changes nothing.
Property NumberIsTheTotal(const std::string& group);
// A limit (`group` ends in "/") is taken from an element and the document
// leaves its total offset to be worked out: the total offset is the
// element's height plus the number, so whether the number or the total
// counts changes nothing.
Property TotalWorkedOutFromTheNumber(const std::string& group);
// The depth step times the number of layers is the total depth: whether the
// layers follow the step or the count changes nothing.
Property StepDividesTheDepth();
// The first entry below `group` ("…/ApproachRetract/") is in the work plane
// and the last exit repeats it: set to the work plane itself, nothing moves.
Property ExitRepeatsAWorkPlaneEntry(const std::string& group);
// The path cuts once (one working section): there is no link between cuts.
Property OneCut();
// The path's last cut (`every`: each of its cuts) ends on the spindle axis,
// where a lead-out has no room: it would run across the axis.
Property CutsEndOnTheAxis(bool every);
// The machining's holder meets no stock along its path, as the simulation's
// check judges it: keeping it off changes nothing.
Property HolderMeetsNoStock();
// The movement level under `level` ("AuxiliaryTransformation/MovementLevel/")
// follows no safety zone or element and its own orientation is not tilted:
// its plane is level, as a point level's is.
Property LevelNotTilted(const std::string& level);
// The first entry under `approach` ("AuxiliaryTransformation/EntryAndExit/
// ApproachRetract/") is the automatic one the strategy makes a start-and-end
// point (the document leaves it automatic and `defaults` lists the start-and-
// end point) and the last exit follows the entry: an automatic exit becomes
// the same start-and-end point, so the exit as the entry and the automatic
// exit are one.
Property AutomaticExitIsTheEntry(const std::string& approach);
// The first entry is the start-and-end point or the clearance plane, no start
// position of the user's is used and the movement level under `level`
// ("AuxiliaryTransformation/MovementLevel/") is not tilted; the path's first
// point lies higher than the entry's own kind comes down to (the start
// position's Z or the level's), or the two are one height, and no lower
// than the other kind's: the path raises either kind to the same start.
Property EnteredAboveStartPointAndLevel(const std::string& approach, const std::string& level);
// A hole machining of the example's (folder under examples/): a tool of the
// machining's diameter standing on each hole's top meets neither the part
// nor a fixture (grown by its safe distance), and every move of the path
// across from one hole to another keeps clear of both.
Property HolesClearOfPartAndFixture(const std::string& example);
// The machining has no area elements.
Property NoAreaElements();
// The source is the whole part and the tool has no holder.
Property WholePartWithoutHolder();
// The source is the whole part, none of it excluded: no face besides those
// machined for a gouge check to keep the tool off.
Property WholePartMachined();
// No move of the path reaches the movement level's Z.
Property BelowTheClearancePlane(const std::string& level);
// The movement level under `level` (".../MovementLevel/") has its Z typed in
// the document and follows no safety zone or element, and the first entry
// and last exit under `approach` (".../ApproachRetract/") are the start-and-
// end point: what only works the level's height out from the model (whether
// it is inherited, its safety gaps) and the automatic heights have nothing to act on.
Property LevelTypedAndPlacedByNothing(const std::string& level, const std::string& approach);
// The first entry (below `entryExit`, ".../EntryAndExit/") is automatic, or
// from the start point at its inherited height.
Property ExitsAsItEnters(const std::string& entryExit);
// Every link between working sections is shorter in plan than the gap
// `gap` gives ("<...>/OutGroupMinDistance": its Percent of the tool's
// diameter and its Value).
Property LinksShorterThanTheGap(const std::string& gap);
// Every link between working sections is longer in plan than half as much
// again as the gap `gap` gives (".../OutGroupMinDistance", by its mode): all
// count as the long ones, and a gap moved by a fifth keeps them so.
Property LinksFarPastTheGap(const std::string& gap);
// Every link between working sections is no longer in plan than the gap
// `value` gives (".../LayerOutGroupExtMinDistanceValue"): each counts as
// the small one where that gap tells small from large.
Property LinksWithinTheGap(const std::string& value);
// The path cuts its layers in turn (`layers` names their count), each
// layer's cuts those of the first in plan, and every link to the next layer
// is longer in plan than the gap `value` gives: none counts as the small one.
Property LayersInTurnLinkedFar(const std::string& layers, const std::string& value);
// A raster run one way: every cut along +X at one Y, and every link to
// another raster line (another Y) longer in plan than the gap `gap` gives
// (".../OutGroupMinDistance", by its mode): none counts as the small one.
Property OneWayRasterLinkedFar(const std::string& gap);
// Every link between working sections is longer in plan than the gap `gap`
// gives ("<...>MinDistance", by its mode): none counts as the small one.
Property LinksLongerThanTheGap(const std::string& gap);
// The plunges along a pass lie at most the step `step` ("Strategy/
// StepAlongTrajectory") apart, less than the gap `gap` (".../OutGroupMinDistance")
// gives by its share of the tool's diameter and by its value: no link along a
// pass counts as the long one.
Property StepWithinTheGap(const std::string& step, const std::string& gap);
// The in-group and out-of-group transition and movement types below
// `transition` (".../Transition/") are the same.
Property GroupsLinkedAlike(const std::string& transition);
// The small and the large area's transition and movement types below
// `transition` (".../Transition/") are the same.
Property AreaLinksAlike(const std::string& transition);
// As GroupsLinkedAlike, and the leads below `leads` (".../ExtLeadInOut/")
// within a group and between groups are set alike (both off, or both on
// and the common ones): the gap telling the links apart changes nothing.
Property GroupsLinkedAndLedAlike(const std::string& transition, const std::string& leads);
// The links out of group below `transition` (".../Transition/") are set to
// the work plane, and every link between working sections at least as long
// in plan as the out-of-group gap retracts off the cut, as no link in the
// work plane does: no link counts as out of group.
Property LongLinksRetract(const std::string& transition);
// The small and the large link between areas below `transition` rise by the
// rapid gap under `level` (".../MovementLevel/", not tilted), some link of
// the path runs at the level's Z, and none rises by the whole rapid gap above
// its higher end: each that would stops at the level, so rising by the rapid
// gap or to the level is one.
Property AreaLinksStopAtTheLevel(const std::string& transition, const std::string& level);
// The small area's lead-out below `leads` (".../ExtLeadInOut/") is on, the
// common lead-out and its own both run horizontally, and every small link to
// another area (one that retracts, no longer in plan than the large area gap
// below `transition`) leaves a cut whose last move climbs steeper than 45
// degrees: a lead-out level with the cut's end would run into the ground it
// climbs, so none is made there.
Property SmallAreaLinksLeaveClimbing(const std::string& transition, const std::string& leads);
// Each level's working sections are closed loops nested one in the next.
Property OneRegionALevel();
// The lead lengths below `leads` (".../LeadInOut/") are above zero and the
// path has lead-in and lead-out sections.
Property LeadSectionsOn(const std::string& leads);
// The path's first point stands at the movement level's Z.
Property StartsAtTheLevel(const std::string& level);
// The cut tolerance below `tolerances` is at most half its arc fit tolerance.
Property ArcsWithinTheCutTolerance(const std::string& tolerances);
// The global allowance is the radial and the axial one: which kind the part
// is left by changes nothing.
Property OneAllowanceEitherWay();
// The holder clearance listed is 0 mm: whether it is kept changes nothing.
Property NoHolderClearanceKept();
// A part-off's blade reaches out of its holder (its tool's CutterExtension)
// farther than its plunges go deep (the working moves' span across the
// axis) by more than 1 mm and more than twice the holder clearance listed: a
// clearance moved within that keeps the holder off with the blade still
// reaching.
Property BladeReachesPastItsPlunges();
// Every point a turning path's working moves go to lies inside the first
// (outer) radial limitation and outside the second (inner) one, off both:
// they bound no pass, and widened (by the limits offset) neither.
Property PassesOffTheRadialLimits();
// A turning rough's first cut spans every other cut along the axis: what it
// clears below is one region, so level after level and region after region
// are one order.
Property OneRegionUnderTheFirstCut();
// No part of the tool above its flutes (the non-cutting part, the shank, an
// extension, the holder) meets or touches the stock, the part or a fixture
// along the path, as the simulation's check judges it: keeping them off the
// part changes nothing.
Property ToolAboveItsFlutesMeetsNothing();
// Every cut is straight lines, each at least the tool's radius long and
// meeting the next at a corner a chord within the cut tolerance below
// `tolerances` could not make: no curve is approximated, no ride over the
// part sampled, no arc fitted.
Property StraightCuts(const std::string& tolerances);
// One picked edge is followed: one drive curve, no other to order its layers
// across.
Property OneDriveEdge();
// One picked edge is followed in passes and layers, every cut of the path one
// of its passes on one of its layers, in the order "Strategy/OrderPasses"
// gives (a layer's passes a group, or a pass's layers), and no link between
// passes on one layer leaves its group.
Property PassesOfALayerOneGroup();
// As PassesOfALayerOneGroup, pass by pass in layers: every link runs to
// another layer, none between passes on one layer.
Property NoLinkOnALayer();
// As PassesOfALayerOneGroup, on one layer: no link runs to another layer.
Property NoLinkToAnotherLayer();
// As PassesOfALayerOneGroup, every link between passes on one layer leaves
// its group and is longer in plan than the gap `value` gives: none counts
// as the small one.
Property PassLinksLongerThanTheGap(const std::string& value);
// As PassesOfALayerOneGroup, every link to another layer leaves its group
// and is longer in plan than the gap `gap` gives
// ("<...>/LayerOutGroupMinDistance", by its mode): none counts as the small one.
Property LayerLinksLongerThanTheGap(const std::string& gap);
// The small and the large link to the next layer below `auxiliary`
// ("ProfileAuxiliaryTransformation/") are set alike: both leads on or off
// alike and the common ones, one transition: the gap telling them apart
// changes nothing.
Property LayerLinksAlike(const std::string& auxiliary);
// As PassesOfALayerOneGroup, and every link to another layer within its
// group (`inGroup`) or out of it rises to the level under `level`
// (".../MovementLevel/"), which is the rapid gap above its higher end:
// rising by the rapid gap or to the level is one.
Property LayerLinksRiseToTheLevel(const std::string& level, bool inGroup);
// Every link rises by the rapid gap under `level` alone, no point of the path
// lies above the level, and the path starts and ends at the start point's
// height: a higher level is not reached.
Property LinksRiseByTheRapidGapUnderTheLevel(const std::string& level);
// The tool is a cylinder mill without a holder (nothing above its flutes
// wider than its cutter) and the part is kept off already: the gouge check
// is on, or the passes are cut from the part's own section.
Property CutterAloneKeptOffThePart();
// The flat cuts of every level lie where the first level's do, in plan: the
// part stands nowhere into the contours below their level.
Property LevelsAlikeInPlan();
// The picked contours lie inside the stock's box in plan (on its sides at
// most): the passes, held inside them, reach past no edge of the stock.
Property ContoursWithinTheStock();
// The machined elements are picked profiles alone and both height limits
// are typed: the section level only places the contours, the levels run
// between the limits.
Property ContoursBetweenTypedLimits();
// The faced geometry is the stock and every body of it is a box: its outline
// is the rectangle round it.
Property StockOfBoxes();
// The long working moves run along the longer side of the stock's box.
Property PassesAlongTheLongerSide();
// At every level one closed working section goes round all the others of
// that level: one area to clear a level.
Property OneAreaALevel();
// At every level the tool's disc along the cuts sweeps one piece: no part of
// the level's area apart from another.
Property OneRegionSweptALevel();
// Every link from a level's last cut to the next level's first leaves what
// the tool's disc swept at the level above (crosses what stands there).
Property LevelLinksLeaveTheSweptArea();
// The plain transition type below `transition` (".../Transition/") is the
// work plane: an adaptive clearing's long links run as planned.
Property LongAdaptiveLinksAsPlanned(const std::string& transition);
// Every level is cut in one closed working section.
Property OneCutALevel();
// The first entry (below `approach`, ".../ApproachRetract/") is the start-
// and-end point, the last exit the same, no start or end position of the
// user's, and between the first working section and the last no move
// reaches the Z of the movement level below `level`.
Property LevelMetOnlyOnTheWayInAndOut(const std::string& approach, const std::string& level);
// Every link between working sections stays at or below the level of cuts
// just above the two it joins, or reaches the movement level's Z (below
// `level`, which is not tilted).
Property NoLinkRisesByAGap(const std::string& level);
// The machining's one picked profile is one convex closed polyline and,
// below `tolerances`, arcs are fitted.
Property ConvexPocketOfStraightLines(const std::string& tolerances);
// The machining's area elements are loops apart, and every link from one cut
// to the next either stays in one of them shorter than the out-of-group gap
// below `transition` (".../Transition/") or runs to another, farther than its
// large area gap (`far`) or no farther: no link between groups, and every
// link to another area the large (or the small) one.
Property LinksInAnAreaShortAndToAnother(const std::string& transition, bool far);
// The layer links below `transition` (".../Transition/") are the work
// plane's, the direct way.
Property LayerLinksTheDirectWay(const std::string& transition);

struct StrategySweepCase {
    const char* example;    // folder under examples/
    const char* machining;  // the machining of that example
    // Values set in the example's machining first, where a parameter only
    // shows on a particular document ("@name": a member of the machining itself).
    nlohmann::json set = nlohmann::json::object();
    const char* variant = nullptr;  // names a second case of the same machining
    // Where set, only the parameters below these prefixes are tried (a case
    // that shows a few values on its own document; "*/..." names the path
    // below any top group, the auxiliary groups being named apart in each
    // strategy family).
    std::vector<const char*> only = {};
    // Values in use that change nothing on this document, and why.
    std::vector<Unseen> unseen = {};
    // Only `make sweep` runs the case (tests/support/Sweeps.h); the suite runs the others.
    bool sweepOnly = false;
};

// A document of one machining a family's generator draws, for the strategy
// of an example's machining.
struct GeneratedSweepDocument {
    const char* example;  // the strategy's example machining
    const char* machining;
    std::string name;     // "turned_part_seed7"
    std::string id;       // the machining in the document
    // Writes the files the document refers to into the folder and gives the
    // document, holding that machining alone.
    std::function<nlohmann::json(const std::filesystem::path&)> write;
    std::vector<Unseen> unseen = {};
    bool sweepOnly = false;
};

// Values of a strategy that fail the sweep on some of its documents today,
// for other changes to mend: the suite leaves them unjudged (and says so),
// `make sweep` judges them with everything else, so that they fail there
// until mended. Listed in tests/e2e/sweep-known-faults.tsv, a line each:
// the strategy as the sweeps name it ("shaft_rough"), the document's name in
// the sweep ("example", "turned_part_seed1"), the value's path and what is
// wrong.
struct KnownFault {
    std::string strategy, document, path, fault;
};
const std::vector<KnownFault>& KnownSweepFaults();
const KnownFault* KnownSweepFault(const std::string& strategy, const std::string& document, const std::string& path);

// The cases of each family, in the order they run.
std::vector<StrategySweepCase> MillingSweepCases();
std::vector<StrategySweepCase> HoleMakingSweepCases();
std::vector<StrategySweepCase> TurningSweepCases();
std::vector<GeneratedSweepDocument> MillingGeneratedDocuments();
std::vector<GeneratedSweepDocument> TurningGeneratedDocuments();

// A movement level's orientation turned 10 degrees about X, then 10 degrees
// about Y, under the group `level` ("AuxiliaryTransformation/MovementLevel/").
nlohmann::json TiltedLevel(const std::string& level);

}  // namespace Kavri::Testing
