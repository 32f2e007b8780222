#pragma once
// The one driver every builder runs through, the parameter tree the builders
// walk, and the reading base: a walk over one product-data object, its linked
// objects and table rows, along the rule tree.

#include "pdmlink/plugin/Guids.h"
#include "pdmlink/rules/IntegrationRules.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Cam::Pdm {

class IntegrationManager {
public:
    // Loads the rules the builder's filters ask for, drops the type rules
    // its IsValidType refuses (on a copy: the cached rules stay whole) and
    // answers what its ProcessRules answers. False when not connected or the
    // rules do not load. Errors of loading and of the builder propagate.
    static bool MakeData(IntegrationBuilder& builder);
};

// One node of the rule tree: sub-nodes by parameter-group GUID text, in
// ascending text order, and the rules whose group path ends here. Nodes are
// values; the walks hand copies around, so a subtree can be walked once per
// table row.
struct ParamNode {
    Kavri::Tarsk::Model::ReferenceObjectPtr object;
    std::map<std::wstring, ParamNode> children;
    std::vector<Parameters> params;
};

// The tree of a dataset's parameter rules; a rule without groups has no place.
ParamNode BuildParamTree(const std::vector<Parameters>& params);

// The rules of a dataset less those of the `others` type entries: a rule
// bound to such an entry's product-data class or CAM type, and to none of the
// `own` entries, belongs to it.
std::vector<Parameters> RulesOfType(const std::vector<Parameters>& params, const std::vector<Types>& others,
                                    const std::vector<Types>& own);

// Shows a failed step in the host's message box: the translation of
// "KavriCAM:PDM.Message." + name, then "\n\n" and the error's text when one
// was raised.
void ShowPdmMessage(std::wstring_view name, const std::optional<std::string>& error = std::nullopt);

// Whether the object shows the tag: true for an empty tag parameter or no
// object; false when the parameter is missing, its GUID text is malformed or
// the lookup fails.
bool HasTagValue(const Kavri::Tarsk::Model::ReferenceObjectPtr& object, const std::wstring& tagParam,
                 const std::wstring& tagValue);

// The one entry of a product-data filter for an object: its reference's
// description GUID text and its class GUID text; empty without either.
PlmFilter PlmFilterOf(const Kavri::Tarsk::Model::ReferenceObjectPtr& object);

class AppBuilder : public IntegrationBuilder {
public:
    explicit AppBuilder(Kavri::Tarsk::Model::ReferenceObjectPtr object) : datasetObject(std::move(object)) {}
    // The object found by its GUID in the reference of that GUID; null when
    // not connected or either is not found.
    AppBuilder(GUID objectGuid, GUID referenceGuid);
    // The same by the ids of a link.
    AppBuilder(int objectId, int referenceId);
    AppBuilder(const AppBuilder&) = default;
    AppBuilder& operator=(const AppBuilder&) = default;

    const Kavri::Tarsk::Model::ReferenceObjectPtr& GetDatasetObject() const { return datasetObject; }
    bool GetCreationTry() const { return creationTry; }
    void SetCreationTry(bool value) { creationTry = value; }

    PlmFilter GetPlmFilter() const override;
    bool IsValidType(const AppDataset& dataset, const Types& type) const override;
    // Walks the first dataset that has type and parameter rules over the
    // object, breadth first, calling FillData for every node reached.
    bool ProcessRules(const IntegrationRules& rules) override;
    virtual bool FillData(Kavri::Tarsk::Model::ReferenceObjectPtr object, const AppDataset& dataset,
                          const std::vector<Types>& types, const std::vector<Parameters>& params,
                          const std::wstring& uploadFolder) = 0;

private:
    Kavri::Tarsk::Model::ReferenceObjectPtr datasetObject;
    bool creationTry = false;
};

}  // namespace Kavri::Cam::Pdm
