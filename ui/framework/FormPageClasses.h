#pragma once
// The classes of a strategy form's pages that every family names alike: the
// first two header pages and the expanders of the auxiliary page. A family's
// row for a strategy derives from it and adds what only that family has.

namespace Kavri::Cam::MW::UI {

template <class Geometry, class Strategy, class StartEnd, class EntryExit, class LeadInOut, class Transition,
          class MovementLevel>
struct FormPageClasses {
    using GeometryTab = Geometry;
    using StrategyTab = Strategy;
    using StartEndExpander = StartEnd;
    using EntryExitExpander = EntryExit;
    using LeadInOutExpander = LeadInOut;
    using TransitionExpander = Transition;
    using MovementLevelExpander = MovementLevel;
};

}  // namespace Kavri::Cam::MW::UI
