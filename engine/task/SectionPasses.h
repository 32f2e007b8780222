#pragma once
// Post-passes that change the section structure of a written tool path:
// the turning retype of the first and last sections, and the thread-milling
// passes that move moves between approach, lead-in, lead-out and retract
// sections or run approaches and retracts at rapid. An empty path is left
// as it is; stages of kinds a pass does not name keep their order.

namespace Kavri::Cam {
class StagesBuilder;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Convert {

// The first section begin of type 5 becomes an approach (1); a first begin of
// any other type is left alone.
void RetypeFirstSectionBegin(StagesBuilder& builder);
// The last section begin of type 5 becomes a retract (6).
void RetypeLastSectionBegin(StagesBuilder& builder);

// The first move of a lead-in section that directly follows an approach
// section joins the approach. A path that ends inside an approach section
// gets that section's end back.
void ExtendApproachSections(StagesBuilder& builder);

// The last move of a lead-out section, with the feed-rate or rapid stages held
// with it, moves into a retract section (the one that follows, or one of its
// own before the next approach). A lead-out section that ends the path is
// written out unchanged.
void ExtendRetractSections(StagesBuilder& builder);

// Approach sections (where `approach`) and retract sections (where `retract`)
// run at rapid (one rapid stage before their first line); the last feed seen
// is set again after them unless the next section sets its own rate first.
void MakeApproachRetractRapid(StagesBuilder& builder, bool approach = true, bool retract = true);

}  // namespace Kavri::Cam::MW::Convert
