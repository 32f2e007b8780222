#include "Schema.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>

namespace Kavri::Tarsk::Model::Detail {

namespace {
// Version 2. Changing a table means a new version and a step that moves
// the stores of every earlier version on (MoveSchemaOn).
constexpr const char* kTables = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE units(
  id INTEGER PRIMARY KEY,
  guid TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  short_name TEXT NOT NULL);
CREATE TABLE param_groups(
  id INTEGER PRIMARY KEY CHECK(id BETWEEN 1 AND 2147483647),
  guid TEXT NOT NULL UNIQUE,
  parent_id INTEGER REFERENCES param_groups(id),
  kind INTEGER NOT NULL CHECK(kind BETWEEN 0 AND 6),
  name TEXT NOT NULL,
  slave_id INTEGER REFERENCES param_groups(id),
  CHECK((kind = 0) = (parent_id IS NULL)),
  CHECK((kind IN (2, 3)) = (slave_id IS NOT NULL)));
CREATE TABLE refs(
  id INTEGER PRIMARY KEY REFERENCES param_groups(id),
  hierarchy_type INTEGER NOT NULL CHECK(hierarchy_type BETWEEN 0 AND 2));
CREATE TABLE classes(
  id INTEGER PRIMARY KEY,
  guid TEXT NOT NULL UNIQUE,
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  base_id INTEGER REFERENCES classes(id),
  name TEXT NOT NULL,
  abstract INTEGER NOT NULL CHECK(abstract IN (0, 1)));
CREATE TABLE class_groups(
  class_id INTEGER NOT NULL REFERENCES classes(id),
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  position INTEGER NOT NULL,
  PRIMARY KEY(class_id, group_id)) WITHOUT ROWID;
CREATE TABLE class_children(
  class_id INTEGER NOT NULL REFERENCES classes(id),
  child_id INTEGER NOT NULL REFERENCES classes(id),
  position INTEGER NOT NULL,
  PRIMARY KEY(class_id, child_id)) WITHOUT ROWID;
CREATE TABLE params(
  id INTEGER PRIMARY KEY CHECK(id >= 1),
  guid TEXT NOT NULL UNIQUE,
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  name TEXT NOT NULL,
  kind INTEGER NOT NULL CHECK(kind BETWEEN 0 AND 3),
  unit_id INTEGER REFERENCES units(id));
CREATE TABLE objects(
  id INTEGER PRIMARY KEY CHECK(id BETWEEN 1 AND 2147483647),
  guid TEXT NOT NULL UNIQUE,
  ref_id INTEGER NOT NULL REFERENCES refs(id),
  class_id INTEGER NOT NULL REFERENCES classes(id));
CREATE INDEX objects_by_ref ON objects(ref_id, id);
CREATE INDEX objects_by_class ON objects(class_id);
CREATE TABLE vals(
  object_id INTEGER NOT NULL REFERENCES objects(id),
  param_id INTEGER NOT NULL REFERENCES params(id),
  value NOT NULL,
  PRIMARY KEY(object_id, param_id)) WITHOUT ROWID;
CREATE INDEX vals_by_value ON vals(param_id, value);
CREATE TABLE links(
  owner_id INTEGER NOT NULL REFERENCES objects(id),
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  linked_id INTEGER NOT NULL REFERENCES objects(id),
  position INTEGER NOT NULL,
  PRIMARY KEY(owner_id, group_id, linked_id)) WITHOUT ROWID;
CREATE INDEX links_by_linked ON links(linked_id, group_id);
CREATE TABLE table_rows(
  owner_id INTEGER NOT NULL REFERENCES objects(id),
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  position INTEGER NOT NULL,
  row_id INTEGER NOT NULL UNIQUE REFERENCES objects(id),
  PRIMARY KEY(owner_id, group_id, position)) WITHOUT ROWID;
CREATE TABLE hierarchy(
  parent_id INTEGER NOT NULL REFERENCES objects(id),
  child_id INTEGER NOT NULL REFERENCES objects(id),
  position INTEGER NOT NULL,
  PRIMARY KEY(parent_id, child_id),
  CHECK(parent_id <> child_id)) WITHOUT ROWID;
CREATE INDEX hierarchy_by_child ON hierarchy(child_id);
)sql";
// Version 1 held links(owner_id, group_id, position, linked_id): a NOT NULL
// column before a key column of a table without row ids, which SQLite's
// integrity check (3.40 among others) reports as NULL in every row. Version 2
// puts the key columns first.
constexpr const char* kLinksKeyFirst = R"sql(
CREATE TABLE links_moved(
  owner_id INTEGER NOT NULL REFERENCES objects(id),
  group_id INTEGER NOT NULL REFERENCES param_groups(id),
  linked_id INTEGER NOT NULL REFERENCES objects(id),
  position INTEGER NOT NULL,
  PRIMARY KEY(owner_id, group_id, linked_id)) WITHOUT ROWID;
INSERT INTO links_moved(owner_id, group_id, linked_id, position)
  SELECT owner_id, group_id, linked_id, position FROM links;
DROP TABLE links;
ALTER TABLE links_moved RENAME TO links;
CREATE INDEX links_by_linked ON links(linked_id, group_id);
UPDATE meta SET value = '2' WHERE key = 'schema_version';
)sql";

// The step from each version to the next, by the version it starts from.
constexpr const char* kSteps[] = {nullptr, kLinksKeyFirst};
static_assert(std::size(kSteps) == kSchemaVersion, "one step from every earlier version");
}  // namespace

void CreateSchema(Database& db, const std::string& serverName, const std::string& serverAddress) {
    db.Execute(kTables);
    auto put = [&](std::string_view key, std::string_view value) {
        db.Prepare("INSERT INTO meta(key, value) VALUES(?, ?)").Bind(1, key).Bind(2, value).Run();
    };
    put("format", kStoreFormat);
    put("schema_version", std::to_string(kSchemaVersion));
    put("server_name", serverName);
    put("server_address", serverAddress);
}

int CheckSchema(Database& db, const std::string& what) {
    auto read = [&](std::string_view key) -> std::optional<std::string> {
        auto st = db.Prepare("SELECT value FROM meta WHERE key = ?");
        st.Bind(1, key);
        if (!st.Step()) return std::nullopt;
        return st.Text(0);
    };
    bool hasMeta = false;
    try {
        auto st = db.Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'meta'");
        hasMeta = st.Step();
    } catch (const PdmException&) {
        // Not a database at all.
    }
    if (!hasMeta || read("format") != std::string(kStoreFormat))
        throw PdmException(what + " is no product-data store; make one with 'kavricam pdm init'");
    const auto version = read("schema_version");
    int number = 0;
    // The whole text must be the number: "1; DROP TABLE objects" is damage, not version 1.
    const auto parsed = version ? std::from_chars(version->data(), version->data() + version->size(), number)
                                : std::from_chars_result{};
    if (!version || parsed.ec != std::errc() || parsed.ptr != version->data() + version->size() || number < 1)
        throw PdmException(what + " has no readable schema version; the store is damaged");
    if (number > kSchemaVersion)
        throw PdmException(what + " has schema version " + std::to_string(number) + ", newer than version " +
                           std::to_string(kSchemaVersion) + " this program reads; use a newer kavricam");
    const auto address = read("server_address");
    if (!address || !IsServerAddress(*address))
        throw PdmException(what + " holds a server address that is not host[:port]; the store is damaged");
    const auto name = read("server_name");
    if (!name || !IsServerName(*name)) throw PdmException(what + " holds no valid server name; the store is damaged");
    return number;
}

void MoveSchemaOn(Database& db, int version, const std::string& what) {
    if (version >= kSchemaVersion) return;
    try {
        // All steps in one transaction: a store is never left between versions.
        db.Execute("BEGIN IMMEDIATE");
        try {
            for (int v = version; v < kSchemaVersion; ++v) db.Execute(kSteps[v]);
            db.Execute("COMMIT");
        } catch (...) {
            db.Execute("ROLLBACK");
            throw;
        }
    } catch (const PdmException& e) {
        throw PdmException(what + " has schema version " + std::to_string(version) + " and could not be moved to version " +
                           std::to_string(kSchemaVersion) + " (" + e.what() +
                           "); it is unchanged: make it writable, or open it with the kavricam that made it");
    }
}

namespace {
// Some SQLite releases (3.40 among them) report "NULL value in T.C" for a
// NOT NULL column standing before a key column of a table without row ids
// (a version 1 store's links, checked before they are moved on), though it
// holds no NULL at all: such a finding counts only when the column really
// holds one.
bool IsFalseNullFinding(Database& db, const std::string& line) {
    static constexpr std::string_view kPrefix = "NULL value in ";
    if (!line.starts_with(kPrefix)) return false;
    const std::string column = line.substr(kPrefix.size());
    const size_t dot = column.find('.');
    const auto name = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    };
    if (dot == std::string::npos || !name(column.substr(0, dot)) || !name(column.substr(dot + 1))) return false;
    auto nulls = db.Prepare("SELECT 1 FROM " + column.substr(0, dot) + " WHERE " + column.substr(dot + 1) +
                            " IS NULL LIMIT 1");
    return !nulls.Step();
}
}  // namespace

void CheckIntact(Database& db, const std::filesystem::path& file, const std::string& what) {
    const auto damaged = [&](const std::string& finding) {
        return PdmException(what + " is damaged (" + finding +
                            "); nothing was written to it: restore it from a copy, or make a new store with "
                            "'kavricam pdm init'");
    };
    std::string finding;
    try {
        // The structure of every page, the rows of each table and index; on a
        // store small enough for it to take moments, also whether each index
        // lists every row of its table and nothing else (the full check).
        auto pages = db.Prepare("PRAGMA page_count");
        auto size = db.Prepare("PRAGMA page_size");
        const bool small = pages.Step() && size.Step() &&
                           static_cast<std::uintmax_t>(pages.Int(0)) * static_cast<std::uintmax_t>(size.Int(0)) <=
                               kFullCheckBytes;
        auto check = db.Prepare(small ? "PRAGMA integrity_check(100)" : "PRAGMA quick_check(100)");
        while (finding.empty() && check.Step()) {
            std::string line = check.Text(0);
            if (line == "ok" || IsFalseNullFinding(db, line)) continue;
            for (char& c : line)
                if (c == '\n') c = ' ';
            finding = line;
        }
    } catch (const PdmException& e) {
        // A file that is no database at all is for the schema check to name.
        if (std::string_view(e.what()).find("not a database") != std::string_view::npos) return;
        throw damaged(e.what());
    }
    if (!finding.empty()) throw damaged(finding);
    // In write-ahead-log mode the pages committed last may still lie in the
    // -wal file beside the store (a writer ended before moving them over):
    // they are moved into the store first, which then holds all its pages. A
    // reader of another process can hold the move back; the pages were read
    // through the log above, so the length is not the store's to judge then.
    auto mode = db.Prepare("PRAGMA journal_mode");
    if (mode.Step() && mode.Text(0) == "wal") {
        auto checkpoint = db.Prepare("PRAGMA wal_checkpoint(TRUNCATE)");
        if (!checkpoint.Step() || checkpoint.Int(0) != 0) return;
    }
    // A file cut short (or grown) loses the end of its last page without the
    // pages' structure showing it: its length must be its pages'.
    auto pages = db.Prepare("PRAGMA page_count");
    auto size = db.Prepare("PRAGMA page_size");
    if (!pages.Step() || !size.Step()) throw damaged("its size cannot be read");
    const std::uintmax_t expected = static_cast<std::uintmax_t>(pages.Int(0)) * static_cast<std::uintmax_t>(size.Int(0));
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(file, ec);
    if (ec || length != expected)
        throw damaged("the file has " + std::to_string(ec ? 0 : length) + " bytes, its pages " + std::to_string(expected));
}

}  // namespace Kavri::Tarsk::Model::Detail

namespace Kavri::Tarsk::Model {

bool IsServerName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

namespace {
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
        start = end + 1;
        if (end == host.size()) break;
    }
    // A name of digits and dots alone must be a whole IPv4 address.
    if (host.find_first_not_of("0123456789.") == std::string_view::npos) {
        in_addr address{};
        return inet_pton(AF_INET, std::string(host).c_str(), &address) == 1;
    }
    return true;
}
}  // namespace

bool IsServerAddress(std::string_view text) {
    std::string_view host = text;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        const std::string inner(text.substr(1, close - 1));
        in6_addr address{};
        if (inner.empty() || inet_pton(AF_INET6, inner.c_str(), &address) != 1) return false;
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
        host = {};
    } else {
        const size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (!IsHostName(host)) return false;
    }
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
        int number = 0;
        std::from_chars(port.data(), port.data() + port.size(), number);
        if (number < 1 || number > 65535) return false;
    }
    return true;
}

}  // namespace Kavri::Tarsk::Model
