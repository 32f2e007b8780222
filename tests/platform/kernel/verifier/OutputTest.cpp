// What comes out of the verifier: tile meshes for display, four-axis frames,
// saved states, the exported stock and its STL file; and the errors it raises.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <unistd.h>

#include <tbb/global_control.h>

#include "Fixtures.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/verifier/mwvSimulation4d.h"
#if __has_include("kavri/geometry/Solids.h")
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/pk/pk.h"
#define KV_HAVE_GEOMETRY 1
#endif

namespace KAVRI_UNIT_ID {

using namespace vtest;
using VerifierUtil::mwvVertex;
namespace {

// Keeps what it was sent, as a scene would.
struct Recorder : VerifierUtil::mwvIndexedAbstractRenderer {
    struct M {
        std::vector<mwvVertex> v;
        std::vector<std::uint32_t> i;
    };
    std::map<std::uint32_t, M> meshes;
    std::vector<std::uint32_t> sent;
    int finished = 0, clearedAll = 0;
    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t id) override { meshes.erase(id); }
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& v) override { v.Visit(*this); }
    void SetMesh(std::uint32_t id, const mwvVertex* v, std::uint32_t nv, const std::uint32_t* i, std::uint32_t ni) override {
        meshes[id] = {std::vector<mwvVertex>(v, v + nv), std::vector<std::uint32_t>(i, i + ni)};
        sent.push_back(id);
    }
    void RenderFinished() override { ++finished; }
    void RemoveAllMeshes() override {
        meshes.clear();
        ++clearedAll;
    }
    // Volume enclosed by the stock's tiles (the tool left out).
    double Volume() const {
        double vol = 0;
        for (const auto& [id, m] : meshes) {
            if (id == ToolMeshId) continue;
            for (std::size_t k = 0; k + 2 < m.i.size(); k += 3) {
                const float* a = m.v[m.i[k]].position;
                const float* b = m.v[m.i[k + 1]].position;
                const float* c = m.v[m.i[k + 2]].position;
                vol += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                        double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) / 6;
            }
        }
        return vol;
    }
    int CountColour(float r, float g, float b) const {
        int n = 0;
        for (const auto& [id, m] : meshes)
            if (id != ToolMeshId)
                for (const auto& x : m.v) n += x.color[0] == r && x.color[1] == g && x.color[2] == b;
        return n;
    }
};

std::unique_ptr<mwMachSimVerifier> Block(float precision = 0.5f) {
    return Make(precision, {Box({0, 0, 0}, {100, 100, 50})}, Ball(8));
}

std::string Stl(const cadcam::mwTMesh<float>& m) {
    std::ostringstream s;
    cadcam::WriteBinaryStl(m, s);
    return s.str();
}

// Cuts the block's top; dz moves the cuts up or down with a block moved so.
void Cut(mwMachSimVerifier& v, double dz = 0) {
    v.MoveLine(At(20, 30, 45 + dz), At(80, 40, 42 + dz));
    v.MoveLine(At(80, 40, 42 + dz), At(50, 80, 47.3 + dz));
    v.MoveArc(At(60, 60, 44 + dz), At(60, 60, 40 + dz), mwvPoint(50, 60, 0), mwvPoint(0, 0, 1));
}

}  // namespace

TEST(VerifierRender, FirstAllTilesThenWhatChanged) {
    auto v = Block();
    v->SetStockColor(0xFF0000FFu);  // red
    v->GetColorMap(mwMachSimVerifier::ColorByToolId).AddEntry(1.0f, 0.0f, 0.0f, 1.0f);
    Recorder r;
    v->Render(r);
    EXPECT_EQ(r.sent.size(), 49u);  // 200 x 200 columns in tiles of 32
    EXPECT_EQ(r.clearedAll, 1);
    EXPECT_EQ(r.finished, 1);
    EXPECT_NEAR(r.Volume(), v->GetStockVolume(), 1e-2);
    EXPECT_GT(r.CountColour(1, 0, 0), 0);
    EXPECT_EQ(r.CountColour(0, 0, 1), 0);

    // A plunge inside one tile: that tile, the two that own its -X and -Y walls, and
    // the tool at its pose.
    r.sent.clear();
    v->MoveLine(At(40, 40, 45), At(40, 40, 45));
    v->Render(r);
    std::set<std::uint32_t> sent(r.sent.begin(), r.sent.end());
    const std::uint32_t tile = (40 * 2 / 32) * 7 + 40 * 2 / 32;
    EXPECT_EQ(sent, (std::set<std::uint32_t>{tile - 7, tile - 1, tile, Recorder::ToolMeshId}));
    EXPECT_NEAR(r.Volume(), v->GetStockVolume(), 1e-2);
    EXPECT_GT(r.CountColour(0, 0, 1), 0);  // the cut surface in the tool's colour

    // Unchanged: only the tool; after "all changed", everything.
    r.sent.clear();
    v->Render(r);
    EXPECT_EQ(r.sent, std::vector<std::uint32_t>{Recorder::ToolMeshId});
    r.sent.clear();
    v->SetAllChanged();
    v->Render(r);
    EXPECT_EQ(r.sent.size(), 50u);
    auto ms = v->GetMeshSettings();
    ms.hideTool = 1;
    v->SetMeshSettings(ms);
    v->Render(r);
    EXPECT_FALSE(r.meshes.count(Recorder::ToolMeshId));
}

// Columns of several intervals (an undercut) draw as closed as single ones.
TEST(VerifierRender, UndercutEnclosesTheDexelVolume) {
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(12));
    v->MoveLine(At(50, 50, 20), At(50, 50, 20));
    v->AddTool(Tool(new mwLolMill(10, {}, 40, 60, {}, 4, 1)), 2);
    v->SetCurrentTool(2);
    v->SetToolSettings(Removing(), true);
    v->MoveLine(At(50, 50, 20), At(70, 62, 21));
    Recorder r;
    v->Render(r);
    EXPECT_NEAR(r.Volume(), v->GetStockVolume(), 1e-2);
}

// Depth below the check model: cut deeper than the lower limit, between the limits,
// and the untouched body.
TEST(VerifierRender, ColoursByDepthBelowTheCheckModel) {
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10));
    v->SetCheckModel(Box({0, 0, 0}, {100, 100, 50}), true);
    v->SetColorKind(mwMachSimVerifier::ColorByCheckModelDepth);
    auto& map = v->GetColorMap(mwMachSimVerifier::ColorByCheckModelDepth);
    map.AddEntry(-1.0f, 1.0f, 0.0f, 0.0f);
    map.AddEntry(0.0f, 0.0f, 1.0f, 0.0f);
    map.AddEntry(1.0f, 0.0f, 0.0f, 1.0f);
    v->MoveLine(At(20, 20, 45), At(40, 20, 45));      // 5 mm deep
    v->MoveLine(At(20, 70, 49.995), At(40, 70, 49.995));  // 5 um: between -0.01 and -0.001
    v->SetCutTolerance(0);
    v->MoveLine(At(20, 70, 49.995), At(40, 70, 49.995));
    Recorder r;
    v->Render(r);
    EXPECT_GT(r.CountColour(1, 0, 0), 0);
    EXPECT_GT(r.CountColour(0, 1, 0), 0);
    EXPECT_GT(r.CountColour(0, 0, 1), 0);
}

TEST(VerifierExport, UncutBoxOnCellBoundariesIsTwelveTriangles) {
    for (float precision : {1.0f, 0.5f, 0.1f}) {
        auto v = Make(precision, {Box({-10, 0, 0}, {90, 60, 40})}, Flat(10));
        mwvMeshPtr out;
        ASSERT_TRUE(v->ExportStockMesh(out, Closed(*v)));
        EXPECT_EQ(out->GetNumberOfTriangles(), 12u) << precision;
        EXPECT_TRUE(IsClosed(*out));
        EXPECT_NEAR(Volume(*out), 100.0 * 60 * 40, 1e-3);
    }
}

// After cuts the export is closed, holds the dexels' volume, and the frame carries it.
TEST(VerifierExport, ClosedWithTheDexelVolumeMovedByTheFrame) {
    for (float precision : {1.0f, 0.25f}) {
        auto v = Block(precision);
        Cut(*v);
        auto settings = Closed(*v);
        mwvMeshPtr out;
        ASSERT_TRUE(v->ExportStockMesh(out, settings));
        EXPECT_TRUE(IsClosed(*out)) << precision;
        EXPECT_NEAR(Volume(*out), v->GetStockVolume(), v->GetStockVolume() * 1e-6) << precision;
        // Faces with corners of their neighbours on their sides are cut into
        // triangles none of which is flat; each triangle's normal, its own and
        // the one it names, points the way its corners turn (within the few
        // degrees a point moved off a corner line tilts its triangles).
        auto faults = [](const cadcam::mwTMesh<float>& m) {
            const auto& p = m.GetPoints();
            std::size_t flat = 0, facing = 0;
            for (const auto& t : m.GetTriangles()) {
                const auto &a = p[t.points[0]], &b = p[t.points[1]], &c = p[t.points[2]];
                const double u[3] = {double(b.x()) - a.x(), double(b.y()) - a.y(), double(b.z()) - a.z()};
                const double w[3] = {double(c.x()) - a.x(), double(c.y()) - a.y(), double(c.z()) - a.z()};
                const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                if (length < 1e-9) {
                    ++flat;
                    continue;
                }
                for (const P& f : {t.facetNormal, m.GetNormals().at(static_cast<std::size_t>(t.normals[0]))})
                    if ((n[0] * f.x() + n[1] * f.y() + n[2] * f.z()) / length < 0.9) ++facing;
            }
            return std::pair{flat, facing};
        };
        EXPECT_EQ(faults(*out), std::pair(std::size_t{0}, std::size_t{0})) << precision;

        // A quarter turn about Z and a shift.
        const float frame[3][4] = {{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 30}};
        std::copy(&frame[0][0], &frame[0][0] + 12, &settings.frame[0][0]);
        mwvMeshPtr moved;
        v->ExportStockMesh(moved, settings);
        EXPECT_NEAR(Volume(*moved), Volume(*out), Volume(*out) * 1e-6);
        EXPECT_EQ(faults(*moved), std::pair(std::size_t{0}, std::size_t{0})) << precision;
        P lo, hi;
        moved->GetBounds(lo, hi);
        EXPECT_NEAR(lo.x(), -90, 1e-3);
        EXPECT_NEAR(hi.y(), 120, 1e-3);
        EXPECT_NEAR(lo.z(), 30, 1e-3);

        // Without the closed flag and without merging: one face per column side.
        auto open = v->GetMeshSettings();
        open.closedExport = 0;
        v->SetMeshSettings(open);
        mwvExportSettings plain;
        mwvMeshPtr loose;
        v->ExportStockMesh(loose, plain);
        EXPECT_GT(loose->GetNumberOfTriangles(), out->GetNumberOfTriangles());
        EXPECT_NEAR(Volume(*loose), v->GetStockVolume(), v->GetStockVolume() * 1e-6);
    }
}

// The bands of an export laid together by their points' numbers, each band
// held to its rows: its points lie between its first and last grid line, and
// only those on a line it shares with a neighbour are marked shared.
struct Bands : VerifierUtil::StockExportBandSink {
    double y0 = 0, cell = 1;  // the grid's first line across Y and its cell
    std::size_t count = 0, outside = 0, stray = 0, gaps = 0;
    std::int32_t line = 0;
    std::set<std::int32_t> seams;
    std::vector<P> points, normals;
    std::vector<cadcam::mwTriangle<float>> triangles;
    void Band(const VerifierUtil::StockExportBand& band) override {
        gaps += band.lines[0] != line || band.lines[1] <= line;
        if (count > 0) seams.insert(line);
        line = band.lines[1];
        const double lo = y0 + cell * band.lines[0], hi = y0 + cell * band.lines[1], hair = 0.01;
        for (std::size_t k = 0; k < band.points.size(); ++k) {
            const auto n = static_cast<std::size_t>(band.numbers[k]);
            const double y = band.points[k].y();
            if (y < lo - hair || y > hi + hair) ++outside;
            if (band.shared[k] && std::abs(y - lo) > hair && std::abs(y - hi) > hair) ++stray;
            if (n == points.size()) points.push_back(band.points[k]);
            else EXPECT_EQ(points.at(n), band.points[k]) << "point " << n << " in band " << count;
        }
        normals.assign(band.axes.begin(), band.axes.end());
        for (std::size_t t = 0; t < band.triangles.size(); ++t) {
            cadcam::mwTriangle<float> m;
            for (std::size_t k = 0; k < 3; ++k) m.points[k] = band.numbers[static_cast<std::size_t>(band.triangles[t][k])];
            m.normals.fill(band.normals[t]);
            m.facetNormal = band.axes[band.normals[t]];
            triangles.push_back(m);
        }
        ++count;
    }
    Mesh Whole() { return Mesh(points, normals, triangles, 1); }
};

// Handed over band by band the stock is closed all the same: a face crossing
// into the next band is split on the line between them and the corners there
// are the same points on both sides; points moved off a corner line on such a
// line (two columns touching only along it) too.
TEST(VerifierExport, BandsAreClosedAcrossTheirSeams) {
    struct Case {
        const char* name;
        float precision;
        std::vector<mwvMeshPtr> stock;
        bool cut;
        std::int32_t lines;  // the grid's lines across Y
        std::int32_t seam;   // a grid line that must lie between two bands, -1 for none
        double dz = 0;       // the cuts moved up or down with the block
    };
    // The two blocks meet along the upright line x 10, y 16: grid line 32 at 0.5 mm.
    const Case cases[] = {
        {"cut block", 0.5f, {Box({0, 0, 0}, {100, 100, 50})}, true, 200, -1},
        {"cut block, coarse", 1.0f, {Box({0, 0, 0}, {100, 100, 50})}, true, 100, -1},
        {"blocks touching on a seam", 0.5f, {Box({0, 0, 0}, {10, 16, 10}), Box({10, 16, 0}, {20, 30, 10})}, false, 60,
         32},
        // Heights on both sides of zero: the export orders and joins them by their bits.
        {"cut block about zero", 0.5f, {Box({0, 0, -45}, {100, 100, 5})}, true, 200, -1, -45},
    };
    for (const Case& c : cases) {
        auto v = Make(c.precision, c.stock, Ball(8));
        if (c.cut) Cut(*v, c.dz);
        Bands bands;
        bands.cell = c.precision;
        ASSERT_TRUE(v->ExportStockMeshBands(Closed(*v), bands)) << c.name;
        EXPECT_GT(bands.count, 1u) << c.name;
        EXPECT_EQ(bands.gaps, 0u) << c.name;
        EXPECT_EQ(bands.line, c.lines) << c.name;
        EXPECT_TRUE(c.seam < 0 || bands.seams.count(c.seam)) << c.name;
        EXPECT_EQ(bands.outside, 0u) << c.name;
        EXPECT_EQ(bands.stray, 0u) << c.name;
        const Mesh whole = bands.Whole();
        EXPECT_TRUE(IsClosed(whole)) << c.name;
        // The seams change no volume: it is the one-piece export's, the
        // dexels' (less the slivers of points moved a hair off a corner line,
        // which are as long as the faces they are in).
        mwvMeshPtr single;
        ASSERT_TRUE(v->ExportStockMesh(single, Closed(*v)));
        const double slivers = c.cut ? 1e-6 : 1e-4;
        EXPECT_NEAR(Volume(whole), Volume(*single), v->GetStockVolume() * slivers) << c.name;
        EXPECT_NEAR(Volume(whole), v->GetStockVolume(), v->GetStockVolume() * slivers) << c.name;
        EXPECT_GE(whole.GetNumberOfTriangles(), single->GetNumberOfTriangles()) << c.name;
    }
}

// Stock, moves and export, whole or by bands, give the same bytes on 1, 2 and 8 threads.
TEST(VerifierExport, SameBytesOnAnyThreadCount) {
    std::string first;
    for (int threads : {1, 2, 8}) {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        auto v = Block(0.5f);
        Cut(*v);
        std::vector<mwvMove> batch;
        for (int k = 0; k < 40; ++k) {
            mwvMove m;
            m.start = At(5 + k * 2, 5, 44);
            m.end = At(5 + k * 2, 95, 43);
            m.toolId = 1;
            batch.push_back(m);
        }
        v->ApplyMoves(batch);
        mwvMeshPtr out;
        v->ExportStockMesh(out, Closed(*v));
        Bands bands;
        v->ExportStockMeshBands(Closed(*v), bands);
        std::string bytes = Stl(*out) + Stl(bands.Whole());
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first) << threads << " threads";
    }
}

#ifdef KV_HAVE_GEOMETRY
// The STL file reads back through the geometry layer as a solid of the volume.
TEST(VerifierExport, StlReadsBackAsASolid) {
    auto v = Make(1.0f, {Box({0, 0, 0}, {40, 30, 20})}, Ball(8));
    v->MoveLine(At(5, 10, 17), At(35, 14, 15));
    v->MoveArc(At(25, 20, 18), At(25, 20, 14), mwvPoint(20, 20, 0), mwvPoint(0, 0, 1));
    mwvMeshPtr out;
    v->ExportStockMesh(out, Closed(*v));
    const auto dir = std::filesystem::temp_directory_path() / ("kv_verifier_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "stock.stl";
    cadcam::WriteBinaryStl(*out, file.string());
    auto read = Kavri::Geometry::ReadStl(file.string());
    ASSERT_TRUE(read) << read.error;
    kvpk::UniqueEntityPtr<int> body(read.body);
    PK_BODY_type_t type;
    PK_BODY_ask_type(body.get(), &type);
    EXPECT_EQ(type, PK_BODY_type_solid_c);
    PK_TOPOL_facet_o_t options;
    PK_TOPOL_facet_r_t facets;
    int topol = body.get();
    ASSERT_EQ(PK_TOPOL_facet(1, &topol, nullptr, &options, &facets), PK_ERROR_no_errors);
    double vol = 0;
    for (int t = 0; t < facets.n_triangles; ++t) {
        const double* a = facets.points + 3 * facets.triangles[3 * t];
        const double* b = facets.points + 3 * facets.triangles[3 * t + 1];
        const double* c = facets.points + 3 * facets.triangles[3 * t + 2];
        vol += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
    }
    PK_TOPOL_facet_r_f(&facets);
    EXPECT_NEAR(std::abs(vol) * 1e9, v->GetStockVolume(), v->GetStockVolume() * 1e-5);
    std::filesystem::remove_all(dir);
}
#endif

TEST(VerifierState, RestoreGivesBackTheBytesOfBefore) {
    auto v = Block();
    v->MoveLine(At(10, 10, 45), At(90, 20, 45));
    auto settings = Closed(*v);
    mwvMeshPtr before, after, restored;
    v->ExportStockMesh(before, settings);
    const auto state = v->SaveState();
    EXPECT_TRUE(state.deleteAfterRestore);
    Cut(*v);
    v->ExportStockMesh(after, settings);
    EXPECT_NE(Stl(*after), Stl(*before));
    Recorder r;
    v->Render(r);
    r.sent.clear();
    v->RestoreState(state);
    v->ExportStockMesh(restored, settings);
    EXPECT_EQ(Stl(*restored), Stl(*before));
    // The display gets the tiles that differ.
    v->Render(r);
    EXPECT_GT(r.sent.size(), 1u);
    EXPECT_NEAR(r.Volume(), v->GetStockVolume(), 1e-2);
    // A state can be restored again until it is deleted.
    Cut(*v);
    v->RestoreState(state);
    v->DeleteState(state);
    EXPECT_THROW(v->RestoreState(state), misc::mwException);
    EXPECT_THROW(v->DeleteState(state), misc::mwException);
}

// Frames recorded through the four-axis object: a frame per change, any of them
// drawn again later.
TEST(VerifierFrames, RecordsChangesAndDrawsAnyFrame) {
    auto v = Block();
    auto sim = VerifierUtil::mwvSimulation4d::Create();
    v->Render(*sim);
    sim->StartFirstFrame();
    Recorder uncut;
    v->SetAllChanged();
    v->Render(uncut);
    std::vector<double> volumes{v->GetStockVolume()};
    const double zs[] = {45, 60, 44};  // the second move cuts nothing
    for (double z : zs) {
        v->MoveLine(At(10, 50, z), At(90, 50, z - 1));
        v->Render(*sim);
        sim->CloseFrame();
        if (sim->GetFrameCount() > static_cast<int>(volumes.size())) volumes.push_back(v->GetStockVolume());
    }
    ASSERT_EQ(sim->GetFrameCount(), 3);
    Recorder r;
    for (int f : {2, 0, 1, 2}) {
        sim->SelectFrame(f);
        sim->RenderCurrentFrame(r);
        EXPECT_NEAR(r.Volume(), volumes[f], 1e-2) << f;
    }
    EXPECT_EQ(sim->GetSelectedFrame(), 2);
    EXPECT_THROW(sim->SelectFrame(3), misc::mwException);
}

// Many frames, some changing a few columns of a tile, some whole tiles and some
// tunnelling under the top (columns of two segments, of which later passes cut
// one or both): any frame, reached forwards, backwards or across the key frames, gives the verifier
// the stock it had when the frame was closed, byte for byte, and cutting the
// verifier afterwards leaves the frames as they were.
TEST(VerifierFrames, RestoredFrameIsTheStockOfItsMoment) {
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(30));
    auto sim = VerifierUtil::mwvSimulation4d::Create();
    EXPECT_THROW(v->RestoreFrame(*sim), misc::mwException);
    const auto settings = Closed(*v);
    auto stl = [&] {
        mwvMeshPtr mesh;
        v->ExportStockMesh(mesh, settings);
        return Stl(*mesh);
    };
    v->Render(*sim);
    sim->StartFirstFrame();
    std::vector<std::string> frames{stl()};
    for (int k = 0; k < 60; ++k) {
        // A shallow pass along X at a new Y, and every fifth pass a deep one.
        const double y = 5 + (k * 37) % 90, z = k % 5 == 4 ? 30 - k * 0.2 : 49.5 - k * 0.05;
        if (k % 7 == 3) v->MoveLine(Tilted(-25, y, 20, 90), Tilted(-25, y + 10, 20, 90));
        else v->MoveLine(At(-20, y, z), At(120, y + 3, z));
        v->Render(*sim);
        sim->CloseFrame();
        if (sim->GetFrameCount() > static_cast<int>(frames.size())) frames.push_back(stl());
    }
    ASSERT_EQ(sim->GetFrameCount(), static_cast<int>(frames.size()));
    ASSERT_GT(frames.size(), 40u);
    const int last = sim->GetFrameCount() - 1;
    for (int f : {last, 0, 30, 31, last - 1, 12, 13, 11, 1, last}) {
        sim->SelectFrame(f);
        v->RestoreFrame(*sim);
        EXPECT_EQ(stl(), frames[static_cast<std::size_t>(f)]) << "frame " << f;
        v->MoveLine(At(0, 50, 20), At(100, 50, 20));
        sim->SelectFrame(f);
        v->RestoreFrame(*sim);
        EXPECT_EQ(stl(), frames[static_cast<std::size_t>(f)]) << "frame " << f << " after a cut";
        Recorder r;
        sim->SetAllChanged();
        sim->RenderCurrentFrame(r);
        EXPECT_NEAR(r.Volume(), v->GetStockVolume(), v->GetStockVolume() * 1e-6) << "frame " << f;
    }
}

// Frames go to a scratch file in the temporary folder: where that folder is not
// one, the first frame that changed anything says so, and the folders named in
// the message are the ones to mend.
TEST(VerifierFrames, TemporaryFolderThatIsNoFolderIsNamed) {
    const std::filesystem::path notAFolder =
        std::filesystem::temp_directory_path() / ("kavricam-not-a-folder-" + std::to_string(::getpid()));
    std::ofstream(notAFolder) << "a file";
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    auto v = Block();
    auto sim = VerifierUtil::mwvSimulation4d::Create();
    v->Render(*sim);
    sim->StartFirstFrame();
    v->Render(*sim);
    EXPECT_NO_THROW(sim->CloseFrame());  // nothing changed: nothing written
    v->MoveLine(At(10, 50, 45), At(90, 50, 45));
    v->Render(*sim);
    try {
        sim->CloseFrame();
        ADD_FAILURE() << "no exception";
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::File);
        EXPECT_NE(std::string(e.what()).find("TMPDIR"), std::string::npos) << e.what();
    }
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::filesystem::remove(notAFolder);
    EXPECT_EQ(sim->GetFrameCount(), 1);
}

TEST(VerifierErrors, BadInputRaisesTheKernelException) {
    auto v = Block();
    mwvFrame bad = At(0, 0, 0);
    bad.position = P(NAN, 0, 0);
    EXPECT_THROW(v->MoveLine(bad, At(1, 1, 1)), misc::mwException);
    mwvFrame inf = At(0, 0, 0);
    inf.rotation[1] = INFINITY;
    EXPECT_THROW(v->MoveArc(At(0, 0, 0), inf, mwvPoint(0, 0, 0), mwvPoint(0, 0, 1)), misc::mwException);
    EXPECT_THROW(v->MoveArc(At(0, 0, 0), At(1, 0, 0), mwvPoint(0, NAN, 0), mwvPoint(0, 0, 1)), misc::mwException);
    EXPECT_THROW(v->SetCurrentTool(7), misc::mwException);
    EXPECT_EQ(v->GetCurrentTool(), 1);
    // Tools are handed over on release and forgotten.
    const auto tool = v->GetToolObject(1);
    ASSERT_TRUE(tool);
    auto released = v->ReleaseTools();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].second, tool);
    EXPECT_FALSE(v->GetToolObject(1));
    EXPECT_EQ(v->GetCurrentTool(), -1);
    EXPECT_THROW(v->MoveLine(At(0, 0, 0), At(1, 1, 1)), misc::mwException);
    EXPECT_THROW(v->SetTurningAxis(3, mwvPoint(0, 0, 0)), misc::mwException);
    mwvStateName never{L"nothing", "nothing", true};
    EXPECT_THROW(v->RestoreState(never), misc::mwException);
    // Nothing above changed the stock.
    EXPECT_NEAR(v->GetStockVolume(), 100.0 * 100 * 50, 1e-6);
}

// A 10 m stock at 0.1 mm would need 10^10 columns: the cell is coarsened to stay
// within the bound, and the verifier says so.
TEST(VerifierErrors, HugeStockGetsACoarserCell) {
    auto v = Make(0.1f, {Box({0, 0, 0}, {10000, 10000, 100})}, Flat(10));
    EXPECT_GT(v->GetCellSize(), 0.1);
    const double columns = std::ceil(10000 / v->GetCellSize()) * std::ceil(10000 / v->GetCellSize());
    EXPECT_LE(columns, static_cast<double>(mwMachSimVerifier::MaxColumns));
    EXPECT_NE(v->GetNotice().find(L"coarsened"), std::wstring::npos);
    EXPECT_NEAR(v->GetStockVolume(), 1e10, 1e4);
    auto fine = Make(0.1f, {Box({0, 0, 0}, {100, 100, 10})}, Flat(10));
    EXPECT_TRUE(fine->GetNotice().empty());
    EXPECT_DOUBLE_EQ(fine->GetCellSize(), 0.1);
}

}  // namespace KAVRI_UNIT_ID
