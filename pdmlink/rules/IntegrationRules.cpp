#include "pdmlink/rules/IntegrationRules.h"

#include "pdmlink/model/CamConsts.h"
#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/rules/PdmConsts.h"

#include <functional>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;

// --- keys and hashes -------------------------------------------------------------

uint64_t HashText(std::wstring_view text) { return std::hash<std::wstring_view>{}(text); }

size_t AppDatasetHash::operator()(const AppDataset& key) const noexcept {
    uint64_t seed = 0;
    seed = HashMix(seed, HashText(key.appCode));
    seed = HashMix(seed, HashText(key.datasetGuid));
    return static_cast<size_t>(seed);
}

size_t RuleCacheKeyHash::operator()(const RuleCacheKey& key) const noexcept {
    const auto& [server, names, apps, plms] = key;
    uint64_t namesHash = 0;
    for (const auto& name : names) namesHash = HashMix(namesHash, HashText(name));
    uint64_t appsHash = 0;
    for (const auto& [code, types] : apps) {
        uint64_t setHash = 0;
        if (types)
            for (const auto& [type, dataType] : *types)
                setHash = HashMix(setHash, HashMix(HashText(type), std::hash<int32_t>{}(static_cast<int32_t>(dataType))));
        appsHash = HashMix(appsHash, HashMix(HashText(code), setHash));
    }
    uint64_t plmsHash = 0;
    for (const auto& [dataset, classes] : plms) {
        uint64_t setHash = 0;
        for (const auto& cls : classes) setHash = HashMix(setHash, HashText(cls));
        plmsHash = HashMix(plmsHash, HashMix(HashText(dataset), setHash));
    }
    uint64_t seed = 0;
    seed = HashMix(seed, HashText(server));
    seed = HashMix(seed, namesHash);
    seed = HashMix(seed, appsHash);
    seed = HashMix(seed, plmsHash);
    return static_cast<size_t>(seed);
}

size_t RuleListKeyHash::operator()(const RuleListKey& key) const noexcept {
    return static_cast<size_t>(HashMix(HashMix(0, HashText(key.first)), HashText(key.second)));
}

// --- the rule set --------------------------------------------------------------------

void IntegrationRules::AddTypes(const std::wstring& appCode, const std::wstring& name, const std::wstring& appType,
                                AppDataType appDataType, const std::wstring& plmTypeAppParam, const std::wstring& datasetGuid,
                                const std::wstring& plmType, const std::vector<std::wstring>& plmTagGroups,
                                const std::wstring& plmTagParam, const std::wstring& plmTagValue) {
    types_[AppDataset{appCode, name, datasetGuid}].push_back(
        Types{appType, appDataType, plmTypeAppParam, plmType, plmTagGroups, plmTagParam, plmTagValue});
}

void IntegrationRules::AddParams(const std::wstring& paramName, const std::wstring& appCode, const std::wstring& name,
                                 const std::wstring& appType, const std::wstring& appParamType, const std::wstring& appParam,
                                 const std::wstring& datasetGuid, const std::wstring& plmType,
                                 const std::vector<std::wstring>& plmTagGroups, const std::wstring& plmTagParam,
                                 const std::wstring& plmTagValue, const std::vector<std::wstring>& plmParamGroups,
                                 const std::wstring& plmParam, int32_t order, bool appVisible, bool plmVisible) {
    params_[AppDataset{appCode, name, datasetGuid}].push_back(Parameters{paramName, appType, appParamType, appParam, plmType,
                                                                         plmTagGroups, plmTagParam, plmTagValue,
                                                                         plmParamGroups, plmParam, order, appVisible,
                                                                         plmVisible});
}

// --- caches --------------------------------------------------------------------------

RuleCache& ruleCache() {
    static RuleCache cache(RuleCacheCapacity);
    return cache;
}

RuleListCache& ruleListCache() {
    static RuleListCache cache(RuleCacheCapacity);
    return cache;
}

void FlushRuleCaches() {
    ruleCache().clear();
    ruleListCache().clear();
}

RuleCacheKey makeCacheKey(const std::wstring& server, const IntegrationBuilder& builder) {
    return RuleCacheKey{server, builder.GetNameFilter(), builder.GetAppFilter(), builder.GetPlmFilter()};
}

// --- path cells ----------------------------------------------------------------------

namespace {
constexpr std::wstring_view NilGuid = L"00000000-0000-0000-0000-000000000000";

std::wstring Unbraced(std::wstring_view piece) {
    return piece.size() == 38 ? std::wstring(piece.substr(1, 36)) : std::wstring(piece);
}
}  // namespace

std::wstring getType(std::wstring_view cell) {
    if (cell.empty()) return {};
    if (cell.back() == L'^') cell.remove_suffix(1);
    const size_t cut = cell.rfind(L'^');
    std::wstring result = Unbraced(cut == std::wstring_view::npos ? cell : cell.substr(cut + 1));
    if (result == NilGuid) result.clear();
    return result;
}

std::pair<std::vector<std::wstring>, std::wstring> getGroupsAndParam(std::wstring_view cell) {
    std::vector<std::wstring> pieces;
    size_t start = 0;
    bool trailingArrow = false;
    for (size_t i = 0; i < cell.size();) {
        size_t separator = 0;
        if (cell[i] == L'.') separator = 1;
        else if (cell.compare(i, 2, L"->") == 0) separator = 2;
        if (separator == 0) {
            ++i;
            continue;
        }
        pieces.push_back(Unbraced(cell.substr(start, i - start)));
        i += separator;
        start = i;
        trailingArrow = separator == 2;
    }
    if (start < cell.size()) pieces.push_back(Unbraced(cell.substr(start)));
    else if (!cell.empty() && trailingArrow) pieces.emplace_back();
    if (pieces.size() < 2) return {};
    std::wstring parameter = std::move(pieces.back());
    pieces.pop_back();
    if (pieces.size() >= 2) pieces.erase(pieces.begin());
    return {std::move(pieces), std::move(parameter)};
}

// --- the search ----------------------------------------------------------------------

std::unique_ptr<Model::Filter> makeRuleFilter(const Model::ReferenceInfoPtr& reference, const NameFilter& names,
                                              const AppFilter& apps, const PlmFilter& plms) {
    auto filter = std::make_unique<Model::Filter>(reference);
    const auto description = reference->Description();
    auto condition = [&](const GuidKey& key, const std::vector<std::wstring>& values) {
        const auto parameter = description->Parameters().Find(key.ToNetGuid());
        if (!parameter || values.empty()) return;
        auto& group = filter->Terms.AddGroup(Model::LogicalOperator::And, 0);
        for (const auto& value : values) {
            auto& term = group.AddTerm(Model::LogicalOperator::Or);
            term.Path.AddParameter(parameter);
            term.Operator = Model::ComparisonOperator::Equal;
            term.Value = value;
        }
    };
    std::vector<std::wstring> codes;
    for (const auto& [code, types] : apps) codes.push_back(code);
    std::vector<std::wstring> datasets;
    for (const auto& [dataset, classes] : plms) datasets.push_back(dataset);
    condition(PdmConsts::AppIntegrationDts::NamePrm::Key, names);
    condition(PdmConsts::AppIntegrationDts::AppCodePrm::Key, codes);
    condition(PdmConsts::AppIntegrationDts::DatasetGuidPrm::Key, datasets);
    return filter;
}

// --- loading -------------------------------------------------------------------------

namespace {

using Dts = PdmConsts::AppIntegrationDts;

Model::ParameterValuePtr Cell(const Model::ReferenceObject& object, const GuidKey& key) {
    return object.ParameterValues().GetParameter(key.ToNetGuid());
}

std::wstring CellText(const Model::ReferenceObject& object, const GuidKey& key) {
    const auto value = Cell(object, key);
    return value ? value->ToString() : std::wstring();
}

AppDataType DataType(const Model::ReferenceObject& object, const GuidKey& key) {
    const auto value = Cell(object, key);
    return value && !value->IsEmpty() ? static_cast<AppDataType>(value->ToInt32()) : AppDataType::Object;
}

bool Flag(const Model::ReferenceObject& object, const GuidKey& key) {
    const auto value = Cell(object, key);
    return value && !value->IsEmpty() ? value->ToBoolean() : true;
}

// The rows of one of the dataset's tables, in table order; none when the
// rule reference has no such table.
std::vector<Model::ReferenceObjectPtr> Rows(const Model::ReferenceObject& dataset, const GuidKey& table) {
    const auto guid = table.ToNetGuid();
    for (const auto& group : dataset.Reference()->ParameterGroup()->GetAllGroups())
        if (group->Guid() == guid) return dataset.Class()->HasGroup(*group) ? dataset.GetObjects(*group) : std::vector<Model::ReferenceObjectPtr>{};
    return {};
}

std::vector<TypesListValue> ReadTypes(const Model::ReferenceObject& dataset) {
    using T = Dts::TypesLst;
    std::vector<TypesListValue> rows;
    for (const auto& row : Rows(dataset, T::Key))
        rows.push_back(TypesListValue{getType(CellText(*row, T::PlmTypePrm::Key)), CellText(*row, T::PlmTagPrm::Key),
                                      CellText(*row, T::PlmTagValuePrm::Key), DataType(*row, T::AppDataTypePrm::Key),
                                      CellText(*row, T::PlmTypeAppParamPrm::Key), CellText(*row, T::AppTypePrm::Key)});
    return rows;
}

std::vector<ParamsListValue> ReadParams(const Model::ReferenceObject& dataset) {
    using P = Dts::RuleSettingsLst;
    std::vector<ParamsListValue> rows;
    for (const auto& row : Rows(dataset, P::Key))
        rows.push_back(ParamsListValue{getType(CellText(*row, P::PlmTypePrm::Key)), CellText(*row, P::AppTypePrm::Key),
                                       CellText(*row, P::PlmTagPrm::Key), CellText(*row, P::PlmTagValuePrm::Key),
                                       CellText(*row, P::ParamNamePrm::Key), CellText(*row, P::AppParamTypePrm::Key),
                                       CellText(*row, P::AppParamPrm::Key), CellText(*row, P::PlmParamPrm::Key),
                                       row->SystemFields().Order().value_or(0), Flag(*row, P::AppVisiblePrm::Key),
                                       Flag(*row, P::PlmVisiblePrm::Key)});
    return rows;
}

bool PassesPlmFilter(const PlmFilter& plms, const std::wstring& datasetGuid, const std::wstring& plmType) {
    if (datasetGuid.empty()) {
        bool conditioned = false;
        for (const auto& [dataset, classes] : plms) {
            if (classes.empty()) continue;
            conditioned = true;
            if (classes.count(plmType)) return true;
        }
        return !conditioned;
    }
    const auto entry = plms.find(datasetGuid);
    return entry == plms.end() || entry->second.empty() || entry->second.count(plmType);
}

bool PassesAppFilter(const AppFilter& apps, const std::wstring& appCode, const TypesListValue& row) {
    const auto entry = apps.find(appCode);
    return entry == apps.end() || !entry->second || entry->second->count({row.appType, row.appDataType});
}

// Connections seen by the caches: another one flushes them.
uint64_t lastConnectionSerial = 0;

}  // namespace

std::optional<IntegrationRules> LoadIntegrationRules(const Model::ServerConnection& connection,
                                                     const IntegrationBuilder& builder) {
    if (const uint64_t serial = Model::ServerGateway::ConnectionSerial(); serial != lastConnectionSerial) {
        FlushRuleCaches();
        lastConnectionSerial = serial;
    }
    const std::wstring server = connection.ServerName();
    const RuleCacheKey key = makeCacheKey(server, builder);
    if (auto hit = ruleCache().find(key); hit != ruleCache().end()) return hit->second;
    const auto& [unused, names, apps, plms] = key;

    const auto info = connection.ReferenceCatalog().Find(Dts::Key.ToNetGuid());
    if (!info) return std::nullopt;
    const auto reference = info->CreateReference();
    if (!reference) return std::nullopt;
    std::shared_ptr<const Model::Filter> filter = makeRuleFilter(info, names, apps, plms);
    const auto loader = reference->CreateLoader(filter, nullptr);
    if (!loader) return std::nullopt;
    loader->Load();
    if (loader->State() != Model::LoaderState::Loaded) return std::nullopt;

    // Rows read here reach the row cache only once the whole set is built,
    // so an error on the way leaves the cache as it was.
    std::vector<std::pair<RuleListKey, RuleListValue>> touched;
    IntegrationRules rules;
    for (const auto& dataset : *loader) {
        const RuleListKey listKey{server, dataset->Guid().ToString()};
        RuleListValue entry;
        if (auto hit = ruleListCache().find(listKey); hit != ruleListCache().end()) {
            entry = hit->second;
        } else {
            entry.datasetGuid = CellText(*dataset, Dts::DatasetGuidPrm::Key);
            entry.appCode = CellText(*dataset, Dts::AppCodePrm::Key);
            entry.name = CellText(*dataset, Dts::NamePrm::Key);
            entry.loadingFolder = CellText(*dataset, Dts::LoadingFolderPrm::Key);
        }

        std::set<std::pair<std::wstring, std::wstring>> seen;
        if (!entry.types) entry.types = ReadTypes(*dataset);
        for (const auto& row : *entry.types) {
            if (!PassesPlmFilter(plms, entry.datasetGuid, row.plmType) || !PassesAppFilter(apps, entry.appCode, row))
                continue;
            seen.insert({row.plmType, row.appType});
            seen.insert({row.plmType, L""});
            seen.insert({L"", row.appType});
            auto [groups, parameter] = getGroupsAndParam(row.plmTag);
            rules.AddTypes(entry.appCode, entry.name, row.appType, row.appDataType, row.plmTypeAppParam, entry.datasetGuid,
                           row.plmType, groups, parameter, row.plmTagValue);
            rules.SetUploadFolder(entry.loadingFolder);
        }
        if (rules.GetTypes().empty()) {
            touched.emplace_back(listKey, std::move(entry));
            continue;
        }

        if (!entry.params) entry.params = ReadParams(*dataset);
        for (const auto& row : *entry.params) {
            if (!seen.count({row.plmType, row.appType}) && !row.plmType.empty() && !row.appType.empty()) continue;
            auto [paramGroups, parameter] = getGroupsAndParam(row.plmParam);
            auto [tagGroups, tag] = getGroupsAndParam(row.plmTag);
            rules.AddParams(row.paramName, entry.appCode, entry.name, row.appType, row.appParamType, row.appParam,
                            entry.datasetGuid, row.plmType, tagGroups, tag, row.plmTagValue, paramGroups, parameter,
                            row.order, row.appVisible, row.plmVisible);
        }
        touched.emplace_back(listKey, std::move(entry));
    }
    for (auto& [listKey, entry] : touched) ruleListCache().insert(listKey, std::move(entry));
    return ruleCache().insert(key, std::move(rules)).first->second;
}

// --- rule names of one CAM object ----------------------------------------------------

AppFilter CamRuleNameCreator::GetAppFilter() const {
    AppTypeSet types;
    if (CamObjectManager::IsNull(object)) {
        for (const auto& key : CamObjectManager::GetAppTypes()) types.insert({key, AppDataType::Object});
    } else {
        const std::wstring type = CamObjectManager(object).GetAppType();
        types.insert({type, AppDataType::Object});
        for (const auto& [generic, family] : CamObjectManager::GetGenericCamTypes())
            if (family.first.count(type)) types.insert({std::wstring(generic), AppDataType::Object});
    }
    return AppFilter{{std::wstring(CamConsts::IntegrationInfo::AppCode), std::move(types)}};
}

bool CamRuleNameCreator::ProcessRules(const IntegrationRules& rules) {
    for (const auto& [dataset, types] : rules.GetTypes()) ruleNames.emplace_back(dataset.name, dataset.datasetGuid);
    return true;
}

}  // namespace Kavri::Cam::Pdm
