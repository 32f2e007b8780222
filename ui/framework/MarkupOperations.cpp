#include "ui/framework/MarkupOperations.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"

#include <cmath>
#include <memory>
#include <mutex>

namespace Kavri::Cam::MW::UI {
namespace {
using KVM::SSE::Vector3d;

constexpr const wchar_t* kInheritedHint = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.ZInherited.Hint";
// Level of the diagnostic written for a coordinate system without inverse.
constexpr int kDegenerateSystemLogLevel = 3;
constexpr const wchar_t* kNotInheritedHint =
    L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.ZNotInherited.Hint";
}  // namespace

void SetControlValue(bool& updating, kvpf::NumericInputControl* input, double value) {
    if (!input) return;
    UpdatingScope scope(updating);
    if (std::abs(input->GetValue() - value) >= kvpf::kValueTolerance) input->SetValue(value);
}

void ShowQuantity(kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit) {
    if (!input) return;
    // The unit the input shows was chosen when its value was loaded (a length in
    // the document's unit): a quantity of that kind keeps it.
    if (unit && (!input->GetUnit() || input->GetUnit()->GetType() != unit->GetType())) input->SetUnit(unit);
    const double shown = kvtypes::Unit::Convert(input->GetValue(), input->GetUnit(), unit);
    if (std::abs(shown - value) >= kvpf::kValueTolerance) input->SetValue(value, unit);
}

void SetControlValueAndUnit(bool& updating, kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit) {
    UpdatingScope scope(updating);
    ShowQuantity(input, value, unit);
}

void SetInheritedAppearance(bool inherited, kvpf::NumericInputControl* input, int buttonIndex) {
    if (!input) return;
    const bool hasButton = buttonIndex >= 0 && buttonIndex < input->GetAdditionalButtonCount();
    if (inherited) {
        // The number shown stays: as the default, with no value of its own.
        input->SetDefaultValue(input->GetValue(), input->GetUnit());
        input->ClearValue();
    } else {
        // The number shown becomes the input's own before the default goes,
        // so that dropping the default neither moves the value nor writes it.
        if (!input->HasOwnValue() && input->GetDefaultValue()) input->SetValue(input->GetValue());
        input->ClearDefaultValue();
    }
    if (!hasButton) return;
    input->SetAdditionalButtonIcon(buttonIndex, kvpf::Image::FromResourceIcon(inherited ? kInheritedIcon : kNotInheritedIcon, 16));
    input->SetAdditionalButtonToolTip(buttonIndex, TranslateKey(inherited ? kInheritedHint : kNotInheritedHint));
}

bool SetParameterFromSource(const BaseParameterAccessor& parameter, bool fromSource) {
    if (!parameter.IsBound()) return false;
    const BaseValue* stored = parameter.GetStoredValue();
    const auto* calculated = dynamic_cast<const CalculatedValue*>(stored);
    if (!calculated) return false;
    if (calculated->IsFromSource() == fromSource) return true;
    // Written back as a whole value, so that the parameter set sees the change.
    std::unique_ptr<BaseValue> copy = stored->Copy();
    dynamic_cast<CalculatedValue&>(*copy).SetFromSource(fromSource);
    parameter.SetBaseValue(*copy);
    return true;
}

void MarkFromSource(const BaseParameterAccessor& parameter, bool fromSource) {
    if (!parameter.IsBound()) return;
    if (parameter.HasValue()) {
        SetParameterFromSource(parameter, fromSource);
        return;
    }
    const BaseValue* byDefault = parameter.GetValueOrDefault();
    if (!dynamic_cast<const CalculatedValue*>(byDefault)) return;
    std::unique_ptr<BaseValue> copy = byDefault->Copy();
    dynamic_cast<CalculatedValue&>(*copy).SetFromSource(fromSource);
    parameter.SetBaseValue(*copy);
}

bool IsValueFromSource(const BaseParameterAccessor& parameter) {
    if (!parameter.IsBound()) return false;
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

bool IsStoredFromSource(const BaseParameterAccessor& parameter) {
    const auto* stored = dynamic_cast<const CalculatedValue*>(parameter.GetStoredValue());
    return stored && stored->IsFromSource();
}

bool IsValueOrDefaultFromSource(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

std::optional<Vector3d> GetPointOfObject(CKVObject* object) {
    if (!object) return std::nullopt;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object)) return point->GetPoint();
    if (SelectableObject* selectable = object->AsSelectableObject()) {
        Vector3d vertex;
        if (ConverterFunctions::GetVertexPoint(selectable, vertex)) return vertex;
    }
    if (const auto* zone = dynamic_cast<const SafetyZone*>(object)) {
        Vector3d position;
        for (kvmath::CartesianCoord axis : {kvmath::X, kvmath::Y, kvmath::Z}) {
            kvaux::RealParameter value;
            if (!zone->GetBaseProp().GetVarPosition(axis, value)) return zone->GetGeomLCS(false).GetOrigin();
            position[static_cast<size_t>(axis)] = value.GetValueAs(KVUnits::Meter);
        }
        return position;
    }
    return std::nullopt;
}

CKVObject* GetFirstSelectedObject(const kvpf::ObjectSelectControl* select) {
    if (!select || select->GetObjectCount() == 0) return nullptr;
    const GenericObjectInfo* first = select->GetObjectAt(0);
    return first ? first->object : nullptr;
}

int ColorFromRgb(uint32_t rgb) {
    const uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int>(red | (green << 8) | (blue << 16));
}

std::optional<Vector3d> TryGlobalToLocal(const LCSystem2Dto3D* system, const Vector3d& point) {
    if (!system) return point;
    const KVM::SSE::Matrix4d map = system->GetLCSystem().GetMapToGlobal();
    // Unit axes give a determinant of 1; a determinant near 0 (axes parallel
    // or zero) has no usable inverse and would write huge or NaN coordinates.
    constexpr double kMinDeterminant = 1e-12;
    const double determinant = map.Determinant();
    if (std::isfinite(determinant) && std::abs(determinant) >= kMinDeterminant) return map.Inverse().TransformPoint(point);
    static std::mutex mutex;
    static std::optional<KVM::SSE::Matrix4d> logged;
    const std::lock_guard lock(mutex);
    if (!logged || !(*logged == map)) {
        logged = map;
        CString text;
        text.Format(L"The machining coordinate system cannot be inverted (determinant %g): positions keep the values they "
                    L"show. Correct the axes of the coordinate system.",
                    determinant);
        KVLog_WriteW(kDegenerateSystemLogLevel, text.GetString(), text.GetLength());
    }
    return std::nullopt;
}

Vector3d globalToLocal(const LCSystem2Dto3D* system, const Vector3d& point) {
    return TryGlobalToLocal(system, point).value_or(point);
}

Vector3d localToGlobal(const LCSystem2Dto3D* system, const Vector3d& point) {
    if (!system) return point;
    return system->GetLCSystem().GetMapToGlobal().TransformPoint(point);
}

}  // namespace Kavri::Cam::MW::UI
