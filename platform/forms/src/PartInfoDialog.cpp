#include "kavri/forms/PartInfoDialog.h"

#include "kavri/forms/NumberDisplay.h"

#include "kavri/host/ModelObject.h"
#include "kavri/host/Text.h"

#include <algorithm>

namespace Kavri::Cam::UI {
namespace {
std::vector<CString> SplitIds(const CString& text) {
    std::vector<CString> ids;
    for (const CString& part : SplitString(text, CString(L";")))
        if (!part.IsEmpty()) ids.push_back(part);
    return ids;
}

CString Millimetres(double metres) { return kvpf::DisplayNumber(metres * 1000.0, 0.0); }
}  // namespace

CString PartInfoDialog::ObjectIdString(const GenericObjectInfo& info) {
    const ShortKVObjectIDArray* chain = info.key.GetChain();
    if (!chain || chain->GetCount() == 0) return info.object ? info.object->GetObjectID().toString() : CString();
    std::vector<CString> parts;
    for (uint32_t id : chain->ids) parts.push_back(KVObjectID(id).toString());
    return JoinStrings(parts, CString(L"_"));
}

PartInfoDialog::PartInfoDialog(const Part* part, const StringParameterAccessor& excludedGeometries,
                               std::vector<GenericObjectInfo> geometries)
    : kvpf::ModelessDialog(L"PartInfo"), excluded_(excludedGeometries), geometries_(std::move(geometries)) {
    SetLabel(part ? part->GetName() : CString(L"Part"));
    SetResizable(true);
    auto list = kvpf::SimpleListControl::Create(L"Geometries");
    for (const wchar_t* header : {L"Name", L"Type", L"Identifier", L"X", L"Y", L"Z", L"Bodies", L"Include"})
        list->AddColumn(CString(header));
    list->SetTreeColumn(0);
    for (int c = 0; c < kIncludeColumn; ++c) list->SetColumnEditable(c, false);
    list->SetColumnAlignment(kIncludeColumn, 1);
    list_ = GetContentAdder().Add(list);
    list_->OnCellChanged() += [this](int row, int column) { OnCellChanged(row, column); };
    AddStandardButton(kvpf::StandardButton::Accept);
    Fill();
}

void PartInfoDialog::Fill() {
    const std::vector<CString> excluded = SplitIds(excluded_.GetValue());
    kvpf::SuppressUserEventsScope quiet(list_);
    list_->RemoveAllRows();
    for (size_t i = 0; i < geometries_.size(); ++i) {
        const GenericObjectInfo& info = geometries_[i];
        const int row = list_->AddRow(static_cast<int64_t>(i));
        const CString id = ObjectIdString(info);
        list_->SetCellText(row, 0, info.object ? info.object->GetName() : CString());
        list_->SetCellText(row, 1, info.object ? CString(GroupTypeName(info.object->GetGroupType())) : CString());
        list_->SetCellText(row, 2, id);
        double box[6] = {0, 0, 0, 0, 0, 0};
        const SelScnObj* scene = info.object ? info.object->AsSelScnObj() : nullptr;
        if (scene && scene->GetBox(box, true))
            for (int axis = 0; axis < 3; ++axis) list_->SetCellText(row, 3 + axis, Millimetres(box[axis + 3] - box[axis]));
        int bodies = 0;
        if (auto sequence = info.GetBodies())
            for (auto cursor = sequence->GetEnumerator(); cursor && cursor->MoveNext();) ++bodies;
        list_->SetCellText(row, 6, CString(std::to_wstring(bodies)));
        const bool isExcluded = std::find(excluded.begin(), excluded.end(), id) != excluded.end();
        list_->SetCellCheck(row, kIncludeColumn, !isExcluded);
    }
}

void PartInfoDialog::UseColumnInclude(bool use) {
    useInclude_ = use;
    list_->SetColumnVisible(kIncludeColumn, use);
    list_->SetColumnEditable(kIncludeColumn, use);
}

void PartInfoDialog::SetColumnCallback(int column, std::function<void()> callback) { callbacks_[column] = std::move(callback); }

void PartInfoDialog::OnCellChanged(int row, int column) {
    if (column == kIncludeColumn && row >= 0 && row < static_cast<int>(geometries_.size())) {
        const CString id = ObjectIdString(geometries_[static_cast<size_t>(row)]);
        const bool include = list_->GetCellCheck(row, column) == kvpf::CheckState::Checked;
        std::vector<CString> ids = SplitIds(excluded_.GetValue());
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (!include && !id.IsEmpty()) ids.push_back(id);
        excluded_.SetValue(JoinStrings(ids, CString(L";")));
    }
    auto it = callbacks_.find(column);
    if (it != callbacks_.end() && it->second) it->second();
}

}  // namespace Kavri::Cam::UI
