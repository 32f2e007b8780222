// Writing documents: examples written, loaded and written again; texts of
// objects kept exactly; change scopes that take back what they changed;
// where a document may be saved.

#include "kavri/host/CamModel.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/ModelPrinter.h"

#include "DocumentFolder.h"
#include "DocumentRefusal.h"
#include "TestData.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
namespace fs = std::filesystem;

namespace {

// The model as `kavricam info` prints it, without the heading line that names the file.
std::string Info(const LoadedDocument& loaded) {
    std::ostringstream out;
    PrintModel(out, loaded);
    const std::string text = out.str();
    return text.substr(text.find('\n') + 1);
}

using Kavri::Testing::ReadFile;

// The example's folder copied, so the copy may be written beside its files.
fs::path CopyExample(const Kavri::Testing::DocumentFolder& folder, const std::string& relative) {
    const fs::path source = Kavri::Testing::SourcePath(relative);
    for (const auto& entry : fs::directory_iterator(source.parent_path()))
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    return folder.Path() / source.filename();
}

}  // namespace

TEST(DocumentWriter, ExamplesWrittenAndLoadedAgainReadTheSameAndRewriteByteForByte) {
    for (const char* example : {"examples/plate/plate.kcam.json", "examples/shaft/shaft.kcam.json",
                                "examples/pdm/shop.kcam.json"}) {
        SCOPED_TRACE(example);
        Kavri::Testing::DocumentFolder folder;
        const fs::path file = CopyExample(folder, example);
        const LoadedDocument first = LoadDocument(file);
        const fs::path written = folder.Path() / "written.kcam.json";
        SaveDocument(*first.document, written);
        const LoadedDocument second = LoadDocument(written);
        EXPECT_EQ(Info(first), Info(second));
        EXPECT_EQ(WriteDocumentText(*second.document), ReadFile(written));
        EXPECT_NE(ReadFile(written).find("\"version\": 2"), std::string::npos);
    }
}

TEST(DocumentWriter, ProjectsGroupsAndSharedGeometryComeBack) {
    const LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/pdm/shop.kcam.json"));
    const CKvw32Doc& doc = *loaded.document;
    ASSERT_EQ(doc.GetObjectsOf<MachiningProject>().size(), 1u);
    MachiningProject& project = *doc.GetObjectsOf<MachiningProject>().front();
    const auto& groups = project.GetMachiningGroups().GetAll();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetName(), CString(L"Holes"));
    ASSERT_EQ(groups[1]->GetMachiningList().size(), 2u);
    // Both milling machinings cut with the one tool.
    EXPECT_EQ(groups[1]->GetMachiningList()[0]->GetTool().GetReferencedTool(),
              groups[1]->GetMachiningList()[1]->GetTool().GetReferencedTool());
    SharedGeometrySet* set = project.GetSourceGeometrySet(0, true);
    ASSERT_NE(set, nullptr);
    // A group without a set of its own takes the project's.
    EXPECT_EQ(groups[0]->GetSourceGeometrySet(0, true), set);
    EXPECT_EQ(set->GetGeometrySet().GetModelObject(CommonGeometries::PartKind(), true), doc.GetObjectsOf<Part>().front());
    // The product-data system's slot identifiers name the same slots.
    EXPECT_EQ(set->GetGeometrySet().GetModelObject(UniqueIdentifier::FromString(L"b9c98044-f266-4990-bba1-8cb35dd972f2"), true),
              doc.GetObjectsOf<Stock>().front());
    EXPECT_EQ(set->GetGeometrySet().GetType()->GetUID(), GeometrySetTypeManager::SharedSetTypeId());
}

TEST(DocumentWriter, TextAttributesSurviveExactly) {
    Kavri::Testing::DocumentFolder folder;
    const fs::path file = CopyExample(folder, "examples/pdm/shop.kcam.json");
    LoadedDocument loaded = LoadDocument(file);
    const std::wstring texts[] = {L"say \"hi\" \\ 'there'", L"two\nlines\r\n\ttabbed", L"\U0001F600 \U00010348 end", L""};
    Part* part = loaded.document->GetObjectsOf<Part>().front();
    for (size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(part->SetTextAttrib(L"text_" + std::to_wstring(i), texts[i], true));
    part->SetDescription(CString(L"made \"twice\"\non two lines"));
    SaveDocument(*loaded.document, file);
    const LoadedDocument again = LoadDocument(file);
    const Part* read = again.document->GetObjectsOf<Part>().front();
    EXPECT_EQ(read->GetDescription(true), CString(L"made \"twice\"\non two lines"));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(read->GetTextAttrib(L"text_" + std::to_wstring(i)).str(), texts[i]) << i;
    EXPECT_EQ(read->GetTextAttrib(L"pdm_uri").str(), L"kavripdm://pdm.example:8080/object?objId=7&refId=42");
}

// A mill's tracking point is read in the document's units and written back;
// a turning tool tracks its insert's tip and takes none.
TEST(DocumentWriter, AMillsTrackingPointComesBackAndATurningToolTakesNone) {
    Kavri::Testing::DocumentFolder folder;
    const auto document = [](const char* logic) {
        return std::string(R"({ "format": "kavricam-job", "version": 2, "units": { "length": "in", "angle": "deg" },
          "tools": [{ "id": "t", "logic": ")") + logic + R"(" }],
          "machinings": [{ "id": "m", "strategy": "X", "tool": "t", "toolTrackingPoint": [0.1, 0.25] }] })";
    };
    const fs::path file = folder.Write("mill.kcam.json", document("CylinderMill"));
    const LoadedDocument loaded = LoadDocument(file);
    ASSERT_EQ(loaded.document->GetMachinings().size(), 1u);
    const Machining& m = *loaded.document->GetMachinings().front();
    EXPECT_NEAR((m.GetToolTrackingPoint(KVUnits::Millimeter) - KVM::SSE::Vector2d(2.54, 6.35)).Length(), 0, 1e-9);
    const std::string text = WriteDocumentText(*loaded.document);
    EXPECT_NE(text.find("\"toolTrackingPoint\": [\n        0.1,\n        0.25"), std::string::npos) << text;

    Kavri::Testing::Refusal(folder.Write("turning.kcam.json", document("TurningCutter")), "/machinings/0/toolTrackingPoint",
                            "tracks the tip of its insert");
}

TEST(DocumentWriter, BadAttributesInAFileAreErrors) {
    Kavri::Testing::DocumentFolder folder;
    const std::string head = R"({ "format": "kavricam-job", "version": 2,
      "bodies": [{ "id": "b", "box": { "min": [0, 0, 0], "max": [1, 1, 1] }, "attributes": )";
    for (const char* attributes : {R"({ "bad name": "x" })", R"({ "": "x" })", R"({ "n": 3 })", R"([])"}) {
        const fs::path file = folder.Write("bad.kcam.json", head + attributes + " }] }");
        EXPECT_THROW(LoadDocument(file), DocumentError) << attributes;
    }
}

TEST(DocumentWriter, VersionsOneAndTwoAreReadAndLaterOnesRefused) {
    Kavri::Testing::DocumentFolder folder;
    for (int version : {1, 2})
        EXPECT_NO_THROW(LoadDocument(folder.Write("v.kcam.json", R"({ "format": "kavricam-job", "version": )" +
                                                                      std::to_string(version) + " }")));
    try {
        LoadDocument(folder.Write("v.kcam.json", R"({ "format": "kavricam-job", "version": 3 })"));
        FAIL() << "a later version was read";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("versions 1 to 2"), std::string::npos) << e.what();
    }
}

TEST(DocumentWriter, ADocumentWithGeometryFilesIsSavedOnlyInItsOwnFolder) {
    Kavri::Testing::DocumentFolder folder, elsewhere;
    const fs::path file = CopyExample(folder, "examples/plate/plate.kcam.json");
    const LoadedDocument loaded = LoadDocument(file);
    EXPECT_THROW(SaveDocument(*loaded.document, elsewhere.Path() / "plate.kcam.json"), DocumentError);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    // Into a folder that is not there: an error, and the old file stays.
    const std::string before = ReadFile(file);
    Kavri::Testing::DocumentFolder free;
    const LoadedDocument shop = LoadDocument(Kavri::Testing::SourcePath("examples/pdm/shop.kcam.json"));
    EXPECT_THROW(SaveDocument(*shop.document, free.Path() / "missing" / "shop.kcam.json"), DocumentError);
    EXPECT_EQ(ReadFile(file), before);
}

// Changes of every kind the model records, made inside change scopes.
struct Changes {
    static void Make(CKvw32Doc& doc, const std::string& tag) {
        Model model(&doc);
        Tool* tool = model.GetTools().CreateNew();
        tool->SetName(CString(L"tool " + CString(tag).str()));
        MachiningProject* project = doc.GetObjectsOf<MachiningProject>().front();
        MachiningGroup* group = project->GetMachiningGroups().CreateNew();
        group->GetMachinings().CreateNew();
        SharedGeometrySet* set = model.GetSharedGeometrySets().CreateNew();
        Part* part = model.GetParts().CreateNew();
        set->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), part);
        project->SetSourceGeometrySet(set, 1);
        SharedGeometrySet* shared = project->GetOwnSourceGeometrySet(0);
        shared->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
        Part* old = doc.GetObjectsOf<Part>().front();
        old->SetTextAttrib(L"pdm_uri", L"changed " + CString(tag).str(), true);
        old->SetTextAttrib(L"added", L"x", true);
        model.GetMachiningProjects().CreateNew()->SetName(CString(L"second"));
    }
};

TEST(DocumentWriter, ACancelledScopeTakesBackAllItAndItsClosedInnerScopesChanged) {
    const LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/pdm/shop.kcam.json"));
    CKvw32Doc& doc = *loaded.document;
    const std::string before = WriteDocumentText(doc);

    ASSERT_TRUE(doc.BeginChanges(CString(L"outer")));
    Changes::Make(doc, "outer");
    ASSERT_TRUE(doc.BeginChanges(CString(L"inner")));
    EXPECT_EQ(doc.GetChangesDepth(), 2);
    Changes::Make(doc, "inner");
    doc.EndChanges(true, false);
    EXPECT_NE(WriteDocumentText(doc), before);
    doc.CancelChanges(true);
    EXPECT_FALSE(doc.IsChanging());
    EXPECT_EQ(WriteDocumentText(doc), before);

    // A cancelled inner scope takes back only its own changes.
    ASSERT_TRUE(doc.BeginChanges(CString(L"outer")));
    Changes::Make(doc, "kept");
    const std::string outerOnly = WriteDocumentText(doc);
    ASSERT_TRUE(doc.BeginChanges(CString(L"inner")));
    Changes::Make(doc, "dropped");
    doc.CancelChanges(true);
    EXPECT_EQ(WriteDocumentText(doc), outerOnly);
    doc.EndChanges(true, false);
    EXPECT_EQ(WriteDocumentText(doc), outerOnly);
    EXPECT_EQ(doc.GetObjectsOf<MachiningProject>().size(), 2u);
}

TEST(DocumentWriter, ChangeScopesAreRefusedOnAReadOnlyDocumentAndTheActiveOneIsKnown) {
    CKvw32Doc doc;
    EXPECT_FALSE(doc.IsChanging());
    doc.SetReadOnly(true);
    EXPECT_FALSE(doc.BeginChanges(CString(L"refused")));
    EXPECT_FALSE(doc.IsChanging());
    doc.SetReadOnly(false);
    EXPECT_TRUE(doc.BeginChanges(CString(L"open")));
    EXPECT_EQ(doc.GetChangesTitle(), CString(L"open"));
    doc.EndChanges();
    doc.Regenerate3D();
    EXPECT_EQ(doc.GetRegenerationCount(), 1);
    {
        CKvw32Doc active;
        KVSetActiveDoc(&active);
        EXPECT_EQ(KVGetActiveDoc(), &active);
    }
    EXPECT_EQ(KVGetActiveDoc(), nullptr);
}

}  // namespace KAVRI_UNIT_ID
