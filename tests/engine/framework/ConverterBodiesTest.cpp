// Body infos of references, element lists and parts; moving them; pairing
// bodies and geometry with allowances.

#include "ModelTestSupport.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/parameters/Linq.h"

#include "kavri/geometry/Solids.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

std::vector<PKBodyInfo> All(const CF::BodyInfos& bodies) { return LinqWrap<PKBodyInfo>(bodies).ToVector(); }

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

// A part over a solid (common allowance 0.2 mm), a sheet, and a solid with
// axial 0.1 mm and radial 0.3 mm; the part's global allowance is 0.5 mm.
struct AllowanceJob {
    CKvw32Doc doc;
    CKVBodyRepresentation& first = AddBody(doc, "first", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    CKVBodyRepresentation& sheet =
        AddBody(doc, "sheet", Kavri::Geometry::MakePlanarSheet({{0, 0, 0}, {0.01, 0, 0}, {0, 0.01, 0}}));
    CKVBodyRepresentation& second = AddBody(doc, "second", Kavri::Geometry::MakeBox({0.02, 0, 0}, 0.01, 0.01, 0.01));
    Profile2Dto3D& profile = AddObject(
        doc, "profile",
        std::make_unique<Profile2Dto3D>(LCSystem::GLOBAL, std::vector{Geometry2D::Curve::Polyline(
                                                              {{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0}})}));
    Part& part = AddObject(doc, "part", std::make_unique<Part>());

    AllowanceJob() {
        for (SelectableObject* o : std::vector<SelectableObject*>{&first, &sheet, &second, &profile})
            part.AddReferencedObject(o);
        part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(Mm(0.5)));
        part.GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData::Common(DoubleValue(0.0002, KVUnits::Meter)));
        part.GetAllowanceProp().SetLocalAllowanceData(2, PartAllowanceData::AxialRadial(Mm(0.1), Mm(0.3)));
    }
};

void ExpectCommon(const AllowanceData& allowance, double mm) {
    EXPECT_EQ(allowance.Type, 0);
    EXPECT_NEAR(allowance.Common.GetValue(), mm, 1e-12);
    EXPECT_EQ(allowance.Common.GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_EQ(allowance.Axial.GetValue(), 0.0);
    EXPECT_EQ(allowance.Radial.GetValue(), 0.0);
}

void ExpectAxialRadial(const AllowanceData& allowance, double axial, double radial) {
    EXPECT_EQ(allowance.Type, 1);
    EXPECT_EQ(allowance.Common.GetValue(), 0.0);
    EXPECT_NEAR(allowance.Axial.GetValue(), axial, 1e-12);
    EXPECT_NEAR(allowance.Radial.GetValue(), radial, 1e-12);
    EXPECT_EQ(allowance.Radial.GetUnit(), KVUnits::Millimeter.GetUnit());
}

}  // namespace

TEST(ConverterBodies, BodiesOfReferencesAreConcatenatedInOrder) {
    const PlateJob& job = Plate();
    Parameters set(GeometryListsParametersAccessor::GetType());
    GeometryListsParametersAccessor lists(&set);
    EXPECT_EQ(CF::GetPKBodyInfo(lists.Refs.GetCollection(), job.doc), nullptr);
    AddRef(lists, job.doc, nullptr);
    EXPECT_EQ(CF::GetPKBodyInfo(lists.Refs.GetCollection(), job.doc), nullptr);
    AddRef(lists, job.doc, &job.plate);
    AddRef(lists, job.doc, job.Find<CKVBodyRepresentation>("raw"));
    const auto bodies = All(CF::GetPKBodyInfo(lists.Refs.GetCollection(), job.doc));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].body.GetEntity(), job.plate.GetBody(0)->GetBodyTag());
    EXPECT_EQ(bodies[1].body.GetEntity(), job.Find<CKVBodyRepresentation>("raw")->GetBody(0)->GetBodyTag());
    EXPECT_EQ(CF::GetPKBodyInfo(ModelRefValue(), job.doc), nullptr);
    EXPECT_EQ(All(CF::GetPKBodyInfo(ModelRefValue(job.doc.ReferenceOf(&job.plate)), job.doc)).size(), 1u);
}

TEST(ConverterBodies, ElementBodiesFollowThePartsPlacementOfTheirFirstSolid) {
    CKvw32Doc doc;
    const Matrix4d first = Matrix4d::Translation({0.1, 0, 0});
    const Matrix4d second = Matrix4d::Translation({0, 0.2, 0});
    auto& pair = AddBody(doc, "pair", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01), first);
    pair.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01)), second);
    auto& loose = AddBody(doc, "loose", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    auto& part = AddObject(doc, "part", std::make_unique<Part>());
    part.AddReferencedObject(&pair);

    EXPECT_EQ(CF::GetPKBodyInfo(std::vector<GenericObjectInfo>{}, &part), nullptr);
    const auto placed = All(CF::GetPKBodyInfo({part.GetReferencedObjects().front(), GenericObjectInfo(&loose)}, &part));
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_TRUE(placed[0].placement.IsEqual(first * first, 1e-12));
    EXPECT_TRUE(placed[1].placement.IsEqual(second * first, 1e-12));
    EXPECT_TRUE(placed[2].placement.IsIdentity());  // not one of the part's objects
    const auto unplaced = All(CF::GetPKBodyInfo({GenericObjectInfo(&pair)}, nullptr));
    ASSERT_EQ(unplaced.size(), 2u);
    EXPECT_TRUE(unplaced[1].placement.IsEqual(second, 1e-12));
}

TEST(ConverterBodies, MovingBodyInfos) {
    const PlateJob& job = Plate();
    const CF::BodyInfos bodies = job.part.GetPKBodyInfos();
    Matrix4d nearly = Matrix4d::IDENTITY;
    nearly(3, 0) = 1e-9;
    nearly(0, 1) = -1e-9;
    EXPECT_EQ(CF::TransformPKBodyInfos(bodies, nearly), bodies);
    EXPECT_EQ(CF::TransformPKBodyInfos(nullptr, nearly), nullptr);

    const Matrix4d shift = Matrix4d::Translation({2e-8, 0, 0});
    const CF::BodyInfos moved = CF::TransformPKBodyInfos(bodies, shift);
    ASSERT_NE(moved, bodies);
    const auto list = All(moved);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].placement(3, 0), 2e-8);
    EXPECT_EQ(list[0].body.GetEntity(), job.plate.GetBody(0)->GetBodyTag());
    EXPECT_TRUE(All(bodies)[0].placement.IsIdentity());

    const CF::BodyInfos fromNothing = CF::TransformPKBodyInfos(nullptr, shift);
    ASSERT_NE(fromNothing, nullptr);
    EXPECT_TRUE(All(fromNothing).empty());
    const CF::BodyInfos noRecords = CF::GetPKBodyInfo(std::vector<PkBodyInfoAllowance>{});
    ASSERT_NE(noRecords, nullptr);
    EXPECT_TRUE(All(noRecords).empty());
}

TEST(ConverterBodies, PartBodiesWithTheirAllowances) {
    AllowanceJob job;
    const auto all = CF::GetBodyInfoAllowance(job.part, [](PKBodyInfo) { return true; });
    // The sheet (body type 4) and the profile (no solid of its own) drop out.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].BodyInfo.body.GetEntity(), job.first.GetBody(0)->GetBodyTag());
    ExpectCommon(all[0].Allowance, 0.2);
    EXPECT_EQ(all[1].BodyInfo.body.GetEntity(), job.second.GetBody(0)->GetBodyTag());
    ExpectAxialRadial(all[1].Allowance, 0.1, 0.3);

    const int second = job.second.GetBody(0)->GetBodyTag();
    const auto filtered = CF::GetBodyInfoAllowance(job.part, [&](PKBodyInfo b) { return b.body.GetEntity() == second; });
    ASSERT_EQ(filtered.size(), 1u);
    ExpectAxialRadial(filtered[0].Allowance, 0.1, 0.3);
    EXPECT_EQ(All(CF::GetPKBodyInfo(filtered)).front().body.GetEntity(), second);
    EXPECT_THROW(CF::GetBodyInfoAllowance(job.part, {}), std::bad_function_call);
}

TEST(ConverterBodies, GeometryWithGivenOrPartAllowances) {
    AllowanceJob job;
    const std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(job.part);
    ASSERT_EQ(geometries.size(), 4u);
    AllowanceData given;
    given.Common = Mm(1.5);
    const auto same = MakeGeometryAllowances(geometries, given);
    ASSERT_EQ(same.size(), 4u);
    for (const auto& record : same) {
        ExpectCommon(record.Allowance, 1.5);
        EXPECT_EQ(record.Way, 0);
    }
    EXPECT_EQ(same[2].Geometry.GetInfo().object, &job.second);

    std::vector<CamGeometryWrap> withStranger = geometries;
    auto& stranger = AddBody(job.doc, "stranger", Kavri::Geometry::MakeBox({0, 0, 0}, 0.01, 0.01, 0.01));
    withStranger.emplace_back(GenericObjectInfo(&stranger));
    const auto own = MakeGeometryAllowances(withStranger, &job.part, std::nullopt);
    ASSERT_EQ(own.size(), 5u);
    ExpectCommon(own[0].Allowance, 0.2);
    ExpectCommon(own[1].Allowance, 0.5);
    ExpectAxialRadial(own[2].Allowance, 0.1, 0.3);
    ExpectCommon(own[4].Allowance, 0.5);  // none of the part's objects: the part's global allowance
    ExpectCommon(MakeGeometryAllowances(geometries, &job.part, given)[2].Allowance, 1.5);
}

TEST(ConverterBodies, PartGeometryLessExcludedBodies) {
    AllowanceJob job;
    const std::vector<CString> excluded = {job.second.GetObjectID().toString(), job.profile.GetObjectID().toString(),
                                           job.sheet.GetObjectID().toString()};
    const auto records = MakePartGeometryAllowances(job.part, excluded, std::nullopt);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Geometry.GetInfo().object, &job.first);
    ExpectCommon(records[0].Allowance, 0.2);
    EXPECT_EQ(records[1].Geometry.GetInfo().object, &job.profile);  // profiles are never excluded here
    ExpectCommon(records[1].Allowance, 0.5);
    EXPECT_EQ(MakePartGeometryAllowances(job.part, {}, std::nullopt).size(), 4u);
}

TEST(ConverterBodies, TheEmptyGeometryAllowance) {
    EXPECT_EQ(EmptyGeometryAllowance.Geometry.GetInfo().object, nullptr);
    EXPECT_EQ(EmptyGeometryAllowance.Allowance.Type, 0);
    EXPECT_EQ(EmptyGeometryAllowance.Allowance.Common.GetValue(), 0.0);
    EXPECT_FALSE(EmptyGeometryAllowance.Allowance.Radial.HasUnit());
    EXPECT_EQ(EmptyGeometryAllowance.Way, 0);
}

}  // namespace KAVRI_UNIT_ID
