#include "kavri/host/Com3D.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Pictures.h"
#include "kavri/pk/pk.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <numbers>
#include <mutex>
#include <random>

void ImportPicture3D::AddGroup(std::vector<float> points, std::vector<std::int32_t> triangles, std::uint32_t colour) {
    points_.push_back(std::move(points));
    triangles_.push_back(std::move(triangles));
    colours_.push_back(colour);
}

void ImportPicture3D::GetGeometryData(std::vector<std::vector<float>>& points,
                                      std::vector<std::vector<std::int32_t>>& triangles,
                                      std::vector<std::uint32_t>& colours, bool) const {
    points = points_;
    triangles = triangles_;
    colours = colours_;
}

bool CKVBodyProperties::AskSolidProperties() {
    volume_ = 0.0;
    int tag = body_, transf = 0;
    PK_TOPOL_facet_o_t options;
    PK_TOPOL_facet_r_t facets{};
    if (PK_TOPOL_facet(1, &tag, &transf, &options, &facets) != PK_ERROR_no_errors) return false;
    double six = 0.0;
    for (int t = 0; t < facets.n_triangles; ++t) {
        const double* a = facets.points + 3 * facets.triangles[3 * t];
        const double* b = facets.points + 3 * facets.triangles[3 * t + 1];
        const double* c = facets.points + 3 * facets.triangles[3 * t + 2];
        six += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    PK_TOPOL_facet_r_f(&facets);
    volume_ = std::abs(six) / 6.0;
    return true;
}

// ---- planar patches ------------------------------------------------------------

namespace {

using P3 = std::array<double, 3>;

P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 Cross(const P3& a, const P3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const P3& a) { return std::sqrt(Dot(a, a)); }

class PatchMesher {
public:
    PatchMesher(const std::vector<float>& points, const std::vector<std::int32_t>& indices, double angle)
        : cosLimit_(std::cos(std::clamp(angle, 0.0, 89.0) * std::numbers::pi / 180.0)) {
        // Points at the same place become one, so neighbours share corners;
        // numbered in the order they first come. Open addressing over the
        // input's points: slot -> the first input point of that place.
        const std::size_t count = points.size() / 3;
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        std::vector<std::int32_t> slots(size, -1);
        std::vector<std::int32_t> map(count);
        points_.reserve(count);
        auto same = [&](std::size_t a, std::size_t b) {
            return points[3 * a] == points[3 * b] && points[3 * a + 1] == points[3 * b + 1] &&
                   points[3 * a + 2] == points[3 * b + 2];
        };
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = PointHash{}(&points[3 * i]) & (size - 1);
            for (; slots[at] >= 0 && !same(static_cast<std::size_t>(slots[at]), i); at = (at + 1) & (size - 1)) {}
            if (slots[at] < 0) {
                slots[at] = static_cast<std::int32_t>(i);
                map[i] = static_cast<std::int32_t>(points_.size());
                points_.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
            } else {
                map[i] = map[static_cast<std::size_t>(slots[at])];
            }
        }
        slots = {};
        triangles_.reserve(indices.size() / 3);
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::array<std::int32_t, 3> tri{map[indices[t]], map[indices[t + 1]], map[indices[t + 2]]};
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
            triangles_.push_back(tri);
        }
        alive_.assign(triangles_.size(), true);
        // The triangles round each point, packed: first[v]..first[v + 1].
        first_.assign(points_.size() + 1, 0);
        for (const auto& tri : triangles_)
            for (std::int32_t v : tri) ++first_[static_cast<std::size_t>(v) + 1];
        for (std::size_t v = 0; v < points_.size(); ++v) first_[v + 1] += first_[v];
        around_.resize(first_.back());
        std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
        for (std::size_t t = 0; t < triangles_.size(); ++t)
            for (std::int32_t v : triangles_[t]) around_[fill[static_cast<std::size_t>(v)]++] = static_cast<std::uint32_t>(t);
    }

    // Up to eight passes over the points in order. A point whose triangles
    // did not change since it was last tried fails again, so a pass after the
    // first tries only the points whose triangles changed.
    void Run() {
        std::vector<std::uint8_t> changed(points_.size(), 1);
        changed_ = &changed;
        for (int pass = 0; pass < 8; ++pass) {
            bool any = false;
            for (std::size_t v = 0; v < points_.size(); ++v) {
                if (!changed[v]) continue;
                changed[v] = 0;
                any |= TryRemove(static_cast<std::int32_t>(v));
            }
            if (!any) break;
        }
        changed_ = nullptr;
    }

    void Output(std::vector<float>& points, std::vector<std::int32_t>& indices) const {
        std::vector<std::int32_t> renumber(points_.size(), -1);
        points.clear();
        indices.clear();
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            if (!alive_[t]) continue;
            for (std::int32_t v : triangles_[t]) {
                if (renumber[v] < 0) {
                    renumber[v] = static_cast<std::int32_t>(points.size() / 3);
                    for (double c : points_[v]) points.push_back(static_cast<float>(c));
                }
                indices.push_back(renumber[v]);
            }
        }
    }

private:
    struct PointHash {
        std::size_t operator()(const float* p) const {
            std::uint64_t h = 0;
            for (int k = 0; k < 3; ++k) {
                // -0 and 0 are one place.
                const float c = p[k] == 0.0f ? 0.0f : p[k];
                std::uint32_t bits;
                std::memcpy(&bits, &c, sizeof bits);
                h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
            }
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };

    P3 Normal(const std::array<std::int32_t, 3>& t) const {
        return Cross(Sub(points_[t[1]], points_[t[0]]), Sub(points_[t[2]], points_[t[0]]));
    }

    // The living triangles round v, into fan_.
    void Fan(std::int32_t v) {
        fan_.clear();
        const auto p = static_cast<std::size_t>(v);
        for (std::uint32_t k = first_[p]; k < first_[p + 1]; ++k)
            if (alive_[around_[k]]) fan_.push_back(around_[k]);
        if (auto more = added_.find(v); more != added_.end())
            for (std::uint32_t t : more->second)
                if (alive_[t]) fan_.push_back(t);
    }

    // Takes the point out when every triangle around it lies in one plane and
    // the ring of its neighbours closes; the ring is triangulated by ears.
    bool TryRemove(std::int32_t v) {
        Fan(v);
        if (fan_.size() < 3) return false;
        P3 n = Normal(triangles_[fan_[0]]);
        const double len = Length(n);
        if (len <= 0.0) return false;
        n = {n[0] / len, n[1] / len, n[2] / len};
        // Each triangle's edge across from v, from a to b: the ring's links.
        next_.clear();
        double scale = 0.0;
        for (std::uint32_t t : fan_) {
            const P3 m = Normal(triangles_[t]);
            const double ml = Length(m);
            if (ml <= 0.0 || Dot(m, n) < cosLimit_ * ml) return false;
            const auto& tri = triangles_[t];
            const int at = tri[0] == v ? 0 : tri[1] == v ? 1 : 2;
            const std::int32_t a = tri[(at + 1) % 3], b = tri[(at + 2) % 3];
            next_.emplace_back(a, b);
            scale = std::max(scale, Length(Sub(points_[a], points_[v])));
        }
        std::sort(next_.begin(), next_.end());
        for (std::size_t k = 1; k < next_.size(); ++k)
            if (next_[k].first == next_[k - 1].first) return false;
        auto linkOf = [this](std::int32_t a) -> const std::pair<std::int32_t, std::int32_t>* {
            auto it = std::lower_bound(next_.begin(), next_.end(), std::make_pair(a, std::numeric_limits<std::int32_t>::min()));
            return it != next_.end() && it->first == a ? &*it : nullptr;
        };
        // The ring: one closed loop through every neighbour.
        ring_.assign(1, next_.front().first);
        while (ring_.size() <= next_.size()) {
            const auto* link = linkOf(ring_.back());
            if (!link) return false;
            if (link->second == ring_.front()) break;
            ring_.push_back(link->second);
        }
        if (ring_.size() != next_.size()) return false;
        const double flat = 1e-6 * scale;
        for (std::int32_t r : ring_)
            if (std::abs(Dot(Sub(points_[r], points_[v]), n)) > flat) return false;
        // 2D coordinates in the plane, counter-clockwise about n.
        P3 u = Sub(points_[ring_[0]], points_[v]);
        u = Sub(u, {n[0] * Dot(u, n), n[1] * Dot(u, n), n[2] * Dot(u, n)});
        const double ul = Length(u);
        if (ul <= 0.0) return false;
        u = {u[0] / ul, u[1] / ul, u[2] / ul};
        const P3 w = Cross(n, u);
        xy_.clear();
        for (std::int32_t r : ring_) {
            const P3 d = Sub(points_[r], points_[v]);
            xy_.push_back({Dot(d, u), Dot(d, w)});
        }
        made_.clear();
        if (!EarClip(ring_, xy_, scale, made_)) return false;
        for (std::uint32_t t : fan_) alive_[t] = false;
        if (changed_)
            for (std::int32_t r : ring_) (*changed_)[static_cast<std::size_t>(r)] = 1;
        for (const auto& tri : made_) {
            triangles_.push_back(tri);
            alive_.push_back(true);
            for (std::int32_t p : tri) added_[p].push_back(static_cast<std::uint32_t>(triangles_.size() - 1));
        }
        return true;
    }

    static double Cross2(const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    }

    static bool EarClip(const std::vector<std::int32_t>& ring, const std::vector<std::array<double, 2>>& xy,
                        double scale, std::vector<std::array<std::int32_t, 3>>& out) {
        std::vector<std::size_t> left(ring.size());
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
        const double minArea = 1e-12 * scale * scale;
        while (left.size() > 3) {
            bool cut = false;
            for (std::size_t i = 0; i < left.size() && !cut; ++i) {
                const std::size_t a = left[(i + left.size() - 1) % left.size()], b = left[i],
                                  c = left[(i + 1) % left.size()];
                if (Cross2(xy[a], xy[b], xy[c]) <= minArea) continue;
                bool inside = false;
                for (std::size_t k : left) {
                    if (k == a || k == b || k == c) continue;
                    if (Cross2(xy[a], xy[b], xy[k]) >= 0 && Cross2(xy[b], xy[c], xy[k]) >= 0 &&
                        Cross2(xy[c], xy[a], xy[k]) >= 0) {
                        inside = true;
                        break;
                    }
                }
                if (inside) continue;
                out.push_back({ring[a], ring[b], ring[c]});
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
            }
            if (!cut) return false;
        }
        if (Cross2(xy[left[0]], xy[left[1]], xy[left[2]]) <= minArea) return false;
        out.push_back({ring[left[0]], ring[left[1]], ring[left[2]]});
        return true;
    }

    double cosLimit_;
    std::vector<P3> points_;
    std::vector<std::array<std::int32_t, 3>> triangles_;
    std::vector<bool> alive_;
    // The triangles round each point: those of the input packed, those made since by point.
    std::vector<std::uint32_t> first_, around_;
    std::unordered_map<std::int32_t, std::vector<std::uint32_t>> added_;
    // Points whose triangles changed since they were last tried (during Run).
    std::vector<std::uint8_t>* changed_ = nullptr;
    // Scratch of TryRemove, kept between points.
    std::vector<std::uint32_t> fan_;
    std::vector<std::pair<std::int32_t, std::int32_t>> next_;
    std::vector<std::int32_t> ring_;
    std::vector<std::array<double, 2>> xy_;
    std::vector<std::array<std::int32_t, 3>> made_;
};

}  // namespace

bool RemeshPlanarPatches(const std::vector<float>& points, const std::vector<std::int32_t>& indices,
                         std::vector<float>& outPoints, std::vector<std::int32_t>& outIndices, double angle) {
    if (points.size() % 3 != 0 || indices.size() % 3 != 0) return false;
    const auto count = static_cast<std::int64_t>(points.size() / 3);
    for (std::int32_t i : indices)
        if (i < 0 || i >= count) return false;
    PatchMesher mesher(points, indices, angle);
    mesher.Run();
    mesher.Output(outPoints, outIndices);
    return true;
}

// ---- objects made by the 3D command object --------------------------------------------

namespace {
Kavri::Cam::UniqueIdentifier NewIdentifier() {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    const std::uint64_t a = random(), b = random();
    return Kavri::Cam::UniqueIdentifier::FromWords(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                                                   static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32));
}
}  // namespace

SelScnObj* CKVCom_Is3D::CreateBodyObject(CKvw32Doc& document, const std::vector<kvpk::SharedEntityPtr>& bodies,
                                         const KVM::SSE::Matrix4d& placement, const CString&, const CString& name) const {
    if (bodies.empty()) return nullptr;
    auto object = std::make_unique<CKVBodyRepresentation>(false);
    for (const auto& body : bodies) {
        if (!body) return nullptr;
        object->AddBody(body, placement);
    }
    return &document.AddObject(std::move(object), NewIdentifier(), name);
}

SelScnObj* CKVCom_Is3D::CreateMeshObject(CKvw32Doc& document, std::vector<float> vertices, std::vector<float> normals,
                                         std::vector<std::int32_t> triangles, std::uint32_t colour,
                                         const CString& name) const {
    if (vertices.size() % 3 != 0 || normals.size() != vertices.size() || triangles.size() % 3 != 0) return nullptr;
    const auto count = static_cast<std::int64_t>(vertices.size() / 3);
    for (std::int32_t i : triangles)
        if (i < 0 || i >= count) return nullptr;
    auto object = std::make_unique<CKVMeshObject>(std::move(vertices), std::move(normals), std::move(triangles), colour);
    return &document.AddObject(std::move(object), NewIdentifier(), name);
}
