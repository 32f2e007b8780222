#pragma once
// The computed tool path: a path holds slices, a slice holds
// contours, a contour holds sections; a section holds fits, and a fit holds moves.
// Sections carry a section type (approach, lead-in, links, lead-out, retract) or,
// for the working sections, none. Fits are plain groups of moves or helix fits.
// Lengths in millimetres, feeds in mm/min, angles in radians.
//
// Visitors: mwTPSVisitor (sections), mwTPSFitVisitor (fits), mwCNCMoveVisitor (moves).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwDefs.h"

namespace cadcam {

class mw3axMove;
class mw5axMove;
class mw6axMove;
class mw5axMarkedMove;
class mw6axMarkedMove;
class mwTurningMove;
class mwCNCMove;

class mwCNCMoveVisitor {
public:
    virtual ~mwCNCMoveVisitor() = default;
    virtual void Visit(const mwCNCMove&) { Default(); }
    virtual void Visit(const mw3axMove&) { Default(); }
    virtual void Visit(const mw5axMove&) { Default(); }
    virtual void Visit(const mw6axMove&) { Default(); }
    virtual void Visit(const mw5axMarkedMove&) { Default(); }
    virtual void Visit(const mw6axMarkedMove&) { Default(); }
    virtual void Visit(const mwTurningMove&) { Default(); }
    virtual void Default() {}
};

// Cutter-radius-compensation marker of a move: 0, 1 or 2.
class mwCutterRadiusCompensationReport {
public:
    explicit mwCutterRadiusCompensationReport(int marker = 0) : marker_(marker) {}
    int GetCutterRadiusCompensationMarker() const { return marker_; }

private:
    int marker_;
};

class mwMoveReport {
public:
    void SetCutterRadiusCompensationReport(const mwCutterRadiusCompensationReport& r) { crc_ = r; }
    const mwCutterRadiusCompensationReport* GetCutterRadiusCompensationReport() const { return crc_ ? &*crc_ : nullptr; }

private:
    std::optional<mwCutterRadiusCompensationReport> crc_;
};

class mwCNCMoveExtraData {
public:
    explicit mwCNCMoveExtraData(std::shared_ptr<mwMoveReport> report = nullptr) : report_(std::move(report)) {}
    const mwMoveReport* GetMoveReport() const { return report_.get(); }

private:
    std::shared_ptr<mwMoveReport> report_;
};

// One move: the tool goes to its position with its orientation at its feed.
class mwCNCMove {
public:
    mwCNCMove() = default;
    mwCNCMove(const mwTPoint3d<double>& position, const mwTPoint3d<double>& orientation, double feedRate,
              bool rapid)
        : position_(position), orientation_(orientation), feedRate_(feedRate), rapid_(rapid) {}
    virtual ~mwCNCMove() = default;

    const mwTPoint3d<double>& GetPosition() const { return position_; }
    const mwTPoint3d<double>& GetOrientation() const { return orientation_; }
    double GetFeedRate() const { return feedRate_; }
    bool IsRapidMove() const { return rapid_; }
    void SetPosition(const mwTPoint3d<double>& p) { position_ = p; }
    void SetOrientation(const mwTPoint3d<double>& o) { orientation_ = o; }
    void SetFeedRate(double f) { feedRate_ = f; }
    void SetRapidMove(bool r) { rapid_ = r; }

    bool HasExtraData() const { return static_cast<bool>(extra_); }
    const mwCNCMoveExtraData* GetExtraData() const { return extra_.get(); }
    void SetExtraData(std::shared_ptr<mwCNCMoveExtraData> extra) { extra_ = std::move(extra); }
    // Attaches a move report with the given cutter-radius-compensation marker.
    void SetCutterRadiusCompensationMarker(int marker);

    virtual void AcceptVisitor(mwCNCMoveVisitor& v) const { v.Visit(*this); }

private:
    mwTPoint3d<double> position_;
    mwTPoint3d<double> orientation_{0, 0, 1};
    double feedRate_ = 0.0;
    bool rapid_ = false;
    std::shared_ptr<mwCNCMoveExtraData> extra_;
};

// A three-axis move: the orientation is always (0, 0, 1).
class mw3axMove : public mwCNCMove {
public:
    mw3axMove() = default;
    mw3axMove(const mwTPoint3d<double>& position, double feedRate, bool rapid)
        : mwCNCMove(position, {0, 0, 1}, feedRate, rapid) {}
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }
};

class mw5axMove : public mwCNCMove {
public:
    using mwCNCMove::mwCNCMove;
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }
};

class mw6axMove : public mw5axMove {
public:
    using mw5axMove::mw5axMove;
    const mwTPoint3d<double>& GetSecondaryOrientation() const { return secondary_; }
    void SetSecondaryOrientation(const mwTPoint3d<double>& v) { secondary_ = v; }
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }

private:
    mwTPoint3d<double> secondary_{1, 0, 0};
};

class mw5axMarkedMove : public mw5axMove {
public:
    using mw5axMove::mw5axMove;
    int GetMarker() const { return marker_; }
    void SetMarker(int m) { marker_ = m; }
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }

private:
    int marker_ = 0;
};

class mw6axMarkedMove : public mw6axMove {
public:
    using mw6axMove::mw6axMove;
    int GetMarker() const { return marker_; }
    void SetMarker(int m) { marker_ = m; }
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }

private:
    int marker_ = 0;
};

class mwTurningMove : public mw5axMove {
public:
    using mw5axMove::mw5axMove;
    void AcceptVisitor(mwCNCMoveVisitor& v) const override { v.Visit(*this); }
};

using mwCNCMovePtr = misc::mwAutoPointer<mwCNCMove>;

// ------------------------------------------------------------------ fits

class mwTPSectionFit;
class mwTPSectionHelixFit;
class mwTPSectionMovesFit;

class mwTPSFitVisitor {
public:
    virtual ~mwTPSFitVisitor() = default;
    virtual void Visit(const mwTPSectionHelixFit&) = 0;
    virtual void Visit(const mwTPSectionMovesFit&) = 0;
    virtual void Visit(const mwTPSectionFit&) = 0;
};

// Base of the fits: an ordered list of moves.
class mwTPSectionFit {
public:
    virtual ~mwTPSectionFit() = default;
    const std::vector<mwCNCMovePtr>& GetMoves() const { return moves_; }
    std::vector<mwCNCMovePtr>& GetMoves() { return moves_; }
    void AddMove(const mwCNCMovePtr& m) { moves_.push_back(m); }
    bool IsEmpty() const { return moves_.empty(); }
    // The first move; raises the null-pointer exception when there is none.
    const mwCNCMove& GetFirstMove() const;
    virtual void AcceptVisitor(mwTPSFitVisitor& v) const { v.Visit(*this); }

private:
    std::vector<mwCNCMovePtr> moves_;
};

// A plain group of moves.
class mwTPSectionMovesFit : public mwTPSectionFit {
public:
    void AcceptVisitor(mwTPSFitVisitor& v) const override { v.Visit(*this); }
};

// The helix of a helix fit: an arc about an axis through the centre, climbing
// along the axis by the height over the sweep. The motion is counter-clockwise
// about the axis (right-hand rule); the sweep is positive.
class mwHelix {
public:
    mwHelix() = default;
    mwHelix(const mwTPoint3d<double>& center, const mwTPoint3d<double>& axis, double radius, double sweep,
            double height)
        : center_(center), axis_(axis), radius_(radius), sweep_(sweep), height_(height) {}
    // Centre on the axis, in the plane of the helix's start point.
    const mwTPoint3d<double>& GetCenter() const { return center_; }
    const mwTPoint3d<double>& GetAxis() const { return axis_; }
    double GetRadius() const { return radius_; }
    double GetArcSweep() const { return sweep_; }
    double GetHelixHeight() const { return height_; }

private:
    mwTPoint3d<double> center_;
    mwTPoint3d<double> axis_{0, 0, 1};
    double radius_ = 0, sweep_ = 0, height_ = 0;
};

// A fit whose moves lie on a helix (or, with height 0, an arc). Its moves run from
// the helix's start point to its end point.
class mwTPSectionHelixFit : public mwTPSectionFit {
public:
    const mwHelix* GetHelix() const { return helix_ ? &*helix_ : nullptr; }
    void SetHelix(const mwHelix& h) { helix_ = h; }
    void AcceptVisitor(mwTPSFitVisitor& v) const override { v.Visit(*this); }

private:
    std::optional<mwHelix> helix_;
};

// Answers a helix fit's centre point (on the axis, in the end point's plane), end
// point and centre-point orientation (the helix axis). Raises
// "Invalid helix fit parameters, empty list of points is not allowed" for an empty
// fit and the null-pointer exception for a fit without helix.
class mwHelixFitInfoGetter {
public:
    explicit mwHelixFitInfoGetter(const mwTPSectionHelixFit& fit);
    const mwTPoint3d<double>& GetCenterPoint() const { return center_; }
    const mwTPoint3d<double>& GetEndPoint() const { return end_; }
    const mwTPoint3d<double>& GetCenterPointOrientation() const { return orientation_; }

private:
    mwTPoint3d<double> center_, end_, orientation_;
};

using mwTPSectionFitPtr = misc::mwAutoPointer<mwTPSectionFit>;

// ------------------------------------------------------------------ sections

class mwTPSection;
class mwTPLinkSection;
class mwTPContourSection;

class mwTPSVisitor {
public:
    virtual ~mwTPSVisitor() = default;
    virtual void Visit(const mwTPLinkSection&) = 0;
    virtual void Visit(const mwTPContourSection&) = 0;
    virtual void Visit(const mwTPSection&) = 0;
};

class mwTPSection {
public:
    virtual ~mwTPSection() = default;
    const std::vector<mwTPSectionFitPtr>& GetFits() const { return fits_; }
    std::vector<mwTPSectionFitPtr>& GetFits() { return fits_; }
    void AddFit(const mwTPSectionFitPtr& f) { fits_.push_back(f); }
    virtual void AcceptVisitor(mwTPSVisitor& v) const { v.Visit(*this); }
    // All moves of all fits, in order.
    std::vector<mwCNCMovePtr> GetAllMoves() const;

private:
    std::vector<mwTPSectionFitPtr> fits_;
};

// A section that carries a section type.
class mwTPLinkSection : public mwTPSection {
public:
    enum SectionType : int { APPROACH = 0, LEAD_IN = 1, LINK = 2, RAPID_LINK = 3, LEAD_OUT = 4, RETRACT = 5 };
    explicit mwTPLinkSection(int type = LINK) : type_(type) {}
    int GetSectionType() const { return type_; }
    void AcceptVisitor(mwTPSVisitor& v) const override { v.Visit(*this); }

private:
    int type_;
};

// A working section (no section type).
class mwTPContourSection : public mwTPSection {
public:
    void AcceptVisitor(mwTPSVisitor& v) const override { v.Visit(*this); }
};

using mwTPSectionPtr = misc::mwAutoPointer<mwTPSection>;

// A contour: a list of sections.
class mwTPContour {
public:
    const std::vector<mwTPSectionPtr>& GetSections() const { return sections_; }
    std::vector<mwTPSectionPtr>& GetSections() { return sections_; }
    void AddSection(const mwTPSectionPtr& s) { sections_.push_back(s); }

private:
    std::vector<mwTPSectionPtr> sections_;
};
using mwTPContourPtr = misc::mwAutoPointer<mwTPContour>;

// A slice: a list of contours.
class mwTPSlice {
public:
    const std::vector<mwTPContourPtr>& GetContours() const { return contours_; }
    std::vector<mwTPContourPtr>& GetContours() { return contours_; }
    void AddContour(const mwTPContourPtr& c) { contours_.push_back(c); }

private:
    std::vector<mwTPContourPtr> contours_;
};
using mwTPSlicePtr = misc::mwAutoPointer<mwTPSlice>;

class mwToolPath {
public:
    const std::vector<mwTPSlicePtr>& GetSlices() const { return slices_; }
    std::vector<mwTPSlicePtr>& GetSlices() { return slices_; }
    void AddSlice(const mwTPSlicePtr& s) { slices_.push_back(s); }

    // Walks every section in order (null elements raise the null-pointer exception).
    void AcceptVisitor(mwTPSVisitor& v) const;
    // All sections in order.
    std::vector<mwTPSectionPtr> GetAllSections() const;
    // All moves in order; null elements raise the null-pointer exception.
    std::vector<mwCNCMovePtr> GetAllMoves() const;
    // The first move met through the nested lists (empty lists skipped), or null.
    const mwCNCMove* GetFirstMove() const;
    std::size_t GetMoveCount() const;

private:
    std::vector<mwTPSlicePtr> slices_;
};

}  // namespace cadcam
