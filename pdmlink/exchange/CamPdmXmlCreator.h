#pragma once
// Describes a CAM object, and on request its subtree, as the XML document of
// the product-data objects the integration rules would make of it: reference,
// class, values, linked objects and table rows. It reads the product-data
// catalogue and changes nothing on either side. The drag of a CAM object out
// of the CAM tree carries this text.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/rules/IntegrationManager.h"

#include "kavri/host/Xml.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Kavri::Cam::Pdm {

// Thrown while the description is made when a CAM value holds a character
// that XML cannot carry; says which value and which character.
struct UncarriedValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CamPdmXmlCreator : public IntegrationBuilder {
public:
    using Value = std::variant<std::wstring, double, int32_t, bool>;

    // One product-data object to be written.
    struct NodeObject {
        std::wstring referenceGuid;
        std::wstring classGuid;
        std::vector<std::pair<std::wstring, Value>> values;   // parameter GUID text, value
        std::wstring tableKey;                                // the table group's GUID text for a row
        std::vector<std::pair<std::wstring, std::shared_ptr<NodeObject>>> children;  // link GUID text, object
    };

    explicit CamPdmXmlCreator(CamObjectRef object);

    void SetRecursive(bool value) { recursive = value; }
    // The document's root element as text; empty when there is none.
    std::wstring GetXmlValue() const;

    AppFilter GetAppFilter() const override;
    PlmFilter GetPlmFilter() const override { return {}; }
    bool IsValidType(const AppDataset&, const Types&) const override { return true; }
    // True when at least one object was written.
    bool ProcessRules(const IntegrationRules& rules) override;
    // Fills the CAM values of the rows into the object; true when one was
    // written. Throws UncarriedValue for a text XML cannot carry.
    bool FillData(const std::shared_ptr<NodeObject>& object, const AppDataset& dataset, const std::vector<Types>& types,
                  const std::vector<Parameters>& params, const std::wstring& uploadFolder);

private:
    bool WriteObject(const std::shared_ptr<NodeObject>& root);
    void CreateChildren();

    CamObjectRef object;
    std::shared_ptr<kvaux::xml::Document> document;
    bool recursive = false;
};

}  // namespace Kavri::Cam::Pdm
