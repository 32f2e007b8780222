// The search for a thread's faces over the data laid on a body and its
// parent bodies: which items are collected, and how body states end the
// search or narrow what the parents give.

#include "ui/holemaking/ThreadTopology.h"

#include "kavri/host/Document.h"

#include <gtest/gtest.h>

#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::HoleMaking;
using Kavri::DataOnTopol::TopolDataItem;

namespace {

// Data of another kind than threads.
class MarkData : public CKVDataOnTopol {
public:
    static Kavri::DataOnTopol::DataId GetDataId() {
        return {Kavri::Cam::UniqueIdentifier::FromString(L"0c1f1c52-6f64-4d3e-8f0a-3b7f2a9d1e11")};
    }
};

using ThreadFilter = Kavri::DataOnTopol::TopolDataTypeFilter<Kavri::ThreadTopolData>;

// A chain of bodies without kernel bodies (the search reads only their data)
// and two thread features of one body object.
struct Chain {
    CKvw32Doc doc;
    CKVBodyRepresentation* plate = nullptr;
    GeometricBody child{{}, KVM::SSE::Matrix4d::IDENTITY, BodyType::Solid, nullptr};
    GeometricBody parent{{}, KVM::SSE::Matrix4d::IDENTITY, BodyType::Solid, nullptr};
    GeometricBody grandparent{{}, KVM::SSE::Matrix4d::IDENTITY, BodyType::Solid, nullptr};
    CKVThreadOper* thread = nullptr;
    CKVThreadOper* other = nullptr;

    Chain() {
        plate = &doc.AddObject(std::make_unique<CKVBodyRepresentation>(false), Kavri::Cam::UniqueIdentifier::FromWords(1, 0, 0, 0), CString(L"plate"));
        thread = &doc.AddObject(std::make_unique<CKVThreadOper>(*plate, child, std::vector<int>{}),
                                Kavri::Cam::UniqueIdentifier::FromWords(2, 0, 0, 0), CString(L"thread"));
        other = &doc.AddObject(std::make_unique<CKVThreadOper>(*plate, child, std::vector<int>{}),
                               Kavri::Cam::UniqueIdentifier::FromWords(3, 0, 0, 0), CString(L"other"));
        child.SetParentBody(&parent);
        parent.SetParentBody(&grandparent);
    }

    static TopolDataItem Thread(const CKVThreadOper* owner, uint32_t behaviour = CKVDataOnTopol::kFollowsEverywhere) {
        auto data = std::make_shared<Kavri::ThreadTopolData>(Kavri::Thread::Specifications::ThreadInfoEx{});
        data->SetBehaviour(behaviour);
        return {Kavri::ThreadTopolData::GetDataId(), data, owner ? owner->GetIdentifier() : -1};
    }
    static TopolDataItem Mark(const CKVThreadOper* owner) {
        return {MarkData::GetDataId(), std::make_shared<MarkData>(), owner->GetIdentifier()};
    }

    std::vector<int> Collect(bool searchParents, bool passState, bool filtered = true) {
        ThreadTopologyCollection collection{thread, {}};
        CollectThreadTopologyIds(&child, collection, filtered ? std::make_shared<ThreadFilter>() : nullptr, searchParents,
                                 passState, 0);
        std::vector<int> faces;
        for (const auto& id : collection.ids) faces.push_back(id.GetFaceIndex());
        return faces;
    }
};

}  // namespace

TEST(CollectThreadTopologyIds, CollectsTheThreadsOwnDataOverTheBodyAndItsParents) {
    struct Case {
        std::string name;
        std::function<void(Chain&)> setup;
        bool searchParents = true, passState = true, filtered = true;
        std::vector<int> faces;  // collected, in order
    };
    const VariantTopologyId f1(1), f2(2), f3(3), f4(4);
    const std::vector<Case> cases{
        {"own data in stored order, every item of an entry visited",
         [&](Chain& c) {
             c.child.AddDataOnTopol(f3, Chain::Thread(c.thread));
             c.child.AddDataOnTopol(f1, Chain::Thread(c.other));
             c.child.AddDataOnTopol(f1, Chain::Thread(c.thread));
             c.child.AddDataOnTopol(f2, Chain::Thread(c.thread));
         },
         true, true, true, {3, 1, 2}},
        {"another feature's thread, an unowned item and other data are left",
         [&](Chain& c) {
             c.child.AddDataOnTopol(f1, Chain::Thread(c.other));
             c.child.AddDataOnTopol(f2, Chain::Thread(nullptr));
             c.child.AddDataOnTopol(f3, Chain::Mark(c.thread));
         },
         true, true, true, {}},
        {"without a filter other data of the feature is taken too",
         [&](Chain& c) { c.child.AddDataOnTopol(f3, Chain::Mark(c.thread)); }, true, true, false, {3}},
        {"parents are searched; a child lacking state 16 passes on derived data only (code 8)",
         [&](Chain& c) {
             c.child.AddDataOnTopol(f1, Chain::Thread(c.thread));
             c.parent.AddDataOnTopol(f2, Chain::Thread(c.thread, 8));
             c.parent.AddDataOnTopol(f3, Chain::Thread(c.thread, 1));
         },
         true, true, true, {1, 2}},
        {"without search of parents only the body is read",
         [&](Chain& c) {
             c.child.AddDataOnTopol(f1, Chain::Thread(c.thread));
             c.parent.AddDataOnTopol(f2, Chain::Thread(c.thread));
         },
         false, true, true, {1}},
        {"a body in state 16 gives code 0, which adds no filter while nothing was gathered",
         [&](Chain& c) {
             c.child.SetBodyFlags(16);
             c.parent.AddDataOnTopol(f2, Chain::Thread(c.thread, 0));
         },
         true, true, true, {2}},
        {"a body in state 1 adds no filter and its parents are still searched",
         [&](Chain& c) {
             c.child.SetBodyFlags(1);
             c.parent.SetBodyFlags(1);
             c.grandparent.AddDataOnTopol(f4, Chain::Thread(c.thread, 0));
         },
         true, true, true, {4}},
        {"state 0x1100002 ends the search after the body unless it may be passed",
         [&](Chain& c) {
             c.child.SetBodyFlags(0x1100002);
             c.child.AddDataOnTopol(f1, Chain::Thread(c.thread));
             c.parent.AddDataOnTopol(f2, Chain::Thread(c.thread));
         },
         true, false, true, {1}},
        {"passing state 0x1100002 filters the parents by code 9, and nothing more is added after it",
         [&](Chain& c) {
             c.child.SetBodyFlags(0x1100002);
             c.parent.AddDataOnTopol(f2, Chain::Thread(c.thread, 9));
             c.parent.AddDataOnTopol(f3, Chain::Thread(c.thread, 8));
             c.grandparent.AddDataOnTopol(f4, Chain::Thread(c.thread, 9));
         },
         true, true, true, {2, 4}},
        {"codes gather over the chain: code 8 then code 0 still asks for 8",
         [&](Chain& c) {
             c.parent.SetBodyFlags(16);
             c.grandparent.AddDataOnTopol(f3, Chain::Thread(c.thread, 0));
             c.grandparent.AddDataOnTopol(f4, Chain::Thread(c.thread, 8));
         },
         true, true, true, {4}},
    };
    for (const Case& c : cases) {
        Chain chain;
        c.setup(chain);
        EXPECT_EQ(chain.Collect(c.searchParents, c.passState, c.filtered), c.faces) << c.name;
    }
}

TEST(CollectThreadTopologyIds, NothingIsCollectedWithoutABodyOrAThread) {
    Chain chain;
    chain.child.AddDataOnTopol(VariantTopologyId(1), Chain::Thread(nullptr));
    ThreadTopologyCollection noThread;
    CollectThreadTopologyIds(&chain.child, noThread, nullptr, true, true, 0);
    EXPECT_TRUE(noThread.ids.empty());
    ThreadTopologyCollection noBody{chain.thread, {}};
    CollectThreadTopologyIds(nullptr, noBody, nullptr, true, true, 0);
    EXPECT_TRUE(noBody.ids.empty());
}

}  // namespace KAVRI_UNIT_ID
