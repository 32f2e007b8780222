#include "pdmlink/plugin/Commands.h"

#include "pdmlink/exchange/CamPdmCreator.h"
#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/model/CamConsts.h"
#include "pdmlink/plugin/Doors.h"
#include "pdmlink/plugin/DragDrop.h"
#include "pdmlink/plugin/LinkOpening.h"
#include "pdmlink/plugin/Uri.h"
#include "pdmlink/ui/SynchronizeDialog.h"

#include "kavri/host/CamSettings.h"
#include "kavri/host/Document.h"
#include "kavri/host/Menu.h"
#include "kavri/pdm/KVPDMWorkMix.h"

#include <optional>

namespace Kavri::Cam::Pdm {
namespace Model = Kavri::Tarsk::Model;

namespace {
int closingObserver = 0;
}  // namespace

void WatchClosingDocuments() {
    if (!closingObserver) closingObserver = AddDocumentClosingObserver([](CKvw32Doc* document) { ForgetDocumentObjects(document); });
}

void StopWatchingClosingDocuments() {
    if (closingObserver) RemoveDocumentClosingObserver(closingObserver);
    closingObserver = 0;
}

void CommandObjectSlot::Set(CKVObject* object) {
    WatchClosingDocuments();
    document_ = object ? object->GetDocumentPtr() : nullptr;
    id_ = document_ ? CamObjectManager::GetId(CamObjectRef(object)) : CamObjectId{};
}

CKVObject* CommandObjectSlot::Get() const {
    if (!document_) return nullptr;
    const KVObjectID& id = std::get<0>(id_);
    return id.IsNull() ? nullptr : document_->FindObject(id);
}

CKVObject* CommandObjectSlot::GetIn(const CKvw32Doc* document) const {
    return document && document == document_ ? Get() : nullptr;
}

void CommandObjectSlot::ForgetDocument(const CKvw32Doc* document) {
    if (document == document_) *this = CommandObjectSlot();
}

void ForgetDocumentObjects(const CKvw32Doc* document) {
    AddFromPdmCommand::_object.ForgetDocument(document);
    AddToPdmCommand::_object.ForgetDocument(document);
    UpdateFromPdmCommand::_object.ForgetDocument(document);
    UpdateToPdmCommand::_object.ForgetDocument(document);
    OpenLinkCommand::_object.ForgetDocument(document);
    SynchronizeCommand::_object.ForgetDocument(document);
}

namespace {

struct Choice {
    GUID reference;
    GUID object;
};

// The user chooses a reference, then one of its objects.
std::optional<Choice> ChooseProductDataObject() {
    KVPDMServicesProxy* services = KVPDMWorkMix::Instance().Services();
    const auto reference = services->ChooseReference(nullptr);
    if (!reference) return std::nullopt;
    const auto object = reference->ChooseObject(nullptr, L"");
    if (!object) return std::nullopt;
    return Choice{ToGuid(reference->GetGuid().ToString()), ToGuid(object->GetGuid().ToString())};
}

// Runs a creator inside one change scope of the document: kept and shown
// after success, cancelled after failure.
bool CreateInScope(CKvw32Doc* document, const wchar_t* title, PdmCamCreator& creator) {
    if (!document->BeginChanges(CString(title))) return false;
    creator.SetRecursive(true);
    if (IntegrationManager::MakeData(creator)) {
        document->EndChanges(true, false);
        document->Regenerate3D();
        return true;
    }
    document->CancelChanges(true);
    return false;
}

// Writes the object and its children to the store in one transaction: each
// object's own commit is a savepoint of it, so a failure or a kill part way
// leaves the store as it was, never a project missing some of its objects.
void WriteInOneTransaction(CamPdmCreator& creator) {
    Model::BatchScope batch(Model::ServerGateway::Connection());
    if (IntegrationManager::MakeData(creator)) batch.Commit();
}

// The ids of the object's link; nothing without one.
std::optional<std::pair<int, int>> LinkIdsOf(CKVObject* object) {
    if (!object) return std::nullopt;
    return GetObjectIdFromUri(CamObjectManager::GetUri(CamObjectRef(object)));
}

template <class Command>
void RegisterCommand(CommandRegisterHandler& registry, const wchar_t* icon) {
    registry.Register(Command::GetId(), &Command::Handler, &Command::UpdateUiHandler, Command::GetDisplayName(), icon,
                      false);
}

template <class Command>
void AppendEntry(CKVObject* object, CMenu* menu) {
    const uint32_t global = CommandRegisterHandler::GetIdGlobalByLocal(Command::GetId());
    Command::SetCurrentObject(object);
    AppendMenuW(menu->GetSafeHmenu(), MF_STRING, global, Command::GetCaption().GetString());
}

// The host is connected to the product-data server the settings name.
bool IsConfiguredServer() {
    try {
        if (!KVPDMWorkMix::Instance().Connected()) return false;
        const std::wstring configured = GetCamSettings().GetPdmHostName();
        return !configured.empty() && Model::ServerGateway::Connection().ServerName() == configured;
    } catch (...) {
        return false;
    }
}

}  // namespace

void SharedUpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) {
    if (commandUi) commandUi->Enable(document != nullptr);
}

void AddFromPdmCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"add from product data", document, [document] {
        if (!document || !ConnectToPdm()) return;
        const auto choice = ChooseProductDataObject();
        if (!choice) return;
        CKVObject* current = _object.GetIn(document);
        PdmCamCreator creator(choice->object, choice->reference, document, CamObjectRef(current));
        if (CreateInScope(document, L"Created cam objects from pdm", creator)) return;
        DragSpecialNode node = DragSpecialNodeNone;
        if (CamObjectManager::IsCamObject(CamObjectRef(current), CamConsts::ToolInfo::Type))
            node = DragSpecialNodeTools;
        else if (CamObjectManager::IsCamObject(CamObjectRef(current), CamConsts::MachiningProjectInfo::Type))
            node = DragSpecialNodeMachiningProjects;
        if (!current || node == DragSpecialNodeNone) return;
        PdmCamCreator fallback(choice->object, choice->reference, document, node);
        CreateInScope(document, L"Created cam objects from pdm", fallback);
    });
}

void AddToPdmCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"add to product data", document, [document] {
        if (!document || !ConnectToPdm()) return;
        const auto choice = ChooseProductDataObject();
        if (!choice) return;
        CKVObject* current = _object.GetIn(document);
        if (!current) return;
        const auto info = Model::ServerGateway::Connection().ReferenceCatalog().Find(ToNetGuid(choice->reference));
        if (!info) return;
        const auto reference = info->CreateReference();
        if (!reference) return;
        const auto parent = reference->Find(ToNetGuid(choice->object));
        if (!parent) return;
        CamPdmCreator creator(CamObjectRef(current), choice->reference);
        creator.SetParentDatasetObject(parent);
        creator.SetRecursive(true);
        WriteInOneTransaction(creator);
    });
}

void UpdateFromPdmCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"update from product data", document, [document] {
        if (!document || !ConnectToPdm()) return;
        CKVObject* current = _object.GetIn(document);
        const auto ids = LinkIdsOf(current);
        if (!ids) return;
        PdmCamCreator creator(ids->second, ids->first, CamObjectRef(current));
        CreateInScope(document, L"Update cam objects from pdm", creator);
    });
}

void UpdateToPdmCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"update product data", document, [document] {
        if (!document || !ConnectToPdm()) return;
        CKVObject* current = _object.GetIn(document);
        const auto ids = LinkIdsOf(current);
        if (!ids) return;
        CamPdmCreator creator(CamObjectRef(current), ids->second, ids->first);
        creator.SetRecursive(true);
        WriteInOneTransaction(creator);
    });
}

void OpenLinkCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"open link", document, [document] {
        CKVObject* current = _object.GetIn(document);
        if (!current) return;
        OpenStoredLink(CamObjectManager::GetUri(CamObjectRef(current)));
    });
}

void OpenLinkCommand::UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) {
    if (!commandUi) return;
    commandUi->Enable(false);
    RunDoor(L"open link update", nullptr, [document, commandUi] {
        CKVObject* current = _object.GetIn(document);
        commandUi->Enable(current && OpenableLink(CamObjectManager::GetUri(CamObjectRef(current))).has_value());
    });
}

void SynchronizeCommand::Handler(CKvw32Doc* document, int) {
    RunDoor(L"synchronize", document, [document] {
        if (!document || !ConnectToPdm()) return;
        SynchronizeDialog dialog(document);
        dialog.DoModal();
    });
}

bool IsCamTreeKind(int kind) {
    switch (kind) {
        case 287: case 289: case 291: case 292: case 293: case 307: case 308: case 309: case 311: return true;
        default: return false;
    }
}

void PdmPluginCallbackExtension::CreateTools() {
    CommandRegisterHandler& registry = CommandRegisterHandler::Instance();
    RegisterCommand<AddFromPdmCommand>(registry, nullptr);
    RegisterCommand<AddToPdmCommand>(registry, nullptr);
    RegisterCommand<UpdateFromPdmCommand>(registry, nullptr);
    RegisterCommand<UpdateToPdmCommand>(registry, nullptr);
    RegisterCommand<OpenLinkCommand>(registry, nullptr);
    RegisterCommand<SynchronizeCommand>(registry, SynchronizeCommand::GetIconName());
}

void PdmPluginCallbackExtension::ModifyObjContextMenu(CKvw32Doc*, CKVObject* object, CMenu* menu) {
    if (!object || !menu) return;
    if (!IsCamTreeKind(object->GetGroupType())) return;
    if (!IsConfiguredServer()) return;
    AppendEntry<AddFromPdmCommand>(object, menu);
    AppendEntry<AddToPdmCommand>(object, menu);
    AppendEntry<UpdateFromPdmCommand>(object, menu);
    AppendEntry<UpdateToPdmCommand>(object, menu);
    AppendEntry<OpenLinkCommand>(object, menu);
}

Module::Module() = default;
Module::~Module() = default;

IDragDropExtension* Module::GetDragDropExtension() {
    if (!dragDrop_) dragDrop_ = std::make_unique<PdmDragDropExtension>();
    return dragDrop_.get();
}

}  // namespace Kavri::Cam::Pdm
