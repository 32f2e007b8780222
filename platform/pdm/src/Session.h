#pragma once
// What a connection holds: its SQLite connection, the structure it read, the
// one handle of every object it has met, the journal of open batch scopes,
// its fault plan and counters.

#include "Database.h"

#include "kavri/pdm/Connection.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Kavri::Tarsk::Model::Detail {

class Session;

class Catalog : public std::enable_shared_from_this<Catalog> {
public:
    template <class T>
    std::shared_ptr<const T> Handle(const T* item) const {
        if (!item) return nullptr;
        return std::shared_ptr<const T>(shared_from_this(), item);
    }

    const ParameterGroup* GroupById(int id) const;
    const ParameterGroup* GroupByGuid(const Guid& guid) const;
    const ParameterInfo* ParameterById(int id) const;
    const ParameterInfo* ParameterByGuid(const Guid& guid) const;
    const ClassObject* ClassById(int id) const;
    const ClassObject* ClassByGuid(const Guid& guid) const;
    const ReferenceInfo* ReferenceById(int id) const;
    const ReferenceInfo* ReferenceByGuid(const Guid& guid) const;
    const Unit* UnitByGuid(const Guid& guid) const;
    // The nearest table or description group at or above the group: whose
    // objects hold the parameters of the group.
    static const ParameterGroup* ScopeOf(const ParameterGroup* group);

    std::wstring serverName;
    std::wstring serverAddress;
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<std::unique_ptr<ParameterGroup>> groups;
    std::vector<std::unique_ptr<ParameterInfo>> parameters;
    std::vector<std::unique_ptr<ClassObject>> classes;
    std::vector<std::unique_ptr<ReferenceInfo>> references;
    ParameterInfo classParameter;
    std::weak_ptr<Session> session;

    std::map<int, const ParameterGroup*> groupById;
    std::map<Guid, const ParameterGroup*> groupByGuid;
    std::map<int, const ParameterInfo*> parameterById;
    std::map<Guid, const ParameterInfo*> parameterByGuid;
    std::map<int, const ClassObject*> classById;
    std::map<Guid, const ClassObject*> classByGuid;
    std::map<int, const ReferenceInfo*> referenceById;
    std::map<Guid, const ReferenceInfo*> referenceByGuid;
    std::map<Guid, const Unit*> unitByGuid;
};

// Fills the structure classes from the store's tables.
class CatalogReader {
public:
    static std::shared_ptr<Catalog> Read(Database& db);
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(const std::string& path, int flags, std::filesystem::path storePath);

    Database db;
    std::filesystem::path storePath;
    std::shared_ptr<Catalog> catalog;
    ReferenceCatalog referenceCatalog;
    ConnectionParameters parameters;
    PdmCounters counters;

    // Counts the call and answers the planned fault of this call, if any.
    std::optional<FaultAction> NextFault(PdmOperation operation);
    void AddFault(PdmOperation operation, uint64_t nth, FaultAction action);
    void ClearFaults() { faults_.clear(); }

    ReferencePtr OpenReference(const ReferenceInfo* info);
    // The object's one handle, its committed data refreshed unless it is
    // being changed; null when the store has no such object. Counts a read.
    ReferenceObjectPtr Materialise(int32_t id);
    ReferenceObjectPtr Known(int32_t id) const;
    void Register(const ReferenceObjectPtr& object);
    void Forget(int32_t id);

    // Transactions: an ApplyChanges outside a batch has its own; inside a
    // batch it is a savepoint of the batch.
    size_t BatchDepth() const { return journal_.size(); }
    size_t BeginBatch();
    void CommitBatch(size_t level);
    void RollbackBatch(size_t level);
    // Keeps the object's state from before a commit made inside a batch.
    void Journal(const ReferenceObjectPtr& object);
    // Counts a transaction that wrote an object once it is durable: at once
    // outside a batch, else when the outermost batch commits (a batch rolled
    // back, or whose commit fails, counts none of its commits).
    void CountCommit();

private:
    struct Fault {
        PdmOperation operation;
        uint64_t at;
        FaultAction action;
    };
    struct JournalEntry {
        std::weak_ptr<ReferenceObject> object;
        ReferenceObject::State before;
    };
    void LoadState(ReferenceObject& object, Statement& row);

    std::vector<Fault> faults_;
    uint64_t calls_[4] = {0, 0, 0, 0};
    std::unordered_map<int32_t, std::weak_ptr<ReferenceObject>> objects_;
    std::vector<std::vector<JournalEntry>> journal_;
    std::vector<uint64_t> batchCommits_;   // commits made in each open batch
};

}  // namespace Kavri::Tarsk::Model::Detail
