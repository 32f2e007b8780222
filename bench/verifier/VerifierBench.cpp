// The verifier on a fixed 35,000-move job (Job.h): time to the final mesh, memory,
// rewind and one playback step with its render, against a single-thread height
// field. Without arguments it runs the Google Benchmark cases; --report runs each
// configuration in a process of its own and prints times, peak memory and ratios;
// --child runs one configuration (used by --report); --gcode FILE writes the job.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <thread>
#include <vector>

#include <tbb/global_control.h>

#include "Job.h"
#include "kavri/kernel/mwTools.h"
#include "kavri/verifier/mwMachSimVerifier.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
// Processor time of the whole process (all threads), seconds: less sensitive than
// wall time to other work on the machine.
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A renderer that keeps no meshes: it only counts what it was sent, as a display
// would take it over.
struct CountingRenderer : VerifierUtil::mwvIndexedAbstractRenderer {
    std::size_t meshes = 0, triangles = 0;
    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t) override {}
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& v) override { v.Visit(*this); }
    void SetMesh(std::uint32_t, const VerifierUtil::mwvVertex*, std::uint32_t, const std::uint32_t*, std::uint32_t n) override {
        ++meshes;
        triangles += n / 3;
    }
    void RemoveAllMeshes() override {}
};

mwvMeshPtr Block() {
    auto m = std::make_shared<cadcam::mwTMesh<float>>(1);
    using P = cadcam::mwTPoint3d<float>;
    const float X = vbench::kLengthX, Y = vbench::kLengthY, Z = vbench::kHeight;
    P c[8] = {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}, {0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : f) {
        m->AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        m->AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    return mwvMeshPtr(std::shared_ptr<cadcam::mwTMesh<float>>(m));
}

mwvFrame Frame(const double p[3]) {
    mwvFrame f;
    f.position = mwvPoint(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
    return f;
}

std::unique_ptr<mwMachSimVerifier> MakeVerifier(float precision) {
    auto v = mwMachSimVerifier::Create();
    v->SetPrecision(precision);
    v->SetStock({Block()}, -1, mwvPoint(0, 0, 0), mwvPoint(0, 0, 0));
    mwvToolSettings s;
    for (auto& g : s.groups) g[mwvToolSettings::Removes] = 1;
    v->AddTool(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(10, {}, 30, 50, {}, 1)), 1);
    v->SetCurrentTool(1);
    v->SetToolSettings(s, true);
    v->AddTool(misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(6, {}, 20, 50, {}, 1)), 2);
    v->SetCurrentTool(2);
    v->SetToolSettings(s, true);
    return v;
}

std::vector<mwvMove> VerifierMoves(const std::vector<vbench::Move>& job) {
    std::vector<mwvMove> out;
    out.reserve(job.size());
    for (const auto& m : job) {
        mwvMove v;
        v.start = Frame(m.a);
        v.end = Frame(m.b);
        v.toolId = m.tool;
        out.push_back(v);
    }
    return out;
}

// ------------------------------------------------------------------ baseline

// A single-thread height field: one height per cell, lowered by the tool's
// underside at the cell centre (flat: over its reach; ball: the swept sphere).
class HeightField {
public:
    explicit HeightField(double cell)
        : cell_(cell), nx_(static_cast<int>(std::ceil(vbench::kLengthX / cell))), ny_(static_cast<int>(std::ceil(vbench::kLengthY / cell))),
          z_(static_cast<std::size_t>(nx_) * ny_, static_cast<float>(vbench::kHeight)) {}

    void Cut(const vbench::Move& m) {
        const double R = m.tool == 1 ? 5 : 3;
        const double dx = m.b[0] - m.a[0], dy = m.b[1] - m.a[1], dz = m.b[2] - m.a[2];
        int i0 = std::max(0, static_cast<int>((std::min(m.a[0], m.b[0]) - R) / cell_));
        int i1 = std::min(nx_ - 1, static_cast<int>((std::max(m.a[0], m.b[0]) + R) / cell_));
        int j0 = std::max(0, static_cast<int>((std::min(m.a[1], m.b[1]) - R) / cell_));
        int j1 = std::min(ny_ - 1, static_cast<int>((std::max(m.a[1], m.b[1]) + R) / cell_));
        const double L2 = dx * dx + dy * dy;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                double px = (i + 0.5) * cell_ - m.a[0], py = (j + 0.5) * cell_ - m.a[1];
                double z;
                if (m.tool == 1) {
                    double t = L2 > 0 ? std::clamp((px * dx + py * dy) / L2, 0.0, 1.0) : 0.0;
                    if (std::hypot(px - t * dx, py - t * dy) > R) continue;
                    // Reach interval ends: the lower end of a slanted move is at one of them.
                    double tc = L2 > 0 ? (px * dx + py * dy) / L2 : 0, rm2 = px * px + py * py - tc * tc * L2;
                    double w = L2 > 0 ? std::sqrt(std::max(0.0, (R * R - rm2) / L2)) : 1;
                    double ta = std::max(0.0, tc - w), tb = std::min(1.0, tc + w);
                    z = m.a[2] + std::min(ta, tb) * dz;
                    z = std::min(z, m.a[2] + std::max(ta, tb) * dz);
                } else {
                    z = SphereBottom(R, px, py, m.a[2] + R, dx, dy, dz);
                    if (!(z < 1e300)) continue;
                }
                float& h = z_[static_cast<std::size_t>(j) * nx_ + i];
                if (z < h) h = static_cast<float>(z);
            }
    }
    // Two triangles per cell.
    std::size_t Mesh() const {
        std::size_t n = 0;
        std::vector<float> v;
        v.reserve(static_cast<std::size_t>(nx_) * 18);
        for (int j = 0; j + 1 < ny_; ++j) {
            v.clear();
            for (int i = 0; i + 1 < nx_; ++i) {
                float a = z_[j * nx_ + i], b = z_[j * nx_ + i + 1], c = z_[(j + 1) * nx_ + i];
                v.insert(v.end(), {float(i * cell_), float(j * cell_), a, float((i + 1) * cell_), float(j * cell_), b,
                                   float(i * cell_), float((j + 1) * cell_), c});
                n += 2;
            }
            benchmark::DoNotOptimize(v.data());
        }
        return n;
    }

private:
    static double SphereBottom(double R, double ax, double ay, double c0z, double dx, double dy, double dz) {
        double best = 1e301;
        auto take = [&](double v) { best = std::min(best, v); };
        double r0 = ax * ax + ay * ay;
        if (r0 <= R * R) take(c0z - std::sqrt(R * R - r0));
        double bx = ax - dx, by = ay - dy, r1 = bx * bx + by * by;
        if (r1 <= R * R) take(c0z + dz - std::sqrt(R * R - r1));
        double L = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (L > 1e-12) {
            double ux = dx / L, uy = dy / L, uz = dz / L, den = 1 - uz * uz;
            if (den > 1e-12) {
                double k = ax * ux + ay * uy, disc = k * k * uz * uz - den * (ax * ax + ay * ay - k * k - R * R);
                if (disc >= 0) {
                    double s = (k * uz - std::sqrt(disc)) / den, tau = k + s * uz;
                    if (tau >= 0 && tau <= L) take(c0z + s);
                }
            }
        }
        return best;
    }

    double cell_;
    int nx_, ny_;
    std::vector<float> z_;
};

// ------------------------------------------------------------------ one configuration

struct Result {
    double finalMesh = 0, finalCpu = 0, moves = 0, render = 0, rewind = 0, stepMedian = 0;
    std::size_t triangles = 0;
    long peakKiB = 0;
};

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

Result RunVerifier(float precision, int threads, bool oneByOne) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const auto job = vbench::MakeJob();
    const auto moves = VerifierMoves(job);
    Result r;
    auto t0 = Clock::now();
    const double c0 = ProcessCpu();
    auto v = MakeVerifier(precision);
    const auto start = v->SaveState();
    if (oneByOne) {
        for (const auto& m : moves) {
            v->SetCurrentTool(m.toolId);
            v->MoveLine(m.start, m.end);
        }
    } else {
        v->ApplyMoves(moves);
    }
    auto t1 = Clock::now();
    CountingRenderer final;
    v->Render(final);
    auto t2 = Clock::now();
    r.finalCpu = ProcessCpu() - c0;
    r.moves = Seconds(t0, t1);
    r.render = Seconds(t1, t2);
    r.finalMesh = Seconds(t0, t2);
    r.triangles = final.triangles;

    // Rewind to the start and redraw.
    auto t3 = Clock::now();
    v->RestoreState(start);
    v->Render(final);
    r.rewind = Seconds(t3, Clock::now());

    // Playback: one move and its incremental render, over the finishing moves.
    std::vector<double> steps;
    v->ApplyMoves(std::vector<mwvMove>(moves.begin(), moves.begin() + 3000));
    v->Render(final);
    for (std::size_t k = 3000; k < moves.size(); k += 16) {
        auto a = Clock::now();
        v->SetCurrentTool(moves[k].toolId);
        v->MoveLine(moves[k].start, moves[k].end);
        v->Render(final);
        steps.push_back(Seconds(a, Clock::now()));
    }
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    r.stepMedian = steps[steps.size() / 2];
    r.peakKiB = PeakKiB();
    return r;
}

Result RunHeightField(float precision) {
    const auto job = vbench::MakeJob();
    Result r;
    auto t0 = Clock::now();
    const double c0 = ProcessCpu();
    HeightField h(precision);
    for (const auto& m : job) h.Cut(m);
    auto t1 = Clock::now();
    r.triangles = h.Mesh();
    auto t2 = Clock::now();
    r.finalCpu = ProcessCpu() - c0;
    r.moves = Seconds(t0, t1);
    r.render = Seconds(t1, t2);
    r.finalMesh = Seconds(t0, t2);
    r.peakKiB = PeakKiB();
    return r;
}

void PrintResult(const char* what, float precision, int threads, const Result& r) {
    std::printf("RESULT %s %.2f %d %.4f %.4f %.4f %.5f %.6f %zu %ld %.4f\n", what, precision, threads, r.finalMesh, r.moves,
                r.render, r.rewind, r.stepMedian, r.triangles, r.peakKiB, r.finalCpu);
}

int Report(const char* self) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    std::printf("Job: %zu moves (3,000 roughing with a 10 mm flat, 32,000 finishing with a 6 mm ball), 150 x 100 x 40 mm\n",
                vbench::MakeJob().size());
    std::printf("%-20s %5s %7s | %8s %8s %8s %8s | %9s %9s | %10s %9s | %s\n", "run", "mm", "threads", "final s", "cpu s",
                "moves s", "render s", "rewind ms", "step ms", "triangles", "peak MB", "vs height field");
    for (float precision : {0.2f, 0.1f}) {
        struct Row {
            std::string what;
            int threads;
            Result r;
        };
        std::vector<Row> rows;
        auto run = [&](const std::string& what, int threads) {
            std::string cmd = std::string(self) + " --child " + what + " " + std::to_string(precision) + " " + std::to_string(threads);
            FILE* p = popen(cmd.c_str(), "r");
            if (!p) return;
            char line[512];
            while (std::fgets(line, sizeof line, p)) {
                Row row{what, threads, {}};
                char name[64];
                float prec;
                if (std::sscanf(line, "RESULT %63s %f %d %lf %lf %lf %lf %lf %zu %ld %lf", name, &prec, &row.threads, &row.r.finalMesh,
                                &row.r.moves, &row.r.render, &row.r.rewind, &row.r.stepMedian, &row.r.triangles, &row.r.peakKiB,
                                &row.r.finalCpu) == 11)
                    rows.push_back(row);
            }
            pclose(p);
        };
        run("heightfield", 1);
        for (int t : {1, 2, all}) run("verifier", t);
        run("verifier-one-by-one", 2);
        const double base = rows.empty() ? 1 : rows.front().r.finalMesh;
        for (const auto& row : rows)
            std::printf("%-20s %5.2f %7d | %8.3f %8.3f %8.3f %8.3f | %9.2f %9.3f | %10zu %9.1f | %.2fx\n", row.what.c_str(),
                        precision, row.threads, row.r.finalMesh, row.r.finalCpu, row.r.moves, row.r.render, row.r.rewind * 1000,
                        row.r.stepMedian * 1000, row.r.triangles, row.r.peakKiB / 1024.0, row.r.finalMesh / base);
    }
    return 0;
}

// ------------------------------------------------------------------ Google Benchmark cases

void BM_FinalMesh(benchmark::State& state) {
    const float precision = static_cast<float>(state.range(0)) / 10;
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<int>(state.range(1)));
    const auto moves = VerifierMoves(vbench::MakeJob());
    for (auto _ : state) {
        auto v = MakeVerifier(precision);
        v->ApplyMoves(moves);
        CountingRenderer r;
        v->Render(r);
        benchmark::DoNotOptimize(r.triangles);
    }
}
BENCHMARK(BM_FinalMesh)->Args({2, 2})->Args({1, 2})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeightField(benchmark::State& state) {
    const float precision = static_cast<float>(state.range(0)) / 10;
    const auto job = vbench::MakeJob();
    for (auto _ : state) {
        HeightField h(precision);
        for (const auto& m : job) h.Cut(m);
        benchmark::DoNotOptimize(h.Mesh());
    }
}
BENCHMARK(BM_HeightField)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RewindAndStep(benchmark::State& state) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 2);
    for (auto _ : state) {
        Result r = RunVerifier(static_cast<float>(state.range(0)) / 10, 2, false);
        state.counters["rewind_ms"] = r.rewind * 1000;
        state.counters["step_median_ms"] = r.stepMedian * 1000;
    }
}
BENCHMARK(BM_RewindAndStep)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Helical ramps into the block, as a rough enters its levels: a 25 mm bull-nose
// mill (4 mm corners) down 24 helices of radius 6.25 mm, 3 mm a turn, each turn
// in quarter arcs, from the top to 30 mm deep; one thread, single batch.
std::vector<mwvMove> HelixRamps() {
    std::vector<mwvMove> out;
    constexpr double kPi = 3.14159265358979323846, radius = 6.25, pitch = 3;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            const double cx = 15 + 24 * col, cy = 15 + 23 * row;
            for (int q = 0; q < 40; ++q) {
                const double a0 = q * kPi / 2, a1 = (q + 1) * kPi / 2;
                const double p0[3] = {cx + radius * std::cos(a0), cy + radius * std::sin(a0), vbench::kHeight - pitch * q / 4};
                const double p1[3] = {cx + radius * std::cos(a1), cy + radius * std::sin(a1), vbench::kHeight - pitch * (q + 1) / 4};
                mwvMove m;
                m.start = Frame(p0), m.end = Frame(p1);
                m.arc = true;
                m.center = mwvPoint(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(p0[2]));
                m.normal = mwvPoint(0, 0, 1);
                m.toolId = 3;
                out.push_back(m);
            }
        }
    return out;
}

void BM_HelixRamps(benchmark::State& state) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const float precision = static_cast<float>(state.range(0)) / 10;
    const auto moves = HelixRamps();
    for (auto _ : state) {
        state.PauseTiming();
        auto v = mwMachSimVerifier::Create();
        v->SetPrecision(precision);
        v->SetStock({Block()}, -1, mwvPoint(0, 0, 0), mwvPoint(0, 0, 0));
        mwvToolSettings s;
        for (auto& g : s.groups) g[mwvToolSettings::Removes] = 1;
        v->AddTool(misc::mwAutoPointer<cadcam::mwTool>(new mwBullMill(25, {}, 60, 100, {}, 4, 1)), 3);
        v->SetCurrentTool(3);
        v->SetToolSettings(s, true);
        const double cpu0 = ProcessCpu();
        state.ResumeTiming();
        benchmark::DoNotOptimize(v->ApplyMoves(moves));
        state.counters["cpu_s"] = ProcessCpu() - cpu0;
    }
}
BENCHMARK(BM_HelixRamps)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) return Report(argv[0]);
    if (argc >= 3 && std::strcmp(argv[1], "--gcode") == 0) {
        std::ofstream f(argv[2]);
        f << vbench::Rs274(vbench::MakeJob());
        return f ? 0 : 1;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        const std::string what = argv[2];
        const float precision = std::strtof(argv[3], nullptr);
        const int threads = std::atoi(argv[4]);
        if (what == "heightfield") PrintResult("heightfield", precision, 1, RunHeightField(precision));
        else PrintResult(what.c_str(), precision, threads, RunVerifier(precision, threads, what == "verifier-one-by-one"));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
