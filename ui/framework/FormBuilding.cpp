#include "ui/framework/FormBuilding.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Text.h"
#include "kavri/host/Units.h"
#include "kavri/win/Guid.h"

#include <cmath>

namespace Kavri::Cam::MW::UI {

kvpf::GridControl* AddGrid(Cam::UI::StrategyFormBuilder& builder, const CString& name, int rows, int columns) {
    kvpf::GridControl* grid = builder.Add(kvpf::GridControl::Create(name), -1);
    grid->Setup(rows, columns);
    return grid;
}

int AddNarrowColumn(kvpf::GridControl& grid) {
    const int column = grid.GetColumnCount();
    grid.Setup(grid.GetRowCount(), column + 1);
    std::vector<double> ratios = grid.GetWidthRatio();
    ratios.resize(static_cast<std::size_t>(column) + 1, 1.0);
    ratios[static_cast<std::size_t>(column)] = 0.0;
    grid.SetWidthRatio(std::move(ratios));
    return column;
}

kvpf::SelectControl* AddSelect(Cam::UI::StrategyFormBuilder& builder, const IntParameterAccessor& parameter,
                               std::function<int()> source) {
    return builder.AddSelect(parameter, std::move(source));
}

kvpf::Image LoadFormIcon(const CString& name, std::vector<int> sizes) {
    return LoadResourceImage(CString(L"KavriCAM\\") + name, std::move(sizes));
}

kvpf::Image LoadResourceImage(const CString& name, std::vector<int> sizes) {
    return kvpf::Image::FromFilePath(Kavri::Images::ResourceManager::Instance().GetImagePath(name), sizes);
}

std::shared_ptr<CSearchFilter> MakeTypeFilter(int objectType) { return std::make_shared<CSearchFilter>(objectType); }

CString TranslateKey(std::wstring_view key) { return Kavri::I18n::Translate(key); }

CString TranslateKey(std::wstring_view prefix, const CString& name) {
    std::wstring key(prefix);
    key += name.str();
    return TranslateKey(key);
}

bool ReturnTrue(IStrategyFormTab&) { return true; }

kvpf::InputControlBase* AsInputControl(kvpf::BaseControl* control) {
    return dynamic_cast<kvpf::InputControlBase*>(control);
}

bool CommitPendingEdit(kvpf::BaseControl*) { return false; }

UniqueIdentifier ParseUuidString(std::string_view text) { return UniqueIdentifier{Kavri::Win::ParseUuidString(text)}; }

void SetPrecisionFromRangeMin(kvpf::NumericInputControl* input) {
    if (!input) return;
    const kvpf::RangeWithUnit& range = input->GetRange();
    if (!range.unit) return;
    const double min = range.min.value_or(0.0);
    const double v = input->GetUnit() ? kvtypes::Unit::Convert(min, range.unit, input->GetUnit()) : min;
    // The small allowance keeps an exact power of ten from rounding down a decade.
    double precision = v > 0 ? std::pow(10.0, std::floor(std::log10(v) + 1e-9)) : 0.0;
    if (precision > 1e-4) precision = 0.0;
    input->SetPrecision(precision);
}

kvpf::RangeWithUnit InputRange(std::optional<double> min, std::optional<double> max, const kvtypes::Unit* unit) {
    kvpf::RangeWithUnit range;
    range.min = min;
    range.max = max;
    range.unit = unit;
    return range;
}

kvpf::ObjectSelectControlButton* AddCopyPartButton(kvpf::ObjectSelectControl& list) {
    kvpf::ObjectSelectControlButton* button = list.AddButton(CString());
    button->SetHintText(TranslateKey(L"KavriCAM:MW.Parameters.CopyPartGeometry"));
    button->SetText(TranslateKey(L"KavriCAM:MW.Buttons.CopyPart"));
    button->SetIcon(kvpf::Image::FromResourceIcon(kCopyPartGeometryIcon, 16));
    return button;
}

kvpf::ObjectSelectControl* AddAllowanceGeometrySelect(Cam::UI::StrategyFormBuilder& builder, Part* part,
                                                      const CString& name) {
    kvpf::ObjectSelectControl* select = builder.Add(kvpf::ObjectSelectControl::Create(name));
    if (part) select->SetSingleObject(part, false);
    select->SetLabel(TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGeometry"));
    select->SetHintText(TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGeometry.Hint"));
    select->SetAllowUserClear(false);
    return select;
}

kvpf::ExpanderControl* AddTitledExpander(Cam::UI::StrategyFormBuilder& builder, const wchar_t* name,
                                         const wchar_t* headerKey) {
    kvpf::ExpanderControl* expander = AddExpander(builder, name);
    expander->SetHeaderText(TranslateKey(headerKey));
    return expander;
}

kvpf::NumericInputControl* WithVariables(kvpf::NumericInputControl* input) {
    input->SetAllowVariable(true);
    return input;
}

kvpf::NumericInputControl* AddInMillimetres(Cam::UI::StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter) {
    return builder.AddPlainNumberInput(parameter, KVUnits::Millimeter);
}

bool SelectedItemHidden(const kvpf::SelectControl* select) {
    const int index = select->GetIndex();
    return index >= 0 && !select->GetItem(index).visible;
}

}  // namespace Kavri::Cam::MW::UI
