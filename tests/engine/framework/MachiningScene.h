#pragma once
// A test document with one machining and the model objects its geometry set
// selects: blocks as bodies, part, stock and fixture over them, a cylinder
// mill as the tool; and the regeneration of a value from the model. Each
// selected object gets a name of its own.

#include "ModelTestSupport.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace Kavri::Cam::MW::Testing {

class MachiningScene : public ::testing::Test {
protected:
    MachiningScene() : machining(doc.AddMachining(std::make_unique<Machining>())) {
        machining.GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType());
    }

    // A box from corner to corner, millimetres.
    CKVBodyRepresentation& Block(const std::string& id, KVM::SSE::Vector3d low, KVM::SSE::Vector3d high) {
        low = low / 1000.0, high = high / 1000.0;
        return AddBody(doc, id, Kavri::Geometry::MakeBox(low, high.x - low.x, high.y - low.y, high.z - low.z));
    }
    template <class T>
    T& Select(const UniqueIdentifier& kind, const std::string& id, std::unique_ptr<T> object,
              std::initializer_list<SelectableObject*> bodies = {}) {
        T& added = AddObject(doc, id + " " + std::to_string(++selected_), std::move(object));
        if constexpr (std::is_base_of_v<ReferencingObject, T>)
            for (SelectableObject* body : bodies) added.AddReferencedObject(body);
        machining.GetGeometrySet().SetModelObject(kind, &added);
        return added;
    }
    Part& SetPart(std::initializer_list<SelectableObject*> bodies) {
        return Select(CommonGeometries::PartKind(), "cam part", std::make_unique<Part>(), bodies);
    }
    Stock& SetStock(SelectableObject* body) {
        return Select(CommonGeometries::StockKind(), "cam stock", std::make_unique<Stock>(), {body});
    }
    Fixture& SetFixture(SelectableObject* body) {
        return Select(CommonGeometries::FixtureKind(), "cam fixture", std::make_unique<Fixture>(), {body});
    }
    void SetTool(double diameterMm) {
        tool = std::make_unique<Tool>();
        tool->SetLogic(std::make_shared<Tools2::CylinderMillLogic>());
        Tools2::CylinderMillLogic::GetParameters(*tool).Diameter.SetValueAs(diameterMm, KVUnits::Millimeter.GetUnit());
        machining.SetToolReference(std::make_unique<DirectToolReference>(tool.get()));
    }
    // Regenerates `value` through the strategy's slot for the member at the
    // end of the path, each group on it taken once.
    bool Regenerate(const IStrategy& strategy, std::initializer_list<const BaseParameterAccessor*> path,
                    BaseValue& value) {
        ParameterFullId id;
        for (const BaseParameterAccessor* accessor : path) id.push_back({accessor->GetParameterUID(), -1});
        StrategyRegenerateContext strategyContext(&machining);
        ValueFromSourceRegenerateContext valueContext(&machining.GetParameters(), id, &value);
        return strategy.RegenerateValueFromSource(strategyContext, valueContext);
    }

    CKvw32Doc doc;
    Machining& machining;
    std::unique_ptr<Tool> tool;

private:
    int selected_ = 0;
};

}  // namespace Kavri::Cam::MW::Testing
