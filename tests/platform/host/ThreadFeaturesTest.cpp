// Threads in documents: thread and threaded hole features of the plate
// example, the data they lay on their faces, the queries that find faces and
// threads again, and the errors of documents that describe threads wrongly.

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ThreadHoles.h"

#include "DocumentFolder.h"
#include "DocumentRefusal.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using Kavri::Cam::Algorithms::ThreadHole3DHelper;
using Kavri::Testing::DocumentFolder;

namespace {

constexpr double kMm = 0.001;

struct Plate {
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"));
    CKvw32Doc& doc = *loaded.document;

    template <class T>
    T* Object(const std::string& id) const {
        return dynamic_cast<T*>(doc.FindObject(UidOfDocumentId(id)));
    }
    AddSelScnObj* Face(int index) const {
        return doc.GetElement(*Object<CKVBodyRepresentation>("plate"), IdentifyType::Face, index);
    }
    AddSelScnObj* FirstFace(const ThreadFeatureBase& feature) const {
        return dynamic_cast<AddSelScnObj*>(Reference3D2D::GetObjectByPointer(&feature.GetThreadProp().GetFaces().front()));
    }
};

double Mm(const std::optional<DoubleValue>& value) { return value ? value->GetValueAs(KVUnits::Millimeter) : -1.0; }

}  // namespace

TEST(ThreadFeatures, PlateThreadsAreFeaturesWhoseFacesCarryTheirThread) {
    Plate p;
    struct Case {
        const char* id;
        int group;
        double diameter, pitch, length;  // mm
        int standard;
    };
    const Case cases[] = {
        {"m8-thread", GR_ThreadOperation, 8, 1.25, 10, 0},
        {"m8-hole", GR_Hole3D, 8, 1.25, 10, 0},
        {"m24-boss", GR_ThreadOperation, 24, 1.5, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* feature = p.Object<ThreadFeatureBase>(c.id);
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->GetGroupType(), c.group);
        EXPECT_EQ(dynamic_cast<CKVBodyRepresentation*>(feature->GetTopOperation(true)), p.Object<CKVBodyRepresentation>("plate"));
        const AddSelScnObj* face = p.FirstFace(*feature);
        ASSERT_NE(face, nullptr);

        const auto info = ThreadHole3DHelper::GetThreadInfoEx(face->AsIdentify());
        ASSERT_TRUE(info);
        EXPECT_NEAR(info->diameter / kMm, c.diameter, 1e-9);
        EXPECT_NEAR(info->pitch / kMm, c.pitch, 1e-9);
        EXPECT_NEAR(info->length / kMm, c.length, 1e-9);
        EXPECT_EQ(info->standard, c.standard);
        EXPECT_EQ(info->direction, 0);
        EXPECT_TRUE(ThreadHole3DHelper::GetThreadInfoEx(face->GetOwnerBody(), face->GetEntity()));

        const MeasureProperties properties = face->Properties();
        EXPECT_NEAR(Mm(properties.Get(MeasurePropertyKey::ThreadDiameter)), c.diameter, 1e-9);
        EXPECT_NEAR(Mm(properties.Get(MeasurePropertyKey::ThreadPitch)), c.pitch, 1e-9);
        EXPECT_NEAR(Mm(properties.Get(MeasurePropertyKey::ThreadLength)), c.length, 1e-9);

        // The data on the face is owned by its feature.
        const VariantTopologyId id = VariantTopologyId::OfFace(face->GetOwnerBody()->GetBodyTag(), face->GetEntity());
        int owned = 0;
        for (const auto& entry : face->GetOwnerBody()->DataOnTopols(0))
            for (const auto& item : entry.items)
                if (entry.topology == id) owned += item.GetOwner() == feature->GetIdentifier();
        EXPECT_EQ(owned, 1);
    }
    // A face without a thread: no thread, no measure properties.
    const AddSelScnObj* top = p.Face(0);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(ThreadHole3DHelper::GetThreadInfoEx(top->AsIdentify()));
    EXPECT_TRUE(top->Properties().IsEmpty());
    EXPECT_FALSE(ThreadHole3DHelper::GetThreadInfoEx(nullptr));
}

TEST(ThreadFeatures, HoleFacesAreFoundByTheirFeatureAndMadeModelObjects) {
    Plate p;
    auto* hole = p.Object<Hole3D>("m8-hole");
    auto* plate = p.Object<CKVBodyRepresentation>("plate");
    ASSERT_TRUE(hole && plate);

    const auto holes = ThreadHole3DHelper::GetThreadHolesBodyInfo(&p.doc);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes.begin()->first, hole->GetObjectID());
    EXPECT_EQ(holes.begin()->second, plate->GetObjectID());

    std::set<int> faces;
    GeometricBody* solid = ThreadHole3DHelper::GetActualGeometricBodyWithThreadHoleFaces(hole, plate, faces);
    ASSERT_EQ(solid, &hole->GetSolid());
    EXPECT_EQ(faces, std::set<int>(hole->GetFaceTags().begin(), hole->GetFaceTags().end()));
    std::set<int> none;
    EXPECT_EQ(ThreadHole3DHelper::GetActualGeometricBodyWithThreadHoleFaces(hole, nullptr, none), nullptr);

    // By the hole's identifier, on the solid's instance: the hole's faces;
    // the boss thread's identifier finds the boss's face only; no identifier
    // or one out of range finds nothing.
    const int instance = solid->GetInstance(KVM::SSE::Matrix4d::IDENTITY);
    ASSERT_NE(instance, 0);
    const FindFacesByOperation find(&p.doc, true);
    std::set<int> found;
    EXPECT_TRUE(find.RunByIdentification(instance, {FaceParentOperationKey::FromIdentifier(hole->GetIdentifier())}, found));
    EXPECT_EQ(found, faces);
    auto* boss = p.Object<CKVThreadOper>("m24-boss");
    std::set<int> bossFaces;
    EXPECT_TRUE(find.RunByIdentification(instance, {FaceParentOperationKey::FromIdentifier(boss->GetIdentifier())}, bossFaces));
    EXPECT_EQ(bossFaces, std::set<int>(boss->GetFaceTags().begin(), boss->GetFaceTags().end()));
    for (int64_t other : {int64_t{0}, int64_t{-1}, int64_t{4294967296}}) {
        std::set<int> nothing;
        EXPECT_FALSE(find.RunByIdentification(instance, {FaceParentOperationKey::FromIdentifier(other)}, nothing)) << other;
        EXPECT_TRUE(nothing.empty());
    }

    // A temporary object of each face turns into the document's picked face.
    for (int tag : found) {
        const auto temp = MakeTempTopolObject(Kavri::GeomRefs::TopologyRef(hole->GetTopOperation(true), solid, tag), &p.doc);
        ASSERT_NE(temp, nullptr);
        SelectableObject* object = RegisterTempTopolObject(&p.doc, *temp);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(TopologyInfo(object->AsIdentify()).GetEntity(false), tag);
        EXPECT_TRUE(object->Properties().Has(MeasurePropertyKey::ThreadLength));
        EXPECT_EQ(object, p.doc.Resolve(p.doc.ReferenceOf(object)));
    }
    EXPECT_EQ(MakeTempTopolObject(Kavri::GeomRefs::TopologyRef(nullptr, solid, *found.begin()), &p.doc), nullptr);
    EXPECT_EQ(MakeTempTopolObject(Kavri::GeomRefs::TopologyRef(plate, solid, 0), &p.doc), nullptr);
}

TEST(ThreadFeatures, DocumentsThatDescribeThreadsWronglyAreRefusedWithThePlace) {
    DocumentFolder folder;
    auto document = [](const std::string& threads) {
        return R"({ "format": "kavricam-job", "version": 2,
            "bodies": [{ "id": "bar", "cylinder": { "base": [0, 0, 0], "radius": 12, "height": 20 } },
                       { "id": "raw", "box": { "min": [0, 0, 0], "max": [10, 10, 10] } }],
            "points": [{ "id": "p", "position": [0, 0, 0] }], )" +
               threads + " }";
    };
    const std::string thread = R"("diameter": 24, "pitch": 1.5, "length": 10)";
    struct Case {
        const char* name;
        std::string threads;
        std::string pointer;
        std::string says;
    };
    const Case cases[] = {
        {"no faces", R"("threads": [{ "id": "t", "body": "bar", "faces": [], )" + thread + " }]", "/threads/0/faces",
         "at least one face"},
        {"face out of range", R"("threads": [{ "id": "t", "body": "bar", "faces": [3], )" + thread + " }]",
         "/threads/0/faces/0", "no face 3"},
        {"face twice", R"("threads": [{ "id": "t", "body": "bar", "faces": [0, 0], )" + thread + " }]",
         "/threads/0/faces/1", "listed twice"},
        {"face threaded twice", R"("threads": [{ "id": "t", "body": "bar", "faces": [0], )" + thread +
                                    R"( }], "threadedHoles": [{ "id": "h", "body": "bar", "faces": [0], "thread": { )" +
                                    thread + " } }]",
         "/threadedHoles/0/faces/0", "carries another thread"},
        {"not a body", R"("threads": [{ "id": "t", "body": "p", "faces": [0], )" + thread + " }]", "/threads/0/body",
         "not a body"},
        {"no pitch", R"("threads": [{ "id": "t", "body": "bar", "faces": [0], "diameter": 24, "length": 10 }])",
         "/threads/0", "pitch"},
        {"zero pitch", R"("threads": [{ "id": "t", "body": "bar", "faces": [0], "diameter": 24, "pitch": 0, "length": 10 }])",
         "/threads/0/pitch", ""},
        {"unknown standard", R"("threads": [{ "id": "t", "body": "bar", "faces": [0], "standard": "Whit", )" + thread + " }]",
         "/threads/0/standard", "\"Metric\""},
        {"unknown direction", R"("threads": [{ "id": "t", "body": "bar", "faces": [0], "direction": "Up", )" + thread + " }]",
         "/threads/0/direction", "\"Left\""},
        {"hole thread outside", R"("threadedHoles": [{ "id": "h", "body": "bar", "faces": [0], )" + thread + " }]",
         "/threadedHoles/0/diameter", "\"thread\""},
        {"id taken", R"("threads": [{ "id": "raw", "body": "bar", "faces": [0], )" + thread + " }]", "/threads/0/id",
         "already used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kavri::Testing::Refusal(folder.Write("threads.kcam.json", document(c.threads)), c.pointer, c.says);
    }
}

TEST(ThreadFeatures, AnExternalThreadOnAPrimitiveTakesItsStandardAndDirection) {
    DocumentFolder folder;
    const auto file = folder.Write("bar.kcam.json", R"({ "format": "kavricam-job", "version": 2, "units": { "length": "in" },
        "bodies": [{ "id": "bar", "cylinder": { "base": [0, 0, 0], "radius": 0.25, "height": 1 } }],
        "threads": [{ "id": "t", "body": "bar", "faces": [0, 1], "standard": "UNC", "direction": "Left",
                      "diameter": 0.5, "pitch": 0.077, "length": 0.75 }] })");
    const LoadedDocument loaded = LoadDocument(file);
    auto* thread = dynamic_cast<CKVThreadOper*>(loaded.document->FindObject(UidOfDocumentId("t")));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetThreadProp().GetStandardId(), 2);
    EXPECT_EQ(thread->GetThreadProp().GetDirection(), 1);
    EXPECT_NEAR(thread->GetThreadProp().GetSpecDiameter().GetValueAs(KVUnits::Millimeter), 12.7, 1e-9);
    EXPECT_NEAR(thread->GetThreadProp().GetSpecStep().GetValueAs(KVUnits::Millimeter), 0.077 * 25.4, 1e-9);
    ASSERT_EQ(thread->GetThreadProp().GetFaces().size(), 2u);
    for (const auto& face : thread->GetThreadProp().GetFaces()) {
        SelectableObject* object = Reference3D2D::GetObjectByPointer(&face);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(ThreadHole3DHelper::GetThreadInfoEx(object->AsIdentify())->direction, 1);
    }
}

}  // namespace KAVRI_UNIT_ID
