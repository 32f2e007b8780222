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
    name << " at " << pocket.stepoverShare * 100 << " % (seed " << seed << ")";
    pocket.name = name.str();
    return pocket;
}

}  // namespace Kavri::Testing
