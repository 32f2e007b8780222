// Documents written to break the loader: whatever a document holds, loading
// ends in one error naming the file, the place in it and what is wrong.

#include "kavri/geometry/Solids.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kvpk/Entity.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "DocumentFolder.h"
#include "DocumentRefusal.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using Kavri::Testing::DocumentFolder;

namespace {

std::string Document(const std::string& members) {
    return R"({ "format": "kavricam-job", "version": 1)" + (members.empty() ? "" : ", " + members) + " }";
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A binary STL file whose header promises more triangles than it holds.
std::string InflatedStl(uint32_t promised) {
    std::string bytes(80, ' ');
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((promised >> (8 * i)) & 0xFF);
    return bytes + std::string(50, '\0');
}

// The files the documents below refer to.
void WriteGeometry(const DocumentFolder& folder) {
    kvpk::UniqueEntityPtr<int> wire(Kavri::Geometry::MakePolylineWire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    ASSERT_EQ(Kavri::Geometry::WriteBrep(wire.get(), (folder.Path() / "wire.brep").string()), "");
    folder.Write("open.stl", "solid open\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\n"
                             "vertex 0 10 0\nendloop\nendfacet\nendsolid open\n");
    folder.Write("inflated.stl", InflatedStl(1000000));
    folder.Write("points.step", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                                "FILE_NAME('points.step','2026-01-01T00:00:00',(''),(''),'','','');\n"
                                "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
                                "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
                                "#3=CARTESIAN_POINT('',(0.,1.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
    folder.Write("loop.step", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                              "FILE_NAME('loop.step','2026-01-01T00:00:00',(''),(''),'','','');\n"
                              "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
                              "#1=CLOSED_SHELL('',(#2));\n#2=ADVANCED_FACE('',(#3),#4,.T.);\n#3=FACE_OUTER_BOUND('',#5,.T.);\n"
                              "#5=EDGE_LOOP('',(#6));\n#6=ORIENTED_EDGE('',*,*,#6,.T.);\n#4=PLANE('',#7);\n"
                              "#7=AXIS2_PLACEMENT_3D('',#8,$,$);\n#8=CARTESIAN_POINT('',(0.,0.,0.));\n"
                              "#9=MANIFOLD_SOLID_BREP('',#1);\nENDSEC;\nEND-ISO-10303-21;\n");
    folder.Write("far.stl", "solid far\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1e37 0 0\n"
                            "vertex 0 10 0\nendloop\nendfacet\nendsolid far\n");
    std::filesystem::create_directory(folder.Path() / "folder.step");
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.stl").c_str(), 0600), 0);
}

const std::string kBox = R"({ "id": "raw", "box": { "min": [0, 0, 0], "max": [10, 10, 10] } })";

std::string Pick(const std::string& body, const std::string& element) {
    return R"("bodies": [)" + body + R"(], "machinings": [{ "id": "m", "strategy": "X",
        "parameters": { "A": )" + element + " } }]";
}

std::string ToolJob(const std::string& logic, const std::string& parameters) {
    return R"("tools": [{ "id": "t", "logic": ")" + logic + R"(", "parameters": )" + parameters + " }]";
}

}  // namespace

TEST(HostileDocument, EveryFaultEndsInOneMessageAtItsPlace) {
    DocumentFolder folder;
    WriteGeometry(folder);
    const std::string polyline10001 = "[" + Repeat("[0, 0], [1, 0], ", 5000) + "[0, 0]]";
    const struct {
        const char* what;
        std::string members;
        std::string pointer;
        std::string message;
    } cases[] = {
        // Numbers and the JSON itself
        {"number beyond a double", R"("points": [{ "id": "p", "position": [1e400, 0, 0] }])", "/points/0/position/0",
         "beyond the range of numbers"},
        {"number below the smallest double", R"("points": [{ "id": "p", "position": [0, 1e-400, 0] }])",
         "/points/0/position/1", "the number 1e-400 lies below the smallest number"},
        {"negative number below the smallest double", ToolJob("CylinderMill", R"({ "CuttingLength": -2.5E-330 })"),
         "/tools/0/parameters/CuttingLength", "the number -2.5E-330 lies below"},
        {"whole number beyond an int", ToolJob("DrillAxialTool", R"({ "Teeth": 4294967296 })"), "/tools/0/parameters/Teeth",
         "4294967296 is out of range"},
        {"index beyond an int", Pick(kBox, R"({ "body": "raw", "face": 18446744073709551615 })"),
         "/machinings/0/parameters/A/face", "18446744073709551615 is out of range"},
        {"index beyond an int, written as a float", Pick(kBox, R"({ "body": "raw", "face": 1e30 })"),
         "/machinings/0/parameters/A/face", "1e+30 is out of range"},
        {"nesting deeper than the bound",
         R"("machinings": [{ "id": "m", "strategy": "X", "parameters": { "A": )" + Repeat("[", 300) + Repeat("]", 300) + " } }]",
         "/machinings/0/parameters/A" + Repeat("/0", 252), "deeper than 256 levels"},
        {"member given twice", R"("points": [{ "id": "a", "position": [0, 0, 0], "id": "b" }])", "/points/0/id",
         "appears twice"},
        {"control character in a member name", R"("bad\u0007name": 1)", "/bad\\u0007name", "\"bad\\u0007name\""},
        // Arithmetic that overflows or vanishes
        {"coordinate beyond the modelled range", R"("bodies": [{ "id": "b", "box": { "min": [-1e308, 0, 0], "max": [1e308, 1, 1] } }])",
         "/bodies/0/box/min/0", "lies beyond"},
        {"coordinate beyond the range in inches", R"("units": { "length": "in" }, "points": [{ "id": "p", "position": [0, 4e7, 0] }])",
         "/points/0/position/1", "lies beyond"},
        {"box whose size vanishes", R"("bodies": [{ "id": "b", "box": { "min": [0, 0, 0], "max": [1e-320, 1, 1] } }])",
         "/bodies/0/box/max", "at least 0.001 mm"},
        {"radius below the smallest size", R"("units": { "length": "m" }, "bodies": [{ "id": "b", "cylinder": { "base": [0, 0, 0], "radius": 1e-9, "height": 1 } }])",
         "/bodies/0/cylinder/radius", "smallest size"},
        {"value that overflows in another unit", R"("machinings": [{ "id": "m", "strategy": "X",
            "parameters": { "Feed": { "value": 1e307, "unit": "m/min" } } }])",
         "/machinings/0/parameters/Feed", "overflows"},
        {"value that vanishes in another unit", ToolJob("CylinderMill", R"({ "CuttingLength": { "value": 1e-322, "unit": "mm" } })"),
         "/tools/0/parameters/CuttingLength", "vanishes"},
        // Degenerate primitives and profiles
        {"zero radius", R"("bodies": [{ "id": "b", "cylinder": { "base": [0, 0, 0], "radius": 0, "height": 1 } }])",
         "/bodies/0/cylinder/radius", "above zero"},
        {"zero axis", R"("bodies": [{ "id": "b", "cylinder": { "base": [0, 0, 0], "axis": [0, 0, 0], "radius": 1, "height": 1 } }])",
         "/bodies/0/cylinder/axis", "must not be zero"},
        {"collinear profile", R"("bodies": [{ "id": "b", "extrusion": { "profile": [[0, 0], [1, 0], [3, 0]], "height": 1 } }])",
         "/bodies/0/extrusion/profile", "on one line"},
        {"self-crossing profile", R"("bodies": [{ "id": "b", "extrusion": { "profile": [[0, 0], [1, 1], [1, 0], [0, 1]], "height": 1 } }])",
         "/bodies/0/extrusion/profile", "crosses or touches itself"},
        {"profile touching itself", R"("bodies": [{ "id": "b", "extrusion": { "profile": [[0, 0], [4, 0], [4, 4], [2, 0], [0, 4]], "height": 1 } }])",
         "/bodies/0/extrusion/profile", "crosses or touches itself"},
        {"profile turning back", R"("bodies": [{ "id": "b", "extrusion": { "profile": [[0, 0], [2, 0], [1, 0], [1, 1]], "height": 1 } }])",
         "/bodies/0/extrusion/profile", "turns back"},
        {"repeated point of a path", R"("paths": [{ "id": "p", "curve": { "polyline": [[0, 0], [1, 0], [1, 0], [2, 2]] } }])",
         "/paths/0/curve/polyline/2", "lies on the point 1"},
        {"polyline of too many points", R"("paths": [{ "id": "p", "curve": { "polyline": )" + polyline10001 + " } }]",
         "/paths/0/curve/polyline", "at most 10000 points"},
        // Tool sizes
        {"negative tool size", ToolJob("DrillAxialTool", R"({ "Diameter": -5 })"), "/tools/0/parameters/Diameter", "must not be negative"},
        {"zero tool diameter", ToolJob("CylinderMill", R"({ "Diameter": 0 })"), "/tools/0/parameters/Diameter", "cutting diameter"},
        {"zero cutting length", ToolJob("CylinderMill", R"({ "CuttingLength": 0 })"), "/tools/0/parameters/CuttingLength", "cutting part"},
        {"enumeration value outside its entries", ToolJob("TurningCutter", R"({ "PlateType": 2147483647 })"),
         "/tools/0/parameters/PlateType", "\"PlateType\" takes one of its entries \"TwoEdge\" (0), "},
        {"negative enumeration value", ToolJob("TurningCutter", R"({ "PlateType": -1 })"), "/tools/0/parameters/PlateType",
         "-1 is none of them"},
        {"drill point angle of zero", ToolJob("DrillAxialTool", R"({ "PointAngle": 0 })"), "/tools/0/parameters/PointAngle",
         "a point angle of 0 degrees makes no drill point"},
        {"negative drill point angle", ToolJob("DrillAxialTool", R"({ "PointAngle": -10 })"), "/tools/0/parameters/PointAngle",
         "a point angle of -10 degrees"},
        {"drill point angle beyond a flat end", ToolJob("DrillAxialTool", R"({ "PointAngle": 200 })"),
         "/tools/0/parameters/PointAngle", "a point angle of 200 degrees"},
        {"huge drill point angle", ToolJob("DrillAxialTool", R"({ "PointAngle": 1e120 })"), "/tools/0/parameters/PointAngle",
         "a point angle of 1e+120 degrees"},
        {"mass beyond the heaviest part", R"("bodies": [)" + kBox + R"(], "part": { "id": "p", "bodies": ["raw"], "mass": 1e308 })",
         "/part/mass", "a mass of 1e+308 kg lies beyond 1e9 kg"},
        {"turning insert of no size", ToolJob("TurningCutter", R"({ "PlateType": "Triangle", "Triangle.InscribedCircle": 0 })"),
         "/tools/0/parameters", "no insert"},
        // A 3 mm blade's sides, leaning in by 2° each, meet 42.98 mm from its front.
        {"groove blade longer than its sides reach", ToolJob("GrooveTurningCutter", R"({ "InsertLength": 50 })"),
         "/tools/0/parameters/InsertLength",
         "a groove blade's InsertLength 50 mm is longer than its sides reach: leaning in by FirstAngle 2\u00b0 and "
         "SecondAngle 2\u00b0 from its front, InsertWidth 3 mm wide, they meet 42.98 mm from it; give an InsertLength "
         "below 42.98 mm, or smaller angles"},
        // Files and bodies
        {"geometry file that is a directory", R"("bodies": [{ "id": "b", "file": "folder.step" }])", "/bodies/0/file", "is a directory"},
        {"geometry file that is a pipe", R"("bodies": [{ "id": "b", "file": "pipe.stl" }])", "/bodies/0/file", "is a named pipe"},
        {"STEP file of points alone", R"("bodies": [{ "id": "b", "file": "points.step" }])", "/bodies/0/file",
         "holds no solid, shell or face"},
        {"STL promising more than it holds", R"("bodies": [{ "id": "b", "file": "inflated.stl" }])", "/bodies/0/file",
         "promises 1000000 triangles"},
        {"STEP file whose edge is its own", R"("bodies": [{ "id": "b", "file": "loop.step" }])", "/bodies/0/file",
         "the entity #6 refers to itself"},
        {"STL point beyond the modelled range", R"("bodies": [{ "id": "b", "file": "far.stl" }])", "/bodies/0/file",
         "beyond 1000 km"},
        {"file name with a NUL inside", R"("bodies": [{ "id": "b", "file": "loop.step\u0000.brep" }])", "/bodies/0/file",
         "holds a NUL character"},
        {"wire as a part", R"("bodies": [{ "id": "w", "file": "wire.brep" }], "part": { "id": "p", "bodies": ["w"] })",
         "/part/bodies/0", "is a wire"},
        {"open sheet as a stock", R"("bodies": [{ "id": "s", "file": "open.stl" }], "stock": { "id": "st", "bodies": ["s"] })",
         "/stock/bodies/0", "open sheet"},
        {"open sheet as a fixture", R"("bodies": [{ "id": "s", "file": "open.stl" }], "fixtures": [{ "id": "f", "bodies": ["s"] }])",
         "/fixtures/0/bodies/0", "open sheet, which encloses no material: 3 of its edges bound one face only, such as "
                                 "the edge from (0, 0, 0) to (10, 0, 0) mm; a fixture is made of solids: close the "
                                 "surface or use a solid, or leave the sheet out of the fixture and pick its faces"},
        {"face of a body without faces", Pick(R"({ "id": "w", "file": "wire.brep" })", R"({ "body": "w", "face": 0 })"),
         "/machinings/0/parameters/A/face", "has no faces, so there is no face 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder.Write("job.kcam.json", Document(c.members));
        if (const auto e = Kavri::Testing::Refusal(file, c.pointer, c.message)) {
            EXPECT_EQ(e->GetFile(), "job.kcam.json");
            // One line of plain text.
            for (char ch : std::string(e->what())) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << e->what();
        }
    }
}

// Axes of finite components at either end of the range give unit frames.
TEST(HostileDocument, AxesOfExtremeSizesGiveUnitFrames) {
    DocumentFolder folder;
    const auto file = folder.Write("job.kcam.json", Document(R"("workplanes": [
        { "id": "huge", "origin": [0, 0, 0], "xAxis": [1e308, 1e308, 0], "zAxis": [0, 0, 1.7e308] },
        { "id": "tiny", "origin": [0, 0, 0], "xAxis": [5e-324, -5e-324, 0], "zAxis": [0, 0, -1e-320] }])"));
    const LoadedDocument loaded = LoadDocument(file);
    const double h = std::sqrt(0.5);
    const struct {
        const char* id;
        KVM::SSE::Vector3d x, z;
    } cases[] = {{"huge", {h, h, 0}, {0, 0, 1}}, {"tiny", {h, -h, 0}, {0, 0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* plane = dynamic_cast<EuclideanWorkplane*>(loaded.document->FindObject(UidOfDocumentId(c.id)));
        ASSERT_NE(plane, nullptr);
        const LCSystem& frame = plane->GetCommonWorkplanesProp().GetLCSystem();
        for (const auto& [axis, expected] : {std::pair{frame.GetXAxis(), c.x}, std::pair{frame.GetZAxis(), c.z}}) {
            EXPECT_NEAR(axis.x, expected.x, 1e-12);
            EXPECT_NEAR(axis.y, expected.y, 1e-12);
            EXPECT_NEAR(axis.z, expected.z, 1e-12);
        }
        EXPECT_NEAR(frame.GetYAxis().Length(), 1.0, 1e-12);
    }
}

// The document file itself: missing, a directory, a pipe that nobody writes
// (opening it must not wait) or larger than the bound.
TEST(HostileDocument, DocumentFilesThatAreNoDocumentsAreNamedForWhatTheyAre) {
    DocumentFolder folder;
    std::filesystem::create_directory(folder.Path() / "folder.kcam.json");
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.kcam.json").c_str(), 0600), 0);
    {
        const auto large = folder.Write("large.kcam.json", "");
        ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(kMaxDocumentBytes + 1)), 0);  // sparse
    }
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"missing.kcam.json", "does not exist"},
        {"folder.kcam.json", "is a directory"},
        {"pipe.kcam.json", "is a named pipe (FIFO)"},
        {"large.kcam.json", "more than the 67108864 bytes (64 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (const auto e = Kavri::Testing::Refusal(folder.Path() / c.name, "", c.message)) {
            EXPECT_EQ(e->GetFile(), c.name);
        }
    }
}

}  // namespace KAVRI_UNIT_ID
