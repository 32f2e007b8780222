#pragma once
// The parameter groups the hole-making strategies share: the head of every
// hole strategy group (depth and bottom modes, pause, cut tolerance, tool
// point contact), one drilling hole, the drilling geometry page, the drilling
// auxiliary page and a small lead-in group.

#include "engine/parameters/MachiningParametersAccessorT.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/holemaking/HoleMakingEnums.h"
#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/shared/GougeCollisionControlParametersAccessor.h"
#include "engine/parameters/shared/HoleMakingEntryAndExitBaseParametersAccessor.h"
#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

#include <vector>

namespace Kavri::Cam::MW::HoleMaking {

// What a hole's reference may hold: a point (107, 23), offered by default, or
// a body's face, edge or vertex (174): the hole lists store the wall, cone,
// circle or thread face that was picked, and a saved document holding one
// must load again.
inline const std::vector<int> kHoleReferenceTypes{107, 23, 174};

// The strategy groups of centering, drilling, reaming, thread tapping and
// thread milling take these five over as their head.
struct BaseHoleDrillingStrategyParametersAccessor {
    IntParameterAccessor HoleDepth;   // HoleDepthType
    IntParameterAccessor HoleBottom;  // HoleBottom
    DoubleParameterAccessor PauseTime;
    DoubleParameterAccessor CutTolerance;
    IntParameterAccessor ToolPointContact;
    Parameters* m_parameters;

    explicit BaseHoleDrillingStrategyParametersAccessor(Parameters* p)
        : BaseHoleDrillingStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit BaseHoleDrillingStrategyParametersAccessor(DescriptorBinder&& b)
        : HoleDepth(b.Next<IntParameterAccessor>(L"HoleDepth")),
          HoleBottom(b.Next<IntParameterAccessor>(L"HoleBottom")),
          PauseTime(b.Next<DoubleParameterAccessor>(L"PauseTime")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")),
          m_parameters(b.Finish()) {}
};

// One hole: the picked point or hole object, its diameter and depth, and the
// start coordinates the strategy fills in.
struct DrillingPointParametersAccessor {
    ModelRefParameterAccessor Point;
    DoubleParameterAccessor Diameter;
    DoubleParameterAccessor Depth;
    DoubleParameterAccessor FromX;
    DoubleParameterAccessor FromY;
    DoubleParameterAccessor FromZ;
    Parameters* m_parameters;

    explicit DrillingPointParametersAccessor(Parameters* p)
        : DrillingPointParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit DrillingPointParametersAccessor(DescriptorBinder&& b)
        : Point(b.Next<ModelRefParameterAccessor>(L"Point")),
          Diameter(b.Next<DoubleParameterAccessor>(L"Diameter")),
          Depth(b.Next<DoubleParameterAccessor>(L"Depth")),
          FromX(b.Next<DoubleParameterAccessor>(L"FromX")),
          FromY(b.Next<DoubleParameterAccessor>(L"FromY")),
          FromZ(b.Next<DoubleParameterAccessor>(L"FromZ")),
          m_parameters(b.Finish()) {}
};

// The geometry page of drilling, reaming, centering and countersink.
struct HoleDrillingGeometryParametersAccessor : GougeCollisionControlParametersAccessor {
    AggregateCollectionParameterAccessorT<DrillingPointParametersAccessor> Holes;
    BoolParameterAccessor UseFixture;
    DoubleParameterAccessor SafeGap;

    explicit HoleDrillingGeometryParametersAccessor(Parameters* p)
        : HoleDrillingGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleDrillingGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GougeCollisionControlParametersAccessor(p),
          Holes(b.Next<AggregateCollectionParameterAccessorT<DrillingPointParametersAccessor>>(L"Holes")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")) {
        b.Finish();
    }
};

// The auxiliary page of every hole strategy: entry and exit, transitions,
// leads and movement levels. Each page derives its own accessor from this and
// keeps its group name, GUIDs and version in its own unit.
struct HoleMakingAuxiliaryTransformationParameters {
    AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor> Transition;
    AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> LeadInOut;
    AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    Parameters* m_parameters;

    struct Ids {
        const wchar_t* group;
        const wchar_t* entryAndExit;
        const wchar_t* transition;
        const wchar_t* leadInOut;
        const wchar_t* movementLevel;
    };
    static GroupSpec Spec(const wchar_t* name, const Ids& ids, const wchar_t* keyPrefix) {
        return GroupSpec(name, ids.group,
            {GroupParam(ids.entryAndExit, L"EntryAndExit", &EntryAndExitBaseParametersAccessor::GetType).NoHint(),
             GroupParam(ids.transition, L"Transition", &AuxiliaryTransitionParametersAccessor::GetType).NoHint(),
             GroupParam(ids.leadInOut, L"LeadInOut", &AuxiliaryLeadInOutParametersAccessor::GetType).NoHint(),
             GroupParam(ids.movementLevel, L"MovementLevel", &AuxiliaryMovementLevelParametersAccessor::GetType).NoHint()})
            .KeyPrefix(keyPrefix);
    }
    // The versions of the nested groups, for the page's GetVersion.
    static uint32_t NestedVersions() {
        return EntryAndExitBaseParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion() +
               AuxiliaryLeadInOutParametersAccessor::GetVersion() + AuxiliaryMovementLevelParametersAccessor::GetVersion();
    }

protected:
    explicit HoleMakingAuxiliaryTransformationParameters(DescriptorBinder&& b)
        : EntryAndExit(b.Next<AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          Transition(b.Next<AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          LeadInOut(b.Next<AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor>>(L"LeadInOut")),
          MovementLevel(b.Next<AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          m_parameters(b.Finish()) {}
};

// The auxiliary page of drilling, centering, counterbore and countersink.
struct HoleDrillingAuxiliaryTransformationParametersAccessor : HoleMakingAuxiliaryTransformationParameters {
    explicit HoleDrillingAuxiliaryTransformationParametersAccessor(Parameters* p)
        : HoleMakingAuxiliaryTransformationParameters(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The top group of a hole strategy: its geometry, its strategy, the hole-making
// regime and its auxiliary page.
template <class GeometryGroup, class StrategyGroup, class AuxiliaryTransformationGroup>
using HoleMakingParametersAccessorT =
    MachiningParametersAccessorT<GeometryGroup, StrategyGroup, HoleMakingMachiningFitsParametersAccessor,
                                 AuxiliaryTransformationGroup>;

// A lead-in of a type and a length; no strategy type nests it.
struct HoleMakingLeadInBaseParametersAccessor {
    IntParameterAccessor Type;  // LeadInOutType
    DoubleParameterAccessor Length;
    Parameters* m_parameters;

    explicit HoleMakingLeadInBaseParametersAccessor(Parameters* p)
        : HoleMakingLeadInBaseParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleMakingLeadInBaseParametersAccessor(DescriptorBinder&& b)
        : Type(b.Next<IntParameterAccessor>(L"Type")),
          Length(b.Next<DoubleParameterAccessor>(L"Length")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::HoleMaking
