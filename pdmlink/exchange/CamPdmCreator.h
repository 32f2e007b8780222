#pragma once
// Writes a CAM object, and on request its subtree, into the product-data
// system under the integration rules. A stock, part, fixture or tool that
// several CAM parents share becomes one object with several parents where the
// reference allows it. Nothing in the CAM document changes.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/plugin/Guids.h"
#include "pdmlink/rules/PdmBuilder.h"

#include <string>
#include <vector>

namespace Kavri::Cam::Pdm {

class CamPdmCreator : public PdmBuilder {
public:
    // Create mode in the reference of that GUID (or id).
    CamPdmCreator(CamObjectRef object, GUID referenceGuid);
    CamPdmCreator(CamObjectRef object, int referenceId);
    // Update mode: the object a link names.
    CamPdmCreator(CamObjectRef object, int objectId, int referenceId);

    void SetRecursive(bool value) { recursive = value; }

    AppFilter GetAppFilter() const override;
    bool ProcessRules(const IntegrationRules& rules) override;
    bool FillData(Kavri::Tarsk::Model::ReferenceObjectPtr object, const AppDataset& dataset,
                  const std::vector<Types>& types, const std::vector<Parameters>& params,
                  const std::wstring& uploadFolder) override;

private:
    void CreateChildren();
    void UpdateChildren();

    CamObjectRef object;
    bool recursive = false;
};

// The catalogue entry of the reference that holds the object (its reference's
// description group's entry); null when any step is missing.
Kavri::Tarsk::Model::ReferenceInfoPtr HoldingReference(const Kavri::Tarsk::Model::ReferenceObjectPtr& object);

}  // namespace Kavri::Cam::Pdm
