#include "ConvertFixture.h"

#include "engine/convert/LinkParametersConverter.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Conversion;
using Testing::FromSource;
using Testing::Job;
using Testing::Mm;

TEST(LinkParameters, SimpleSettersWriteMillimetres) {
    Conversion c("mill");
    LinkParametersConverter(c.context, c.geoLib)
        .SetAirMoveSafetyDistance(Mm(2))
        .SetApproachFeedPlaneIncremental(DoubleValue(0.003, KVUnits::Meter))
        .SetClearancePlaneHeight(Mm(55))
        .SetRetractPlaneIncremental(Mm(4))
        .SetPlaneCustomDirection({0.01, 0.02, 0.03}, {0, 0.6, 0.8});
    const mwLinkParams& links = c.Links();
    EXPECT_DOUBLE_EQ(links.GetAirMoveSafetyDistance(), 2);
    EXPECT_DOUBLE_EQ(links.GetApproachFeedPlaneIncremental(), 3);
    EXPECT_DOUBLE_EQ(links.GetClearancePlaneHeight(), 55);
    EXPECT_DOUBLE_EQ(links.GetRetractPlaneIncremental(), 4);
    const mwAxisDefinition& axis = links.GetPlaneCustomDirectionDef();
    EXPECT_EQ(axis.GetUnits(), 1);
    EXPECT_DOUBLE_EQ(axis.GetBasePoint().x(), 10);
    EXPECT_DOUBLE_EQ(axis.GetBasePoint().z(), 30);
    EXPECT_EQ(axis.GetDirection(), cadcam::mwTPoint3d<double>(0, 0.6, 0.8));
}

TEST(LinkParameters, ExitFeedDistanceFromTheSourceKeepsTheKernelsOwn) {
    Conversion c("mill");
    c.Links().SetRetractFeedPlaneIncremental(9);
    LinkParametersConverter(c.context, c.geoLib).SetExitFeedDistance(FromSource(Mm(3)));
    EXPECT_FALSE(c.Links().GetUserDefinedExitFeedDistanceFlg());
    EXPECT_EQ(c.Links().GetRetractFeedPlaneIncremental(), 9);
    LinkParametersConverter(c.context, c.geoLib).SetExitFeedDistance(Mm(0));
    EXPECT_TRUE(c.Links().GetUserDefinedExitFeedDistanceFlg());
    EXPECT_EQ(c.Links().GetRetractFeedPlaneIncremental(), 0);
}

TEST(LinkParameters, ClearanceTypeAndFeedDistanceModeTables) {
    const std::pair<int, int> types[] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 5}, {6, -1}, {-1, -1}};
    for (const auto& [type, kernel] : types) {
        Conversion c("mill");
        c.Links().SetClearanceType(-1);
        LinkParametersConverter(c.context, c.geoLib).SetClearanceType(type);
        EXPECT_EQ(c.Links().GetClearanceType(), kernel) << type;
    }
    const std::pair<int, int> modes[] = {{0, 1}, {1, 0}, {2, -1}};
    for (const auto& [mode, kernel] : modes) {
        Conversion c("mill");
        c.Links().SetFeedDistanceMode(-1);
        LinkParametersConverter(c.context, c.geoLib).SetFeedDistanceMode(mode);
        EXPECT_EQ(c.Links().GetFeedDistanceMode(), kernel) << mode;
    }
}

ClearanceDefinition MillDefinition(int mode) {
    return ClearanceDefinition()
        .SetMCS(&Job().Get<MCS>("mcs"))
        .SetPart(&Job().Get<Part>("part"))
        .SetStock(&Job().Get<Stock>("stock"))
        .SetFixture(&Job().Get<Fixture>("clamp"))
        .SetSafetyZone(&Job().Get<SafetyZone>("tilted-plane"))
        .SetGapSize(Mm(5))
        .SetClearancePlaneHeight(Mm(50.007))
        .SetRetractPlaneIncremental(Mm(2.5))
        .SetMode(mode);
}

TEST(LinkParameters, ClearanceByTheDefinitionsMode) {
    struct Case {
        ClearanceDefinition definition;
        double height;
        int axis;
    } cases[] = {
        {MillDefinition(0), 42.35, 2},
        {MillDefinition(1), 50.007, 2},
        {MillDefinition(2).SetSafetyZone(&Job().Get<SafetyZone>("point")), 5, 2},
        {MillDefinition(7), 0, 2},
        // A tilted zone: its upward axis as the custom direction.
        {MillDefinition(2), 5, 3},
        {MillDefinition(2).SetGapSize(FromSource(Mm(5))), std::sqrt(0.5) * 140.0, 3},
    };
    for (const Case& test : cases) {
        Conversion c("mill");
        c.Links().SetApproachFeedPlaneIncremental(7);
        c.Links().SetAirMoveSafetyDistance(7);
        c.Links().SetClearanceType(9);
        LinkParametersConverter(c.context, c.geoLib).SetClearance(test.definition);
        const mwLinkParams& links = c.Links();
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_NEAR(links.GetClearancePlaneHeight(), test.height, 1e-9) << what;
        EXPECT_EQ(links.GetClearanceAxis(), test.axis) << what;
        EXPECT_EQ(links.GetConnectToClearanceAlongToolAxisFlag(), test.axis == 3) << what;
        EXPECT_EQ(links.GetClearancePlaneHeightDefinition(), 1) << what;
        EXPECT_EQ(links.GetApproachFeedPlaneIncremental(), 0) << what;
        EXPECT_EQ(links.GetAirMoveSafetyDistance(), 0) << what;
        EXPECT_FALSE(links.GetUserDefinedExitFeedDistanceFlg()) << what;
        EXPECT_DOUBLE_EQ(links.GetRetractPlaneIncremental(), 2.5) << what;
        EXPECT_EQ(links.GetClearanceType(), 9) << what << ": left to SetClearanceType";
        if (test.axis == 3) {
            const mwAxisDefinition& axis = links.GetPlaneCustomDirectionDef();
            EXPECT_TRUE(axis.IsDefinedByEndPoint()) << what;
            EXPECT_EQ(axis.GetBasePoint(), cadcam::mwTPoint3d<double>(0, 0, 0)) << what;
            EXPECT_NEAR(axis.GetEndPoint().y(), -1000 * std::sqrt(0.5), 1e-9) << what;
            EXPECT_NEAR(axis.GetEndPoint().z(), 1000 * std::sqrt(0.5), 1e-9) << what;
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
