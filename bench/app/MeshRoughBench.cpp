// kavricam generate of a layered rough around a part read from a binary STL
// file of N triangles, each run a process of its own as a user starts it,
// within a 4 GB address-space limit. The part is a wavy block 100 mm square
// and 15 to 25 mm high, closed by walls and a bottom.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A closed mesh of about `triangles` triangles: a grid of n x n squares on
// top, two triangles each, walls of two triangles a border step, a bottom
// fanned from its centre.
void WriteWavyBlock(const fs::path& file, int triangles) {
    const int n = static_cast<int>(std::sqrt(triangles / 2.0));
    const double size = 100;
    using Point = std::array<float, 3>;
    auto top = [n](int i, int j) { return 20 + 5 * std::sin(6.0 * i / n) * std::cos(5.0 * j / n); };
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

void WriteRoughDocument(const fs::path& file) {
    std::ofstream(file) << R"({ "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [{ "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] }],
  "bodies": [{ "id": "mesh", "file": "mesh.stl" }, { "id": "raw", "box": { "min": [0, 0, 0], "max": [100, 100, 30] } }],
  "part": { "id": "part", "bodies": ["mesh"], "allowance": { "common": 0.5 } },
  "stock": { "id": "stock", "bodies": ["raw"] },
  "tools": [{ "id": "bull-12", "logic": "BullnoseMill",
              "parameters": { "Diameter": 12, "CornerRadius": 2, "CuttingLength": 30, "WorkingLength": 60, "Teeth": 3 } }],
  "machinings": [{ "id": "rough", "strategy": "6FC33699-69FB-4C42-9E21-BBD2BD67E909", "tool": "bull-12",
    "geometry": { "mcs": "mcs" },
    "parameters": { "Strategy/Strategies": "Rough", "Strategy/PassForm": "Equidistant",
                    "Strategy/CalculateByDepth": true, "Strategy/DepthStep": 5 } }] }
)";
}

void MeshRough(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("kavri-bench-mesh-rough-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    WriteWavyBlock(folder / "mesh.stl", triangles);
    WriteRoughDocument(folder / "rough.kcam.json");
    const std::string command = "cd '" + folder.string() + "' && ulimit -v 4194304 && KAVRICAM_PLUGINS= '" +
                                (BinFolder() / "kavricam").string() +
                                "' generate rough.kcam.json --out out >out.txt 2>err.txt";
    auto children = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return usage;
    };
    const rusage before = children();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kavricam generate failed; see err.txt in the bench's folder");
            return;
        }
    }
    const rusage after = children();
    const auto seconds = [](const rusage& u) {
        return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    state.counters["triangles"] = triangles;
    state.counters["cpu_s"] = (seconds(after) - seconds(before)) / static_cast<double>(state.iterations());
    // The largest process so far (runs go from the smallest mesh up).
    state.counters["peak_MB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(MeshRough)->Arg(100000)->Arg(300000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
