#pragma once
// A large closed mesh made on the spot: a block 100 mm square whose top
// waves between 15 and 25 mm, written as a binary STL file. Its top is a grid
// of n x n squares, two triangles each; walls of two triangles a border step
// and a bottom fanned from its centre close it: 2 n^2 + 12 n triangles.

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Kavri::Testing {

// A block `size` mm square whose top stands at top(i, j) over the grid node
// (i, j) of n x n squares, written as a binary STL file.
template <class Top>
void WriteHeightFieldStl(const std::filesystem::path& file, int n, double size, const Top& top) {
    using Point = std::array<float, 3>;
    auto at = [&](int i, int j, double z) {
        return Point{static_cast<float>(size * i / n), static_cast<float>(size * j / n), static_cast<float>(z)};
    };
    std::vector<std::array<Point, 3>> mesh;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            mesh.push_back({at(i, j, top(i, j)), at(i + 1, j, top(i + 1, j)), at(i + 1, j + 1, top(i + 1, j + 1))});
            mesh.push_back({at(i, j, top(i, j)), at(i + 1, j + 1, top(i + 1, j + 1)), at(i, j + 1, top(i, j + 1))});
        }
    std::vector<std::pair<int, int>> border;
    for (int i = 0; i < n; ++i) border.emplace_back(i, 0);
    for (int j = 0; j < n; ++j) border.emplace_back(n, j);
    for (int i = n; i > 0; --i) border.emplace_back(i, n);
    for (int j = n; j > 0; --j) border.emplace_back(0, j);
    const Point centre{static_cast<float>(size / 2), static_cast<float>(size / 2), 0};
    for (size_t k = 0; k < border.size(); ++k) {
        const auto [i0, j0] = border[k];
        const auto [i1, j1] = border[(k + 1) % border.size()];
        mesh.push_back({at(i0, j0, 0), at(i1, j1, 0), at(i1, j1, top(i1, j1))});
        mesh.push_back({at(i0, j0, 0), at(i1, j1, top(i1, j1)), at(i0, j0, top(i0, j0))});
        mesh.push_back({centre, at(i1, j1, 0), at(i0, j0, 0)});
    }
    std::ofstream out(file, std::ios::binary);
    const std::string header(80, ' ');
    out.write(header.data(), 80);
    const auto count = static_cast<std::uint32_t>(mesh.size());
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& triangle : mesh) {
        const float normal[3] = {0, 0, 0};
        out.write(reinterpret_cast<const char*>(normal), sizeof normal);
        for (const Point& p : triangle) out.write(reinterpret_cast<const char*>(p.data()), 12);
        out.write("\0\0", 2);
    }
}

inline void WriteWavyBlockStl(const std::filesystem::path& file, int n) {
    WriteHeightFieldStl(file, n, 100, [n](int i, int j) { return 20 + 5 * std::sin(6.0 * i / n) * std::cos(5.0 * j / n); });
}

}  // namespace Kavri::Testing
