#pragma once
// Hole-making test fixtures: a document with one machining typed for a hole
// strategy, its model objects (blocks as part, stock or fixture, a machine
// coordinate system, a safety zone, hole points) and its tool; test
// strategies shaped like the drilling family, one per regime column.

#include "ModelTestSupport.h"

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/ValidityChecker.h"

#include <memory>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::Testing {

// The drilling family's strategy head plus the drilling type.
struct TestHoleStrategyParametersAccessor : HoleMaking::BaseHoleDrillingStrategyParametersAccessor {
    IntParameterAccessor Type;  // Common 0, BreakingChips 1, FullOutput 2
    explicit TestHoleStrategyParametersAccessor(Parameters* p)
        : TestHoleStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestHoleStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p), Type(b.Next<IntParameterAccessor>(L"Type")) {
        b.Finish();
    }
};

struct TestHoleParametersAccessor {
    AggregateParameterAccessorT<HoleMaking::HoleDrillingGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<TestHoleStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<HoleMaking::HoleMakingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<HoleMaking::HoleDrillingAuxiliaryTransformationParametersAccessor> AuxiliaryTransformation;
    Parameters* m_parameters;
    explicit TestHoleParametersAccessor(Parameters* p) : TestHoleParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TestHoleParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<decltype(Geometry)>(L"Geometry")),
          Strategy(b.Next<decltype(Strategy)>(L"Strategy")),
          MachiningRegimes(b.Next<decltype(MachiningRegimes)>(L"MachiningRegimes")),
          AuxiliaryTransformation(b.Next<decltype(AuxiliaryTransformation)>(L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

// One test strategy per regime column (thread milling has its own class).
template <HoleMaking::HoleRegimeColumn Column>
class TestHoleStrategy : public BaseMwStrategyT<TestHoleParametersAccessor, CamCommandId::CamCommandId(35)> {};

using TestCentering = TestHoleStrategy<HoleMaking::HoleRegimeColumn::Centering>;
using TestCounterbore = TestHoleStrategy<HoleMaking::HoleRegimeColumn::Counterbore>;
using TestCountersink = TestHoleStrategy<HoleMaking::HoleRegimeColumn::Countersink>;
using TestDrilling = TestHoleStrategy<HoleMaking::HoleRegimeColumn::Drilling>;
using TestReaming = TestHoleStrategy<HoleMaking::HoleRegimeColumn::Reaming>;
using TestTapping = TestHoleStrategy<HoleMaking::HoleRegimeColumn::ThreadTapping>;

inline DoubleValue Mm(double v) { return DoubleValue(v, KVUnits::Millimeter.GetUnit()); }
inline double InMm(const DoubleValue& v) { return v.GetValueAs(KVUnits::Millimeter.GetUnit()); }

struct HoleScene {
    CKvw32Doc doc;
    Machining machining;
    std::unique_ptr<Tool> tool;

    HoleScene() {
        machining.SetDocument(&doc);
        machining.GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType(), false);
    }
    ~HoleScene() { machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }

    template <class S>
    auto Type() {
        machining.GetParameters().SetType(decltype(S::GetParameters(machining))::GetType(), true);
        return S::GetParameters(machining);
    }
    // A block of the given corners in millimetres.
    CKVBodyRepresentation& Block(const std::string& id, KVM::SSE::Vector3d low, KVM::SSE::Vector3d high) {
        low = low / 1000.0, high = high / 1000.0;
        return AddBody(doc, id, Kavri::Geometry::MakeBox(low, high.x - low.x, high.y - low.y, high.z - low.z));
    }
    template <class T>
    T& Select(const UniqueIdentifier& kind, const std::string& id, std::unique_ptr<T> object,
              SelectableObject* body = nullptr) {
        T& added = AddObject(doc, id, std::move(object));
        if constexpr (std::is_base_of_v<ReferencingObject, T>)
            if (body) added.AddReferencedObject(body);
        machining.GetGeometrySet().SetModelObject(kind, &added);
        return added;
    }
    Part& SetPart(SelectableObject* body) { return Select(CommonGeometries::PartKind(), "cam part", std::make_unique<Part>(), body); }
    Fixture& SetFixture(SelectableObject* body) {
        return Select(CommonGeometries::FixtureKind(), "cam fixture", std::make_unique<Fixture>(), body);
    }
    MCS& SetMcs(const LCSystem& lcs) { return Select(CommonGeometries::McsKind(), "cam mcs", std::make_unique<MCS>(lcs)); }
    SafetyZone& SetPlaneZone(double zMm) {
        return Select(CommonGeometries::SafetyZoneKind(), "cam zone",
                      std::make_unique<SafetyZone>(SafetyZoneType::Plane,
                                                   LCSystem({0, 0, zMm / 1000.0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    }
    Point2Dto3D& AddPoint(const std::string& id, KVM::SSE::Vector3d mm) {
        return AddObject(doc, id, std::make_unique<Point2Dto3D>(mm / 1000.0));
    }
    ModelReference Ref(const SelectableObject* object) { return doc.ReferenceOf(object); }
    // Appends a hole at the point with its diameter and depth.
    template <class HoleList>
    void AddHole(HoleList& holes, const SelectableObject* point, double diameterMm = 10, double depthMm = 10) {
        holes.AddNew();
        auto hole = holes.GetAt(holes.GetCount() - 1);
        if (point) hole->Point.SetValue(Ref(point));
        hole->Diameter.SetValue(Mm(diameterMm));
        hole->Depth.SetValue(Mm(depthMm));
    }
    Tool& SetTool(std::unique_ptr<Tool> made) {
        tool = std::move(made);
        machining.SetToolReference(std::make_unique<DirectToolReference>(tool.get()));
        return *tool;
    }
    Tool& SetMill(double diameterMm, int teeth = 0) {
        auto t = std::make_unique<Tool>();
        t->SetLogic(std::make_shared<Tools2::CylinderMillLogic>());
        auto p = Tools2::CylinderMillLogic::GetParameters(*t);
        p.Diameter.SetValueAs(diameterMm, KVUnits::Millimeter);
        if (teeth) p.Teeth.SetValue(teeth);
        return SetTool(std::move(t));
    }
    // A thread mill: kind 0 (single turn) or 1 (multi turn), diameter in mm.
    Tools2::ThreadMillParametersAccessor SetThreadMill(int kind, double diameterMm = 8) {
        auto t = std::make_unique<Tool>();
        t->SetLogic(std::make_shared<Tools2::ThreadMillLogic>());
        Tool& added = SetTool(std::move(t));
        auto p = Tools2::ThreadMillLogic::GetParameters(added);
        p.TurnKind.SetValue(kind);
        p.Diameter.SetValueAs(diameterMm, KVUnits::Millimeter);
        return p;
    }
    void NoTool() { machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr)); tool.reset(); }
};

// A tool of the given logic set on the scene's machining, its parameters
// filled by `fill`.
template <class Logic, class Fill>
Tool& SetToolOf(HoleScene& scene, Fill fill) {
    auto t = std::make_unique<Tool>();
    t->SetLogic(std::make_shared<Logic>());
    Tool& added = scene.SetTool(std::move(t));
    fill(Logic::GetParameters(added));
    return added;
}

// The texts of a validation's messages, and whether one of them holds `part`.
inline std::vector<std::string> Texts(const Auxiliary::BaseValidityChecker& checker) {
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) texts.push_back(message.text.ToUtf8());
    return texts;
}
inline bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace Kavri::Cam::MW::Testing

namespace Kavri::Cam::MW::HoleMaking {

template <HoleRegimeColumn Column>
struct HoleStrategyTraits<Testing::TestHoleStrategy<Column>> {
    using Root = Testing::TestHoleParametersAccessor;
    static constexpr HoleRegimeColumn kRegimeColumn = Column;
    static constexpr bool kHasSafeGap = true;
    static auto& Holes(HoleDrillingGeometryParametersAccessor& geometry) { return geometry.Holes; }
    static int HoleBottom(Root& root) { return root.Strategy.Get()->HoleBottom.GetValue(); }
    static int DrillingType(Root& root) { return root.Strategy.Get()->Type.GetValue(); }
};

}  // namespace Kavri::Cam::MW::HoleMaking
