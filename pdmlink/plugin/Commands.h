#pragma once
// The link's module, its plug-in callback extension and its six commands:
// what the host registers when the library loads, what the context menu of a
// CAM tree object offers, and when each command is enabled.

#include "pdmlink/model/CamObjectManager.h"

#include "kavri/host/Commands.h"
#include "kavri/host/CommandsExtension.h"
#include "kavri/host/Modules.h"
#include "kavri/host/Text.h"

#include <memory>

class CKvw32Doc;
class CKVObject;
class CMenu;

namespace Kavri::Cam::Pdm {

class PdmDragDropExtension;

// The object a command was last offered on, kept as its document and
// identity and looked up again on every use: an object deleted since, or a
// document closed since, gives no object.
class CommandObjectSlot {
public:
    // Null forgets the object.
    void Set(CKVObject* object);
    // The object in its document; null when it is gone.
    CKVObject* Get() const;
    // The object when it belongs to `document`; null otherwise.
    CKVObject* GetIn(const CKvw32Doc* document) const;
    void ForgetDocument(const CKvw32Doc* document);

private:
    CKvw32Doc* document_ = nullptr;
    CamObjectId id_{};
};

// What every command class offers, by its class name and local number.
template <class Command>
class PdmCommand {
public:
    static int GetId() { return Command::Id; }
    static CString GetCaption() { return Translate(L".Caption"); }
    static CString GetDescription() { return Translate(L".Description"); }
    // The description, a line feed, the caption.
    static CString GetDisplayName() { return CString(GetDescription().str() + L"\n" + GetCaption().str()); }
    static CKVObject* GetCurrentObject() { return _object.Get(); }
    static void SetCurrentObject(CKVObject* object) { _object.Set(object); }

    inline static CommandObjectSlot _object;

private:
    static CString Translate(const wchar_t* suffix) {
        return Kavri::I18n::Translate(std::wstring(L"KavriCAM:PDM.") + Command::ClassName + suffix);
    }
};

// Enabled exactly when there is a document.
void SharedUpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi);

class AddFromPdmCommand : public PdmCommand<AddFromPdmCommand> {
public:
    static constexpr int Id = 26;
    static constexpr const wchar_t* ClassName = L"AddFromPdmCommand";
    static unsigned GetIconId() { return 0; }
    static void Handler(CKvw32Doc* document, int);
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) { SharedUpdateUiHandler(document, commandUi); }
};

class AddToPdmCommand : public PdmCommand<AddToPdmCommand> {
public:
    static constexpr int Id = 27;
    static constexpr const wchar_t* ClassName = L"AddToPdmCommand";
    static unsigned GetIconId() { return 0; }
    static void Handler(CKvw32Doc* document, int);
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) { SharedUpdateUiHandler(document, commandUi); }
};

class UpdateFromPdmCommand : public PdmCommand<UpdateFromPdmCommand> {
public:
    static constexpr int Id = 28;
    static constexpr const wchar_t* ClassName = L"UpdateFromPdmCommand";
    static unsigned GetIconId() { return 0; }
    static void Handler(CKvw32Doc* document, int);
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) { SharedUpdateUiHandler(document, commandUi); }
};

class UpdateToPdmCommand : public PdmCommand<UpdateToPdmCommand> {
public:
    static constexpr int Id = 29;
    static constexpr const wchar_t* ClassName = L"UpdateToPdmCommand";
    static unsigned GetIconId() { return 0; }
    static void Handler(CKvw32Doc* document, int);
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) { SharedUpdateUiHandler(document, commandUi); }
};

class OpenLinkCommand : public PdmCommand<OpenLinkCommand> {
public:
    static constexpr int Id = 30;
    static constexpr const wchar_t* ClassName = L"OpenLinkCommand";
    static unsigned GetIconId() { return 0; }
    static void Handler(CKvw32Doc* document, int);
    // Enabled when the object's link names a product-data object that can be opened.
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi);
};

class SynchronizeCommand : public PdmCommand<SynchronizeCommand> {
public:
    static constexpr int Id = 34;
    static constexpr const wchar_t* ClassName = L"SynchronizeCommand";
    static const wchar_t* GetIconName() { return L"PdmSynchronizeCmd.svg"; }
    static void Handler(CKvw32Doc* document, int);
    static void UpdateUiHandler(CKvw32Doc* document, CCmdUI* commandUi) { SharedUpdateUiHandler(document, commandUi); }
};

// The host kinds of the CAM tree's objects that get the link's menu entries.
bool IsCamTreeKind(int kind);

class PdmPluginCallbackExtension : public Kavri::Cam::Extension::IPluginCallbackExtension {
public:
    PdmPluginCallbackExtension() = default;
    ~PdmPluginCallbackExtension() override = default;

    void CreateTools() override;
    void ModifyCreateMachiningsList(Kavri::Cam::Extension::CreateMachiningsLists&) override {}
    // Adds add-from, add-to, update-from, update-to and open-link for an
    // object of the CAM tree while the host is connected to the configured
    // product-data server.
    void ModifyObjContextMenu(CKvw32Doc* document, CKVObject* object, CMenu* menu) override;
};

class Module : public Kavri::Cam::IModule {
public:
    Module();
    ~Module() override;
    IStrategyFactory* GetStrategyFactory() override { return nullptr; }
    UI::IStrategyUISource* GetStrategyUISource() override { return nullptr; }
    // Made on the first call and kept.
    IDragDropExtension* GetDragDropExtension() override;
    Simulation::IExtructionStrategyFactory* GetExtructionStrategyFactory() override { return nullptr; }

private:
    std::unique_ptr<PdmDragDropExtension> dragDrop_;
};

// Every command forgets objects of a document that closes.
void ForgetDocumentObjects(const CKvw32Doc* document);
// Documents that close are watched from the first object kept until the
// library unloads.
void WatchClosingDocuments();
void StopWatchingClosingDocuments();

}  // namespace Kavri::Cam::Pdm
