#include "pdmlink/exchange/PdmCamComparator.h"

#include "pdmlink/exchange/CamValues.h"
#include "pdmlink/model/CamConsts.h"
#include "pdmlink/plugin/Uri.h"

#include "kavri/pdm/Core.h"
#include "kavri/pdm/Objects.h"

#include <set>

namespace Kavri::Cam::Pdm {

namespace Model = Kavri::Tarsk::Model;

namespace {

void DeleteValue(BaseValue* value) { delete value; }
void KeepValue(BaseValue*) {}

PdmCamComparator::OwnedValue Own(std::unique_ptr<BaseValue> value) {
    return PdmCamComparator::OwnedValue(value.release(), &DeleteValue);
}

bool IsComparableKind(ValueKind kind) {
    return kind == ValueKind::Bool || kind == ValueKind::Int || kind == ValueKind::Double || kind == ValueKind::String;
}

}  // namespace

Model::ParameterValuePtr FindPdmValue(const Model::ReferenceObjectPtr& object, const std::wstring& parameter) {
    const auto guid = Model::Guid::TryParse(parameter);
    if (!guid || !object) return nullptr;
    return object->ParameterValues().GetParameter(*guid);
}

AppFilter CamObjectAppFilter(const CamObjectRef& object) {
    AppTypeSet types;
    if (!CamObjectManager::IsNull(object)) {
        const std::wstring type = CamObjectManager(object).GetAppType();
        if (!type.empty()) {
            types.insert({type, AppDataType::Object});
            for (const auto& [generic, family] : CamObjectManager::GetGenericCamTypes())
                if (family.first.count(type)) types.insert({std::wstring(generic), AppDataType::Object});
        }
    }
    return AppFilter{{std::wstring(CamConsts::IntegrationInfo::AppCode), std::move(types)}};
}

std::wstring ResolveAppType(const Model::ReferenceObjectPtr& object, const Types& type,
                            const std::vector<Parameters>& params) {
    if (!CamObjectManager::IsGenericAppType(type.appType)) return type.appType;
    const std::wstring_view key = CamObjectManager::GetAppTypeParam(type.appType);
    if (!object || key.empty()) return {};
    for (const auto& row : params) {
        if (row.appParam != key) continue;
        try {
            const auto value = FindPdmValue(object, row.plmParam);
            return value ? value->ToString() : std::wstring();
        } catch (const Model::PdmException&) {
            return {};
        }
    }
    return {};
}

PdmCamComparator::PdmCamComparator(CamObjectRef object)
    : AppBuilder(Model::ReferenceObjectPtr()), object(std::move(object)) {}

PdmCamComparator::PdmCamComparator(GUID objectGuid, GUID referenceGuid, CamObjectRef object)
    : AppBuilder(objectGuid, referenceGuid), object(std::move(object)) {}

PdmCamComparator::PdmCamComparator(int objectId, int referenceId, CamObjectRef object)
    : AppBuilder(objectId, referenceId), object(std::move(object)) {}

std::wstring PdmCamComparator::GetUri() const {
    return GetDatasetObject() ? getPdmUri(GetDatasetObject()) : std::wstring();
}

AppFilter PdmCamComparator::GetAppFilter() const { return CamObjectAppFilter(object); }

bool PdmCamComparator::ProcessRules(const IntegrationRules& rules) {
    if (GetDatasetObject()) {
        // The type is told from all rows of the dataset: the row naming a
        // generic type's kind sits in one group only, while every group's
        // node comes here with its own rows.
        walkedRules = &rules;
        const bool result = AppBuilder::ProcessRules(rules);
        walkedRules = nullptr;
        return result;
    }

    different = true;
    if (CamObjectManager::IsNull(object)) return false;
    const CamObjectManager manager(object);
    std::set<std::wstring> taken;
    for (const auto& [dataset, types] : rules.GetTypes()) {
        const auto found = rules.GetParams().find(dataset);
        if (found == rules.GetParams().end() || found->second.empty()) continue;
        for (const auto& row : found->second) {
            if (row.appParamType != ObjectParamType || taken.count(row.appParam)) continue;
            auto value = manager.GetValue(row.appParam);
            if (!value || !IsComparableKind(value->GetKind())) continue;
            taken.insert(row.appParam);
            parameters.push_back({row.paramName, row.appParam, std::move(value), OwnedValue(nullptr, &KeepValue)});
        }
    }
    return !parameters.empty();
}

bool PdmCamComparator::FillData(Model::ReferenceObjectPtr pdmObject, const AppDataset& dataset, const std::vector<Types>& types,
                                const std::vector<Parameters>& params, const std::wstring&) {
    if (CamObjectManager::IsNull(object) || types.empty() || !pdmObject) return false;
    if (pdmObject == GetDatasetObject()) {
        const std::wstring own = CamObjectManager(object).GetAppType();
        const std::vector<Parameters>* allRows = &params;
        if (walkedRules) {
            const auto found = walkedRules->GetParams().find(dataset);
            if (found != walkedRules->GetParams().end()) allRows = &found->second;
        }
        typeMatches = false;
        for (const auto& type : types)
            if (!own.empty() && ResolveAppType(pdmObject, type, *allRows) == own) typeMatches = true;
    }
    if (!typeMatches) return false;
    for (const auto& row : params) {
        try {
            CompareRow(pdmObject, row);
        } catch (const Model::PdmException&) {
            // A value the store cannot give leaves its row out.
        }
    }
    return !parameters.empty();
}

void PdmCamComparator::CompareRow(const Model::ReferenceObjectPtr& pdmObject, const Parameters& row) {
    if (row.appParamType != ObjectParamType) return;
    const auto pdmValue = FindPdmValue(pdmObject, row.plmParam);
    if (!pdmValue) return;
    if (!HasTagValue(pdmObject, row.plmTagParam, row.plmTagValue)) return;
    const CamObjectManager manager(object);
    if (manager.GetAppType().empty()) return;
    auto camValue = manager.GetValue(row.appParam);
    if (!camValue) return;

    std::unique_ptr<BaseValue> built;
    bool differs = false;
    switch (camValue->GetKind()) {
    case ValueKind::String:
        built = std::make_unique<StringValue>(pdmValue->ToString());
        differs = !IsEqualCamBaseValue(camValue.get(), built.get());
        break;
    case ValueKind::Int:
        built = std::make_unique<IntValue>(pdmValue->ToInt32());
        differs = !IsEqualCamBaseValue(camValue.get(), built.get());
        break;
    case ValueKind::Bool:
        built = std::make_unique<BoolValue>(pdmValue->ToBoolean());
        differs = !IsEqualCamBaseValue(camValue.get(), built.get());
        break;
    case ValueKind::Double: {
        const auto* cam = static_cast<const DoubleValue*>(camValue.get());
        const kvtypes::Unit* camUnit = cam->GetUnit();
        const kvtypes::Unit* pdmUnit = FromPdmUnit(pdmValue->ParameterInfo() ? pdmValue->ParameterInfo()->Unit() : nullptr);
        const double number = pdmValue->ToDouble();
        if (camUnit && pdmUnit && camUnit->GetType() == pdmUnit->GetType()) {
            built = std::make_unique<DoubleValue>(kvtypes::Unit::Convert(number, pdmUnit, camUnit), camUnit);
            differs = !IsEqualCamBaseValue(camValue.get(), built.get());
        } else if (camUnit && pdmUnit) {
            built = std::make_unique<DoubleValue>(number, pdmUnit);
            differs = true;
        } else {
            // Without both units nothing says how the numbers relate: only the
            // same number is the same value.
            built = camUnit ? std::make_unique<DoubleValue>(number, camUnit) : std::make_unique<DoubleValue>(number);
            differs = number != cam->GetValue();
        }
        break;
    }
    default:
        return;
    }
    if (differs) different = true;
    parameters.push_back({row.paramName, row.appParam, std::move(camValue), Own(std::move(built))});
}

}  // namespace Kavri::Cam::Pdm
