// Structure, pending changes and commits, batch scopes, the hierarchy.

#include "PdmFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing::Pdm;

class PdmObjects : public ::testing::Test {
protected:
    ServerConnection c = CreateStoreInMemory(CatalogueText());
    ReferencePtr tools = c.ReferenceCatalog().Find(kTools)->CreateReference();
    ReferencePtr holders = c.ReferenceCatalog().Find(kHolders)->CreateReference();
};

// A store file in a fresh temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        folder_ = std::filesystem::temp_directory_path() / ("kavri-pdm-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        CreateStore(Path(), CatalogueText());
    }
    ~TempStore() { std::filesystem::remove_all(folder_); }
    std::filesystem::path Path() const { return folder_ / "shop.db"; }

private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
};

TEST_F(PdmObjects, CatalogueAnswersByIdGuidAndTextWithOneIdForReferenceAndItsGroup) {
    auto info = c.ReferenceCatalog().Find(kTools);
    ASSERT_TRUE(info);
    EXPECT_EQ(c.ReferenceCatalog().Find(info->Id()), info);
    EXPECT_EQ(c.ReferenceCatalog().Find(std::wstring_view(L"a1b2c3d4-0002-4a00-8000-000000000001")), info);
    EXPECT_FALSE(c.ReferenceCatalog().Find(std::wstring_view(L"{a1b2c3d4-0002-4a00-8000-000000000001}")));
    auto description = info->Description();
    EXPECT_TRUE(description->IsReference());
    EXPECT_EQ(description->Id(), info->Id());
    EXPECT_EQ(description->Guid(), info->Guid());
    EXPECT_EQ(description->ReferenceGroup(), description);
    EXPECT_EQ(description->HierarchyGroup()->Guid(), kHierarchyGroup);
    EXPECT_EQ(info->HierarchyType(), 2);

    auto link = Group(c, kTools, kHolderLink);
    EXPECT_TRUE(link->IsLinkToOne());
    EXPECT_EQ(link->SlaveGroup()->ReferenceInfo()->Guid(), kHolders);
    EXPECT_EQ(link->ReferenceGroup()->Id(), info->Id());
    auto steps = Group(c, kTools, kSteps);
    EXPECT_TRUE(steps->IsTableOneToMany());
    EXPECT_EQ(steps->Classes().GetNotAbstractClasses().at(0)->Guid(), kStep);

    // A derived class has its base's groups and parameters.
    auto ball = info->Classes().Find(kBallMill);
    EXPECT_EQ(ball->BaseClass()->Guid(), kEndMill);
    EXPECT_TRUE(ball->HasGroup(*steps));
    auto diameter = description->GetAllGroups()[1]->Parameters().Find(kDiameter);
    ASSERT_TRUE(diameter);
    EXPECT_TRUE(ball->HasParameter(*diameter));
    EXPECT_FALSE(info->Classes().Find(kFolder)->HasParameter(*diameter));
    EXPECT_EQ(diameter->Unit()->ShortName(), L"mm");
    EXPECT_EQ(c.ReferenceCatalog().FindUnit(diameter->Unit()->Guid()), diameter->Unit());
    EXPECT_EQ(info->Classes().GetRootClasses().size(), 3u);   // Folder, EndMill, Drill
}

TEST_F(PdmObjects, ValuesPendUntilCommitAndRefusedSetsChangeNothing) {
    auto mill = tools->Find(kEndMill10);
    ASSERT_TRUE(mill);
    EXPECT_EQ(tools->Find(mill->Id()), mill);   // one handle per object
    EXPECT_EQ(mill->ParameterValues().GetParameter(kDiameter)->ToDouble(), 10.0);
    EXPECT_FALSE(mill->ParameterValues().TrySetValue(kDiameter, 12.0)) << "not open for changes";
    mill->BeginChanges();
    struct Case {
        Guid parameter;
        Value value;
        bool taken;
    };
    const Case cases[] = {
        {kDiameter, Value(12.0), true},
        {kFlutes, Value(std::wstring(L"6")), true},
        {kFlutes, Value(2.5), false},
        {kCoated, Value(int32_t{3}), false},
        {kHolderLength, Value(1.0), false},   // a parameter of another reference
        {kStepKind, Value(std::wstring(L"x")), false},   // a row's parameter
    };
    for (const Case& k : cases) EXPECT_EQ(mill->ParameterValues().TrySetValue(k.parameter, k.value), k.taken) << ValueToString(k.value);
    EXPECT_TRUE(mill->IsModified());
    EXPECT_EQ(mill->ParameterValues().GetParameter(kFlutes)->ToInt32(), 6);
    EXPECT_THROW(mill->ParameterValues().GetParameter(kName)->ToDouble(), PdmException);
    EXPECT_FALSE(mill->ParameterValues().GetParameter(kHolderLength));

    mill->CancelChanges();
    EXPECT_FALSE(mill->IsModified());
    EXPECT_FALSE(mill->IsChanging());
    EXPECT_EQ(mill->ParameterValues().GetParameter(kFlutes)->ToInt32(), 4);
}

TEST(PdmConnections, ASecondConnectionSeesCommittedDataOnly) {
    TempStore store;
    ServerConnection first = ServerConnection::Open(store.Path());
    ServerConnection second = ServerConnection::Open(store.Path());
    auto tools1 = first.ReferenceCatalog().Find(kTools)->CreateReference();
    auto tools2 = second.ReferenceCatalog().Find(kTools)->CreateReference();
    auto holders1 = first.ReferenceCatalog().Find(kHolders)->CreateReference();

    auto mill = tools1->Find(kEndMill10);
    mill->BeginChanges();
    ASSERT_TRUE(mill->ParameterValues().TrySetValue(kName, L"End mill 10 (reground)"));
    mill->SetLinkedObject(*Group(first, kTools, kHolderLink), holders1->Find(kColletChuck));
    auto row = mill->CreateListObject(*Group(first, kTools, kSteps), Class(first, kTools, kStep));
    ASSERT_TRUE(row && row->ParameterValues().TrySetValue(kStepKind, L"tip"));
    auto drill = tools1->CreateReferenceObject(Class(first, kTools, kDrill), tools1->Find(kDrillingFolder));
    ASSERT_TRUE(drill->ParameterValues().TrySetValue(kName, L"Drill 5"));

    auto seen = [&] {
        auto other = tools2->Find(kEndMill10);
        std::vector<std::wstring> rows;
        for (const auto& r : other->GetObjects(*Group(second, kTools, kSteps))) rows.push_back(Text(r, kStepKind));
        auto holder = other->GetObject(*Group(second, kTools, kHolderLink));
        auto children = tools2->CreateLoader(nullptr, tools2->Find(kDrillingFolder));
        children->Load();
        return std::make_tuple(Text(other, kName), Text(holder, kHolderName), rows, children->Count());
    };
    EXPECT_EQ(seen(), std::make_tuple(std::wstring(L"End mill 10"), std::wstring(L"HSK63 shrink holder"),
                                      std::vector<std::wstring>{L"shank", L"neck"}, size_t{2}));
    EXPECT_EQ(drill->Id(), 0);
    EXPECT_FALSE(second.ReferenceCatalog().Find(kTools)->CreateReference()->Find(drill->Guid()));

    ASSERT_TRUE(row->ApplyChanges());
    ASSERT_TRUE(mill->ApplyChanges());
    ASSERT_TRUE(drill->ApplyChanges());
    EXPECT_NE(drill->Id(), 0);
    EXPECT_EQ(row->SystemFields().Order(), 3);
    EXPECT_EQ(seen(), std::make_tuple(std::wstring(L"End mill 10 (reground)"), std::wstring(L"SK40 collet chuck"),
                                      std::vector<std::wstring>{L"shank", L"neck", L"tip"}, size_t{3}));
}

TEST_F(PdmObjects, RowsOfANewObjectAreWrittenWithItInTheOrderLinksRowsRoot) {
    // The order a writer uses: the linked object first, then the row, then
    // the new root that holds both.
    auto folder = tools->Find(kMillingFolder);
    auto mill = tools->CreateReferenceObject(Class(c, kTools, kEndMill), folder);
    auto holder = holders->CreateReferenceObject(Class(c, kHolders, kHolderClass));
    ASSERT_TRUE(holder->ParameterValues().TrySetValue(kHolderName, L"new holder"));
    auto row = mill->CreateListObject(*Group(c, kTools, kSteps), Class(c, kTools, kStep));
    ASSERT_TRUE(row->ParameterValues().TrySetValue(kStepDiameter, 8.0));
    ASSERT_TRUE(mill->ParameterValues().TrySetValue(kName, L"new mill"));

    ASSERT_TRUE(holder->ApplyChanges());
    mill->SetLinkedObject(*Group(c, kTools, kHolderLink), holder);
    ASSERT_TRUE(row->ApplyChanges());
    EXPECT_TRUE(row->IsNew()) << "kept for its owner";
    const auto commits = c.Counters().commits;
    ASSERT_TRUE(mill->ApplyChanges());
    EXPECT_EQ(c.Counters().commits, commits + 1) << "one transaction";
    EXPECT_FALSE(row->IsNew());
    EXPECT_EQ(row->Owner(), mill);
    EXPECT_EQ(mill->GetObjects(*Group(c, kTools, kSteps)), std::vector<ReferenceObjectPtr>{row});
    EXPECT_EQ(mill->GetObject(*Group(c, kTools, kHolderLink)), holder);
    auto children = tools->CreateLoader(nullptr, folder);
    children->Load();
    EXPECT_EQ(children->Objects().back(), mill);
}

TEST_F(PdmObjects, UnfitRequestsAreRefusedOrRaised) {
    auto mill = tools->Find(kEndMill10);
    auto steps = Group(c, kTools, kSteps);
    EXPECT_FALSE(mill->CreateListObject(*steps, Class(c, kTools, kStep))) << "not open";
    mill->BeginChanges();
    EXPECT_FALSE(mill->CreateListObject(*steps, Class(c, kTools, kEndMill))) << "no row class";
    EXPECT_FALSE(mill->AddLinkedObject(*Group(c, kTools, kHolderLink), holders->Find(kColletChuck))) << "to-one group";
    EXPECT_THROW(mill->SetLinkedObject(*Group(c, kTools, kHolderLink), tools->Find(kDrill85)), PdmException);
    auto unsaved = holders->CreateReferenceObject(Class(c, kHolders, kHolderClass));
    EXPECT_THROW(mill->SetLinkedObject(*Group(c, kTools, kHolderLink), unsaved), PdmException);
    EXPECT_THROW(tools->CreateReferenceObject(Class(c, kTools, kEndMill), tools->Find(kEndMill10)), PdmException) << "a mill takes no children";
    EXPECT_THROW(holders->CreateReferenceObject(Class(c, kTools, kEndMill)), PdmException);
    EXPECT_THROW(mill->GetObjects(*c.ReferenceCatalog().Find(kHolders)->Description()), PdmException);
}

TEST(PdmBatch, ACommitFailingAtAnyPointOfABatchLeavesTheStoreAsBefore) {
    for (FaultAction action : {FaultAction::Refuse, FaultAction::Throw}) {
        for (uint64_t failing = 1; failing <= 4; ++failing) {
            ServerConnection c = CreateStoreInMemory(CatalogueText());
            auto tools = c.ReferenceCatalog().Find(kTools)->CreateReference();
            const std::string before = DescribeStore(c, true);
            auto folder = tools->Find(kMillingFolder);
            std::vector<ReferenceObjectPtr> made;
            for (int i = 0; i < 3; ++i) {
                made.push_back(tools->CreateReferenceObject(Class(c, kTools, kDrill), folder));
                made.back()->ParameterValues().TrySetValue(kName, L"drill " + std::to_wstring(i));
            }
            auto mill = tools->Find(kEndMill10);
            mill->BeginChanges();
            mill->ParameterValues().TrySetValue(kFlutes, int32_t{3});
            made.push_back(mill);
            c.AddFault(PdmOperation::Commit, failing, action);
            bool completed = true;
            try {
                BatchScope batch(c);
                for (const auto& object : made)
                    if (!object->ApplyChanges()) {
                        completed = false;
                        break;
                    }
                if (completed) batch.Commit();
            } catch (const PdmException&) {
                completed = false;
            }
            EXPECT_FALSE(completed);
            EXPECT_TRUE(mill->IsModified());
            mill->CancelChanges();   // what the store holds, without this connection's pending value
            EXPECT_EQ(DescribeStore(c, true), before) << "fault at commit " << failing;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_TRUE(made[i]->IsNew());
                EXPECT_EQ(made[i]->Id(), 0);
                EXPECT_EQ(Text(made[i], kName), L"drill " + std::to_wstring(i)) << "pending again";
            }
            // The same objects commit once the fault has passed.
            BatchScope batch(c);
            for (const auto& object : made) ASSERT_TRUE(object->ApplyChanges());
            batch.Commit();
            EXPECT_NE(DescribeStore(c, true), before);
        }
    }
}

TEST_F(PdmObjects, HierarchyRefusesCyclesAndSecondParentsOutsideTypeTwo) {
    auto milling = tools->Find(kMillingFolder);
    auto drilling = tools->Find(kDrillingFolder);
    auto sub = tools->CreateReferenceObject(Class(c, kTools, kFolder), milling);
    ASSERT_TRUE(sub->ApplyChanges());

    drilling->BeginChanges();
    EXPECT_TRUE(drilling->CreateChildLink(tools->Find(kBallMill6))->EndChanges()) << "a second parent under type 2";
    EXPECT_FALSE(drilling->CreateChildLink(tools->Find(kDrill85))->EndChanges()) << "the edge exists";
    EXPECT_FALSE(drilling->CreateChildLink(drilling)->EndChanges());
    ASSERT_TRUE(drilling->ApplyChanges());

    sub->BeginChanges();
    EXPECT_FALSE(sub->CreateChildLink(milling)->EndChanges()) << "the folder's parent";
    auto subsub = tools->CreateReferenceObject(Class(c, kTools, kFolder), sub);
    EXPECT_FALSE(subsub->CreateChildLink(milling)->EndChanges()) << "an ancestor through a pending parent";
    EXPECT_FALSE(subsub->CreateChildLink(sub)->EndChanges());

    // A cycle that another change closed in the meantime is refused at commit.
    sub->CancelChanges();
    sub->BeginChanges();
    ASSERT_TRUE(sub->CreateChildLink(drilling)->EndChanges());
    drilling->BeginChanges();
    ASSERT_TRUE(drilling->CreateChildLink(milling)->EndChanges());
    ASSERT_TRUE(drilling->ApplyChanges());
    EXPECT_FALSE(sub->ApplyChanges());
    EXPECT_EQ(sub->RefusalReason(), L"the hierarchy edge would close a cycle");
    EXPECT_TRUE(sub->IsModified());
}

TEST(PdmHierarchy, OneParentOnlyUnderTypeOne) {
    const std::string fixture = R"({"format": "kavri-pdm-fixture", "version": 1,
      "references": [{"guid": "11111111-0000-4000-8000-000000000001", "name": "Plain", "hierarchy": 1,
        "hierarchyGroup": "11111111-0000-4000-8000-000000000002",
        "classes": [{"guid": "11111111-0000-4000-8000-000000000003", "name": "Node",
                     "children": ["11111111-0000-4000-8000-000000000003"]}],
        "objects": [{"guid": "11111111-0000-4000-8000-000000000010", "class": "11111111-0000-4000-8000-000000000003",
                     "children": ["11111111-0000-4000-8000-000000000012"]},
                    {"guid": "11111111-0000-4000-8000-000000000011", "class": "11111111-0000-4000-8000-000000000003"},
                    {"guid": "11111111-0000-4000-8000-000000000012", "class": "11111111-0000-4000-8000-000000000003"}]}]})";
    ServerConnection c = CreateStoreInMemory(fixture);
    auto nodes = c.ReferenceCatalog().GetReferences().at(0)->CreateReference();
    auto second = nodes->Find(G(L"11111111-0000-4000-8000-000000000011"));
    second->BeginChanges();
    EXPECT_FALSE(second->CreateChildLink(nodes->Find(G(L"11111111-0000-4000-8000-000000000012")))->EndChanges());
    EXPECT_TRUE(second->CreateChildLink(nodes->Find(G(L"11111111-0000-4000-8000-000000000010")))->EndChanges());
}

TEST_F(PdmObjects, FaultPlanFailsTheNthCallAndCountersCountReadsAndCommits) {
    c.ResetCounters();
    auto mill = tools->Find(kEndMill10);
    EXPECT_EQ(c.Counters().reads, 1u);
    mill->GetObjects(*Group(c, kTools, kSteps));
    EXPECT_EQ(c.Counters().reads, 4u);   // the list and its two rows

    c.AddFault(PdmOperation::Read, 2, FaultAction::Throw);
    EXPECT_TRUE(tools->Find(kDrill85));
    EXPECT_THROW(tools->Find(kBallMill6), PdmException);
    EXPECT_TRUE(tools->Find(kBallMill6));

    c.AddFault(PdmOperation::Load, 1, FaultAction::Refuse);
    auto loader = tools->CreateLoader(nullptr, nullptr);
    loader->Load();
    EXPECT_EQ(loader->State(), LoaderState::Failed);
    loader->Load();
    EXPECT_EQ(loader->State(), LoaderState::Loaded);
    EXPECT_EQ(loader->Count(), 5u);

    mill->BeginChanges();
    mill->ParameterValues().TrySetValue(kFlutes, int32_t{5});
    c.AddFault(PdmOperation::Commit, 1, FaultAction::Refuse);
    EXPECT_FALSE(mill->ApplyChanges());
    EXPECT_EQ(c.Counters().refusals, 1u);
    EXPECT_EQ(c.Counters().commits, 0u);
    EXPECT_TRUE(mill->ApplyChanges());
    EXPECT_EQ(c.Counters().commits, 1u);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
