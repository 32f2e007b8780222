#pragma once
// A connection to a store (one SQLite file, or a private store in memory for
// tests), the catalogue of its references, the process-wide gateway that
// holds the current connection, batch scopes, and what tests use to make
// calls fail and to count reads and commits.

#include "kavri/pdm/Objects.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Kavri::Tarsk::Model {

class ConnectionParameters {
public:
    // host[:port]: a name, an IPv4 address or an [IPv6] address, port 1-65535.
    const std::wstring& GetServerAddress() const { return address_; }

private:
    friend class ServerConnection;
    std::wstring address_;
};

class ReferenceCatalog {
public:
    ReferenceInfoPtr Find(const Guid& guid) const;
    ReferenceInfoPtr Find(int id) const;
    // The GUID as text; malformed text finds nothing.
    ReferenceInfoPtr Find(std::wstring_view guidText) const;
    std::vector<ReferenceInfoPtr> GetReferences() const;
    // The units catalogue; a unit's GUID is the host unit's identifier.
    std::vector<UnitPtr> GetUnits() const;
    UnitPtr FindUnit(const Guid& guid) const;

private:
    friend class ServerConnection;
    std::shared_ptr<const Detail::Catalog> catalog_;
};

// Operations a fault plan can make fail.
enum class PdmOperation : int {
    Read = 0,    // reading one object, its links, rows or children
    Load = 1,    // a loader's Load
    Commit = 2,  // ApplyChanges
    Written = 3, // just after a commit or savepoint release has reached the store
};
// Kill ends the process at once by SIGKILL, as a writer killed at that point
// would end: no destructor runs and the store is left as the kill found it.
enum class FaultAction : int { Throw = 0, Refuse = 1, Kill = 2 };

struct PdmCounters {
    uint64_t reads = 0;
    uint64_t loads = 0;
    uint64_t commits = 0;    // durable transactions that wrote an object (a batch's, once it commits)
    uint64_t refusals = 0;   // ApplyChanges that answered false
};

class ServerConnection {
public:
    // Opens an existing store. Raises PdmException when the file is missing,
    // is no store, has a newer schema than this program reads, or holds a
    // malformed server address.
    static ServerConnection Open(const std::filesystem::path& path);
    // A new empty store in memory (private to this connection), with the
    // schema and no references.
    static ServerConnection OpenInMemory();

    ServerConnection() = default;
    bool IsOpen() const { return session_ != nullptr; }

    const std::wstring& ServerName() const;
    const Model::ReferenceCatalog& ReferenceCatalog() const;
    const Model::ConnectionParameters& ConnectionParameters() const;
    // The path of the store file; empty for a store in memory.
    const std::filesystem::path& StorePath() const;

    // The n-th call (from 1, counted from now) of the operation throws or
    // refuses (a read or a load that refuses answers as if nothing were
    // found). Several entries may stand; each fires once.
    void AddFault(PdmOperation operation, uint64_t nth, FaultAction action);
    void ClearFaults();
    const PdmCounters& Counters() const;
    void ResetCounters();
    // Every distinct SQL text this connection prepared, in order of first use.
    const std::vector<std::string>& PreparedStatements() const;

    friend bool operator==(const ServerConnection& a, const ServerConnection& b) { return a.session_ == b.session_; }

private:
    friend class Model::Reference;
    friend class BatchScope;
    friend class ReferenceObject;
    friend class Detail::StoreBuilder;
    explicit ServerConnection(std::shared_ptr<Detail::Session> session) : session_(std::move(session)) {}
    // Reads the structure of a newly opened store.
    static ServerConnection Start(std::shared_ptr<Detail::Session> session);
    std::shared_ptr<Detail::Session> session_;
};

// The connection the host works on.
class ServerGateway {
public:
    static bool IsConnected();
    // Raises PdmException when not connected.
    static ServerConnection Connection();
    static void Connect(ServerConnection connection);
    static void Disconnect();
    // Grows by one with every Connect, so a client that keeps data read from
    // a connection can tell that another one has opened since.
    static uint64_t ConnectionSerial();
};

// A batch of commits that stand or fall together: the commits made on the
// connection while the scope lives are kept in a savepoint and become
// durable only by Commit. A scope that ends without Commit (or whose Commit
// fails) leaves the store as before it began, and every object committed
// inside it is pending again, as it was before its commit. Scopes nest.
class BatchScope {
public:
    explicit BatchScope(const ServerConnection& connection);
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

    // Raises PdmException when the store cannot keep the batch (it is then
    // rolled back).
    void Commit();
    void Rollback();

private:
    std::shared_ptr<Detail::Session> session_;
    size_t level_ = 0;
    bool open_ = true;
};

}  // namespace Kavri::Tarsk::Model
