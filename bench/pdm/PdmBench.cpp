// Store speed on the example catalogue: a filter through the tools' step
// table over 20,000 tools, and one batch that commits 1,000 new tools.

#include "kavri/pdm/Filter.h"
#include "kavri/pdm/Store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
using namespace Kavri::Tarsk::Model;

const Guid kTools = Guid::Parse(L"a1b2c3d4-0002-4a00-8000-000000000001");
const Guid kSteps = Guid::Parse(L"b0000000-0000-4000-8000-000000000013");
const Guid kEndMill = Guid::Parse(L"d0000000-0000-4000-8000-000000000011");
const Guid kStep = Guid::Parse(L"d0000000-0000-4000-8000-000000000020");
const Guid kName = Guid::Parse(L"c0000000-0000-4000-8000-000000000010");
const Guid kDiameter = Guid::Parse(L"c0000000-0000-4000-8000-000000000011");
const Guid kStepKind = Guid::Parse(L"c0000000-0000-4000-8000-000000000020");
const Guid kStepDiameter = Guid::Parse(L"c0000000-0000-4000-8000-000000000021");

ServerConnection Catalogue() {
    std::ifstream file(std::filesystem::path(KAVRI_SOURCE_ROOT) / "examples" / "pdm" / "catalogue.pdm.json",
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return CreateStoreInMemory(text.str());
}

struct Tools {
    ServerConnection connection = Catalogue();
    ReferenceInfoPtr info = connection.ReferenceCatalog().Find(kTools);
    ReferencePtr reference = info->CreateReference();
    ParameterGroupPtr steps;
    ClassObjectPtr endMill = info->Classes().Find(kEndMill);
    ClassObjectPtr step;

    Tools() {
        for (const auto& g : info->Description()->GetAllGroups())
            if (g->Guid() == kSteps) steps = g;
        step = steps->Classes().Find(kStep);
    }

    // Commits n new end mills, each with two steps, in one batch.
    void Add(int n, int first) {
        BatchScope batch(connection);
        for (int i = first; i < first + n; ++i) {
            auto tool = reference->CreateReferenceObject(endMill);
            tool->ParameterValues().TrySetValue(kName, L"mill " + std::to_wstring(i));
            tool->ParameterValues().TrySetValue(kDiameter, 1.0 + i * 0.001);
            for (int s = 0; s < 2; ++s) {
                auto row = tool->CreateListObject(*steps, step);
                row->ParameterValues().TrySetValue(kStepKind, s == 0 ? L"shank" : L"neck");
                row->ParameterValues().TrySetValue(kStepDiameter, 100.0 + i + s * 0.5);
                row->ApplyChanges();
            }
            if (!tool->ApplyChanges()) throw PdmException("bench setup refused");
        }
        batch.Commit();
    }
};

void BM_FilterThroughTable(benchmark::State& state) {
    Tools tools;
    tools.Add(20000, 0);
    auto filter = std::make_shared<Filter>(tools.info);
    auto& term = filter->Terms.AddTerm();
    term.Path.AddGroup(tools.steps);
    term.Path.AddParameter(tools.steps->Parameters().Find(kStepDiameter));
    term.Value = 100.0 + 12345 + 0.5;
    for (auto _ : state) {
        auto loader = tools.reference->CreateLoader(filter, nullptr);
        loader->Load();
        if (loader->Count() != 1) state.SkipWithError("the filter should find one tool");
        benchmark::DoNotOptimize(loader->Objects().data());
    }
}
BENCHMARK(BM_FilterThroughTable)->Unit(benchmark::kMillisecond);

void BM_BatchCommit(benchmark::State& state) {
    Tools tools;
    int first = 0;
    for (auto _ : state) {
        tools.Add(1000, first);
        first += 1000;
    }
}
BENCHMARK(BM_BatchCommit)->Unit(benchmark::kMillisecond);

}  // namespace
