#pragma once
// Closed meshes of a relief made from a seed, for the sweeps of the mesh
// calculations: a plate 100 mm square, 4 mm thick, carrying blocks with steep
// walls (some taller than a usual tool's flutes), ridges whose flanks fall at
// 30 to 70 degrees without overhang, and round bumps. The same seed makes the
// same relief on every machine (a generator of our own, no library
// distribution).

#include "WavyBlockStl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

namespace Kavri::Testing {

class SeededRelief {
public:
    static constexpr double kSize = 100, kPlate = 4;
    // Grid squares of the top: 1 mm, so a block's wall falls over a millimetre.
    static constexpr int kGrid = 100;

    explicit SeededRelief(std::uint32_t seed) : state_(seed * 2654435761u + 1) {
        const int blocks = 1 + Below(3), ridges = Below(3), bumps = Below(3);
        for (int k = 0; k < blocks; ++k) {
            Block b;
            b.x0 = Between(8, 70), b.y0 = Between(8, 70);
            b.x1 = b.x0 + Between(12, 25), b.y1 = b.y0 + Between(12, 25);
            b.h = Between(10, 60);
            blocks_.push_back(b);
        }
        for (int k = 0; k < ridges; ++k) {
            Ridge r;
            r.x = Between(20, 80), r.y = Between(20, 80);
            r.angle = Between(0, std::numbers::pi);
            r.h = Between(8, 30);
            r.slope = std::tan(Between(30, 70) * std::numbers::pi / 180);
            r.length = Between(20, 60);
            ridges_.push_back(r);
        }
        for (int k = 0; k < bumps; ++k) bumps_.push_back({Between(20, 80), Between(20, 80), Between(8, 20), Between(3, 12)});
    }

    // The height of the top at (x, y): the plate, raised by the highest feature there.
    double Top(double x, double y) const {
        double z = kPlate;
        for (const Block& b : blocks_)
            if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) z = std::max(z, kPlate + b.h);
        for (const Ridge& r : ridges_) {
            const double c = std::cos(r.angle), s = std::sin(r.angle);
            const double along = (x - r.x) * c + (y - r.y) * s, across = std::abs(-(x - r.x) * s + (y - r.y) * c);
            if (std::abs(along) <= r.length / 2) z = std::max(z, kPlate + r.h - r.slope * across);
        }
        for (const Bump& b : bumps_) {
            const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
            if (d2 < b.r * b.r) z = std::max(z, kPlate + b.h * std::sqrt(1 - d2 / (b.r * b.r)));
        }
        return z;
    }
    double Highest() const {
        double top = kPlate;
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j) top = std::max(top, Top(kSize * i / kGrid, kSize * j / kGrid));
        return top;
    }
    // The volume the written mesh encloses.
    double Volume() const {
        const double cell = kSize / kGrid;
        double v = 0;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                const double a = Node(i, j), b = Node(i + 1, j), c = Node(i + 1, j + 1), d = Node(i, j + 1);
                v += cell * cell / 2 * ((a + b + c) / 3 + (a + c + d) / 3);
            }
        return v;
    }
    void WriteStl(const std::filesystem::path& file) const {
        WriteHeightFieldStl(file, kGrid, kSize, [this](int i, int j) { return Node(i, j); });
    }

private:
    struct Block {
        double x0, y0, x1, y1, h;
    };
    struct Ridge {
        double x, y, angle, h, slope, length;
    };
    struct Bump {
        double x, y, r, h;
    };
    double Node(int i, int j) const { return Top(kSize * i / kGrid, kSize * j / kGrid); }
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * (Next() % 1000000) / 1e6; }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

    std::uint32_t state_;
    std::vector<Block> blocks_;
    std::vector<Ridge> ridges_;
    std::vector<Bump> bumps_;
};

}  // namespace Kavri::Testing
