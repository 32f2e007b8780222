// The ready pick filters over the elements of the plate and the shaft, in
// the machine frame and a turned one; picks through the form's filters and
// rays through the scene.

#include "SceneFixture.h"
#include "TestData.h"
#include "kavri/host/Identification.h"
#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"
#include "kavri/scene/PickFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace KAVRI_UNIT_ID {

namespace {
using namespace SceneTest;
using namespace Kavri::Cam;
using namespace Kavri::Cam::Pemlo;

std::string MmText(double metres) {
    std::ostringstream out;
    const double mm = std::round(metres * 10000.0) / 10.0;
    out << (mm == 0 ? 0.0 : mm);
    return out.str();
}

// A face told by its surface: "cylinder r4 @10,10", "cone @30,40", "plane z20", "plane x120".
std::string Describe(const AddSelScnObj& face) {
    PK_SURF_t surf = PK_ENTITY_null;
    PK_CLASS_t klass = PK_CLASS_null;
    PK_FACE_ask_surf(face.GetEntity(), &surf);
    PK_ENTITY_ask_class(surf, &klass);
    std::string text = "other";
    if (klass == PK_CLASS_plane) {
        PK_PLANE_sf_t sf{};
        PK_PLANE_ask(surf, &sf);
        const auto& n = sf.basis_set.axis.coord;
        const int axis = std::abs(n[2]) > 0.99 ? 2 : std::abs(n[0]) > 0.99 ? 0 : 1;
        text = std::string("plane ") + "xyz"[axis] + MmText(sf.basis_set.location.coord[axis]);
    } else if (klass == PK_CLASS_cyl) {
        PK_CYL_sf_t sf{};
        PK_CYL_ask(surf, &sf);
        text = "cylinder r" + MmText(sf.radius) + " @" + MmText(sf.basis_set.location.coord[0]) + "," + MmText(sf.basis_set.location.coord[1]);
    } else if (klass == PK_CLASS_cone) {
        PK_CONE_sf_t sf{};
        PK_CONE_ask(surf, &sf);
        text = "cone @" + MmText(sf.basis_set.location.coord[0]) + "," + MmText(sf.basis_set.location.coord[1]);
    }
    kvpk::concurrency::Manager::flushLastError(false);
    return text;
}

// An edge told by its curve: "line along z", "line slanted", "circle r4 @10,10,20"
// (a full circle), "arc r4 @46,52,14" (part of one).
std::string DescribeEdge(const AddSelScnObj& edge) {
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_CLASS_t klass = PK_CLASS_null;
    PK_EDGE_ask_curve(edge.GetEntity(), &curve);
    PK_ENTITY_ask_class(curve, &klass);
    std::string text = "other";
    if (klass == PK_CLASS_line) {
        PK_LINE_sf_t sf{};
        PK_LINE_ask(curve, &sf);
        const auto& a = sf.basis_set.axis.coord;
        text = std::abs(a[2]) > 0.99 ? "line along z" : std::abs(a[0]) > 0.99 ? "line along x" : std::abs(a[1]) > 0.99 ? "line along y" : "line slanted";
    } else if (klass == PK_CLASS_circle) {
        PK_CIRCLE_sf_t sf{};
        PK_CIRCLE_ask(curve, &sf);
        PK_VERTEX_t ends[2] = {PK_ENTITY_null, PK_ENTITY_null};
        PK_EDGE_ask_vertices(edge.GetEntity(), ends);
        const auto& c = sf.basis_set.location.coord;
        text = std::string(ends[0] == ends[1] ? "circle" : "arc") + " r" + MmText(sf.radius) + " @" + MmText(c[0]) + "," + MmText(c[1]) + "," + MmText(c[2]);
    }
    kvpk::concurrency::Manager::flushLastError(false);
    return text;
}

std::vector<AddSelScnObj*> Elements(CKvw32Doc& document, const std::string& body, IdentifyType type) {
    auto* object = dynamic_cast<CKVBodyRepresentation*>(document.FindObject(UidOfDocumentId(body)));
    std::vector<AddSelScnObj*> elements;
    if (!object) return elements;
    for (int i = 0; i < document.CountElements(*object, type); ++i) elements.push_back(document.GetElement(*object, type, i));
    return elements;
}

std::multiset<std::string> AcceptedFaces(CKvw32Doc& document, const std::string& body, const CSearchFilter& filter) {
    std::multiset<std::string> accepted;
    for (AddSelScnObj* face : Elements(document, body, IdentifyType::Face))
        if (filter.CanSelect(GenericObjectInfo(face))) accepted.insert(Describe(*face));
    return accepted;
}

std::string Text(const std::multiset<std::string>& set) {
    std::string text;
    for (const auto& s : set) text += (text.empty() ? "" : "; ") + s;
    return text;
}

struct Documents {
    LoadedDocument plate = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    LoadedDocument shaft = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    LCSystem plateMcs = plate.document->GetObjectsOf<MCS>().front()->GetLCSystem();
    LCSystem shaftMcs = shaft.document->GetObjectsOf<MCS>().front()->GetLCSystem();
    // The machine frame turned so that its Z axis runs along global X.
    LCSystem Turned(const LCSystem& mcs) const { return LCSystem(mcs.GetOrigin(), {0, 0, -1}, {0, 1, 0}, {1, 0, 0}); }
    Tool* PlateTool(const char* id) const {
        for (const auto& t : plate.document->GetTools())
            if (plate.IdOf(t.get()) == id) return t.get();
        return nullptr;
    }
};

const std::multiset<std::string> kThroughHoles{"cylinder r4 @10,10", "cylinder r4 @110,10", "cylinder r4 @10,70",
                                               "cylinder r4 @110,70"};
const std::multiset<std::string> kBlindHoles{"cylinder r3.4 @30,40", "cylinder r3.4 @90,40"};
// The countersunk and the counterbored hole's walls: their 6.6 mm holes and the counterbore.
const std::multiset<std::string> kSunkHoles{"cylinder r3.3 @25,20", "cylinder r3.3 @95,20"};
const std::multiset<std::string> kCounterbore{"cylinder r5.5 @95,20"};
const std::multiset<std::string> kCountersink{"cone @25,20"};
// The inclined hole's spot face and bottom (told by their boxes) and its walls.
const std::multiset<std::string> kInclinedPlanes{"plane y55", "plane y55"};
const std::multiset<std::string> kInclinedWalls{"cylinder r3 @105,55", "cylinder r5 @100,55"};
const std::multiset<std::string> kBoss{"cylinder r12 @60,22"};
const std::multiset<std::string> kPocketCorners{"cylinder r4 @46,52", "cylinder r4 @74,52", "cylinder r4 @46,64",
                                                "cylinder r4 @74,64"};
const std::multiset<std::string> kDrillPoints{"cone @30,40", "cone @90,40"};
// The pocket's floor and the counterbore's floor both lie at 14 mm.
const std::multiset<std::string> kFlatPlanes{"plane z0", "plane z20", "plane z26", "plane z14", "plane z14"};
const std::multiset<std::string> kSidePlanes{"plane x0", "plane x120", "plane y0", "plane y80",
                                             "plane x42", "plane x78", "plane y48", "plane y68"};

std::multiset<std::string> Join(std::initializer_list<std::multiset<std::string>> sets) {
    std::multiset<std::string> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
}

struct FaceCase {
    std::string name;
    std::function<std::shared_ptr<CSearchFilter>(const Documents&)> make;
    std::multiset<std::string> expected;
};
}  // namespace

TEST(PickFilters, PlateFacesByShapeInTheMachineFrameAndATurnedOne) {
    Documents d;
    const ThreadSide in = ThreadSide::Internal, out = ThreadSide::External;
    const std::vector<FaceCase> cases{
        {"round faces", [](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, std::nullopt); },
         Join({kThroughHoles, kBlindHoles, kSunkHoles, kCounterbore, kBoss})},
        {"hole walls", [in](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, in); },
         Join({kThroughHoles, kBlindHoles, kSunkHoles, kCounterbore})},
        {"boss", [out](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, out); },
         kBoss},
        {"partial hole walls", [in](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(true, d.plateMcs, nullptr, in); },
         Join({kThroughHoles, kBlindHoles, kSunkHoles, kCounterbore, kPocketCorners})},
        {"holes an 8 mm drill fits", [in](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, d.PlateTool("drill-8"), in); },
         Join({kThroughHoles, kCounterbore})},
        {"holes the M8 tap fits by its core", [in](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, d.PlateTool("tap-m8"), in); },
         Join({kThroughHoles, kBlindHoles, kCounterbore})},
        {"round faces, turned frame", [](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.Turned(d.plateMcs), nullptr, std::nullopt); },
         {}},
        {"drill points", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, 1); },
         kDrillPoints},
        {"hole cones by default", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, 0); },
         Join({kDrillPoints, kCountersink})},
        {"countersinks", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, 2); },
         kCountersink},
        {"outer chamfers", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, 4); },
         {}},
        {"drill points wide enough, pointed and short enough for the 6.8 drill",
         [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, d.PlateTool("drill-6.8"), 1 | 8 | 16 | 32); },
         kDrillPoints},
        {"drill points wider than the centre drill's tip", [](const Documents& d) {
             // The centre drill's diameter (10) takes them, its cutting length is not given.
             return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.plateMcs, d.PlateTool("centre-10"), 1 | 8 | 32); },
         kDrillPoints},
        {"drill points, turned frame", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.Turned(d.plateMcs), nullptr, 1); },
         {}},
        {"flat planes", [](const Documents& d) { return std::make_shared<PlaneFaceWithNormalCheckFilter>(false, d.plateMcs, 0, false); },
         kFlatPlanes},
        {"upright planes", [](const Documents& d) { return std::make_shared<PlaneFaceWithNormalCheckFilter>(false, d.plateMcs, 1, false); },
         kSidePlanes},
        {"flat planes of the turned frame", [](const Documents& d) { return std::make_shared<PlaneFaceWithNormalCheckFilter>(false, d.Turned(d.plateMcs), 0, false); },
         {"plane x0", "plane x120", "plane x42", "plane x78"}},
        {"every plane", [](const Documents&) { return std::make_shared<PlaneFaceFilter>(false); },
         Join({kFlatPlanes, kSidePlanes, kInclinedPlanes})},
        {"faces not along Z", [](const Documents&) { return std::make_shared<FaceNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(0, 0, 1), true); },
         Join({kFlatPlanes, kInclinedPlanes, kInclinedWalls})},
        {"threads", [](const Documents&) { return std::make_shared<ThreadWithParamsFilter>(nullptr, std::nullopt, std::nullopt, std::nullopt); }, {}},
        {"threaded holes", [](const Documents&) { return std::make_shared<ThreadHoleWithParamsFilter>(nullptr, ThreadHolesMap{}, std::nullopt, std::nullopt); }, {}},
        {"hole features", [](const Documents& d) { return std::make_shared<HoleFilterWithAxisCheck>(d.plateMcs); }, {}},
    };
    for (const FaceCase& c : cases) {
        const auto filter = c.make(d);
        EXPECT_EQ(AcceptedFaces(*d.plate.document, "plate", *filter), c.expected)
            << c.name << ": " << filter->Describe() << " took " << Text(AcceptedFaces(*d.plate.document, "plate", *filter));
    }
}

TEST(PickFilters, ShaftFacesAboutTheSpindleAxis) {
    Documents d;
    // The Ø30 step is split by its groove; the groove's floor and the thread relief are cylinders too.
    const std::multiset<std::string> cylinders{"cylinder r20 @0,0", "cylinder r15 @0,0", "cylinder r15 @0,0",
                                               "cylinder r13 @0,0", "cylinder r10 @0,0", "cylinder r9 @0,0"};
    const std::multiset<std::string> planes{"plane z0",  "plane z30", "plane z48", "plane z52",
                                            "plane z70", "plane z73", "plane z100"};
    const std::multiset<std::string> chamfers{"cone @0,0", "cone @0,0"};
    const std::vector<FaceCase> cases{
        {"outer cylinders", [](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.shaftMcs, nullptr, ThreadSide::External); },
         cylinders},
        {"no bores", [](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.shaftMcs, nullptr, ThreadSide::Internal); }, {}},
        {"chamfers", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.shaftMcs, nullptr, 4); }, chamfers},
        {"no hole cones", [](const Documents& d) { return std::make_shared<ConeFaceFilterWithAxisCheck>(false, d.shaftMcs, nullptr, 3); }, {}},
        {"outer thread cones", [](const Documents& d) { return std::make_shared<ConeFaceForThreadingFilter>(false, d.shaftMcs, ThreadSide::External); }, chamfers},
        {"inner thread cones", [](const Documents& d) { return std::make_shared<ConeFaceForThreadingFilter>(false, d.shaftMcs, ThreadSide::Internal); }, {}},
        {"ends and shoulders", [](const Documents& d) { return std::make_shared<PlaneFaceWithNormalCheckFilter>(false, d.shaftMcs, 0, false); },
         planes},
        {"ends and shoulders hold the turned Z", [](const Documents& d) { return std::make_shared<PlaneFaceWithNormalCheckFilter>(false, d.Turned(d.shaftMcs), 1, false); },
         planes},
        {"cylinders, turned frame", [](const Documents& d) { return std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.Turned(d.shaftMcs), nullptr, std::nullopt); }, {}},
        {"faces not along the spindle", [](const Documents&) { return std::make_shared<FaceNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(0, 0, 1), true); },
         planes},
    };
    for (const FaceCase& c : cases) {
        const auto filter = c.make(d);
        EXPECT_EQ(AcceptedFaces(*d.shaft.document, "shaft", *filter), c.expected)
            << c.name << ": took " << Text(AcceptedFaces(*d.shaft.document, "shaft", *filter));
    }
}

TEST(PickFilters, EdgesAndLoopsByShape) {
    Documents d;
    CKvw32Doc& plate = *d.plate.document;
    auto count = [](const std::vector<AddSelScnObj*>& elements, const CSearchFilter& f) {
        int n = 0;
        for (AddSelScnObj* e : elements) n += f.CanSelect(GenericObjectInfo(e)) ? 1 : 0;
        return n;
    };
    // Edges told by their curves, judged against each filter's name.
    auto accepted = [](const std::vector<AddSelScnObj*>& elements, const CSearchFilter& f) {
        std::multiset<std::string> out;
        for (AddSelScnObj* e : elements)
            if (f.CanSelect(GenericObjectInfo(e))) out.insert(DescribeEdge(*e));
        return out;
    };
    auto where = [](const std::vector<AddSelScnObj*>& elements, const std::function<bool(const std::string&)>& keep) {
        std::multiset<std::string> out;
        for (AddSelScnObj* e : elements)
            if (keep(DescribeEdge(*e))) out.insert(DescribeEdge(*e));
        return out;
    };
    auto lineAlong = [](std::string axes) {
        return [axes](const std::string& e) { return e.starts_with("line along ") && axes.find(e.back()) != std::string::npos; };
    };
    const auto edges = Elements(plate, "plate", IdentifyType::Edge);
    // Rims of the holes at top and bottom (the blind ones where the drill point starts), of the boss, and the pocket's rounded corners.
    const std::multiset<std::string> holeRims{"circle r4 @10,10,0",   "circle r4 @10,10,20",   "circle r4 @110,10,0",  "circle r4 @110,10,20",
                                              "circle r4 @10,70,0",   "circle r4 @10,70,20",   "circle r4 @110,70,0",  "circle r4 @110,70,20",
                                              "circle r3.4 @30,40,20", "circle r3.4 @30,40,8", "circle r3.4 @90,40,20", "circle r3.4 @90,40,8",
                                              // the countersunk and the counterbored hole, with the counterbore's rims
                                              "circle r3.3 @25,20,0", "circle r3.3 @25,20,17.3", "circle r3.3 @95,20,0",
                                              "circle r3.3 @95,20,14", "circle r5.5 @95,20,14", "circle r5.5 @95,20,20"};
    // The countersink's rim at the top, and the inclined hole's rims (their planes tilted).
    const std::multiset<std::string> sinkRim{"circle r6 @25,20,20"};
    // The spot face's cylinder meets the top in an ellipse.
    const std::multiset<std::string> inclinedRims{"circle r3 @100,55,17", "circle r3 @105,55,8.3", "circle r5 @100,55,17", "other"};
    const std::multiset<std::string> bossRims{"circle r12 @60,22,20", "circle r12 @60,22,26"};
    const std::multiset<std::string> pocketArcs{"arc r4 @46,52,14", "arc r4 @46,52,20", "arc r4 @74,52,14", "arc r4 @74,52,20",
                                                "arc r4 @46,64,14", "arc r4 @46,64,20", "arc r4 @74,64,14", "arc r4 @74,64,20"};
    auto holeWall = std::make_shared<CylinderFaceFilterWithAxisCheck>(false, d.plateMcs, nullptr, ThreadSide::Internal);
    const auto shaftEdges = Elements(*d.shaft.document, "shaft", IdentifyType::Edge);
    const std::multiset<std::string> shaftRims{"circle r19 @0,0,0",  "circle r20 @0,0,1",  "circle r20 @0,0,30", "circle r15 @0,0,30",
                                               "circle r15 @0,0,48", "circle r13 @0,0,48", "circle r13 @0,0,52", "circle r15 @0,0,52",
                                               "circle r15 @0,0,70", "circle r9 @0,0,70",  "circle r9 @0,0,73",  "circle r10 @0,0,73",
                                               "circle r10 @0,0,99", "circle r9 @0,0,100"};
    // The shaft's seams: along the axis on the cylinders, slanted on the chamfers, all in planes through the axis.
    const std::multiset<std::string> shaftSeams{"line along z", "line along z", "line along z", "line along z",
                                                "line along z", "line along z", "line slanted", "line slanted"};
    struct EdgeCase {
        std::string name;
        const std::vector<AddSelScnObj*>& elements;
        std::shared_ptr<CSearchFilter> filter;
        std::multiset<std::string> expected;
    };
    const std::vector<EdgeCase> cases{
        {"flat circles", edges, std::make_shared<CirclePlaneEdgeWithNormalCheckFilter>(d.plateMcs),
         Join({holeRims, sinkRim, bossRims, pocketArcs})},
        {"flat circles, turned frame", edges, std::make_shared<CirclePlaneEdgeWithNormalCheckFilter>(d.Turned(d.plateMcs)), {}},
        {"full rims of hole walls", edges, std::make_shared<CirclePlaneEdgeForThreadingFilter>(holeWall, d.plateMcs, 0, ClosedOnly), holeRims},
        {"closed edges", edges, std::make_shared<ClosedEdgeFilter>(true), Join({holeRims, sinkRim, inclinedRims, bossRims})},
        {"any edge", edges, std::make_shared<ClosedEdgeFilter>(false), where(edges, [](const std::string&) { return true; })},
        {"straight edges across Z", edges, std::make_shared<PlaneLineEdgeFilter>(d.plateMcs, 0), where(edges, lineAlong("xy"))},
        {"straight edges across the turned Z", edges, std::make_shared<PlaneLineEdgeFilter>(d.Turned(d.plateMcs), 0), where(edges, lineAlong("yz"))},
        {"edges not along Z", edges, std::make_shared<EdgeNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(0, 0, 1), true),
         where(edges, [&](const std::string& e) { return !lineAlong("z")(e); })},
        {"shaft rims", shaftEdges, std::make_shared<CirclePlaneEdgeWithNormalCheckFilter>(d.shaftMcs), shaftRims},
        {"shaft edges in planes through the axis", shaftEdges, std::make_shared<PlaneLineEdgeFilter>(d.shaftMcs, 1), shaftSeams},
        {"shaft edges across the axis", shaftEdges, std::make_shared<PlaneLineEdgeFilter>(d.shaftMcs, 0), {}},
        {"open shaft edges through the axis", shaftEdges, std::make_shared<PlaneLineEdgeWithNormalCheckFilter>(d.shaftMcs, 1, OpenOnly), shaftSeams},
        {"closed shaft edges through the axis", shaftEdges, std::make_shared<PlaneLineEdgeWithNormalCheckFilter>(d.shaftMcs, 1, ClosedOnly), {}},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(accepted(c.elements, *c.filter), c.expected) << c.name << " took " << Text(accepted(c.elements, *c.filter));

    // The top face's loops: its border is outer, the holes, the boss and the pocket inner.
    AddSelScnObj* top = nullptr;
    for (AddSelScnObj* f : Elements(plate, "plate", IdentifyType::Face))
        if (Describe(*f) == "plane z20") top = f;
    ASSERT_NE(top, nullptr);
    std::vector<AddSelScnObj*> topLoops;
    for (AddSelScnObj* loop : Elements(plate, "plate", IdentifyType::Loop)) {
        PK_FACE_t face = PK_ENTITY_null;
        if (PK_LOOP_ask_face(loop->GetEntity(), &face) == PK_ERROR_no_errors && face == top->GetEntity()) topLoops.push_back(loop);
    }
    // Eleven inner loops: six holes, the countersink, the counterbore, the inclined spot face, the boss and the pocket.
    ASSERT_EQ(topLoops.size(), 12u);
    EXPECT_EQ(count(topLoops, LoopOutInCheckFilter(1)), 1);
    EXPECT_EQ(count(topLoops, LoopOutInCheckFilter(2)), 11);
    EXPECT_EQ(count(topLoops, LoopWithNormalCheckFilter(d.plateMcs)), 12);
    EXPECT_EQ(count(topLoops, LoopWithNormalCheckFilter(d.Turned(d.plateMcs))), 0);
    EXPECT_EQ(count(topLoops, LoopNotParallelAxisCheckFilter({0, 0, 1}, true)), 12);
    EXPECT_EQ(count(topLoops, LoopNotParallelAxisCheckFilter({1, 0, 0}, true)), 0);
}

TEST(PickFilters, SketchObjectsBodiesAndPoints) {
    Documents d;
    CKvw32Doc& plate = *d.plate.document;
    const std::vector<std::string> names{"engraving", "boss-outline", "pocket-outline", "home", "hole-1", "top",
                                         "plate",     "raw",          "jaw-right",      "clearance"};
    auto accepted = [&](const CSearchFilter& f) {
        std::set<std::string> out;
        for (const std::string& n : names) {
            CKVObject* o = plate.FindObject(UidOfDocumentId(n));
            if (o && f.CanSelect(GenericObjectInfo(o->AsSelectableObject()))) out.insert(n);
        }
        return out;
    };
    using Set = std::set<std::string>;
    const LCSystem atHole1(Mm(10, 10, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    struct Case {
        std::string name;
        std::shared_ptr<CSearchFilter> filter;
        Set expected;
    };
    const std::vector<Case> cases{
        {"flat paths", std::make_shared<PlanePathWithNormalCheckFilter>(d.plateMcs, 0, AnyClosedState), {"engraving"}},
        {"closed flat paths", std::make_shared<PlanePathWithNormalCheckFilter>(d.plateMcs, 0, ClosedOnly), {}},
        {"open flat paths", std::make_shared<PlanePathWithNormalCheckForThreadingFilter>(d.plateMcs, 0, OpenOnly), {"engraving"}},
        {"paths through Z", std::make_shared<PlanePathWithNormalCheckFilter>(d.plateMcs, 1, AnyClosedState), {}},
        {"closed flat paths (preset)", std::make_shared<ClosedPlanePathWithNormalCheckFilter>(false, d.plateMcs), {}},
        {"flat profiles", std::make_shared<PlaneProfile3DWithNormalCheckFilter>(d.plateMcs, 0), {"boss-outline", "pocket-outline"}},
        {"profiles through Z", std::make_shared<PlaneProfile3DWithNormalCheckFilter>(d.plateMcs, 1), {}},
        {"closed paths", std::make_shared<ClosedPath3DFilter>(true), {}},
        {"any path", std::make_shared<ClosedPath3DFilter>(false), {"engraving"}},
        {"closed profiles", std::make_shared<ClosedProfile3DFilter>(true), {"boss-outline", "pocket-outline"}},
        {"circle profiles", std::make_shared<CirclePlaneProfileWithNormalCheckFilter>(d.plateMcs), {"boss-outline"}},
        {"circle profiles, turned", std::make_shared<CirclePlaneProfileWithNormalCheckFilter>(d.Turned(d.plateMcs)), {}},
        {"circle paths", std::make_shared<CirclePlanePathWithNormalCheckFilter>(d.plateMcs), {}},
        {"profiles not along Z", std::make_shared<ProfileNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(0, 0, 1), 0, true),
         {"boss-outline", "pocket-outline"}},
        {"profiles not along X", std::make_shared<ProfileNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(1, 0, 0), 0, true), {}},
        {"paths not along Z", std::make_shared<PathNotParallelAxisCheckFilter>(KVM::SSE::Vector3d(0, 0, 1), 0, true), {"engraving"}},
        {"solids", std::make_shared<SolidBodyRepFilter>(), {"plate", "raw", "jaw-right"}},
        {"flat bodies", std::make_shared<FlatBodyRepFilter>(d.plateMcs, 0), {}},
        {"points off an axis", std::make_shared<PointCheckFilter>(atHole1), {"home"}},
        {"edges of flat paths", std::make_shared<EdgeOnProfileOrPathFilter>(std::make_shared<PlanePathWithNormalCheckFilter>(d.plateMcs, 0, 0)), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(accepted(*c.filter), c.expected) << c.name;

    // The engine's form of the test answers the object itself.
    SelectableObject* engraving = plate.FindObject(UidOfDocumentId("engraving"))->AsSelectableObject();
    EXPECT_EQ(ClosedPath3DFilter(false).CanSelect(*engraving), engraving);
    EXPECT_EQ(ClosedPath3DFilter(true).CanSelect(*engraving), nullptr);
}

TEST(ScenePicks, GoToTheActiveSelectThroughItsFilters) {
    PlateScene s;
    s.form->targetFilters = {std::make_shared<CylinderFaceFilterWithAxisCheck>(
        false, s.loaded.document->GetObjectsOf<MCS>().front()->GetLCSystem(), nullptr, ThreadSide::Internal)};
    std::string boss, hole;
    for (AddSelScnObj* f : Elements(*s.loaded.document, "plate", IdentifyType::Face)) {
        if (Describe(*f) == "cylinder r12 @60,22") boss = s.scene->NameOf(f);
        if (Describe(*f) == "cylinder r4 @10,10") hole = s.scene->NameOf(f);
    }
    s.user->Run("focus Target");
    EXPECT_FALSE(s.user->Pick(boss));
    EXPECT_EQ(s.form->target->GetObjectCount(), 0);
    EXPECT_TRUE(s.scene->GetHighlighted().empty());

    std::string why;
    EXPECT_FALSE(s.scene->Pick(s.scene->Resolve(boss), &why));
    EXPECT_NE(why.find("no pick filter"), std::string::npos) << why;
    EXPECT_TRUE(s.scene->Pick(s.scene->Resolve(hole)));
    ASSERT_EQ(s.form->target->GetObjectCount(), 1);
    EXPECT_EQ(s.scene->NameOf(s.form->target->GetObjectAt(0)->object), hole);
    EXPECT_EQ(s.scene->Dump()["highlighted"], nlohmann::json::array({hole}));
}

TEST(ScenePicks, ARayThroughAFacesPixelPicksThatFace) {
    PlateScene s;
    ASSERT_TRUE(s.scene->FitView(Kavri::Scene::ViewKind::Iso));
    const Kavri::Scene::Camera& camera = s.scene->GetCamera();
    struct Case {
        Vector3d point;
        std::string face;
    };
    // The wall of hole 1 seen through its mouth, the boss's side, the top, the pocket floor.
    const double r = 4.0 / std::sqrt(2.0);
    for (const Case& c : {Case{Mm(10 - r, 10 + r, 19.5), "cylinder r4 @10,10"}, Case{Mm(60 + 3 * r, 22 - 3 * r, 23), "cylinder r12 @60,22"},
                          Case{Mm(100, 30, 20), "plane z20"}, Case{Mm(60, 58, 14), "plane z14"}}) {
        const auto pixel = camera.Project(c.point, 800, 600);
        Vector3d origin, direction;
        camera.RayAt(pixel[0], pixel[1], 800, 600, origin, direction);
        const auto hit = s.scene->HitRay(origin, direction);
        ASSERT_TRUE(hit && hit->face) << c.face;
        EXPECT_EQ(Describe(*dynamic_cast<AddSelScnObj*>(hit->face)), c.face);
        EXPECT_TRUE(hit->point.IsEqual(c.point, 1e-6)) << c.face;
    }
    Vector3d origin, direction;
    camera.RayAt(1, 1, 800, 600, origin, direction);
    EXPECT_FALSE(s.scene->HitRay(origin, direction).has_value());
}

}  // namespace KAVRI_UNIT_ID
