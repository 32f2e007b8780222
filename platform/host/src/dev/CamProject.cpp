#include "kavri/host/CamProject.h"

#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"

#include <map>
#include <mutex>
#include <random>

namespace Kavri::Cam {
namespace {

// The innermost undo scope of each document while one is open.
std::mutex& ScopesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<const CKvw32Doc*, UndoImpl_2::UndoScope*>& OpenScopes() {
    static std::map<const CKvw32Doc*, UndoImpl_2::UndoScope*> scopes;
    return scopes;
}

UniqueIdentifier NewProjectIdentifier() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    const uint64_t a = generator(), b = generator();
    return UniqueIdentifier::FromWords(static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                                       static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32));
}

}  // namespace

int GetObjectTypeCode(const CKVObject& object) {
    if (auto* cam = dynamic_cast<const CamSceneObject*>(&object)) return cam->GetObjectType();
    return object.GetGroupType();
}

void CamSceneObject::UpdateIdentifyElements(KVDocRegenContext&, bool) {}
void CamSceneObject::RegenerateSelf() {}

Machining* MachiningsContainer::CreateNew() {
    UndoImpl_2::UndoScope* scope = UndoImpl_2::UndoScope::Current(document_);
    const int existing = static_cast<int>(document_->GetMachinings().size()) + (scope ? scope->PendingCount() : 0);
    auto machining = std::make_unique<Machining>();
    machining->SetUID(NewProjectIdentifier());
    machining->SetName(CString(L"Machining ") + CString(std::to_wstring(existing + 1)));
    machining->SetDocument(document_);
    Machining* made = nullptr;
    if (scope) {
        made = scope->Adopt(std::move(machining));
        if (group_) scope->joins_.push_back([group = group_, made] { group->push_back(made); });
    } else {
        made = &document_->AddMachining(std::move(machining));
        if (group_) {
            group_->push_back(made);
            document_->RecordUndo([group = group_, made] { std::erase(*group, made); });
        }
    }
    return made;
}

std::vector<Machining*> MachiningsContainer::GetAll() const {
    if (group_) return *group_;
    std::vector<Machining*> all;
    for (const auto& m : document_->GetMachinings()) all.push_back(m.get());
    return all;
}

}  // namespace Kavri::Cam

namespace UndoImpl_2 {

UndoScope::UndoScope(CKvw32Doc* document, const CString& name, bool) : document_(document), name_(name) {
    // The step is also a change scope of the document, so that what is
    // changed in place while it is open can be taken back.
    opened_ = document_ && document_->BeginChanges(name_);
    std::lock_guard<std::mutex> lock(Kavri::Cam::ScopesMutex());
    auto& scopes = Kavri::Cam::OpenScopes();
    if (auto it = scopes.find(document_); it != scopes.end()) outer_ = it->second;
    scopes[document_] = this;
}

UndoScope::~UndoScope() {
    {
        std::lock_guard<std::mutex> lock(Kavri::Cam::ScopesMutex());
        auto& scopes = Kavri::Cam::OpenScopes();
        if (outer_)
            scopes[document_] = outer_;
        else
            scopes.erase(document_);
    }
    if (opened_) {
        if (cancelled_)
            document_->CancelChanges(true);
        else
            document_->EndChanges(true, false);
    }
    if (cancelled_ || !document_) return;
    // The step is kept: what was made in it joins the document (or the
    // outer step, which may still be cancelled).
    for (auto& machining : pending_) {
        if (outer_)
            outer_->Adopt(std::move(machining));
        else
            document_->AddMachining(std::move(machining));
    }
    for (auto& join : joins_) {
        if (outer_)
            outer_->joins_.push_back(std::move(join));
        else
            join();
    }
}

void UndoScope::CancelChanges() {
    // The machinings made in the scope live on until it closes: the command
    // that made them may still hold them.
    cancelled_ = true;
}

UndoScope* UndoScope::Current(const CKvw32Doc* document) {
    std::lock_guard<std::mutex> lock(Kavri::Cam::ScopesMutex());
    const auto& scopes = Kavri::Cam::OpenScopes();
    const auto it = scopes.find(document);
    return it == scopes.end() ? nullptr : it->second;
}

Kavri::Cam::Machining* UndoScope::Adopt(std::unique_ptr<Kavri::Cam::Machining> machining) {
    pending_.push_back(std::move(machining));
    return pending_.back().get();
}

}  // namespace UndoImpl_2
