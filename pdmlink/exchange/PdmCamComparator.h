#pragma once
// Compares one CAM object with its linked product-data object, parameter by
// parameter under the integration rules, changing neither side. Without a
// product-data object it lists the CAM values the rules would transfer and
// counts as different.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/plugin/Guids.h"
#include "pdmlink/rules/IntegrationManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Kavri::Cam::Pdm {

class PdmCamComparator : public AppBuilder {
public:
    using OwnedValue = std::unique_ptr<BaseValue, void (*)(BaseValue*)>;

    struct Parameter {
        std::wstring name;
        std::wstring key;
        OwnedValue camValue;
        OwnedValue pdmValue;  // null when there is no product-data object
    };

    explicit PdmCamComparator(CamObjectRef object);
    PdmCamComparator(GUID objectGuid, GUID referenceGuid, CamObjectRef object);
    PdmCamComparator(int objectId, int referenceId, CamObjectRef object);
    PdmCamComparator(PdmCamComparator&&) = default;
    PdmCamComparator& operator=(PdmCamComparator&&) = default;

    bool IsDifferent() const { return different; }
    std::vector<Parameter>& GetParameters() { return parameters; }
    // The link text of the product-data object; empty without one.
    std::wstring GetUri() const;

    AppFilter GetAppFilter() const override;
    bool ProcessRules(const IntegrationRules& rules) override;
    bool FillData(Kavri::Tarsk::Model::ReferenceObjectPtr object, const AppDataset& dataset,
                  const std::vector<Types>& types, const std::vector<Parameters>& params,
                  const std::wstring& uploadFolder) override;

private:
    void CompareRow(const Kavri::Tarsk::Model::ReferenceObjectPtr& object, const Parameters& row);

    CamObjectRef object;
    std::vector<Parameter> parameters;
    bool different = false;
    bool typeMatches = false;
    const IntegrationRules* walkedRules = nullptr;  // during ProcessRules only
};

// The CAM type and every generic type whose family holds it, under the
// application code; an empty set for an empty object.
AppFilter CamObjectAppFilter(const CamObjectRef& object);

// The CAM type a product-data object stands for under a type rule: the rule's
// type, or for a generic type the text of the product-data parameter that the
// rows map to the generic type's discriminating CAM parameter (empty when
// that row or parameter is missing).
// The object's value of the parameter of that GUID text; null when the text
// is no GUID or the object's class has no such parameter.
Kavri::Tarsk::Model::ParameterValuePtr FindPdmValue(const Kavri::Tarsk::Model::ReferenceObjectPtr& object,
                                                    const std::wstring& parameter);

std::wstring ResolveAppType(const Kavri::Tarsk::Model::ReferenceObjectPtr& object, const Types& type,
                            const std::vector<Parameters>& params);

}  // namespace Kavri::Cam::Pdm
