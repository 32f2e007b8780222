// The shop's job moved through the example store: written into it, taken
// back onto a fresh document, refreshed from it, compared with it, searched
// for, and described as exchange XML.

#include "ManagerFixture.h"
#include "RulesFixture.h"

#include "pdmlink/exchange/CamPdmCreator.h"
#include "pdmlink/exchange/CamPdmXmlCreator.h"
#include "pdmlink/exchange/PdmCamComparator.h"
#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/plugin/Uri.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/Materials.h"
#include "kavri/pdm/Filter.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

struct ShopJob {
    ShopJob() {
        GetMaterialLibraryManager().Load(SourcePath("share/materials/library.tsv"));
        loaded = LoadDocument(SourcePath("examples/pdm/shop.kcam.json"));
    }
    CKvw32Doc* Doc() { return loaded.document.get(); }
    CamObjectRef Project() { return CamObjectRef(static_cast<CKVObject*>(Doc()->GetObjectsOf<MachiningProject>().at(0))); }
    CamObjectRef MachiningNamed(const wchar_t* name) {
        for (const auto& machining : Doc()->GetMachinings())
            if (machining->GetName() == CString(name)) return CamObjectRef(HostObjects::TreeObjectOf(Doc(), machining.get()));
        return CamObjectRef{};
    }
    LoadedDocument loaded;
};

// The shop's project written with its subtree under the store's folder of
// jobs; `prepare` runs on the store first.
struct ShopInStore {
    explicit ShopInStore(const std::string& fixture = CatalogueText(),
                         const std::function<void(ConnectedStore&)>& prepare = {})
        : store(fixture) {
        if (prepare) prepare(store);
        CamPdmCreator creator(job.Project(), ToGuid(Cat::Projects));
        creator.SetParentDatasetObject(store.Object(Cat::Projects, Cat::Jobs));
        creator.SetRecursive(true);
        written = IntegrationManager::MakeData(creator);
        project = creator.GetRootObject();
    }
    ShopJob job;
    ConnectedStore store;
    bool written = false;
    Model::ReferenceObjectPtr project;
};

std::vector<Model::ReferenceObjectPtr> ChildrenOf(const Model::ReferenceObjectPtr& object) {
    const auto loader = object->Reference()->CreateLoader(nullptr, object);
    loader->Load();
    return loader->Objects();
}

std::vector<std::wstring> NamesOf(const std::vector<Model::ReferenceObjectPtr>& objects) {
    std::vector<std::wstring> names;
    for (const auto& object : objects) names.push_back(TextOf(object, Cat::ProjectName));
    return names;
}

Model::ReferenceObjectPtr Named(const std::vector<Model::ReferenceObjectPtr>& objects, const std::wstring& name) {
    for (const auto& object : objects)
        if (TextOf(object, Cat::ProjectName) == name) return object;
    return nullptr;
}

// A new object of the projects, under a parent or as a root, with text values.
Model::ReferenceObjectPtr AddObject(const ConnectedStore& store, const std::wstring& cls, const Model::ReferenceObjectPtr& parent,
                                    const std::vector<std::pair<std::wstring, std::wstring>>& values) {
    const auto reference = store.Reference(Cat::Projects);
    const auto classObject = store.Info(Cat::Projects)->Classes().Find(G(cls));
    auto object = parent ? reference->CreateReferenceObject(classObject, parent) : reference->CreateReferenceObject(classObject);
    for (const auto& [parameter, text] : values) EXPECT_TRUE(object->ParameterValues().TrySetValue(G(parameter), text));
    EXPECT_TRUE(object->ApplyChanges()) << CString(object->RefusalReason()).ToUtf8();
    return object;
}

std::wstring CamText(const CamObjectRef& ref, const wchar_t* key) {
    const auto value = CamObjectManager(ref).GetValue(key);
    return value && value->GetKind() == ValueKind::String ? static_cast<const StringValue&>(*value).GetValue().str() : L"";
}

// A number of the CAM object in the host's units (metres, radians).
double CamNumber(const CamObjectRef& ref, const wchar_t* key) {
    const auto value = CamObjectManager(ref).GetValue(key);
    if (!value || value->GetKind() != ValueKind::Double) return -1.0;
    const auto& number = static_cast<const DoubleValue&>(*value);
    if (!number.HasUnit()) return number.GetValue();
    const kvtypes::Unit* metre = KVUnits::Meter;
    const kvtypes::Unit* radian = KVUnits::Radian;
    const kvtypes::Unit* base = number.GetUnitType() == metre->GetType() ? metre : radian;
    return kvtypes::Unit::Convert(number.GetValue(), number.GetUnit(), base);
}

// Every host object of a CAM subtree once, parents first.
std::vector<CamObjectRef> HostSubtree(const CamObjectRef& root) {
    std::vector<CamObjectRef> found;
    std::set<CamObjectId> seen;
    std::deque<CamObjectRef> queue{root};
    while (!queue.empty()) {
        CamObjectRef next = queue.front();
        queue.pop_front();
        if (next.index() != 0 || !seen.insert(CamObjectManager::GetId(next)).second) continue;
        found.push_back(next);
        for (const auto& child : CamObjectManager(next).GetChildCamObjects(true)) queue.push_back(child);
    }
    return found;
}

Tool* ToolOf(const CamObjectRef& machining) {
    const Machining* host = HostObjects::AsMachining(HostObjects::Object(machining));
    return host ? host->GetTool().GetReferencedTool() : nullptr;
}

// --- writing the project into the store -------------------------------------------------

TEST(ShopExchange, AddToWritesTheProjectWithItsToolsOncePerParentKind) {
    const ShopJob untouched;
    struct Case {
        int hierarchy;
        size_t cutters;   // under hierarchy type 2 the shared mill is one object with two parents
    };
    for (Case c : {Case{2, 2}, Case{1, 3}}) {
        std::string fixture = CatalogueText();
        const std::string complex = "\"name\": \"Projects\",\n      \"hierarchy\": 2";
        ASSERT_NE(fixture.find(complex), std::string::npos);
        fixture.replace(fixture.find(complex), complex.size(),
                        "\"name\": \"Projects\",\n      \"hierarchy\": " + std::to_string(c.hierarchy));
        ShopInStore shop(fixture);
        ASSERT_TRUE(shop.written) << c.hierarchy;
        EXPECT_TRUE(ConnectedStore::Messages().empty());

        EXPECT_EQ(ChildrenOf(shop.store.Object(Cat::Projects, Cat::Jobs)), std::vector{shop.project});
        EXPECT_EQ(TextOf(shop.project, Cat::ProjectName), L"Block job");
        const auto level = ChildrenOf(shop.project);
        EXPECT_EQ(NamesOf(level), (std::vector<std::wstring>{L"Holes", L"Milling", L"Round bar", L"Block"}));
        EXPECT_EQ(NamesOf(ChildrenOf(Named(level, L"Milling"))),
                  (std::vector<std::wstring>{L"Rough the pocket", L"Finish the outline"}));

        const auto cutters = shop.store.OfClass(Cat::Cutter);
        ASSERT_EQ(cutters.size(), c.cutters) << c.hierarchy;
        const auto mill = Named(cutters, L"End mill 10");
        ASSERT_NE(mill, nullptr);
        EXPECT_EQ(mill->ParameterValues().GetParameter(G(Cat::CutterDiameter))->ToDouble(), 10.0);   // 0.01 m
        EXPECT_EQ(TextOf(mill, Cat::CutterType), L"ToolMillEnd");
        std::map<std::wstring, double> rows;
        for (const auto& row : mill->GetObjects(*shop.store.Group(Cat::Projects, Cat::CutterParts)))
            rows[TextOf(row, Cat::PartElement)] = row->ParameterValues().GetParameter(G(Cat::ElementLength))->ToDouble();
        EXPECT_EQ(rows, (std::map<std::wstring, double>{{L"cutting", 22.0}, {L"overall", 45.0}}));

        const auto milling = ChildrenOf(Named(level, L"Milling"));
        const auto roughTool = ChildrenOf(milling.at(0)), finishTool = ChildrenOf(milling.at(1));
        ASSERT_EQ(roughTool.size(), 1u);
        ASSERT_EQ(finishTool.size(), 1u);
        EXPECT_EQ(roughTool[0] == finishTool[0], c.hierarchy == 2) << c.hierarchy;

        // Nothing of the CAM document changed, not even a link.
        EXPECT_EQ(WriteDocumentText(*shop.job.Doc()), WriteDocumentText(*const_cast<ShopJob&>(untouched).Doc()));
    }
}

// Every commit of the run refused in turn: the one that would give the shared
// mill its second parent leaves no message and a mill of its own instead.
TEST(ShopExchange, ASharedToolWhoseSecondLinkIsRefusedIsWrittenAnew) {
    std::vector<uint64_t> silent;
    for (uint64_t commit = 1; commit <= 40; ++commit) {
        ShopInStore shop(CatalogueText(), [commit](ConnectedStore& store) {
            store.connection.AddFault(Model::PdmOperation::Commit, commit, Model::FaultAction::Refuse);
        });
        if (!shop.written || !ConnectedStore::Messages().empty()) continue;
        const auto cutters = shop.store.OfClass(Cat::Cutter);
        if (cutters.size() == 2) break;   // the run has fewer commits: the fault never fired
        EXPECT_EQ(cutters.size(), 3u) << commit;
        EXPECT_EQ(NamesOf(cutters), (std::vector<std::wstring>{L"Drill 8", L"End mill 10", L"End mill 10"})) << commit;
        silent.push_back(commit);
    }
    EXPECT_EQ(silent.size(), 1u);
}

// --- taking it back ----------------------------------------------------------------------

TEST(ShopExchange, AddFromMakesTheProjectOnAFreshDocument) {
    ShopInStore shop;
    ASSERT_TRUE(shop.written);
    // A child that cannot be made (a machining of no known kind) leaves its siblings.
    AddObject(shop.store, Cat::Machining, shop.project, {{Cat::ProjectName, L"Unknown"},
                                                          {L"c0000000-0000-4000-8000-00000000004b", L"NoSuchKind"}});

    CKvw32Doc doc;
    PdmCamCreator creator(ToGuid(shop.project->Guid().ToString()), ToGuid(Cat::Projects), &doc,
                          DragSpecialNodeMachiningProjects);
    creator.SetRecursive(true);
    ASSERT_TRUE(IntegrationManager::MakeData(creator));
    EXPECT_EQ(doc.GetChangesDepth(), 0);
    EXPECT_GT(doc.GetRegenerationCount(), 0);

    ASSERT_EQ(doc.GetObjectsOf<MachiningProject>().size(), 1u);
    EXPECT_EQ(HostObjects::Object(creator.GetCamObject()), doc.GetObjectsOf<MachiningProject>()[0]);
    EXPECT_EQ(doc.GetObjectsOf<MachiningGroup>().size(), 2u);
    EXPECT_EQ(doc.GetObjectsOf<Stock>().size(), 1u);
    EXPECT_EQ(doc.GetObjectsOf<Part>().size(), 1u);
    std::vector<std::wstring> machinings;
    for (const auto& machining : doc.GetMachinings()) machinings.push_back(machining->GetName().str());
    EXPECT_EQ(machinings, (std::vector<std::wstring>{L"Drill the holes", L"Rough the pocket", L"Finish the outline"}));
    ASSERT_EQ(doc.GetTools().size(), 2u);

    auto inFresh = [&doc](const wchar_t* name) {
        for (const auto& machining : doc.GetMachinings())
            if (machining->GetName() == CString(name)) return CamObjectRef(HostObjects::TreeObjectOf(&doc, machining.get()));
        return CamObjectRef{};
    };
    Tool* mill = ToolOf(inFresh(L"Rough the pocket"));
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(ToolOf(inFresh(L"Finish the outline")), mill);
    const CamObjectRef millRef(HostObjects::TreeObjectOf(&doc, mill));
    EXPECT_TRUE(CamObjectManager::IsCamObject(millRef, L"ToolMillEnd"));
    EXPECT_DOUBLE_EQ(CamNumber(millRef, L"D"), 0.01);

    // Every object made links the object it was made from.
    const auto reference = shop.store.Reference(Cat::Projects);
    const auto made = HostSubtree(creator.GetCamObject());
    EXPECT_EQ(made.size(), 1u + 2 + 3 + 2 + 2);   // project, groups, machinings, tools, stock and part
    for (const auto& object : made) {
        const auto ids = GetObjectIdFromUri(CamObjectManager::GetUri(object));
        ASSERT_TRUE(ids) << CString(CamObjectManager(object).GetAppType()).ToUtf8();
        EXPECT_EQ(ids->first, shop.store.Info(Cat::Projects)->Id());
        const auto linked = reference->Find(int32_t{ids->second});
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(TextOf(linked, Cat::ProjectName), CamText(object, L"Name"));
    }
}

// A tool dropped onto a machining: the generic rule makes the kind the
// store names; without it nothing is made; a try makes nothing either way.
TEST(ShopExchange, AToolIsMadeOfTheKindItsRowNames) {
    ConnectedStore store;
    const auto drill = AddObject(store, Cat::Cutter, nullptr, {{Cat::ProjectName, L"Drill 5"}, {Cat::CutterType, L"ToolDrill"}});
    const auto unnamed = AddObject(store, Cat::Cutter, nullptr, {{Cat::ProjectName, L"Drill 6"}});
    ShopJob job;
    const CamObjectRef machining = job.MachiningNamed(L"Drill the holes");
    const size_t tools = job.Doc()->GetTools().size();
    const int regenerations = job.Doc()->GetRegenerationCount();

    struct Case {
        Model::ReferenceObjectPtr object;
        bool creationTry;
        bool result;
        bool makes;
    };
    for (const Case& c : {Case{drill, true, true, false}, Case{unnamed, true, false, false}, Case{unnamed, false, false, false},
                          Case{drill, false, true, true}}) {
        PdmCamCreator creator(ToGuid(c.object->Guid().ToString()), ToGuid(Cat::Projects), job.Doc(), machining);
        creator.SetCreationTry(c.creationTry);
        EXPECT_EQ(IntegrationManager::MakeData(creator), c.result) << TextOf(c.object, Cat::ProjectName) << c.creationTry;
        EXPECT_EQ(job.Doc()->GetTools().size(), tools + (c.makes ? 1 : 0));
        EXPECT_EQ(job.Doc()->GetChangesDepth(), 0);
        if (!c.makes) {
            EXPECT_TRUE(IsEmptyCamObject(creator.GetCamObject()));
            EXPECT_EQ(job.Doc()->GetRegenerationCount(), regenerations);
            continue;
        }
        EXPECT_TRUE(CamObjectManager::IsCamObject(creator.GetCamObject(), L"ToolDrill"));
        EXPECT_EQ(HostObjects::AsTool(HostObjects::Object(creator.GetCamObject())), ToolOf(machining));
        EXPECT_EQ(CamText(creator.GetCamObject(), L"Name"), L"Drill 5");
        EXPECT_EQ(GetObjectIdFromUri(CamObjectManager::GetUri(creator.GetCamObject()))->second, drill->Id());
    }
}

// Store numbers into a drill of the shop by the rules of the test: a length
// into a length is converted; a length into an angle, or an angle into a
// length, is no value of that parameter and leaves it as it was.
TEST(ShopExchange, ValuesFromTheStoreKeepTheirQuantity) {
    ConnectedStore store;
    ShopJob job;
    const CamObjectRef drill(HostObjects::TreeObjectOf(job.Doc(), ToolOf(job.MachiningNamed(L"Drill the holes"))));
    const double angle = CamNumber(drill, L"A");
    const double cut = CamNumber(drill, L"Lw");
    auto row = [](const wchar_t* key, const std::wstring& parameter) {
        Parameters p = Rule(key, {Cat::Cutting}, parameter);
        p.appParam = key;
        return p;
    };
    const auto rules = RulesOf(Cat::Tools, {{Cat::Drill, L"ToolDrill"}},
                               {row(L"D", Cat::Diameter), row(L"A", Cat::Diameter), row(L"Lw", L"c0000000-0000-4000-8000-000000000014"),
                                row(L"Z", L"c0000000-0000-4000-8000-000000000012")});
    const auto source = store.Object(Cat::Tools, Cat::Drill85);
    PdmCamCreator creator(source->Id(), store.Info(Cat::Tools)->Id(), drill);
    ASSERT_TRUE(creator.ProcessRules(rules));
    EXPECT_DOUBLE_EQ(CamNumber(drill, L"D"), 0.0085);
    EXPECT_EQ(CamNumber(drill, L"A"), angle);
    EXPECT_EQ(CamNumber(drill, L"Lw"), cut);
    EXPECT_EQ(static_cast<const IntValue&>(*CamObjectManager(drill).GetValue(L"Z")).GetValue(), 2);
    EXPECT_EQ(job.Doc()->GetChangesDepth(), 0);
}

// Refreshing the fresh document's project from the store: the changed
// diameter comes in inside the change scope, a new store child becomes a CAM
// object, a CAM child without a link stays; afterwards nothing differs.
TEST(ShopExchange, UpdateFromFollowsTheStoreAndLeavesNothingToCompare) {
    ShopInStore shop;
    ASSERT_TRUE(shop.written);
    CKvw32Doc doc;
    PdmCamCreator adding(ToGuid(shop.project->Guid().ToString()), ToGuid(Cat::Projects), &doc, DragSpecialNodeMachiningProjects);
    adding.SetRecursive(true);
    ASSERT_TRUE(IntegrationManager::MakeData(adding));
    const CamObjectRef project = adding.GetCamObject();

    const auto mill = Named(shop.store.OfClass(Cat::Cutter), L"End mill 10");
    mill->BeginChanges();
    ASSERT_TRUE(mill->ParameterValues().TrySetValue(G(Cat::CutterDiameter), 12.0));
    ASSERT_TRUE(mill->ApplyChanges());
    AddObject(shop.store, Cat::Group, shop.project, {{Cat::ProjectName, L"Deburring"}});
    const CamObjectRef unlinked = CamObjectManager::MakeCamObject(&doc, L"MachiningGroup", project);
    ASSERT_FALSE(IsEmptyCamObject(unlinked));
    CamObjectManager(unlinked).SetValue(L"Name", StringValue(L"Local"));

    auto millDiameter = [&doc] {
        for (const auto& tool : doc.GetTools())
            if (CamObjectManager::IsCamObject(CamObjectRef(HostObjects::TreeObjectOf(&doc, tool.get())), L"ToolMillEnd"))
                return CamNumber(CamObjectRef(HostObjects::TreeObjectOf(&doc, tool.get())), L"D");
        return -1.0;
    };
    auto groupNames = [&doc] {
        std::vector<std::wstring> names;
        for (const auto* group : doc.GetObjectsOf<MachiningGroup>()) names.push_back(CamText(CamObjectRef(const_cast<MachiningGroup*>(group)), L"Name"));
        return names;
    };
    const auto ids = GetObjectIdFromUri(CamObjectManager::GetUri(project));
    ASSERT_TRUE(ids);
    auto update = [&] {
        PdmCamCreator updating(ids->second, ids->first, project);
        updating.SetRecursive(true);
        return IntegrationManager::MakeData(updating);
    };

    // Inside a scope of the caller, cancelling it takes everything back.
    ASSERT_TRUE(doc.BeginChanges(CString(L"outer")));
    ASSERT_TRUE(update());
    EXPECT_DOUBLE_EQ(millDiameter(), 0.012);
    EXPECT_EQ(doc.GetChangesDepth(), 1);
    doc.CancelChanges(true);
    EXPECT_DOUBLE_EQ(millDiameter(), 0.01);
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"Holes", L"Milling", L"Local"}));

    ASSERT_TRUE(update());
    EXPECT_DOUBLE_EQ(millDiameter(), 0.012);
    EXPECT_EQ(groupNames(), (std::vector<std::wstring>{L"Holes", L"Milling", L"Local", L"Deburring"}));
    EXPECT_TRUE(CamObjectManager::GetUri(unlinked).empty());

    // A stock's sizes follow its body, which the store does not carry: a
    // stock made from the store has none and is left out.
    size_t compared = 0;
    for (const auto& object : HostSubtree(project)) {
        const auto link = GetObjectIdFromUri(CamObjectManager::GetUri(object));
        if (!link || CamObjectManager::IsCamObject(object, L"Stock")) continue;
        PdmCamComparator comparator(link->second, link->first, object);
        if (!IntegrationManager::MakeData(comparator)) continue;
        ++compared;
        EXPECT_FALSE(comparator.IsDifferent()) << CString(CamObjectManager(object).GetAppType()).ToUtf8();
    }
    EXPECT_GE(compared, 9u);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink
