// Stores made from fixtures, and their contents as text or JSON.

#include "kavri/pdm/Store.h"

#include "Schema.h"
#include "Session.h"

#include "kavri/win/Leftovers.h"
#include "kavri/win/PrintableText.h"
#include "kavri/win/Utf16.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace Kavri::Tarsk::Model {

using Json = nlohmann::ordered_json;

namespace Detail {

class StoreBuilder {
public:
    // Fills the structure tables from the fixture.
    static void Structure(Database& db, const Json& fixture);
    // Makes the fixture's objects through the object model, in one batch.
    static void Objects(const ServerConnection& connection, const Json& fixture);
    static ServerConnection Start(std::shared_ptr<Session> session) { return ServerConnection::Start(std::move(session)); }
};

namespace {
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw PdmException("the fixture is wrong at " + where + ": " + what);
}

const Json& Member(const Json& node, const char* key, const std::string& where) {
    if (!node.is_object() || !node.contains(key)) Bad(where, std::string("'") + key + "' is missing");
    return node.at(key);
}

std::string Text(const Json& node, const char* key, const std::string& where) {
    const Json& value = Member(node, key, where);
    if (!value.is_string()) Bad(where + "." + key, "a text is expected");
    return value.get<std::string>();
}

Guid GuidAt(const Json& value, const std::string& where) {
    if (!value.is_string()) Bad(where, "a GUID text is expected");
    auto guid = Guid::TryParse(Win::FromUtf8(value.get<std::string>()));
    if (!guid) Bad(where, "'" + value.get<std::string>() + "' is no GUID of 36 characters");
    return *guid;
}

const Json& Array(const Json& node, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    if (!node.contains(key)) return empty;
    const Json& value = node.at(key);
    if (!value.is_array()) Bad(where + "." + key, "a list is expected");
    return value;
}

std::string At(const std::string& where, const char* key, size_t index) { return where + "." + key + "[" + std::to_string(index) + "]"; }

int64_t Insert(Database& db, std::string_view sql, const std::vector<Value>& values, const std::string& where) {
    try {
        auto st = db.Prepare(sql);
        for (size_t i = 0; i < values.size(); ++i) st.Bind(static_cast<int>(i + 1), values[i]);
        st.Run();
    } catch (const PdmException& e) {
        Bad(where, e.what());
    }
    return db.LastInsertId();
}

Value S(const std::string& text) { return Win::FromUtf8(text); }
Value S(const Guid& guid) { return guid.ToString(); }
Value I(int64_t number) { return static_cast<int32_t>(number); }

int GroupKind(const std::string& kind, const std::string& where) {
    if (kind == "plain") return 1;
    if (kind == "link-to-one") return 2;
    if (kind == "link-to-many") return 3;
    if (kind == "table-one") return 4;
    if (kind == "table-many") return 5;
    Bad(where, "kind '" + kind + "' is none of plain, link-to-one, link-to-many, table-one, table-many");
}

const char* GroupKindName(ParameterGroup::GroupKind kind) {
    switch (kind) {
        case ParameterGroup::GroupKind::Reference: return "reference";
        case ParameterGroup::GroupKind::Plain: return "plain";
        case ParameterGroup::GroupKind::LinkToOne: return "link-to-one";
        case ParameterGroup::GroupKind::LinkToMany: return "link-to-many";
        case ParameterGroup::GroupKind::TableOneToOne: return "table-one";
        case ParameterGroup::GroupKind::TableOneToMany: return "table-many";
        case ParameterGroup::GroupKind::Hierarchy: return "hierarchy";
    }
    return "?";
}

int ParameterKindCode(const std::string& kind, const std::string& where) {
    for (int k = 0; k < 4; ++k)
        if (kind == ParameterKindName(static_cast<ParameterKind>(k))) return k;
    Bad(where, "kind '" + kind + "' is none of text, double, integer, boolean");
}

struct StructureContext {
    Database& db;
    std::map<Guid, int64_t> references;   // reference GUID -> its group id
    std::map<Guid, int64_t> groups;
    std::map<Guid, int64_t> units;
    std::map<Guid, int64_t> classes;
    struct PendingClass {
        int64_t id;
        const Json* node;
        std::string where;
    };
    std::vector<PendingClass> pendingClasses;
};

void Parameters(StructureContext& c, const Json& node, int64_t group, const std::string& where) {
    const Json& list = Array(node, "parameters", where);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = At(where, "parameters", i);
        const Json& p = list[i];
        const Guid guid = GuidAt(Member(p, "guid", at), at + ".guid");
        const int kind = ParameterKindCode(Text(p, "kind", at), at + ".kind");
        Value unit = int32_t{0};
        std::string unitSql = "INSERT INTO params(guid, group_id, name, kind, unit_id) VALUES(?, ?, ?, ?, NULL)";
        std::vector<Value> values{S(guid), I(group), S(Text(p, "name", at)), I(kind)};
        if (p.contains("unit")) {
            const Guid unitGuid = GuidAt(p.at("unit"), at + ".unit");
            auto it = c.units.find(unitGuid);
            if (it == c.units.end()) Bad(at + ".unit", "no unit has GUID " + unitGuid.ToUtf8());
            if (kind != 1) Bad(at + ".unit", "only a double parameter has a unit");
            unitSql = "INSERT INTO params(guid, group_id, name, kind, unit_id) VALUES(?, ?, ?, ?, ?)";
            values.push_back(I(it->second));
        }
        Insert(c.db, unitSql, values, at);
    }
}

void Classes(StructureContext& c, const Json& node, int64_t owner, const std::string& where) {
    const Json& list = Array(node, "classes", where);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = At(where, "classes", i);
        const Json& k = list[i];
        const Guid guid = GuidAt(Member(k, "guid", at), at + ".guid");
        const bool abstract = k.value("abstract", false);
        const int64_t id = Insert(c.db, "INSERT INTO classes(guid, group_id, base_id, name, abstract) VALUES(?, ?, NULL, ?, ?)",
                                  {S(guid), I(owner), S(Text(k, "name", at)), I(abstract ? 1 : 0)}, at);
        c.classes[guid] = id;
        c.pendingClasses.push_back({id, &k, at});
    }
}

void Groups(StructureContext& c, const Json& node, int64_t parent, const std::string& where) {
    const Json& list = Array(node, "groups", where);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = At(where, "groups", i);
        const Json& g = list[i];
        const Guid guid = GuidAt(Member(g, "guid", at), at + ".guid");
        const int kind = GroupKind(Text(g, "kind", at), at + ".kind");
        int64_t id = 0;
        if (kind == 2 || kind == 3) {
            const Guid target = GuidAt(Member(g, "target", at), at + ".target");
            auto it = c.references.find(target);
            if (it == c.references.end()) Bad(at + ".target", "no reference has GUID " + target.ToUtf8());
            id = Insert(c.db, "INSERT INTO param_groups(guid, parent_id, kind, name, slave_id) VALUES(?, ?, ?, ?, ?)",
                        {S(guid), I(parent), I(kind), S(Text(g, "name", at)), I(it->second)}, at);
        } else {
            id = Insert(c.db, "INSERT INTO param_groups(guid, parent_id, kind, name, slave_id) VALUES(?, ?, ?, ?, NULL)",
                        {S(guid), I(parent), I(kind), S(Text(g, "name", at))}, at);
        }
        c.groups[guid] = id;
        Parameters(c, g, id, at);
        Groups(c, g, id, at);
        if (kind == 4 || kind == 5) Classes(c, g, id, at);
        else if (g.contains("classes")) Bad(at + ".classes", "only tables have classes of their own");
    }
}
}  // namespace

void StoreBuilder::Structure(Database& db, const Json& fixture) {
    StructureContext c{db, {}, {}, {}, {}, {}};
    const Json& units = Array(fixture, "units", "fixture");
    for (size_t i = 0; i < units.size(); ++i) {
        const std::string at = At("fixture", "units", i);
        const Guid guid = GuidAt(Member(units[i], "guid", at), at + ".guid");
        c.units[guid] = Insert(db, "INSERT INTO units(guid, name, short_name) VALUES(?, ?, ?)",
                               {S(guid), S(Text(units[i], "name", at)), S(Text(units[i], "short", at))}, at);
    }
    const Json& references = Array(fixture, "references", "fixture");
    for (size_t i = 0; i < references.size(); ++i) {
        const std::string at = At("fixture", "references", i);
        const Json& r = references[i];
        const Guid guid = GuidAt(Member(r, "guid", at), at + ".guid");
        const int64_t id = Insert(db, "INSERT INTO param_groups(guid, parent_id, kind, name, slave_id) VALUES(?, NULL, 0, ?, NULL)",
                                  {S(guid), S(Text(r, "name", at))}, at);
        const int hierarchy = r.value("hierarchy", 0);
        if (hierarchy < 0 || hierarchy > 2) Bad(at + ".hierarchy", "the hierarchy type is 0, 1 or 2");
        Insert(db, "INSERT INTO refs(id, hierarchy_type) VALUES(?, ?)", {I(id), I(hierarchy)}, at);
        c.references[guid] = id;
        c.groups[guid] = id;
    }
    for (size_t i = 0; i < references.size(); ++i) {
        const std::string at = At("fixture", "references", i);
        const Json& r = references[i];
        const int64_t id = c.references.at(GuidAt(r.at("guid"), at));
        if (r.value("hierarchy", 0) != 0) {
            const Guid guid = GuidAt(Member(r, "hierarchyGroup", at), at + ".hierarchyGroup");
            c.groups[guid] = Insert(db, "INSERT INTO param_groups(guid, parent_id, kind, name, slave_id) VALUES(?, ?, 6, ?, NULL)",
                                    {S(guid), I(id), S(std::string("Hierarchy"))}, at + ".hierarchyGroup");
        }
        Parameters(c, r, id, at);
        Groups(c, r, id, at);
        Classes(c, r, id, at);
    }
    for (const auto& pending : c.pendingClasses) {
        const Json& k = *pending.node;
        auto lookup = [&](const std::map<Guid, int64_t>& map, const Json& value, const std::string& where, const char* what) {
            const Guid guid = GuidAt(value, where);
            auto it = map.find(guid);
            if (it == map.end()) Bad(where, std::string("no ") + what + " has GUID " + guid.ToUtf8());
            return it->second;
        };
        if (k.contains("base"))
            Insert(db, "UPDATE classes SET base_id = ? WHERE id = ?", {I(lookup(c.classes, k.at("base"), pending.where + ".base", "class")), I(pending.id)}, pending.where);
        const Json& groups = Array(k, "groups", pending.where);
        for (size_t i = 0; i < groups.size(); ++i)
            Insert(db, "INSERT INTO class_groups(class_id, group_id, position) VALUES(?, ?, ?)",
                   {I(pending.id), I(lookup(c.groups, groups[i], At(pending.where, "groups", i), "group")), I(static_cast<int64_t>(i + 1))}, pending.where);
        const Json& children = Array(k, "children", pending.where);
        for (size_t i = 0; i < children.size(); ++i)
            Insert(db, "INSERT INTO class_children(class_id, child_id, position) VALUES(?, ?, ?)",
                   {I(pending.id), I(lookup(c.classes, children[i], At(pending.where, "children", i), "class")), I(static_cast<int64_t>(i + 1))}, pending.where);
    }
}

namespace {
Value JsonValue(const Json& value, const std::string& where) {
    if (value.is_string()) return Win::FromUtf8(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int32_t>(number);
        return static_cast<double>(number);
    }
    if (value.is_number_float()) return value.get<double>();
    Bad(where, "a value is text, a number or true/false");
}

ParameterGroupPtr FindGroup(const ReferenceInfo& reference, const Guid& guid) {
    for (const auto& g : reference.Description()->GetAllGroups())
        if (g->Guid() == guid) return g;
    return nullptr;
}

ClassObjectPtr FindClass(const ClassTree& tree, const Json& value, const std::string& where) {
    const Guid guid = GuidAt(value, where);
    auto cls = tree.Find(guid);
    if (!cls) Bad(where, "no class here has GUID " + guid.ToUtf8());
    return cls;
}
}  // namespace

void StoreBuilder::Objects(const ServerConnection& connection, const Json& fixture) {
    BatchScope batch(connection);
    std::map<Guid, ReferenceObjectPtr> made;
    struct Later {
        ReferenceObjectPtr object;
        const Json* node;
        std::string where;
    };
    std::vector<Later> later;

    auto fill = [&](const ReferenceObjectPtr& object, const Json& node, const std::string& where) {
        const Guid guid = GuidAt(Member(node, "guid", where), where + ".guid");
        if (made.count(guid)) Bad(where + ".guid", "GUID " + guid.ToUtf8() + " is used twice");
        object->guid_ = guid;
        made[guid] = object;
        if (node.contains("values")) {
            const Json& values = node.at("values");
            if (!values.is_object()) Bad(where + ".values", "an object of parameter GUIDs is expected");
            for (const auto& [key, value] : values.items()) {
                const Guid parameter = GuidAt(Json(key), where + ".values");
                if (!object->ParameterValues().TrySetValue(parameter, JsonValue(value, where + ".values." + key)))
                    Bad(where + ".values." + key, "the class has no such parameter or the value does not fit its kind");
            }
        }
        if (node.contains("links") || node.contains("children")) later.push_back({object, &node, where});
    };
    std::function<void(const ReferenceObjectPtr&, const ReferenceInfo&, const Json&, const std::string&)> rows =
        [&](const ReferenceObjectPtr& owner, const ReferenceInfo& reference, const Json& node, const std::string& where) {
            if (!node.contains("rows")) return;
            const Json& tables = node.at("rows");
            if (!tables.is_object()) Bad(where + ".rows", "an object of table GUIDs is expected");
            for (const auto& [key, list] : tables.items()) {
                const std::string at = where + ".rows." + key;
                auto group = FindGroup(reference, GuidAt(Json(key), at));
                if (!group || !group->IsTable() || !list.is_array()) Bad(at, "no table of this reference, or no list of rows");
                for (size_t i = 0; i < list.size(); ++i) {
                    const std::string rowAt = at + "[" + std::to_string(i) + "]";
                    auto row = owner->CreateListObject(*group, FindClass(group->Classes(), Member(list[i], "class", rowAt), rowAt + ".class"));
                    if (!row) Bad(rowAt, "the owner's class has no such table, the class is abstract, or the table of one row is full");
                    fill(row, list[i], rowAt);
                    rows(row, reference, list[i], rowAt);
                    if (!row->ApplyChanges()) Bad(rowAt, Win::ToUtf8(row->RefusalReason()));
                }
            }
        };

    const Json& references = Array(fixture, "references", "fixture");
    for (size_t i = 0; i < references.size(); ++i) {
        const std::string at = At("fixture", "references", i);
        auto info = connection.ReferenceCatalog().Find(GuidAt(references[i].at("guid"), at + ".guid"));
        auto reference = info->CreateReference();
        const Json& objects = Array(references[i], "objects", at);
        for (size_t k = 0; k < objects.size(); ++k) {
            const std::string where = At(at, "objects", k);
            ReferenceObjectPtr object;
            try {
                object = reference->CreateReferenceObject(FindClass(info->Classes(), Member(objects[k], "class", where), where + ".class"));
            } catch (const PdmException& e) {
                Bad(where, e.what());
            }
            fill(object, objects[k], where);
            rows(object, *info, objects[k], where);
            if (!object->ApplyChanges()) Bad(where, Win::ToUtf8(object->RefusalReason()));
        }
    }
    for (const Later& item : later) {
        const Json& node = *item.node;
        const auto& info = *item.object->Reference()->Info();
        auto target = [&](const Json& value, const std::string& where) {
            auto it = made.find(GuidAt(value, where));
            if (it == made.end()) Bad(where, "no object of the fixture has this GUID");
            return it->second;
        };
        item.object->BeginChanges();
        if (node.contains("links")) {
            for (const auto& [key, list] : node.at("links").items()) {
                const std::string at = item.where + ".links." + key;
                auto group = FindGroup(info, GuidAt(Json(key), at));
                if (!group || !group->IsLinkGroup() || !list.is_array()) Bad(at, "no link group of this reference, or no list of objects");
                if (group->IsLinkToOne()) {
                    if (list.size() != 1) Bad(at, "a link to one object names one object");
                    try {
                        item.object->SetLinkedObject(*group, target(list[0], at + "[0]"));
                    } catch (const PdmException& e) {
                        Bad(at, e.what());
                    }
                } else {
                    for (size_t i = 0; i < list.size(); ++i)
                        if (!item.object->AddLinkedObject(*group, target(list[i], At(at, "", i))))
                            Bad(At(at, "", i), "the object does not belong to the linked reference");
                }
            }
        }
        const Json& children = Array(node, "children", item.where);
        for (size_t i = 0; i < children.size(); ++i)
            if (!item.object->CreateChildLink(target(children[i], At(item.where, "children", i)))->EndChanges())
                Bad(At(item.where, "children", i), "the hierarchy refuses this child (class not taken, a cycle, or a second parent)");
        if (!item.object->ApplyChanges()) Bad(item.where, Win::ToUtf8(item.object->RefusalReason()));
    }
    batch.Commit();
}

}  // namespace Detail

namespace {
Json ParseFixture(std::string_view text) {
    if (text.empty()) return Json::object();
    Json fixture;
    try {
        fixture = Json::parse(text);
    } catch (const Json::exception& e) {
        throw PdmException(std::string("the fixture is no JSON: ") + e.what());
    }
    if (!fixture.is_object() || fixture.value("format", std::string()) != "kavri-pdm-fixture")
        throw PdmException("the fixture is no product-data fixture (\"format\": \"kavri-pdm-fixture\" is missing)");
    if (fixture.value("version", 0) != 1) throw PdmException("the fixture's version is not 1; this program reads version 1");
    return fixture;
}

std::pair<std::string, std::string> Server(const Json& fixture, const StoreOptions& options) {
    std::string name = "local";
    std::string address = "localhost";
    if (fixture.contains("server")) {
        name = fixture.at("server").value("name", name);
        address = fixture.at("server").value("address", address);
    }
    if (options.serverName) name = *options.serverName;
    if (options.serverAddress) address = *options.serverAddress;
    if (!Detail::IsServerName(name))
        throw PdmException("the server name '" + name + "' is not 1 to 64 letters, digits, '.', '_' or '-'");
    if (!Detail::IsServerAddress(address))
        throw PdmException("the server address '" + address + "' is not host[:port] (a name, an IPv4 address or [IPv6], port 1-65535)");
    return {name, address};
}
}  // namespace

namespace {
// The store's name made durable: the link is in the folder, not only in the
// system's cache, before the store is said to be made.
void SyncFolder(const std::filesystem::path& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) throw std::filesystem::filesystem_error("cannot write the folder " + path, std::error_code(error, std::generic_category()));
}
}  // namespace

void CreateStore(const std::filesystem::path& store, std::string_view fixtureText, const StoreOptions& options) {
    const Json fixture = ParseFixture(fixtureText);
    const auto [name, address] = Server(fixture, options);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(store, ec)))
        throw PdmException(store.string() + " exists already; choose a new file for the store");
    // What runs killed before their link left (the store under its temporary
    // name, its journal) goes first.
    Win::RemoveStaleLeftovers(store.parent_path(), store.filename().string() + ".partial-");
    std::filesystem::path partial = store;
    partial += ".partial-" + std::to_string(getpid());
    std::filesystem::remove(partial, ec);
    try {
        {
            Detail::Database db(partial.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
            db.Execute("PRAGMA foreign_keys = ON");
            db.Execute("BEGIN");
            Detail::CreateSchema(db, name, address);
            Detail::StoreBuilder::Structure(db, fixture);
            db.Execute("COMMIT");
        }
        {
            ServerConnection connection;
            try {
                connection = ServerConnection::Open(partial);
            } catch (const PdmException& e) {
                throw PdmException(std::string("the fixture's structure is inconsistent: ") + e.what());
            }
            Detail::StoreBuilder::Objects(connection, fixture);
        }
        std::filesystem::create_hard_link(partial, store);
        std::filesystem::remove(partial);
        try {
            SyncFolder(store.parent_path());
        } catch (...) {
            std::filesystem::remove(store, ec);
            throw;
        }
    } catch (const std::filesystem::filesystem_error& e) {
        std::filesystem::remove(partial, ec);
        throw PdmException("cannot make the store " + store.string() + ": " + e.code().message());
    } catch (...) {
        std::filesystem::remove(partial, ec);
        throw;
    }
}

ServerConnection CreateStoreInMemory(std::string_view fixtureText, const StoreOptions& options) {
    const Json fixture = ParseFixture(fixtureText);
    const auto [name, address] = Server(fixture, options);
    auto session = std::make_shared<Detail::Session>(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, std::filesystem::path());
    Detail::CreateSchema(session->db, name, address);
    Detail::StoreBuilder::Structure(session->db, fixture);
    ServerConnection connection;
    try {
        connection = Detail::StoreBuilder::Start(session);
    } catch (const PdmException& e) {
        throw PdmException(std::string("the fixture's structure is inconsistent: ") + e.what());
    }
    Detail::StoreBuilder::Objects(connection, fixture);
    return connection;
}

// --- description -----------------------------------------------------------------

namespace {
Json ValueJson(const Value& value) {
    if (const auto* t = std::get_if<std::wstring>(&value)) return Win::ToUtf8(*t);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    return std::get<bool>(value);
}

Json GroupJson(const ParameterGroup& group) {
    Json g;
    g["id"] = group.Id();
    g["guid"] = group.Guid().ToUtf8();
    g["name"] = Win::ToUtf8(group.Name());
    g["kind"] = Detail::GroupKindName(group.Kind());
    if (group.IsLinkGroup()) g["target"] = group.SlaveGroup()->Guid().ToUtf8();
    Json parameters = Json::array();
    for (const auto& p : group.Parameters().All()) {
        Json j;
        j["id"] = p->Id();
        j["guid"] = p->Guid().ToUtf8();
        j["name"] = Win::ToUtf8(p->Name());
        j["kind"] = ParameterKindName(p->Kind());
        if (auto unit = p->Unit()) j["unit"] = Win::ToUtf8(unit->ShortName());
        parameters.push_back(j);
    }
    if (!parameters.empty()) g["parameters"] = parameters;
    Json groups = Json::array();
    for (const auto& sub : group.Groups()) groups.push_back(GroupJson(*sub));
    if (!groups.empty()) g["groups"] = groups;
    Json classes = Json::array();
    if (!group.IsReference())
        for (const auto& c : group.Classes().All()) classes.push_back(c->Guid().ToUtf8());
    if (!classes.empty()) g["classes"] = classes;
    return g;
}

Json ClassJson(const ClassObject& cls) {
    Json k;
    k["id"] = cls.Id();
    k["guid"] = cls.Guid().ToUtf8();
    k["name"] = Win::ToUtf8(cls.Name());
    if (cls.IsAbstract()) k["abstract"] = true;
    if (auto base = cls.BaseClass()) k["base"] = Win::ToUtf8(base->Name());
    Json children = Json::array();
    for (const auto& c : cls.ChildObjectClasses()) children.push_back(Win::ToUtf8(c->Name()));
    if (!children.empty()) k["children"] = children;
    return k;
}

std::vector<ParameterInfoPtr> AllParameters(const ParameterGroup& top) {
    auto all = top.Parameters().All();
    for (const auto& g : top.GetAllGroups())
        for (const auto& p : g->Parameters().All()) all.push_back(p);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    return all;
}

Json ObjectJson(const ReferenceObjectPtr& object, const std::vector<ParameterInfoPtr>& parameters) {
    Json o;
    o["id"] = object->Id();
    o["guid"] = object->Guid().ToUtf8();
    o["class"] = Win::ToUtf8(object->Class()->Name());
    if (auto order = object->SystemFields().Order()) o["order"] = *order;
    Json values = Json::object();
    for (const auto& p : parameters)
        if (object->Class()->HasParameter(*p))
            if (auto value = object->GetObjectValue(p->Guid())) values[Win::ToUtf8(p->Name())] = ValueJson(*value);
    if (!values.empty()) o["values"] = values;
    Json links = Json::object();
    Json rows = Json::object();
    for (const auto& group : object->Class()->ParameterGroups()) {
        if (group->IsLinkGroup()) {
            Json ids = Json::array();
            for (const auto& linked : object->GetObjects(*group)) ids.push_back(linked->Id());
            if (!ids.empty()) links[Win::ToUtf8(group->Name())] = ids;
        } else if (group->IsTable()) {
            Json list = Json::array();
            for (const auto& row : object->GetObjects(*group)) list.push_back(ObjectJson(row, parameters));
            if (!list.empty()) rows[Win::ToUtf8(group->Name())] = list;
        }
    }
    if (!links.empty()) o["links"] = links;
    if (!rows.empty()) o["rows"] = rows;
    return o;
}

// Names and texts of the store may hold anything: each line is escaped whole.
void Line(std::ostringstream& out, int indent, const std::string& text) {
    out << std::string(indent * 2, ' ') << Win::PrintableText(text) << '\n';
}

void GroupText(std::ostringstream& out, const Json& g, int indent) {
    std::string line = "group " + g["name"].get<std::string>() + " (" + g["kind"].get<std::string>() + ") " + g["guid"].get<std::string>();
    if (g.contains("target")) line += " -> " + g["target"].get<std::string>();
    Line(out, indent, line);
    if (g.contains("parameters"))
        for (const auto& p : g["parameters"]) {
            std::string text = "parameter " + p["name"].get<std::string>() + " (" + p["kind"].get<std::string>();
            if (p.contains("unit")) text += ", " + p["unit"].get<std::string>();
            Line(out, indent + 1, text + ") " + p["guid"].get<std::string>());
        }
    if (g.contains("classes"))
        for (const auto& c : g["classes"]) Line(out, indent + 1, "row class " + c.get<std::string>());
    if (g.contains("groups"))
        for (const auto& sub : g["groups"]) GroupText(out, sub, indent + 1);
}

void ObjectText(std::ostringstream& out, const Json& o, int indent, const std::string& label) {
    Line(out, indent, label + " " + std::to_string(o["id"].get<int>()) + " " + o["class"].get<std::string>() + " " + o["guid"].get<std::string>());
    if (o.contains("values"))
        for (const auto& [name, value] : o["values"].items()) Line(out, indent + 1, name + " = " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (o.contains("links"))
        for (const auto& [name, ids] : o["links"].items()) Line(out, indent + 1, "link " + name + " -> " + ids.dump());
    if (o.contains("children")) Line(out, indent + 1, "children " + o["children"].dump());
    if (o.contains("rows"))
        for (const auto& [name, list] : o["rows"].items())
            for (const auto& row : list) ObjectText(out, row, indent + 1, "row " + name + " " + std::to_string(row["order"].get<int>()) + ":");
}
}  // namespace

std::string DescribeStore(const ServerConnection& connection, bool json) {
    Json doc;
    doc["format"] = Detail::kStoreFormat;
    doc["schema_version"] = Detail::kSchemaVersion;
    doc["server"] = {{"name", Win::ToUtf8(connection.ServerName())}, {"address", Win::ToUtf8(connection.ConnectionParameters().GetServerAddress())}};
    Json references = Json::array();
    for (const auto& info : connection.ReferenceCatalog().GetReferences()) {
        Json r = GroupJson(*info->Description());
        r.erase("kind");
        r["hierarchy"] = info->HierarchyType();
        Json classes = Json::array();
        std::vector<ClassObjectPtr> all = info->Classes().All();
        for (const auto& g : info->Description()->GetAllGroups())
            if (g->IsTable())
                for (const auto& c : g->Classes().All()) all.push_back(c);
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
        for (const auto& c : all) classes.push_back(ClassJson(*c));
        if (!classes.empty()) r["classes_defined"] = classes;
        const auto parameters = AllParameters(*info->Description());
        auto reference = info->CreateReference();
        auto loader = reference->CreateLoader(nullptr, nullptr);
        loader->Load();
        Json objects = Json::array();
        for (const auto& object : *loader) {
            Json o = ObjectJson(object, parameters);
            if (info->HasHierarchy()) {
                auto children = reference->CreateLoader(nullptr, object);
                children->Load();
                Json ids = Json::array();
                for (const auto& child : *children) ids.push_back(child->Id());
                if (!ids.empty()) o["children"] = ids;
            }
            objects.push_back(o);
        }
        if (!objects.empty()) r["objects"] = objects;
        references.push_back(r);
    }
    Json units = Json::array();
    for (const auto& unit : connection.ReferenceCatalog().GetUnits())
        units.push_back({{"guid", unit->Guid().ToUtf8()}, {"name", Win::ToUtf8(unit->Name())}, {"short", Win::ToUtf8(unit->ShortName())}});
    doc["units"] = units;
    doc["references"] = references;
    if (json) return Win::PrintableLines(doc.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";

    std::ostringstream out;
    Line(out, 0, "store " + std::string(Detail::kStoreFormat) + " version " + std::to_string(Detail::kSchemaVersion));
    Line(out, 0, "server " + doc["server"]["name"].get<std::string>() + " at " + doc["server"]["address"].get<std::string>());
    for (const auto& u : doc["units"])
        Line(out, 0, "unit " + u["name"].get<std::string>() + " (" + u["short"].get<std::string>() + ") " + u["guid"].get<std::string>());
    for (const auto& r : doc["references"]) {
        Line(out, 0, "reference " + std::to_string(r["id"].get<int>()) + " " + r["name"].get<std::string>() + " " +
                         r["guid"].get<std::string>() + " hierarchy " + std::to_string(r["hierarchy"].get<int>()));
        if (r.contains("parameters"))
            for (const auto& p : r["parameters"]) {
                std::string text = "parameter " + p["name"].get<std::string>() + " (" + p["kind"].get<std::string>();
                if (p.contains("unit")) text += ", " + p["unit"].get<std::string>();
                Line(out, 1, text + ") " + p["guid"].get<std::string>());
            }
        if (r.contains("groups"))
            for (const auto& g : r["groups"]) GroupText(out, g, 1);
        if (r.contains("classes_defined"))
            for (const auto& k : r["classes_defined"]) {
                std::string text = "class " + k["name"].get<std::string>() + " " + k["guid"].get<std::string>();
                if (k.contains("abstract")) text += " abstract";
                if (k.contains("base")) text += " base " + k["base"].get<std::string>();
                if (k.contains("children")) text += " children " + k["children"].dump();
                Line(out, 1, text);
            }
        if (r.contains("objects"))
            for (const auto& o : r["objects"]) ObjectText(out, o, 1, "object");
    }
    return out.str();
}

// --- command ---------------------------------------------------------------------

int RunPdmCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    auto usage = [&] {
        err << "usage: kavricam pdm init STORE [--fixture FILE] [--server NAME] [--address HOST[:PORT]]\n"
               "       kavricam pdm show STORE [--json]\n";
        return 2;
    };
    if (args.size() < 2) return usage();
    const std::string_view verb = args[0];
    const std::filesystem::path store{std::string(args[1])};
    try {
        if (verb == "init") {
            StoreOptions options;
            std::optional<std::string> fixturePath;
            for (size_t i = 2; i < args.size(); i += 2) {
                if (i + 1 >= args.size()) return usage();
                const std::string value(args[i + 1]);
                if (args[i] == "--fixture") fixturePath = value;
                else if (args[i] == "--server") options.serverName = value;
                else if (args[i] == "--address") options.serverAddress = value;
                else return usage();
            }
            std::string fixture;
            if (fixturePath) {
                std::ifstream file(*fixturePath, std::ios::binary);
                if (!file) throw PdmException("cannot read the fixture " + *fixturePath + "; check the path");
                std::ostringstream text;
                text << file.rdbuf();
                fixture = text.str();
            }
            CreateStore(store, fixture, options);
            out << "made the product-data store " << store.string() << '\n';
            return 0;
        }
        if (verb == "show") {
            bool json = false;
            for (size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--json") json = true;
                else return usage();
            }
            out << DescribeStore(ServerConnection::Open(store), json);
            return 0;
        }
    } catch (const PdmException& e) {
        err << "kavricam pdm: " << e.what() << '\n';
        return 1;
    }
    return usage();
}

}  // namespace Kavri::Tarsk::Model
