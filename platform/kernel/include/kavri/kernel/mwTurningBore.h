#pragma once
// Whether a turning rough's tool can work inside a bore: the calculation
// refuses a tool that cannot, and a caller may ask the same before sending
// the job.

#include <optional>
#include <string>
#include <vector>

class mwGeoLib;
class mwCurvArray;

namespace cadcam {

// Why the geometry's turning tool, placed as the rough passes place it
// inside a bore (cutting side 1), cannot rough the part's bore: its holder
// stands beyond the insert towards the wall, it reaches farther across than
// the bore is wide, or its holder lies towards the bore's closed end. No
// text on other sides, when the tool can, or without a part outline.
std::wstring TurningToolInBore(const mwGeoLib& geo);
// The same for another turning job, named at the message's head.
std::wstring TurningToolInBore(const mwGeoLib& geo, const wchar_t* job);

// Why a turning job set to cut inside (cutting side 1) has nowhere to cut:
// the part's outline is solid to the axis all along, so it has no bore. No
// text on other sides, with a bore, or without a part outline.
std::wstring TurningInsideWithoutBore(const mwGeoLib& geo, const wchar_t* job);

// Where a groove, face or cut-off's holder would meet the stock the job's
// machinings before it left, as the calculation refuses the job; no text
// when it keeps off, or for other turning jobs.
std::wstring TurningHolderInStockBefore(const mwGeoLib& geo);

// Why a face's insert, turned by its tilt, would cut the face with an edge
// behind its nose, as the calculation refuses the job; no text when the nose
// comes foremost, or for other turning jobs.
std::wstring TurningFaceEdgeRefusal(const mwGeoLib& geo);
// Why a face at its position meets no stock with any pass, as the
// calculation refuses the job; no text when a pass meets it, or for other
// turning jobs.
std::wstring TurningFaceOffTheStock(const mwGeoLib& geo);
// How far the stock a face cuts stands beyond the face position, along the
// way its passes step away from the face (mm; negative when it all lies
// short of the face): a stock left on the face as deep as that meets no
// stock at all; -infinity when nothing is left of the stock. Nothing when
// the job takes no stock, or for other jobs.
std::optional<double> TurningFaceStockBeyond(const mwGeoLib& geo);
// What a face leaves uncut by an inside diameter the stock stands within,
// where the insert's point nearest the face lies out from its tip (a round
// insert): the passes stop with the insert clear of that stock; empty when
// they leave nothing.
std::wstring TurningFaceLeftInside(const mwGeoLib& geo);

// Why the groove of the geometry cannot be cut, as the calculation refuses
// it; no text when it can. With `left`, what its plunges leave of the
// groove's stock where the blade cannot reach (under walls that overhang the
// groove's mouth), as a warning's text: empty when they leave nothing.
std::wstring TurningGrooveRefusal(const mwGeoLib& geo, std::wstring* left = nullptr);

// Where a turning profile's finish leaves stock beyond its allowance and
// why, a line each, as the calculation reports it; none when it leaves none
// or refuses the job. `byHolder`: the holder keeps the insert off, not the
// insert's own edges in a corner or undercut.
struct mwTurningStockLeft {
    std::wstring text;
    bool byHolder = false;
};
std::vector<mwTurningStockLeft> TurningProfileStockLeft(const mwGeoLib& geo);
// What a turning rough reports, from one run of its calculation: `stockLeft`,
// what it reports on generating, a line each: the passes it cuts short to
// keep the tool off stock still uncut, and where it leaves stock beyond its
// allowance, how much and why (none when it refuses the job; `byHolder`: the
// holder, or a pass cut short, leaves it, not the insert's own edges, the
// part standing over it or the levels' steps). `barLeft`: where the inside
// rough's bar leaves stock in the part's bore that its insert could cut (its
// far side would meet the bore's far wall, or it is too short for the bore's
// depth), with the bar it would take; no text when it reaches all, on other
// sides, or when the calculation refuses the job before placing its levels.
// `beyondLimits`: the stock beyond the limits (2D containment) the levels
// cut on their way down to the area within them, as the box it lies in (X
// the radius, mm); no levels when the limits leave no stock over that area.
// The last few jobs' answers are kept, by the job's serialised form: a form
// validates the same job on every change.
struct mwTurningBeyondLimits {
    int levels = 0;
    double xFrom = 0, xTo = 0, zFrom = 0, zTo = 0;
};
struct mwTurningRoughReports {
    std::vector<mwTurningStockLeft> stockLeft;
    std::wstring barLeft;
    mwTurningBeyondLimits beyondLimits;
    std::wstring refused;  // why the calculation refuses the job, in its words; empty when it does not
};
mwTurningRoughReports TurningRoughReports(const mwGeoLib& geo);

// The stock left once the geometry's turning path has run: `before` (closed
// loops of the XZ plane, X the radius) less what the tool's insert sweeps
// along the path's feed moves, as closed loops of line segments. `before`
// as it is when the calculation refuses the job.
mwCurvArray TurningStockAfter(const mwGeoLib& geo, const mwCurvArray& before);

// The stock the machinings before this one left (RemainingStock2d) beyond
// the material the calculation is told to cut in (Stock2dContainment) that
// the path's insert sweeps: its area (mm², 0 for none or for less than half
// a square millimetre), the radius it reaches out to and its Z range.
struct mwTurningStockMet {
    double area = 0, outerRadius = 0, zFrom = 0, zTo = 0;
};
mwTurningStockMet TurningStockMetBeyondPart(const mwGeoLib& geo);

}  // namespace cadcam
