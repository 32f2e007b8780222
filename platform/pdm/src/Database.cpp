#include "Database.h"

#include "kavri/win/Utf16.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace Kavri::Tarsk::Model::Detail {

Statement::Statement(Database& db, sqlite3_stmt* stmt, bool owned) : db_(db), stmt_(stmt), owned_(owned) {}

Statement::~Statement() {
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    for (auto& [sql, cached] : db_.cache_)
        if (cached.stmt == stmt_) cached.busy = false;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail("binding a value");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) db_.Fail("binding a value");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        db_.Fail("binding a value");
    return *this;
}

Statement& Statement::Bind(int index, const Value& value) {
    return std::visit(
        [&](const auto& v) -> Statement& {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::wstring>) return Bind(index, std::string_view(Win::ToUtf8(v)));
            else if constexpr (std::is_same_v<T, double>) return Bind(index, v);
            else if constexpr (std::is_same_v<T, bool>) return Bind(index, int64_t{v ? 1 : 0});
            else return Bind(index, int64_t{v});
        },
        value);
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.Fail("binding a value");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.Fail("running a statement");
}

void Statement::Run() {
    while (Step()) {
    }
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Value Statement::ReadValue(int column, ParameterKind kind) const {
    const int type = sqlite3_column_type(stmt_, column);
    Value stored;
    switch (type) {
        case SQLITE_INTEGER: {
            const int64_t v = Int(column);
            if (v < INT32_MIN || v > INT32_MAX) throw PdmException("the store holds an integer out of the 32-bit range; the store is damaged");
            stored = static_cast<int32_t>(v);
            break;
        }
        case SQLITE_FLOAT: stored = Real(column); break;
        case SQLITE_TEXT: stored = Win::FromUtf8(Text(column)); break;
        default: throw PdmException("the store holds a value of no known kind; the store is damaged");
    }
    if (kind == ParameterKind::Boolean && std::holds_alternative<int32_t>(stored)) return std::get<int32_t>(stored) != 0;
    auto converted = ConvertValue(stored, kind);
    if (!converted) throw PdmException("the store holds a value that does not fit its parameter's kind; the store is damaged");
    return *converted;
}

Database::Database(const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw PdmException("cannot open the store " + path + ": " + message + "; check the path");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    sqlite3_close(db_);
}

Statement Database::Prepare(std::string_view sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end() && !it->second.busy) {
        it->second.busy = true;
        return Statement(*this, it->second.stmt, false);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail("preparing a statement");
    if (it != cache_.end()) return Statement(*this, stmt, true);
    cache_.emplace(std::string(sql), Cached{stmt, true});
    order_.emplace_back(sql);
    return Statement(*this, stmt, false);
}

namespace {
// What went wrong beyond SQLite's words and what the user can do about it;
// empty when there is nothing to add.
std::string Remedy(sqlite3* db) {
    const int extended = sqlite3_extended_errcode(db);
    const int code = extended & 0xff;
    const int system = sqlite3_system_errno(db);
    if (code == SQLITE_FULL)
        return "; the disk is full: make room on it and run the command again";
    // A write refused for want of room: a full disk, a quota, or a limit on
    // the size of files (the system's number is not always kept).
    if (code == SQLITE_IOERR && (extended == SQLITE_IOERR_WRITE || system == ENOSPC || system == EDQUOT || system == EFBIG))
        return "; there is no room to write the store (the disk is full, or a quota or a limit on the size of files "
               "stops it): make room and run the command again";
    if (code == SQLITE_IOERR)
        return std::string("; the store's disk failed a read or write") + (system ? std::string(" (") + std::strerror(system) + ")" : "") +
               ": check the disk and run the command again";
    if (code == SQLITE_NOTADB) return "; the file is no store";
    if (code == SQLITE_BUSY) return "; another program holds the store, try again";
    if (code == SQLITE_READONLY) return "; the store cannot be written";
    return {};
}
}  // namespace

void Database::Execute(std::string_view sql) {
    char* error = nullptr;
    if (const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        std::string remedy = Remedy(db_);
        if (!remedy.empty()) lastRemedy_ = remedy;
        // Outside a transaction after one was begun: SQLite undid it when a
        // write before failed, and that write's failure is the one to tell.
        else if (sqlite3_get_autocommit(db_) && !lastRemedy_.empty())
            remedy = "; the change was undone when a write failed before it" + lastRemedy_;
        throw PdmException("the store failed: " + message + remedy);
    }
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void Database::Fail(std::string_view what) const {
    const std::string remedy = Remedy(db_);
    if (!remedy.empty()) lastRemedy_ = remedy;
    throw PdmException("the store failed while " + std::string(what) + ": " + sqlite3_errmsg(db_) + remedy);
}

}  // namespace Kavri::Tarsk::Model::Detail
