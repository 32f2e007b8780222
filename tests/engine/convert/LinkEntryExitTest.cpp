#include "ConvertFixture.h"

#include "engine/convert/LinkParametersConverter.h"
#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"

#include <gmock/gmock.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Conversion;
using Testing::Mm;
using T = Enums::EntryExitType;

struct EntryExit {
    int entryType;
    bool startFromMaxZ, entryUseHome, startFromClearance;
    int exitType;
    bool returnToMaxZ, exitUseHome, endAtClearance;
    friend bool operator==(const EntryExit&, const EntryExit&) = default;
    friend std::ostream& operator<<(std::ostream& os, const EntryExit& e) {
        return os << "entry " << e.entryType << (e.startFromMaxZ ? " max-Z" : "") << (e.entryUseHome ? " home" : "")
                  << (e.startFromClearance ? " clearance" : "") << "; exit " << e.exitType
                  << (e.returnToMaxZ ? " max-Z" : "") << (e.exitUseHome ? " home" : "")
                  << (e.endAtClearance ? " clearance" : "");
    }
};

EntryExit Read(const mwLinkParams& links) {
    const mwFirstEntry& f = links.GetFirstEntry();
    const mwLastExit& l = links.GetLastExit();
    return {f.GetType(), f.GetStartFromMaximumZFlg(), f.GetUseHomePositionFlg(), f.GetStartFromClearanceFlg(),
            l.GetType(), l.GetReturnToMaximumZFlg(), l.GetUseHomePositionFlg(), l.GetEndAtClearanceFlg()};
}

struct Choice {
    T first;
    bool startUse;
    T last;
    bool endUse;
    EntryExit expected;  // types -1: not written
};

TEST(LinkEntryExit, MillingChoicesToKernelTypes) {
    const Choice cases[] = {
        {T::ClearancePlane, false, T::AsEntry, false, {4, false, false, true, 5, true, false, true}},
        {T::ClearancePlane, false, T::ClearancePlane, false, {4, false, false, true, 5, false, false, true}},
        {T::Auto, false, T::Auto, false, {2, true, false, true, 2, true, false, true}},
        {T::WorkPlane, true, T::StartEndPoint, false, {2, false, true, false, 1, false, false, true}},
        {T::StartEndPoint, false, T::ClearanceArea, true, {1, false, false, true, 0, false, true, false}},
        {T::None, true, T::AsEntry, false, {3, false, true, false, 4, false, true, false}},
        {T::ClearanceArea, false, T::None, false, {0, false, false, true, 4, false, false, true}},
        // A value outside the table writes no type.
        {T::NextLayer, false, T::NextLayer, false, {-1, false, false, true, -1, false, false, true}},
    };
    for (const Choice& test : cases) {
        Conversion c("mill");
        c.Links().GetFirstEntry().SetType(-1);
        c.Links().GetLastExit().SetType(-1);
        c.Links().SetHomePositionSequence(-1);
        Parameters set(Milling::AuxiliaryApproachRetractParametersAccessor::GetType());
        Milling::AuxiliaryApproachRetractParametersAccessor g(&set);
        g.FirstEntry.SetValue(static_cast<int>(test.first));
        g.StartPosUse.SetValue(test.startUse);
        g.LastExit.SetValue(static_cast<int>(test.last));
        g.EndPosUse.SetValue(test.endUse);
        g.StartPosX.SetValue(Mm(-20));
        g.StartPosY.SetValue(DoubleValue(0.01, KVUnits::Meter));
        g.StartPosZ.SetValue(Mm(50));
        LinkParametersConverter(c.context, c.geoLib).SetMillingEntryExit(&g);
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_EQ(Read(c.Links()), test.expected) << what;
        // The home position is written whatever StartPosUse says.
        EXPECT_EQ(c.Links().GetHomePosition(), cadcam::mwTPoint3d<double>(-20, 10, 50)) << what;
        EXPECT_EQ(c.Links().GetHomePositionSequence(), test.startUse ? 0 : -1) << what;
    }
}

TEST(LinkEntryExit, HoleMakingChoicesToKernelTypes) {
    const Choice cases[] = {
        {T::StartEndPoint, true, T::ClearancePlane, false, {1, false, true, false, 5, false, false, true}},
        {T::ClearancePlane, false, T::StartEndPoint, true, {4, false, false, true, 1, false, true, false}},
        // As the entry: the exit's type and its use flag come from the entry side.
        {T::ClearanceArea, true, T::AsEntry, false, {0, false, true, false, 0, false, true, false}},
        {T::StartEndPoint, false, T::AsEntry, true, {1, false, false, true, 1, false, false, true}},
        // Outside the hole-making choices: the home types stay.
        {T::Auto, true, T::Auto, true, {5, false, true, false, 6, false, true, false}},
    };
    for (const Choice& test : cases) {
        Conversion c("mill");
        c.Links().SetHomePosition({1, 2, 3});
        Parameters set(AuxiliaryApproachRetractParametersAccessor::GetType());
        AuxiliaryApproachRetractParametersAccessor g(&set);
        g.FirstEntry.SetValue(static_cast<int>(test.first));
        g.StartPosUse.SetValue(test.startUse);
        g.LastExit.SetValue(static_cast<int>(test.last));
        g.EndPosUse.SetValue(test.endUse);
        g.StartPosX.SetValue(Mm(5));
        g.StartPosY.SetValue(Mm(6));
        g.StartPosZ.SetValue(Mm(70));
        LinkParametersConverter(c.context, c.geoLib).SetHoleMakingEntryExit(&g);
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_EQ(Read(c.Links()), test.expected) << what;
        EXPECT_EQ(c.Links().GetHomePosition(),
                  test.startUse ? cadcam::mwTPoint3d<double>(5, 6, 70) : cadcam::mwTPoint3d<double>(1, 2, 3))
            << what;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
