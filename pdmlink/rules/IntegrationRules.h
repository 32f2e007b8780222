#pragma once
// The integration rules: which CAM types and parameters stand for which
// classes and parameters of the product-data system. They are objects of one
// reference of the system, read at run time and kept in two process-wide
// caches. A builder states through its filters which rules it needs.

#include "pdmlink/model/CamObjectRef.h"

#include "kavri/pdm/Connection.h"
#include "kavri/pdm/Filter.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kavri::Cam::Pdm {

// Kind of the CAM side of a rule. 1 is the default of an empty cell and the
// only kind any builder asks for; other values are carried unchanged.
enum class AppDataType : int32_t { Object = 1 };

// The hash fold of the rule keys: seed ^= h + 0x9e3779b9 + (seed << 6) + (seed >> 2).
constexpr uint64_t HashMix(uint64_t seed, uint64_t h) { return seed ^ (h + 0x9e3779b9u + (seed << 6) + (seed >> 2)); }
uint64_t HashText(std::wstring_view text);

// The key of a rule dataset. The name is carried along but takes part
// neither in equality nor in the hash.
struct AppDataset {
    std::wstring appCode;
    std::wstring name;
    std::wstring datasetGuid;

    friend bool operator==(const AppDataset& a, const AppDataset& b) {
        return a.appCode == b.appCode && a.datasetGuid == b.datasetGuid;
    }
};

struct AppDatasetHash {
    size_t operator()(const AppDataset& key) const noexcept;
};

struct Types {
    std::wstring appType;
    AppDataType appDataType = AppDataType::Object;
    std::wstring plmTypeAppParam;
    std::wstring plmType;
    std::vector<std::wstring> plmTagGroups;
    std::wstring plmTagParam;   // empty: the rule has no tag
    std::wstring plmTagValue;
};

// The CAM parameter kind that the builders act on: an ordinary object parameter.
inline constexpr std::wstring_view ObjectParamType = L"Параметр объекта";

struct Parameters {
    std::wstring paramName;
    std::wstring appType;
    std::wstring appParamType;
    std::wstring appParam;
    std::wstring plmType;
    std::vector<std::wstring> plmTagGroups;
    std::wstring plmTagParam;
    std::wstring plmTagValue;
    std::vector<std::wstring> plmParamGroups;
    std::wstring plmParam;
    int32_t order = 0;
    bool appVisible = true;
    bool plmVisible = true;
};

// A map by dataset key that keeps its entries in the order they were first
// added: the loader adds datasets in the order the search returned them, so
// every walk over the rules meets the datasets in that order. A key added
// again keeps the name it was first added with.
template <class V>
class DatasetMap {
public:
    using Entry = std::pair<AppDataset, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    V& operator[](const AppDataset& key) {
        if (auto it = find(key); it != end()) return it->second;
        return entries_.emplace_back(key, V{}).second;
    }
    iterator find(const AppDataset& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) return it;
        return entries_.end();
    }
    const_iterator find(const AppDataset& key) const {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) return it;
        return entries_.end();
    }
    iterator erase(const_iterator it) { return entries_.erase(it); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

using TypesMap = DatasetMap<std::vector<Types>>;
using ParamsMap = DatasetMap<std::vector<Parameters>>;

class IntegrationRules {
public:
    void AddTypes(const std::wstring& appCode, const std::wstring& name, const std::wstring& appType, AppDataType appDataType,
                  const std::wstring& plmTypeAppParam, const std::wstring& datasetGuid, const std::wstring& plmType,
                  const std::vector<std::wstring>& plmTagGroups, const std::wstring& plmTagParam,
                  const std::wstring& plmTagValue);
    void AddParams(const std::wstring& paramName, const std::wstring& appCode, const std::wstring& name,
                   const std::wstring& appType, const std::wstring& appParamType, const std::wstring& appParam,
                   const std::wstring& datasetGuid, const std::wstring& plmType, const std::vector<std::wstring>& plmTagGroups,
                   const std::wstring& plmTagParam, const std::wstring& plmTagValue,
                   const std::vector<std::wstring>& plmParamGroups, const std::wstring& plmParam, int32_t order,
                   bool appVisible, bool plmVisible);

    const TypesMap& GetTypes() const { return types_; }
    TypesMap& GetTypes() { return types_; }
    const ParamsMap& GetParams() const { return params_; }
    ParamsMap& GetParams() { return params_; }
    const std::wstring& GetUploadFolder() const { return uploadFolder_; }
    void SetUploadFolder(const std::wstring& folder) { uploadFolder_ = folder; }

private:
    TypesMap types_;
    ParamsMap params_;
    std::wstring uploadFolder_;
};

// Rows of one rule dataset as read from the system, path cells raw. An
// absent list is a table not read yet; a present one holds every row.
struct TypesListValue {
    std::wstring plmType;   // reduced by getType
    std::wstring plmTag;
    std::wstring plmTagValue;
    AppDataType appDataType = AppDataType::Object;
    std::wstring plmTypeAppParam;
    std::wstring appType;
};

struct ParamsListValue {
    std::wstring plmType;   // reduced by getType
    std::wstring appType;
    std::wstring plmTag;
    std::wstring plmTagValue;
    std::wstring paramName;
    std::wstring appParamType;
    std::wstring appParam;
    std::wstring plmParam;
    int32_t order = 0;
    bool appVisible = true;
    bool plmVisible = true;
};

struct RuleListValue {
    std::wstring datasetGuid;
    std::wstring appCode;
    std::wstring name;
    std::wstring loadingFolder;
    std::optional<std::vector<TypesListValue>> types;
    std::optional<std::vector<ParamsListValue>> params;
};

// A map that keeps at most `capacity` entries (0: unbounded), dropping the
// least recently used. Entries are listed most recently used first.
template <class K, class V, class Hash = std::hash<K>>
class LruMap {
public:
    using Entries = std::list<std::pair<K, V>>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    explicit LruMap(uint64_t capacity = 0) : capacity_(capacity) {}

    // A hit becomes the most recently used entry.
    iterator find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return entries_.end();
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second;
    }
    iterator end() { return entries_.end(); }
    // Puts the value first, replacing the value of a key already held.
    std::pair<iterator, bool> insert(const K& key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(value);
            entries_.splice(entries_.begin(), entries_, it->second);
            return {it->second, true};
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        evict();
        return {entries_.begin(), true};
    }
    void clear() {
        index_.clear();
        entries_.clear();
    }
    size_t size() const { return entries_.size(); }
    uint64_t capacity() const { return capacity_; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    // Whether the key is held, without touching the order.
    bool contains(const K& key) const { return index_.count(key) != 0; }

private:
    void evict() {
        if (capacity_ == 0 || entries_.size() < capacity_) return;
        while (entries_.size() > capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
    }

    std::unordered_map<K, iterator, Hash> index_;
    Entries entries_;
    uint64_t capacity_;
};

// What a builder asks for: dataset names (empty: any), application codes
// with the accepted (CAM type, data type) pairs (absent: any type), and
// dataset GUID texts with the accepted class GUID texts (empty: any class).
using NameFilter = std::vector<std::wstring>;
using AppTypeSet = std::set<std::pair<std::wstring, AppDataType>>;
using AppFilter = std::map<std::wstring, std::optional<AppTypeSet>>;
using PlmFilter = std::map<std::wstring, std::set<std::wstring>>;

class IntegrationBuilder {
public:
    virtual ~IntegrationBuilder() = default;
    // Dataset names the builder asks for; none (any name) unless it says.
    virtual NameFilter GetNameFilter() const { return {}; }
    virtual AppFilter GetAppFilter() const = 0;
    virtual PlmFilter GetPlmFilter() const = 0;
    // Keeps or drops one type rule before ProcessRules sees the rules.
    virtual bool IsValidType(const AppDataset& dataset, const Types& type) const = 0;
    virtual bool ProcessRules(const IntegrationRules& rules) = 0;

protected:
    IntegrationBuilder() = default;
    IntegrationBuilder(const IntegrationBuilder&) = default;
    IntegrationBuilder& operator=(const IntegrationBuilder&) = default;
};

// The caches. A rule set is kept by (server name, the builder's three
// filters); the rows of a dataset by (server name, the dataset object's GUID
// text), so stores with the same rule GUIDs never share rows.
using RuleCacheKey = std::tuple<std::wstring, NameFilter, AppFilter, PlmFilter>;
struct RuleCacheKeyHash {
    size_t operator()(const RuleCacheKey& key) const noexcept;
};
using RuleListKey = std::pair<std::wstring, std::wstring>;
struct RuleListKeyHash {
    size_t operator()(const RuleListKey& key) const noexcept;
};
using RuleCache = LruMap<RuleCacheKey, IntegrationRules, RuleCacheKeyHash>;
using RuleListCache = LruMap<RuleListKey, RuleListValue, RuleListKeyHash>;

inline constexpr uint64_t RuleCacheCapacity = 256;
RuleCache& ruleCache();
RuleListCache& ruleListCache();
// Empties both caches. Loading does it by itself whenever the gateway has
// made another connection since the last load, so rules edited in the store
// are read again after reconnecting.
void FlushRuleCaches();

RuleCacheKey makeCacheKey(const std::wstring& server, const IntegrationBuilder& builder);

// Type path: the last piece between "^" separators (a trailing "^" adds no
// piece), braces of a 38-character piece dropped, the nil GUID made empty.
std::wstring getType(std::wstring_view cell);
// Parameter path: pieces between "." and "->" separators (braces of a
// 38-character piece dropped; a trailing "." adds no piece, a trailing "->"
// an empty one). Fewer than two pieces give nothing; otherwise the last piece
// is the parameter and the others the groups, the first of them dropped when
// two or more remain (it names the reference).
std::pair<std::vector<std::wstring>, std::wstring> getGroupsAndParam(std::wstring_view cell);

// The search over the rule reference: one group of alternatives per
// condition (Name, AppCode, DatasetGuid) whose list is not empty and whose
// parameter the reference has; the groups must all hold.
std::unique_ptr<Kavri::Tarsk::Model::Filter> makeRuleFilter(const Kavri::Tarsk::Model::ReferenceInfoPtr& reference,
                                                            const NameFilter& names, const AppFilter& apps,
                                                            const PlmFilter& plms);

// Loads the rule set that the builder's filters ask for from the connection,
// through the caches. Nothing when the rule reference is missing or the
// search does not load; errors of the store propagate. A failed load
// changes neither cache.
std::optional<IntegrationRules> LoadIntegrationRules(const Kavri::Tarsk::Model::ServerConnection& connection,
                                                     const IntegrationBuilder& builder);

// Lists (name, dataset GUID) of every rule dataset that applies to one CAM
// object (every CAM type for a null object).
class CamRuleNameCreator : public IntegrationBuilder {
public:
    explicit CamRuleNameCreator(CamObjectRef object) : object(std::move(object)) {}

    AppFilter GetAppFilter() const override;
    PlmFilter GetPlmFilter() const override { return {}; }
    bool IsValidType(const AppDataset&, const Types&) const override { return true; }
    bool ProcessRules(const IntegrationRules& rules) override;

    const std::vector<std::pair<std::wstring, std::wstring>>& GetRuleNames() const { return ruleNames; }

private:
    CamObjectRef object;
    std::vector<std::pair<std::wstring, std::wstring>> ruleNames;
};

}  // namespace Kavri::Cam::Pdm
