#include "PocketGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

namespace Kavri::Testing {
namespace {

// A rectangle's outline counter-clockwise, its corners round on radius r
// (square where r is 0).
std::vector<P2> Rectangle(double x0, double y0, double x1, double y1, double r) {
    if (r <= 0) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<P2> out;
    const double cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r}, cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 16; ++i) {
            const double a = (-90.0 + 90.0 * c + 90.0 * i / 16) * std::numbers::pi / 180;
            out.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    return out;
}

std::vector<P2> Circle(double cx, double cy, double r) {
    std::vector<P2> out;
    for (int i = 0; i < 120; ++i) {
        const double a = 2 * std::numbers::pi * i / 120;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

}  // namespace

GeneratedPocket GeneratePocket(unsigned seed, double toolDiameter) {
    std::mt19937 random(seed);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const double d = toolDiameter;
    GeneratedPocket pocket;
    const double shares[3] = {0.05, 0.1, 0.2};
    pocket.stepoverShare = shares[random() % 3];
    std::ostringstream name;
    name.precision(3);
    const int kind = static_cast<int>(random() % 6);
    if (kind <= 2) {
        const double w = uniform(4 * d, 10 * d), h = uniform(3 * d, 7 * d);
        const double r = kind == 0 ? 0.0 : uniform(0.3 * d, std::min(w, h) / 3);
        pocket.loops.push_back(Rectangle(0, 0, w, h, r));
        name << "a rectangle " << w << " x " << h << (r > 0 ? " with corners r " : " with square corners");
        if (r > 0) name << r;
        if (kind == 2) {
            // Islands a tool diameter and more off the walls and each other.
            const int count = 1 + static_cast<int>(random() % 2);
            const double ir = uniform(0.4 * d, 0.9 * d);
            for (int i = 0; i < count; ++i) {
                const double cx = w * (i + 1) / (count + 1), cy = h / 2;
                if (std::min({cx, w - cx, cy, h - cy}) - ir < 1.2 * d) continue;
                if (count == 2 && w / 3 - 2 * ir < 1.2 * d) continue;
                pocket.loops.push_back(Circle(cx, cy, ir));
            }
            name << " round " << pocket.loops.size() - 1 << " island(s) r " << ir;
        }
    } else if (kind == 3) {
        const double width = uniform(1.1 * d, 2 * d), length = uniform(4 * d, 9 * d);
        const bool round = random() % 2;
        pocket.loops.push_back(Rectangle(0, 0, length, width, round ? width / 2 : 0));
        name << "a slot " << width << " wide, " << length << " long, " << (round ? "round" : "square") << " ends";
    } else if (kind == 4) {
        const double a = uniform(5 * d, 10 * d), b = uniform(5 * d, 10 * d);
        const double wa = uniform(1.5 * d, 4 * d), wb = uniform(1.5 * d, 4 * d);
        pocket.loops.push_back({{0, 0}, {a, 0}, {a, wa}, {wb, wa}, {wb, b}, {0, b}});
        name << "an L " << a << " x " << b << ", arms " << wa << " and " << wb << " wide";
    } else {
        const double w = uniform(6 * d, 11 * d), bar = uniform(1.5 * d, 4 * d), stem = uniform(1.5 * d, 4 * d);
        const double down = uniform(2 * d, 5 * d), x0 = (w - stem) / 2;
        pocket.loops.push_back(
            {{0, down}, {x0, down}, {x0, 0}, {x0 + stem, 0}, {x0 + stem, down}, {w, down}, {w, down + bar}, {0, down + bar}});
        name << "a T " << w << " x " << down + bar << ", bar " << bar << ", stem " << stem << " wide";
    }
    // Open sides and drafts from a generator of their own: the pockets of
    // every seed keep the outlines they had before there were any.
    std::mt19937 more(seed * 2654435761u + 97);
    const auto moreUniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(more); };
    if (more() % 4 == 0) {
        // The stock's edge crosses the pocket far enough in from its outline
        // for the tool to stand clear of the stock there, and leaves it at
        // least 1.2 tool diameters across (a pocket still, not a shelf).
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const P2 p : pocket.loops.front())
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        const int side = static_cast<int>(more() % 4);
        const double across = side < 2 ? x1 - x0 : y1 - y0, margin = 2 * d;
        const double into = std::min(moreUniform(1.2 * d, 2 * d), across - 1.2 * d);
        double s0 = x0 - margin, t0 = y0 - margin, s1 = x1 + margin, t1 = y1 + margin;
        const char* names[4] = {"left", "right", "bottom", "top"};
        if (side == 0) s0 = x0 + into;
        if (side == 1) s1 = x1 - into;
        if (side == 2) t0 = y0 + into;
        if (side == 3) t1 = y1 - into;
        pocket.stock = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
        name << ", open on the " << names[side] << " by " << into;
    }
    if (more() % 3 == 0) {
        pocket.draftDeg = moreUniform(1, 10);
        name << ", walls drafted " << pocket.draftDeg << " deg";
    }
    name << " at " << pocket.stepoverShare * 100 << " % (seed " << seed << ")";
    pocket.name = name.str();
    return pocket;
}

namespace {

double SignedArea(const std::vector<P2>& loop) {
    double a = 0;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) a += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return a / 2;
}

// Counter-clockwise, every coordinate written to three decimals.
std::vector<P2> Written(std::vector<P2> loop) {
    for (P2& p : loop) p = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    if (SignedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
    return loop;
}

// The interior angle at each vertex of a counter-clockwise loop, in degrees.
bool AnglesWithin(const std::vector<P2>& loop, double minDeg) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P2 a = loop[(i + n - 1) % n], p = loop[i], b = loop[(i + 1) % n];
        const double turn = std::atan2((p.x - a.x) * (b.y - p.y) - (p.y - a.y) * (b.x - p.x),
                                       (p.x - a.x) * (b.x - p.x) + (p.y - a.y) * (b.y - p.y));
        const double interior = 180 - turn * 180 / std::numbers::pi;
        if (interior < minDeg || interior > 360 - minDeg) return false;
    }
    return true;
}

double ShortestEdge(const std::vector<P2>& loop) {
    double shortest = 1e300;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        shortest = std::min(shortest, std::hypot(loop[i].x - loop[j].x, loop[i].y - loop[j].y));
    return shortest;
}

// A loop whose vertices lie at rising angles about a centre (so simple),
// at radii between lo and hi; corners between 25 and 335 degrees, edges at
// least `edge` long. Drawn again until one holds.
std::vector<P2> RandomPolygon(std::mt19937& random, P2 centre, int n, double lo, double hi, double edge) {
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    for (int attempt = 0;; ++attempt) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(uniform(0, 2 * std::numbers::pi));
        std::sort(angles.begin(), angles.end());
        std::vector<P2> loop;
        for (double a : angles) {
            const double r = uniform(lo, hi);
            loop.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        loop = Written(loop);
        if ((AnglesWithin(loop, 25) && ShortestEdge(loop) >= edge) || attempt > 2000) return loop;
    }
}

// Points along an arc from angle a0 to a1 (radians; either way) about c,
// chords within a micron of it, both ends included.
void AppendArc(std::vector<P2>& loop, P2 c, double r, double a0, double a1) {
    const double chord = 2 * std::acos(1 - 1e-3 / r);
    const int n = std::max(2, static_cast<int>(std::ceil(std::abs(a1 - a0) / chord)));
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        loop.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

}  // namespace

GeneratedPocket GenerateOutline(unsigned seed, double toolDiameter) {
    std::mt19937 random(seed * 2246822519u + 3266489917u);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const double d = toolDiameter, pi = std::numbers::pi;
    GeneratedPocket pocket;
    pocket.stepoverShare = std::round(uniform(5, 40)) / 100;
    std::ostringstream name;
    name.precision(3);
    const int kind = static_cast<int>(random() % 6);
    if (kind == 0) {
        const int n = 6 + static_cast<int>(random() % 9);
        const double big = uniform(4 * d, 6 * d);
        pocket.loops.push_back(RandomPolygon(random, {0, 0}, n, 0.45 * big, big, 0.6 * d));
        name << "a polygon of " << n << " vertices within r " << big;
    } else if (kind == 1) {
        const int tips = 5 + static_cast<int>(random() % 4);
        const double outer = uniform(4.5 * d, 6 * d), turn = uniform(0, 2 * pi);
        double inner = uniform(0.45, 0.7) * outer;
        std::vector<P2> star;
        for (;; inner = std::min(inner * 1.05, 0.9 * outer)) {
            star.clear();
            for (int i = 0; i < 2 * tips; ++i) {
                const double a = turn + pi * i / tips, r = i % 2 ? inner : outer;
                star.push_back({r * std::cos(a), r * std::sin(a)});
            }
            star = Written(star);
            if (AnglesWithin(star, 25) || inner >= 0.9 * outer) break;
        }
        pocket.loops.push_back(star);
        name << "a star of " << tips << " tips, r " << outer << " and " << inner;
    } else if (kind == 2) {
        const double w = uniform(8 * d, 11 * d), h = uniform(6 * d, 8 * d);
        pocket.loops.push_back(Written({{0, 0}, {w, 0}, {w, h}, {0, h}}));
        const int count = 1 + static_cast<int>(random() % 2);
        name << "a rectangle " << w << " x " << h << " round";
        for (int i = 0; i < count; ++i) {
            const double ir = uniform(0.6 * d, 1.1 * d);
            const P2 c{w * (i + 1) / (count + 1), h / 2 + uniform(-0.5, 0.5) * d};
            pocket.loops.push_back(RandomPolygon(random, c, 5 + static_cast<int>(random() % 3), 0.7 * ir, ir, 0.5 * d));
        }
        name << " " << count << " polygon island(s)";
    } else if (kind == 3) {
        const double aw = uniform(3.2 * d, 4 * d), ah = uniform(3.5 * d, 4.2 * d);
        const double bw = uniform(2.8 * d, 3.5 * d), bh = uniform(3.2 * d, 3.8 * d);
        const double neck = uniform(1.1 * d, 1.6 * d), length = uniform(1 * d, 2.5 * d);
        const double yc = ah / 2 + uniform(-0.5, 0.5) * d, yb = yc - bh / 2 + uniform(-0.3, 0.3) * d;
        const double x1 = aw + length, x2 = x1 + bw;
        pocket.loops.push_back(Written({{0, 0}, {aw, 0}, {aw, yc - neck / 2}, {x1, yc - neck / 2}, {x1, yb}, {x2, yb},
                                        {x2, yb + bh}, {x1, yb + bh}, {x1, yc + neck / 2}, {aw, yc + neck / 2}, {aw, ah}, {0, ah}}));
        name << "rooms " << aw << " x " << ah << " and " << bw << " x " << bh << " joined by a neck " << neck / d
             << " D wide, " << length << " long";
    } else if (kind == 4) {
        const double w = uniform(7 * d, 10 * d), h = uniform(5 * d, 7 * d);
        const double gap = uniform(1.0 * d, 1.6 * d), ir = uniform(0.7 * d, 1.2 * d);
        pocket.loops.push_back(Written({{0, 0}, {w, 0}, {w, h}, {0, h}}));
        std::vector<P2> island;
        const bool round = random() % 2;
        if (round) {
            AppendArc(island, {w / 2, gap + ir}, ir, 0, 2 * pi);
            island.pop_back();
            island = Written(island);
        } else {
            island = RandomPolygon(random, {w / 2, gap + ir}, 6, 0.85 * ir, ir, 0.5 * d);
            // Its lowest point stands the gap off the wall.
            double low = 1e300;
            for (const P2 p : island) low = std::min(low, p.y);
            for (P2& p : island) p.y += gap - low;
            island = Written(island);
        }
        pocket.loops.push_back(island);
        name << "a rectangle " << w << " x " << h << " with a " << (round ? "round" : "polygon") << " island r " << ir
             << ", " << gap / d << " D off its wall";
    } else {
        // Round corners (convex arcs) and a bite of material standing in
        // from the bottom wall (a concave arc), some with a bulge out of the top.
        const double w = uniform(7 * d, 10 * d), h = uniform(5 * d, 7 * d), rc = uniform(0.6 * d, 1.5 * d);
        const double bite = uniform(0.8 * d, 1.5 * d), bx = uniform(rc + bite + d, w - rc - bite - d);
        const bool bulge = random() % 2;
        const double bulgeR = uniform(1.2 * d, 2 * d), ux = uniform(rc + bulgeR, w - rc - bulgeR);
        std::vector<P2> loop;
        AppendArc(loop, {rc, rc}, rc, pi, 1.5 * pi);
        AppendArc(loop, {bx, 0}, bite, pi, 0);  // into the pocket
        AppendArc(loop, {w - rc, rc}, rc, 1.5 * pi, 2 * pi);
        AppendArc(loop, {w - rc, h - rc}, rc, 0, 0.5 * pi);
        if (bulge) AppendArc(loop, {ux, h}, bulgeR, 0, pi);  // out of it
        AppendArc(loop, {rc, h - rc}, rc, 0.5 * pi, pi);
        std::vector<P2> clean;
        for (const P2 p : Written(loop))
            if (clean.empty() || std::hypot(p.x - clean.back().x, p.y - clean.back().y) > 1e-6) clean.push_back(p);
        pocket.loops.push_back(clean);
        name << "a rectangle " << w << " x " << h << " with corners r " << rc << ", a bite r " << bite << " into it"
             << (bulge ? ", a bulge out of it" : "");
    }
    name << " at " << pocket.stepoverShare * 100 << " % (outline seed " << seed << ")";
    pocket.name = name.str();
    return pocket;
}

std::vector<P2> ClipToConvex(const std::vector<P2>& polygon, const std::vector<P2>& clip) {
    std::vector<P2> out = polygon;
    for (std::size_t e = 0; e < clip.size() && !out.empty(); ++e) {
        const P2 a = clip[e], b = clip[(e + 1) % clip.size()];
        const auto side = [&](P2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        std::vector<P2> in;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const P2 p = out[i], q = out[(i + 1) % out.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) in.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                in.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        out = std::move(in);
    }
    return out;
}

std::vector<std::vector<P2>> GeneratedPocket::Area() const {
    if (stock.empty()) return loops;
    std::vector<std::vector<P2>> out;
    for (const auto& loop : loops)
        if (auto clipped = ClipToConvex(loop, stock); clipped.size() >= 3) out.push_back(std::move(clipped));
    return out;
}

std::vector<std::vector<P2>> GeneratedPocket::LoopsInset(double inset) const {
    std::vector<std::vector<P2>> out;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        // (Without repeated points: where a slot's round ends meet.)
        std::vector<P2> loop;
        for (const P2 p : loops[k])
            if (loop.empty() || std::hypot(p.x - loop.back().x, p.y - loop.back().y) > 1e-9) loop.push_back(p);
        while (loop.size() > 1 && std::hypot(loop.front().x - loop.back().x, loop.front().y - loop.back().y) <= 1e-9) loop.pop_back();
        const std::size_t n = loop.size();
        // Counter-clockwise loops: the outline moves left of its travel, the
        // islands (material inside) right.
        double area = 0;
        for (std::size_t i = 0; i < n; ++i) area += loop[i].x * loop[(i + 1) % n].y - loop[(i + 1) % n].x * loop[i].y;
        const double towards = (area > 0 ? 1.0 : -1.0) * (k == 0 ? 1.0 : -1.0) * inset;
        std::vector<P2> moved;
        for (std::size_t i = 0; i < n; ++i) {
            const P2 a = loop[(i + n - 1) % n], p = loop[i], b = loop[(i + 1) % n];
            const auto normal = [](P2 u, P2 v) {
                const double l = std::hypot(v.x - u.x, v.y - u.y);
                return P2{-(v.y - u.y) / l, (v.x - u.x) / l};
            };
            const P2 n1 = normal(a, p), n2 = normal(p, b);
            const double c = 1 + n1.x * n2.x + n1.y * n2.y;
            moved.push_back({p.x + towards * (n1.x + n2.x) / c, p.y + towards * (n1.y + n2.y) / c});
        }
        out.push_back(std::move(moved));
    }
    return out;
}

}  // namespace Kavri::Testing
