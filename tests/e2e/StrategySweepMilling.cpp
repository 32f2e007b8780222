// The milling machinings of the strategy parameter sweep.

#include "MeshSweep.h"
#include "PocketSolidSweep.h"
#include "StrategySweep.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Kavri::Testing {

using nlohmann::json;

namespace {

// The machining started from a start position of its own, low over the part
// (its height taken from the part, not from the entry kind): the entry kinds,
// the exit as the entry and the start position's values show.
json FromStartPosition(const std::string& auxiliary) {
    const std::string group = auxiliary + "/EntryAndExit/ApproachRetract/";
    return {{group + "StartPosUse", true}, {group + "StartPosX", 10}, {group + "StartPosY", -20},
            {group + "InheritedStartPosZ", false}};
}

// One area element, the common border of the machined area.
json CommonArea(const char* profile) {
    return json::array({{{"Element", {{"object", profile}}}, {"IsCommon", true}}});
}

// The mould's left half as the common area border, the limits' totals
// (which count) typed apart from their offsets, and the movement level typed
// 100 mm high and tilted.
json MouldAreaLimitsAndLevel() {
    json set = TiltedLevel("AuxiliaryTransformation/MovementLevel/");
    set["AuxiliaryTransformation/MovementLevel/InheritedZ"] = false;
    set["AuxiliaryTransformation/MovementLevel/Z"] = 100;
    set["Geometry/AreaElements"] = CommonArea("mould-left");
    set["Geometry/MinZ/Numeric"] = 5;
    set["Geometry/MinZ/TotalOffset"] = 30;
    set["Geometry/MaxZ/Numeric"] = 40;
    set["Geometry/MaxZ/TotalOffset"] = 45;
    return set;
}

// What the cases of an area border, typed limits and a tilted level try.
const std::vector<const char*> kAreaLimitsAndLevel = {"Geometry/CommonBorder", "Geometry/MaxZ/TotalOffsetMode",
                                                      "Geometry/MinZ/TotalOffsetMode", "*/MovementLevel/SafetyZoneMode"};

// The first entry from the clearance plane, the movement level tilted or not.
json EnteredFromTheClearancePlane(const std::string& auxiliary, bool tilted = false) {
    json set = tilted ? TiltedLevel(auxiliary + "/MovementLevel/") : json::object();
    set[auxiliary + "/EntryAndExit/ApproachRetract/FirstEntry"] = 4;
    return set;
}

// What the clearance plane takes: its gaps, and (tilted) whether it is a plane or a point.
const std::vector<const char*> kClearancePlaneGaps = {"*/MovementLevel/SafetyMovementGap",
                                                      "*/MovementLevel/SafetyZoneGap"};
const std::vector<const char*> kClearancePlaneMode = {"*/MovementLevel/SafetyZoneMode"};

// The slope's edge with its links rising 5 mm by the rapid gap, and values of its own.
json SlopeLinksAtTheRapidGap(json set = json::object()) {
    set["ProfileAuxiliaryTransformation/MovementLevel/RapidMovementGap"] = 5;
    return set;
}

// A level plane and a point level are one where the level is not tilted.
Unseen LevelMode(const std::string& auxiliary) {
    return {auxiliary + "/MovementLevel/SafetyZoneMode", LevelNotTilted(auxiliary + "/MovementLevel/")};
}

// The strategy makes an automatic exit the start-and-end point the entry is.
Unseen ExitAsEntry(const std::string& auxiliary) {
    const std::string approach = auxiliary + "/EntryAndExit/ApproachRetract/";
    return {approach + "LastExit", AutomaticExitIsTheEntry(approach)};
}

// A limit taken from an element with its total offset worked out from the number.
Unseen TotalModeOf(const std::string& group) { return {group + "TotalOffsetMode", TotalWorkedOutFromTheNumber(group)}; }

// The start point and the clearance plane both lie under where the path is entered.
Unseen EntryUnderThePath(const std::string& auxiliary) {
    const std::string approach = auxiliary + "/EntryAndExit/ApproachRetract/";
    return {approach + "FirstEntry", EnteredAboveStartPointAndLevel(approach, auxiliary + "/MovementLevel/")};
}

// What of the slope's edge, as the example has it, keeps values in use from
// showing: one straight edge followed in two layers of two passes, a layer's
// passes one group, the links 20.2 mm long rising by the rapid gap (the one
// to the next layer right to the level), no area elements, the global
// allowance 0 as the others, and nothing above the flutes near the block.
std::vector<Unseen> SlopeExampleUnseen() {
    const std::string aux = "ProfileAuxiliaryTransformation/", level = aux + "MovementLevel/",
                      leads = aux + "ExtLeadInOut/", transition = aux + "Transition/";
    const Property farLayerLinks = LayerLinksLongerThanTheGap(transition + "LayerOutGroupMinDistance");
    return {LevelMode("ProfileAuxiliaryTransformation"),
            ExitAsEntry("ProfileAuxiliaryTransformation"),
            {"Geometry/AxisProjection", NoAreaElements()},
            {"Geometry/CollisionControl", ToolAboveItsFlutesMeetsNothing()},
            {"Geometry/PartAllowance", OneAllowanceEitherWay()},
            {leads + "IsBetweenLayersLead", farLayerLinks},
            {leads + "BetweenLayersLead", farLayerLinks},
            {transition + "LayerInGroup", farLayerLinks},
            {transition + "LayerOutGroupMinDistance", LayerLinksAlike(aux)},
            {transition + "LayerOutGroupTransitionType", LayerLinksRiseToTheLevel(level, false)},
            {leads + "IsLargeAreaLead", PassesOfALayerOneGroup()},
            {leads + "LargeAreaLead", PassesOfALayerOneGroup()},
            {transition + "AreaLarge", PassesOfALayerOneGroup()},
            {level + "SafetyMovementGap", LinksRiseByTheRapidGapUnderTheLevel(level)},
            {level + "SafetyZoneGap", LinksRiseByTheRapidGapUnderTheLevel(level)},
            {"Strategy/ArcFitTolerance", StraightCuts("Strategy/")},
            {"Strategy/ArcInterpolation", StraightCuts("Strategy/")},
            {"Strategy/CutTolerance", StraightCuts("Strategy/")},
            {"Strategy/OrderSlices", OneDriveEdge()}};
}

// The same edge pass by pass: every link runs to another layer (within a
// pass, or up to the next pass's top layer), none between passes on a layer;
// those within a pass rise right to the level.
std::vector<Unseen> SlopeByPassUnseen() {
    const std::string aux = "ProfileAuxiliaryTransformation/", level = aux + "MovementLevel/",
                      leads = aux + "ExtLeadInOut/", transition = aux + "Transition/";
    std::vector<Unseen> unseen = SlopeExampleUnseen();
    std::erase_if(unseen, [&](const Unseen& u) {
        return u.prefix.starts_with(leads + "IsBetweenLayersLead") || u.prefix.starts_with(leads + "BetweenLayersLead") ||
               u.prefix.starts_with(transition + "LayerInGroup") || u.prefix.starts_with(transition + "LayerOutGroupTransitionType");
    });
    for (const char* lead : {"IsSmallAreaLead", "SmallAreaLead"}) unseen.push_back({leads + lead, NoLinkOnALayer()});
    unseen.push_back({transition + "AreaSmall", NoLinkOnALayer()});
    unseen.push_back({transition + "LayerInGroupTransitionType", LayerLinksRiseToTheLevel(level, true)});
    return unseen;
}

// What keeps the slope's transitions from showing on the rows that show
// the others: no link of the kind, the small and large layer links alike,
// a clearance area that is the plane.
std::vector<Unseen> SlopeTransitionsUnseen(bool byPass, bool oneLayer) {
    const std::string aux = "ProfileAuxiliaryTransformation/", transition = aux + "Transition/";
    std::vector<Unseen> unseen = {{transition + "AreaLarge", PassesOfALayerOneGroup()},
                                  {transition + "LayerOutGroupMinDistance", LayerLinksAlike(aux)}};
    if (oneLayer) {
        unseen = {{transition + "Layer", NoLinkToAnotherLayer()},
                  {transition + "AreaSmall", PassLinksLongerThanTheGap(transition + "AreaLargeMinDistanceValue")}};
    } else if (byPass) {
        unseen.push_back({transition + "AreaSmall", NoLinkOnALayer()});
    } else {
        unseen.push_back({transition + "LayerInGroup", LayerLinksLongerThanTheGap(transition + "LayerOutGroupMinDistance")});
    }
    return unseen;
}

// The one-way raster's links to the next raster line run back across the
// mould: none takes the leads within a group.
Unseen RasterLinesLinkedFar() {
    return {"AuxiliaryTransformation/ExtLeadInOut/IsWithinGroupLead",
            OneWayRasterLinkedFar("AuxiliaryTransformation/Transition/OutGroupMinDistance")};
}

// What of the two-axis rough's passes and links a pocket leaves without
// effect, each where the pocket's path or drawing is so: one area a level
// (the priority, the links between areas), one pass a level (its order,
// form, spacing and profile pass), nothing at the clearance plane between
// the first cut and the last (the level's height, tilt and gaps), no link
// up by a gap (where the gap is measured from), a convex pocket drawn in
// straight lines (the cut tolerance), the cut tolerance finer than half the
// arc fit's (which bounds the arcs then), layer links the direct way (a
// movement type the conversion writes nothing for leaves them so).
std::vector<Unseen> PocketPassesAndLinksUnseen() {
    const std::string aux = "AuxiliaryTransformations/", level = aux + "MovementLevel/",
                      transition = aux + "Transition/", tolerances = "Strategy/ToleranceParams/";
    const Property onLevel = LevelMetOnlyOnTheWayInAndOut(aux + "EntryAndExit/ApproachRetract/", level);
    std::vector<Unseen> unseen = {
        {"Strategy/MachiningPriority", OneAreaALevel()},
        {transition + "AreaTransitionType", OneAreaALevel()},
        {transition + "AreaMovementType", OneAreaALevel()},
        {level + "InheritedZ", onLevel},
        {level + "Orientation/", onLevel},
        {level + "SafetyMovementGap", onLevel},
        {level + "SafetyZoneGap", onLevel},
        {level + "WorkingMovementGap", NoLinkRisesByAGap(level)},
        {tolerances + "CutTolerance", ConvexPocketOfStraightLines(tolerances)},
        {tolerances + "ArcFitTolerance", ArcsWithinTheCutTolerance(tolerances)},
        {transition + "LayerMovementType", LayerLinksTheDirectWay(transition)},
    };
    for (const char* one : {"Strategy/MachiningOrder", "Strategy/Zigzag", "Strategy/PassForm",
                            "Strategy/MaxStepoverDistance", "Strategy/UseAdditionalProfilePass"})
        unseen.push_back({one, OneCutALevel()});
    return unseen;
}

// The leads of links between areas, where each level is one region.
std::vector<Unseen> AreaLeadsOfOneRegion() {
    std::vector<Unseen> unseen;
    for (const char* lead : {"IsLargeAreaLead", "IsSmallAreaLead", "LargeAreaLead", "SmallAreaLead"})
        unseen.push_back({std::string("AuxiliaryTransformation/ExtLeadInOut/") + lead, OneRegionALevel()});
    return unseen;
}

// The plunge's links all short of the gaps between groups and to another
// pass (where they are), or the plunges along a pass closer than the gap
// between groups, and the small and the large link to another pass of one
// kind; and its layer links from the start point's height, which is the
// movement level's.
std::vector<Unseen> PlungePassAndLayerLinksUnseen() {
    const std::string aux = "AuxiliaryTransformation/", transition = aux + "Transition/";
    return {{transition + "AreaLarge", LinksShorterThanTheGap(transition + "AreaLargeExtMinDistance")},
            {transition + "AreaLargeExtMinDistance", AreaLinksAlike(transition)},
            {transition + "OutGroup", LinksShorterThanTheGap(transition + "OutGroupMinDistance")},
            {transition + "OutGroup", StepWithinTheGap("Strategy/StepAlongTrajectory", transition + "OutGroupMinDistance")},
            {transition + "LayerTransitionType", StartsAtTheLevel(aux + "MovementLevel/")}};
}

// The plunge's links as above, every link from one plunge to the next longer
// than the gap between areas: no pass link counts small (the cases set the
// gap so that the sweep's change of its share leaves them so).
std::vector<Unseen> PlungePassLinksLargeUnseen() {
    const std::string transition = "AuxiliaryTransformation/Transition/";
    std::vector<Unseen> unseen = PlungePassAndLayerLinksUnseen();
    std::erase_if(unseen, [&](const Unseen& u) { return u.prefix == transition + "AreaLarge"; });
    const Property longer = LinksLongerThanTheGap(transition + "AreaLargeExtMinDistance");
    unseen.push_back({transition + "AreaSmall", longer});
    unseen.push_back({transition + "AreaLargeExtMinDistancePercent", longer});
    return unseen;
}

// What of the mould's machinings, as the example has them, keeps values in
// use from showing: the whole part roughed or finished without area elements
// by a tool without a holder, the level flat and never reached, one region a
// level, the links short, the first entry automatic or from the start point's
// inherited height.
std::vector<Unseen> MouldExampleUnseen(const std::string& machining) {
    const std::string aux = "AuxiliaryTransformation/", level = aux + "MovementLevel/",
                      transition = aux + "Transition/", leads = aux + "ExtLeadInOut/";
    const Property shortLinks = LinksShorterThanTheGap(transition + "OutGroupMinDistance");
    std::vector<Unseen> unseen = {
        {"Geometry/CommonBorder", NoAreaElements()},
        {aux + "EntryAndExit/ApproachRetract/LastExit", ExitsAsItEnters(aux + "EntryAndExit/")},
        {level + "SafetyZoneMode", LevelNotTilted(level)},
        {transition + "OutGroup", shortLinks},
    };
    const auto add = [&unseen](std::vector<Unseen> more) { unseen.insert(unseen.end(), more.begin(), more.end()); };
    if (machining != "finish-cusp-offsets")
        add({{"Geometry/GougeCheck", WholePartWithoutHolder()}, {"Geometry/CollisionControl", WholePartWithoutHolder()}});
    // The reliefs: one area a level, whose rings are linked alike within and
    // between groups; the holder checked, where it comes near nothing the
    // check changes nothing.
    if (machining == "rough-offsets")
        add({{transition + "AreaTransitionType", OneAreaALevel()},
             {"Strategy/MachiningPriority", OneAreaALevel()},
             {transition + "OutGroupMinDistance", GroupsLinkedAlike(transition)},
             {"Geometry/GougeCheck", WholePartMachined()},
             {"Geometry/CollisionControl", ToolAboveItsFlutesMeetsNothing()}});
    if (machining == "rough-offsets")
        add({{"Geometry/PointContact", NoAreaElements()},
             {level + "SafetyZoneGap", BelowTheClearancePlane(level)},
             {transition + "AreaTransitionType", OneRegionALevel()},
             {"Strategy/MachiningPriority", OneRegionALevel()},
             {"Strategy/ToleranceParams/ArcFitTolerance", ArcsWithinTheCutTolerance("Strategy/ToleranceParams/")}});
    if (machining == "finish-cusp-offsets")
        add({{"Geometry/PointContact", NoAreaElements()},
             {level + "InheritedZ", BelowTheClearancePlane(level)},
             {level + "Orientation/", BelowTheClearancePlane(level)},
             {level + "SafetyMovementGap", BelowTheClearancePlane(level)},
             {level + "SafetyZoneGap", BelowTheClearancePlane(level)},
             {leads + "IsBetweenGroupsLead", shortLinks},
             {transition + "AreaLarge", OneRegionALevel()},
             {transition + "AreaSmall", OneRegionALevel()},
             {"Strategy/ArcFitTolerance", ArcsWithinTheCutTolerance("Strategy/")}});
    if (machining == "finish-cusp-offsets") add(AreaLeadsOfOneRegion());
    if (machining == "plunge-rough")
        add({{aux + "LeadInOut/LeadIn/Length", LeadSectionsOn(aux + "LeadInOut/")},
             {aux + "LeadInOut/LeadOut/Length", LeadSectionsOn(aux + "LeadInOut/")}});
    if (machining == "plunge-rough") add(PlungePassAndLayerLinksUnseen());
    return unseen;
}
}  // namespace

std::vector<StrategySweepCase> MillingSweepCases() {
    return {
    {"milling", "pocket-offsets", json::object(), nullptr, {},
     [] {
         std::vector<Unseen> unseen = {LevelMode("AuxiliaryTransformations"), ExitAsEntry("AuxiliaryTransformations"),
                                       EntryUnderThePath("AuxiliaryTransformations"), TotalModeOf("Geometry/MinZ/"),
                                       TotalModeOf("Geometry/SectionLevel/"),
                                       {"Geometry/CollisionControl", CutterAloneKeptOffThePart()},
                                       {"Geometry/SectionLevel/Numeric", PocketsAlikeUpToTwiceTheOffset("Geometry/SectionLevel/")}};
         for (Unseen& u : PocketPassesAndLinksUnseen()) unseen.push_back(std::move(u));
         return unseen;
     }()},
    // Arcs given by width a size apart from the one by share: the switch between them shows.
    {"milling", "face-stock",
     {{"AuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"AuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     nullptr, {},
     {LevelMode("AuxiliaryTransformation"), ExitAsEntry("AuxiliaryTransformation"),
      {"Geometry/ShapeBorder", StockOfBoxes()}, {"Strategy/AutomaticOrientation", PassesAlongTheLongerSide()}}},
    {"milling", "slope-edge",
     {{"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     nullptr, {}, SlopeExampleUnseen()},
    // Each pass's layers in turn: the links between layers of one pass show.
    {"milling", "slope-edge",
     {{"Strategy/OrderPasses", 1},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth", 7},
      {"ProfileAuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth", 7}},
     "by_pass", {}, SlopeByPassUnseen()},
    {"mould", "rough-offsets", json::object(), nullptr, {}, MouldExampleUnseen("rough-offsets")},
    // A wider stepover than the example's: the same kind of passes, in a tenth of the time.
    {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", 4}}, nullptr, {}, MouldExampleUnseen("finish-cusp-offsets")},
    {"mould", "plunge-rough", json::object(), nullptr, {}, MouldExampleUnseen("plunge-rough")},
    // The ramp of each type, its bounds and its angle or pitch, where an
    // allowance leaves little room round the islands: the ramps shrink from
    // their largest towards their smallest size.
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 3},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxDiameterPercent", 95},
      {"Geometry/GlobalOffset", 5}},
     "helical_ramp", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 3},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInIsPitch", true},
      {"AuxiliaryTransformations/ExtLeadInOut/IsLeadInMaxDiameterPercent", false},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxDiameterValue", 9},
      {"Geometry/GlobalOffset", 5}},
     "helical_ramp_by_pitch", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 4},
      {"AuxiliaryTransformations/ExtLeadInOut/LeadInMaxLengthPercent", 95},
      {"Geometry/GlobalOffset", 5}},
     "zigzag_ramp", {"*/ExtLeadInOut/"}},
    {"milling", "pocket-offsets", {{"AuxiliaryTransformations/ExtLeadInOut/LeadInType", 5}}, "profile_ramp",
     {"*/ExtLeadInOut/"}},
    // A depth step that does not divide the pocket's 12 mm: the step fixed
    // cuts 5, 5 and 2 mm, the layers locked three equal ones (the example's
    // 4 mm gives three 4 mm layers either way).
    {"milling", "pocket-offsets", {{"Strategy/DepthStep", 5}}, "step_not_dividing_the_depth",
     {"Strategy/CalculateByDepth"}},
    // The movement level typed 60 mm high and tilted: the clearance plane runs
    // through the level's point along its orientation, a point level keeps it flat.
    {"milling", "face-stock", [] {
         json set = TiltedLevel("AuxiliaryTransformation/MovementLevel/");
         set["AuxiliaryTransformation/MovementLevel/InheritedZ"] = false;
         set["AuxiliaryTransformation/MovementLevel/Z"] = 60;
         set["AuxiliaryTransformation/ExtLeadInOut/LeadInCommon/ArcWidth"] = 7;
         set["AuxiliaryTransformation/ExtLeadInOut/LeadOutCommon/ArcWidth"] = 7;
         return set;
     }(),
     "tilted_level", {},
     [] {
         // The level typed: whether it is inherited and the gaps it is worked
         // out with have nothing to act on.
         const std::string level = "AuxiliaryTransformation/MovementLevel/";
         const Property typed =
             LevelTypedAndPlacedByNothing(level, "AuxiliaryTransformation/EntryAndExit/ApproachRetract/");
         return std::vector<Unseen>{ExitAsEntry("AuxiliaryTransformation"),
                                    {level + "InheritedZ", typed},
                                    {level + "SafetyMovementGap", typed},
                                    {level + "SafetyZoneGap", typed},
                                    {"Geometry/ShapeBorder", StockOfBoxes()},
                                    {"Strategy/AutomaticOrientation", PassesAlongTheLongerSide()}};
     }()},
    {"milling", "pocket-offsets", FromStartPosition("AuxiliaryTransformations"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"milling", "face-stock", FromStartPosition("AuxiliaryTransformation"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"milling", "slope-edge", FromStartPosition("ProfileAuxiliaryTransformation"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "rough-offsets", FromStartPosition("AuxiliaryTransformation"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "finish-cusp-offsets", FromStartPosition("AuxiliaryTransformation"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    {"mould", "plunge-rough", FromStartPosition("AuxiliaryTransformation"), "start_position",
     {"*/EntryAndExit/ApproachRetract/"}},
    // The mould's two ends as the machined area (see FurnishTheExample):
    // each offset level falls apart into a loop at either end, and the links
    // between them, longer than the tool's diameter, leave the surface: the
    // large area's leads and the rapid gap they cross at show. The links stay
    // under the clearance plane, and none runs between groups or to a near area.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Geometry/AreaElements", CommonArea("mould-ends")}}, "links_over_the_part", {"*/ExtLeadInOut/", "*/MovementLevel/"},
     [] {
         const std::string aux = "AuxiliaryTransformation/", level = aux + "MovementLevel/", leads = aux + "ExtLeadInOut/";
         const Property apart = LinksInAnAreaShortAndToAnother(aux + "Transition/", true);
         return std::vector<Unseen>{{leads + "IsBetweenGroupsLead", apart},
                                    {leads + "IsSmallAreaLead", apart},
                                    {leads + "SmallAreaLead", apart},
                                    {level + "SafetyMovementGap", BelowTheClearancePlane(level)},
                                    {level + "SafetyZoneGap", BelowTheClearancePlane(level)},
                                    {level + "SafetyZoneMode", LevelNotTilted(level)}};
     }()},
    // The raster in two layers: the large links between layers leave the
    // surface and take their own leads; the link to the next layer, across
    // the mould, is never the small one.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/PassForm", 0}, {"Strategy/Layers/LayersNumber", 2}}, "raster_in_layers", {"*/ExtLeadInOut/"},
     [] {
         const Property far = LayersInTurnLinkedFar("Strategy/Layers/LayersNumber",
                                                    "AuxiliaryTransformation/Transition/LayerOutGroupExtMinDistanceValue");
         return std::vector<Unseen>{{"AuxiliaryTransformation/ExtLeadInOut/IsBetweenLayersLead", far},
                                    {"AuxiliaryTransformation/ExtLeadInOut/BetweenLayersLead", far},
                                    RasterLinesLinkedFar()};
     }()},
    // A clamp in the passes' way (see FurnishTheExample): the fixture and its safe gap show.
    {"milling", "pocket-offsets", json::object(), "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"milling", "slope-edge", json::object(), "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "rough-offsets", json::object(), "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", 4}, {"Geometry/UseFixture", true}}, "clamped",
     {"Geometry/UseFixture", "Geometry/SafeGap"}},
    {"mould", "plunge-rough", json::object(), "clamped", {"Geometry/UseFixture", "Geometry/SafeGap"}},
    // The pocket given by the block's outline: its passes at every level meet
    // the block round the pocket unless the gouge or collision check keeps
    // them off it.
    {"milling", "pocket-offsets",
     {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", json::parse(R"([{"object": "block-outline"}])")}},
     "by_the_outline", {"Geometry/GougeCheck", "Geometry/CollisionControl"}},
    // Two of the mould's faces roughed: the levels keep off its other faces
    // only while the gouge or collision check is on.
    {"mould", "rough-offsets",
     {{"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"body": "mould", "face": 2}, {"body": "mould", "face": 3}])")}},
     "two_faces", {"Geometry/GougeCheck", "Geometry/CollisionControl"}},
    // A common area border across the pocket, the limits' totals typed apart
    // from their offsets and the movement level tilted: the border's side,
    // which of a limit's two values counts and the level's plane or point show.
    {"milling", "pocket-offsets", [] {
         json set = TiltedLevel("AuxiliaryTransformations/MovementLevel/");
         set["AuxiliaryTransformations/MovementLevel/InheritedZ"] = false;
         set["AuxiliaryTransformations/MovementLevel/Z"] = 60;
         set["Geometry/AreaElements"] = CommonArea("pocket-left");
         // The floor typed as a height of its own, the total 5 mm above it.
         set["Geometry/MinZ/Geometry"] = nullptr;
         set["Geometry/MinZ/Numeric"] = -10;
         set["Geometry/MinZ/TotalOffset"] = -5;
         set["Geometry/MaxZ/Numeric"] = 0;
         set["Geometry/MaxZ/TotalOffset"] = 1;
         return set;
     }(),
     "area_limits_tilted_level", kAreaLimitsAndLevel},
    // The movement level typed 15 mm over the block's top (the machining's
    // origin) and tilted over the slope's edge: the links rise by their 20 mm
    // rapid gap under its plane, but only to its height where the level is a
    // point, so its plane or point shows (60 mm high, neither is reached).
    {"milling", "slope-edge", [] {
         json set = TiltedLevel("ProfileAuxiliaryTransformation/MovementLevel/");
         set["ProfileAuxiliaryTransformation/MovementLevel/InheritedZ"] = false;
         set["ProfileAuxiliaryTransformation/MovementLevel/Z"] = 15;
         return set;
     }(),
     "tilted_level", {"*/MovementLevel/SafetyZoneMode"}},
    // The mould's machinings with a common area border round the mould, the
    // limits' totals typed apart from their offsets and the movement level
    // tilted (as the pocket's above).
    // Their links rise by the rapid gap and stay under the level, 100 mm high:
    // whether it is a plane or a point shows on none of them.
    {"mould", "rough-offsets", MouldAreaLimitsAndLevel(), "area_limits_tilted_level", kAreaLimitsAndLevel,
     {{"AuxiliaryTransformation/MovementLevel/SafetyZoneMode", BelowTheClearancePlane("AuxiliaryTransformation/MovementLevel/")}}},
    {"mould", "finish-cusp-offsets", [] {
         json set = MouldAreaLimitsAndLevel();
         set["Strategy/MaxStepover"] = 4;
         return set;
     }(),
     "area_limits_tilted_level", kAreaLimitsAndLevel,
     {{"AuxiliaryTransformation/MovementLevel/SafetyZoneMode", BelowTheClearancePlane("AuxiliaryTransformation/MovementLevel/")}}},
    // The plunge's limits count by their totals, typed apart from the offsets.
    {"mould", "plunge-rough", [] {
         json set = MouldAreaLimitsAndLevel();
         set["Geometry/MinZ/TotalOffsetMode"] = true;
         set["Geometry/MinZ/TotalOffset"] = 24;
         set["Geometry/MaxZ/TotalOffsetMode"] = true;
         set["Geometry/MaxZ/TotalOffset"] = 43;
         return set;
     }(),
     "area_limits_tilted_level",
     {"Geometry/CommonBorder", "Geometry/MaxZ/", "Geometry/MinZ/", "*/MovementLevel/SafetyZoneMode"},
     {{"AuxiliaryTransformation/MovementLevel/SafetyZoneMode", BelowTheClearancePlane("AuxiliaryTransformation/MovementLevel/")}}},
    // The pocket's outline followed, its corner arcs and islands: the chords
    // the cut tolerance gives and the order of the curves' layers show.
    {"milling", "slope-edge", {{"Geometry/Elements", json::array({{{"Element", {{"object", "pocket-outline"}}}}})}}, "pocket_outline", {"Strategy/CutTolerance", "Strategy/OrderSlices"}},
    // The driving plane's total typed apart from its offset: which of the
    // two counts shows.
    {"milling", "face-stock", {{"Geometry/DrivingPlane/TotalOffset", 1}}, "driving_plane_total",
     {"Geometry/DrivingPlane/TotalOffsetMode"}},
    // Entered from the clearance plane (the example's entry is from the
    // start point's height, and its links keep to the rapid gap), its level
    // tilted or not: the gaps the clearance plane stands at and its plane or
    // point show.
    {"milling", "slope-edge", EnteredFromTheClearancePlane("ProfileAuxiliaryTransformation"), "entered_from_the_clearance_plane", kClearancePlaneGaps},
    {"milling", "slope-edge", EnteredFromTheClearancePlane("ProfileAuxiliaryTransformation", true), "entered_from_a_tilted_clearance_plane", kClearancePlaneMode},
    {"mould", "rough-offsets", EnteredFromTheClearancePlane("AuxiliaryTransformation"), "entered_from_the_clearance_plane", kClearancePlaneGaps},
    {"mould", "rough-offsets", EnteredFromTheClearancePlane("AuxiliaryTransformation", true), "entered_from_a_tilted_clearance_plane", kClearancePlaneMode},
    {"mould", "finish-cusp-offsets",
     [] {
         json set = EnteredFromTheClearancePlane("AuxiliaryTransformation");
         set["Strategy/MaxStepover"] = 4;
         return set;
     }(),
     "entered_from_the_clearance_plane", kClearancePlaneGaps},
    {"mould", "finish-cusp-offsets",
     [] {
         json set = EnteredFromTheClearancePlane("AuxiliaryTransformation", true);
         set["Strategy/MaxStepover"] = 4;
         return set;
     }(),
     "entered_from_a_tilted_clearance_plane", kClearancePlaneMode},
    // No lead sections (both lengths 0): a length set splits each plunge's
    // approach and retract into lead sections of their own, the lead-out at
    // the plunge feed.
    {"mould", "plunge-rough",
     {{"AuxiliaryTransformation/LeadInOut/LeadIn/Length", 0}, {"AuxiliaryTransformation/LeadInOut/LeadOut/Length", 0}},
     "no_lead_sections", {"*/LeadInOut/"}},
    // The cavity's floor finished alone: the ball keeps off the fillets round
    // it only while the gouge or collision check is on.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4},
      {"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"Element": {"body": "mould", "face": 8}}])")}},
     "cavity_floor", {"Geometry/GougeCheck", "Geometry/CollisionControl"}},
    // The path over the slope in a wide chuck (see FurnishTheExample): the
    // holder keeps off the block's top beside the slope only while the
    // collision check is on.
    {"milling", "slope-edge",
     {{"Geometry/Elements", json::array({{{"Element", {{"object", "slope-crossing"}}}}})},
      {"Geometry/MachiningSide", "Center"}},
     "holder_over_the_slope", {"Geometry/CollisionControl"}},
    // The cavity plunged with a short mill in a wide chuck (see
    // FurnishTheExample): the lower layers keep the holder off the rim only
    // while the collision check is on.
    {"mould", "plunge-rough", json::object(), "holder_over_the_rim", {"Geometry/CollisionControl"}},
    // The links between the mould's two ends counted small: the small
    // area's leads show.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Geometry/AreaElements", CommonArea("mould-ends")},
      {"AuxiliaryTransformation/Transition/AreaLargeMinDistanceValue", 200}},
     "links_between_near_areas", {"*/ExtLeadInOut/"},
     [] {
         const std::string leads = "AuxiliaryTransformation/ExtLeadInOut/";
         const Property near = LinksInAnAreaShortAndToAnother("AuxiliaryTransformation/Transition/", false);
         return std::vector<Unseen>{{leads + "IsBetweenGroupsLead", near}, {leads + "IsLargeAreaLead", near}, {leads + "LargeAreaLead", near}};
     }()},
    // Links from one offset level to the next longer than a tenth of the
    // tool's diameter count between groups: their leads show (within a group
    // on the example).
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 10}}, "links_between_groups", {"*/ExtLeadInOut/"},
     AreaLeadsOfOneRegion()},
    // The raster in two layers, its links between layers counted small: the
    // small links' leads between layers show, the large ones' have none to
    // take (every link is shorter than 500 mm).
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/PassForm", 0}, {"Strategy/Layers/LayersNumber", 2},
      {"AuxiliaryTransformation/Transition/LayerOutGroupExtMinDistanceValue", 500}},
     "raster_in_layers_linked_near", {"*/ExtLeadInOut/"},
     [] {
         const Property near = LinksWithinTheGap("AuxiliaryTransformation/Transition/LayerOutGroupExtMinDistanceValue");
         return std::vector<Unseen>{{"AuxiliaryTransformation/ExtLeadInOut/IsBetweenLayersGroupLead", near},
                                    {"AuxiliaryTransformation/ExtLeadInOut/BetweenLayersGroupLead", near},
                                    RasterLinesLinkedFar()};
     }()},
    // The first lead-in from a point of the user's beside the mould's back
    // right corner, its height not typed: inherited, the lowest a lead may
    // start at, else the document's 0 mm. Inside first, the last lead-out to
    // such a point.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"AuxiliaryTransformation/ExtLeadInOut/FirstLeadInType", 6},
      {"AuxiliaryTransformation/ExtLeadInOut/FirstLeadIn/X", 125}, {"AuxiliaryTransformation/ExtLeadInOut/FirstLeadIn/Y", 95}},
     "first_lead_from_the_users_point", {"*/ExtLeadInOut/FirstLeadInInheritedZ"}},
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/InitialMachiningPosition", 0},
      {"AuxiliaryTransformation/ExtLeadInOut/LastLeadOutType", 6},
      {"AuxiliaryTransformation/ExtLeadInOut/LastLeadOut/X", 125}, {"AuxiliaryTransformation/ExtLeadInOut/LastLeadOut/Y", 95}},
     "last_lead_to_the_users_point", {"*/ExtLeadInOut/LastLeadOutInheritedZ"}},
    // The slope's edge pass by pass on one layer: the link from one pass to
    // the next on the layer leaves its group, and the large area's leads show.
    {"milling", "slope-edge", {{"Strategy/OrderPasses", 1}, {"Strategy/LayersNumber", 1}}, "passes_on_one_layer",
     {"*/ExtLeadInOut/LargeAreaLead", "*/ExtLeadInOut/IsLargeAreaLead"}},
    // Entered from the work plane: the layer the plunges' first entry rises
    // over, the previous or the current one, shows.
    {"mould", "plunge-rough", {{"AuxiliaryTransformation/EntryAndExit/ApproachRetract/FirstEntry", 2}}, "entered_from_the_work_plane", {"*/MovementLevel/WorkingMovementGap"}},
    // The faced material's upper limit typed above the stock: the movement
    // level stands over it, and which of its two values counts shows.
    {"milling", "face-stock", {{"Geometry/MaxZ/TotalOffsetMode", false}, {"Geometry/MaxZ/Numeric", 40}}, "raised_upper_limit", {"Geometry/MaxZ/"}},
    // A cut tolerance coarser than the arc fit's: the arcs fitted within the
    // smaller of the two, the arc fit tolerance shows.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/CutTolerance", 0.4}, {"Strategy/ArcFitTolerance", 0.2}}, "coarse_cut_tolerance", {"Strategy/ArcFitTolerance"}},
    // The section level 8 mm above the pocket's floor, where the block's
    // section is another than at the floor: its height shows.
    {"milling", "pocket-offsets", {{"Geometry/SectionLevel/Numeric", 8}}, "section_level_raised",
     {"Geometry/SectionLevel/Numeric"}},
    // The passes typed at 30 degrees, off the block's long side: the automatic
    // orientation, which lays them along it, shows.
    {"milling", "face-stock", {{"Strategy/MachiningAngleInYX", 30}}, "passes_at_an_angle",
     {"Strategy/AutomaticOrientation"}},
    // The block plunged inside a picked closed curve rather than along the
    // part's section: the plunges follow the fill passes at each layer.
    {"mould", "plunge-rough",
     {{"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"object": "cusp-closed-curve"}])")}},
     "inside_a_picked_curve", {"Strategy/StepAlongTrajectory", "Strategy/DepthStep"}},
    // Plunged round the picked closed curve down to 40.8 mm only, where the
    // part's dome stands above the level over part of the band between the
    // curve and the block's sides: the gouge check keeps the plunges off it.
    {"mould", "plunge-rough",
     {{"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"object": "cusp-closed-curve"}])")},
      {"Geometry/MinZ/Numeric", 40.8}, {"Geometry/MinZ/TotalOffset", 40.8}},
     "round_a_picked_curve_over_the_dome", {"Geometry/GougeCheck"}},
    // The pocket's two ends as the machined area (see FurnishTheExample): the
    // offsets fall apart into two regions, cleared level by level across
    // both or each region down through its levels in turn.
    {"milling", "pocket-offsets", {{"Geometry/AreaElements", CommonArea("pocket-ends")}}, "two_regions",
     {"Strategy/MachiningPriority"}},
    // The pocket followed as a profile, the stock standing 2 mm over the
    // block: whether the clearance is kept over the stock or the part shows.
    {"milling", "pocket-offsets", {{"Strategy/StrategyType", "Profile"}}, "as_a_profile", {"Geometry/UseStock"}},
    // The pocket's outline faced, its corners round and its islands inside:
    // the outline itself or the rectangle round it shows.
    {"milling", "face-stock",
     {{"Geometry/SourceGeometry", "UserDefined"},
      {"Geometry/Elements", json::parse(R"([{"object": "pocket-outline"}])")}},
     "pocket_outline", {"Geometry/ShapeBorder"}},
    // The mould's cavity halves apart as the machined area (see
    // FurnishTheExample): cleared level by level across both halves or each
    // half down through its levels in turn.
    {"mould", "rough-offsets", {{"Geometry/AreaElements", CommonArea("mould-halves")}}, "two_regions",
     {"Strategy/MachiningPriority"}},
    // Constant Z within the mould's left half: the tool's centre on the
    // border or its diameter touching it.
    {"mould", "rough-offsets",
     {{"Strategy/Strategies", "ConstantZ"}, {"Geometry/AreaElements", CommonArea("mould-left")}}, "constant_z_in_an_area", {"Geometry/PointContact"}},
    // The finish within the mould's left half: the ball's centre on the
    // border or its diameter touching it.
    {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", 4}, {"Geometry/AreaElements", CommonArea("mould-left")}},
     "in_an_area", {"Geometry/PointContact"}},
    // The pocket's links at the feed through the level above, between levels
    // and between passes apart: their movement types show.
    {"milling", "pocket-offsets",
     {{"AuxiliaryTransformations/Transition/LayerTransitionType", 2},
      {"AuxiliaryTransformations/Transition/AreaTransitionType", 2}},
     "links_at_the_feed", {"*/Transition/"}},
    // The pocket cleared adaptively: the plain transition type and the
    // adaptive links' values are taken. Its area is one piece a level, and
    // each level ends in another room than the next begins in, across an
    // island; the long links run as planned.
    {"milling", "pocket-offsets", {{"Strategy/PassForm", "Adaptive"}}, "adaptive", {"*/Transition/"},
     {{"AuxiliaryTransformations/Transition/AreaTransitionType", OneRegionSweptALevel()},
      {"AuxiliaryTransformations/Transition/LayerTransitionType", LevelLinksLeaveTheSweptArea()},
      {"AuxiliaryTransformations/Transition/AdaptiveMinDistancePercent",
       LongAdaptiveLinksAsPlanned("AuxiliaryTransformations/Transition/")}}},
    // The slope's edge within a window in a plane tilted across it (see
    // FurnishTheExample), seen along Y: the top of the slope is left out,
    // seen from above the whole edge is kept; the projection axis shows.
    {"milling", "slope-edge",
     {{"Geometry/AreaElements", json::array({{{"object", "slope-window"}}})}, {"Geometry/AxisProjection", 1}}, "within_a_tilted_window", {"Geometry/AxisProjection"}},
    // A global allowance of 1 mm, the part's own radial one 0: which of the
    // two the allowance kind takes shows.
    {"milling", "slope-edge", {{"Geometry/GlobalOffset", 1}}, "global_allowance", {"Geometry/PartAllowance"}},
    // The section level given by its height alone, 8 mm above the pocket's
    // floor, its offset from no geometry 7 mm lower: which of the two counts
    // and the height show.
    {"milling", "pocket-offsets",
     {{"Geometry/SectionLevel/Geometry", nullptr}, {"Geometry/SectionLevel/Numeric", -9},
      {"Geometry/SectionLevel/TotalOffsetMode", true}, {"Geometry/SectionLevel/TotalOffset", -2}},
     "section_level_by_its_height", {"Geometry/SectionLevel/TotalOffset"}},
    // The slope's edge with a rapid gap of 5 mm (the example's 20 mm reach the
    // clearance plane): the links by the rapid gap and those to the plane
    // part, between passes on a layer and to the next layer; pass by pass the
    // links between a pass's layers, on one layer those between passes.
    {"milling", "slope-edge", SlopeLinksAtTheRapidGap(), "links_at_the_rapid_gap", {"*/Transition/"}, SlopeTransitionsUnseen(false, false)},
    {"milling", "slope-edge", SlopeLinksAtTheRapidGap({{"Strategy/OrderPasses", 1}}), "links_by_pass_at_the_rapid_gap",
     {"*/Transition/"}, SlopeTransitionsUnseen(true, false)},
    {"milling", "slope-edge", SlopeLinksAtTheRapidGap({{"Strategy/OrderPasses", 1}, {"Strategy/LayersNumber", 1}}), "passes_on_one_layer_at_the_rapid_gap", {"*/Transition/"},
     SlopeTransitionsUnseen(true, true)},
    // The link to the next layer (20.2 mm, off its group) up to the clearance
    // plane while it counts large: the gap it is counted by, 20 mm by
    // the share, 500 mm by the value, shows.
    {"milling", "slope-edge",
     SlopeLinksAtTheRapidGap({{"ProfileAuxiliaryTransformation/Transition/LayerOutGroupTransitionType", 4},
                              {"ProfileAuxiliaryTransformation/Transition/LayerOutGroupMinDistanceValue", 500}}),
     "layer_links_to_the_clearance_plane", {"*/Transition/"},
     [] {
         std::vector<Unseen> unseen = SlopeTransitionsUnseen(false, false);
         // The level follows no zone: the clearance area is the clearance plane.
         unseen.push_back({"ProfileAuxiliaryTransformation/Transition/LayerOutGroupTransitionType",
                           LevelNotTilted("ProfileAuxiliaryTransformation/MovementLevel/")});
         return unseen;
     }()},
    // The plunges 4 mm apart along a pass counted large (past a gap of 1 mm):
    // the links out of the group show; past 3.5 mm, up by the rapid gap, the
    // gap they are counted by shows. Across at one height within a group.
    {"mould", "plunge-rough", {{"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 10}}, "plunges_linked_out_of_group", {"*/Transition/"},
     [] {
         std::vector<Unseen> unseen = PlungePassAndLayerLinksUnseen();
         unseen.push_back({"AuxiliaryTransformation/Transition/OutGroupMinDistance",
                           GroupsLinkedAlike("AuxiliaryTransformation/Transition/")});
         return unseen;
     }()},
    {"mould", "plunge-rough",
     {{"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 35},
      {"AuxiliaryTransformation/Transition/OutGroupTransitionType", 3}},
     "plunges_linked_by_their_gap", {"*/Transition/"}, PlungePassAndLayerLinksUnseen()},
    {"mould", "plunge-rough", {{"AuxiliaryTransformation/Transition/InGroupMovementType", 0}}, "plunges_linked_across", {"*/Transition/"},
     PlungePassAndLayerLinksUnseen()},
    // The links between layers on the work plane, a depth step above each
    // layer: from there what the layer transition sets shows.
    {"mould", "plunge-rough", {{"AuxiliaryTransformation/Transition/LayerTransitionType", 2}}, "layers_linked_on_the_work_plane",
     {"*/Transition/LayerTransitionType"}},
    // The section level's total typed 8 mm above its height: which of the two counts shows.
    {"mould", "plunge-rough", {{"Geometry/SectionLevel/TotalOffset", 30}}, "section_level_by_its_total",
     {"Geometry/SectionLevel/TotalOffsetMode"}},
    // Every link from one plunge to the next, the 1.6 mm one from one pass
    // to the next among them, longer than a gap of 0.12 mm: the pass links
    // count large, and the large link's kind shows. The small and the large
    // link are of one kind, so the gap's mode cannot show here.
    {"mould", "plunge-rough", {{"AuxiliaryTransformation/Transition/AreaLargeExtMinDistancePercent", 1.2}}, "passes_linked_large", {"*/Transition/"},
     PlungePassLinksLargeUnseen()},
    // The same links, the large ones up to the clearance plane, the gap by
    // its value 1,000 mm: counted by that value every pass link is small and
    // rises by the rapid gap, so the gap's mode shows. On a level plane the
    // clearance area is the clearance plane.
    {"mould", "plunge-rough",
     {{"AuxiliaryTransformation/Transition/AreaLargeExtMinDistancePercent", 1.2},
      {"AuxiliaryTransformation/Transition/AreaLargeTransitionType", 4},
      {"AuxiliaryTransformation/Transition/AreaLargeExtMinDistanceValue", 1000}},
     "passes_linked_by_their_gap", {"*/Transition/"},
     [] {
         std::vector<Unseen> unseen = PlungePassLinksLargeUnseen();
         unseen.push_back({"AuxiliaryTransformation/Transition/AreaLargeTransitionType",
                           LevelNotTilted("AuxiliaryTransformation/MovementLevel/")});
         return unseen;
     }()},
    // The plunge's limits and tilted level as above, its links from one pass
    // to the next up to the clearance plane: the level's plane or point shows.
    {"mould", "plunge-rough", [] {
         json set = MouldAreaLimitsAndLevel();
         set["Geometry/MinZ/TotalOffsetMode"] = true;
         set["Geometry/MinZ/TotalOffset"] = 24;
         set["Geometry/MaxZ/TotalOffsetMode"] = true;
         set["Geometry/MaxZ/TotalOffset"] = 43;
         set["AuxiliaryTransformation/Transition/AreaSmallTransitionType"] = 4;
         return set;
     }(),
     "passes_linked_over_a_tilted_level", {"*/MovementLevel/SafetyZoneMode"}},
    // Links from one offset level to the next along the surface: the
    // movement within a group, straight on the example, shows.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"AuxiliaryTransformation/Transition/InGroupMovementType", 3}}, "links_within_groups_along_the_surface", {"*/Transition/InGroupMovementType"}},
    // Links from one offset level to the next longer than half the tool's
    // diameter count between groups and run along the surface, the shorter
    // ones straight: the kind and movement between groups and the gap that
    // tells them apart show.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 50},
      {"AuxiliaryTransformation/Transition/OutGroupMovementType", 3}},
     "links_between_groups_along_the_surface", {"*/Transition/OutGroup"}},
    // The links between the mould's two ends along the surface, counted
    // large or small: the large and the small area's kind and movement show.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Geometry/AreaElements", CommonArea("mould-ends")},
      {"AuxiliaryTransformation/Transition/AreaLargeTransitionType", 2},
      {"AuxiliaryTransformation/Transition/AreaLargeMovementType", 3}},
     "far_areas_linked_along_the_surface", {"*/Transition/AreaLarge"}},
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Geometry/AreaElements", CommonArea("mould-ends")},
      {"AuxiliaryTransformation/Transition/AreaLargeMinDistanceValue", 200},
      {"AuxiliaryTransformation/Transition/AreaSmallTransitionType", 2},
      {"AuxiliaryTransformation/Transition/AreaSmallMovementType", 3}},
     "near_areas_linked_along_the_surface", {"*/Transition/AreaSmall"}},
    // The raster in two layers linked along the surface, the links between
    // layers counted large or small: the kind and movement of each show.
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/PassForm", 0}, {"Strategy/Layers/LayersNumber", 2},
      {"AuxiliaryTransformation/Transition/LayerOutGroupTransitionType", 2},
      {"AuxiliaryTransformation/Transition/LayerOutGroupMovementType", 3}},
     "raster_in_layers_along_the_surface", {"*/Transition/LayerOutGroup"}},
    {"mould", "finish-cusp-offsets",
     {{"Strategy/MaxStepover", 4}, {"Strategy/PassForm", 0}, {"Strategy/Layers/LayersNumber", 2},
      {"AuxiliaryTransformation/Transition/LayerOutGroupExtMinDistanceValue", 500},
      {"AuxiliaryTransformation/Transition/LayerInGroupTransitionType", 2},
      {"AuxiliaryTransformation/Transition/LayerInGroupMovementType", 3}},
     "raster_in_layers_linked_near_along_the_surface", {"*/Transition/LayerInGroup"}},
    // The rough's offsets a stepover apart, the links from one to the next
    // counted between groups (longer than a tenth of the tool's diameter) and
    // run as splines: the kind and movement between groups and the gap's mode
    // show; counted at 45 %, just longer than the stepover, within groups
    // until the share drops below it.
    {"mould", "rough-offsets",
     {{"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 10},
      {"AuxiliaryTransformation/Transition/OutGroupMovementType", 4}},
     "links_between_groups", {"*/Transition/OutGroup"},
     {{"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent",
       LinksFarPastTheGap("AuxiliaryTransformation/Transition/OutGroupMinDistance")}}},
    {"mould", "rough-offsets",
     {{"AuxiliaryTransformation/Transition/OutGroupMinDistancePercent", 45},
      {"AuxiliaryTransformation/Transition/OutGroupMovementType", 4}},
     "links_within_groups_up_to_the_gap", {"*/Transition/OutGroupMinDistancePercent"}},
    // The links down to the next level in the work plane, as splines: the
    // movement between layers shows.
    {"mould", "rough-offsets",
     {{"AuxiliaryTransformation/Transition/LayerTransitionType", 2},
      {"AuxiliaryTransformation/Transition/LayerMovementType", 4}},
     "layers_linked_in_the_work_plane", {"*/Transition/LayerMovementType"}},
    // Both sides of the cavity as the machined area (see FurnishTheExample),
    // the clearance plane 100 mm high: each level falls apart into two
    // regions, linked over the stock between them at the rapid gap or by the
    // clearance plane as the area's kind says.
    {"mould", "rough-offsets",
     {{"Geometry/AreaElements", CommonArea("mould-sides")}, {"AuxiliaryTransformation/MovementLevel/InheritedZ", false},
      {"AuxiliaryTransformation/MovementLevel/Z", 100}},
     "two_regions", {"*/Transition/AreaTransitionType"}},
    // A cut tolerance coarser than twice the arc fit's: the passes' arcs
    // fitted within the arc fit tolerance rather than half the cut
    // tolerance, the arc fit tolerance shows.
    {"milling", "pocket-offsets",
     {{"Strategy/ToleranceParams/CutTolerance", 0.45}, {"Strategy/ToleranceParams/ArcFitTolerance", 0.2}}, "coarse_cut_tolerance", {"Strategy/ToleranceParams/ArcFitTolerance"}},
    // The mould roughed in a spiral: the arcs round the offsets' corners come
    // out alike within any arc fit tolerance, its laps' arcs do not.
    {"mould", "rough-offsets",
     {{"Strategy/ToleranceParams/CutTolerance", 0.5}, {"Strategy/ToleranceParams/ArcFitTolerance", 0.2},
      {"Strategy/PassForm", 2}},
     "coarse_cut_tolerance", {"Strategy/ToleranceParams/ArcFitTolerance"}},
    // The mould roughed in lines alone: the rings' straight runs and the
    // arcs fitted round their corners are the same under a finer or coarser
    // cut tolerance, the chords it thins the facets' outlines into show.
    {"mould", "rough-offsets", {{"Strategy/ToleranceParams/ArcInterpolation", false}}, "lines_only",
     {"Strategy/ToleranceParams/CutTolerance"}},
    // An oval followed (see FurnishTheExample), the example's edge being
    // straight: its arcs, and with a coarse cut tolerance the arc fit
    // tolerance they are fitted within, show.
    {"milling", "slope-edge",
     {{"Geometry/Elements", json::array({{{"Element", {{"object", "oval"}}}}})}, {"Strategy/CutTolerance", 0.45},
      {"Strategy/ArcFitTolerance", 0.2}},
     "oval", {"Strategy/ArcInterpolation", "Strategy/ArcFitTolerance"}},
    // A bar of the part bridging the pocket over its floor (see
    // FurnishTheExample), checked by its facets at the finest quality: the
    // passes keep off it by facets a finer or coarser quality makes (the
    // standard and low qualities facet so thin a bar alike).
    {"milling", "pocket-offsets", {{"Geometry/GeometryQuality", 0}}, "bridged", {"Geometry/GeometryQuality"}},
    // The stock held at its left end under the rim of a large round plate
    // (see FurnishTheExample), its facets at the finest quality: the passes
    // end before a rim faceted finer or coarser. A fixture is faceted at the
    // coarsest degree, which only so large a radius shows.
    {"milling", "face-stock", {{"Geometry/GeometryQuality", 0}}, "under_a_ring", {"Geometry/GeometryQuality"}},
    // The 1.6 mm link from one pass to the next counted small under a gap of
    // 1.8 mm, large (up to the clearance plane) under 1.4 mm: the share of the
    // tool's diameter the gap is given by shows.
    {"mould", "plunge-rough",
     {{"AuxiliaryTransformation/Transition/AreaLargeExtMinDistancePercent", 18},
      {"AuxiliaryTransformation/Transition/AreaLargeTransitionType", 4}},
     "passes_linked_small_under_their_gap", {"*/Transition/AreaLargeExtMinDistancePercent"}},
    // The tool tracked 2 mm in from its side and 3 mm up its flutes: with the
    // user contact that point follows the edge, the automatic one the side's foot.
    {"milling", "slope-edge", {{"@toolTrackingPoint", {3, 3}}}, "tracked_up_the_tool", {"Strategy/ToolPointContact"}},
    // The pocket cleared adaptively, its links up by the rapid gap: links
    // longer than the threshold rise, shorter ones stay at the level, so
    // the threshold shows.
    {"milling", "pocket-offsets",
     {{"Strategy/PassForm", "Adaptive"}, {"AuxiliaryTransformations/Transition/TransitionType", 3}}, "adaptive_links_up_by_the_rapid_gap", {"*/Transition/"},
     {{"AuxiliaryTransformations/Transition/AreaTransitionType", OneRegionSweptALevel()},
      {"AuxiliaryTransformations/Transition/LayerTransitionType", LevelLinksLeaveTheSweptArea()}}},
    // The mould roughed adaptively a millimetre a level, links longer than
    // the tool's diameter up by the rapid gap: the kind of the long links and
    // their threshold show, and the levels close enough for some links to run
    // over the material, their gap.
    {"mould", "rough-offsets",
     {{"Strategy/PassForm", "Adaptive"}, {"Strategy/DepthStep", 1},
      {"AuxiliaryTransformation/Transition/TransitionType", 3},
      {"AuxiliaryTransformation/Transition/AdaptiveMinDistancePercent", 100}},
     "adaptive", {"*/Transition/"}},
    };
}

// The pockets and reliefs the two-axis rough and the mesh machinings are
// swept on under `make sweep`; the suite runs the first pocket (a relief's
// machinings take minutes of kavricam runs each, where the mould's example
// shows the same strategies).
constexpr unsigned kSweptPockets = 6, kSweptReliefs = 3, kSuitePockets = 1;

namespace {

// What keeps values from showing on a relief: what keeps them on the mould's
// example, and the relief's own links. The cusp finish cuts a relief's offset
// levels in turn, each link to the next level within a few stepovers, and
// retracts to reach another area of a level: no link counts as out of group,
// and the in-group and out-of-group links are set alike; a small link to
// another area may leave a cut climbing too steeply for a level lead-out.
// The plunge's links to another pass start so high that the rapid gap would
// lift them past the level.
std::vector<Unseen> ReliefUnseen(const std::string& machining) {
    const std::string aux = "AuxiliaryTransformation/", transition = aux + "Transition/";
    std::vector<Unseen> unseen = MouldExampleUnseen(machining);
    if (machining == "finish-cusp-offsets") {
        const Property noneOut = LongLinksRetract(transition);
        unseen.insert(unseen.end(), {{transition + "OutGroupMinDistance", GroupsLinkedAndLedAlike(transition, aux + "ExtLeadInOut/")},
                                     {transition + "OutGroupTransitionType", noneOut},
                                     {transition + "OutGroupMovementType", noneOut},
                                     {aux + "ExtLeadInOut/IsBetweenGroupsLead", noneOut}});
        const Property climbing = SmallAreaLinksLeaveClimbing(transition, aux + "ExtLeadInOut/");
        unseen.insert(unseen.end(), {{aux + "ExtLeadInOut/IsSmallAreaLeadOut", climbing},
                                     {aux + "ExtLeadInOut/SmallAreaLeadOutType", climbing}});
    }
    if (machining == "plunge-rough") {
        const Property atTheLevel = AreaLinksStopAtTheLevel(transition, aux + "MovementLevel/");
        unseen.insert(unseen.end(), {{transition + "AreaLargeTransitionType", atTheLevel},
                                     {transition + "AreaSmallTransitionType", atTheLevel}});
    }
    return unseen;
}

json OneMachining(json document, const std::string& id) {
    json kept = json::array();
    for (const json& m : document["machinings"])
        if (m["id"] == id) kept.push_back(m);
    document["machinings"] = kept;
    return document;
}

}  // namespace

std::vector<GeneratedSweepDocument> MillingGeneratedDocuments() {
    std::vector<GeneratedSweepDocument> documents;
    // The pocket's offsets as the pocket solids' first pass form clears them.
    for (unsigned seed = 1; seed <= kSweptPockets; ++seed)
        documents.push_back({"milling", "pocket-offsets", "pocket_seed" + std::to_string(seed), "Equidistant",
                             [seed](const std::filesystem::path& folder) {
                                 const PocketSolid solid(seed);
                                 solid.WriteBrep(folder / "pocket.brep");
                                 return OneMachining(solid.Document(), "Equidistant");
                             },
                             [] {
                                 std::vector<Unseen> unseen = {LevelMode("AuxiliaryTransformations"),
                                                               ExitAsEntry("AuxiliaryTransformations"),
                                                               EntryUnderThePath("AuxiliaryTransformations"),
                                                               {"Geometry/CollisionControl", CutterAloneKeptOffThePart()},
                                                               {"Geometry/GougeCheck", LevelsAlikeInPlan()},
                                                               {"Geometry/GoingBeyondStock", ContoursWithinTheStock()},
                                                               {"Geometry/SectionLevel/TotalOffset", ContoursBetweenTypedLimits()},
                                                               {"Geometry/SourceGeometry",
                                                                PickedProfilesAreThePartsSection("Geometry/SectionLevel/")}};
                                 for (Unseen& u : PocketPassesAndLinksUnseen()) unseen.push_back(std::move(u));
                                 return unseen;
                             }(),
                             seed > kSuitePockets});
    struct OnRelief {
        const char* machining;  // of the mould
        const char* id;         // of the relief's document
    };
    for (const OnRelief& m : {OnRelief{"rough-offsets", "rough"}, OnRelief{"finish-cusp-offsets", "cusp"},
                              OnRelief{"plunge-rough", "plunge-each"}})
        for (unsigned seed = 1; seed <= kSweptReliefs; ++seed) {
            const std::string id = m.id;
            // What keeps values from showing on the mould's example, each checked on the relief.
            documents.push_back({"mould", m.machining, "relief_seed" + std::to_string(seed), id,
                                 [seed, id](const std::filesystem::path& folder) {
                                     const SeededRelief relief(seed);
                                     relief.WriteStl(folder / "relief.stl");
                                     return OneMachining(MeshSweepDocument(relief.Highest() + 2), id);
                                 },
                                 ReliefUnseen(m.machining), true});
        }
    return documents;
}

}  // namespace Kavri::Testing
