// Chains of joined target elements made into wire bodies.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Info.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

// Straight edges along X picked on bodies of their own: a from 0 to 10 mm,
// b from 11 to 20 mm (1 mm gap), c from 20 mm + 5e-9 m to 30 mm; a face and
// a path as elements of other kinds.
struct Segments {
    CKvw32Doc doc;
    AddSelScnObj* a = Edge("a", {0, 0, 0}, {0.01, 0, 0});
    AddSelScnObj* b = Edge("b", {0.011, 0, 0}, {0.02, 0, 0});
    AddSelScnObj* c = Edge("c", {0.02 + 5e-9, 0, 0}, {0.03, 0, 0});
    AddSelScnObj* face = FaceOfCube();
    Path2Dto3D& path = AddObject(doc, "path", std::make_unique<Path2Dto3D>(
                                                  LCSystem::GLOBAL, Geometry2D::Curve::Polyline({{0, 0.01}, {0.01, 0.01}})));
    Parameters set{GeometryListsParametersAccessor::GetType()};
    GeometryListsParametersAccessor lists{&set};

    AddSelScnObj* Edge(const std::string& id, const Vector3d& from, const Vector3d& to) {
        auto& body = AddBody(doc, id, Kavri::Geometry::MakeSegmentWire(from, to));
        return doc.GetElement(body, IdentifyType::Edge, 0);
    }
    AddSelScnObj* FaceOfCube() {
        auto& cube = AddBody(doc, "cube", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
        return doc.GetElement(cube, IdentifyType::Face, 0);
    }
    // Targets given as (element, joining) in order.
    void Targets(std::initializer_list<std::pair<const SelectableObject*, bool>> targets) {
        for (auto [object, joining] : targets) AddTarget(lists, doc, object, false, joining);
    }
    std::map<int, std::pair<int, kvpk::SharedEntityPtr>> Chains() { return CF::GetJoinedEdges(lists.Elements, doc); }
};

double LengthOf(const kvpk::SharedEntityPtr& wire) { return kvpk::WireInfo(wire.GetEntity()).GetLength(); }

}  // namespace

TEST(ConverterChains, AChainIsItsFirstEdgeWithTheJoinedGroupsAfterIt) {
    Segments s;
    const int before = PK_SESSION_count_entities();
    {
        s.Targets({{s.a, false}, {s.b, true}, {s.c, true}});
        const auto chains = s.Chains();
        ASSERT_EQ(chains.size(), 1u);
        const auto& [last, wire] = chains.at(0);
        EXPECT_EQ(last, 2);
        const kvpk::WireInfo info(wire.GetEntity());
        EXPECT_EQ(info.pieceCount, 1);
        // The 1 mm gap is bridged by a line; the 5e-9 m gap is not.
        EXPECT_EQ(info.GetEdgeCount(), 4);
        EXPECT_NEAR(info.GetLength(), 0.03, 1e-7);
    }
    // Nothing made for the chain stays behind once the answer is dropped.
    EXPECT_EQ(PK_SESSION_count_entities(), before);
}

TEST(ConverterChains, ChainsByTheirJoiningFlags) {
    const struct {
        const char* what;
        std::vector<bool> joining;
        std::map<int, int> expected;  // first group -> last group
    } cases[] = {
        {"nothing joined", {false, false, false}, {}},
        {"two chains", {false, true, false, true}, {{0, 1}, {2, 3}}},
        {"a run from the first group", {true, true, false}, {{0, 1}}},
        {"the first group alone", {true, false}, {}},
    };
    for (const auto& c : cases) {
        Segments s;
        const AddSelScnObj* edges[] = {s.a, s.b, s.a, s.b};
        for (size_t i = 0; i < c.joining.size(); ++i) AddTarget(s.lists, s.doc, edges[i], false, c.joining[i]);
        const auto chains = s.Chains();
        std::map<int, int> found;
        for (const auto& [first, entry] : chains) {
            found[first] = entry.first;
            EXPECT_TRUE(entry.second) << c.what;
        }
        EXPECT_EQ(found, c.expected) << c.what;
    }
    Segments empty;
    EXPECT_TRUE(empty.Chains().empty());
}

TEST(ConverterChains, OnlyAnEdgeHeadsAChainAndUnresolvedGroupsArePassedOver) {
    Segments s;
    s.Targets({{&s.path, false}, {s.a, true}, {s.face, false}, {s.b, true}, {s.a, false}, {nullptr, true}});
    const auto chains = s.Chains();
    EXPECT_FALSE(chains.contains(0));  // a path
    EXPECT_FALSE(chains.contains(2));  // a face
    ASSERT_TRUE(chains.contains(4));
    EXPECT_EQ(chains.at(4).first, 5);  // the last group counts though it names nothing
    EXPECT_NEAR(LengthOf(chains.at(4).second), 0.01, 1e-9);
}

TEST(ConverterChains, AReversedElementRunsTheOtherWay) {
    Segments forward;
    forward.Targets({{forward.a, false}, {forward.b, true}});
    EXPECT_NEAR(LengthOf(forward.Chains().at(0).second), 0.02, 1e-7);

    // b reversed starts at 20 mm: the bridge from 10 mm is 10 mm long and b
    // runs back to 11 mm.
    Segments reversed;
    AddTarget(reversed.lists, reversed.doc, reversed.a, false, false);
    AddTarget(reversed.lists, reversed.doc, reversed.b, true, true);
    const auto chains = reversed.Chains();
    ASSERT_TRUE(chains.contains(0));
    EXPECT_NEAR(LengthOf(chains.at(0).second), 0.029, 1e-7);
    kvpk::WireAccessor wire(chains.at(0).second.GetEntity());
    Vector3d start, end;
    unsigned char closed = 0;
    ASSERT_TRUE(wire.AskEnds(start, end, closed));
    EXPECT_TRUE((start.IsEqual({0, 0, 0}, 1e-9) && end.IsEqual({0.011, 0, 0}, 1e-9)) ||
                (end.IsEqual({0, 0, 0}, 1e-9) && start.IsEqual({0.011, 0, 0}, 1e-9)))
        << start << " " << end;
}

}  // namespace KAVRI_UNIT_ID
