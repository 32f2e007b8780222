// Builders and file readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "Fixtures.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/ReadProgress.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Query.h"
#include "TestData.h"

namespace KAVRI_UNIT_ID {

using namespace geomtest;
namespace G = Kavri::Geometry;
namespace fs = std::filesystem;

namespace {

PK_BOX_s Box(int body) { return Kavri::Cam::Algorithms::NABoxCalculator::Get({body}, {}, LCSystem::GLOBAL); }

fs::path TempDir() {
  const fs::path d = fs::temp_directory_path() / ("kv_geometry_test_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(Solids, BuildersMakeTheBodiesTheyName) {
  kvpk::UniqueEntityPtr<int> prism(G::MakePrism({{0, 0, 0}, {0.02, 0, 0}, {0, 0.01, 0}}, {0, 0, 0.005}));
  ASSERT_TRUE(prism);
  EXPECT_EQ(Faces(prism.get()).size(), 5u);
  PK_BODY_type_t type;
  PK_BODY_ask_type(prism.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_solid_c);
  // A turned shaft: a 20 x 5 mm rectangle turned about Z.
  kvpk::UniqueEntityPtr<int> shaft(
      G::MakeRevolved({{0, 0, 0}, {0.005, 0, 0}, {0.005, 0, 0.02}, {0, 0, 0.02}}, {0, 0, 0}, {0, 0, 1}, 2 * M_PI));
  ASSERT_TRUE(shaft);
  EXPECT_EQ(FacesOfClass(shaft.get(), PK_CLASS_cyl).size(), 1u);
  kvpk::UniqueEntityPtr<int> sheet(G::MakePlanarSheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  PK_BODY_ask_type(sheet.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_sheet_c);
  kvpk::UniqueEntityPtr<int> wire(G::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  PK_BODY_ask_type(wire.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_wire_c);
  kvpk::UniqueEntityPtr<int> torus(G::MakeTorus({0, 0, 0}, {0, 0, 1}, 0.05, 0.01));
  EXPECT_EQ(FacesOfClass(torus.get(), PK_CLASS_torus).size(), 1u);
}

TEST(Solids, BadBuilderInputGivesNoBodyAndAnError) {
  EXPECT_EQ(G::MakeBox({0, 0, 0}, -1, 1, 1), 0);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_bad_value);
  EXPECT_EQ(G::MakeCylinder({0, 0, 0}, {0, 0, 0}, 1, 1), 0);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_bad_value);
  EXPECT_EQ(G::MakePrism({{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}), 0);
  EXPECT_NE(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_no_errors);
}

TEST(Solids, ReadsTheExamplePlateInMetres) {
  const fs::path file = Kavri::Testing::SourcePath("examples/plate/plate.step");
  const auto r = G::ReadFile(file.string());
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> body(r.body);
  const PK_BOX_s b = Box(body.get());
  EXPECT_NEAR(b.coord[3] - b.coord[0], 0.12, 1e-6);
  EXPECT_NEAR(b.coord[4] - b.coord[1], 0.08, 1e-6);
  EXPECT_GT(FacesOfClass(body.get(), PK_CLASS_cyl).size(), 4u);
}

TEST(Solids, BrepAndStepRoundTrips) {
  const fs::path dir = TempDir();
  Plate plate;
  const std::string brep = (dir / "plate.brep").string();
  ASSERT_EQ(G::WriteBrep(plate.body.get(), brep), "");
  auto r = G::ReadBrep(brep);
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> back(r.body);
  EXPECT_EQ(Faces(back.get()).size(), Faces(plate.body.get()).size());
  // Millimetre BREP files scale to metres.
  r = G::ReadBrep(brep, 0.001);
  ASSERT_TRUE(r);
  kvpk::UniqueEntityPtr<int> small(r.body);
  EXPECT_NEAR(Box(small.get()).coord[3], Plate::kX * 0.001, 1e-12);

  const std::string step = (dir / "plate.step").string();
  ASSERT_EQ(G::WriteStep(plate.body.get(), step), "");
  r = G::ReadStep(step);
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> fromStep(r.body);
  const PK_BOX_s b = Box(fromStep.get());
  EXPECT_NEAR(b.coord[3], Plate::kX, 1e-7);
  EXPECT_NEAR(b.coord[5], Plate::kZ, 1e-7);
  fs::remove_all(dir);
}

TEST(Solids, ReadsAClosedStlAsASolidInMetres) {
  const fs::path dir = TempDir();
  const fs::path stl = dir / "tetra.stl";
  {
    std::ofstream f(stl);
    f << "solid t\n";
    const double p[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    const int tri[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    for (const auto& t : tri) {
      f << " facet normal 0 0 0\n  outer loop\n";
      for (int k : t) f << "   vertex " << p[k][0] << ' ' << p[k][1] << ' ' << p[k][2] << "\n";
      f << "  endloop\n endfacet\n";
    }
    f << "endsolid t\n";
  }
  const auto r = G::ReadFile(stl.string());
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> body(r.body);
  PK_BODY_type_t type;
  PK_BODY_ask_type(body.get(), &type);
  EXPECT_EQ(type, PK_BODY_type_solid_c);
  EXPECT_EQ(Faces(body.get()).size(), 4u);
  EXPECT_NEAR(Box(body.get()).coord[3], 0.01, 1e-12);
  fs::remove_all(dir);
}

// A binary file as exporters write it: every byte of its head looks like
// text (a zero or "solid" header, zero normals, round coordinates), yet its
// size is 84 + 50 x its count, which makes it binary.
TEST(Solids, AnStlSizedByItsCountIsBinaryWhateverItsHeadSays) {
  const fs::path dir = TempDir();
  // A 40 mm cube at (10, 10, 0): its 8 corners, 2 triangles a side.
  std::array<std::array<float, 3>, 8> corner{};
  for (int k = 0; k < 8; ++k)
    corner[k] = {10.f + 40.f * (k & 1), 10.f + 40.f * ((k >> 1) & 1), 40.f * ((k >> 2) & 1)};
  const int tri[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const std::string& header : {std::string(80, '\0'), "solid cube" + std::string(70, ' ')}) {
    SCOPED_TRACE(header.substr(0, 5));
    std::string bytes = header;
    const std::uint32_t count = 12;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : tri) {
      bytes.append(12, '\0');  // no normal
      for (int k : t) bytes.append(reinterpret_cast<const char*>(corner[k].data()), 12);
      bytes.append(2, '\0');
    }
    ASSERT_EQ(bytes.size(), 684u);
    const fs::path stl = dir / "cube.stl";
    std::ofstream(stl, std::ios::binary) << bytes;
    const auto r = G::ReadStl(stl.string(), 0.001);
    ASSERT_TRUE(r) << r.error;
    kvpk::UniqueEntityPtr<int> body(r.body);
    PK_BODY_type_t type;
    PK_BODY_ask_type(body.get(), &type);
    EXPECT_EQ(type, PK_BODY_type_solid_c);
    EXPECT_EQ(Faces(body.get()).size(), 12u);
    const PK_BOX_s box = Box(body.get());
    EXPECT_NEAR(box.coord[0], 0.01, 1e-9);
    EXPECT_NEAR(box.coord[3], 0.05, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.04, 1e-9);
  }
  fs::remove_all(dir);
}

// The volume the body's facets enclose, by their outward normals, where the
// transform puts it (0: where it is): negative for a body whose faces face
// inwards.
double FacetVolume(int body, PK_TRANSF_t transf = 0) {
  PK_TOPOL_facet_o_t options;
  PK_TOPOL_facet_r_t facets;
  EXPECT_EQ(PK_TOPOL_facet(1, &body, &transf, &options, &facets), PK_ERROR_no_errors);
  double volume = 0;
  for (int t = 0; t < facets.n_triangles; ++t) {
    const double* a = facets.points + 3 * facets.triangles[3 * t];
    const double* b = facets.points + 3 * facets.triangles[3 * t + 1];
    const double* c = facets.points + 3 * facets.triangles[3 * t + 2];
    volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  PK_TOPOL_facet_r_f(&facets);
  return volume / 6;
}

// Meshes as exporters write them: wound either way, with a corner written
// twice a hair apart, or open; and one of no area at all.
TEST(Solids, StlMeshesGiveSolidsFacingOutwardsOrSheets) {
  const fs::path dir = TempDir();
  using Corners = std::vector<std::array<double, 3>>;
  const Corners tetra = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  const std::vector<std::array<int, 3>> outwards = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  const std::vector<std::array<int, 3>> inwards = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
  // Corner 4 lies 0.00005 mm from corner 1, nearer than the modeller's tolerance.
  Corners twice = tetra;
  twice.push_back({10.00005, 0, 0});
  const std::vector<std::array<int, 3>> withTwice = {{0, 2, 1}, {0, 4, 3}, {1, 2, 3}, {0, 3, 2}};
  const Corners line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  struct Row {
    const char* name;
    Corners corners;
    std::vector<std::array<int, 3>> triangles;
    PK_BODY_type_t type;  // PK_BODY_type_unspecified_c: refused
    const char* reason;
  };
  const double tetraVolume = 1e-6 / 6;  // 10 mm edges, in m^3
  PK_TRANSF_sf_t mirrorSf{{{-1, 0, 0, 0.5}, {0, 1, 0, 0.25}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  PK_TRANSF_t mirror = 0;
  ASSERT_EQ(PK_TRANSF_create(&mirrorSf, &mirror), PK_ERROR_no_errors);
  for (const Row& row : {Row{"outwards", tetra, outwards, PK_BODY_type_solid_c, ""},
                         Row{"inwards", tetra, inwards, PK_BODY_type_solid_c, ""},
                         Row{"twice", twice, withTwice, PK_BODY_type_solid_c, ""},
                         Row{"open", tetra, {outwards.begin(), outwards.end() - 1}, PK_BODY_type_sheet_c, ""},
                         Row{"line", line, {{0, 1, 2}}, PK_BODY_type_unspecified_c, "no triangle of the file has an area"}}) {
    SCOPED_TRACE(row.name);
    const fs::path stl = dir / (std::string(row.name) + ".stl");
    {
      std::ofstream f(stl);
      f.precision(10);
      f << "solid t\n";
      for (const auto& t : row.triangles) {
        f << " facet normal 0 0 0\n  outer loop\n";
        for (int k : t) f << "   vertex " << row.corners[k][0] << ' ' << row.corners[k][1] << ' ' << row.corners[k][2] << "\n";
        f << "  endloop\n endfacet\n";
      }
      f << "endsolid t\n";
    }
    const auto r = G::ReadFile(stl.string());
    if (row.type == PK_BODY_type_unspecified_c) {
      EXPECT_FALSE(r);
      EXPECT_EQ(r.reason, row.reason);
      kvpk::concurrency::Manager::flushLastError(true);
      continue;
    }
    ASSERT_TRUE(r) << r.error;
    kvpk::UniqueEntityPtr<int> body(r.body);
    PK_BODY_type_t type;
    PK_BODY_ask_type(body.get(), &type);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(Faces(body.get()).size(), row.triangles.size());
    if (type == PK_BODY_type_solid_c) {
      EXPECT_NEAR(FacetVolume(body.get()), tetraVolume, tetraVolume * 1e-6);
      // Mirrored in x and moved, its facets still face outwards.
      EXPECT_NEAR(FacetVolume(body.get(), mirror), tetraVolume, tetraVolume * 1e-6);
    }
  }
  fs::remove_all(dir);
}

// A large STL read tells both phases, and stops when asked.
TEST(Solids, StlReadReportsProgressAndStopsWhenAsked) {
  const fs::path dir = TempDir();
  // A strip of 2 x 20000 triangles, an open sheet.
  {
    std::string bytes(80, ' ');
    const std::uint32_t count = 40000;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (std::uint32_t i = 0; i < count / 2; ++i) {
      const float x0 = static_cast<float>(i), x1 = static_cast<float>(i + 1);
      const float tris[2][9] = {{x0, 0, 0, x1, 0, 0, x1, 1, 0}, {x0, 0, 0, x1, 1, 0, x0, 1, 0}};
      for (const auto& t : tris) {
        const float normal[3] = {0, 0, 1};
        bytes.append(reinterpret_cast<const char*>(normal), 12);
        bytes.append(reinterpret_cast<const char*>(t), 36);
        bytes.append(2, '\0');
      }
    }
    std::ofstream(dir / "strip.stl", std::ios::binary) << bytes;
  }
  const std::string stl = (dir / "strip.stl").string();
  std::map<std::string, std::vector<int>> seen;
  G::ReadProgress progress;
  progress.report = [&](const char* phase, int percent) { seen[phase].push_back(percent); };
  auto r = G::ReadStl(stl, 0.001, progress);
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> body(r.body);
  ASSERT_GT(seen["transferring"].size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen["transferring"].begin(), seen["transferring"].end()));
  EXPECT_EQ(seen["transferring"].back(), 100);
  // Asked to stop once the faces are begun.
  int asked = 0;
  progress.stop = [&] { return !seen["transferring"].empty() && ++asked > 2; };
  seen.clear();
  r = G::ReadStl(stl, 0.001, progress);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason, "interrupted");
  kvpk::concurrency::Manager::flushLastError(true);
  fs::remove_all(dir);
}

// A mesh body's topology is indexed on its first faceting, which takes
// seconds for a large mesh: that step is asked whether to stop too, before
// any face is begun, and a stop there leaves the body faceted in full later.
TEST(Solids, AMeshBodysIndexingIsAskedWhetherToStop) {
  const fs::path dir = TempDir();
  {
    std::string bytes(80, ' ');
    const std::uint32_t count = 20000;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (std::uint32_t i = 0; i < count / 2; ++i) {
      const float x0 = static_cast<float>(i), x1 = static_cast<float>(i + 1);
      const float tris[2][9] = {{x0, 0, 0, x1, 0, 0, x1, 1, 0}, {x0, 0, 0, x1, 1, 0, x0, 1, 0}};
      for (const auto& t : tris) {
        bytes.append(12, '\0');
        bytes.append(reinterpret_cast<const char*>(t), 36);
        bytes.append(2, '\0');
      }
    }
    std::ofstream(dir / "strip.stl", std::ios::binary) << bytes;
  }
  auto r = G::ReadStl((dir / "strip.stl").string(), 0.001, G::ReadProgress{});
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> body(r.body);
  const int tag = body.get();
  int asked = 0;
  kvpk::FacetFromBody stopped;
  stopped.progress = {{}, [&] { return ++asked > 0; }};
  EXPECT_FALSE(stopped.Run(1, &tag, nullptr));
  EXPECT_EQ(stopped.error, PK_ERROR_interrupted);
  EXPECT_EQ(asked, 1) << "stopped at the first question";
  kvpk::concurrency::Manager::flushLastError(true);

  int askedBeforeFaces = -1;
  asked = 0;
  kvpk::FacetFromBody whole;
  whole.progress = {[&](const char* phase, int) {
                      if (std::string(phase) == "faceting" && askedBeforeFaces < 0) askedBeforeFaces = asked;
                    },
                    [&] { return ++asked < 0; }};
  ASSERT_TRUE(whole.Run(1, &tag, nullptr));
  EXPECT_GT(askedBeforeFaces, 1) << "the index was made unwatched";
  const kvpk::FacetTable* faces = whole.FindTable(kvpk::kFacetTableFacetFace);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->ints.size(), 20000u);
  // Made once: the next faceting asks only as it goes through the faces.
  asked = 0;
  kvpk::FacetFromBody again;
  again.progress = whole.progress;
  ASSERT_TRUE(again.Run(1, &tag, nullptr));
  EXPECT_EQ(asked, static_cast<int>(20000 / 4096));
  fs::remove_all(dir);
}

// Faceting and measuring a large mesh body stop when asked; a measure broken
// off is not kept as the body's box.
TEST(Solids, MeshFacetingAndMeasuringStopWhenAsked) {
  const fs::path dir = TempDir();
  // A strip of 2 x 10000 triangles, 10 m long.
  {
    std::string bytes(80, ' ');
    const std::uint32_t count = 20000;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (std::uint32_t i = 0; i < count / 2; ++i) {
      const float x0 = static_cast<float>(i), x1 = static_cast<float>(i + 1);
      const float tris[2][9] = {{x0, 0, 0, x1, 0, 0, x1, 1, 0}, {x0, 0, 0, x1, 1, 0, x0, 1, 0}};
      for (const auto& t : tris) {
        const float normal[3] = {0, 0, 1};
        bytes.append(reinterpret_cast<const char*>(normal), 12);
        bytes.append(reinterpret_cast<const char*>(t), 36);
        bytes.append(2, '\0');
      }
    }
    std::ofstream(dir / "strip.stl", std::ios::binary) << bytes;
  }
  auto r = G::ReadStl((dir / "strip.stl").string(), 0.001, G::ReadProgress{});
  ASSERT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> body(r.body);
  int asked = 0;
  std::vector<int> told;
  const G::ReadProgress stopping{[&](const char*, int percent) { told.push_back(percent); },
                                 [&] { return ++asked > 2; }};

  kvpk::FacetFromBody faceter;
  faceter.progress = stopping;
  const int tag = body.get();
  EXPECT_FALSE(faceter.Run(1, &tag, nullptr));
  EXPECT_EQ(faceter.error, PK_ERROR_interrupted);
  EXPECT_FALSE(told.empty());
  kvpk::concurrency::Manager::flushLastError(true);

  asked = 0;
  const PK_BOX_s stopped = Kavri::Cam::Algorithms::NABoxCalculator::Get({tag}, {0}, LCSystem(), stopping);
  EXPECT_EQ(stopped.coord[3], 0.0);
  const PK_BOX_s whole = Kavri::Cam::Algorithms::NABoxCalculator::Get({tag}, {0}, LCSystem());
  EXPECT_NEAR(whole.coord[3], 10.0, 1e-9);
  EXPECT_NEAR(whole.coord[4], 0.001, 1e-9);
  fs::remove_all(dir);
}

// A STEP or BREP read tells both its phases to their end, and stops in
// either when asked.
TEST(Solids, StepAndBrepReadsReportProgressAndStopWhenAsked) {
  const fs::path dir = TempDir();
  const std::string step = Kavri::Testing::SourcePath("examples/plate/plate.step").string();
  const std::string brep = (dir / "plate.brep").string();
  {
    Plate plate;
    ASSERT_EQ(G::WriteBrep(plate.body.get(), brep), "");
  }
  struct Row {
    const char* format;
    std::function<G::ReadResult(const G::ReadProgress&)> read;
    std::array<const char*, 2> phases;
  };
  for (const Row& row : {Row{"STEP", [&](const G::ReadProgress& p) { return G::ReadStep(step, p); }, {"reading", "transferring"}},
                         Row{"BREP", [&](const G::ReadProgress& p) { return G::ReadBrep(brep, 1.0, p); }, {"checking", "reading"}}}) {
    SCOPED_TRACE(row.format);
    std::map<std::string, std::vector<int>> seen;
    G::ReadProgress progress;
    progress.report = [&](const char* phase, int percent) { seen[phase].push_back(percent); };
    auto r = row.read(progress);
    ASSERT_TRUE(r) << r.error;
    kvpk::UniqueEntityPtr<int> body(r.body);
    EXPECT_EQ(seen.size(), 2u);
    for (const char* phase : row.phases) {
      SCOPED_TRACE(phase);
      const auto& percents = seen[phase];
      ASSERT_FALSE(percents.empty());
      EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
      EXPECT_EQ(percents.back(), 100);
    }
    for (const char* phase : row.phases) {
      SCOPED_TRACE(phase);
      bool stop = false;
      progress.report = [&](const char* at, int) { stop = stop || std::string(at) == phase; };
      progress.stop = [&] { return stop; };
      r = row.read(progress);
      EXPECT_FALSE(r);
      EXPECT_EQ(r.reason, "interrupted");
      kvpk::concurrency::Manager::flushLastError(true);
    }
  }
  fs::remove_all(dir);
}

TEST(Solids, ReadErrorsNameTheFile) {
  auto r = G::ReadFile("/no/such/file.step");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("/no/such/file.step"), std::string::npos);
  EXPECT_EQ(kvpk::concurrency::Manager::flushLastError(true), PK_ERROR_file_error);
  r = G::ReadFile("/tmp/x.dwg");
  EXPECT_NE(r.error.find("unknown file type"), std::string::npos);
  kvpk::concurrency::Manager::flushLastError(true);
  const fs::path dir = TempDir();
  const fs::path junk = dir / "junk.step";
  std::ofstream(junk) << "this is not STEP\n";
  r = G::ReadStep(junk.string());
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("junk.step"), std::string::npos);
  kvpk::concurrency::Manager::flushLastError(true);
  fs::remove_all(dir);
}

// Files whose counts promise more than their size holds are refused before the
// modeller sizes anything by them, and quickly; the same files with honest
// counts read. The modeller's own messages never reach the standard streams.
TEST(Solids, CountsOfAFileAreBoundedByItsSize) {
  const fs::path dir = TempDir();
  kvpk::UniqueEntityPtr<int> cylinder(G::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.01, 0.02));
  const fs::path good = dir / "good.brep";
  ASSERT_EQ(G::WriteBrep(cylinder.get(), good.string()), "");
  std::ifstream in(good);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto replaced = [&text](const std::string& header, const std::string& with) {
    const size_t at = text.find("\n" + header + " ");
    EXPECT_NE(at, std::string::npos) << header;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + with + text.substr(end);
  };
  std::string nested = "Curves 1\n";
  for (int i = 0; i < 1000; ++i) nested += "8 0 1\n";
  nested += "1 0 0 0 0 0 1\n";
  std::string stl(80, ' ');
  stl += std::string("\xff\xff\xff\x7f", 4) + std::string(100, '\0');
  const struct {
    const char* what;
    std::string name, text, reason;
  } cases[] = {
      {"curves", "curves.brep", replaced("Curves", "Curves 2000000000"), "2000000000 curves"},
      {"locations", "locations.brep", replaced("Locations", "Locations 2000000000"), "2000000000 locations"},
      {"shapes", "shapes.brep", replaced("TShapes", "TShapes 2000000000"), "2000000000 shapes"},
      {"triangulation nodes", "mesh.brep", replaced("Triangulations", "Triangulations 1\n200000000 200000000 0 0\n0"),
       "200000000 triangulation nodes"},
      {"polygon nodes", "polygon.brep", replaced("Polygon3D", "Polygon3D 1\n200000000 0\n0"), "200000000 polygon nodes"},
      {"B-spline surface poles", "poles.brep", replaced("Surfaces", "Surfaces 1\n9 0 0 0 0 3 3 30 30 2 2"),
       "promises 900 poles"},
      {"nested curves", "nested.brep", replaced("Curves", nested.substr(0, nested.size() - 1)), "nest too deep"},
      {"binary STL", "inflated.stl", stl, "promises 2147483647 triangles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / c.name, std::ios::binary) << c.text;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto r = G::ReadFile((dir / c.name).string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    kvpk::concurrency::Manager::flushLastError(true);
  }
  const auto r = G::ReadBrep(good.string());
  EXPECT_TRUE(r) << r.error;
  kvpk::UniqueEntityPtr<int> read(r.body);
  fs::remove_all(dir);
}


namespace {

// A STEP file of the entities given, one a line after the header.
std::string StepFile(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('t.step','2026-01-01T00:00:00',(''),(''),'','','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n" +
         data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A face bounded by the oriented edge #6, which `edges` defines.
std::string FaceOnEdge(const std::string& edges) {
  return StepFile("#1=CLOSED_SHELL('',(#2));\n#2=ADVANCED_FACE('',(#3),#4,.T.);\n#3=FACE_OUTER_BOUND('',#5,.T.);\n"
                  "#5=EDGE_LOOP('',(#6));\n#4=PLANE('',#7);\n#7=AXIS2_PLACEMENT_3D('',#8,$,$);\n"
                  "#8=CARTESIAN_POINT('',(0.,0.,0.));\n#9=MANIFOLD_SOLID_BREP('',#1);\n" + edges);
}

// Oriented edges from #6 on, each on the next, `count` in all, the last on
// a straight edge curve.
std::string EdgeChain(int count) {
  std::string edges;
  for (int i = 0; i < count; ++i) {
    const int self = i == 0 ? 6 : 100 + i, next = 100 + i + 1;
    edges += "#" + std::to_string(self) + "=ORIENTED_EDGE('',*,*,#" + std::to_string(next) + ",.T.);\n";
  }
  const std::string end = "#" + std::to_string(100 + count);
  return edges + end + "=EDGE_CURVE('',#20,#20,#21,.T.);\n#20=VERTEX_POINT('',#8);\n#21=LINE('',#8,#22);\n"
                       "#22=VECTOR('',#23,1.);\n#23=DIRECTION('',(1.,0.,0.));\n";
}

}  // namespace

// Entities that refer to themselves, directly or through others, and chains of
// references beyond the bound are refused before they are made into shapes,
// naming an entity; a chain within the bound is followed.
TEST(Solids, LoopingAndDeepStepReferencesAreRefused) {
  const fs::path dir = TempDir();
  const struct {
    const char* what;
    std::string text, reason;
  } cases[] = {
      {"an edge on itself", FaceOnEdge("#6=ORIENTED_EDGE('',*,*,#6,.T.);\n"), "the entity #6 refers to itself"},
      {"two edges on each other", FaceOnEdge("#6=ORIENTED_EDGE('',*,*,#10,.T.);\n#10=ORIENTED_EDGE('',*,*,#6,.T.);\n"),
       "refers to itself through #10"},
      {"a chain of 200000 edges", FaceOnEdge(EdgeChain(200000)), "run deeper than 1000 entities"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "loop.step";
    std::ofstream(file, std::ios::binary) << c.text;
    const auto r = G::ReadStep(file.string());
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_NE(r.error.find("loop.step"), std::string::npos) << r.error;
    kvpk::concurrency::Manager::flushLastError(true);
  }
  // Just within the bound the transfer follows the chain to its end.
  std::ofstream(dir / "deep.step", std::ios::binary) << FaceOnEdge(EdgeChain(990));
  const auto r = G::ReadStep((dir / "deep.step").string());
  EXPECT_EQ(r.reason.find("deeper"), std::string::npos) << r.reason;
  kvpk::UniqueEntityPtr<int> body(r.body);
  kvpk::concurrency::Manager::flushLastError(true);
  fs::remove_all(dir);
}

// A point beyond 1000 km of the origin is refused in every format, whatever
// unit brought it there; points within it read.
TEST(Solids, CoordinatesBeyondTheModelledRangeAreRefused) {
  const fs::path dir = TempDir();
  // A binary STL tetrahedron with one corner at x (in the file's unit).
  auto stl = [](float x) {
    std::string bytes(80, ' ');
    const std::uint32_t count = 4;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    const float p[4][3] = {{0, 0, 0}, {x, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    const int tri[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    for (const auto& t : tri) {
      const float normal[3] = {0, 0, 0};
      bytes.append(reinterpret_cast<const char*>(normal), 12);
      for (int k : t) bytes.append(reinterpret_cast<const char*>(p[k]), 12);
      bytes.append(2, '\0');
    }
    return bytes;
  };
  kvpk::UniqueEntityPtr<int> far(G::MakeBox({1.5e6, 0, 0}, 1, 1, 1));
  ASSERT_EQ(G::WriteBrep(far.get(), (dir / "far.brep").string()), "");
  ASSERT_EQ(G::WriteStep(far.get(), (dir / "far.step").string()), "");
  std::ofstream(dir / "far.stl", std::ios::binary) << stl(1e37f);
  std::ofstream(dir / "nan.stl", std::ios::binary) << stl(std::nanf(""));
  std::ofstream(dir / "near.stl", std::ios::binary) << stl(9e8f);  // 900 km in millimetres
  const std::string beyond = "mm, beyond 1000 km (1e6 m) of the origin";
  for (const auto& [name, reason] : {std::pair{"far.brep", "x coordinate is 1.5e+09 " + beyond},
                                     std::pair{"far.step", "x coordinate is 1.5e+09 " + beyond},
                                     std::pair{"far.stl", "x coordinate is 1e+37 " + beyond},
                                     std::pair{"nan.stl", std::string("x coordinate is no finite number")}}) {
    SCOPED_TRACE(name);
    const auto r = G::ReadFile((dir / name).string());
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find(reason), std::string::npos) << r.reason;
    kvpk::concurrency::Manager::flushLastError(true);
  }
  const auto millimetres = G::ReadBrep((dir / "far.brep").string(), 0.001);
  EXPECT_TRUE(millimetres) << millimetres.error;
  kvpk::UniqueEntityPtr<int> small(millimetres.body);
  const auto near = G::ReadFile((dir / "near.stl").string());
  EXPECT_TRUE(near) << near.error;
  kvpk::UniqueEntityPtr<int> nearBody(near.body);
  fs::remove_all(dir);
}

}  // namespace KAVRI_UNIT_ID
