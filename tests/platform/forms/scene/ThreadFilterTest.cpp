// The thread pick filters over the plate's threads: thread features by side,
// direction and tool; threaded holes and their faces by the document's map.

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/scene/PickFilters.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Pemlo;
using Kavri::Cam::Tools2::ThreadDirection;

namespace {

struct Plate {
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    CKvw32Doc& doc = *loaded.document;

    Tool* ToolOf(const char* id) const {
        for (const auto& t : doc.GetTools())
            if (loaded.IdOf(t.get()) == id) return t.get();
        return nullptr;
    }
    // The candidates: the three thread features and the faces of their threads.
    std::vector<std::pair<std::string, SelectableObject*>> Candidates() const {
        std::vector<std::pair<std::string, SelectableObject*>> out;
        for (const char* id : {"m8-thread", "m8-hole", "m24-boss"}) {
            auto* feature = dynamic_cast<ThreadFeatureBase*>(doc.FindObject(UidOfDocumentId(id)));
            if (!feature) continue;
            out.emplace_back(id, feature);
            out.emplace_back(std::string(id) + " face",
                             Reference3D2D::GetObjectByPointer(&feature->GetThreadProp().GetFaces().front()));
        }
        return out;
    }
    std::set<std::string> Accepted(const CSearchFilter& filter) const {
        std::set<std::string> names;
        for (const auto& [name, object] : Candidates())
            if (object && filter.CanSelect(GenericObjectInfo(object))) names.insert(name);
        return names;
    }
};

}  // namespace

TEST(ThreadPickFilters, PlateThreadsBySideDirectionToolAndHoleMap) {
    Plate p;
    ASSERT_EQ(p.Candidates().size(), 6u);
    const auto holes = Algorithms::ThreadHole3DHelper::GetThreadHolesBodyInfo(&p.doc);
    const auto in = ThreadSide::Internal, out = ThreadSide::External;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CSearchFilter>()> make;
        std::set<std::string> accepted;
    };
    const std::vector<Case> cases{
        {"every thread", [] { return std::make_shared<ThreadWithParamsFilter>(nullptr, std::nullopt, std::nullopt, std::nullopt); },
         {"m8-thread", "m24-boss"}},
        {"internal", [&] { return std::make_shared<ThreadWithParamsFilter>(nullptr, in, std::nullopt, std::nullopt); }, {"m8-thread"}},
        {"external", [&] { return std::make_shared<ThreadWithParamsFilter>(nullptr, out, std::nullopt, std::nullopt); }, {"m24-boss"}},
        {"right-hand", [] { return std::make_shared<ThreadWithParamsFilter>(nullptr, std::nullopt, ThreadDirection::Right, std::nullopt); },
         {"m8-thread", "m24-boss"}},
        {"left-hand", [] { return std::make_shared<ThreadWithParamsFilter>(nullptr, std::nullopt, ThreadDirection::Left, std::nullopt); }, {}},
        {"the 6 mm thread mill fits the M8 hole",
         [&] { return std::make_shared<ThreadWithParamsFilter>(p.ToolOf("thread-mill-6"), in, ThreadDirection::Right, 60); }, {"m8-thread"}},
        {"an 8 mm drill does not; the boss takes any tool",
         [&] { return std::make_shared<ThreadWithParamsFilter>(p.ToolOf("drill-8"), std::nullopt, std::nullopt, std::nullopt); }, {"m24-boss"}},
        {"threaded holes of the map and their faces",
         [&] { return std::make_shared<ThreadHoleWithParamsFilter>(nullptr, holes, std::nullopt, std::nullopt); }, {"m8-hole", "m8-hole face"}},
        {"threaded holes the thread mill fits",
         [&] { return std::make_shared<ThreadHoleWithParamsFilter>(p.ToolOf("thread-mill-6"), holes, ThreadDirection::Right, std::nullopt); },
         {"m8-hole", "m8-hole face"}},
        {"no threaded hole for the 8 mm drill",
         [&] { return std::make_shared<ThreadHoleWithParamsFilter>(p.ToolOf("drill-8"), holes, std::nullopt, std::nullopt); }, {}},
        {"no left-hand threaded hole",
         [&] { return std::make_shared<ThreadHoleWithParamsFilter>(nullptr, holes, ThreadDirection::Left, std::nullopt); }, {}},
        {"an empty map", [] { return std::make_shared<ThreadHoleWithParamsFilter>(nullptr, ThreadHolesMap{}, std::nullopt, std::nullopt); }, {}},
        {"a map naming another body",
         [&] {
             ThreadHolesMap wrong;
             for (const auto& [hole, body] : holes) wrong.emplace(hole, KVObjectID(body.GetValue() + 1000));
             return std::make_shared<ThreadHoleWithParamsFilter>(nullptr, wrong, std::nullopt, std::nullopt);
         },
         {}},
    };
    for (const Case& c : cases) {
        const auto filter = c.make();
        EXPECT_EQ(p.Accepted(*filter), c.accepted) << c.name << ": " << filter->Describe();
    }
}

}  // namespace KAVRI_UNIT_ID
