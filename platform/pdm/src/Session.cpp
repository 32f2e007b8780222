// Connections, the gateway, batch scopes, and the session behind them.

#include "Session.h"

#include "Schema.h"

#include "kavri/win/Utf16.h"

#include <csignal>
#include <mutex>

namespace Kavri::Tarsk::Model {

namespace Detail {

Session::Session(const std::string& path, int flags, std::filesystem::path store)
    : db(path, flags), storePath(std::move(store)) {
    db.Execute("PRAGMA foreign_keys = ON");
}

std::optional<FaultAction> Session::NextFault(PdmOperation operation) {
    const uint64_t call = ++calls_[static_cast<int>(operation)];
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->operation == operation && it->at == call) {
            const FaultAction action = it->action;
            faults_.erase(it);
            if (action == FaultAction::Kill) std::raise(SIGKILL);
            if (action == FaultAction::Throw)
                throw PdmException("the product-data store failed the call (planned fault)");
            return action;
        }
    }
    return std::nullopt;
}

void Session::AddFault(PdmOperation operation, uint64_t nth, FaultAction action) {
    if (nth == 0) throw PdmException("a planned fault needs a call number from 1");
    faults_.push_back({operation, calls_[static_cast<int>(operation)] + nth, action});
}

ReferencePtr Session::OpenReference(const ReferenceInfo* info) {
    return ReferencePtr(new Reference(shared_from_this(), info));
}

ReferenceObjectPtr Session::Known(int32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.lock();
}

void Session::Register(const ReferenceObjectPtr& object) { objects_[object->Id()] = object; }

void Session::Forget(int32_t id) { objects_.erase(id); }

ReferenceObjectPtr Session::Materialise(int32_t id) {
    if (NextFault(PdmOperation::Read)) return nullptr;
    ++counters.reads;
    auto st = db.Prepare(
        "SELECT o.guid, o.ref_id, o.class_id, r.owner_id, r.group_id, r.position "
        "FROM objects o LEFT JOIN table_rows r ON r.row_id = o.id WHERE o.id = ?");
    st.Bind(1, int64_t{id});
    if (!st.Step()) return nullptr;
    ReferenceObjectPtr object = Known(id);
    if (object && (object->IsChanging() || object->IsModified() || object->state_.staged)) return object;
    if (!object) {
        const ReferenceInfo* reference = catalog->ReferenceById(static_cast<int>(st.Int(1)));
        const ClassObject* cls = catalog->ClassById(static_cast<int>(st.Int(2)));
        auto guid = Guid::TryParse(Win::FromUtf8(st.Text(0)));
        if (!reference || !cls || !guid) throw PdmException("the store holds an object of no known reference or class; the store is damaged");
        object = ReferenceObjectPtr(new ReferenceObject(shared_from_this(), reference, cls, *guid));
        object->state_.id = id;
        object->state_.isNew = false;
        objects_[id] = object;
    }
    if (!st.IsNull(3)) {
        object->state_.ownerId = static_cast<int32_t>(st.Int(3));
        object->state_.ownerGroup = static_cast<int>(st.Int(4));
        object->state_.position = static_cast<int32_t>(st.Int(5));
    }
    LoadState(*object, st);
    return object;
}

void Session::LoadState(ReferenceObject& object, Statement&) {
    object.state_.values.clear();
    auto values = db.Prepare("SELECT param_id, value FROM vals WHERE object_id = ?");
    values.Bind(1, int64_t{object.Id()});
    while (values.Step()) {
        const ParameterInfo* parameter = catalog->ParameterById(static_cast<int>(values.Int(0)));
        if (!parameter) throw PdmException("the store holds a value of no known parameter; the store is damaged");
        object.state_.values[parameter->Id()] = values.ReadValue(1, parameter->Kind());
    }
}

size_t Session::BeginBatch() {
    db.Execute(journal_.empty() ? "BEGIN IMMEDIATE" : "SAVEPOINT batch");
    journal_.emplace_back();
    batchCommits_.push_back(0);
    return journal_.size();
}

void Session::CommitBatch(size_t level) {
    if (level != journal_.size()) throw PdmException("batch scopes must end in the reverse order of their start");
    if (level == 1) {
        try {
            db.Execute("COMMIT");
        } catch (...) {
            RollbackBatch(level);
            throw;
        }
        journal_.pop_back();
        counters.commits += batchCommits_.back();
        batchCommits_.pop_back();
        NextFault(PdmOperation::Written);
        return;
    }
    db.Execute("RELEASE batch");
    NextFault(PdmOperation::Written);
    auto entries = std::move(journal_.back());
    journal_.pop_back();
    for (auto& entry : entries) journal_.back().push_back(std::move(entry));
    const uint64_t commits = batchCommits_.back();
    batchCommits_.pop_back();
    batchCommits_.back() += commits;
}

void Session::RollbackBatch(size_t level) {
    if (level != journal_.size()) throw PdmException("batch scopes must end in the reverse order of their start");
    try {
        if (level == 1) db.Execute("ROLLBACK");
        else db.Execute("ROLLBACK TO batch; RELEASE batch");
    } catch (const PdmException&) {
        // An automatic rollback by SQLite (after a failed COMMIT) leaves
        // nothing to roll back.
    }
    auto entries = std::move(journal_.back());
    journal_.pop_back();
    batchCommits_.pop_back();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto object = it->object.lock();
        if (!object) continue;
        const int32_t id = object->state_.id;
        object->state_ = std::move(it->before);
        if (id != 0 && object->state_.id == 0) Forget(id);
    }
}

void Session::Journal(const ReferenceObjectPtr& object) {
    if (!journal_.empty()) journal_.back().push_back({object, object->state_});
}

void Session::CountCommit() {
    if (batchCommits_.empty()) ++counters.commits;
    else ++batchCommits_.back();
}

}  // namespace Detail

// --- connection --------------------------------------------------------------

ServerConnection ServerConnection::Start(std::shared_ptr<Detail::Session> session) {
    ServerConnection connection(std::move(session));
    auto& session_ = connection.session_;
    session_->catalog = Detail::CatalogReader::Read(session_->db);
    session_->catalog->session = session_;
    session_->referenceCatalog.catalog_ = session_->catalog;
    session_->parameters.address_ = session_->catalog->serverAddress;
    return connection;
}

ServerConnection ServerConnection::Open(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string shown = path.string();
    if (!std::filesystem::is_regular_file(path, ec))
        throw PdmException("there is no product-data store at " + shown + "; make one with 'kavricam pdm init'");
    auto session = std::make_shared<Detail::Session>(shown, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, path);
    int version = 0;
    try {
        version = Detail::CheckSchema(session->db, shown);
    } catch (const PdmException&) {
        // A store cut short may lose its tables: damage is named as such.
        Detail::CheckIntact(session->db, path, shown);
        throw;
    }
    Detail::CheckIntact(session->db, path, shown);
    Detail::MoveSchemaOn(session->db, version, shown);
    // A commit returns once it is on the disk, the journal's removal that
    // makes it (the folder synced) included, whatever the library's default.
    session->db.Execute("PRAGMA synchronous = EXTRA");
    return Start(std::move(session));
}

ServerConnection ServerConnection::OpenInMemory() {
    auto session = std::make_shared<Detail::Session>(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, std::filesystem::path());
    Detail::CreateSchema(session->db, "local", "localhost");
    return Start(std::move(session));
}

namespace {
Detail::Session& Need(const std::shared_ptr<Detail::Session>& session) {
    if (!session) throw PdmException("no product-data store is open; connect first");
    return *session;
}
}  // namespace

const std::wstring& ServerConnection::ServerName() const { return Need(session_).catalog->serverName; }
const ReferenceCatalog& ServerConnection::ReferenceCatalog() const { return Need(session_).referenceCatalog; }
const ConnectionParameters& ServerConnection::ConnectionParameters() const { return Need(session_).parameters; }
const std::filesystem::path& ServerConnection::StorePath() const { return Need(session_).storePath; }
void ServerConnection::AddFault(PdmOperation operation, uint64_t nth, FaultAction action) { Need(session_).AddFault(operation, nth, action); }
void ServerConnection::ClearFaults() { Need(session_).ClearFaults(); }
const PdmCounters& ServerConnection::Counters() const { return Need(session_).counters; }
void ServerConnection::ResetCounters() { Need(session_).counters = {}; }
const std::vector<std::string>& ServerConnection::PreparedStatements() const { return Need(session_).db.Prepared(); }

// --- gateway -----------------------------------------------------------------

namespace {
std::mutex gatewayMutex;
ServerConnection& Current() {
    static ServerConnection connection;
    return connection;
}
uint64_t connectionSerial = 0;
}  // namespace

bool ServerGateway::IsConnected() {
    std::lock_guard lock(gatewayMutex);
    return Current().IsOpen();
}

ServerConnection ServerGateway::Connection() {
    std::lock_guard lock(gatewayMutex);
    if (!Current().IsOpen()) throw PdmException("not connected to the product-data store; connect first");
    return Current();
}

void ServerGateway::Connect(ServerConnection connection) {
    std::lock_guard lock(gatewayMutex);
    Current() = std::move(connection);
    ++connectionSerial;
}

uint64_t ServerGateway::ConnectionSerial() {
    std::lock_guard lock(gatewayMutex);
    return connectionSerial;
}

void ServerGateway::Disconnect() {
    std::lock_guard lock(gatewayMutex);
    Current() = ServerConnection();
}

// --- batch scope ---------------------------------------------------------------

BatchScope::BatchScope(const ServerConnection& connection) : session_(connection.session_) {
    level_ = Need(session_).BeginBatch();
}

BatchScope::~BatchScope() {
    if (!open_) return;
    try {
        session_->RollbackBatch(level_);
    } catch (...) {
        // Destructors do not throw; the store rolls an unfinished transaction
        // back when its connection closes.
    }
}

void BatchScope::Commit() {
    if (!open_) throw PdmException("the batch scope has already ended");
    open_ = false;
    session_->CommitBatch(level_);
}

void BatchScope::Rollback() {
    if (!open_) return;
    open_ = false;
    session_->RollbackBatch(level_);
}

}  // namespace Kavri::Tarsk::Model
