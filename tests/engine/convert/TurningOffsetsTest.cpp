#include "ConvertFixture.h"
#include "ConvertTestGroups.h"

#include "engine/convert/TurningOffsetsFromPart.h"

#include "kavri/host/CommonGeometries.h"

#include <gmock/gmock.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Conversion;
using Testing::Mm;
using Testing::TestTurningStrategy;

// The part carries axial 0.5 mm and radial 0.25 mm; its common allowance is 0.
TEST(TurningOffsets, OffsetsTakenFromTheSourceAnswerThePartsAllowance) {
    Conversion c("turn-right");
    auto top = TestTurningStrategy::Bind(*c.context.GetMachining());
    const BasicMwConverter converter(c.context, c.geoLib);
    EXPECT_DOUBLE_EQ(ReadAxialOffsetFromPart<TestTurningStrategy>(converter, 0), 0.0005);
    EXPECT_DOUBLE_EQ(ReadRadialOffsetFromPart<TestTurningStrategy>(converter, 0), 0.00025);
    EXPECT_DOUBLE_EQ(ReadGlobalOffsetFromPart<TestTurningStrategy>(converter, 0), 0.0);

    // An offset the user entered answers 0 whatever the part carries.
    top.Geometry.Get()->AxialOffset.SetValue(Mm(0.3));
    EXPECT_EQ(ReadAxialOffsetFromPart<TestTurningStrategy>(converter, 0), 0.0);
    EXPECT_DOUBLE_EQ(ReadRadialOffsetFromPart<TestTurningStrategy>(converter, 0), 0.00025);
}

TEST(TurningOffsets, NoPartNoAllowance) {
    Machining& machining = Testing::Job().GetMachining("turn-left");
    TestTurningStrategy::Bind(machining);
    GeometrySet& set = machining.GetGeometrySet();
    const UniqueIdentifier& partKind = CommonGeometries::PartKind();
    SelectableObject* part = set.GetModelObject(partKind, false);
    ASSERT_NE(part, nullptr);
    set.SetModelObject(partKind, nullptr);
    Conversion c("turn-left");
    const double answer = ReadAxialOffsetFromPart<TestTurningStrategy>(BasicMwConverter(c.context, c.geoLib), 0);
    set.SetModelObject(partKind, part);
    EXPECT_EQ(answer, 0.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
