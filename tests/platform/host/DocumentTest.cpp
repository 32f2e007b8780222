#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ModelPrinter.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "DocumentFolder.h"
#include "DocumentRefusal.h"
#include "TestData.h"
#include "TestFiles.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

namespace {

std::filesystem::path Examples() {
    return Kavri::Testing::ExamplesFolder();
}

using Folder = Kavri::Testing::DocumentFolder;

// Every model reference stored in a parameter set (nested groups and lists included).
void CollectReferences(const BaseValue& value, std::vector<ModelReference>& out) {
    if (const auto* r = value.AsModelRef()) out.push_back(r->GetReference());
    if (const auto* list = value.AsCollection())
        for (int i = 0; i < list->GetCount(); ++i) CollectReferences(*list->GetAt(i), out);
    if (const auto* group = value.AsAggregate())
        for (const auto& e : group->GetValue().GetEntries())
            if (e.value) CollectReferences(*e.value, out);
}

// Whether a group of the set takes its geometry from the part (SourceGeometry
// Part, 0): such a machining picks nothing.
bool TakesThePart(const Parameters& parameters) {
    for (const auto& e : parameters.GetEntries()) {
        if (!e.value) continue;
        if (e.descriptor && e.descriptor->GetSystemName() == CString(L"SourceGeometry")) {
            // Typed by the strategy's catalogue, or the name as written without one.
            if (const auto* number = e.value->AsInt()) return number->GetValue() == 0;
            if (const auto* name = e.value->AsString()) return name->GetValue() == CString(L"Part");
        }
        if (const auto* group = e.value->AsAggregate())
            if (TakesThePart(group->GetValue())) return true;
    }
    return false;
}

const char* kHeader = R"("format": "kavricam-job", "version": 1)";

}  // namespace

TEST(Document, ExamplesLoadAndEveryReferenceResolves) {
    for (const char* name : {"plate/plate.kcam.json", "shaft/shaft.kcam.json"}) {
        SCOPED_TRACE(name);
        LoadedDocument loaded = LoadDocument(Examples() / name);
        CKvw32Doc& doc = *loaded.document;
        ASSERT_FALSE(doc.GetMachinings().empty());
        for (const auto& m : doc.GetMachinings()) {
            const GeometrySet& set = m->GetGeometrySet();
            EXPECT_NE(dynamic_cast<Part*>(set.GetModelObject(CommonGeometries::PartKind(), true)), nullptr);
            EXPECT_NE(dynamic_cast<Stock*>(set.GetModelObject(CommonGeometries::StockKind(), true)), nullptr);
            EXPECT_NE(dynamic_cast<MCS*>(set.GetModelObject(CommonGeometries::McsKind(), true)), nullptr);
            std::vector<ModelReference> references;
            for (const auto& e : m->GetParameters().GetEntries())
                if (e.value) CollectReferences(*e.value, references);
            EXPECT_TRUE(!references.empty() || TakesThePart(m->GetParameters())) << m->GetName().ToUtf8();
            for (const auto& r : references) EXPECT_NE(doc.Resolve(r), nullptr) << m->GetName().ToUtf8();
        }
        std::ostringstream tree;
        PrintModel(tree, loaded);
        EXPECT_NE(tree.str().find("Machinings"), std::string::npos);
    }
}

// The simulation example's short end mill (10 mm of flutes, 15 of working
// length, a 10 mm shank, 25 mm out of its 30 mm holder) and the 10 mm one
// (25 of 50), and the short one again with its flutes up to its shank.
TEST(Document, PrintedToolListsItsPartsFromTheTip) {
    auto line = [](const LoadedDocument& loaded, const std::string& tool) {
        std::ostringstream tree;
        PrintModel(tree, loaded);
        const std::string text = tree.str();
        const std::size_t at = text.find("\n      parts from the tip:", text.find("    " + tool + " \""));
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    const LoadedDocument sim = LoadDocument(Examples() / "sim/sim.kcam.json");
    EXPECT_EQ(line(sim, "mill-short"), "      parts from the tip: cutting 10 mm (0 to 10), non-cutting 5 mm (10 to 15), "
                                       "shank 10 mm (15 to 25), holder 30 mm (25 to 55)");
    EXPECT_EQ(line(sim, "mill-10"), "      parts from the tip: cutting 25 mm (0 to 25), non-cutting 25 mm (25 to 50)");
    Folder folder;
    std::string doc = Kavri::Testing::ReadFile(Examples() / "sim/sim.kcam.json");
    const std::size_t working = doc.find("\"WorkingLength\": 15");  // the short mill's
    ASSERT_NE(working, std::string::npos);
    doc.replace(working, std::string("\"WorkingLength\": 15").size(), "\"WorkingLength\": 10");
    for (const char* body : {"block", "part", "jaw", "bar"})
        std::filesystem::copy_file(Examples() / "sim" / (std::string(body) + ".step"), folder.Path() / (std::string(body) + ".step"));
    const LoadedDocument flutes = LoadDocument(folder.Write("sim.kcam.json", doc));
    EXPECT_EQ(line(flutes, "mill-short"),
              "      parts from the tip: cutting 10 mm (0 to 10), shank 10 mm (10 to 20), holder 30 mm (25 to 55)");
    // An extension between the tool and the holder: the holder holds it by its top.
    const std::string holder = "\"holder\": {";
    const std::size_t at = doc.find(holder);
    ASSERT_NE(at, std::string::npos);
    doc.insert(at, "\"extension\": {\"name\": \"Long\", \"elements\": [{\"name\": \"body\", \"bottomDiameter\": 16, "
                   "\"topDiameter\": 16, \"length\": 30}]}, ");
    const LoadedDocument extended = LoadDocument(folder.Write("sim.kcam.json", doc));
    EXPECT_EQ(line(extended, "mill-short"), "      parts from the tip: cutting 10 mm (0 to 10), shank 10 mm (10 to 20), "
                                            "extension 30 mm (25 to 55), holder 30 mm (55 to 85)");
}

TEST(Document, PlatePicksLandOnTheFeaturesTheyName) {
    LoadedDocument loaded = LoadDocument(Examples() / "plate/plate.kcam.json");
    CKvw32Doc& doc = *loaded.document;
    auto& plate = *dynamic_cast<CKVBodyRepresentation*>(doc.FindObject(UidOfDocumentId("plate")));
    const struct {
        int face;
        PK_CLASS_t surface;
        double zMin, zMax;  // millimetres
    } cases[] = {{2, PK_CLASS_plane, 20, 20},  {31, PK_CLASS_plane, 14, 14}, {6, PK_CLASS_cyl, 0, 20},
                 {11, PK_CLASS_cyl, 8, 20},    {28, PK_CLASS_cone, 5.957, 8}, {8, PK_CLASS_cyl, 20, 26},
                 {7, PK_CLASS_cone, 17.3, 20}, {27, PK_CLASS_plane, 14, 14},  {30, PK_CLASS_plane, 14.5, 19.5}};
    for (const auto& c : cases) {
        AddSelScnObj* face = doc.GetElement(plate, IdentifyType::Face, c.face);
        ASSERT_NE(face, nullptr);
        PK_SURF_t surf = 0;
        PK_CLASS_t klass = 0;
        ASSERT_EQ(PK_FACE_ask_surf(face->GetEntity(), &surf), PK_ERROR_no_errors);
        ASSERT_EQ(PK_ENTITY_ask_class(surf, &klass), PK_ERROR_no_errors);
        EXPECT_EQ(klass, c.surface) << "face " << c.face;
        double box[6];
        ASSERT_TRUE(face->GetBox(box, true));
        EXPECT_NEAR(box[2] * 1000, c.zMin, 1e-3) << "face " << c.face;
        EXPECT_NEAR(box[5] * 1000, c.zMax, 1e-3) << "face " << c.face;
    }
    // The part is the plate: 120 x 80 mm, 26 mm high with the boss.
    double box[6];
    ASSERT_TRUE(doc.GetObjectsOf<Part>().front()->GetBox(box, true));
    EXPECT_NEAR(box[3] * 1000, 120, 1e-6);
    EXPECT_NEAR(box[5] * 1000, 26, 1e-6);
    // The pocket profile bounds an area: its sheet lies in the top plane.
    auto* pocket = dynamic_cast<Profile2Dto3D*>(doc.FindObject(UidOfDocumentId("pocket-outline")));
    ASSERT_NE(pocket, nullptr);
    ASSERT_TRUE(pocket->GetBox(box, true));
    EXPECT_NEAR(box[0] * 1000, 42, 1e-6);
    EXPECT_NEAR(box[2] * 1000, 20, 1e-6);
}

TEST(Document, ValuesAreReadInTheDocumentsUnits) {
    Folder folder;
    const auto file = folder.Write("inch.kcam.json", std::string("{") + kHeader + R"(,
        "units": { "length": "in" },
        "bodies": [{ "id": "b", "box": { "min": [0, 0, 0], "max": [1, 2, 3] } }],
        "tools": [{ "id": "t", "logic": "CylinderMill", "parameters": {
            "Diameter": 0.5, "CuttingLength": { "value": 20, "unit": "mm" } } }] })");
    LoadedDocument loaded = LoadDocument(file);
    double box[6];
    auto* body = dynamic_cast<CKVBodyRepresentation*>(loaded.document->FindObject(UidOfDocumentId("b")));
    ASSERT_TRUE(body->GetBox(box, true));
    EXPECT_NEAR(box[5], 3 * 0.0254, 1e-12);
    auto mill = Tools2::CylinderMillLogic::GetParameters(*loaded.document->GetTools().front());
    EXPECT_NEAR(mill.Diameter.GetValueAs(KVUnits::Millimeter), 12.7, 1e-9);
    EXPECT_NEAR(mill.CuttingLength.GetValueAs(KVUnits::Millimeter), 20, 1e-9);
    EXPECT_EQ(loaded.document->GetLinearUnit(), KVUnits::Inch.GetUnit());
}

// Each malformed document fails at its place with a message that says why.
TEST(Document, MalformedDocumentsNameThePlaceOfTheError) {
    const std::string bodies = R"("bodies": [{ "id": "raw", "box": { "min": [0, 0, 0], "max": [10, 10, 10] } }])";
    const struct {
        const char* what;
        std::string text;
        std::string pointer;
        std::string message;
    } cases[] = {
        {"bad JSON", "{ \"format\": ", "/format", "not valid JSON"},
        {"no job document", R"({ "format": "something", "version": 1 })", "/format", "must be \"kavricam-job\""},
        {"later version", R"({ "format": "kavricam-job", "version": 3 })", "/version", "reads versions 1 to 2"},
        {"unknown member", std::string("{") + kHeader + R"(, "bodys": [] })", "/bodys", "unknown member"},
        {"missing file", std::string("{") + kHeader + R"(, "bodies": [{ "id": "p", "file": "nothere.step" }] })",
         "/bodies/0/file", "does not exist"},
        {"file outside the folder", std::string("{") + kHeader + R"(, "bodies": [{ "id": "p", "file": "../x.step" }] })",
         "/bodies/0/file", "climbs out"},
        {"absolute file", std::string("{") + kHeader + R"(, "bodies": [{ "id": "p", "file": "/etc/hosts" }] })",
         "/bodies/0/file", "relative to the document"},
        {"unreadable file", std::string("{") + kHeader + R"(, "bodies": [{ "id": "p", "file": "junk.step" }] })",
         "/bodies/0/file", "cannot read"},
        {"wrong length unit", std::string("{") + kHeader + R"(, "units": { "length": "deg" } })", "/units/length",
         "is no unit for this"},
        {"duplicate id", std::string("{") + kHeader + R"(, "points": [{ "id": "a", "position": [0, 0, 0] },
                                                                     { "id": "a", "position": [1, 0, 0] }] })",
         "/points/1/id", "already used"},
        {"unknown tool", std::string("{") + kHeader + R"(, "machinings": [{ "id": "m", "strategy": "X", "tool": "d9" }] })",
         "/machinings/0/tool", "no tool has the id \"d9\""},
        {"object of the wrong kind", std::string("{") + kHeader + "," + bodies + R"(, "part": { "id": "p", "bodies": ["raw"] },
            "machinings": [{ "id": "m", "strategy": "X", "geometry": { "part": "raw" } }] })",
         "/machinings/0/geometry/part", "is a body, not a part"},
        {"unit of the wrong kind", std::string("{") + kHeader + R"(, "tools": [{ "id": "t", "logic": "DrillAxialTool",
            "parameters": { "Diameter": { "value": 8, "unit": "deg" } } }] })",
         "/tools/0/parameters/Diameter/unit", "is an angle, but this value is a length"},
        {"unknown unit: those of the value's kind", std::string("{") + kHeader + R"(, "tools": [{ "id": "t",
            "logic": "DrillAxialTool", "parameters": { "Diameter": { "value": 8, "unit": "furlong" } } }] })",
         "/tools/0/parameters/Diameter/unit",
         "unknown unit \"furlong\"; this value is a length, use one of \"m\", \"mm\", \"cm\", \"in\""},
        {"unknown body", std::string("{") + kHeader + "," + bodies + R"(, "part": { "id": "p", "bodies": ["rod"] } })",
         "/part/bodies/0", "no body has the id \"rod\"; the document's bodies are \"raw\""},
        {"unknown tool parameter", std::string("{") + kHeader + R"(, "tools": [{ "id": "t", "logic": "DrillAxialTool",
            "parameters": { "Diametre": 8 } }] })",
         "/tools/0/parameters/Diametre", "no parameter of the group \"DrillAxialTool\""},
        {"unknown enumeration entry", std::string("{") + kHeader + R"(, "tools": [{ "id": "t", "logic": "TapAxialTool",
            "parameters": { "ThreadStandard": "Imperial" } }] })",
         "/tools/0/parameters/ThreadStandard", "\"Metric\""},
        {"element outside the body", std::string("{") + kHeader + "," + bodies + R"(, "machinings": [{ "id": "m",
            "strategy": "X", "parameters": { "Geometry/Floor": { "body": "raw", "face": 6 } } }] })",
         R"(/machinings/0/parameters/"Geometry/Floor"/face)", "has 6 faces"},
        {"pick on no body", std::string("{") + kHeader + R"(, "points": [{ "id": "p", "position": [0, 0, 0] }],
            "machinings": [{ "id": "m", "strategy": "X", "parameters": { "A": { "body": "p", "edge": 0 } } }] })",
         "/machinings/0/parameters/A/body", "is a point, not a body"},
        {"open profile", std::string("{") + kHeader + R"(, "profiles": [{ "id": "p",
            "curves": [{ "polyline": [[0, 0], [10, 0], [10, 10]] }] }] })",
         "/profiles/0/curves/0", "must be closed"},
        {"machine system not named", std::string("{") + kHeader + R"(, "coordinateSystems": [
            { "id": "a", "kind": "machine" }, { "id": "b", "kind": "machine" }],
            "machinings": [{ "id": "m", "strategy": "X" }] })",
         "/machinings/0", "name the one this machining uses"},
        {"axes not square", std::string("{") + kHeader + R"(, "coordinateSystems": [{ "id": "c",
            "xAxis": [1, 0, 0], "zAxis": [1, 0, 1] }] })",
         "/coordinateSystems/0/zAxis", "right angles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        folder.Write("junk.step", "this is no STEP file\n");
        const auto file = folder.Write("job.kcam.json", c.text);
        if (const auto e = Kavri::Testing::Refusal(file, c.pointer, c.message)) {
            EXPECT_EQ(e->GetFile(), "job.kcam.json");
        }
    }
}

// A unit is read by its name or by the symbol `defaults` prints it with.
TEST(Document, AUnitIsReadAsDefaultsPrintsIt) {
    Folder folder;
    const auto file = folder.Write("speeds.kcam.json", std::string("{") + kHeader + R"(,
        "machinings": [{ "id": "m", "strategy": "X", "parameters": {
            "Speed": { "value": 1200, "unit": "rev/min" }, "Other": { "value": 900, "unit": "rpm" } } }] })");
    LoadedDocument loaded = LoadDocument(file);
    const Parameters& set = loaded.document->GetMachinings().front()->GetParameters();
    for (const auto& entry : set.GetEntries()) {
        SCOPED_TRACE(entry.descriptor->GetSystemName().ToUtf8());
        ASSERT_NE(entry.value->AsDouble(), nullptr);
        EXPECT_EQ(entry.value->AsDouble()->GetUnit(), KVUnits::RevolutionsPerMinute.GetUnit());
    }
    EXPECT_EQ(set.GetEntries().size(), 2u);
}

TEST(Document, MissingDocumentIsAnError) {
    try {
        LoadDocument("/nonexistent/folder/job.kcam.json");
        ADD_FAILURE() << "loaded";
    } catch (const DocumentError& e) {
        EXPECT_NE(e.GetMessage().find("cannot open"), std::string::npos) << e.what();
    }
}

namespace {

// A catalog with one strategy whose holes take points only.
class Catalog : public IStrategyCatalog {
public:
    Catalog() {
        auto point = std::make_shared<ParameterDescriptor>();
        point->SetUID(UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-000000000001"));
        point->SetSystemName(L"Point");
        point->SetDefaultValue(std::make_unique<ModelRefValue>());
        auto filter = std::make_shared<ParameterModelRefDescriptor>();
        filter->SetModelTypes({107, 23});
        point->SetModelRefDescriptor(filter);
        auto depth = std::make_shared<ParameterDescriptor>();
        depth->SetUID(UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-000000000002"));
        depth->SetSystemName(L"Depth");
        depth->SetDefaultValue(std::make_unique<DoubleValue>(0.0, KVUnits::Millimeter));
        auto holeType = std::make_shared<ParametersType>(CString(L"Hole"), UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-00000000000A"), 1,
                                                         std::vector{point, depth});
        auto holes = std::make_shared<ParameterDescriptor>();
        holes->SetUID(UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-000000000003"));
        holes->SetSystemName(L"Holes");
        holes->SetDefaultValue(std::make_unique<CollectionValue>());
        holes->SetCollectionItemPrototype(std::make_unique<AggregateValue>(Parameters(holeType)));
        auto geometryType = std::make_shared<ParametersType>(CString(L"Geometry"), UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-00000000000B"), 1,
                                                             std::vector{holes});
        auto geometry = std::make_shared<ParameterDescriptor>();
        geometry->SetUID(UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-000000000004"));
        geometry->SetSystemName(L"Geometry");
        geometry->SetDefaultValue(std::make_unique<AggregateValue>(Parameters(geometryType)));
        entry_.uid = UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-0000000000FF");
        entry_.name = L"Drill";
        entry_.parametersType = std::make_shared<ParametersType>(CString(L"Drilling"), entry_.uid, 1, std::vector{geometry});
    }
    const StrategyEntry* Find(const CString& name) const override {
        return name == entry_.name || name == CString(entry_.uid.ToString()) ? &entry_ : nullptr;
    }
    std::vector<CString> GetNames() const override { return {entry_.name}; }

private:
    StrategyEntry entry_;
};

std::string DrillJob(const std::string& strategy, const std::string& holes) {
    return std::string("{") + kHeader + R"(,
        "bodies": [{ "id": "raw", "box": { "min": [0, 0, 0], "max": [10, 10, 10] } }],
        "points": [{ "id": "h", "position": [5, 5, 10] }],
        "machinings": [{ "id": "m", "strategy": ")" + strategy + R"(", "parameters": { "Geometry/Holes": )" + holes + " } }] }";
}

}  // namespace

TEST(Document, KnownStrategiesTypeTheParametersAndCheckThem) {
    Catalog catalog;
    DocumentLoadOptions options{&catalog};
    Folder folder;
    LoadedDocument loaded = LoadDocument(folder.Write("a.kcam.json", DrillJob("Drill", R"([{ "Point": "h", "Depth": 4 }])")), options);
    const Machining& m = *loaded.document->GetMachinings().front();
    EXPECT_EQ(m.GetStrategyId(), UniqueIdentifier::FromString(L"A0000000-0000-0000-0000-0000000000FF"));
    const auto* geometry = m.GetParameters().GetEntries().front().value->AsAggregate();
    ASSERT_NE(geometry, nullptr);
    const auto* holes = geometry->GetValue().GetEntries().front().value->AsCollection();
    ASSERT_EQ(holes->GetCount(), 1);
    const Parameters& hole = holes->GetAt(0)->AsAggregate()->GetValue();
    EXPECT_EQ(hole.GetValue(hole.GetType()->GetDescriptors()[0]->GetUID())->AsModelRef()->GetReference().object,
              UidOfDocumentId("h"));
    EXPECT_DOUBLE_EQ(hole.GetValue(hole.GetType()->GetDescriptors()[1]->GetUID())->AsDouble()->GetValueAs(KVUnits::Meter), 0.004);

    const struct {
        std::string strategy, holes, pointer, message;
    } failures[] = {
        {"Dril", "[]", "/machinings/0/strategy", "the strategies are \"Drill\""},
        {"Drill", R"([{ "Point": { "body": "raw", "face": 0 } }])", R"(/machinings/0/parameters/"Geometry/Holes"/0/Point)",
         "group types 107, 23"},
        {"Drill", R"([{ "Diameter": 4 }])", R"(/machinings/0/parameters/"Geometry/Holes"/0/Diameter)", "its parameters are \"Point\", \"Depth\""},
        // A wrong name inside a group is told by the path the document gives it.
        {"Drill", R"([], "Geometry/Hole": [])", R"(/machinings/0/parameters/"Geometry/Hole")",
         "\"Hole\" is no parameter of the group \"Geometry\""},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.holes);
        Kavri::Testing::Refusal(folder.Write("b.kcam.json", DrillJob(f.strategy, f.holes)), f.pointer, f.message, options);
    }
}

// The printed tree: text from the document with its control characters
// escaped, a strategy's identifier once with its name, and of a turning
// cutter only the parameters of its own plate kind.
TEST(Document, PrintedTreeShowsWhatIsTrueOnce) {
    Catalog catalog;
    Folder folder;
    const auto file = folder.Write("a.kcam.json", std::string("{") + kHeader + R"(,
        "points": [{ "id": "h", "name": "home\u001b[2J\u0085", "position": [0, 0, 0] }],
        "tools": [{ "id": "t", "name": "tri\nangle", "logic": "TurningCutter",
                    "parameters": { "PlateType": "Triangle", "Triangle.InscribedCircle": 9.525 } }],
        "machinings": [{ "id": "m", "strategy": "Drill", "tool": "t" },
                       { "id": "n", "strategy": "A0000000-0000-0000-0000-0000000000FF" }] })");
    std::ostringstream tree;
    PrintModel(tree, LoadDocument(file, DocumentLoadOptions{&catalog}));
    const std::string text = tree.str();
    EXPECT_NE(text.find("home\\u001b[2J\\u0085"), std::string::npos) << text;
    EXPECT_NE(text.find("\"tri\\nangle\""), std::string::npos) << text;
    for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << text;
    EXPECT_EQ(text.find("\xc2\x85"), std::string::npos) << text;

    std::istringstream lines(text);
    int strategyLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("strategy ") == std::string::npos) continue;
        ++strategyLines;
        EXPECT_NE(line.find(": strategy {A0000000-0000-0000-0000-0000000000FF} Drill, tool "), std::string::npos) << line;
        EXPECT_EQ(line.find("0000000000FF"), line.rfind("0000000000FF")) << line;
    }
    EXPECT_EQ(strategyLines, 2);

    // A triangular insert: its own sizes, and the direction it shares with the rhombic one.
    for (const char* shown : {"PlateType Triangle", "Triangle.InscribedCircle 9.525 mm", "Rhombic.Direction"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const char* hidden : {"Rhombic.InscribedCircle", "TwoEdge.", "Parallelogram.", "Circle.", "Polygonal."})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
}

}  // namespace KAVRI_UNIT_ID
