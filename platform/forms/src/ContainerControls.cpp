// The containers: group, frame, expander, tab, grid and toolbar.

#include "kavri/forms/Controls.h"

#include "ControlAssign.h"
#include <algorithm>

namespace kvpf {

// ---------------------------------------------------------------- containers

Handle<GroupControl> GroupControl::Create(const CString& name) { return std::make_shared<GroupControl>(name); }

void GroupControl::Setup(int orientation) {
    orientation_ = orientation;
    NotifyChanged();
}

Handle<FrameControl> FrameControl::Create(const CString& name) { return std::make_shared<FrameControl>(name); }

void FrameControl::SetHeaderText(const CString& text) { Assign(*this, header_, text); }

void FrameControl::SetCheckMode(ToolVisibility mode) { Assign(*this, checkMode_, mode); }

void FrameControl::SetCheckState(CheckState state) {
    if (checkState_ == state) return;
    checkState_ = state;
    Changed(checkedChanged_, checkState_);
}

void FrameControl::UserSetChecked(bool checked) {
    CheckUserCanEdit("check or clear");
    if (checkMode_ != ToolVisibility::Visible)
        throw UserActionError("cannot check or clear " + GetPath() + ": the frame shows no check box");
    SetCheckState(checked ? CheckState::Checked : CheckState::Unchecked);
    AfterUserChange();
}

Handle<ExpanderControl> ExpanderControl::Create(const CString& name) { return std::make_shared<ExpanderControl>(name); }

void ExpanderControl::SetHeaderText(const CString& text) { Assign(*this, header_, text); }

void ExpanderControl::SetExpanded(bool expanded) { Assign(*this, expanded_, expanded); }

void ExpanderControl::SetIcon(const Image& icon) { Assign(*this, icon_, icon); }

void ExpanderControl::UserToggleExpanded() {
    CheckUserCanEdit("open or close");
    SetExpanded(!expanded_);
}

Handle<TabControl> TabControl::Create(const CString& name) { return std::make_shared<TabControl>(name); }

int TabControl::GetCurrentTab() const {
    const int count = static_cast<int>(GetChildren().size());
    if (count == 0) return -1;
    return std::clamp(current_, 0, count - 1);
}

void TabControl::SetCurrentTab(int index) {
    const int count = static_cast<int>(GetChildren().size());
    if (index < 0 || index >= count) return;
    const int before = GetCurrentTab();
    current_ = index;
    if (GetCurrentTab() == before) return;
    Changed(indexChanged_, current_);
}

bool TabControl::IsChildShown(const BaseControl* child) const {
    const int current = GetCurrentTab();
    return current >= 0 && GetChildren()[static_cast<size_t>(current)].get() == child;
}

void TabControl::UserSelectTab(int index) {
    CheckUserCanEdit("switch the page of");
    const int count = static_cast<int>(GetChildren().size());
    if (index < 0 || index >= count)
        throw UserActionError("cannot switch " + GetPath() + " to page " + std::to_string(index) + ": it has " +
                              std::to_string(count) + " pages");
    if (!GetChildren()[static_cast<size_t>(index)]->IsVisible())
        throw UserActionError("cannot switch " + GetPath() + " to page " + std::to_string(index) + ": the page is hidden");
    SetCurrentTab(index);
    AfterUserChange();
}

// A cell may be a copy of the one the grid keeps (taken by value): what is set
// goes to the grid's own cell too, so that the grid finds it.
void GridCell::SetColumnSpan(int span) {
    span_ = span < 1 ? 1 : span;
    grid_->Cell(row_, column_).span_ = span_;
    grid_->NotifyChanged();
}

void GridCell::SetContent(Handle<BaseControl> control) {
    if (!control) return;
    // A control already in the tree (added through a builder) moves into the cell.
    if (BaseControl* parent = control->GetParent()) parent->Take(control.get());
    GridCell& kept = grid_->Cell(row_, column_);
    if (kept.content_ && kept.content_ != control.get()) grid_->Remove(kept.content_);
    kept.content_ = content_ = control.get();
    grid_->Add(control);
}

void GridCell::SetContent(BaseControl* control) {
    if (!control) return;
    Handle<BaseControl> handle;
    if (BaseControl* parent = control->GetParent())
        for (const auto& c : parent->GetChildren())
            if (c.get() == control) handle = c;
    if (!handle) throw std::logic_error("a grid cell takes a control by handle unless it is already in the tree");
    SetContent(handle);
}

Handle<GridControl> GridControl::Create(const CString& name) { return std::make_shared<GridControl>(name); }

void GridControl::Setup(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    NotifyChanged();
}

void GridControl::SetWidthRatio(std::vector<double> ratios) {
    ratios_ = std::move(ratios);
    NotifyChanged();
}

GridCell& GridControl::Cell(int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::out_of_range("grid " + GetPath() + " has no cell (" + std::to_string(row) + ", " +
                                std::to_string(column) + "): it is set up with " + std::to_string(rows_) + " rows and " +
                                std::to_string(columns_) + " columns");
    auto it = cells_.find({row, column});
    if (it == cells_.end()) it = cells_.emplace(std::make_pair(row, column), GridCell(this, row, column)).first;
    return it->second;
}

const GridCell* GridControl::FindCell(const BaseControl* control) const {
    for (const auto& [key, cell] : cells_)
        if (cell.GetContent() == control) return &cell;
    return nullptr;
}

std::vector<const GridCell*> GridControl::GetCells() const {
    std::vector<const GridCell*> out;
    for (const auto& [key, cell] : cells_)
        if (cell.GetContent()) out.push_back(&cell);
    return out;
}

Handle<ToolbarControl> ToolbarControl::Create(const CString& name) { return std::make_shared<ToolbarControl>(name); }

}  // namespace kvpf
