// The turning groups through the converters written for them: the turning
// regime from the turning machining fits, and the turning links from the
// approach and retract, lead, transition and movement-level groups.

#include "BoundGroup.h"
#include "TurningTestSupport.h"

#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/framework/ToolPathTaskContext.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using Testing::Bound;
using Testing::Shaft;

struct Conversion {
    ToolPathTaskContext context{Shaft().Rough()};
    mwGeoLib geoLib{1};
    mw5axParams& Params() { return geoLib.GetMachParam(); }
    mwTurningLinksParams& Links() { return Params().GetLinkParams().GetTurningLinksParams(); }
};

TEST(TurningGroupsConversion, RegimeFromTheTurningMachiningFits) {
    Conversion c;
    Bound<Turning::TurningMachiningFitsParametersAccessor> fits;
    fits->SpindleSpeed.SetValue(DoubleValue(1200, KVUnits::RevolutionsPerMinute));
    fits->FeedRate.SetValue(DoubleValue(0.2, KVUnits::MeterPerMinute));
    Tool* right = Shaft().Rough().GetTool().GetReferencedTool();
    MachiningRegimesConverter(c.context, c.geoLib).SetTurningRegimes(fits.get(), right);
    EXPECT_DOUBLE_EQ(c.Params().GetSpindleSpeed(), 1200);
    EXPECT_DOUBLE_EQ(c.Params().GetFeedRate(), 200);
    EXPECT_DOUBLE_EQ(c.Params().GetPlungeFeedRate(), 100);
    EXPECT_DOUBLE_EQ(c.Params().GetMaxSpindleSpeed(), 2500);
    EXPECT_EQ(c.Params().GetSpindleDirection(), 1) << "a right-hand tool";
    EXPECT_TRUE(c.Params().GetRapidRetractFlg()) << "accelerated links";

    fits->RapidFeedFlg.SetValue(1);
    fits->RapidFeed.SetValue(DoubleValue(300, KVUnits::MillimeterPerMinute));
    Conversion d;
    MachiningRegimesConverter(d.context, d.geoLib).SetTurningRegimes(fits.get(), right);
    EXPECT_FALSE(d.Params().GetRapidRetractFlg());
    EXPECT_DOUBLE_EQ(d.Params().GetLinkFeedRate(), 300);
}

TEST(TurningGroupsConversion, LinksFromTheAuxiliaryGroups) {
    Conversion c;
    Bound<Turning::AuxiliaryTransformationsParametersAccessor> aux;
    auto* approach = aux->EntryAndExit.Get()->ApproachRetract.Get();
    approach->FirstEntry.SetValue(4);
    approach->StartPosUse.SetValue(true);
    approach->StartPosX.SetValue(DoubleValue(40, KVUnits::Millimeter));
    approach->StartPosZ.SetValue(DoubleValue(5, KVUnits::Millimeter));
    auto* leads = aux->LeadInOut.Get();
    leads->DefaultLeadInLength.SetValue(DoubleValue(2, KVUnits::Millimeter));
    auto* level = aux->MovementLevel.Get();
    level->SafetyMovementGap.SetValue(DoubleValue(8, KVUnits::Millimeter));
    LinkParametersConverter links(c.context, c.geoLib);
    links.SetTurningEntryExit(approach, true)
        .SetTurningLeads(leads)
        .SetTurningLinkThreshold(aux->Transition.Get())
        .SetTurningClearance(approach->FirstEntry.GetValue(), approach->LastExit.GetValue(), aux->Transition.Get()->Type.GetValue(),
                             false, false, level);
    EXPECT_EQ(c.Links().GetFirstEntry(), 0);
    EXPECT_EQ(c.Links().GetHomePosition(), cadcam::mwTPoint3d<double>(-20, 0, 5)) << "half the diameter, mirrored";
    EXPECT_DOUBLE_EQ(c.Links().GetLeadInDefaultParams().GetLength(), 2.0);
    EXPECT_DOUBLE_EQ(c.Links().GetFirstEntryApproachHeight(), 4.0) << "the safety gap, halved";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
