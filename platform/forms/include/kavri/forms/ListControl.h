#pragma once
// The list control: rows of cells under titled columns, optionally a tree
// (rows with a parent row), with row ids, check cells, a selection, standard
// and custom buttons. A list built by hand numbers its columns from 0 and may
// title column 0; a list the form builder makes over a collection keeps
// column 0 for the row header and the tree and counts the member columns from
// 1 (its editors, one per member column, count from 0).

#include "kavri/forms/Controls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvpf {

struct ListColumn {
    CString header;
    bool visible = true;
    bool editable = true;
    // The host's item alignment, passed as it stands.
    int alignment = 0;
    // Shows the tree (and the row icons).
    bool tree = false;
};

struct ListCell {
    CString text;
    // Cells with a check state show a check box.
    std::optional<CheckState> check;
    // Cell-level override of the column's editability.
    std::optional<bool> editable;
};

struct ListRow {
    int64_t id = -1;
    int64_t parentId = -1;
    std::vector<ListCell> cells;
    Image icon;
};

// What fills a list from somewhere else (the builder's collection model).
class IListModel {
public:
    virtual ~IListModel() = default;
    // The user edited a cell: the model takes the text or the check.
    virtual void OnUserEdit(int row, int column, const CString& text, std::optional<CheckState> check) = 0;
    // The user pressed a standard button (ListStandardButton).
    virtual void OnStandardButton(int button) = 0;
    // The selection moved.
    virtual void OnSelectionChanged() {}
    // The object select that takes the picks while the list has the focus (none by default).
    virtual ObjectSelectControl* GetPromotedSelect() const { return nullptr; }
};

// Standard buttons, combinable.
namespace ListStandardButton {
inline constexpr int Add = 1;
inline constexpr int Remove = 2;
inline constexpr int MoveUp = 4;
inline constexpr int MoveDown = 8;
}  // namespace ListStandardButton

class SimpleListControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<SimpleListControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "List"; }

    // --- layout ---
    bool IsHierarchical() const { return hierarchical_; }
    void SetHierarchical(bool on);
    bool HasRowIds() const { return rowIds_; }
    void SetRowIdsEnabled(bool on);
    bool IsStretching() const { return stretch_; }
    void SetStretch(bool on);

    // Answers the new column's number.
    int AddColumn(const CString& header);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    const ListColumn& GetColumn(int column) const;
    void SetColumnHeader(int column, const CString& header);
    void SetColumnVisible(int column, bool visible);
    bool IsColumnVisible(int column) const;
    void SetColumnEditable(int column, bool editable);
    void SetColumnAlignment(int column, int alignment);
    void SetTreeColumn(int column);
    void SetWidthCoefficients(std::vector<double> coefficients);
    const std::vector<double>& GetWidthCoefficients() const { return widths_; }

    // --- rows ---
    // Appends a row; answers its index. Rows keep the order they were added in.
    int AddRow(int64_t id = -1, int64_t parentId = -1);
    int InsertRow(int index, int64_t id = -1, int64_t parentId = -1);
    bool RemoveRow(int row);
    void RemoveAllRows();
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    const ListRow& GetRow(int row) const;
    // -1 when no row has the id.
    int FindRowById(int64_t id) const;
    int64_t GetRowId(int row) const;
    // The index of the parent row, -1 for a top row.
    int GetParentRow(int row) const;
    void SwapRows(int a, int b);

    const CString& GetCellText(int row, int column) const;
    void SetCellText(int row, int column, const CString& text);
    std::optional<CheckState> GetCellCheck(int row, int column) const;
    // Raises OnCheckChanged on a real change.
    void SetCellCheck(int row, int column, CheckState state);
    void SetCellCheck(int row, int column, bool checked) {
        SetCellCheck(row, column, checked ? CheckState::Checked : CheckState::Unchecked);
    }
    void SetCellEditable(int row, int column, bool editable);
    bool IsCellEditable(int row, int column) const;
    void SetRowIcon(int row, const Image& icon);

    // --- selection ---
    // -1: none.
    int GetSelectedRow() const { return selected_; }
    // Raises OnSelectionChanged on a real change.
    void SetSelectedRow(int row);
    // The column of the cell being edited: the one last typed into, or whose
    // editor last took the focus; -1 before any. With the selected row it
    // makes the current cell.
    int GetCurrentColumn() const { return currentColumn_; }
    void SetCurrentColumn(int column);
    // (selected row, current column), -1 for either when there is none.
    std::pair<int, int> GetCurrentCell() const { return {selected_, currentColumn_}; }

    // --- buttons ---
    void SetStandardButtons(int buttons);
    int GetStandardButtons() const { return standardButtons_; }
    // Answers the button's index.
    int AddCustomButton(const CString& id, const CString& text, const Image& icon = Image());
    const std::vector<std::pair<CString, CString>>& GetCustomButtons() const { return customButtons_; }
    // Every button in the order the list shows them: the standard ones it
    // offers (add, move up, move down, remove), then the custom ones.
    int GetButtonCount() const;
    // A disabled button refuses the user's click; all are enabled at first.
    void SetButtonEnabled(int index, bool enabled);
    bool IsButtonEnabled(int index) const;

    // --- editors (the builder's per-column controls, numbered from 0) ---
    // The editor edits the column added last; its focus makes that column current.
    void AddEditor(Handle<BaseControl> editor);
    int GetEditorCount() const { return static_cast<int>(editors_.size()); }
    BaseControl* GetEditor(int index) const;
    // The column the editor edits; -1 for a control that is none of the list's editors.
    int GetEditorColumn(const BaseControl* editor) const;

    void SetModel(std::shared_ptr<IListModel> model) { model_ = std::move(model); }
    IListModel* GetModel() const { return model_.get(); }

    EventSetter<> OnSelectionChanged() { return EventSetter<>(selectionChanged_); }
    // A cell's text or check changed (row, column).
    EventSetter<int, int> OnCellChanged() { return EventSetter<int, int>(cellChanged_); }
    EventSetter<int> OnStandardButtonClick() { return EventSetter<int>(standardButton_); }
    EventSetter<int> OnCustomButtonClick() { return EventSetter<int>(customButton_); }
    // After any button's click was handled (the list's model included), with
    // the button's index in the order of GetButtonCount.
    EventSetter<int> OnButtonClicked() { return EventSetter<int>(buttonClicked_); }

    // --- user operations ---
    void UserSelectRow(int row);
    // Edits a cell: a check cell takes "on"/"off" (or "1"/"0"), a text cell the text.
    void UserEditCell(int row, int column, const CString& value);
    void UserStandardButton(int button);
    void UserCustomButton(int index);

private:
    void CheckRow(int row) const;
    void CheckCell(int row, int column) const;
    ListCell& CellRef(int row, int column);
    // The index of a standard button in the shown order, -1 when not offered.
    int StandardButtonIndex(int button) const;
    void CheckButtonEnabled(int index) const;

    bool hierarchical_ = false;
    bool rowIds_ = false;
    bool stretch_ = false;
    std::vector<ListColumn> columns_;
    std::vector<double> widths_;
    std::vector<ListRow> rows_;
    int selected_ = -1;
    int currentColumn_ = -1;
    int standardButtons_ = 0;
    std::vector<std::pair<CString, CString>> customButtons_;
    std::vector<int> disabledButtons_;
    std::vector<BaseControl*> editors_;
    std::vector<int> editorColumns_;
    std::shared_ptr<IListModel> model_;
    Event<> selectionChanged_;
    Event<int, int> cellChanged_;
    Event<int> standardButton_;
    Event<int> customButton_;
    Event<int> buttonClicked_;
};

using ListControl = SimpleListControl;

}  // namespace kvpf
