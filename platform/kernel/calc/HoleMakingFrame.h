#pragma once
// The frame every hole cycle of the hole-making calculation (method 32) shares:
// the hole lines, the levels above each hole (R, the incremental level, the
// clearance plane), the first entry and last exit, the home position, the feeds,
// and the moves that bring the tool to a hole and take it away. A cycle (what
// the tool does between arriving above a hole and leaving it) is written on top
// of this frame; see README.md, "Hole making".

#include <memory>
#include <string>
#include <vector>

#include "calc/CalcRegistry.h"
#include "calc/Geom.h"

namespace kvmw::calc::holes {

// One hole line: from its start S (the hole's top) down the tool axis to its end.
struct HoleLine {
    Point start;
    Point end;
    int index = 0;  // position among the kernel's hole lines
    double Length() const { return start.z() - end.z(); }
};

// A move's feed; rapid moves carry the rapid feed.
struct Feed {
    double value = 0;
    bool rapid = false;
};

class HoleFrame {
public:
    // Reads the shared settings of the calculation; `shared` is the parameter
    // set of the main strategy. Raises InvalidInput for what cannot be machined.
    // A line whose tool meets a checked body above the hole's top is left out
    // and reported in the context's collisions report.
    HoleFrame(CalcContext& context, const mwHoleMakingSharedParams& shared);

    const std::vector<HoleLine>& Lines() const { return lines_; }
    double ToolRadius() const { return toolRadius_; }

    // R: the start-end point level above a line.
    double RLevel(const HoleLine& line) const { return line.start.z() + startEnd_; }
    // R raised by the clearance plane's incremental height.
    double IncrementalLevel(const HoleLine& line) const { return RLevel(line) + incremental_; }
    // The clearance plane's height above (x, y): a horizontal or an inclined plane.
    double ClearanceAt(double x, double y) const;
    // The level a link between two lines runs at, by the gap move handling
    // (small or large by the distance of the lines in XY), raised over the
    // check meshes (part and fixture, and the check surfaces for linking) the
    // link passes.
    double LinkLevel(const HoleLine& from, const HoleLine& to) const;
    // The level the link arrives at above `to`: the link level, but for a
    // direct safety movement along the incremental levels, which runs
    // straight from the level above one hole to the level above the next.
    double LinkEndLevel(const HoleLine& from, const HoleLine& to) const;
    bool LinkAlongClearancePlane(const HoleLine& from, const HoleLine& to) const;

    Feed Rapid() const { return {rapidFeed_, true}; }
    Feed Cutting() const { return {feed_, false}; }
    Feed Approach() const { return approach_; }
    Feed Retract() const { return retract_; }
    Feed LeadIn() const;
    Feed LeadOut() const;

    // Approach section (type APPROACH): from the first entry (first visit) or the
    // link level, rapid down to R and at the approach feed to `target` (which lies
    // on the line's axis or inside the cut). `firstVisit` applies the first entry
    // and the home position; otherwise the tool is already above the line.
    // alongAxis: the tool comes down on the line's axis and moves across to
    // the target at its height (inside a hole whose wall is still uncut).
    void ApproachTo(PathBuilder& b, const HoleLine& line, const Point& target, bool firstVisit,
                    bool alongAxis = false) const;
    // Retract section (type RETRACT): from the current point straight up at the
    // retract feed to R, then rapid to the last exit's level and the home position
    // when `lastVisit`; otherwise up to `linkLevel`.
    void RetractFrom(PathBuilder& b, const HoleLine& line, bool lastVisit, double linkLevel) const;
    // Link section (type LINK) from above `from` to above `to` at their link
    // level: at rapid, or at the feed rate for a movement (action 0 or 1 a line, 12
    // a spline that rises off the level and comes back down tangent to the way
    // up and the way down, within the cut tolerance). A direct safety
    // movement (action 11) slopes from the level above `from` to the one
    // above `to`.
    void LinkTo(PathBuilder& b, const HoleLine& from, const HoleLine& to) const;

private:
    // Leaves out the lines whose tool, standing on the axis above the hole's
    // top, meets the part (collision operation 0) or a fixture (operation 1,
    // kept off by its distance) where those operations are in use.
    void LeaveOutBlockedLines(CalcContext& context);
    // The gap move handling's action between two lines: small or large by their distance in XY.
    int ActionBetween(const HoleLine& from, const HoleLine& to) const;
    // A safety movement that runs straight between the incremental levels.
    bool DirectSafetyMovement(const HoleLine& from, const HoleLine& to) const;
    double EntryLevel(const HoleLine& line) const;
    double ExitLevel(const HoleLine& line) const;
    // The highest the tool meets over the part and fixture meshes between two
    // lines, plus the R gap; minus infinity without meshes.
    double ObstacleLevel(const HoleLine& from, const HoleLine& to) const;

    std::vector<HoleLine> lines_;
    double toolRadius_ = 0;
    double startEnd_ = 0;
    double incremental_ = 0;
    int clearanceAxis_ = 2;
    double clearanceHeight_ = 0;
    Point planePoint_, planeNormal_{0, 0, 1};
    int firstEntry_ = 0, lastExit_ = 0;
    bool startHome_ = false, endHome_ = false, startFromClearance_ = true, endAtClearance_ = true;
    Point home_;
    double gap_ = 0;
    int smallAction_ = 0, largeAction_ = 0;
    // How a link along the incremental levels runs between holes of unequal
    // height: 1 straight from level to level, else across at the higher.
    int incrementalMode_ = 0;
    double cutTolerance_ = 0.01;
    double feed_ = 0, rapidFeed_ = 0;
    double leadInPercent_ = 100, leadOutPercent_ = 100;
    Feed approach_, retract_;
    // Without a hole-making retract of its own (a tap, which turns back out
    // to R at its feed) the machining's retract takes the tool on up from R.
    bool retractAboveR_ = false;
    std::shared_ptr<const HeightField> obstacles_;
};

// A number as the cycles' messages show it (printf's %g).
std::string NumberText(double v);
// Raises InvalidInput with the text "Hole making: " + what.
[[noreturn]] void Refuse(const std::string& what);

// The drilling cycle (main strategy 0, pattern 2), straight or in pecks.
cadcam::mwToolPath Drilling(CalcContext& context);
// The tapping cycle (main strategy 1, pattern 2): in and out at pitch x spindle speed.
cadcam::mwToolPath Tapping(CalcContext& context);
// The reaming cycle (main strategy 2, pattern 2): the in-out, repeated when asked.
cadcam::mwToolPath Reaming(CalcContext& context);
// The thread-milling cycle (main strategy 3).
cadcam::mwToolPath ThreadMilling(CalcContext& context);

}  // namespace kvmw::calc::holes
