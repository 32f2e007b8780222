#include "kavri/scene/DocumentScene.h"

#include "SceneJson.h"
#include "kavri/forms/StrategyForm.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Identification.h"
#include "kavri/kvpk/Error.h"
#include "kavri/scene/LinConv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Kavri::Scene {
namespace Json = Kavri::Scene::Json;
using KVM::SSE::Vector3d;
using kvpf::UserActionError;

namespace {
std::map<const CKvw32Doc*, DocumentScene*>& Registry() {
    static std::map<const CKvw32Doc*, DocumentScene*> registry;
    return registry;
}

const char* KindWord(IdentifyType type) { return IdentifyTypeName(type); }

bool KindOfWord(const std::string& word, IdentifyType& type) {
    for (IdentifyType t : {IdentifyType::Vertex, IdentifyType::Edge, IdentifyType::Loop, IdentifyType::Face})
        if (word == KindWord(t)) {
            type = t;
            return true;
        }
    return false;
}

std::array<double, 6> PointBox(const Vector3d& p) { return {p.x, p.y, p.z, p.x, p.y, p.z}; }

nlohmann::json BoxJson(const double box[6], bool single = false) {
    nlohmann::json j = nlohmann::json::array();
    for (int i = 0; i < 6; ++i) j.push_back(single ? Json::RoundFloat(box[i]) : Json::Round(box[i]));
    return j;
}
}  // namespace

DocumentScene::DocumentScene(CKvw32Doc& document, const Cam::LoadedDocument* loaded)
    : document_(document), loaded_(loaded) {
    Registry()[&document_] = this;
    std::set<const CKVObject*> listed;
    auto add = [&](Cam::ReferencingObject* owner, const char* role) {
        for (const auto& info : owner->GetReferencedObjects())
            if (auto* body = dynamic_cast<CKVBodyRepresentation*>(info.object); body && listed.insert(body).second)
                bodies_.push_back(BodyItem{body, NameOf(body), role});
    };
    for (auto* part : document_.GetObjectsOf<Cam::Part>()) add(part, "part");
    for (auto* stock : document_.GetObjectsOf<Cam::Stock>()) add(stock, "stock");
    for (auto* fixture : document_.GetObjectsOf<Cam::Fixture>()) add(fixture, "fixture");
    for (auto* body : document_.GetObjectsOf<CKVBodyRepresentation>())
        if (listed.insert(body).second) bodies_.push_back(BodyItem{body, NameOf(body), "body"});
}

DocumentScene::~DocumentScene() {
    CLabelManager::GetLabelManager().ForgetScene(this);
    for (mnp3d::Manip* manip : manips_) manip->OnHostGone();
    auto& registry = Registry();
    if (auto it = registry.find(&document_); it != registry.end() && it->second == this) registry.erase(it);
}

DocumentScene* DocumentScene::Of(const CKvw32Doc* document) {
    auto& registry = Registry();
    const auto it = registry.find(document);
    return it == registry.end() ? nullptr : it->second;
}

void DocumentScene::SetBodyShown(const CKVObject* object, bool shown) {
    if (!shown) {
        const auto it = std::find_if(bodies_.begin(), bodies_.end(),
                                     [&](const BodyItem& item) { return item.object == object; });
        if (it == bodies_.end()) return;
        hiddenBodies_.emplace_back(static_cast<std::size_t>(it - bodies_.begin()), *it);
        bodies_.erase(it);
    } else {
        const auto it = std::find_if(hiddenBodies_.begin(), hiddenBodies_.end(),
                                     [&](const auto& hidden) { return hidden.second.object == object; });
        if (it == hiddenBodies_.end()) return;
        bodies_.insert(bodies_.begin() + static_cast<std::ptrdiff_t>(std::min(it->first, bodies_.size())), it->second);
        hiddenBodies_.erase(it);
    }
    ++version_;
}

// --- visual objects ---

void DocumentScene::Add(const ObjectIdentity& identity, IVisualObject* object, int layer, uint32_t flags) {
    if (!object) return;
    visuals_[identity] = VisualEntry{object, layer, flags, DisplayState{}};
    ++version_;
}

void DocumentScene::Remove(const ObjectIdentity& identity, int) {
    if (visuals_.erase(identity)) ++version_;
}

void DocumentScene::UpdateState(const ObjectIdentity& identity, const DisplayState& state) {
    const auto it = visuals_.find(identity);
    if (it == visuals_.end()) return;
    it->second.state = state;
    ++version_;
}

// --- manipulators ---

void DocumentScene::Attach(mnp3d::Manip& manip) {
    const std::string kind = manip.GetKindName();
    manip.SetName(kind + std::to_string(++kindCounts_[kind]));
    manips_.push_back(&manip);
    ++version_;
}

void DocumentScene::Detach(mnp3d::Manip& manip) {
    manips_.erase(std::remove(manips_.begin(), manips_.end(), &manip), manips_.end());
    ++version_;
}

mnp3d::Manip* DocumentScene::FindManip(const std::string& name) const {
    for (mnp3d::Manip* m : manips_)
        if (m->GetName() == name) return m;
    return nullptr;
}

namespace {
mnp3d::Elem* FindHandle(const DocumentScene& scene, const std::string& handle, mnp3d::Manip*& manip) {
    const size_t dot = handle.find('.');
    manip = scene.FindManip(handle.substr(0, dot));
    if (!manip) return nullptr;
    return manip->FindElem(dot == std::string::npos ? std::string() : handle.substr(dot + 1));
}
}  // namespace

bool DocumentScene::HasHandle(const std::string& handle) const {
    mnp3d::Manip* manip = nullptr;
    return FindHandle(*this, handle, manip) != nullptr;
}

mnp3d::DragElem& DocumentScene::DragHandle(const std::string& handle, mnp3d::Manip*& manip) const {
    mnp3d::Elem* elem = FindHandle(*this, handle, manip);
    if (!elem) throw UserActionError("the scene has no handle \"" + handle + "\"");
    auto* drag = dynamic_cast<mnp3d::DragElem*>(elem);
    if (!drag) throw UserActionError("cannot drag " + handle + ": it is a " + elem->GetKindName() + " marker");
    return *drag;
}

void DocumentScene::RunDrag(mnp3d::Manip& manip, const mnp3d::DragRequest& request) {
    ++version_;
    manip.Drag(request);
    ++version_;
}

void DocumentScene::DragTo(const std::string& handle, const Vector3d& point, const std::string& onto) {
    mnp3d::Manip* manip = nullptr;
    mnp3d::DragRequest request;
    request.element = &DragHandle(handle, manip);
    request.kind = mnp3d::DragRequest::Kind::To;
    request.point = LinConv::UserToModelPoint(&document_, point);
    if (!onto.empty()) {
        request.onto = Resolve(onto);
        if (!request.onto) throw UserActionError("the document has no object \"" + onto + "\" to drop " + handle + " onto");
    }
    RunDrag(*manip, request);
}

void DocumentScene::DragBy(const std::string& handle, double distance) {
    mnp3d::Manip* manip = nullptr;
    mnp3d::DragRequest request;
    request.element = &DragHandle(handle, manip);
    request.kind = mnp3d::DragRequest::Kind::By;
    request.value = LinConv::UserToModel(&document_, distance);
    RunDrag(*manip, request);
}

void DocumentScene::DragAlong(const std::string& handle, double position) {
    mnp3d::Manip* manip = nullptr;
    mnp3d::DragRequest request;
    request.element = &DragHandle(handle, manip);
    request.kind = mnp3d::DragRequest::Kind::Along;
    request.value = position;
    RunDrag(*manip, request);
}

void DocumentScene::Click(const std::string& handle) {
    mnp3d::Manip* manip = nullptr;
    mnp3d::Elem* elem = FindHandle(*this, handle, manip);
    if (!elem) throw UserActionError("the scene has no handle \"" + handle + "\"");
    auto* active = dynamic_cast<mnp3d::ActiveElem*>(elem);
    if (!active) throw UserActionError("cannot click " + handle + ": it is a " + elem->GetKindName());
    ++version_;
    manip->Click(*active);
}

// --- contents ---

std::vector<Cam::SafetyZone*> DocumentScene::GetZones() const {
    return zonesShown_ ? document_.GetObjectsOf<Cam::SafetyZone>() : std::vector<Cam::SafetyZone*>{};
}

void DocumentScene::SetZonesShown(bool shown) {
    if (zonesShown_ == shown) return;
    zonesShown_ = shown;
    ++version_;
}

std::vector<Cam::MCS*> DocumentScene::GetSystems() const { return document_.GetObjectsOf<Cam::MCS>(); }

std::vector<const CKV3dActiveTextLabel*> DocumentScene::GetLabels() const {
    return CLabelManager::GetLabelManager().GetLabels(this);
}

void DocumentScene::AddStage(StageItem stage) {
    stages_.push_back(std::move(stage));
    ++version_;
}

void DocumentScene::ClearStages() {
    stages_.clear();
    ++version_;
}

std::vector<ShownHandle> DocumentScene::GetShownHandles() const {
    std::vector<ShownHandle> handles;
    for (mnp3d::Manip* manip : manips_) {
        if (!manip->IsVisible()) continue;
        for (auto& [name, anchor] : manip->GetAnchors()) handles.push_back(ShownHandle{name, manip, anchor});
        for (const auto& elem : manip->GetElems())
            if (auto* ball = dynamic_cast<const mnp3d::BallElem*>(elem.get()); ball && ball->IsVisible())
                handles.push_back(ShownHandle{ball->GetHandleName(), manip,
                                              LinConv::UserToModelPoint(&document_, ball->GetPosition())});
    }
    return handles;
}

uint64_t DocumentScene::GetVersion() const {
    uint64_t version = version_;
    for (const mnp3d::Manip* m : manips_) version += m->GetVersion();
    return version + GetLabels().size();
}

// --- names and picks ---

std::string DocumentScene::NameOf(const CKVObject* object) const {
    if (!object) return std::string();
    if (auto* element = dynamic_cast<const AddSelScnObj*>(object)) {
        const IdentifyElem* id = element->AsIdentify();
        return NameOf(&element->GetOwnerObject()) + ":" + KindWord(id->GetIdentifyType()) + ":" +
               std::to_string(id->GetIndex());
    }
    if (loaded_) {
        const std::string id = loaded_->IdOf(object);
        if (!id.empty()) return id;
    }
    return object->GetName().ToUtf8();
}

SelectableObject* DocumentScene::Resolve(const std::string& name) const {
    const size_t colon = name.find(':');
    CKVObject* object = document_.FindObject(Cam::UidOfDocumentId(name.substr(0, colon)));
    if (!object && !loaded_) {
        for (const auto& o : document_.GetObjects())
            if (o->GetName().ToUtf8() == name.substr(0, colon)) object = o.get();
    }
    if (!object) return nullptr;
    if (colon == std::string::npos) return object->AsSelectableObject();
    auto* body = dynamic_cast<CKVBodyRepresentation*>(object);
    const std::string rest = name.substr(colon + 1);
    const size_t second = rest.find(':');
    IdentifyType type;
    if (!body || second == std::string::npos || !KindOfWord(rest.substr(0, second), type)) return nullptr;
    const std::string digits = rest.substr(second + 1);
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return nullptr;
    return document_.GetElement(*body, type, std::stoi(digits));
}

void DocumentScene::Connect(Cam::UI::ScriptedUser& user) {
    user.SetScene(this);
    user.SetObjectResolver([this](const std::string& name) { return Resolve(name); });
    user.SetObjectNamer([this](const CKVObject* object) { return NameOf(object); });
}

bool DocumentScene::Pick(SelectableObject* object, std::string* why) {
    if (!form_) {
        if (why) *why = "no form takes picks";
        return false;
    }
    ++version_;
    return form_->Pick(Cam::GenericObjectInfo(object), why);
}

std::optional<RayHit> DocumentScene::HitRay(const Vector3d& origin, const Vector3d& direction) const {
    std::vector<int> tags, transforms;
    std::vector<std::pair<CKVBodyRepresentation*, const GeometricBody*>> owners;
    for (const BodyItem& item : bodies_) {
        if (item.role == "stock") continue;
        for (int i = 0; i < item.object->GetBodyCount(); ++i) {
            const GeometricBody* body = item.object->GetBody(i);
            int tag = 0, transf = 0;
            if (!body || !body->GetInstance(&tag, &transf, nullptr)) continue;
            tags.push_back(tag);
            transforms.push_back(transf);
            owners.emplace_back(item.object, body);
        }
    }
    std::vector<Kavri::GeomFixes::RayAndBodyIntersect::Result> hits;
    const bool ok = !tags.empty() && Kavri::GeomFixes::RayAndBodyIntersect(origin, direction).Get(tags, transforms, hits);
    kvpk::concurrency::Manager::flushLastError(false);
    if (!ok || hits.empty()) return std::nullopt;
    const auto& hit = hits.front();
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] != hit.body) continue;
        CKVBodyRepresentation* object = owners[i].first;
        const int count = document_.CountElements(*object, IdentifyType::Face);
        for (int f = 0; f < count; ++f) {
            AddSelScnObj* face = document_.GetElement(*object, IdentifyType::Face, f);
            if (face && face->GetEntity() == hit.face && face->GetOwnerBody() == owners[i].second)
                return RayHit{face, object, hit.point};
        }
        return RayHit{nullptr, object, hit.point};
    }
    return std::nullopt;
}

std::vector<const CKVObject*> DocumentScene::GetHighlighted() const {
    std::vector<const CKVObject*> marked;
    if (!form_) return marked;
    if (const kvpf::ObjectSelectControl* select = form_->GetActiveObjectSelect())
        for (const auto& info : select->GetObjects())
            if (info.object) marked.push_back(info.object);
    return marked;
}

// --- the view ---

std::vector<std::array<double, 6>> DocumentScene::GetBoxes() const {
    std::vector<std::array<double, 6>> boxes;
    auto add = [&](const SelScnObj& object) {
        std::array<double, 6> box{};
        if (object.GetBox(box.data(), true)) boxes.push_back(box);
    };
    for (const BodyItem& item : bodies_) add(*item.object);
    for (const Cam::SafetyZone* zone : GetZones()) add(*zone);
    for (const auto& [identity, entry] : visuals_) {
        const auto b = entry.object->GetBoundingBox();
        boxes.push_back({b[0], b[1], b[2], b[3], b[4], b[5]});
    }
    for (const ShownHandle& h : GetShownHandles()) boxes.push_back(PointBox(h.anchor));
    for (const StageItem& stage : stages_)
        for (const auto* lines : {&stage.feeds, &stage.rapids})
            for (const auto& line : *lines)
                for (const Vector3d& p : line) boxes.push_back(PointBox(p));
    return boxes;
}

bool DocumentScene::FitView(ViewKind kind) {
    Camera camera = Camera::For(kind);
    const bool fitted = camera.Fit(GetBoxes());
    camera_ = camera;
    ++version_;
    return fitted;
}

nlohmann::json DocumentScene::Dump() const {
    nlohmann::json j;
    const kvtypes::Unit* unit = LinConv::UserUnit(&document_);
    j["unit"] = CString(unit->GetId()).ToUtf8();
    nlohmann::json bodies = nlohmann::json::array();
    for (const BodyItem& item : bodies_) {
        nlohmann::json b{{"name", item.name}, {"role", item.role}, {"bodies", item.object->GetBodyCount()}};
        double box[6];
        if (item.object->GetBox(box, true)) b["box"] = BoxJson(box);
        bodies.push_back(std::move(b));
    }
    j["bodies"] = std::move(bodies);
    nlohmann::json zones = nlohmann::json::array();
    for (const Cam::SafetyZone* zone : GetZones()) {
        nlohmann::json z{{"name", NameOf(zone)}, {"kind", zone->GetType() == 2 ? "plane" : "point"}};
        double box[6];
        if (zone->GetBox(box, true)) z["box"] = BoxJson(box);
        zones.push_back(std::move(z));
    }
    j["zones"] = std::move(zones);
    nlohmann::json systems = nlohmann::json::array();
    for (const Cam::MCS* mcs : GetSystems()) {
        const LCSystem& l = mcs->GetLCSystem();
        systems.push_back({{"name", NameOf(mcs)}, {"origin", Json::Point(l.GetOrigin())}, {"x", Json::Point(l.GetXAxis())},
                           {"z", Json::Point(l.GetZAxis())}});
    }
    j["systems"] = std::move(systems);
    nlohmann::json visuals = nlohmann::json::array();
    for (const auto& [identity, entry] : visuals_) {
        int parts = 0;
        uint64_t triangles = 0;
        if (IEnumerator<IVisualObjectPart*>* e = entry.object->GetParts()) {
            e->Reset();
            while (e->MoveNext())
                if (IVisualObjectPart* part = e->Current()) {
                    ++parts;
                    if (const IVisualMesh* mesh = part->GetMesh()) triangles += mesh->GetIndexCount() / 3;
                }
        }
        const auto b = entry.object->GetBoundingBox();
        const double box[6] = {b[0], b[1], b[2], b[3], b[4], b[5]};
        visuals.push_back({{"serial", identity.serial},
                           {"kind", identity.kind},
                           {"layer", entry.layer},
                           {"flags", entry.flags},
                           {"visible", entry.object->IsVisible() && entry.state.visible != 0},
                           {"parts", parts},
                           {"triangles", triangles},
                           {"box", BoxJson(box, true)}});
    }
    j["visualObjects"] = std::move(visuals);
    nlohmann::json stages = nlohmann::json::array();
    for (const StageItem& s : stages_) stages.push_back({{"name", s.name}, {"feeds", s.feeds.size()}, {"rapids", s.rapids.size()}});
    j["stages"] = std::move(stages);
    nlohmann::json manips = nlohmann::json::array();
    for (const mnp3d::Manip* m : manips_) {
        nlohmann::json one;
        m->Dump(one);
        manips.push_back(std::move(one));
    }
    j["manipulators"] = std::move(manips);
    nlohmann::json handles = nlohmann::json::array();
    for (const ShownHandle& h : GetShownHandles()) handles.push_back({{"name", h.name}, {"anchor", Json::Point(h.anchor)}});
    j["handles"] = std::move(handles);
    nlohmann::json labels = nlohmann::json::array();
    for (const CKV3dActiveTextLabel* label : GetLabels()) {
        nlohmann::json one;
        label->Dump(one);
        labels.push_back(std::move(one));
    }
    j["labels"] = std::move(labels);
    nlohmann::json marked = nlohmann::json::array();
    for (const CKVObject* o : GetHighlighted()) marked.push_back(NameOf(o));
    j["highlighted"] = std::move(marked);
    return j;
}

}  // namespace Kavri::Scene
