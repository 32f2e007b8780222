#pragma once
// A thin owner of one SQLite connection: statements are prepared once from
// fixed texts and kept; every value reaches SQL as a bound parameter.

#include "kavri/pdm/Core.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Tarsk::Model::Detail {

class Database;

// One run of a prepared statement: bind, step, read columns; reset when done.
class Statement {
public:
    Statement(Database& db, sqlite3_stmt* stmt, bool owned);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const Value& value);
    Statement& BindNull(int index);
    // True while a row is there.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    bool IsNull(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    // The stored value read in the parameter's kind.
    Value ReadValue(int column, ParameterKind kind) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_;
    bool owned_;   // prepared apart because the cached one was running
};

class Database {
public:
    // Raises PdmException naming the path when SQLite cannot open it.
    Database(const std::string& path, int flags);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql);
    void Execute(std::string_view sql);
    int64_t LastInsertId() const;
    [[noreturn]] void Fail(std::string_view what) const;
    const std::vector<std::string>& Prepared() const { return order_; }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    friend class Statement;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    std::map<std::string, Cached, std::less<>> cache_;
    std::vector<std::string> order_;
    // What the last failed write said the user can do: SQLite undoes the
    // whole transaction on a full disk, and the COMMIT after it only finds
    // no transaction.
    mutable std::string lastRemedy_;
};

}  // namespace Kavri::Tarsk::Model::Detail
