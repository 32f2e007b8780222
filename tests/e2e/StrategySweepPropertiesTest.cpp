// The properties of a curve-following path the parameter sweep excuses
// values by hold where the path is so, and only there: one edge, 20 mm long,
// in two layers 2 mm apart of two passes 3 mm apart, each link rising by a
// 20 mm rapid gap, the level 22 mm above the machining's origin 30 mm up.

#include "ScratchFolder.h"
#include "StrategySweep.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using namespace Kavri::Testing;

const std::string kLevel = "ProfileAuxiliaryTransformation/MovementLevel/",
                  kTransition = "ProfileAuxiliaryTransformation/Transition/",
                  kApproach = "ProfileAuxiliaryTransformation/EntryAndExit/ApproachRetract/",
                  kLeads = "ProfileAuxiliaryTransformation/ExtLeadInOut/";

struct Path {
    json document = {
        {"coordinateSystems", {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 30}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
        {"tools", {{{"id", "mill"}, {"parameters", {{"Diameter", 10}}}}}},
        {"machinings", {{{"tool", "mill"}, {"parameters", {{"Geometry/Elements", {{{"Element", {{"body", "block"}, {"edge", 31}}}}}}}}}}}};
    std::map<std::string, std::string> values = {
        {"Geometry/SourceGeometry", "2 (UserDefined)"}, {"Geometry/AreaElements", "0 items"},
        {"Strategy/OrderPasses", "0 (Levels)"},       {"Strategy/MultiPassesNumber", "2"},
        {"Strategy/LayersNumber", "2"},               {"Strategy/CutTolerance", "0.1 mm"},
        {kTransition + "LayerOutGroupMinDistanceParams", "0 (ToolDiameterPercent)"},
        {kTransition + "LayerOutGroupMinDistancePercent", "200"}, {kTransition + "LayerOutGroupMinDistanceValue", "20 mm"},
        {kLevel + "RapidMovementGap", "20 mm"},       {kLevel + "Z", "22 mm"},
        {kLevel + "InheritedZ", "true"},              {kLevel + "Element", "(none)"},
        {kApproach + "FirstEntry", "3 (StartEndPoint)"}, {kApproach + "LastExit", "0 (AsEntry)"},
        {kApproach + "EndPosUse", "false"},           {kApproach + "StartPosZ", "20 mm"}};
    // Each cut's points, in the order cut: layer by layer, the upper first.
    std::vector<std::vector<std::vector<double>>> cuts;
    double rapidGap = 20, startZ = 50;
    bool linksRetract = true;  // else they run across at their top, in the work plane

    Path() {
        for (double z : {22.0, 20.0})
            for (double y : {-8.0, -5.0}) cuts.push_back({{175, y, z}, {170, y, z}, {160, y, z + 10}, {155, y, z + 10}});
        const char* names[3][3] = {{"Rxx", "Rxy", "Rxz"}, {"Ryx", "Ryy", "Ryz"}, {"Rzx", "Rzy", "Rzz"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) values[kLevel + "Orientation/" + names[r][c]] = r == c ? "1" : "0";
    }

    json Stages() const {
        json stages = json::array();
        const auto section = [&](int kind, const std::vector<std::vector<double>>& points) {
            stages.push_back({{"kind", "SectionBegin"}, {"section", kind}});
            for (const auto& p : points) stages.push_back({{"kind", "Line3D"}, {"point", p}});
            stages.push_back({{"kind", "SectionEnd"}});
        };
        for (size_t i = 0; i < cuts.size(); ++i) {
            const auto& start = cuts[i].front();
            if (i == 0) {
                stages.push_back({{"kind", "MoveFrom3D"}, {"point", {start[0], start[1], startZ}}});
            } else {
                const auto& end = cuts[i - 1].back();
                const double top = std::max(end[2], start[2]) + rapidGap;
                if (linksRetract) section(6, {{end[0], end[1], top}});
                section(5, linksRetract ? std::vector<std::vector<double>>{{start[0], start[1], top}}
                                        : std::vector<std::vector<double>>{{end[0], end[1], top}, {start[0], start[1], top}});
            }
            section(1, {start});
            section(4, std::vector<std::vector<double>>(cuts[i].begin() + 1, cuts[i].end()));
        }
        const auto& last = cuts.back().back();
        section(6, {{last[0], last[1], startZ}});
        return stages;
    }
};

struct Case {
    const char* name;
    std::function<Property()> property;
    std::function<void(Path&)> change;
    bool holds;
};

Property LevelTyped() { return LevelTypedAndPlacedByNothing(kLevel, kApproach); }

// The level's Z typed in the document, as `defaults` then lists it, on no safety zone.
void TypeTheLevel(Path& p) {
    p.document["machinings"][0]["parameters"][kLevel + "Z"] = 22;
    p.values[kLevel + "SafetyZoneUse"] = "false";
}

// The links between areas listed: the large one to the clearance plane, the
// small one of the kind given, both moving horizontally.
std::function<void(Path&)> SetAreaLinks(std::string small) {
    return [small](Path& p) {
        p.values[kTransition + "AreaSmallTransitionType"] = small;
        p.values[kTransition + "AreaLargeTransitionType"] = "4 (ClearancePlane)";
        p.values[kTransition + "AreaSmallMovementType"] = p.values[kTransition + "AreaLargeMovementType"] = "0 (Horizontal)";
    };
}

// A step between plunges along a pass, the gap between groups 20 mm by
// share and 15 mm by value.
std::function<void(Path&)> SetPlungeStep(std::string step) {
    return [step](Path& p) {
        p.values["Strategy/StepAlongTrajectory"] = step;
        p.values[kTransition + "OutGroupMinDistancePercent"] = "200";
        p.values[kTransition + "OutGroupMinDistanceValue"] = "15 mm";
    };
}

// The whole part as the source, the bodies named excluded.
std::function<void(Path&)> WholePart(std::string excluded) {
    return [excluded](Path& p) {
        p.values["Geometry/SourceGeometry"] = "0 (Part)";
        p.values["Geometry/ExcludedGeometries"] = "\"" + excluded + "\"";
    };
}

// The links within and between groups of one kind, the work plane's, and
// their leads switched as given (the common ones); the gap between groups
// 20 mm, as long as the links are.
std::function<void(Path&)> SetGroupLinks(bool within, bool between) {
    return [within, between](Path& p) {
        for (const char* kind : {"InGroup", "OutGroup"}) {
            p.values[kTransition + kind + "TransitionType"] = "2 (WorkPlane)";
            p.values[kTransition + kind + "MovementType"] = "1 (Direct)";
        }
        p.values[kTransition + "OutGroupMinDistanceParams"] = "0 (ToolDiameterPercent)";
        p.values[kTransition + "OutGroupMinDistancePercent"] = "200";
        p.values[kTransition + "OutGroupMinDistanceValue"] = "20 mm";
        for (const char* way : {"In", "Out"}) {
            p.values[kLeads + "IsWithinGroupLead" + way] = within ? "true" : "false";
            p.values[kLeads + "IsBetweenGroupsLead" + way] = between ? "true" : "false";
            p.values[kLeads + "WithinGroupLead" + way + "Type"] = p.values[kLeads + "BetweenGroupsLead" + way + "Type"] = "10 (Common)";
        }
    };
}

// The links between areas by the start-and-end point, the rapid gap given.
std::function<void(Path&)> AreaLinksByTheRapidGap(std::string rapid) {
    return [rapid](Path& p) {
        p.values[kTransition + "AreaSmallTransitionType"] = p.values[kTransition + "AreaLargeTransitionType"] = "3 (StartEndPoint)";
        p.values[kLevel + "RapidMovementGap"] = rapid;
    };
}

// Every link a small one to another area (the large area gap 25 mm), the
// small area's lead-outs level, each cut's last move climbing `rise` over 2 mm.
std::function<void(Path&)> SmallAreaLinks(double rise) {
    return [rise](Path& p) {
        p.values[kTransition + "AreaLargeMinDistanceValue"] = "25 mm";
        p.values[kLeads + "IsSmallAreaLeadOut"] = "true";
        p.values[kLeads + "LeadOutCommon/Shape"] = p.values[kLeads + "SmallAreaLeadOut/Shape"] = "1 (Horizontal)";
        for (auto& cut : p.cuts) cut.back() = {158, cut.back()[1], cut[2][2] + rise};
    };
}
Property LeaveClimbing() { return SmallAreaLinksLeaveClimbing(kTransition, kLeads); }

Property LinksApart() { return LinksInAnAreaShortAndToAnother(kTransition, true); }
Property LinksFarPast() { return LinksFarPastTheGap(kTransition + "OutGroupMinDistance"); }
Property LinksNear() { return LinksInAnAreaShortAndToAnother(kTransition, false); }

// A closed loop over the cuts' length, from y0 to y1.
json Loop(double y0, double y1) { return {{"polyline", {{150, y0}, {180, y0}, {180, y1}, {150, y1}}}, {"closed", true}}; }

// Each pass's cuts in an area of their own (the passes 3 mm apart, the links
// between them 20.2 mm long, the gap between groups 20 mm), the gap telling a
// large link to another area from a small one `large`.
void TwoAreas(Path& p, const std::string& large) {
    p.document["profiles"] = json::array({{{"id", "areas"}, {"plane", "mcs"}, {"curves", {Loop(-9, -6.5), Loop(-6.5, -4)}}}});
    p.document["machinings"][0]["parameters"]["Geometry/AreaElements"] = {{{"Element", {{"object", "areas"}}}, {"IsCommon", true}}};
    p.values[kTransition + "OutGroupMinDistanceParams"] = "0 (ToolDiameterPercent)";
    p.values[kTransition + "OutGroupMinDistancePercent"] = "200";
    p.values[kTransition + "OutGroupMinDistanceValue"] = "20 mm";
    p.values[kTransition + "AreaLargeMinDistanceValue"] = large;
}

TEST(CurvePathProperties, HoldWhereThePathIsSoAndNowhereElse) {
    const auto none = [](Path&) {};
    const Case cases[] = {
        {"layer links longer than the gap", [] { return LayerLinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); }, none, true},
        {"layer links within a wider gap",
         [] { return LayerLinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); },
         [](Path& p) { p.values[kTransition + "LayerOutGroupMinDistancePercent"] = "300"; }, false},
        {"layer links pass by pass stay in their group",
         [] { return LayerLinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); },
         [](Path& p) { p.values["Strategy/OrderPasses"] = "1 (Regions)"; }, false},
        {"every link longer than the gap", [] { return LinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); }, none, true},
        {"every link within a wider gap", [] { return LinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); },
         [](Path& p) { p.values[kTransition + "LayerOutGroupMinDistancePercent"] = "300"; }, false},
        {"a link within the gap by its value", [] { return LinksLongerThanTheGap(kTransition + "LayerOutGroupMinDistance"); },
         [](Path& p) {
             p.values[kTransition + "LayerOutGroupMinDistanceParams"] = "1 (Value)";
             p.values[kTransition + "LayerOutGroupMinDistanceValue"] = "20.3 mm";
         },
         false},
        {"plunges closer than the gap between groups", [] { return StepWithinTheGap("Strategy/StepAlongTrajectory", kTransition + "OutGroupMinDistance"); },
         SetPlungeStep("4 mm"), true},
        {"plunges as far apart as the gap's value", [] { return StepWithinTheGap("Strategy/StepAlongTrajectory", kTransition + "OutGroupMinDistance"); },
         SetPlungeStep("15 mm"), false},
        {"the links between areas alike", [] { return AreaLinksAlike(kTransition); }, SetAreaLinks("4 (ClearancePlane)"), true},
        {"the small link between areas of another kind", [] { return AreaLinksAlike(kTransition); },
         SetAreaLinks("3 (StartEndPoint)"), false},
        {"the links between areas left unlisted", [] { return AreaLinksAlike(kTransition); }, none, false},
        {"a layer's passes one group", PassesOfALayerOneGroup, none, true},
        {"a cut more than passes times layers", PassesOfALayerOneGroup,
         [](Path& p) { p.cuts.push_back(p.cuts.back()); }, false},
        {"passes on a layer linked", NoLinkOnALayer, none, false},
        {"straight cuts", [] { return StraightCuts("Strategy/"); }, none, true},
        {"a cut in chords of an arc", [] { return StraightCuts("Strategy/"); },
         [](Path& p) { p.cuts[0] = {{175, -8, 22}, {170, -8, 22}, {165, -7.2, 22}, {160.4, -5, 22}}; }, false},
        {"the layer link right at the level", [] { return LayerLinksRiseToTheLevel(kLevel, false); }, none, true},
        {"the level above the layer link", [] { return LayerLinksRiseToTheLevel(kLevel, false); },
         [](Path& p) { p.values[kLevel + "Z"] = "25 mm"; }, false},
        {"links by the rapid gap under the level", [] { return LinksRiseByTheRapidGapUnderTheLevel(kLevel); }, none, true},
        {"links over a lower level", [] { return LinksRiseByTheRapidGapUnderTheLevel(kLevel); },
         [](Path& p) { p.values[kLevel + "Z"] = "15 mm"; }, false},
        {"links rising past the rapid gap", [] { return LinksRiseByTheRapidGapUnderTheLevel(kLevel); },
         [](Path& p) { p.rapidGap = 21; }, false},
        {"the whole part machined", WholePartMachined, WholePart(""), true},
        {"picked elements machined", WholePartMachined, none, false},
        {"the part machined but a body", WholePartMachined, WholePart("relief"), false},
        {"the level typed", LevelTyped, TypeTheLevel, true},
        {"the level worked out from the model", LevelTyped, none, false},
        {"the typed level on a safety zone", LevelTyped,
         [](Path& p) {
             TypeTheLevel(p);
             p.document["safetyZones"] = json::array({{{"id", "zone"}, {"kind", "plane"}}});
         },
         false},
        {"the typed level placed by an element", LevelTyped,
         [](Path& p) {
             TypeTheLevel(p);
             p.document["machinings"][0]["parameters"][kLevel + "Element"] = {{"object", "plane"}};
         },
         false},
        {"the typed level left for the automatic exit", LevelTyped,
         [](Path& p) {
             TypeTheLevel(p);
             p.values[kApproach + "LastExit"] = "1 (Auto)";
         },
         false},
        {"links far past a gap of 10 mm", LinksFarPast,
         [](Path& p) {
             TwoAreas(p, "8 mm");
             p.values[kTransition + "OutGroupMinDistancePercent"] = "100";
         },
         true},
        {"links 20.2 mm long past a gap of 20 mm", LinksFarPast, [](Path& p) { TwoAreas(p, "8 mm"); }, false},
        {"each link to the other area, far", LinksApart, [](Path& p) { TwoAreas(p, "8 mm"); }, true},
        {"each link to a near area", LinksApart, [](Path& p) { TwoAreas(p, "30 mm"); }, false},
        {"each link to a near area, near", LinksNear, [](Path& p) { TwoAreas(p, "30 mm"); }, true},
        {"each link to the other area, near", LinksNear, [](Path& p) { TwoAreas(p, "8 mm"); }, false},
        {"groups linked and led alike", [] { return GroupsLinkedAndLedAlike(kTransition, kLeads); }, SetGroupLinks(false, false), true},
        {"groups led alike by the common leads", [] { return GroupsLinkedAndLedAlike(kTransition, kLeads); },
         SetGroupLinks(true, true), true},
        {"leads between groups alone", [] { return GroupsLinkedAndLedAlike(kTransition, kLeads); }, SetGroupLinks(false, true), false},
        {"groups linked apart by the clearance plane", [] { return GroupsLinkedAndLedAlike(kTransition, kLeads); },
         [](Path& p) {
             SetGroupLinks(false, false)(p);
             p.values[kTransition + "OutGroupTransitionType"] = "4 (ClearancePlane)";
         },
         false},
        {"long links retracting", [] { return LongLinksRetract(kTransition); }, SetGroupLinks(false, false), true},
        {"a long link in the work plane", [] { return LongLinksRetract(kTransition); },
         [](Path& p) {
             SetGroupLinks(false, false)(p);
             p.linksRetract = false;
         },
         false},
        {"work plane links within a wider gap", [] { return LongLinksRetract(kTransition); },
         [](Path& p) {
             SetGroupLinks(false, false)(p);
             p.linksRetract = false;
             p.values[kTransition + "OutGroupMinDistancePercent"] = "300";
         },
         true},
        {"links out of group by the start point", [] { return LongLinksRetract(kTransition); },
         [](Path& p) {
             SetGroupLinks(false, false)(p);
             p.values[kTransition + "OutGroupTransitionType"] = "3 (StartEndPoint)";
         },
         false},
        {"area links stopped at the level", [] { return AreaLinksStopAtTheLevel(kTransition, kLevel); },
         AreaLinksByTheRapidGap("25 mm"), true},
        {"area links rising by the whole rapid gap", [] { return AreaLinksStopAtTheLevel(kTransition, kLevel); },
         AreaLinksByTheRapidGap("20 mm"), false},
        {"area links above a lower level", [] { return AreaLinksStopAtTheLevel(kTransition, kLevel); },
         [](Path& p) {
             AreaLinksByTheRapidGap("25 mm")(p);
             p.values[kLevel + "Z"] = "20 mm";
         },
         false},
        {"the small area link to the clearance plane", [] { return AreaLinksStopAtTheLevel(kTransition, kLevel); },
         [](Path& p) {
             AreaLinksByTheRapidGap("25 mm")(p);
             p.values[kTransition + "AreaSmallTransitionType"] = "4 (ClearancePlane)";
         },
         false},
        {"small area links leaving steep climbs", LeaveClimbing, SmallAreaLinks(3), true},
        {"a small area link leaving a gentle climb", LeaveClimbing, SmallAreaLinks(1.5), false},
        {"no small area link", LeaveClimbing,
         [](Path& p) {
             SmallAreaLinks(3)(p);
             p.values[kTransition + "AreaLargeMinDistanceValue"] = "10 mm";
         },
         false},
        {"the small area's own lead-out vertical", LeaveClimbing,
         [](Path& p) {
             SmallAreaLinks(3)(p);
             p.values[kLeads + "SmallAreaLeadOut/Shape"] = "0 (Vertical)";
         },
         false},
        {"links between groups in one area", LinksApart,
         [](Path& p) {
             TwoAreas(p, "8 mm");
             p.document["profiles"][0]["curves"] = json::array({Loop(-9, -4), Loop(-30, -20)});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path path;
        c.change(path);
        const json stages = path.Stages();
        const json none = nullptr;
        const Shown shown{stages, path.document, path.values, [&]() -> const json& { return none; }};
        EXPECT_EQ(c.property().holds(shown), c.holds);
    }
}

// A block 40 x 30 x 20 with a pocket 20 x 10 from its floor at 12 to the
// top, its rim picked at the top, the stock the block's box 1 mm higher; the
// section level 1 mm over the floor, or at the top by its total.
struct PocketedBlock {
    ScratchFolder folder{"properties", "pocketed-block"};
    TopoDS_Shape cavity = BRepPrimAPI_MakeBox(gp_Pnt(10, 10, 12), gp_Pnt(30, 20, 21)).Shape();
    json stockMax = {40, 30, 21};
    json rim = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
    std::map<std::string, std::string> values = {
        {"Geometry/SourceGeometry", "2 (UserDefined)"}, {"Geometry/SectionLevel/TotalOffsetMode", "false"},
        {"Geometry/SectionLevel/Numeric", "1 mm"},      {"Geometry/SectionLevel/TotalOffset", "20 mm"}};

    json Document() const {
        const TopoDS_Shape part = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(40, 30, 20)).Shape(), cavity).Shape();
        BRepTools::Write(part, (folder.Folder() / "block.brep").c_str());
        // The level's face: the part's flat face at the floor's height.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(part, TopAbs_FACE, faces);
        int floor = -1;
        for (int i = 1; i <= faces.Extent(); ++i) {
            const BRepAdaptor_Surface surface(TopoDS::Face(faces(i)));
            if (surface.GetType() == GeomAbs_Plane && surface.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9) &&
                std::abs(surface.Plane().Location().Z() - 12) < 1e-9)
                floor = i - 1;
        }
        return {{"bodies", {{{"id", "block"}, {"file", "block.brep"}}, {{"id", "raw"}, {"box", {{"min", {0, 0, 0}}, {"max", stockMax}}}}}},
                {"parts", {{{"id", "part"}, {"bodies", {"block"}}}}},
                {"stocks", {{{"id", "stock"}, {"bodies", {"raw"}}}}},
                {"workplanes", {{{"id", "top"}, {"origin", {0, 0, 20}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
                {"profiles", {{{"id", "rim"}, {"plane", "top"}, {"curves", {{{"polyline", rim}, {"closed", true}}}}}}},
                {"machinings",
                 {{{"parameters",
                    {{"Geometry/Elements", {{{"object", "rim"}}}},
                     {"Geometry/SectionLevel/Geometry", {{"body", "block"}, {"face", floor}}}}}}}}};
    }
};

TEST(PocketSectionProperties, HoldWhereThePartIsSoAndNowhereElse) {
    const std::string level = "Geometry/SectionLevel/";
    const auto alike = [&] { return PocketsAlikeUpToTwiceTheOffset(level); };
    const auto picked = [&] { return PickedProfilesAreThePartsSection(level); };
    const auto byTotal = [](PocketedBlock& b) { b.values["Geometry/SectionLevel/TotalOffsetMode"] = "true"; };
    struct Case {
        const char* name;
        std::function<Property()> property;
        std::function<void(PocketedBlock&)> change;
        bool holds;
    };
    const Case cases[] = {
        {"upright pocket walls over the floor", alike, [](PocketedBlock&) {}, true},
        {"a ledge 1.5 mm over the floor",
         alike,
         [](PocketedBlock& b) {
             b.cavity = BRepAlgoAPI_Fuse(b.cavity, BRepPrimAPI_MakeBox(gp_Pnt(8, 8, 13.5), gp_Pnt(32, 22, 21)).Shape()).Shape();
         },
         false},
        {"a notch in the block's side from 1.5 mm over the floor",
         alike,
         [](PocketedBlock& b) {
             b.cavity = BRepAlgoAPI_Fuse(b.cavity, BRepPrimAPI_MakeBox(gp_Pnt(35, -1, 13.5), gp_Pnt(41, 5, 21)).Shape()).Shape();
         },
         true},
        {"twice the offset reaching the top", alike, [](PocketedBlock& b) { b.values["Geometry/SectionLevel/Numeric"] = "5 mm"; },
         false},
        {"the level by its total", alike, byTotal, false},
        {"the rim is the section at the top", picked, byTotal, true},
        {"the rim at the floor's level offset", picked, [](PocketedBlock&) {}, true},
        {"the rim 1 mm off the pocket's side", picked,
         [&](PocketedBlock& b) {
             byTotal(b);
             b.rim[1] = {31, 10};
         },
         false},
        {"the stock wider than the block", picked,
         [&](PocketedBlock& b) {
             byTotal(b);
             b.stockMax = {45, 30, 21};
         },
         false},
        {"the part itself the source", picked,
         [&](PocketedBlock& b) {
             byTotal(b);
             b.values["Geometry/SourceGeometry"] = "0 (Part)";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PocketedBlock block;
        c.change(block);
        const json document = block.Document(), stages = json::array(), none = nullptr;
        const Shown shown{stages, document, block.values, [&]() -> const json& { return none; }, block.folder.Folder()};
        EXPECT_EQ(c.property().holds(shown), c.holds);
    }
}

// A turning path in the plane XZ about the world's Z: a Ø42 bar roughed from
// Z 70 to 0 at radius 20, then down to 17 over Z 30..70 and over Z 0..8 (two
// stretches either side of a collar), or parted off from radius 21 to the
// axis with a blade 30 mm out of its holder; the limits and clearance as
// `defaults` would list them.
struct TurnedPath {
    std::vector<std::vector<std::vector<double>>> cuts = {
        {{20, 0, 70}, {20, 0, 0}}, {{17, 0, 70}, {17, 0, 30}}, {{17, 0, 8}, {17, 0, 0}}};
    json document = {{"tools", {{{"id", "blade"}, {"parameters", {{"CutterExtension", 30}}}}}},
                     {"machinings", {{{"tool", "blade"}}}}};
    std::map<std::string, std::string> values = {
        {"Geometry/HolderClearance", "0 mm"},
        {"Geometry/FirstRadialLimitation/TotalOffsetMode", "true"}, {"Geometry/FirstRadialLimitation/TotalOffset", "42 mm"},
        {"Geometry/SecondRadialLimitation/TotalOffsetMode", "true"}, {"Geometry/SecondRadialLimitation/TotalOffset", "0 mm"}};

    json Stages() const {
        json stages = json::array();
        for (const auto& cut : cuts) {
            stages.push_back({{"kind", "SectionBegin"}, {"section", 1}});
            stages.push_back({{"kind", "Line3D"}, {"point", cut.front()}});
            stages.push_back({{"kind", "SectionEnd"}});
            stages.push_back({{"kind", "SectionBegin"}, {"section", 4}});
            for (std::size_t i = 1; i < cut.size(); ++i) stages.push_back({{"kind", "Line3D"}, {"point", cut[i]}});
            stages.push_back({{"kind", "SectionEnd"}});
        }
        return stages;
    }
};

TEST(TurnedPathProperties, HoldWhereThePathIsSoAndNowhereElse) {
    struct TurnedCase {
        const char* name;
        std::function<Property()> property;
        std::function<void(TurnedPath&)> change;
        bool holds;
    };
    const auto none = [](TurnedPath&) {};
    const auto partOff = [](TurnedPath& p) { p.cuts = {{{21, 0, -3}, {0, 0, -3}}}; };
    const TurnedCase cases[] = {
        {"no holder clearance", NoHolderClearanceKept, none, true},
        {"a holder clearance", NoHolderClearanceKept, [](TurnedPath& p) { p.values["Geometry/HolderClearance"] = "0.5 mm"; }, false},
        {"a blade 9 mm longer than the cut", BladeReachesPastItsPlunges, partOff, true},
        {"a blade half a millimetre longer than the cut", BladeReachesPastItsPlunges,
         [&](TurnedPath& p) {
             partOff(p);
             p.document["tools"][0]["parameters"]["CutterExtension"] = 21.5;
         },
         false},
        {"a clearance over half the blade's spare", BladeReachesPastItsPlunges,
         [&](TurnedPath& p) {
             partOff(p);
             p.values["Geometry/HolderClearance"] = "5 mm";
         },
         false},
        {"a blade of no reach given", BladeReachesPastItsPlunges,
         [&](TurnedPath& p) {
             partOff(p);
             p.document["tools"][0]["parameters"].erase("CutterExtension");
         },
         false},
        {"the passes inside the limits", PassesOffTheRadialLimits, none, true},
        {"the passes inside limits their approaches reach past", PassesOffTheRadialLimits,
         [](TurnedPath& p) { p.cuts[0].front()[0] = 21.5; }, true},
        {"a pass on the outer limit", PassesOffTheRadialLimits,
         [](TurnedPath& p) { p.values["Geometry/FirstRadialLimitation/TotalOffset"] = "40 mm"; }, false},
        {"a pass on the inner limit, counted by its number", PassesOffTheRadialLimits,
         [](TurnedPath& p) {
             p.values["Geometry/SecondRadialLimitation/TotalOffsetMode"] = "false";
             p.values["Geometry/SecondRadialLimitation/Numeric"] = "34 mm";
         },
         false},
        {"the stretches under the first cut", OneRegionUnderTheFirstCut, none, true},
        {"a stretch beyond the first cut", OneRegionUnderTheFirstCut,
         [](TurnedPath& p) { p.cuts.push_back({{17, 0, 75}, {17, 0, 71}}); }, false},
    };
    for (const TurnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TurnedPath path;
        c.change(path);
        const json stages = path.Stages(), nothing = nullptr;
        const Shown shown{stages, path.document, path.values, [&]() -> const json& { return nothing; }};
        EXPECT_EQ(c.property().holds(shown), c.holds);
    }
}

}  // namespace
