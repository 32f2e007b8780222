// Objects, their pending changes and their commit; references and loaders.

#include "FilterSql.h"
#include "Session.h"

#include "kavri/win/Utf16.h"

#include <algorithm>
#include <limits>

namespace Kavri::Tarsk::Model {

namespace Detail {

namespace {
// One ApplyChanges: a transaction of its own, or a savepoint inside a batch.
class Transaction {
public:
    explicit Transaction(Session& session) : session_(session), nested_(session.BatchDepth() > 0) {
        session_.db.Execute(nested_ ? "SAVEPOINT apply" : "BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!open_) return;
        try {
            session_.db.Execute(nested_ ? "ROLLBACK TO apply; RELEASE apply" : "ROLLBACK");
        } catch (...) {
        }
    }
    void Commit() {
        session_.db.Execute(nested_ ? "RELEASE apply" : "COMMIT");
        open_ = false;
        session_.NextFault(PdmOperation::Written);
    }

private:
    Session& session_;
    bool nested_;
    bool open_ = true;
};

int32_t NextPosition(Database& db, std::string_view sql, int64_t owner, int64_t group) {
    auto st = db.Prepare(sql);
    st.Bind(1, owner);
    if (group) st.Bind(2, group);
    st.Step();
    const int64_t position = st.Int(0);
    if (position >= std::numeric_limits<int32_t>::max()) throw PdmException("the store has no room for another entry here");
    return static_cast<int32_t>(position + 1);
}

bool IsAncestorOrSelf(Database& db, int32_t start, int32_t candidate) {
    auto st = db.Prepare(
        "WITH RECURSIVE up(id) AS (SELECT ? UNION SELECT h.parent_id FROM hierarchy h JOIN up ON h.child_id = up.id) "
        "SELECT 1 FROM up WHERE id = ? LIMIT 1");
    st.Bind(1, int64_t{start}).Bind(2, int64_t{candidate});
    return st.Step();
}

bool HasParent(Database& db, int32_t child) {
    auto st = db.Prepare("SELECT 1 FROM hierarchy WHERE child_id = ? LIMIT 1");
    st.Bind(1, int64_t{child});
    return st.Step();
}

bool HasEdge(Database& db, int32_t parent, int32_t child) {
    auto st = db.Prepare("SELECT 1 FROM hierarchy WHERE parent_id = ? AND child_id = ?");
    st.Bind(1, int64_t{parent}).Bind(2, int64_t{child});
    return st.Step();
}

bool ClassTakesChild(const ClassObject& parent, const ClassObject& child) {
    for (const auto& c : parent.ChildObjectClasses())
        if (c->Id() == child.Id()) return true;
    return false;
}
}  // namespace

// Writes one object's pending changes (and the rows kept for it) inside an
// open transaction. Touches nothing in memory: what was written is listed,
// and the caller applies it once the transaction has committed.
class ObjectWriter {
public:
    struct Written {
        ReferenceObject* object;
        int32_t id;
        int32_t ownerId;
        int32_t position;
    };

    ObjectWriter(Session& session) : s_(session) {}

    // False, with the reason, when the store refuses the changes.
    bool Write(ReferenceObject& object, int32_t ownerId) {
        Database& db = s_.db;
        auto& st = object.state_;
        int32_t id = st.id;
        int32_t position = st.position;
        if (st.isNew) {
            auto insert = db.Prepare("INSERT INTO objects(guid, ref_id, class_id) VALUES(?, ?, ?)");
            insert.Bind(1, object.Guid().ToUtf8()).Bind(2, int64_t{object.reference_->Id()}).Bind(3, int64_t{object.class_->Id()}).Run();
            const int64_t newId = db.LastInsertId();
            if (newId > std::numeric_limits<int32_t>::max()) throw PdmException("the store has no room for another object");
            id = static_cast<int32_t>(newId);
            if (st.ownerGroup) {
                const ParameterGroup* table = s_.catalog->GroupById(st.ownerGroup);
                position = NextPosition(db, "SELECT COALESCE(MAX(position), 0) FROM table_rows WHERE owner_id = ? AND group_id = ?", ownerId, st.ownerGroup);
                if (table && table->IsTableOneToOne() && position > 1) return Refuse(L"the table of one row already has its row");
                db.Prepare("INSERT INTO table_rows(owner_id, group_id, position, row_id) VALUES(?, ?, ?, ?)")
                    .Bind(1, int64_t{ownerId}).Bind(2, int64_t{st.ownerGroup}).Bind(3, int64_t{position}).Bind(4, int64_t{id}).Run();
            }
            if (st.newParent) {
                const int32_t parent = st.newParent->Id();
                if (parent == 0) return Refuse(L"the parent object is not stored yet; commit the parent first");
                if (!AddEdge(parent, id)) return false;
            }
        }
        written_.push_back({&object, id, ownerId, position});
        for (const auto& [parameter, value] : st.pending) {
            db.Prepare("INSERT INTO vals(object_id, param_id, value) VALUES(?, ?, ?) "
                       "ON CONFLICT(object_id, param_id) DO UPDATE SET value = excluded.value")
                .Bind(1, int64_t{id}).Bind(2, int64_t{parameter}).Bind(3, value).Run();
        }
        for (const auto& [group, links] : st.links) {
            if (links.replace) db.Prepare("DELETE FROM links WHERE owner_id = ? AND group_id = ?").Bind(1, int64_t{id}).Bind(2, int64_t{group}).Run();
            for (const auto& linked : links.added) {
                if (linked->Id() == 0) return Refuse(L"a linked object is not stored; commit it first");
                const int32_t next = NextPosition(db, "SELECT COALESCE(MAX(position), 0) FROM links WHERE owner_id = ? AND group_id = ?", id, group);
                db.Prepare("INSERT INTO links(owner_id, group_id, position, linked_id) VALUES(?, ?, ?, ?) "
                           "ON CONFLICT(owner_id, group_id, linked_id) DO NOTHING")
                    .Bind(1, int64_t{id}).Bind(2, int64_t{group}).Bind(3, int64_t{next}).Bind(4, int64_t{linked->Id()}).Run();
            }
        }
        for (const auto& child : st.newChildren)
            if (!AddEdge(id, child->Id())) return false;
        for (const auto& [group, rows] : st.newRows)
            for (const auto& row : rows)
                if (row->state_.staged && !Write(*row, id)) return false;
        return true;
    }

    const std::vector<Written>& Result() const { return written_; }
    const std::wstring& Reason() const { return reason_; }

private:
    bool Refuse(std::wstring reason) {
        reason_ = std::move(reason);
        return false;
    }

    // Checks the edge against what is stored now: no cycle, several parents
    // only under hierarchy type 2.
    bool AddEdge(int32_t parent, int32_t child) {
        Database& db = s_.db;
        if (IsAncestorOrSelf(db, parent, child)) return Refuse(L"the hierarchy edge would close a cycle");
        if (HasEdge(db, parent, child)) return true;
        auto ref = db.Prepare("SELECT r.hierarchy_type FROM objects o JOIN refs r ON r.id = o.ref_id WHERE o.id = ?");
        ref.Bind(1, int64_t{child});
        const int type = ref.Step() ? static_cast<int>(ref.Int(0)) : 0;
        if (type == 0) return Refuse(L"the reference has no hierarchy");
        if (type != 2 && HasParent(db, child)) return Refuse(L"the object already has a parent and the reference allows only one");
        const int32_t position = NextPosition(db, "SELECT COALESCE(MAX(position), 0) FROM hierarchy WHERE parent_id = ?", parent, 0);
        db.Prepare("INSERT INTO hierarchy(parent_id, child_id, position) VALUES(?, ?, ?)")
            .Bind(1, int64_t{parent}).Bind(2, int64_t{child}).Bind(3, int64_t{position}).Run();
        return true;
    }

    Session& s_;
    std::vector<Written> written_;
    std::wstring reason_;
};

}  // namespace Detail

// --- values --------------------------------------------------------------------

namespace {
std::string ParameterName(const ParameterInfoPtr& info) { return info ? Win::ToUtf8(info->Name()) : std::string("?"); }

Value Converted(const ParameterValue& value, ParameterKind kind, const char* what) {
    if (value.IsEmpty()) throw PdmException("parameter '" + ParameterName(value.ParameterInfo()) + "' has no value");
    auto converted = ConvertValue(*value.Value(), kind);
    if (!converted)
        throw PdmException("the value '" + Win::ToUtf8(ValueToString(*value.Value()).substr(0, 64)) + "' of parameter '" +
                           ParameterName(value.ParameterInfo()) + "' is not " + what);
    return *converted;
}
}  // namespace

std::wstring ParameterValue::ToString() const { return value_ ? ValueToString(*value_) : std::wstring(); }
double ParameterValue::ToDouble() const { return std::get<double>(Converted(*this, ParameterKind::Double, "a number")); }
int32_t ParameterValue::ToInt32() const { return std::get<int32_t>(Converted(*this, ParameterKind::Integer, "a 32-bit whole number")); }
bool ParameterValue::ToBoolean() const { return std::get<bool>(Converted(*this, ParameterKind::Boolean, "a flag")); }

ParameterValuePtr ParameterValueCollection::GetParameter(const Guid& guid) const {
    auto& catalog = *owner_.session_->catalog;
    const ParameterInfo* parameter = catalog.ParameterByGuid(guid);
    if (!parameter || !owner_.class_->HasParameter(*parameter)) return nullptr;
    return std::make_shared<ParameterValue>(catalog.Handle(parameter), owner_.GetObjectValue(guid));
}

bool ParameterValueCollection::TrySetValue(const Guid& guid, const Value& value) {
    if (!owner_.IsChanging()) return false;
    const ParameterInfo* parameter = owner_.session_->catalog->ParameterByGuid(guid);
    if (!parameter || parameter->IsClassParameter() || !owner_.class_->HasParameter(*parameter)) return false;
    auto converted = ConvertValue(value, parameter->Kind());
    if (!converted) return false;
    owner_.state_.pending[parameter->Id()] = std::move(*converted);
    return true;
}

// --- objects -------------------------------------------------------------------

ReferenceObject::ReferenceObject(std::shared_ptr<Detail::Session> session, const ReferenceInfo* reference, const ClassObject* cls, Model::Guid guid)
    : session_(std::move(session)), reference_(reference), class_(cls), guid_(guid) {}

ReferenceObject::~ReferenceObject() = default;

ReferencePtr ReferenceObject::Reference() const { return session_->OpenReference(reference_); }
ClassObjectPtr ReferenceObject::Class() const { return session_->catalog->Handle(class_); }

Model::SystemFields ReferenceObject::SystemFields() const {
    Model::SystemFields fields;
    if (state_.ownerGroup && state_.position > 0) fields.order_ = state_.position;
    return fields;
}

std::optional<Value> ReferenceObject::GetObjectValue(const Model::Guid& guid) const {
    const ParameterInfo* parameter = session_->catalog->ParameterByGuid(guid);
    if (!parameter) return std::nullopt;
    if (parameter->IsClassParameter()) return Value(class_->Guid().ToString());
    if (auto it = state_.pending.find(parameter->Id()); it != state_.pending.end()) return it->second;
    if (auto it = state_.values.find(parameter->Id()); it != state_.values.end()) return it->second;
    return std::nullopt;
}

const ParameterGroup& ReferenceObject::CheckGroup(const ParameterGroup& group) const {
    if (!class_->HasGroup(group))
        throw PdmException("class '" + Win::ToUtf8(class_->Name()) + "' has no group '" + Win::ToUtf8(group.Name()) + "'");
    return group;
}

std::vector<ReferenceObjectPtr> ReferenceObject::GetObjects(const ParameterGroup& group) const {
    CheckGroup(group);
    if (!group.IsLinkGroup() && !group.IsTable())
        throw PdmException("group '" + Win::ToUtf8(group.Name()) + "' holds no linked objects or rows");
    std::vector<ReferenceObjectPtr> result;
    auto& s = *session_;
    const bool replaced = group.IsLinkGroup() && state_.links.count(group.Id()) && state_.links.at(group.Id()).replace;
    if (state_.id != 0 && !replaced && !s.NextFault(PdmOperation::Read)) {
        ++s.counters.reads;
        std::vector<int32_t> ids;
        auto st = group.IsLinkGroup()
                      ? s.db.Prepare("SELECT linked_id FROM links WHERE owner_id = ? AND group_id = ? ORDER BY position")
                      : s.db.Prepare("SELECT row_id FROM table_rows WHERE owner_id = ? AND group_id = ? ORDER BY position");
        st.Bind(1, int64_t{state_.id}).Bind(2, int64_t{group.Id()});
        while (st.Step()) ids.push_back(static_cast<int32_t>(st.Int(0)));
        for (int32_t id : ids)
            if (auto object = s.Materialise(id)) result.push_back(std::move(object));
    }
    if (group.IsLinkGroup()) {
        if (auto it = state_.links.find(group.Id()); it != state_.links.end())
            for (const auto& linked : it->second.added)
                if (std::find(result.begin(), result.end(), linked) == result.end()) result.push_back(linked);
    } else if (auto it = state_.newRows.find(group.Id()); it != state_.newRows.end()) {
        result.insert(result.end(), it->second.begin(), it->second.end());
    }
    return result;
}

ReferenceObjectPtr ReferenceObject::GetObject(const ParameterGroup& group) const {
    auto objects = GetObjects(group);
    return objects.empty() ? nullptr : objects.front();
}

ReferenceObjectPtr ReferenceObject::Owner() const {
    if (auto owner = state_.owner.lock()) return owner;
    return state_.ownerId ? session_->Materialise(state_.ownerId) : nullptr;
}

bool ReferenceObject::IsModified() const {
    if (!state_.pending.empty() || !state_.links.empty() || !state_.newChildren.empty()) return true;
    for (const auto& [group, rows] : state_.newRows)
        for (const auto& row : rows)
            if (row->state_.staged) return true;
    return false;
}

void ReferenceObject::BeginChanges() {
    if (!state_.isNew) state_.editing = true;
}

bool ReferenceObject::Refuse(std::wstring reason) {
    refusal_ = std::move(reason);
    ++session_->counters.refusals;
    return false;
}

bool ReferenceObject::ApplyChanges() {
    refusal_.clear();
    auto& s = *session_;
    auto self = shared_from_this();
    if (s.NextFault(PdmOperation::Commit)) return Refuse(L"the store refused the commit (planned fault)");
    if (!state_.isNew && !IsModified()) {
        state_.editing = false;
        return true;
    }
    int32_t ownerId = 0;
    if (state_.isNew && state_.ownerGroup) {
        auto owner = state_.owner.lock();
        if (!owner) return Refuse(L"the row's owner object is gone");
        if (owner->IsNew()) {
            // Kept and written in the owner's transaction.
            s.Journal(self);
            state_.staged = true;
            return true;
        }
        ownerId = owner->Id();
    }
    Detail::ObjectWriter writer(s);
    {
        Detail::Transaction transaction(s);
        if (!writer.Write(*this, ownerId)) return Refuse(writer.Reason());
        transaction.Commit();
    }
    for (const auto& written : writer.Result()) {
        ReferenceObject& object = *written.object;
        auto handle = object.shared_from_this();
        s.Journal(handle);
        auto& st = object.state_;
        st.id = written.id;
        st.isNew = false;
        st.editing = false;
        st.staged = false;
        for (auto& [parameter, value] : st.pending) st.values[parameter] = std::move(value);
        st.pending.clear();
        st.links.clear();
        st.newChildren.clear();
        st.newParent.reset();
        if (st.ownerGroup) {
            st.ownerId = written.ownerId;
            st.position = written.position;
        }
        for (auto& [group, rows] : st.newRows)
            rows.erase(std::remove_if(rows.begin(), rows.end(), [](const ReferenceObjectPtr& row) { return row->state_.staged; }), rows.end());
        s.Register(handle);
    }
    // Rows written with this object leave their owner's list of new rows.
    if (ownerId)
        if (auto owner = state_.owner.lock()) {
            s.Journal(owner);
            auto& rows = owner->state_.newRows[state_.ownerGroup];
            rows.erase(std::remove(rows.begin(), rows.end(), self), rows.end());
        }
    s.CountCommit();
    return true;
}

void ReferenceObject::CancelChanges() {
    state_.pending.clear();
    state_.links.clear();
    state_.newRows.clear();
    state_.newChildren.clear();
    state_.editing = false;
    refusal_.clear();
}

ReferenceObjectPtr ReferenceObject::AddLinkedObject(const ParameterGroup& group, const ReferenceObjectPtr& linked) {
    if (!IsChanging() || !group.IsLinkToMany() || !class_->HasGroup(group) || !linked || linked->Id() == 0) return nullptr;
    if (linked->session_ != session_ || linked->reference_->Id() != group.SlaveGroup()->Id()) return nullptr;
    auto& added = state_.links[group.Id()].added;
    if (std::find(added.begin(), added.end(), linked) == added.end()) added.push_back(linked);
    return linked;
}

void ReferenceObject::SetLinkedObject(const ParameterGroup& group, const ReferenceObjectPtr& linked) {
    if (!IsChanging()) throw PdmException("the object is not open for changes; call BeginChanges first");
    if (!group.IsLinkToOne()) throw PdmException("group '" + Win::ToUtf8(group.Name()) + "' is no link to one object");
    CheckGroup(group);
    if (linked) {
        if (linked->Id() == 0) throw PdmException("the linked object is not stored; commit it first");
        if (linked->session_ != session_ || linked->reference_->Id() != group.SlaveGroup()->Id())
            throw PdmException("the object does not belong to the reference that group '" + Win::ToUtf8(group.Name()) + "' links to");
    }
    auto& links = state_.links[group.Id()];
    links.replace = true;
    links.added.clear();
    if (linked) links.added.push_back(linked);
}

ReferenceObjectPtr ReferenceObject::CreateListObject(const ParameterGroup& group, const ClassObjectPtr& rowClass) {
    if (!IsChanging() || !group.IsTable() || !class_->HasGroup(group) || !rowClass || rowClass->IsAbstract()) return nullptr;
    if (!group.Classes().Find(rowClass->Guid())) return nullptr;
    if (group.IsTableOneToOne() && !GetObjects(group).empty()) return nullptr;
    const ClassObject* cls = session_->catalog->ClassById(rowClass->Id());
    auto row = ReferenceObjectPtr(new ReferenceObject(session_, reference_, cls, Model::Guid::NewGuid()));
    row->state_.owner = shared_from_this();
    row->state_.ownerId = state_.id;
    row->state_.ownerGroup = group.Id();
    state_.newRows[group.Id()].push_back(row);
    return row;
}

ChildLinkPtr ReferenceObject::CreateChildLink(const ReferenceObjectPtr& child) {
    if (!child) throw PdmException("a child link needs a child object");
    return ChildLinkPtr(new ChildLink(shared_from_this(), child));
}

bool ChildLink::EndChanges() {
    if (ended_) return true;
    ReferenceObject& parent = *parent_;
    ReferenceObject& child = *child_;
    auto& db = parent.session_->db;
    if (!parent.IsChanging() || child.Id() == 0 || child.session_ != parent.session_) return false;
    if (child.reference_ != parent.reference_ || !parent.reference_->HasHierarchy()) return false;
    if (!Detail::ClassTakesChild(*parent.class_, *child.class_)) return false;
    // Ancestors of the parent: its pending place, then what is stored.
    const ReferenceObject* stored = &parent;
    for (int depth = 0; stored && stored->Id() == 0; ++depth) {
        if (stored == &child || depth > 1024) return false;
        stored = stored->state_.newParent.get();
    }
    if (stored && Detail::IsAncestorOrSelf(db, stored->Id(), child.Id())) return false;
    for (const auto& pending : parent.state_.newChildren)
        if (pending == child_) return false;
    if (parent.Id() != 0 && Detail::HasEdge(db, parent.Id(), child.Id())) return false;
    if (parent.reference_->HierarchyType() != 2 && Detail::HasParent(db, child.Id())) return false;
    parent.state_.newChildren.push_back(child_);
    ended_ = true;
    return true;
}

// --- references and loaders ------------------------------------------------------

ReferenceInfoPtr Reference::Info() const { return session_->catalog->Handle(info_); }
ParameterGroupPtr Reference::ParameterGroup() const { return info_->Description(); }
ServerConnection Reference::Connection() const { return ServerConnection(session_); }

ReferenceObjectPtr Reference::Find(const Model::Guid& guid) {
    int32_t id = 0;
    {
        auto st = session_->db.Prepare("SELECT id FROM objects WHERE guid = ? AND ref_id = ?");
        st.Bind(1, guid.ToUtf8()).Bind(2, int64_t{Id()});
        if (!st.Step()) return nullptr;
        id = static_cast<int32_t>(st.Int(0));
    }
    return session_->Materialise(id);
}

ReferenceObjectPtr Reference::Find(int32_t id) {
    {
        auto st = session_->db.Prepare("SELECT 1 FROM objects WHERE id = ? AND ref_id = ?");
        st.Bind(1, int64_t{id}).Bind(2, int64_t{Id()});
        if (!st.Step()) return nullptr;
    }
    return session_->Materialise(id);
}

ReferenceObjectPtr Reference::CreateReferenceObject(const ClassObjectPtr& cls) { return CreateReferenceObject(cls, nullptr); }

ReferenceObjectPtr Reference::CreateReferenceObject(const ClassObjectPtr& cls, const ReferenceObjectPtr& parent) {
    if (!cls) throw PdmException("a new object needs a class");
    const ClassObject* own = session_->catalog->ClassById(cls->Id());
    if (!own || own->OwnerGroup()->Id() != Id())
        throw PdmException("class '" + Win::ToUtf8(cls->Name()) + "' is no class of reference '" + Win::ToUtf8(info_->Name()) + "'");
    if (own->IsAbstract()) throw PdmException("class '" + Win::ToUtf8(cls->Name()) + "' is abstract; choose one of its derived classes");
    if (parent) {
        if (parent->session_ != session_ || parent->reference_ != info_)
            throw PdmException("the parent object is not of reference '" + Win::ToUtf8(info_->Name()) + "'");
        if (!info_->HasHierarchy()) throw PdmException("reference '" + Win::ToUtf8(info_->Name()) + "' has no hierarchy");
        if (!Detail::ClassTakesChild(*parent->class_, *own))
            throw PdmException("class '" + Win::ToUtf8(parent->class_->Name()) + "' takes no child of class '" + Win::ToUtf8(own->Name()) + "'");
    }
    auto object = ReferenceObjectPtr(new ReferenceObject(session_, info_, own, Model::Guid::NewGuid()));
    object->state_.newParent = parent;
    return object;
}

LoaderPtr Reference::CreateLoader(std::shared_ptr<const Filter> filter, ReferenceObjectPtr parent, const void*) {
    if (filter && filter->ReferenceInfo()->Id() != Id()) throw PdmException("the filter is made for another reference");
    if (parent && (parent->session_ != session_ || parent->reference_ != info_))
        throw PdmException("the parent object is not of reference '" + Win::ToUtf8(info_->Name()) + "'");
    return LoaderPtr(new Loader(shared_from_this(), std::move(filter), std::move(parent)));
}

void Loader::Load() {
    auto& s = *reference_->session_;
    objects_.clear();
    state_ = LoaderState::Loading;
    try {
        if (s.NextFault(PdmOperation::Load)) {
            state_ = LoaderState::Failed;
            return;
        }
        ++s.counters.loads;
        Detail::SqlCondition condition;
        if (filter_) condition = Detail::CompileFilter(*filter_);
        std::vector<int32_t> ids;
        if (!parent_ || parent_->Id() != 0) {
            const std::string sql =
                parent_ ? "SELECT o.id FROM hierarchy h JOIN objects o ON o.id = h.child_id WHERE h.parent_id = ? AND (" +
                              condition.text + ") ORDER BY h.position, o.id"
                        : "SELECT o.id FROM objects o WHERE o.ref_id = ? AND o.id NOT IN (SELECT row_id FROM table_rows) AND (" +
                              condition.text + ") ORDER BY o.id";
            auto st = s.db.Prepare(sql);
            st.Bind(1, int64_t{parent_ ? parent_->Id() : reference_->Id()});
            for (size_t i = 0; i < condition.binds.size(); ++i) st.Bind(static_cast<int>(i + 2), condition.binds[i]);
            while (st.Step()) ids.push_back(static_cast<int32_t>(st.Int(0)));
        }
        for (int32_t id : ids)
            if (auto object = s.Materialise(id)) objects_.push_back(std::move(object));
        state_ = LoaderState::Loaded;
    } catch (...) {
        state_ = LoaderState::Failed;
        objects_.clear();
        throw;
    }
}

}  // namespace Kavri::Tarsk::Model
