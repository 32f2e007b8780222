#pragma once
// The writing base of the builders: chooses the class and the rule dataset
// of the product-data object to make (or takes the object to update), walks
// the rule tree creating or reusing linked objects and table rows, lets the
// subclass write values through FillData, and commits everything it changed
// in one batch: all of it or, after any refusal or error, nothing.

#include "pdmlink/rules/IntegrationManager.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kavri::Cam::Pdm {

// A pending link from an owner to a new object of its link group.
struct ObjectLink {
    Kavri::Tarsk::Model::ReferenceObjectPtr owner;
    Kavri::Tarsk::Model::ReferenceObjectPtr linked;
    Kavri::Tarsk::Model::ParameterGroupPtr group;
};

// The rule a run follows: the reference the object lives or is made in, the
// type rule and the dataset's type and parameter rules (pointers into the
// rule set of the run).
struct ChosenRule {
    std::wstring referenceGuid;
    const Types* type = nullptr;
    const AppDataset* dataset = nullptr;
    const std::vector<Types>* types = nullptr;
    const std::vector<Parameters>* params = nullptr;
};

using ClassCandidates = std::vector<std::pair<std::wstring, std::vector<std::wstring>>>;

Kavri::Tarsk::Model::ReferenceObjectPtr makeDatasetObject(const Kavri::Tarsk::Model::ReferenceInfoPtr& reference,
                                                          const Kavri::Tarsk::Model::ClassObjectPtr& cls,
                                                          const Kavri::Tarsk::Model::ReferenceObjectPtr& parent);
// The class of a new object of a link group or a new row of a table of
// several rows: the first candidate that has every sub-group of the node,
// else the one that has the most (a link needs at least one).
Kavri::Tarsk::Model::ClassObjectPtr getClassObject(const Kavri::Tarsk::Model::ParameterGroup& group, const ParamNode& node);
ClassCandidates getChildClasses(const Kavri::Tarsk::Model::ReferenceObjectPtr& parent, bool skipAbstract);
ClassCandidates getRootClasses(const std::wstring& referenceGuid, bool skipAbstract);
std::optional<ChosenRule> findClassAndRuleForUpdate(const Kavri::Tarsk::Model::ReferenceObjectPtr& object,
                                                    const IntegrationRules& rules);
std::optional<ChosenRule> findClassAndRuleForParent(const Kavri::Tarsk::Model::ReferenceObjectPtr& parent,
                                                    const IntegrationRules& rules);
// The group of that identifier (its Guid as text); null when none has it.
Kavri::Tarsk::Model::ParameterGroupPtr FindGroup(const std::vector<Kavri::Tarsk::Model::ParameterGroupPtr>& groups,
                                                 const std::wstring& key);
// Commit the linked objects and attach them, last link first; then the
// changed objects, last first. Each committed object is appended to the
// list. False, after the message, at the first refusal or error.
bool applyChangingLinks(const std::vector<ObjectLink>& links, std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr>& committed);
bool applyChangingObjects(const std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr>& objects,
                          std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr>& committed);

class PdmBuilder : public IntegrationBuilder {
public:
    // Create mode in the reference with that GUID (or id); the caller may
    // set a parent object.
    explicit PdmBuilder(GUID referenceGuid);
    explicit PdmBuilder(int referenceId);
    // Update mode: the object of that id in the reference of that id. When
    // either is not found the builder is in create mode without a reference.
    PdmBuilder(int objectId, int referenceId);

    const Kavri::Tarsk::Model::ReferenceObjectPtr& GetUpdateDatasetObject() const { return updateDatasetObject; }
    void SetParentDatasetObject(Kavri::Tarsk::Model::ReferenceObjectPtr parent) { parentDatasetObject = std::move(parent); }
    // Every object the run committed, in commit order (linked objects, rows,
    // then the root).
    std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr>& GetDatasetObjects() { return datasetObjects; }
    // The object made or updated for the caller once a run succeeded; null
    // before and after a failed run.
    const Kavri::Tarsk::Model::ReferenceObjectPtr& GetRootObject() const { return rootObject; }
    bool GetCreationTry() const { return creationTry; }

    PlmFilter GetPlmFilter() const override;
    bool IsValidType(const AppDataset& dataset, const Types& type) const override;
    bool ProcessRules(const IntegrationRules& rules) override;
    virtual bool FillData(Kavri::Tarsk::Model::ReferenceObjectPtr object, const AppDataset& dataset,
                          const std::vector<Types>& types, const std::vector<Parameters>& params,
                          const std::wstring& uploadFolder) = 0;

private:
    bool Run(const IntegrationRules& rules, std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr>& touched);

    Kavri::Tarsk::Model::ReferenceObjectPtr parentDatasetObject;
    std::vector<Kavri::Tarsk::Model::ReferenceObjectPtr> datasetObjects;
    Kavri::Tarsk::Model::ReferenceObjectPtr updateDatasetObject;
    Kavri::Tarsk::Model::ReferenceInfoPtr referenceInfo;
    bool creationTry = false;
    Kavri::Tarsk::Model::ReferenceObjectPtr rootObject;
};

}  // namespace Kavri::Cam::Pdm
