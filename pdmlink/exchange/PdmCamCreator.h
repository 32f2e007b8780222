#pragma once
// Reading the product-data side for the CAM document: PdmCamCreator makes a
// CAM object from a product-data object (or refreshes a linked one from it),
// on request with the hierarchy below; PdmCamFilterCreator builds the search
// that finds the product-data objects whose class, tag and values match a
// CAM object.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/plugin/Guids.h"
#include "pdmlink/rules/IntegrationManager.h"

#include "kavri/host/DragDrop.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::Pdm {

// The folder nodes of the CAM tree an object is dropped onto when there is
// no parent object.
using Kavri::Cam::UI::DragSpecialNode;
using enum Kavri::Cam::UI::DragSpecialNode;

class PdmCamCreator : public AppBuilder {
public:
    // Create mode for an object already loaded (the walks use it).
    PdmCamCreator(Kavri::Tarsk::Model::ReferenceObjectPtr object, CKvw32Doc* document, CamObjectRef parent);
    // Create mode for the object of that GUID in the reference of that GUID,
    // under a parent object or at a folder node of the CAM tree.
    PdmCamCreator(GUID objectGuid, GUID referenceGuid, CKvw32Doc* document, CamObjectRef parent);
    PdmCamCreator(GUID objectGuid, GUID referenceGuid, CKvw32Doc* document, DragSpecialNode node);
    // Update mode: the target is refreshed from the object its link names.
    PdmCamCreator(int objectId, int referenceId, CamObjectRef target);

    void SetRecursive(bool value) { recursive = value; }
    // The target; after a successful create, the new CAM object.
    CamObjectRef& GetCamObject() { return target; }

    AppFilter GetAppFilter() const override;
    bool ProcessRules(const IntegrationRules& rules) override;
    bool FillData(Kavri::Tarsk::Model::ReferenceObjectPtr object, const AppDataset& dataset,
                  const std::vector<Types>& types, const std::vector<Parameters>& params,
                  const std::wstring& uploadFolder) override;

private:
    std::wstring NewObjectType(const AppDataset& dataset, const std::vector<Types>& types) const;
    void CreateChildren();
    void UpdateChildren();

    CamObjectRef target;
    CKvw32Doc* document = nullptr;
    CamObjectRef parent;
    DragSpecialNode specialNode = DragSpecialNodeNone;
    bool recursive = false;
    const IntegrationRules* walkedRules = nullptr;  // during ProcessRules only
};

class PdmCamFilterCreator : public IntegrationBuilder {
public:
    PdmCamFilterCreator(CamObjectRef object, GUID referenceGuid, std::unordered_set<std::wstring> parameterKeys);

    AppFilter GetAppFilter() const override;
    PlmFilter GetPlmFilter() const override { return {}; }
    bool IsValidType(const AppDataset&, const Types&) const override { return true; }
    // True when a filter was built.
    bool ProcessRules(const IntegrationRules& rules) override;
    // The filter's text form, empty until built.
    const std::wstring& GetFilter() const { return filter; }

private:
    CamObjectRef object;
    GUID referenceGuid;
    std::wstring filter;
    std::unordered_set<std::wstring> parameterKeys;
};

// Whether the reference holds no CAM object: a null host object, an empty
// view of a tool's part, or an element reference without element.
bool IsEmptyCamObject(const CamObjectRef& ref);

}  // namespace Kavri::Cam::Pdm
