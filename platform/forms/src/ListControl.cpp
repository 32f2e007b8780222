#include "kavri/forms/ListControl.h"

#include <algorithm>

namespace kvpf {

Handle<SimpleListControl> SimpleListControl::Create(const CString& name) {
    return std::make_shared<SimpleListControl>(name);
}

void SimpleListControl::SetHierarchical(bool on) {
    hierarchical_ = on;
    NotifyChanged();
}

void SimpleListControl::SetRowIdsEnabled(bool on) {
    rowIds_ = on;
    NotifyChanged();
}

void SimpleListControl::SetStretch(bool on) {
    stretch_ = on;
    NotifyChanged();
}

int SimpleListControl::AddColumn(const CString& header) {
    ListColumn column;
    column.header = header;
    columns_.push_back(column);
    for (ListRow& row : rows_) row.cells.resize(columns_.size());
    NotifyChanged();
    return static_cast<int>(columns_.size()) - 1;
}

const ListColumn& SimpleListControl::GetColumn(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        throw std::out_of_range("list " + GetPath() + " has no column " + std::to_string(column));
    return columns_[static_cast<size_t>(column)];
}

void SimpleListControl::SetColumnHeader(int column, const CString& header) {
    GetColumn(column);
    columns_[static_cast<size_t>(column)].header = header;
    NotifyChanged();
}

void SimpleListControl::SetColumnVisible(int column, bool visible) {
    GetColumn(column);
    columns_[static_cast<size_t>(column)].visible = visible;
    NotifyChanged();
}

bool SimpleListControl::IsColumnVisible(int column) const { return GetColumn(column).visible; }

void SimpleListControl::SetColumnEditable(int column, bool editable) {
    GetColumn(column);
    columns_[static_cast<size_t>(column)].editable = editable;
    NotifyChanged();
}

void SimpleListControl::SetColumnAlignment(int column, int alignment) {
    GetColumn(column);
    columns_[static_cast<size_t>(column)].alignment = alignment;
    NotifyChanged();
}

void SimpleListControl::SetTreeColumn(int column) {
    GetColumn(column);
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i].tree = static_cast<int>(i) == column;
    NotifyChanged();
}

void SimpleListControl::SetWidthCoefficients(std::vector<double> coefficients) {
    widths_ = std::move(coefficients);
    NotifyChanged();
}

int SimpleListControl::AddRow(int64_t id, int64_t parentId) { return InsertRow(GetRowCount(), id, parentId); }

int SimpleListControl::InsertRow(int index, int64_t id, int64_t parentId) {
    if (index < 0 || index > GetRowCount()) index = GetRowCount();
    ListRow row;
    row.id = id;
    row.parentId = parentId;
    row.cells.resize(columns_.size());
    rows_.insert(rows_.begin() + index, std::move(row));
    if (selected_ >= index) ++selected_;
    NotifyChanged();
    return index;
}

bool SimpleListControl::RemoveRow(int row) {
    if (row < 0 || row >= GetRowCount()) return false;
    rows_.erase(rows_.begin() + row);
    NotifyChanged();
    if (selected_ == row)
        SetSelectedRow(-1);
    else if (selected_ > row)
        --selected_;
    return true;
}

void SimpleListControl::RemoveAllRows() {
    rows_.clear();
    NotifyChanged();
    SetSelectedRow(-1);
}

void SimpleListControl::CheckRow(int row) const {
    if (row < 0 || row >= GetRowCount())
        throw std::out_of_range("list " + GetPath() + " has no row " + std::to_string(row) + " (it has " +
                                std::to_string(GetRowCount()) + ")");
}

void SimpleListControl::CheckCell(int row, int column) const {
    CheckRow(row);
    GetColumn(column);
}

const ListRow& SimpleListControl::GetRow(int row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)];
}

int SimpleListControl::FindRowById(int64_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i);
    return -1;
}

int64_t SimpleListControl::GetRowId(int row) const { return GetRow(row).id; }

int SimpleListControl::GetParentRow(int row) const {
    const ListRow& r = GetRow(row);
    return r.parentId < 0 ? -1 : FindRowById(r.parentId);
}

void SimpleListControl::SwapRows(int a, int b) {
    CheckRow(a);
    CheckRow(b);
    std::swap(rows_[static_cast<size_t>(a)], rows_[static_cast<size_t>(b)]);
    if (selected_ == a)
        selected_ = b;
    else if (selected_ == b)
        selected_ = a;
    NotifyChanged();
}

ListCell& SimpleListControl::CellRef(int row, int column) {
    CheckCell(row, column);
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

const CString& SimpleListControl::GetCellText(int row, int column) const {
    CheckCell(row, column);
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text;
}

void SimpleListControl::SetCellText(int row, int column, const CString& text) {
    ListCell& cell = CellRef(row, column);
    if (cell.text == text) return;
    cell.text = text;
    NotifyChanged();
}

std::optional<CheckState> SimpleListControl::GetCellCheck(int row, int column) const {
    CheckCell(row, column);
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].check;
}

void SimpleListControl::SetCellCheck(int row, int column, CheckState state) {
    ListCell& cell = CellRef(row, column);
    if (cell.check == state) return;
    cell.check = state;
    Changed(cellChanged_, row, column);
}

void SimpleListControl::SetCellEditable(int row, int column, bool editable) {
    CellRef(row, column).editable = editable;
    NotifyChanged();
}

bool SimpleListControl::IsCellEditable(int row, int column) const {
    CheckCell(row, column);
    const ListCell& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    if (cell.editable) return *cell.editable;
    return columns_[static_cast<size_t>(column)].editable;
}

void SimpleListControl::SetRowIcon(int row, const Image& icon) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].icon = icon;
    NotifyChanged();
}

void SimpleListControl::SetSelectedRow(int row) {
    if (row < -1 || row >= GetRowCount()) row = -1;
    if (selected_ == row) return;
    selected_ = row;
    if (model_) model_->OnSelectionChanged();
    Changed(selectionChanged_);
}

void SimpleListControl::SetStandardButtons(int buttons) {
    standardButtons_ = buttons;
    NotifyChanged();
}

int SimpleListControl::AddCustomButton(const CString& id, const CString& text, const Image&) {
    customButtons_.emplace_back(id, text);
    NotifyChanged();
    return static_cast<int>(customButtons_.size()) - 1;
}

namespace {
// The order the standard buttons are shown in.
constexpr int kStandardButtonOrder[] = {ListStandardButton::Add, ListStandardButton::MoveUp, ListStandardButton::MoveDown,
                                        ListStandardButton::Remove};
}  // namespace

int SimpleListControl::StandardButtonIndex(int button) const {
    int index = 0;
    for (int b : kStandardButtonOrder) {
        if (!(standardButtons_ & b)) continue;
        if (b == button) return index;
        ++index;
    }
    return -1;
}

int SimpleListControl::GetButtonCount() const {
    int count = 0;
    for (int b : kStandardButtonOrder)
        if (standardButtons_ & b) ++count;
    return count + static_cast<int>(customButtons_.size());
}

void SimpleListControl::SetButtonEnabled(int index, bool enabled) {
    auto found = std::find(disabledButtons_.begin(), disabledButtons_.end(), index);
    if (enabled == (found == disabledButtons_.end())) return;
    if (enabled)
        disabledButtons_.erase(found);
    else
        disabledButtons_.push_back(index);
    NotifyChanged();
}

bool SimpleListControl::IsButtonEnabled(int index) const {
    return std::find(disabledButtons_.begin(), disabledButtons_.end(), index) == disabledButtons_.end();
}

void SimpleListControl::CheckButtonEnabled(int index) const {
    if (!IsButtonEnabled(index))
        throw UserActionError("cannot press button " + std::to_string(index) + " of " + Describe() + ": it is disabled");
}

void SimpleListControl::AddEditor(Handle<BaseControl> editor) {
    const int column = GetColumnCount() - 1;
    editors_.push_back(editor.get());
    editorColumns_.push_back(column);
    editor->OnGotFocus() += [this, column] { SetCurrentColumn(column); };
    AdoptChild(std::move(editor));
}

int SimpleListControl::GetEditorColumn(const BaseControl* editor) const {
    for (size_t i = 0; i < editors_.size(); ++i)
        if (editors_[i] == editor) return editorColumns_[i];
    return -1;
}

void SimpleListControl::SetCurrentColumn(int column) {
    if (column < -1 || column >= GetColumnCount()) column = -1;
    currentColumn_ = column;
}

BaseControl* SimpleListControl::GetEditor(int index) const {
    if (index < 0 || index >= static_cast<int>(editors_.size())) return nullptr;
    return editors_[static_cast<size_t>(index)];
}

void SimpleListControl::UserSelectRow(int row) {
    CheckUserCanEdit("select a row of");
    if (row < 0 || row >= GetRowCount())
        throw UserActionError("cannot select row " + std::to_string(row) + " of " + GetPath() + ": it has " +
                              std::to_string(GetRowCount()) + " rows");
    SetSelectedRow(row);
    AfterUserChange();
}

void SimpleListControl::UserEditCell(int row, int column, const CString& value) {
    CheckUserCanEdit("edit a cell of");
    if (row < 0 || row >= GetRowCount())
        throw UserActionError("cannot edit row " + std::to_string(row) + " of " + GetPath() + ": it has " +
                              std::to_string(GetRowCount()) + " rows");
    if (column < 0 || column >= GetColumnCount())
        throw UserActionError("cannot edit column " + std::to_string(column) + " of " + GetPath() + ": it has " +
                              std::to_string(GetColumnCount()) + " columns");
    if (!columns_[static_cast<size_t>(column)].visible)
        throw UserActionError("cannot edit column " + std::to_string(column) + " of " + GetPath() + ": the column is hidden");
    if (!IsCellEditable(row, column))
        throw UserActionError("cannot edit cell (" + std::to_string(row) + ", " + std::to_string(column) + ") of " +
                              GetPath() + ": it is read-only");
    SetSelectedRow(row);
    SetCurrentColumn(column);
    ListCell& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    std::optional<CheckState> check;
    if (cell.check) {
        const std::string v = value.ToUtf8();
        if (v == "on" || v == "1" || v == "true")
            check = CheckState::Checked;
        else if (v == "off" || v == "0" || v == "false")
            check = CheckState::Unchecked;
        else
            throw UserActionError("cell (" + std::to_string(row) + ", " + std::to_string(column) + ") of " + GetPath() +
                                  " is a check box: give on or off, not \"" + v + "\"");
    }
    if (model_) {
        model_->OnUserEdit(row, column, value, check);
    } else if (check) {
        SetCellCheck(row, column, *check);
    } else if (cell.text != value) {
        cell.text = value;
        Changed(cellChanged_, row, column);
    }
    AfterUserChange();
}

void SimpleListControl::UserStandardButton(int button) {
    CheckUserCanEdit("press a button of");
    if (!(standardButtons_ & button))
        throw UserActionError("list " + GetPath() + " offers no standard button " + std::to_string(button));
    const int index = StandardButtonIndex(button);
    CheckButtonEnabled(index);
    standardButton_.Raise(button);
    if (model_) model_->OnStandardButton(button);
    buttonClicked_.Raise(index);
    AfterUserChange();
}

void SimpleListControl::UserCustomButton(int index) {
    CheckUserCanEdit("press a button of");
    if (index < 0 || index >= static_cast<int>(customButtons_.size()))
        throw UserActionError("list " + GetPath() + " has no custom button " + std::to_string(index));
    const int shown = GetButtonCount() - static_cast<int>(customButtons_.size()) + index;
    CheckButtonEnabled(shown);
    customButton_.Raise(index);
    buttonClicked_.Raise(shown);
    AfterUserChange();
}

}  // namespace kvpf
