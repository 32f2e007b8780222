// The path checker's meshes: triangles in a bounding-volume tree, and the
// height a tool of revolution must rise to touch none of them (the
// drop-cutter question, asked of the tool grown by the allowance).

#include "PathChecker.h"

#include "kavri/host/GeometricBody.h"
#include "kavri/host/ModelObject.h"
#include "kavri/pk/pk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The lower surface of the tool offset by an allowance (grown when positive,
// shrunk when negative): its height above the tip at each distance from the
// axis, convex and never falling outwards.
class Profile {
public:
    Profile(const ToolShape& tool, double allowance) : s_(allowance) {
        const double radius = std::max(0.0, tool.diameter / 2.0);
        reach_ = std::max(0.0, radius + s_);
        if (tool.kind == ToolShape::Kind::Drill) {
            drill_ = true;
            radius_ = radius;
            const double half = std::clamp(tool.pointAngle, 1.0, 179.0) * std::numbers::pi / 360.0;
            slope_ = 1.0 / std::tan(half);
            cos_ = std::cos(half);
            sin_ = std::sin(half);
            return;
        }
        const double corner = tool.kind == ToolShape::Kind::Flat   ? 0.0
                              : tool.kind == ToolShape::Kind::Ball ? radius
                                                                   : std::clamp(tool.cornerRadius, 0.0, radius);
        // Offset, the corner's circle keeps its centre; shrunk past its
        // radius, the corner turns sharp.
        corner_ = std::max(0.0, corner + s_);
        flat_ = reach_ - corner_;
        centre_ = corner_ - s_;
    }

    double MaxRadius() const { return reach_; }
    double Lowest() const { return Height(0.0); }

    double Height(double rho) const {
        if (drill_) {
            // Shrunk: the cone moves up along the axis by the offset over
            // the sine of its half angle.
            if (s_ <= 0) return -s_ / sin_ + slope_ * rho;
            if (rho <= s_ * cos_) return -std::sqrt(std::max(0.0, s_ * s_ - rho * rho));
            if (rho <= radius_ + s_ * cos_) return slope_ * (rho - s_ * cos_) - s_ * sin_;
            const double d = rho - radius_;
            return slope_ * radius_ - std::sqrt(std::max(0.0, s_ * s_ - d * d));
        }
        if (rho <= flat_) return -s_;
        const double d = rho - flat_;
        return centre_ - std::sqrt(std::max(0.0, corner_ * corner_ - d * d));
    }

private:
    double s_;
    double reach_ = 0.0;
    double radius_ = 0.0;
    double corner_ = 0.0, flat_ = 0.0, centre_ = 0.0;
    bool drill_ = false;
    double slope_ = 0.0, cos_ = 1.0, sin_ = 0.0;
};

// The largest value of a concave function on [lo, hi] and where it is.
template <class F>
std::pair<double, double> MaximiseConcave(F f, double lo, double hi) {
    constexpr double kRatio = 0.6180339887498949;
    double x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 48 && hi - lo > 1e-9; ++i) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = f(x2);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = f(x1);
        }
    }
    double best = lo, value = f(lo);
    for (double x : {hi, x1, x2}) {
        const double v = f(x);
        if (v > value) value = v, best = x;
    }
    return {value, best};
}

struct V {
    double x, y, z;
};

// The highest point of the tool grown to touch the edge from A to B: the
// largest z - h(rho) along the edge within the tool's reach.
double EdgeContact(const Profile& profile, const V& a, const V& b, double cx, double cy) {
    const double rmax = profile.MaxRadius();
    const double dx = b.x - a.x, dy = b.y - a.y, ex = a.x - cx, ey = a.y - cy;
    const double qa = dx * dx + dy * dy, qb = 2.0 * (ex * dx + ey * dy), qc = ex * ex + ey * ey - rmax * rmax;
    if (qa < 1e-18) {
        if (qc > 0) return -kInfinity;
        return std::max(a.z, b.z) - profile.Height(std::sqrt(ex * ex + ey * ey));
    }
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0) return -kInfinity;
    const double root = std::sqrt(disc);
    const double t0 = std::max(0.0, (-qb - root) / (2.0 * qa)), t1 = std::min(1.0, (-qb + root) / (2.0 * qa));
    if (t0 > t1) return -kInfinity;
    auto f = [&](double t) {
        const double x = ex + t * dx, y = ey + t * dy;
        const double rho = std::min(rmax, std::sqrt(x * x + y * y));
        return a.z + t * (b.z - a.z) - profile.Height(rho);
    };
    return MaximiseConcave(f, t0, t1).first;
}

// The contact with the triangle's inside (the edges are tested apart).
double FacetContact(const Profile& profile, const V& a, const V& b, const V& c, double cx, double cy) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length < 1e-18 || std::abs(nz) < 1e-9 * length) return -kInfinity;
    const double gx = -nx / nz, gy = -ny / nz, slope = std::hypot(gx, gy);
    double qx = cx, qy = cy, rho = 0.0;
    if (slope > 1e-12) {
        rho = MaximiseConcave([&](double r) { return slope * r - profile.Height(r); }, 0.0, profile.MaxRadius()).second;
        qx += rho * gx / slope;
        qy += rho * gy / slope;
    }
    // Inside the triangle's shadow on the XY plane?
    const double d = ux * vy - uy * vx;
    if (std::abs(d) < 1e-18) return -kInfinity;
    const double px = qx - a.x, py = qy - a.y;
    const double s = (px * vy - py * vx) / d, t = (ux * py - uy * px) / d;
    if (s < 0 || t < 0 || s + t > 1) return -kInfinity;
    return a.z + gx * px + gy * py - profile.Height(rho);
}

}  // namespace

struct Mesh::Tree {
    struct Node {
        double minX, minY, maxX, maxY, maxZ;
        int first, count;  // leaf: triangles [first, first + count) of `order`
        int left = -1, right = -1;
    };
    std::vector<Node> nodes;
    std::vector<int> order;
};

Mesh::Mesh() = default;
Mesh::~Mesh() = default;
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;

void Mesh::AddTriangle(const P3& a, const P3& b, const P3& c) {
    coords_.insert(coords_.end(), {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
    tree_.reset();
}

void Mesh::AddBox(const P3& lo, const P3& hi) {
    auto corner = [&](int i) { return P3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
    // Each face as two triangles, by the corner numbers of its four corners.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        AddTriangle(corner(f[0]), corner(f[1]), corner(f[2]));
        AddTriangle(corner(f[0]), corner(f[2]), corner(f[3]));
    }
}

void Mesh::AddObject(const SelScnObj& object, double chordTolerance) {
    for (GeometricBody* body : object.GetSolids()) {
        int tag = 0, transf = 0;
        if (!body || !body->GetInstance(&tag, &transf, nullptr)) continue;
        PK_TOPOL_facet_o_t options;
        options.curve_chord_tol = chordTolerance / 1000.0;
        options.surface_plane_tol = chordTolerance / 1000.0;
        PK_TOPOL_facet_r_t facets;
        const PK_TOPOL_t topol = tag;
        const PK_TRANSF_t transform = transf;
        if (PK_TOPOL_facet(1, &topol, &transform, &options, &facets) != PK_ERROR_no_errors)
            throw std::runtime_error("the modeller cannot facet a body of " + object.GetName().ToUtf8());
        auto point = [&](int i) {
            const double* p = facets.points + 3 * facets.triangles[i];
            return P3{p[0] * 1000.0, p[1] * 1000.0, p[2] * 1000.0};
        };
        for (int t = 0; t < facets.n_triangles; ++t) AddTriangle(point(3 * t), point(3 * t + 1), point(3 * t + 2));
        PK_TOPOL_facet_r_f(&facets);
    }
}

bool Mesh::IsEmpty() const { return coords_.empty(); }
int Mesh::TriangleCount() const { return static_cast<int>(coords_.size() / 9); }

void Mesh::Build() const {
    auto tree = std::make_unique<Tree>();
    const int count = TriangleCount();
    tree->order.resize(count);
    std::iota(tree->order.begin(), tree->order.end(), 0);
    auto centre = [&](int t, int axis) {
        const double* p = coords_.data() + 9 * t + axis;
        return p[0] + p[3] + p[6];
    };
    // Built with an explicit stack: node index, first triangle, count.
    struct Pending {
        int node, first, count;
    };
    std::vector<Pending> pending;
    tree->nodes.push_back({});
    pending.push_back({0, 0, count});
    while (!pending.empty()) {
        const Pending job = pending.back();
        pending.pop_back();
        Tree::Node node{kInfinity, kInfinity, -kInfinity, -kInfinity, -kInfinity, job.first, job.count};
        for (int i = job.first; i < job.first + job.count; ++i) {
            const double* p = coords_.data() + 9 * tree->order[i];
            for (int k = 0; k < 3; ++k) {
                node.minX = std::min(node.minX, p[3 * k]);
                node.maxX = std::max(node.maxX, p[3 * k]);
                node.minY = std::min(node.minY, p[3 * k + 1]);
                node.maxY = std::max(node.maxY, p[3 * k + 1]);
                node.maxZ = std::max(node.maxZ, p[3 * k + 2]);
            }
        }
        if (job.count > 4) {
            const int axis = node.maxX - node.minX >= node.maxY - node.minY ? 0 : 1;
            auto begin = tree->order.begin() + job.first;
            auto middle = begin + job.count / 2;
            std::nth_element(begin, middle, begin + job.count,
                             [&](int a, int b) { return centre(a, axis) < centre(b, axis); });
            node.left = static_cast<int>(tree->nodes.size());
            node.right = node.left + 1;
            tree->nodes.push_back({});
            tree->nodes.push_back({});
            pending.push_back({node.left, job.first, job.count / 2});
            pending.push_back({node.right, job.first + job.count / 2, job.count - job.count / 2});
        }
        tree->nodes[job.node] = node;
    }
    tree_ = std::move(tree);
}

double Mesh::Penetration(const ToolShape& tool, double allowance, const P3& tip, double floor) const {
    if (coords_.empty()) return -kInfinity;
    if (!tree_) Build();
    const Profile profile(tool, allowance);
    const double reach = profile.MaxRadius(), lowest = profile.Lowest();
    // Contact heights at or below this cannot be faults: those nodes are skipped.
    double best = -kInfinity;
    const double threshold = tip.z + floor;
    auto vertex = [&](int t, int k) {
        const double* p = coords_.data() + 9 * t + 3 * k;
        return V{p[0], p[1], p[2]};
    };
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const Tree::Node& node = tree_->nodes[stack.back()];
        stack.pop_back();
        if (node.maxZ - lowest <= std::max(best, threshold)) continue;
        const double dx = std::max({node.minX - tip.x, 0.0, tip.x - node.maxX});
        const double dy = std::max({node.minY - tip.y, 0.0, tip.y - node.maxY});
        if (dx * dx + dy * dy > reach * reach) continue;
        if (node.left >= 0) {
            // The higher child first: its contacts raise the bar for the other.
            const bool leftFirst = tree_->nodes[node.left].maxZ >= tree_->nodes[node.right].maxZ;
            stack.push_back(leftFirst ? node.right : node.left);
            stack.push_back(leftFirst ? node.left : node.right);
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) {
            const int t = tree_->order[i];
            const V a = vertex(t, 0), b = vertex(t, 1), c = vertex(t, 2);
            if (std::max({a.z, b.z, c.z}) - lowest <= std::max(best, threshold)) continue;
            best = std::max({best, FacetContact(profile, a, b, c, tip.x, tip.y),
                             EdgeContact(profile, a, b, tip.x, tip.y), EdgeContact(profile, b, c, tip.x, tip.y),
                             EdgeContact(profile, c, a, tip.x, tip.y)});
        }
    }
    return best - tip.z;
}

}  // namespace Kavri::Testing

namespace Kavri::Testing {
namespace {

// The point of triangle abc nearest to p (regions of the corners, edges and face).
V ClosestOnTriangle(const V& p, const V& a, const V& b, const V& c) {
    const auto sub = [](const V& x, const V& y) { return V{x.x - y.x, x.y - y.y, x.z - y.z}; };
    const auto dot = [](const V& x, const V& y) { return x.x * y.x + x.y * y.y + x.z * y.z; };
    const auto along = [](const V& o, const V& d, double t) { return V{o.x + d.x * t, o.y + d.y * t, o.z + d.z * t}; };
    const V ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const V bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return along(a, ab, d1 / (d1 - d3));
    const V cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return along(a, ac, d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return along(b, sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1.0 / (va + vb + vc);
    const double v = vb * denom, w = vc * denom;
    return V{a.x + ab.x * v + ac.x * w, a.y + ab.y * v + ac.y * w, a.z + ab.z * v + ac.z * w};
}

}  // namespace

std::optional<P3> Mesh::Nearest(const P3& p, double within) const {
    if (coords_.empty()) return std::nullopt;
    if (!tree_) Build();
    double best = within * within;
    std::optional<P3> found;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const Tree::Node& node = tree_->nodes[stack.back()];
        stack.pop_back();
        const double dx = std::max({node.minX - p.x, 0.0, p.x - node.maxX});
        const double dy = std::max({node.minY - p.y, 0.0, p.y - node.maxY});
        const double dz = std::max(0.0, p.z - node.maxZ);
        if (dx * dx + dy * dy + dz * dz > best) continue;
        if (node.left >= 0) {
            stack.push_back(node.left);
            stack.push_back(node.right);
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) {
            const double* t = coords_.data() + 9 * tree_->order[i];
            const V q = ClosestOnTriangle({p.x, p.y, p.z}, {t[0], t[1], t[2]}, {t[3], t[4], t[5]}, {t[6], t[7], t[8]});
            const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z);
            if (d <= best) best = d, found = P3{q.x, q.y, q.z};
        }
    }
    return found;
}

}  // namespace Kavri::Testing
