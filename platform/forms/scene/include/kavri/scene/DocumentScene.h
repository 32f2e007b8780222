#pragma once
// The 3D scene of a document: what it shows of the document (part, stock,
// fixtures, safety zones, machine coordinate systems), the tool-path stages
// given to it, the visual objects other parts put into it, the manipulators
// pages make on it and the labels of the label manager. It owns none of the
// manipulators and visual objects; it plays the user's drags, clicks and
// picks, hands picks to the open form's active object select through the
// form's filters and keeps the view. Dump() gives all of it as JSON.

#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/Document.h"
#include "kavri/scene/Camera.h"
#include "kavri/scene/Labels.h"
#include "kavri/scene/Manip.h"
#include "kavri/scene/VisualObjects.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kavri::Cam {
struct LoadedDocument;
class SafetyZone;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Scene {

// A body object the scene shows: "part", "stock", "fixture" or "body".
struct BodyItem {
    CKVBodyRepresentation* object = nullptr;
    std::string name;
    std::string role;
};

// A tool-path stage: polylines of cutting and of rapid moves, model metres.
struct StageItem {
    std::string name;
    std::vector<std::vector<KVM::SSE::Vector3d>> feeds;
    std::vector<std::vector<KVM::SSE::Vector3d>> rapids;
};

// A visual object with what it was shown with.
struct VisualEntry {
    IVisualObject* object = nullptr;
    int layer = 0;
    uint32_t flags = 0;
    DisplayState state;
};

// A handle the scene shows now: its name and its anchor in model metres.
struct ShownHandle {
    std::string name;
    mnp3d::Manip* manip = nullptr;
    KVM::SSE::Vector3d anchor;
};

// Where a ray meets the shown bodies first.
struct RayHit {
    SelectableObject* face = nullptr;  // the face element
    CKVBodyRepresentation* body = nullptr;
    KVM::SSE::Vector3d point;
};

class DocumentScene : public IDocumentScene,
                      public IVisualObjectContainer,
                      public mnp3d::IManipHost,
                      public Cam::UI::IManipulatorContext,
                      public Cam::UI::IScriptedScene {
public:
    // `loaded` (optional) names the objects by their document ids.
    explicit DocumentScene(CKvw32Doc& document, const Cam::LoadedDocument* loaded = nullptr);
    ~DocumentScene() override;
    DocumentScene(const DocumentScene&) = delete;
    DocumentScene& operator=(const DocumentScene&) = delete;
    // The scene of the document (the latest made), or null.
    static DocumentScene* Of(const CKvw32Doc* document);

    // IDocumentScene
    CKvw32Doc* GetSceneDocument() const override { return &document_; }
    IVisualObjectContainer& GetVisualObjects() override { return *this; }
    mnp3d::IManipHost& GetManipulatorHost() override { return *this; }
    // IVisualObjectContainer
    void Add(const ObjectIdentity& identity, IVisualObject* object, int layer, uint32_t flags) override;
    void Remove(const ObjectIdentity& identity, int layer) override;
    void UpdateState(const ObjectIdentity& identity, const DisplayState& state) override;
    // mnp3d::IManipHost
    CKvw32Doc* GetDocument() const override { return &document_; }
    void Attach(mnp3d::Manip& manip) override;
    void Detach(mnp3d::Manip& manip) override;
    // IManipulatorContext
    mnp3d::IManipHost* GetManipHost() override { return this; }
    // IScriptedScene: handles by name, points and distances in the document's unit.
    bool HasHandle(const std::string& handle) const override;
    void DragTo(const std::string& handle, const KVM::SSE::Vector3d& point, const std::string& onto) override;
    void DragBy(const std::string& handle, double distance) override;
    void DragAlong(const std::string& handle, double position) override;
    void Click(const std::string& handle) override;

    // --- what is shown ---
    const std::vector<BodyItem>& GetBodies() const { return bodies_; }
    // Shows or hides a body object the scene shows of the document (a body
    // another object stands in for, such as a simulated stock). A hidden body
    // is neither drawn, boxed nor hit; shown again it takes its place back.
    void SetBodyShown(const CKVObject* object, bool shown);
    // The safety zones shown: all of the document's, none while they are hidden.
    std::vector<Cam::SafetyZone*> GetZones() const;
    void SetZonesShown(bool shown);
    std::vector<Cam::MCS*> GetSystems() const;
    const std::vector<mnp3d::Manip*>& GetManips() const { return manips_; }
    mnp3d::Manip* FindManip(const std::string& name) const;
    const std::map<ObjectIdentity, VisualEntry>& GetVisualEntries() const { return visuals_; }
    std::vector<const CKV3dActiveTextLabel*> GetLabels() const;
    void AddStage(StageItem stage);
    void ClearStages();
    const std::vector<StageItem>& GetStages() const { return stages_; }
    // The handles of the shown manipulators and elements.
    std::vector<ShownHandle> GetShownHandles() const;
    // Moves on whenever something shown changes (a manipulator, a label, a
    // visual object, a stage, the highlight).
    uint64_t GetVersion() const;

    // --- names and picks ---
    // A body object's document id, "ID:face:N" (also edge, loop, vertex) for
    // its elements, a sketch object's or zone's id; without ids, the name.
    std::string NameOf(const CKVObject* object) const;
    // The object a name of NameOf's kind names, or null.
    SelectableObject* Resolve(const std::string& name) const;
    // The form whose active object select takes the picks (null: none).
    void SetForm(Cam::UI::BaseStrategyForm* form) { form_ = form; }
    // Lets the scripted user drag and click this scene's handles and pick
    // elements by name.
    void Connect(Cam::UI::ScriptedUser& user);
    // A pick: to the form's active select through its filters; a refused pick
    // changes nothing. `why` says why it was refused.
    bool Pick(SelectableObject* object, std::string* why = nullptr);
    // The first face of the part, a fixture or another body that a ray meets
    // (model metres); the stock is drawn see-through and is not in the way.
    std::optional<RayHit> HitRay(const KVM::SSE::Vector3d& origin, const KVM::SSE::Vector3d& direction) const;
    // The objects of the form's active select, marked in the scene.
    std::vector<const CKVObject*> GetHighlighted() const;

    // --- the view ---
    Camera& GetCamera() { return camera_; }
    const Camera& GetCamera() const { return camera_; }
    // The boxes of everything shown (may hold empty or not finite ones,
    // which fitting leaves out).
    std::vector<std::array<double, 6>> GetBoxes() const;
    // Sets the view kind and fits everything shown; false when nothing has an extent.
    bool FitView(ViewKind kind);

    nlohmann::json Dump() const;

private:
    mnp3d::DragElem& DragHandle(const std::string& handle, mnp3d::Manip*& manip) const;
    void RunDrag(mnp3d::Manip& manip, const mnp3d::DragRequest& request);

    CKvw32Doc& document_;
    const Cam::LoadedDocument* loaded_;
    std::vector<BodyItem> bodies_;
    std::vector<std::pair<std::size_t, BodyItem>> hiddenBodies_;  // with the place each had
    std::vector<mnp3d::Manip*> manips_;
    std::map<std::string, int> kindCounts_;
    std::map<ObjectIdentity, VisualEntry> visuals_;
    std::vector<StageItem> stages_;
    Cam::UI::BaseStrategyForm* form_ = nullptr;
    Camera camera_;
    bool zonesShown_ = true;
    uint64_t version_ = 0;
};

}  // namespace Kavri::Scene
