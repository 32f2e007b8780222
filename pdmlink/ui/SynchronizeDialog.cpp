#include "pdmlink/ui/SynchronizeDialog.h"

#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/model/HostObjects.h"
#include "pdmlink/plugin/Doors.h"
#include "pdmlink/plugin/Guids.h"
#include "pdmlink/plugin/LinkOpening.h"
#include "pdmlink/plugin/Uri.h"
#include "pdmlink/rules/IntegrationManager.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Text.h"
#include "kavri/pdm/KVPDMWorkMix.h"

#include <deque>
#include <optional>
#include <unordered_set>

namespace Kavri::Cam::Pdm {
namespace Model = Kavri::Tarsk::Model;
using kvpf::CheckState;

namespace {
CString Tr(const wchar_t* key) { return Kavri::I18n::Translate(key); }

// An image of the host's image folder of the CAM modules.
kvpf::Image LoadResCamIcon(const std::wstring& file) {
    return kvpf::Image::FromFilePath(CString(L"KavriCAM/" + file), {16, 24, 32});
}

constexpr const wchar_t* kFolderKeys[SynchronizeDialog::FolderCount] = {
    L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Projects",   L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Groups",
    L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Machinings", L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Tools",
    L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Stocks",     L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Parts",
    L"KavriCAM:PDM.SynchronizeDialog.List.Folder.Fixtures",
};

constexpr int kFolderIcon = 157;

// Runs a builder; an error of the product-data system counts as a failure.
bool Run(IntegrationBuilder& builder) {
    try {
        return IntegrationManager::MakeData(builder);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::pair<int, int>> IdsOf(const std::wstring& link) {
    try {
        return GetObjectIdFromUri(link);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<CamObjectRef> Refs(const std::vector<CKVObject*>& objects) {
    std::vector<CamObjectRef> refs;
    for (CKVObject* object : objects) refs.emplace_back(object);
    return refs;
}

template <class T>
std::vector<CKVObject*> ObjectsOf(CKvw32Doc* document) {
    std::vector<CKVObject*> objects;
    for (T* object : document->GetObjectsOf<T>()) objects.push_back(object);
    return objects;
}
}  // namespace

SynchronizeDialog::SynchronizeDialog(CKvw32Doc* document) : kvpf::ModalDialog(CString(L"SynchronizeDialog")), document_(document) {
    SetLabel(Tr(L"KavriCAM:PDM.SynchronizeDialog.Caption"));
    SetAutoResize(false);
    SetResizable(true);
    SetSize(800, 600);
    buildUI(GetContentAdder());
    accept_ = AddStandardButton(kvpf::StandardButton::Accept);
    accept_->OnClick() += [this] { act(L"synchronize accept", [this] { apply(); }); };
    accept_->SetEnabled(false);
    AddStandardButton(kvpf::StandardButton::Cancel);
}

SynchronizeDialog::~SynchronizeDialog() = default;

void SynchronizeDialog::act(const wchar_t* name, const std::function<void()>& action) {
    RunDoor(name, document_, action);
}

void SynchronizeDialog::buildUI(kvpf::AddStandardControl& adder) {
    auto* toolbar = adder.Add(kvpf::ToolbarControl::Create(CString(L"Toolbar")));
    struct ButtonSpec {
        kvpf::ButtonControl** slot;
        const wchar_t* name;
        const wchar_t* text;
        const wchar_t* hint;
        const wchar_t* icon;
    };
    const ButtonSpec specs[] = {
        {&show_, L"ShowLink", L"KavriCAM:PDM.SynchronizeDialog.ShowLinkButton.Text",
         L"KavriCAM:PDM.SynchronizeDialog.ShowLinkButton.HintText", L"PdmShowLink.svg"},
        {&update_, L"UpdateLink", L"KavriCAM:PDM.SynchronizeDialog.UpdateLinkButton.Text",
         L"KavriCAM:PDM.SynchronizeDialog.UpdateLinkButton.HintText", L"PdmRefreshLink.svg"},
        {&delete_, L"DeleteLink", L"KavriCAM:PDM.SynchronizeDialog.DeleteLinkButton.Text",
         L"KavriCAM:PDM.SynchronizeDialog.DeleteLinkButton.HintText", L"PdmRemoveLink.svg"},
        {&find_, L"FindLink", L"KavriCAM:PDM.SynchronizeDialog.FindLinkButton.Text",
         L"KavriCAM:PDM.SynchronizeDialog.FindLinkButton.HintText", L"PdmFindLink.svg"},
        {&add_, L"AddLink", L"KavriCAM:PDM.SynchronizeDialog.AddLinkButton.Text",
         L"KavriCAM:PDM.SynchronizeDialog.AddLinkButton.HintText", L"PdmAddLink.svg"},
    };
    for (const ButtonSpec& spec : specs) {
        kvpf::ButtonControl* button = toolbar->Add(kvpf::ButtonControl::Create(CString(spec.name)));
        button->SetText(Tr(spec.text));
        button->SetHintText(Tr(spec.hint));
        button->SetIcon(LoadResCamIcon(spec.icon));
        button->SetEnabled(false);
        *spec.slot = button;
    }
    show_->OnClick() += [this] { act(L"synchronize show link", [this] { showLink(); }); };
    update_->OnClick() += [this] { update_->ShowMenu(); };
    delete_->OnClick() += [this] { act(L"synchronize remove link", [this] { removeLink(); }); };
    find_->OnClick() += [this] { act(L"synchronize find link", [this] { findLink(); }); };
    add_->OnClick() += [this] { act(L"synchronize add link", [this] { addLink(); }); };

    auto updateMenu = std::make_shared<kvpf::Menu>();
    updateMenu->AddItem(1, Tr(L"KavriCAM:PDM.SynchronizeDialog.UpdateObjectMenuItem.Text"));
    updateMenu->AddItem(2, Tr(L"KavriCAM:PDM.SynchronizeDialog.UpdateNodeMenuItem.Text"));
    updateMenu->AddItem(3, Tr(L"KavriCAM:PDM.SynchronizeDialog.UpdateAllMenuItem.Text"));
    update_->SetMenu(updateMenu, 3);
    update_->OnMenuItemClick() += [this](int id) {
        act(L"synchronize update", [this, id] {
            if (id == 1) updateFromLink();
            if (id == 2) updateNodeFromLink();
            if (id == 3) updateAllFromLink();
        });
    };
    for (kvpf::ButtonControl* button : {find_, add_})
        button->OnMenuItemClick() += [this](int id) {
            act(L"synchronize link", [this, id] {
                if (pendingMenuAction_) pendingMenuAction_(id - 1);
            });
        };

    list_ = adder.Add(kvpf::SimpleListControl::Create(CString(L"List")));
    list_->SetStretch(true);
    list_->SetHierarchical(true);
    list_->SetRowIdsEnabled(true);
    for (const wchar_t* header :
         {L"KavriCAM:PDM.SynchronizeDialog.List.Column.Name", L"KavriCAM:PDM.SynchronizeDialog.List.Column.Value",
          L"KavriCAM:PDM.SynchronizeDialog.List.Column.Status", L"KavriCAM:PDM.SynchronizeDialog.List.Column.Filter",
          L"KavriCAM:PDM.SynchronizeDialog.List.Column.Link"})
        list_->AddColumn(Tr(header));
    list_->SetColumnVisible(LinkColumn, false);
    list_->SetColumnAlignment(StatusColumn, 1);
    list_->SetColumnAlignment(FilterColumn, 1);
    for (int column : {NameColumn, ValueColumn, StatusColumn, LinkColumn}) list_->SetColumnEditable(column, false);
    list_->SetTreeColumn(NameColumn);
    list_->OnSelectionChanged() += [this] { act(L"synchronize selection", [this] { selectionChanged(); }); };

    for (int folder = 0; folder < FolderCount; ++folder) {
        const int row = list_->AddRow(++lastRowId_);
        list_->SetCellText(row, NameColumn, Tr(kFolderKeys[folder]));
        list_->SetRowIcon(row, kvpf::Image::FromResourceIcon(kFolderIcon, {16, 24, 32}));
        rows_[lastRowId_] = Entry{CamObjectRef(static_cast<CKVObject*>(nullptr)), {}, {}};
    }

    int last = FolderCount - 1;
    if (document_) {
        std::vector<CKVObject*> machinings, tools;
        for (const auto& machining : document_->GetMachinings())
            machinings.push_back(HostObjects::TreeObjectOf(document_, machining.get()));
        for (const auto& tool : document_->GetTools()) tools.push_back(HostObjects::TreeObjectOf(document_, tool.get()));
        last = addCamObject(Refs(ObjectsOf<MachiningProject>(document_)), Projects, last);
        last = addCamObject(Refs(ObjectsOf<MachiningGroup>(document_)), Groups, last);
        last = addCamObject(Refs(machinings), Machinings, last);
        last = addCamObject(Refs(tools), Tools, last);
        last = addCamObject(Refs(ObjectsOf<Stock>(document_)), Stocks, last);
        last = addCamObject(Refs(ObjectsOf<Part>(document_)), Parts, last);
        last = addCamObject(Refs(ObjectsOf<Fixture>(document_)), Fixtures, last);
    }
}

int SynchronizeDialog::addCamObject(const std::vector<CamObjectRef>& objects, Folders folder, int lastRow) {
    for (const CamObjectRef& object : objects) {
        // One object that cannot be compared is left out; the others are listed.
        RunDoor(L"synchronize listing", nullptr, [&] { listObject(object, folder, 0); });
    }
    return std::max(lastRow, list_->GetRowCount() - 1);
}

long long SynchronizeDialog::listObject(const CamObjectRef& object, long long parentId, int level) {
    const std::wstring link = CamObjectManager::GetUri(object);
    const auto ids = IdsOf(link);
    CheckState status = ids ? CheckState::Indeterminate : CheckState::Unchecked;

    std::optional<PdmCamComparator> comparator;
    if (ids) {
        comparator.emplace(ids->second, ids->first, object);
        if (!Run(*comparator)) comparator.reset();
    }
    if (!comparator) {
        comparator.emplace(object);
        if (!Run(*comparator)) return -1;
    }
    if (!comparator->IsDifferent()) status = CheckState::Checked;
    if (status == CheckState::Unchecked && comparator->GetParameters().empty()) return -1;

    const long long id = ++lastRowId_;
    const int row = list_->AddRow(id, parentId);
    if (const auto name = CamObjectManager(object).GetValue(L"Name"); name && name->GetKind() == ValueKind::String)
        list_->SetCellText(row, NameColumn, static_cast<const StringValue&>(*name).GetValue());
    list_->SetCellText(row, LinkColumn, CString(link));
    list_->SetRowIcon(row, CamObjectManager::GetIcon(object, {16, 24, 32}));
    list_->SetCellCheck(row, StatusColumn, status);
    list_->SetCellEditable(row, StatusColumn, false);
    rows_[parentId].children.push_back(id);
    rows_[id] = Entry{object, {}, {}};

    // A tool shows its parts and their elements, two levels down, no further.
    if (level == 1 || (level == 0 && HostObjects::AsTool(HostObjects::Object(object)))) {
        for (const CamObjectRef& component : CamObjectManager(object).GetChildCamObjects(true)) {
            RunDoor(L"synchronize listing", nullptr, [&] { listObject(component, id, level + 1); });
        }
    }
    appendParameterRows(id, comparator->GetParameters(), false, true, false);
    return id;
}

int SynchronizeDialog::subtreeEnd(int row) const {
    int end = row + 1;
    while (end < list_->GetRowCount()) {
        int parent = list_->GetParentRow(end);
        while (parent >= 0 && parent != row) parent = list_->GetParentRow(parent);
        if (parent != row) break;
        ++end;
    }
    return end;
}

void SynchronizeDialog::appendParameterRows(long long objectId, std::vector<Parameter>& parameters, bool fromPdm,
                                            bool statusFromValues, bool checked) {
    Entry& entry = rows_.at(objectId);
    const int objectRow = list_->FindRowById(objectId);
    for (Parameter& parameter : parameters) {
        if (fromPdm && !parameter.pdmValue) continue;
        const long long id = ++lastRowId_;
        const int row = list_->InsertRow(subtreeEnd(objectRow), id, objectId);
        list_->SetCellText(row, NameColumn, CString(parameter.name));
        const BaseValue* shown = fromPdm ? parameter.pdmValue.get() : parameter.camValue.get();
        list_->SetCellText(row, ValueColumn, CString(FromCamBaseValue(shown)));
        list_->SetRowIcon(row, LoadResCamIcon(L"PdmParameterItem.svg"));
        const bool equal = statusFromValues ? IsEqualCamBaseValue(parameter.camValue.get(), parameter.pdmValue.get()) : checked;
        list_->SetCellCheck(row, StatusColumn, equal);
        list_->SetCellEditable(row, StatusColumn, false);
        list_->SetCellCheck(row, FilterColumn, false);
        entry.parameters.emplace_back(id, std::make_shared<Parameter>(std::move(parameter)));
    }
}

void SynchronizeDialog::removeParameterRows(Entry& entry) {
    for (const auto& [id, parameter] : entry.parameters)
        if (const int row = list_->FindRowById(id); row >= 0) list_->RemoveRow(row);
    entry.parameters.clear();
}

int SynchronizeDialog::getCurrentObjectRow() const {
    const int row = list_->GetSelectedRow();
    if (row < FolderCount) return -1;
    if (rows_.count(list_->GetRowId(row))) return row;
    return list_->GetParentRow(row);
}

int SynchronizeDialog::getCurrentFolderRow() const {
    int row = list_->GetSelectedRow();
    while (row >= FolderCount) row = list_->GetParentRow(row);
    return row < 0 ? -1 : row;
}

void SynchronizeDialog::selectionChanged() {
    const int row = getCurrentObjectRow();
    if (row < 0) {
        for (kvpf::ButtonControl* button : {show_, update_, delete_, find_, add_}) button->SetEnabled(false);
        return;
    }
    const bool linked = list_->GetCellCheck(row, StatusColumn) != CheckState::Unchecked;
    show_->SetEnabled(linked);
    update_->SetEnabled(linked);
    delete_->SetEnabled(linked);
    find_->SetEnabled(!linked);
    add_->SetEnabled(!linked);
}

void SynchronizeDialog::showLink() {
    const int row = getCurrentObjectRow();
    if (row < 0) return;
    OpenStoredLink(list_->GetCellText(row, LinkColumn).str());
}

bool SynchronizeDialog::updateFromRowLink(long long rowId) {
    const auto found = rows_.find(rowId);
    const int objectRow = list_->FindRowById(rowId);
    if (found == rows_.end() || objectRow < 0) return false;
    if (list_->GetCellCheck(objectRow, StatusColumn) == CheckState::Unchecked) return false;
    CheckState state = CheckState::Unchecked;
    for (const auto& [id, parameter] : found->second.parameters) {
        if (parameter && parameter->pdmValue) {
            if (state == CheckState::Unchecked) state = CheckState::Checked;
            const int row = list_->FindRowById(id);
            list_->SetCellText(row, ValueColumn, CString(FromCamBaseValue(parameter->pdmValue.get())));
            list_->SetCellCheck(row, StatusColumn, true);
        } else if (state == CheckState::Checked) {
            state = CheckState::Indeterminate;
        }
    }
    if (state == CheckState::Checked) list_->SetCellCheck(objectRow, StatusColumn, true);
    changed_.insert(rowId);
    return true;
}

void SynchronizeDialog::afterUpdate() {
    if (!changed_.empty()) accept_->SetEnabled(true);
    selectionChanged();
}

void SynchronizeDialog::updateFromLink() {
    if (const int row = getCurrentObjectRow(); row >= 0) updateFromRowLink(list_->GetRowId(row));
    afterUpdate();
}

void SynchronizeDialog::updateNodeFromLink() {
    const int folder = getCurrentFolderRow();
    if (folder >= 0) {
        const auto& children = rows_[list_->GetRowId(folder)].children;
        updateFromLinkBelow(std::deque<long long>(children.begin(), children.end()));
    }
    afterUpdate();
}

void SynchronizeDialog::updateAllFromLink() {
    std::deque<long long> queue;
    for (long long folder = 0; folder < FolderCount; ++folder)
        for (long long child : rows_[folder].children) queue.push_back(child);
    updateFromLinkBelow(std::move(queue));
    afterUpdate();
}

void SynchronizeDialog::updateFromLinkBelow(std::deque<long long> queue) {
    while (!queue.empty()) {
        const long long id = queue.front();
        queue.pop_front();
        updateFromRowLink(id);
        for (long long child : rows_[id].children) queue.push_back(child);
    }
}

void SynchronizeDialog::removeLink() {
    const int row = getCurrentObjectRow();
    if (row < 0) return;
    const long long id = list_->GetRowId(row);
    Entry& entry = rows_.at(id);
    PdmCamComparator comparator(entry.object);
    if (!Run(comparator)) return;
    removeParameterRows(entry);
    appendParameterRows(id, comparator.GetParameters(), false, false, false);
    const int objectRow = list_->FindRowById(id);
    list_->SetCellText(objectRow, LinkColumn, CString());
    list_->SetCellCheck(objectRow, StatusColumn, false);
    changed_.insert(id);
    accept_->SetEnabled(true);
    selectionChanged();
}

void SynchronizeDialog::findLink() { addLinkToObject(find_, true); }
void SynchronizeDialog::addLink() { addLinkToObject(add_, false); }

void SynchronizeDialog::addLinkToObject(kvpf::ButtonControl* button, bool search) {
    const int row = getCurrentObjectRow();
    if (row < 0) return;
    const long long id = list_->GetRowId(row);
    const Entry& entry = rows_.at(id);
    if (CamObjectManager::IsNull(entry.object) || !Model::ServerGateway::IsConnected()) return;
    CamRuleNameCreator names(entry.object);
    if (!Run(names) || names.GetRuleNames().empty()) return;
    const std::vector<std::pair<std::wstring, std::wstring>> rules = names.GetRuleNames();

    auto menu = std::make_shared<kvpf::Menu>();
    KVPDMServicesProxy* services = KVPDMWorkMix::Instance().Services();
    for (size_t i = 0; i < rules.size(); ++i) {
        const auto guid = Model::Guid::TryParse(rules[i].second);
        const auto reference = guid ? services->GetReference(*guid) : nullptr;
        // Item n stands for rule n, so a rule left out never shifts the others.
        if (reference) menu->AddItem(static_cast<int>(i) + 1, CString(rules[i].first), LoadResCamIcon(reference->GetIcon()));
    }
    button->SetMenu(menu, 3);
    pendingMenuAction_ = [this, id, rules, search](int position) { chooseRule(id, rules, search, position); };
    button->ShowMenu();
}

void SynchronizeDialog::chooseRule(long long objectId, const std::vector<std::pair<std::wstring, std::wstring>>& rules,
                                   bool search, int position) {
    if (position < 0 || static_cast<size_t>(position) >= rules.size()) return;
    const auto found = rows_.find(objectId);
    if (found == rows_.end()) return;
    Entry& entry = found->second;
    const std::wstring& referenceText = rules[static_cast<size_t>(position)].second;
    const auto guid = Model::Guid::TryParse(referenceText);
    const auto reference = guid ? KVPDMWorkMix::Instance().Services()->GetReference(*guid) : nullptr;
    if (!reference) return;

    std::wstring filter;
    if (search) {
        std::unordered_set<std::wstring> keys;
        for (const auto& [id, parameter] : entry.parameters) {
            const int row = list_->FindRowById(id);
            if (parameter && row >= 0 && list_->GetCellCheck(row, FilterColumn) == CheckState::Checked)
                keys.insert(parameter->key);
        }
        PdmCamFilterCreator filterCreator(entry.object, ToGuid(referenceText), keys);
        if (Run(filterCreator)) filter = filterCreator.GetFilter();
    }
    const auto chosen = reference->ChooseObject(nullptr, filter);
    if (!chosen) return;

    PdmCamComparator comparator(ToGuid(chosen->GetGuid().ToString()), ToGuid(referenceText), entry.object);
    if (Run(comparator) && !comparator.GetParameters().empty()) {
        removeParameterRows(entry);
        appendParameterRows(objectId, comparator.GetParameters(), true, false, true);
        if (!entry.parameters.empty()) {
            const int objectRow = list_->FindRowById(objectId);
            list_->SetCellCheck(objectRow, StatusColumn, true);
            list_->SetCellText(objectRow, LinkColumn, CString(comparator.GetUri()));
            changed_.insert(objectId);
        }
        selectionChanged();
    }
    if (!changed_.empty()) accept_->SetEnabled(true);
}

void SynchronizeDialog::apply() {
    if (rows_.empty() || !document_) return;
    if (!document_->BeginChanges(CString(L"Updated cam objects from pdm"))) return;
    for (long long id : changed_) {
        const auto found = rows_.find(id);
        const int row = list_->FindRowById(id);
        if (found == rows_.end() || row < 0) continue;
        const CamObjectRef& object = found->second.object;
        HostObjects::RecordState(object);
        if (list_->GetCellCheck(row, StatusColumn) == CheckState::Unchecked) {
            CamObjectManager::RemoveUri(object);
            continue;
        }
        const CString& link = list_->GetCellText(row, LinkColumn);
        if (!link.IsEmpty()) CamObjectManager::SetUri(object, link.str());
        CamObjectManager manager(object);
        for (const auto& [parameterRow, parameter] : found->second.parameters) {
            // A row without a product-data value has nothing to write.
            if (!parameter || !parameter->pdmValue) continue;
            manager.SetValue(parameter->key, *parameter->pdmValue);
        }
    }
    document_->EndChanges(true, false);
    document_->Regenerate3D();
}

}  // namespace Kavri::Cam::Pdm
