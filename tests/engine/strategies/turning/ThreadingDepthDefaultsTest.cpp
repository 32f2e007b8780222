// The thread's depth worked out from its pitch and profile angle: the tables
// count millimetres, so a pitch and a depth held in inches give the same
// thread as in millimetres.

#include "TurningScene.h"

#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/ThreadingStrategy.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

TEST(ThreadingDepthDefaults, TheDepthFollowsThePitchInEitherUnit) {
    struct Case {
        int profileAngle;
        double pitchMm, depthMm;
    } const cases[] = {
        {60, 1.5, 1.5 * 0.541265877},
        {55, 25.4 / 14, 25.4 / 14 * 0.640327},
        // A trapezoidal thread's clearance steps with the pitch in millimetres.
        {30, 4, 0.5 * 4 + 0.25},
        {30, 6, 0.5 * 6 + 0.5},
    };
    for (const Case& c : cases)
        for (const kvtypes::Unit* unit : {KVUnits::Millimeter.GetUnit(), KVUnits::Inch.GetUnit()}) {
            SCOPED_TRACE(std::to_string(c.profileAngle) + " degrees, pitch " + std::to_string(c.pitchMm) + " mm in " +
                         CString(unit->GetSymbol().c_str()).ToUtf8());
            TurningScene scene;
            scene.machining.GetParameters().SetType(ThreadingParametersAccessor::GetType());
            auto root = ThreadingStrategy::GetParameters(scene.machining);
            auto& g = *root.Geometry.Get();
            DoubleValue pitch(c.pitchMm, KVUnits::Millimeter);
            pitch.ConvertToUnit(unit);
            g.Pitch.SetValue(pitch);
            g.ThreadDepth.SetValue(DoubleValue(0, unit));
            g.ThreadProfileAngle.SetValue(c.profileAngle);
            const VariantValue depth = ThreadingDefaultGetter(scene.machining)(g.ThreadDepth);
            ASSERT_TRUE(depth.IsValid() && depth.HoldsDouble());
            EXPECT_EQ(depth.AsDoubleValue().GetUnit(), unit);
            EXPECT_NEAR(depth.AsDoubleValue().GetValueAs(KVUnits::Millimeter), c.depthMm, 1e-4);
        }
}

}  // namespace KAVRI_UNIT_ID
