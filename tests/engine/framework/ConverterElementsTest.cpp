// The element model: kinds, edge, face and loop tests, closed states,
// representative points, parents, grouping, and element lists.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;
using KVM::SSE::Vector2d;

namespace {

// A scene object of any group type with the parents it is given.
class Node : public SelScnObj {
public:
    explicit Node(int groupType, std::vector<CKVObject*> parents = {})
        : groupType_(groupType), parents_(std::move(parents)) {}
    int GetGroupType() const override { return groupType_; }
    void GetParents(CParentsArray& parents) const override {
        for (CKVObject* p : parents_) parents.insert(p);
    }

private:
    int groupType_;
    std::vector<CKVObject*> parents_;
};

// The index of the plate's first edge whose curve is of the class and that
// is closed (a full circle) or not.
int PlateEdge(PK_CLASS_t curveClass, bool closed) {
    const PlateJob& job = Plate();
    for (int i = 0; i < job.doc.CountElements(job.plate, IdentifyType::Edge); ++i) {
        const int edge = job.Element(IdentifyType::Edge, i)->GetEntity();
        PK_CURVE_t curve = 0;
        PK_CLASS_t klass = 0;
        PK_EDGE_types_t types{};
        PK_EDGE_ask_curve(edge, &curve);
        PK_ENTITY_ask_class(curve, &klass);
        PK_EDGE_ask_type(edge, &types);
        if (klass == curveClass && (types.is_closed == PK_LOGICAL_true) == closed) return i;
    }
    return -1;
}

Geometry2D::Curve Square(double size) {
    return Geometry2D::Curve::Polyline({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}});
}

const LCSystem kUp({0, 0, 0.02}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
const LCSystem kDown({0, 0, 0.02}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
const LCSystem kUpright({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});

}  // namespace

TEST(ConverterElements, KindsOfElements) {
    const PlateJob& job = Plate();
    CKvw32Doc doc;
    auto& empty = AddObject(doc, "empty", std::make_unique<CKVBodyRepresentation>(false));
    auto& sheet = AddBody(doc, "sheet", Kavri::Geometry::MakePlanarSheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    sheet.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1)), Matrix4d::IDENTITY);
    Node loop(GR_Loop), edge(GR_Edge), picture336(GR_Picture336), picture117(GR_Picture117), other(GR_Part);
    const struct {
        const char* what;
        SelectableObject* object;
        ElemTypes kind;
    } cases[] = {
        {"nothing", nullptr, ElemTypes::Undefined},
        {"solid body", &job.plate, ElemTypes::Body},
        {"body without bodies", &empty, ElemTypes::Body},
        {"first body a sheet", &sheet, ElemTypes::BodyType4},
        {"picture 336", &picture336, ElemTypes::Picture336},
        {"picture 117", &picture117, ElemTypes::Picture117},
        {"profile", job.Find<Profile2Dto3D>("pocket-outline"), ElemTypes::Profile},
        {"path", job.Find<Path2Dto3D>("engraving"), ElemTypes::Path},
        {"picked face", job.Element(IdentifyType::Face, 2), ElemTypes::Face},
        {"picked loop", job.Element(IdentifyType::Loop, 0), ElemTypes::Loop},
        {"picked edge", job.Element(IdentifyType::Edge, 0), ElemTypes::Edge},
        {"picked vertex", job.Element(IdentifyType::Vertex, 0), ElemTypes::Undefined},
        {"loop object", &loop, ElemTypes::Loop},
        {"edge object", &edge, ElemTypes::Edge},
        {"workplane", job.Find<EuclideanWorkplane>("top"), ElemTypes::Undefined},
        {"other group", &other, ElemTypes::Undefined},
    };
    for (const auto& c : cases) EXPECT_EQ(CF::GetElemType(GenericObjectInfo(c.object)), c.kind) << c.what;
}

TEST(ConverterElements, EdgeFaceAndLoopTests) {
    const PlateJob& job = Plate();
    CKvw32Doc doc;
    auto& closedPath = AddObject(doc, "closed", std::make_unique<Path2Dto3D>(kUp, Square(0.01)));
    auto& openPath = AddObject(doc, "open", std::make_unique<Path2Dto3D>(kUp, Geometry2D::Curve::Polyline({{0, 0}, {0.01, 0}})));
    const struct {
        const char* what;
        SelectableObject* object;
        bool edge, face, loop;
    } cases[] = {
        {"nothing", nullptr, false, false, false},
        {"edge", job.Element(IdentifyType::Edge, 0), true, false, false},
        {"face", job.Element(IdentifyType::Face, 2), false, true, false},
        {"loop", job.Element(IdentifyType::Loop, 0), false, false, true},
        {"closed path", &closedPath, false, false, true},
        {"open path", &openPath, false, false, false},
        {"body", &job.plate, false, false, false},
    };
    for (const auto& c : cases) {
        const GenericObjectInfo info(c.object);
        EXPECT_EQ(CF::IsEdge(info), c.edge) << c.what;
        EXPECT_EQ(CF::IsFace(info), c.face) << c.what;
        EXPECT_EQ(CF::IsLoop(info), c.loop) << c.what;
    }
    EXPECT_EQ(CF::GetElemType(GenericObjectInfo(&closedPath)), ElemTypes::Path);
}

TEST(ConverterElements, ClosedStates) {
    const PlateJob& job = Plate();
    CKvw32Doc doc;
    auto& noWires = AddObject(doc, "nowires", std::make_unique<Profile2Dto3D>(kUp, std::vector<Geometry2D::Curve>{}));
    const int circle = PlateEdge(PK_CLASS_circle, true);
    const int line = PlateEdge(PK_CLASS_line, false);
    ASSERT_GE(circle, 0);
    ASSERT_GE(line, 0);
    const struct {
        const char* what;
        SelectableObject* object;
        bool passes[4];  // AnyClosed, AnyOpen, AllClosed, AllOpen
    } cases[] = {
        {"nothing", nullptr, {false, false, false, false}},
        {"face counts as closed", job.Element(IdentifyType::Face, 2), {true, false, true, false}},
        {"closed profile", job.Find<Profile2Dto3D>("pocket-outline"), {true, false, true, false}},
        {"profile without wires", &noWires, {false, false, false, false}},
        {"circular edge", job.Element(IdentifyType::Edge, circle), {true, false, true, false}},
        {"straight edge", job.Element(IdentifyType::Edge, line), {false, true, false, true}},
        {"workplane has no element", job.Find<EuclideanWorkplane>("top"), {false, false, false, false}},
    };
    const NoEntityLeftBehind check;
    for (const auto& c : cases)
        for (int state = 0; state < 4; ++state)
            EXPECT_EQ(CF::CheckClosedStateElement(c.object, static_cast<ClosedState>(state)), c.passes[state])
                << c.what << ", state " << state;
}

TEST(ConverterElements, PointsOfVerticesAndEdgesInGlobalCoordinates) {
    const PlateJob& job = Plate();
    // The rim of a through hole: its centre lies on the hole's axis.
    Vector3d point(9, 9, 9);
    ASSERT_TRUE(CF::GetEdgePoint(job.Element(IdentifyType::Edge, PlateEdge(PK_CLASS_circle, true)), point));
    const Vector2d axis(point.x, point.y);
    const bool onAHoleAxis = (axis - Vector2d(0.01, 0.01)).Length() < 1e-7 || (axis - Vector2d(0.11, 0.01)).Length() < 1e-7 ||
                             (axis - Vector2d(0.01, 0.07)).Length() < 1e-7 || (axis - Vector2d(0.11, 0.07)).Length() < 1e-7 ||
                             (axis - Vector2d(0.03, 0.04)).Length() < 1e-7 || (axis - Vector2d(0.09, 0.04)).Length() < 1e-7 ||
                             (axis - Vector2d(0.06, 0.022)).Length() < 1e-7;
    EXPECT_TRUE(onAHoleAxis) << point;

    // A placed cube: the points are moved by the body's placement.
    CKvw32Doc doc;
    auto& cube = AddBody(doc, "cube", Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1), Matrix4d::Translation({10, 20, 30}));
    for (int i = 0; i < doc.CountElements(cube, IdentifyType::Vertex); ++i) {
        ASSERT_TRUE(CF::GetVertexPoint(doc.GetElement(cube, IdentifyType::Vertex, i), point));
        EXPECT_TRUE(point.x == 10 || point.x == 11) << point;
        EXPECT_TRUE(point.z == 30 || point.z == 31) << point;
    }
    // A straight edge gives the middle of its ends.
    for (int i = 0; i < doc.CountElements(cube, IdentifyType::Edge); ++i) {
        ASSERT_TRUE(CF::GetEdgePoint(doc.GetElement(cube, IdentifyType::Edge, i), point));
        const int halves = (point.x == 10.5) + (point.y == 20.5) + (point.z == 30.5);
        EXPECT_EQ(halves, 1) << point;
    }
    // Elements of another kind leave the point alone.
    const Vector3d before(7, 7, 7);
    point = before;
    EXPECT_FALSE(CF::GetVertexPoint(doc.GetElement(cube, IdentifyType::Edge, 0), point));
    EXPECT_FALSE(CF::GetEdgePoint(doc.GetElement(cube, IdentifyType::Vertex, 0), point));
    EXPECT_FALSE(CF::GetEdgePoint(nullptr, point));
    EXPECT_FALSE(CF::GetEdgePoint(&cube, point));
    EXPECT_EQ(point, before);
}

TEST(ConverterElements, ParentsAndDefiningObjects) {
    const PlateJob& job = Plate();
    AddSelScnObj* face = job.Element(IdentifyType::Face, 2);
    const GenericObjectInfo parent = CF::GetParent(GenericObjectInfo(face));
    EXPECT_EQ(parent.object, &job.plate);
    EXPECT_TRUE(parent.key.GetPositions().empty());
    EXPECT_EQ(CF::GetParent(GenericObjectInfo()).object, nullptr);
    EXPECT_EQ(CF::GetParent(GenericObjectInfo(job.Find<EuclideanWorkplane>("top"))).object, nullptr);
    EXPECT_TRUE(CF::IsParent(GenericObjectInfo(face), GenericObjectInfo(&job.plate)));
    EXPECT_FALSE(CF::IsParent(GenericObjectInfo(face), GenericObjectInfo(job.Find<CKVBodyRepresentation>("raw"))));

    // One level through a CAM part: the part's own parents count, theirs not.
    CKvw32Doc doc;
    Node grand(GR_Body);
    Node body(GR_Body, {&grand});
    auto& part = AddObject(doc, "part", std::make_unique<Part>());
    part.AddReferencedObject(&body);
    Node element(GR_TopologyElement, {&part});
    EXPECT_TRUE(CF::IsParent(GenericObjectInfo(&element), GenericObjectInfo(&part)));
    EXPECT_TRUE(CF::IsParent(GenericObjectInfo(&element), GenericObjectInfo(&body)));
    EXPECT_FALSE(CF::IsParent(GenericObjectInfo(&element), GenericObjectInfo(&grand)));
    EXPECT_FALSE(CF::IsParent(GenericObjectInfo(&element), GenericObjectInfo()));
}

TEST(ConverterElements, GroupingByKindKeepsInputOrder) {
    const PlateJob& job = Plate();
    const GenericObjectInfo edge1(job.Element(IdentifyType::Edge, 0));
    const GenericObjectInfo face(job.Element(IdentifyType::Face, 2));
    const GenericObjectInfo edge2(job.Element(IdentifyType::Edge, 3));
    std::vector<GenericObjectInfo> infos = {edge1, GenericObjectInfo(), face, edge2,
                                            GenericObjectInfo(job.Find<EuclideanWorkplane>("top"))};
    const auto kinds = CF::GetCountTypes(infos);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds.begin()->first, ElemTypes::Face);
    EXPECT_EQ(kinds.at(ElemTypes::Face).front().object, face.object);
    ASSERT_EQ(kinds.at(ElemTypes::Edge).size(), 2u);
    EXPECT_EQ(kinds.at(ElemTypes::Edge)[0].object, edge1.object);
    EXPECT_EQ(kinds.at(ElemTypes::Edge)[1].object, edge2.object);
    EXPECT_EQ(infos.size(), 5u);

    std::vector<CamGeometryWrap> wraps;
    for (const auto& info : infos) wraps.emplace_back(info);
    const auto wrapKinds = CF::GetCountTypes(wraps);
    ASSERT_EQ(wrapKinds.size(), 2u);
    EXPECT_EQ(wrapKinds.at(ElemTypes::Edge)[1].GetInfo().object, edge2.object);
}

TEST(ConverterElements, ModelReferencesResolveInOrderWithoutFiltering) {
    const PlateJob& job = Plate();
    Parameters set(GeometryListsParametersAccessor::GetType());
    GeometryListsParametersAccessor lists(&set);
    CKvw32Doc& doc = job.doc;
    AddTarget(lists, doc, job.Element(IdentifyType::Edge, 1));
    AddTarget(lists, doc, nullptr);
    AddTarget(lists, doc, job.Element(IdentifyType::Edge, 1));
    const auto targets = CF::ConvertModelRefValues(lists.Elements, doc);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].object, job.Element(IdentifyType::Edge, 1));
    EXPECT_EQ(targets[1].object, nullptr);
    EXPECT_EQ(targets[2].object, targets[0].object);

    AddRef(lists, doc, &job.plate);
    AddRef(lists, doc, nullptr);
    const auto refs = CF::ConvertModelRefValues(lists.Refs, doc);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].object, &job.plate);
    EXPECT_EQ(refs[1].object, nullptr);
    EXPECT_EQ(CF::ConvertModelRefValues(lists.Refs.GetCollection(), doc).size(), 2u);
    EXPECT_TRUE(CF::ConvertModelRefValues(std::shared_ptr<IEnumerable<ModelRefValue*>>(), doc).empty());
}

TEST(ConverterElements, ExclusionByIdentifierKeepsTheOthersInOrder) {
    const PlateJob& job = Plate();
    std::vector<GenericObjectInfo> infos;
    for (int i = 0; i < 5; ++i) infos.emplace_back(job.Element(IdentifyType::Face, i));
    std::vector<CamGeometryWrap> wraps(infos.begin(), infos.end());
    const std::vector<CString> ids = {GetObjectIdString(infos[0]), GetObjectIdString(infos[4])};
    CF::ExcludeGeometryByID(infos, ids);
    ASSERT_EQ(infos.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(infos[static_cast<size_t>(i)].object, job.Element(IdentifyType::Face, i + 1));
    CF::ExcludeGeometryByID(wraps, ids);
    ASSERT_EQ(wraps.size(), 3u);
    EXPECT_EQ(wraps[2].GetInfo().object, job.Element(IdentifyType::Face, 3));
    CF::ExcludeGeometryByID(wraps, {});
    EXPECT_EQ(wraps.size(), 3u);
}

TEST(ConverterElements, UsableGeometryOfAPart) {
    CKvw32Doc doc;
    auto& solid = AddBody(doc, "solid", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    auto& sheet = AddBody(doc, "sheet", Kavri::Geometry::MakePlanarSheet({{0, 0, 0}, {0.01, 0, 0}, {0, 0.01, 0}}));
    auto& wire = AddBody(doc, "wire", Kavri::Geometry::MakeSegmentWire({0, 0, 0}, {0.01, 0, 0}));
    auto& profile = AddObject(doc, "profile", std::make_unique<Profile2Dto3D>(kUp, std::vector{Square(0.01)}));
    auto& flat = AddObject(doc, "flat", std::make_unique<Path2Dto3D>(kUp, Square(0.01)));
    auto& flatDown = AddObject(doc, "flatdown", std::make_unique<Path2Dto3D>(kDown, Square(0.01)));
    auto& upright = AddObject(doc, "upright", std::make_unique<Path2Dto3D>(kUpright, Square(0.01)));
    auto& part = AddObject(doc, "part", std::make_unique<Part>());
    for (SelectableObject* o : std::vector<SelectableObject*>{&solid, &wire, &flat, &sheet, &upright, &profile, &flatDown})
        part.AddReferencedObject(o);

    const auto objectsOf = [](const std::vector<GenericObjectInfo>& infos) {
        std::vector<const SelectableObject*> out;
        for (const auto& info : infos) out.push_back(info.object);
        return out;
    };
    EXPECT_TRUE(CF::GetGeometriesFromPart(nullptr, nullptr).empty());
    const auto withoutMcs = CF::GetGeometriesFromPart(&part, nullptr);
    EXPECT_EQ(objectsOf(withoutMcs), (std::vector<const SelectableObject*>{&solid, &sheet, &profile}));
    EXPECT_EQ(withoutMcs.front().key.GetPositions(), std::vector<int>{0});
    const MCS mcs(LCSystem({0.1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(objectsOf(CF::GetGeometriesFromPart(&part, &mcs)),
              (std::vector<const SelectableObject*>{&solid, &flat, &sheet, &profile, &flatDown}));
    // In a machine frame lying on its side the upright path is the flat one.
    const MCS side(kUpright);
    EXPECT_EQ(objectsOf(CF::GetGeometriesFromPart(&part, &side)),
              (std::vector<const SelectableObject*>{&solid, &sheet, &upright, &profile}));
}

}  // namespace KAVRI_UNIT_ID
