#pragma once
// Two-dimensional contours (lines and arcs) and the solid and part definitions of
// kernel tools.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwDefs.h"
#include "kavri/kernel/mwFields.h"
#include "kavri/kernel/mwMesh.h"

namespace cadcam {

template <class T> class mw2dLine;
template <class T> class mw2dArc;
template <class T> class mw2dContour;

template <class T>
class mw2dGeometryConstVisitor {
public:
    virtual ~mw2dGeometryConstVisitor() = default;
    virtual void Visit(const mw2dLine<T>&) {}
    virtual void Visit(const mw2dArc<T>&) {}
    virtual void Visit(const mw2dContour<T>&) {}
};

// An element of a two-dimensional contour.
template <class T>
class mw2dGeometry {
public:
    virtual ~mw2dGeometry() = default;
    virtual const char* KernelTypeName() const = 0;
    virtual void Fields(kvmw::mwFieldVisitor& v) = 0;
    virtual void AcceptVisitor(mw2dGeometryConstVisitor<T>& v) const = 0;
    virtual mwTPoint2d<T> GetStartPoint() const = 0;
    virtual mwTPoint2d<T> GetEndPoint() const = 0;
    static mw2dGeometry* CreateByTypeName(const std::string& name);
};

template <class T>
class mw2dLine : public mw2dGeometry<T> {
public:
    mw2dLine() = default;
    mw2dLine(const mwTPoint2d<T>& start, const mwTPoint2d<T>& end) : start_(start), end_(end) {}
    const char* KernelTypeName() const override { return "mw2dLine"; }
    void Fields(kvmw::mwFieldVisitor& v) override {
        kvmw::VisitField(v, "Start", start_);
        kvmw::VisitField(v, "End", end_);
    }
    void AcceptVisitor(mw2dGeometryConstVisitor<T>& v) const override { v.Visit(*this); }
    mwTPoint2d<T> GetStartPoint() const override { return start_; }
    mwTPoint2d<T> GetEndPoint() const override { return end_; }

private:
    mwTPoint2d<T> start_, end_;
};

// A circular arc from start to end about a centre; clockwise when asked. The
// radius is the mean of the two centre distances; the sweep lies in (-360, 360]
// degrees, negative for clockwise.
template <class T>
class mw2dArc : public mw2dGeometry<T> {
public:
    mw2dArc() = default;
    // Raises misc::mwException (InvalidInput) when IsInputDataValid refuses the data.
    mw2dArc(const mwTPoint2d<T>& center, const mwTPoint2d<T>& start, const mwTPoint2d<T>& end, bool clockwise);
    // The centre must be at the same distance from start and end (relative
    // tolerance 1e-6 of the radius, at least 1e-9) and the radius not zero.
    static bool IsInputDataValid(const mwTPoint2d<T>& center, const mwTPoint2d<T>& start, const mwTPoint2d<T>& end);

    const char* KernelTypeName() const override { return "mw2dArc"; }
    void Fields(kvmw::mwFieldVisitor& v) override;
    void AcceptVisitor(mw2dGeometryConstVisitor<T>& v) const override { v.Visit(*this); }
    mwTPoint2d<T> GetStartPoint() const override { return start_; }
    mwTPoint2d<T> GetEndPoint() const override { return end_; }
    const mwTPoint2d<T>& GetCenter() const { return center_; }
    T GetRadius() const { return radius_; }
    // Sweep in degrees, negative for clockwise.
    T GetSweep() const { return sweep_; }
    bool IsClockwise() const { return sweep_ < 0; }

private:
    void Compute();
    mwTPoint2d<T> center_, start_, end_;
    bool clockwise_ = false;
    T radius_{}, sweep_{};
};

template <class T>
class mw2dContour : public mw2dGeometry<T> {
public:
    using ElementPtr = misc::mwAutoPointer<mw2dGeometry<T>>;
    mw2dContour() = default;
    const char* KernelTypeName() const override { return "mw2dContour"; }
    void Fields(kvmw::mwFieldVisitor& v) override { kvmw::VisitField(v, "Elements", elements_); }
    void AcceptVisitor(mw2dGeometryConstVisitor<T>& v) const override { v.Visit(*this); }
    mwTPoint2d<T> GetStartPoint() const override;
    mwTPoint2d<T> GetEndPoint() const override;

    void AddGeometry(const ElementPtr& e) { elements_.push_back(e); }
    void AddLine(const mwTPoint2d<T>& a, const mwTPoint2d<T>& b) { elements_.push_back(ElementPtr(new mw2dLine<T>(a, b))); }
    void AddArc(const mw2dArc<T>& arc) { elements_.push_back(ElementPtr(new mw2dArc<T>(arc))); }
    const std::vector<ElementPtr>& GetGeometry() const { return elements_; }
    std::vector<ElementPtr>& GetGeometry() { return elements_; }
    std::size_t GetGeometryCount() const { return elements_.size(); }
    bool IsEmpty() const { return elements_.empty(); }

private:
    std::vector<ElementPtr> elements_;
};

extern template class mw2dArc<double>;
extern template class mw2dContour<double>;

// ------------------------------------------------------------------ solids

// A solid that a tool part is made of.
template <class T>
class mwSolidDefinition {
public:
    virtual ~mwSolidDefinition() = default;
    virtual const char* KernelTypeName() const = 0;
    virtual void Fields(kvmw::mwFieldVisitor& v) = 0;
    static mwSolidDefinition* CreateByTypeName(const std::string& name);
};

// A contour (radius, height) revolved about the tool axis.
template <class T>
class mwRevolvedSolidDefinition : public mwSolidDefinition<T> {
public:
    mwRevolvedSolidDefinition() = default;
    mwRevolvedSolidDefinition(const mw2dContour<T>& contour, int units) : contour_(contour), units_(units) {}
    const char* KernelTypeName() const override { return "mwRevolvedSolidDefinition"; }
    void Fields(kvmw::mwFieldVisitor& v) override {
        kvmw::VisitField(v, "Units", units_);
        kvmw::VisitField(v, "Contour", contour_);
    }
    const mw2dContour<T>& GetContour() const { return contour_; }

private:
    mw2dContour<T> contour_;
    std::int32_t units_ = 1;
};

template <class T>
class mwMeshSolidDefinition : public mwSolidDefinition<T> {
public:
    mwMeshSolidDefinition() = default;
    explicit mwMeshSolidDefinition(const mwTMesh<T>& mesh) : mesh_(mesh) {}
    const char* KernelTypeName() const override { return "mwMeshSolidDefinition"; }
    void Fields(kvmw::mwFieldVisitor& v) override { kvmw::VisitField(v, "Mesh", mesh_); }
    const mwTMesh<T>& GetMesh() const { return mesh_; }

    // The cylinder about the tool's axis round the mesh, which a faceted
    // tool part counts as; none for a mesh with no height or radius.
    struct Round {
        T bottom, top, radius;
    };
    std::optional<Round> CylinderRound() const {
        const auto& points = mesh_.GetPoints();
        if (points.empty()) return std::nullopt;
        Round round{points[0].z(), points[0].z(), T(0)};
        for (const auto& p : points) {
            round.radius = std::max(round.radius, std::hypot(p.x(), p.y()));
            round.bottom = std::min(round.bottom, p.z());
            round.top = std::max(round.top, p.z());
        }
        if (!(round.top > round.bottom && round.radius > 0)) return std::nullopt;
        return round;
    }

private:
    mwTMesh<T> mesh_;
};

// An extruded turning-holder solid from one or two contours.
template <class T>
class mwContourTurningSolidDefinition : public mwSolidDefinition<T> {
public:
    mwContourTurningSolidDefinition() = default;
    explicit mwContourTurningSolidDefinition(int units) : units_(units) {}
    mwContourTurningSolidDefinition(const mw2dContour<T>& contour, T length, int hand, int shank, int units)
        : contour1_(contour), length_(length), hand_(hand), shank_(shank), units_(units) {}
    mwContourTurningSolidDefinition(const mw2dContour<T>& contour1, const mw2dContour<T>& contour2, T length, int hand,
                                    int shank, int units)
        : contour1_(contour1), contour2_(contour2), length_(length), hand_(hand), shank_(shank), units_(units) {}
    const char* KernelTypeName() const override { return "mwContourTurningSolidDefinition"; }
    void Fields(kvmw::mwFieldVisitor& v) override {
        kvmw::VisitField(v, "Units", units_);
        kvmw::VisitField(v, "Contour1", contour1_);
        kvmw::VisitField(v, "Contour2", contour2_);
        kvmw::VisitField(v, "Length", length_);
        kvmw::VisitField(v, "Hand", hand_);
        kvmw::VisitField(v, "Shank", shank_);
    }
    const mw2dContour<T>& GetContour() const { return contour1_; }
    const mw2dContour<T>& GetSecondContour() const { return contour2_; }
    T GetLength() const { return length_; }
    int GetHand() const { return hand_; }
    int GetShank() const { return shank_; }

private:
    mw2dContour<T> contour1_, contour2_;
    T length_{};
    std::int32_t hand_ = 0, shank_ = 0, units_ = 1;
};

// A tool part made of a solid (empty when made without one).
template <class T>
class mwToolPartDefinition {
public:
    using SolidPtr = misc::mwAutoPointer<mwSolidDefinition<T>>;
    mwToolPartDefinition() = default;
    // An empty part of the given units (a tool without holder, arbor ...).
    explicit mwToolPartDefinition(int units) : units_(units) {}
    virtual ~mwToolPartDefinition() = default;
    virtual const char* KernelTypeName() const { return "mwToolPartDefinition"; }
    static mwToolPartDefinition* CreateByTypeName(const std::string& name);
    template <class S>
        requires std::is_base_of_v<mwSolidDefinition<T>, S>
    explicit mwToolPartDefinition(const S& solid) : solid_(SolidPtr(new S(solid))) {}
    bool IsEmpty() const { return !solid_; }
    int GetUnits() const { return units_; }
    const mwSolidDefinition<T>* GetSolid() const { return solid_.get(); }
    void Fields(kvmw::mwFieldVisitor& v) { kvmw::VisitField(v, "Solid", solid_); }

private:
    SolidPtr solid_;
    int units_ = 1;
};

#define MW_TOOL_PART_KIND(NAME)                                                        \
    template <class T>                                                                 \
    class NAME : public mwToolPartDefinition<T> {                                      \
    public:                                                                            \
        using mwToolPartDefinition<T>::mwToolPartDefinition;                           \
        const char* KernelTypeName() const override { return #NAME; }                  \
    };
MW_TOOL_PART_KIND(mwHolderDefinition)
MW_TOOL_PART_KIND(mwArborDefinition)
MW_TOOL_PART_KIND(mwCuttingPartDefinition)
MW_TOOL_PART_KIND(mwNonCuttingPartDefinition)
#undef MW_TOOL_PART_KIND

}  // namespace cadcam
