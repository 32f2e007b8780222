#pragma once
// The example catalogue as the connected product-data store, with its
// integration rules: identifiers of its references, groups, parameters,
// classes and objects as the rules write them; a reading builder that records
// its walk and a writing builder that writes values from a table; and the
// message boxes the link showed.

#include "TestData.h"
#include "TestFiles.h"

#include "pdmlink/rules/IntegrationManager.h"
#include "pdmlink/rules/PdmBuilder.h"

#include "kavri/host/MessageBox.h"
#include "kavri/host/Text.h"
#include "kavri/pdm/Store.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kavri::Testing::PdmLink {

namespace Model = Kavri::Tarsk::Model;
using namespace Kavri::Cam::Pdm;
// The rule records, ahead of the host's names of the same spelling.
using Kavri::Cam::Pdm::Parameters;
using Kavri::Cam::Pdm::Types;

// GUID texts of the catalogue (examples/pdm/catalogue.pdm.json).
namespace Cat {
inline const std::wstring Holders = L"a1b2c3d4-0001-4a00-8000-000000000001";
inline const std::wstring Tools = L"a1b2c3d4-0002-4a00-8000-000000000001";
inline const std::wstring Projects = L"a1b2c3d4-0003-4a00-8000-000000000001";
inline const std::wstring Rules = L"67892771-adc2-4e78-b052-302ad7d10915";
// Holders
inline const std::wstring Dimensions = L"b0000000-0000-4000-8000-000000000001";
inline const std::wstring HolderLength = L"c0000000-0000-4000-8000-000000000002";
inline const std::wstring HolderClass = L"d0000000-0000-4000-8000-000000000001";
inline const std::wstring ShrinkHolder = L"e0000000-0000-4000-8000-000000000001";
// Tools
inline const std::wstring ToolsHierarchy = L"b0000000-0000-4000-8000-000000000010";
inline const std::wstring Cutting = L"b0000000-0000-4000-8000-000000000011";
inline const std::wstring HolderLink = L"b0000000-0000-4000-8000-000000000012";
inline const std::wstring Steps = L"b0000000-0000-4000-8000-000000000013";
inline const std::wstring HolderParts = L"b0000000-0000-4000-8000-000000000014";
inline const std::wstring ToolName = L"c0000000-0000-4000-8000-000000000010";
inline const std::wstring Diameter = L"c0000000-0000-4000-8000-000000000011";
inline const std::wstring ToolType = L"c0000000-0000-4000-8000-000000000015";
inline const std::wstring StepKind = L"c0000000-0000-4000-8000-000000000020";
inline const std::wstring StepDiameter = L"c0000000-0000-4000-8000-000000000021";
inline const std::wstring Element = L"c0000000-0000-4000-8000-000000000030";
inline const std::wstring PartDiameter = L"c0000000-0000-4000-8000-000000000031";
inline const std::wstring PartLength = L"c0000000-0000-4000-8000-000000000032";
inline const std::wstring Folder = L"d0000000-0000-4000-8000-000000000010";
inline const std::wstring EndMill = L"d0000000-0000-4000-8000-000000000011";
inline const std::wstring BallMill = L"d0000000-0000-4000-8000-000000000012";
inline const std::wstring Drill = L"d0000000-0000-4000-8000-000000000013";
inline const std::wstring HolderPart = L"d0000000-0000-4000-8000-000000000021";
inline const std::wstring EndMill10 = L"e0000000-0000-4000-8000-000000000012";
inline const std::wstring BallMill6 = L"e0000000-0000-4000-8000-000000000013";
inline const std::wstring Drill85 = L"e0000000-0000-4000-8000-000000000014";
// Projects
inline const std::wstring ProjectsHierarchy = L"b0000000-0000-4000-8000-000000000020";
inline const std::wstring Info = L"b0000000-0000-4000-8000-000000000021";
inline const std::wstring Regime = L"b0000000-0000-4000-8000-000000000022";
inline const std::wstring ToolLink = L"b0000000-0000-4000-8000-000000000023";
inline const std::wstring Size = L"b0000000-0000-4000-8000-000000000024";
inline const std::wstring UsedTools = L"b0000000-0000-4000-8000-000000000025";
inline const std::wstring Revisions = L"b0000000-0000-4000-8000-000000000026";
inline const std::wstring ProjectName = L"c0000000-0000-4000-8000-000000000040";
inline const std::wstring Description = L"c0000000-0000-4000-8000-000000000041";
inline const std::wstring OrderNo = L"c0000000-0000-4000-8000-000000000042";
inline const std::wstring Feed = L"c0000000-0000-4000-8000-000000000044";
inline const std::wstring Revision = L"c0000000-0000-4000-8000-000000000049";
inline const std::wstring Project = L"d0000000-0000-4000-8000-000000000030";
inline const std::wstring Group = L"d0000000-0000-4000-8000-000000000031";
inline const std::wstring Machining = L"d0000000-0000-4000-8000-000000000032";
inline const std::wstring Stock = L"d0000000-0000-4000-8000-000000000033";
inline const std::wstring Part = L"d0000000-0000-4000-8000-000000000034";
inline const std::wstring Bracket = L"e0000000-0000-4000-8000-000000000030";
inline const std::wstring Roughing = L"e0000000-0000-4000-8000-000000000031";
inline const std::wstring Pocket = L"e0000000-0000-4000-8000-000000000032";
inline const std::wstring RevisionA = L"e0000000-0000-4000-8000-000000000035";
inline const std::wstring RevisionB = L"e0000000-0000-4000-8000-000000000036";
inline const std::wstring RevisionC = L"e0000000-0000-4000-8000-000000000037";
// Projects: a machining's tool, its tagged length rows, and a folder of jobs.
inline const std::wstring CutterData = L"b0000000-0000-4000-8000-000000000027";
inline const std::wstring CutterParts = L"b0000000-0000-4000-8000-000000000028";
inline const std::wstring CutterDiameter = L"c0000000-0000-4000-8000-000000000050";
inline const std::wstring CutterType = L"c0000000-0000-4000-8000-000000000051";
inline const std::wstring PartElement = L"c0000000-0000-4000-8000-000000000052";
inline const std::wstring ElementLength = L"c0000000-0000-4000-8000-000000000053";
inline const std::wstring Cutter = L"d0000000-0000-4000-8000-000000000036";
inline const std::wstring CutterPart = L"d0000000-0000-4000-8000-000000000037";
inline const std::wstring JobFolder = L"d0000000-0000-4000-8000-000000000038";
inline const std::wstring Jobs = L"e0000000-0000-4000-8000-000000000038";
// Rule datasets, in the order the search finds them.
inline const std::wstring ToolRules = L"f0000000-0000-4000-8000-000000000001";
inline const std::wstring ProjectRules = L"f0000000-0000-4000-8000-000000000002";
inline const std::wstring MachiningRules = L"f0000000-0000-4000-8000-000000000003";
inline const std::wstring StockRules = L"f0000000-0000-4000-8000-000000000004";
inline const std::wstring PartRules = L"f0000000-0000-4000-8000-000000000005";
inline const std::wstring OtherAppRules = L"f0000000-0000-4000-8000-000000000006";
inline const std::wstring AppCode = L"KAVRI CAM";
}  // namespace Cat

inline std::string CatalogueText() { return Kavri::Testing::ReadFile(SourcePath("examples/pdm/catalogue.pdm.json")); }

inline Model::Guid G(const std::wstring& text) { return Model::Guid::Parse(text); }

// A store made from a fixture (the catalogue unless given) and made the
// gateway's connection while the object lives. The rule caches start empty,
// translations are loaded and the record of message boxes is cleared.
class ConnectedStore {
public:
    explicit ConnectedStore(const std::string& fixture = CatalogueText(), const Model::StoreOptions& options = {})
        : connection(Model::CreateStoreInMemory(fixture, options)) {
        Kavri::I18n::AddDomain(L"kavricam-mw", SourcePath("share/translations"));
        FlushRuleCaches();
        KVMessageBox::ClearRecord();
        Model::ServerGateway::Connect(connection);
    }
    ~ConnectedStore() { Model::ServerGateway::Disconnect(); }
    ConnectedStore(const ConnectedStore&) = delete;
    ConnectedStore& operator=(const ConnectedStore&) = delete;

    Model::ReferenceInfoPtr Info(const std::wstring& reference) const {
        return connection.ReferenceCatalog().Find(std::wstring_view(reference));
    }
    Model::ReferencePtr Reference(const std::wstring& reference) const { return Info(reference)->CreateReference(); }
    Model::ReferenceObjectPtr Object(const std::wstring& reference, const std::wstring& object) const {
        return Reference(reference)->Find(G(object));
    }
    Model::ParameterGroupPtr Group(const std::wstring& reference, const std::wstring& group) const {
        for (const auto& g : Info(reference)->Description()->GetAllGroups())
            if (g->Guid() == G(group)) return g;
        return nullptr;
    }
    std::string Describe() const { return Model::DescribeStore(connection, true); }
    // The objects of the projects reference of that class.
    std::vector<Model::ReferenceObjectPtr> OfClass(const std::wstring& cls) const {
        const auto loader = Reference(Cat::Projects)->CreateLoader(nullptr, nullptr);
        loader->Load();
        std::vector<Model::ReferenceObjectPtr> found;
        for (const auto& object : *loader)
            if (object->Class()->Guid() == G(cls)) found.push_back(object);
        return found;
    }

    // Texts of the message boxes shown since the store was made.
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& record : KVMessageBox::GetRecord()) texts.push_back(record.text.str());
        return texts;
    }
    // The text a message of the link starts with.
    static std::wstring MessageOf(const wchar_t* name) {
        return Kavri::I18n::Translate(std::wstring(L"KavriCAM:PDM.Message.") + name).str();
    }

    Model::ServerConnection connection;
};

// The text form of an object's parameter; empty when it has none.
inline std::wstring TextOf(const Model::ReferenceObjectPtr& object, const std::wstring& parameter) {
    const auto value = object->ParameterValues().GetParameter(G(parameter));
    return value ? value->ToString() : std::wstring();
}

// A parameter rule of the dataset: name, group path, parameter and tag.
inline Parameters Rule(const std::wstring& name, std::vector<std::wstring> groups, const std::wstring& parameter,
                       const std::wstring& tagParam = L"", const std::wstring& tagValue = L"") {
    Parameters rule;
    rule.paramName = name;
    rule.appParamType = ObjectParamType;
    rule.plmParamGroups = std::move(groups);
    rule.plmParam = parameter;
    rule.plmTagParam = tagParam;
    rule.plmTagValue = tagValue;
    return rule;
}

// A rule set of one dataset of the application: its type rules as (class,
// CAM type) and its parameter rules.
inline IntegrationRules RulesOf(const std::wstring& datasetGuid, const std::vector<std::pair<std::wstring, std::wstring>>& types,
                                const std::vector<Parameters>& params, const std::wstring& tagParam = L"",
                                const std::wstring& tagValue = L"") {
    IntegrationRules rules;
    for (const auto& [cls, appType] : types)
        rules.AddTypes(Cat::AppCode, L"Test", appType, AppDataType::Object, L"", datasetGuid, cls, {}, tagParam, tagValue);
    for (const auto& p : params)
        rules.AddParams(p.paramName, Cat::AppCode, L"Test", p.appType, p.appParamType, p.appParam, datasetGuid, p.plmType,
                        p.plmTagGroups, p.plmTagParam, p.plmTagValue, p.plmParamGroups, p.plmParam, p.order, true, true);
    return rules;
}

// One FillData call: the object's GUID text and the names of the rules given.
struct FillCall {
    std::wstring object;
    std::vector<std::wstring> rules;
    friend bool operator==(const FillCall&, const FillCall&) = default;
};

inline FillCall CallOf(const Model::ReferenceObjectPtr& object, const std::vector<Parameters>& params) {
    FillCall call{object->Guid().ToString(), {}};
    for (const auto& p : params) call.rules.push_back(p.paramName);
    return call;
}

// A reading builder with filters set by the test, recording every FillData
// call; it answers `answer` and raises at call number `throwAt` (from 1).
class RecordingReader : public AppBuilder {
public:
    using AppBuilder::AppBuilder;

    NameFilter GetNameFilter() const override { return names; }
    AppFilter GetAppFilter() const override { return apps; }
    PlmFilter GetPlmFilter() const override { return plms ? *plms : AppBuilder::GetPlmFilter(); }
    bool IsValidType(const AppDataset& dataset, const Types& type) const override {
        return !refused.count(type.appType) && AppBuilder::IsValidType(dataset, type);
    }
    bool ProcessRules(const IntegrationRules& rules) override {
        seen = rules;
        return AppBuilder::ProcessRules(rules);
    }
    bool FillData(Model::ReferenceObjectPtr object, const AppDataset&, const std::vector<Types>&,
                  const std::vector<Parameters>& params, const std::wstring& folder) override {
        calls.push_back(CallOf(object, params));
        uploadFolder = folder;
        if (static_cast<int>(calls.size()) == throwAt) throw std::runtime_error("the reader failed");
        return answer;
    }

    NameFilter names;
    AppFilter apps{{Cat::AppCode, std::nullopt}};
    std::optional<PlmFilter> plms;
    std::set<std::wstring> refused;   // CAM types whose type rules IsValidType drops
    bool answer = true;
    int throwAt = 0;
    std::vector<FillCall> calls;
    std::optional<IntegrationRules> seen;
    std::wstring uploadFolder;
};

// A writing builder that writes, into every object it is given, the value
// its table holds for each rule's name, where the object shows the rule's
// tag. It records its calls and raises at call number `throwAt` (from 1).
class TableWriter : public PdmBuilder {
public:
    using PdmBuilder::PdmBuilder;

    NameFilter GetNameFilter() const override { return {}; }
    AppFilter GetAppFilter() const override { return {{Cat::AppCode, std::nullopt}}; }
    bool FillData(Model::ReferenceObjectPtr object, const AppDataset&, const std::vector<Types>&,
                  const std::vector<Parameters>& params, const std::wstring&) override {
        calls.push_back(CallOf(object, params));
        if (static_cast<int>(calls.size()) == throwAt) throw std::runtime_error("the writer failed");
        if (calls.size() == 1 && !tagParam.empty()) firstTag = TextOf(object, tagParam);
        bool wrote = false;
        for (const auto& rule : params) {
            const auto value = values.find(rule.paramName);
            if (value == values.end() || !HasTagValue(object, rule.plmTagParam, rule.plmTagValue)) continue;
            if (object->ParameterValues().TrySetValue(G(rule.plmParam), value->second)) wrote = true;
        }
        return wrote;
    }

    std::map<std::wstring, Model::Value> values;
    int throwAt = 0;
    std::vector<FillCall> calls;
    std::wstring tagParam;   // the parameter whose value the first call notes
    std::wstring firstTag;
};

}  // namespace Kavri::Testing::PdmLink
