#include "engine/strategies/plunge/PlungeRoomSieve.h"

#include "engine/convert/MeshConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/strategies/plunge/PlungeLayerFiller.h"

#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Info.h"
#include "kavri/pk/pk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Kavri::Cam::MW::Plunge {
namespace CF = ConverterFunctions;

namespace {

using Solid = PlungeRoomSieve::Solid;

// Heights this close to a facet (mm) may fall either side of it in the
// kernel's section: a point counts as free where it is free just above or
// just below the height.
constexpr double kAside = 1e-3;
// The most grid points sampled at a height.
constexpr double kMostPoints = 4e6;
// Sample points stand off the grid's lines by these odd shares of a
// millimetre, so that no ray runs along a facet's edge of a mesh drawn on a
// millimetre grid.
constexpr double kOffX = 1.37e-4, kOffY = 2.91e-4;

bool AllFacesFlat(int body) {
    int count = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_ask_faces(body, &count, &faces) != PK_ERROR_no_errors) {
        FlushPkError();
        return false;
    }
    const PkMemoryGuard guard(faces);
    for (int i = 0; i < count; ++i)
        if (kvpk::FaceInfo(faces[i]).GetSurfaceClass() != PK_CLASS_plane) return false;
    return count > 0;
}

// Every edge of the facets is shared by exactly two of them (corners matched
// to a nanometre): the facets enclose their solid, and a ray's crossings tell
// inside from outside.
bool Closed(const std::vector<Solid::Triangle>& triangles) {
    struct Key {
        std::int64_t a[3], b[3];
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = 0;
            for (int i = 0; i < 3; ++i) h = h * 1000003u ^ static_cast<std::size_t>(k.a[i]) * 31u ^ static_cast<std::size_t>(k.b[i]);
            return h;
        }
    };
    const auto corner = [](double x, double y, double z, std::int64_t* out) {
        out[0] = std::llround(x * 1e6), out[1] = std::llround(y * 1e6), out[2] = std::llround(z * 1e6);
    };
    std::unordered_map<Key, int, Hash> edges;
    edges.reserve(triangles.size() * 3);
    for (const Solid::Triangle& t : triangles) {
        const double p[3][3] = {{t.ax, t.ay, t.az}, {t.bx, t.by, t.bz}, {t.cx, t.cy, t.cz}};
        for (int e = 0; e < 3; ++e) {
            Key k{};
            corner(p[e][0], p[e][1], p[e][2], k.a);
            corner(p[(e + 1) % 3][0], p[(e + 1) % 3][1], p[(e + 1) % 3][2], k.b);
            if (std::lexicographical_compare(k.b, k.b + 3, k.a, k.a + 3)) std::swap(k.a, k.b);
            ++edges[k];
        }
    }
    return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 2; });
}

// The body's facets in millimetres (machining frame), binned by their plan;
// empty unless its faces are all flat and its facets close.
std::optional<Solid> SolidOf(const PKBodyInfo& body) {
    if (!body.body || !AllFacesFlat(body.body.get())) return std::nullopt;
    const mwMeshArray meshes = MeshConverter::FacetBody(body.body.get(), &body.placement, CF::GetFacetParams());
    Solid s;
    for (const auto& mesh : meshes.GetMeshes()) {
        const auto& points = mesh.GetPoints();
        for (const auto& t : mesh.GetTriangles()) {
            const auto& a = points[static_cast<std::size_t>(t.points[0])];
            const auto& b = points[static_cast<std::size_t>(t.points[1])];
            const auto& c = points[static_cast<std::size_t>(t.points[2])];
            s.triangles.push_back({a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), c.x(), c.y(), c.z()});
        }
    }
    if (s.triangles.empty() || !Closed(s.triangles)) return std::nullopt;

    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    s.x0 = s.y0 = s.zMin = std::numeric_limits<double>::infinity();
    s.zMax = -s.zMin;
    for (const Solid::Triangle& t : s.triangles) {
        s.x0 = std::min({s.x0, t.ax, t.bx, t.cx}), x1 = std::max({x1, t.ax, t.bx, t.cx});
        s.y0 = std::min({s.y0, t.ay, t.by, t.cy}), y1 = std::max({y1, t.ay, t.by, t.cy});
        s.zMin = std::min({s.zMin, t.az, t.bz, t.cz}), s.zMax = std::max({s.zMax, t.az, t.bz, t.cz});
    }
    // About four facets a bin.
    const double area = std::max((x1 - s.x0) * (y1 - s.y0), 1e-6);
    s.cell = std::max(std::sqrt(area * 4.0 / static_cast<double>(s.triangles.size())), 1e-3);
    s.nx = std::clamp(static_cast<int>(std::ceil((x1 - s.x0) / s.cell)), 1, 4096);
    s.ny = std::clamp(static_cast<int>(std::ceil((y1 - s.y0) / s.cell)), 1, 4096);
    s.cell = std::max((x1 - s.x0) / s.nx, (y1 - s.y0) / s.ny) * (1 + 1e-9) + 1e-9;
    std::vector<std::vector<std::uint32_t>> bins(static_cast<std::size_t>(s.nx) * static_cast<std::size_t>(s.ny));
    const auto bin = [&s](double v, double origin, int n) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / s.cell)), 0, n - 1);
    };
    for (std::size_t k = 0; k < s.triangles.size(); ++k) {
        const Solid::Triangle& t = s.triangles[k];
        // A facet standing upright is no ray's to cross.
        if (std::abs((t.bx - t.ax) * (t.cy - t.ay) - (t.by - t.ay) * (t.cx - t.ax)) < 1e-12) continue;
        for (int i = bin(std::min({t.ax, t.bx, t.cx}), s.x0, s.nx); i <= bin(std::max({t.ax, t.bx, t.cx}), s.x0, s.nx); ++i)
            for (int j = bin(std::min({t.ay, t.by, t.cy}), s.y0, s.ny); j <= bin(std::max({t.ay, t.by, t.cy}), s.y0, s.ny); ++j)
                bins[static_cast<std::size_t>(j) * static_cast<std::size_t>(s.nx) + static_cast<std::size_t>(i)].push_back(
                    static_cast<std::uint32_t>(k));
    }
    s.start.push_back(0);
    for (const auto& b : bins) {
        s.members.insert(s.members.end(), b.begin(), b.end());
        s.start.push_back(static_cast<std::uint32_t>(s.members.size()));
    }
    return s;
}

// Inside an odd number of the solids' facets (the even-odd rule the fill's
// contours are nested by).
bool InsideOdd(const std::vector<Solid>& solids, double x, double y, double z) {
    int crossings = 0;
    for (const Solid& s : solids) crossings += s.Crossings(x, y, z);
    return crossings % 2 == 1;
}

bool InsideAny(const std::vector<Solid>& solids, double x, double y, double z) {
    return std::any_of(solids.begin(), solids.end(), [&](const Solid& s) { return s.Crossings(x, y, z) % 2 == 1; });
}

}  // namespace

int Solid::Crossings(double x, double y, double z) const {
    const int i = static_cast<int>(std::floor((x - x0) / cell)), j = static_cast<int>(std::floor((y - y0) / cell));
    if (i < 0 || j < 0 || i >= nx || j >= ny || z >= zMax) return 0;
    const std::size_t b = static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i);
    int crossings = 0;
    for (std::uint32_t k = start[b]; k < start[b + 1]; ++k) {
        const Triangle& t = triangles[members[k]];
        const double d1 = (t.bx - t.ax) * (y - t.ay) - (t.by - t.ay) * (x - t.ax);
        const double d2 = (t.cx - t.bx) * (y - t.by) - (t.cy - t.by) * (x - t.bx);
        const double d3 = (t.ax - t.cx) * (y - t.cy) - (t.ay - t.cy) * (x - t.cx);
        if (!((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))) continue;
        // The facet's height over the point, by the point's shares of its corners.
        const double sum = d1 + d2 + d3;
        const double h = (d2 * t.az + d3 * t.bz + d1 * t.cz) / sum;
        if (h > z) ++crossings;
    }
    return crossings;
}

std::optional<PlungeRoomSieve> PlungeRoomSieve::Prepare(const PlungeLayerFillerContext& layers, const mwGeoLib& prototype) {
    const mw5axParams& mp = prototype.GetMachParam();
    const auto& wireframe = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    const auto& stock = mp.GetCollCtrlOpStockParams();
    const double diameter = prototype.GetToolInfo() ? prototype.GetToolInfo()->GetDiameter() : 0.0;
    // Passes inside the contours, along picked contours (which the part's
    // outline is nested with) or beyond a stock's edge are not the stock less
    // the part's section.
    if (!layers.rough || !layers.useStock || layers.stockBodies.empty() || layers.targetBodies.empty() ||
        !layers.targetContours.empty() || wireframe.GetCuttingSide() == 1 || !(diameter > 0) ||
        (stock.GetStockOffsetMode() == 1 && !(stock.GetStockDefTolerance() <= 0)))
        return std::nullopt;
    PlungeRoomSieve sieve;
    const double remain = mp.GetStockRemainType() == 1 ? mp.GetRadialOffset() : mp.GetStockRemain();
    sieve.reach_ = diameter / 2 + (std::isfinite(remain) ? remain : 0.0);
    const double tolerance = std::clamp(mp.GetCutTolerance() > 0 ? mp.GetCutTolerance() : 0.01, 1e-4, 1.0);
    // The contours within the cut tolerance, their offsets within a quarter
    // of it, the sections within the bodies' own tolerance.
    sieve.margin_ = 2 * tolerance + 1e3 * std::max(layers.targetTolerance, layers.outlineTolerance) + 0.01;
    for (const PKBodyInfo& body : layers.targetBodies) {
        std::optional<Solid> s = SolidOf(body);
        if (!s) return std::nullopt;
        sieve.part_.push_back(std::move(*s));
    }
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    sieve.x0_ = sieve.y0_ = std::numeric_limits<double>::infinity();
    for (const PKBodyInfo& body : layers.stockBodies) {
        std::optional<Solid> s = SolidOf(body);
        if (!s) return std::nullopt;
        sieve.x0_ = std::min(sieve.x0_, s->x0), sieve.y0_ = std::min(sieve.y0_, s->y0);
        x1 = std::max(x1, s->x0 + s->nx * s->cell), y1 = std::max(y1, s->y0 + s->ny * s->cell);
        sieve.stock_.push_back(std::move(*s));
    }
    // Points a sixth of the reach apart, fewer on a large stock.
    sieve.step_ = std::max(sieve.reach_ / 6, std::sqrt((x1 - sieve.x0_) * (y1 - sieve.y0_) / kMostPoints));
    sieve.nx_ = static_cast<int>(std::ceil((x1 - sieve.x0_) / sieve.step_));
    sieve.ny_ = static_cast<int>(std::ceil((y1 - sieve.y0_) / sieve.step_));
    if (sieve.reach_ - sieve.step_ * std::sqrt(0.5) - sieve.margin_ <= sieve.step_ || sieve.nx_ < 1 || sieve.ny_ < 1)
        return std::nullopt;
    return sieve;
}

bool PlungeRoomSieve::NoRoomAt(double z, double stockCutAt) const {
    const double mm = z * 1000.0, cut = stockCutAt * 1000.0;
    // The section must meet the stock well inside its heights, and the stock
    // a layer takes must reach above the plane: else there is no stock to
    // keep the passes in, and they go round the part.
    if (!(cut > mm + kAside) || std::none_of(stock_.begin(), stock_.end(), [&](const Solid& s) {
            return s.zMin + kAside < mm && mm < s.zMax - kAside;
        }))
        return false;
    std::vector<char> free(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), 0);
    bool any = false;
    for (int j = 0; j < ny_; ++j)
        for (int i = 0; i < nx_; ++i) {
            const double x = x0_ + (i + 0.5) * step_ + kOffX, y = y0_ + (j + 0.5) * step_ + kOffY;
            bool f = false;
            for (double h : {mm - kAside, mm + kAside}) f = f || (InsideAny(stock_, x, y, h) && !InsideOdd(part_, x, y, h));
            free[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(i)] = f;
            any = any || f;
        }
    if (!any) return true;
    // A centre the fill could put the tool at lies within half a diagonal of
    // a grid point, its disc round every point that near that one: look for a
    // free point with no point in that reach taken.
    const double r = reach_ - step_ * std::sqrt(0.5) - margin_;
    const int n = static_cast<int>(std::floor(r / step_));
    std::vector<std::pair<int, int>> disc;
    for (int dj = -n; dj <= n; ++dj)
        for (int di = -n; di <= n; ++di)
            if ((di * di + dj * dj) * step_ * step_ <= r * r) disc.emplace_back(di, dj);
    const auto isFree = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < nx_ && j < ny_ &&
               free[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < ny_; ++j)
        for (int i = 0; i < nx_; ++i)
            if (isFree(i, j) &&
                std::all_of(disc.begin(), disc.end(), [&](const auto& d) { return isFree(i + d.first, j + d.second); }))
                return false;
    return true;
}

}  // namespace Kavri::Cam::MW::Plunge
