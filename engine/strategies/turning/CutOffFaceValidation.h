#pragma once
// The checks the cut-off and face validators share, over the strategy's
// top-level group (Geometry with Axis, OuterDiameter, InsideDiameter and
// UseStock; MachiningRegimes; AuxiliaryTransformations).

#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/strategies/ConversionHooks.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwTurningBore.h"

#include <vector>

namespace Kavri::Cam::MW::Turning {

using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

// With the stock in use and a stock to take, the face's passes and the
// part-off's plunge start off the stock: the outer diameter is the stock's
// (grown by the limits offset), whatever the group holds.
bool OuterDiameterFromStock(Machining& machining, bool useStock);
// Whether `parameter` is the diameter group or one of its members.
bool IsCompoundMember(const BaseParameterAccessor& parameter, Compound& group);

// The outer diameter above 0 and above the inside one, the inside one at
// least 0 and below the outer one; a diameter taken from the model is twice
// the stock's (in use, grown by `limitsOffset` on either side) or else the
// part's largest or smallest radius.
void ValidateTurningDiameters(BaseValidityChecker& checker, Machining& machining, const BaseParameterAccessor& geometryGroup,
                              Compound& outer, Compound& inside, bool useStock, const DoubleValue& limitsOffset);
// The cutting regime's values: processing diameter at least 0, speeds and feeds above 0.
void ValidateTurningRegimes(BaseValidityChecker& checker, TurningMachiningFitsParametersAccessor& fits);
// Lead lengths and angles at least 0 (a lead's own only while it is used).
void ValidateTurningLeads(BaseValidityChecker& checker, AuxiliaryLeadInOutParametersAccessor& leads);
// An approach or retract position inside the workpiece (below the outer
// diameter and before the face `z`) is reported on both coordinates.
void ValidateApproachRetract(BaseValidityChecker& checker, AuxiliaryApproachRetractParametersAccessor& approach,
                             const VariantValue& z, const DoubleValue& outerDiameter);
// The calculation's refusal of a holder that would meet the stock the job's
// machinings before this one left, in generating's words, on `useStock`;
// `convert` is the strategy's conversion as it hands the job over.
void ValidateHolderOffStockBefore(BaseValidityChecker& checker, Machining& machining,
                                  bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                                  const BaseParameterAccessor& geometryGroup, const BaseParameterAccessor& useStock);
// The calculation's refusal of a face whose insert, turned by the tilt, comes
// nearer the face with an edge behind its nose, in generating's words, on
// `tiltAngle` of the strategy group's `turningParams`.
void ValidateFaceNoseForemost(BaseValidityChecker& checker, Machining& machining,
                              bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& strategy,
                              const BaseParameterAccessor& turningParams, const BaseParameterAccessor& tiltAngle);
// The calculation's refusal of a face position where no pass meets the
// stock, in generating's words, on the geometry group's `axis`.
void ValidateFaceOnTheStock(BaseValidityChecker& checker, Machining& machining,
                            bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& geometryGroup,
                            const BaseParameterAccessor& axis);
// An axial allowance of the face (mm, as the conversion adds them up) and
// where its parameter lies.
struct FaceAllowance {
    const BaseParameterAccessor& group;
    const BaseParameterAccessor& parameter;
    double mm = 0;
};
// The face's axial allowances in all short of the stock standing beyond the
// face position, as the calculation measures it: deeper, no pass meets the
// stock. Each allowance that takes part is refused, naming what it may be;
// a stock that ends short of the face is refused on the face's `position`.
void ValidateFaceAllowanceMeetsStock(BaseValidityChecker& checker, Machining& machining,
                                     bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                                     const BaseParameterAccessor& geometryGroup, Compound& position,
                                     const std::vector<FaceAllowance>& allowances);
// What the calculation says a face leaves uncut by its inside diameter, its
// insert kept off the stock inside it, as a warning on `insideDiameter`.
void WarnOfFaceLeftInside(BaseValidityChecker& checker, Machining& machining,
                          bool (*convert)(ToolPathTaskContext&, mwGeoLib&), const BaseParameterAccessor& geometryGroup,
                          const BaseParameterAccessor& insideDiameter);
// The stock a turning calculation says it leaves beyond the allowance, line
// by line in its words: what the holder or a pass cut short leaves is a
// warning; what the insert's own edges cannot reach is told.
void ReportTurningStockLeft(BaseValidityChecker& checker, const std::vector<cadcam::mwTurningStockLeft>& lines);
// Whether a link point is used: the entry's when the first entry comes from
// a point, the exit's when the last exit goes to one (or exits as it entered).
bool TurningLinkPointInUse(const BaseParameterAccessor& parameter, EntryAndExitBaseParametersAccessor& entryExit,
                           bool& inUse);
// Whether `parameter` is the movement level's Y, Z or orientation, which
// place its drawn plane only (the links take the level's diameter and gaps):
// then out of use.
bool TurningLevelPlacementInUse(const BaseParameterAccessor& parameter, AuxiliaryMovementLevelParametersAccessor& level,
                                bool& inUse);

// What the links of a turning path ask of the movement level beyond its
// kinds: whether the path has links between passes the transition sets
// (a part-off only between its pecks), whether the safety gap is in use
// whatever the kinds (a thread's: its radial clearance), and whether the
// machining has a safety zone the level may follow.
struct TurningLevelLinks {
    bool passLinks = true;
    bool safetyGapAlways = false;
    bool safetyZone = false;
};
// Whether `parameter` is one of the movement level's values the links take:
// the rapid gap and its kind while the first entry, the last exit (or the
// entry it repeats) or the links between passes are of the start-end-point
// kind; the safety gap and its kind while one is of the clearance-plane
// kind; the level's diameter, its element and the zone switch (this one
// only with a safety zone) while one is of the clearance-area kind, the
// inherit switch then too unless the level follows the zone or an element.
// Links in the work plane take none of them: the conversion hands the
// calculation no height for those.
bool TurningLevelLinksInUse(const BaseParameterAccessor& parameter, AuxiliaryMovementLevelParametersAccessor& level,
                            AuxiliaryApproachRetractParametersAccessor& approach, int transitionType,
                            const TurningLevelLinks& links, bool& inUse);
// The same over a strategy's auxiliary group, the zone found on the machining.
template <class Auxiliary>
bool TurningLevelLinksInUse(const BaseParameterAccessor& parameter, Machining& machining, Auxiliary& auxiliary,
                            TurningLevelLinks links, bool& inUse) {
    links.safetyZone = DirectGeometryAccessor(&machining.GetGeometrySet()).GetSafetyZone(true) != nullptr;
    return TurningLevelLinksInUse(parameter, *auxiliary.MovementLevel.Get(), *auxiliary.EntryAndExit->ApproachRetract.Get(),
                                  auxiliary.Transition->Type.GetValue(), links, inUse);
}

// Whether `parameter` is a lead move's source, length or angle, or a lead
// move of its own that the calculation does not take: a lead move's source
// only while the move is on, its length and angle only while it is on and
// not taken from its default (the conversion copies the default then); in a
// groove (`groove`) neither the last exit's lead-out nor the links' lead-out
// at all (the last exit then takes the links' leads, which have none).
// A default lead's length and angle are in use while a move that is on
// takes that default (copied, or as its own values taken from it), the
// default lead-in's also while the default lead-out repeats it; the switch
// that repeats it while a move takes the default lead-out, whose own values
// are then out of use.
bool TurningLeadInUse(const BaseParameterAccessor& parameter, AuxiliaryLeadInOutParametersAccessor& leads, bool groove,
                      bool& inUse);
// Whether `parameter` is one the turning conversions never hand the
// calculation, nor the turning forms draw: the entry and exit group's home
// positions, link kinds and ramps (the approach group sets the path's ends),
// and the strategy group's own holder clearance (the geometry group's is the
// one sent). Then out of use.
bool TurningNotSentInUse(const BaseParameterAccessor& parameter, EntryAndExitBaseParametersAccessor& entryExit,
                         TurningStrategyBaseParametersAccessor& turning, bool& inUse);

}  // namespace Kavri::Cam::MW::Turning
