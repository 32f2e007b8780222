#pragma once
// What the turning templates (the auxiliary and strategy default getters and
// the part outlines) need to know of a turning strategy S besides its
// parameter tree.
//
// Every turning strategy's top-level group (S::GetParameters(Machining&)) has
// the nested groups "Geometry", "Strategy" and "MachiningRegimes" and an
// auxiliary-transformations group whose members "EntryAndExit" (with
// "ApproachRetract" and "StartEndPoint"), "LeadInOut" and "MovementLevel" the
// templates read by name, as they read the geometry members of S's family.
// A strategy tells the rest in a specialization of TurningStrategyTraits<S>:
//
//   using Root = <the top-level group accessor>;
//   using OwnGetter = <the strategy's own default getter, made from Machining&>;
//   static constexpr TurningFamily kFamily;
//   static auto* Auxiliary(Root&);   the auxiliary-transformations group
//
// The members read by family:
//   CutOff:    Geometry SourceGeometry, Element, UseStock, LimitsOffset, OuterDiameter, Axis
//   Face:      Geometry SourceGeometry, Element, UseStock, LimitsOffset, Axis, MaterialSide
//   Groove, Profile, Rough: Geometry SourceGeometry, Elements, PartAllowance,
//              GlobalOffset, RadialOffset, AxialOffset, SafeGap, UseFixture,
//              LimitsOffset, the four limitations, CuttingSide,
//              ExcludedGeometries (UseStock: groove and profile); Strategy
//              TurningParams (rough also PassForm, Pattern, TotalDepth);
//              MachiningRegimes ProcessingDiameter, RapidFeed (rough also TransferFeedRate)
//   Threading: Geometry Element, Diameter, Axis

namespace Kavri::Cam::MW::Turning {

enum class TurningFamily { CutOff, Face, Groove, Profile, Rough, Threading };

template <class Strategy>
struct TurningStrategyTraits;

// The traits every turning strategy gives alike, its auxiliary transformations
// being its top-level group's "AuxiliaryTransformations": a specialization
// derives from this with its own root, getter and family.
template <class RootGroup, class Getter, TurningFamily Family>
struct TurningTraitsOf {
    using Root = RootGroup;
    using OwnGetter = Getter;
    static constexpr TurningFamily kFamily = Family;
    static auto* Auxiliary(Root& root) { return root.AuxiliaryTransformations.Get(); }
};

constexpr bool IsContourFamily(TurningFamily f) {
    return f == TurningFamily::Groove || f == TurningFamily::Profile || f == TurningFamily::Rough;
}

}  // namespace Kavri::Cam::MW::Turning
