#pragma once
// What the milling templates (the regime checker and the auxiliary default
// getter) need to know of a milling strategy S besides its parameter tree.
//
// Every milling strategy's top-level group (S::GetParameters(Machining&))
// has the nested groups "Geometry", "Strategy", "MachiningRegimes" and an
// auxiliary-transformation group, whose members "EntryAndExit",
// "MovementLevel", "Transition" and "ExtLeadInOut" the templates read by
// name, as they read the members of the geometry group that the flags below
// allow. A strategy tells the rest in a specialization of
// MillingStrategyTraits<S>:
//
//   using Root = <the top-level group accessor>;
//   static constexpr RegimeColumn kRegimeColumn;        which regime rules apply
//   static constexpr SubStrategyKind kSubStrategy;      how its sub-strategy reads
//   static constexpr StockExpansionKind kStockExpansion;
//   static constexpr bool kHasStockSwitch;              the geometry group's UseStock counts
//   static constexpr bool kHasPartAllowance;            PartAllowance and the offsets count
//   static constexpr bool kHasMaxLevel;                 the geometry group's MaxZ counts
//   static constexpr bool kHasBoundingElements;         the geometry group's BoundingElements count
//   static constexpr InheritedZRule kInheritedZ;        the movement level's inherited height
//   static constexpr bool kAutoEntryExit;               it offers the automatic first entry and last exit
//   static auto& AuxiliaryTransformation(Root&);  the auxiliary-transformation member
//
// and, where its rules or flags read them (a regime rule that reads a value
// the traits do not give throws std::logic_error):
//
//   static int PassForm(Root&);       the strategy group's pass form
//   static bool Zigzag(Root&);        its zigzag switch
//   static int SubStrategy(Root&);    Strategies, Strategy or StrategyType
//   static int SourceGeometry(Root&); the geometry group's source geometry
//   static int LayersNumber(Root&);   the layers of the strategy group
//   static DoubleValue DepthStep(Root&);
//   static DoubleValue TotalDepth(Root&);
//   static int MachiningGeometry(Root&);

namespace Kavri::Cam::MW::Milling {

template <class Strategy>
struct MillingStrategyTraits;

// The columns of the regime usage rules; face and three-axis profile share one.
enum class RegimeColumn { ConstantCusp, FaceOrThreeAxisProfile, Plunge, Rough, TwoAxisProfile };

// How the sub-strategy value reads: none; the rough strategy's four
// (Rough 0, ConstantZ 1, Flatlands 2, Complex 3); rough-or-profile (Rough 0, Profile 1).
enum class SubStrategyKind { None, RoughStrategies, RoughOrProfile };

// Where the stock expansion comes from: none (0 m), the geometry group's
// StockAllowedExpansion, or its GoingBeyondStock.
enum class StockExpansionKind { None, StockAllowedExpansion, GoingBeyondStock };

// How the movement level's height is inherited from the model.
enum class InheritedZRule {
    Rough,              // highest of source geometry, bounding elements, stock and fixture
    ConstantCusp,       // layers over the source geometry (UV curves) or the maximum level
    Face,               // the part top, or the depth over the maximum level
    PartTopOrLevel,     // the part top unless fixture, stock or an inherited global allowance; else the level
    ThreeAxisProfile,   // the part top unless fixture or an inherited global allowance; else the layers
};

}  // namespace Kavri::Cam::MW::Milling
