#include "MillingTestSupport.h"

#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include "TestData.h"

#include "kavri/kernel/mwArchive.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using Family = MillingLinkFamily;
using T = Enums::EntryExitType;

// The leaves of a link block that differ from a new block, one "path: value"
// a line in the block's field order.
std::string Changed(const mwLinkParams& links) {
    const auto actual = nlohmann::ordered_json::parse(kvmw::ToJsonText(links));
    const auto fresh = nlohmann::ordered_json::parse(kvmw::ToJsonText(mwLinkParams()));
    std::ostringstream os;
    auto walk = [&os](auto& self, const nlohmann::ordered_json& a, const nlohmann::ordered_json& b,
                      const std::string& path) -> void {
        if (a.is_object()) {
            for (const auto& [key, value] : a.items())
                self(self, value, b.contains(key) ? b.at(key) : nlohmann::ordered_json(), path + "/" + key);
        } else if (a != b) {
            os << path << ": " << a.dump() << '\n';
        }
    };
    walk(walk, actual, fresh, "");
    return os.str();
}

// The link block after the milling strategies' chain of link setters, on the
// mill machining with the groups' defaults and a few choices of our own:
// clearance 5 mm above the geometry, entry from the clearance plane and exit
// as the entry, the movement level on the tilted safety zone, and line leads
// within groups and between small areas.
template <Family F>
std::string Chain(MillingConversion& c, std::optional<int> passForm) {
    const ClearanceDefinition definition = ClearanceDefinition()
                                               .SetMCS(c.context.GetMCS())
                                               .SetPart(c.context.GetPart())
                                               .SetStock(c.context.GetStock())
                                               .SetFixture(c.context.GetFixture())
                                               .SetGapSize(Mm(5))
                                               .SetRetractPlaneIncremental(Mm(2.5))
                                               .SetMode(0);
    Bound<Milling::AuxiliaryApproachRetractParametersAccessor> approach;
    approach->FirstEntry.SetValue(static_cast<int>(T::ClearancePlane));
    approach->LastExit.SetValue(static_cast<int>(T::AsEntry));
    approach->StartPosX.SetValue(Mm(-20));
    approach->StartPosZ.SetValue(Mm(50));
    Bound<Milling::AuxiliaryMovementLevelParametersAccessor> level;
    level->SafetyZoneMode.SetValue(0);
    level->InheritedZ.SetValue(true);
    level->Z.SetValue(Mm(60));
    Bound<Milling::AuxiliaryTransitionParametersAccessor> transition;
    Bound<Milling::AuxiliaryLeadInOutParametersAccessor> leads;
    leads->IsWithinGroupLeadIn.SetValue(true);
    leads->WithinGroupLeadInType.SetValue(static_cast<int>(Milling::LeadInTypes::Line));
    leads->WithinGroupLeadIn->Shape.SetValue(static_cast<int>(Milling::LineShapes::Tangential));
    leads->WithinGroupLeadIn->ArcLength.SetValue(Mm(3));
    leads->IsSmallAreaLeadIn.SetValue(true);
    leads->SmallAreaLeadInType.SetValue(static_cast<int>(Milling::LeadInTypes::Arc));
    leads->SmallAreaLeadIn->Shape.SetValue(static_cast<int>(Milling::LineShapes::Vertical));

    c.Converter()
        .SetClearance(definition)
        .SetClearanceType(1)
        .SetMillingEntryExit(&*approach)
        .template SetMillingClearance<F>(&*level)
        .template SetLinkHandling<F>(&*transition, passForm)
        .template SetMillingLinks<F>(&*leads, DoubleValue(0.01, KVUnits::Meter), passForm);
    return Changed(c.Links());
}

// Compares with the stored changes; KAVRI_WRITE_GOLDEN=1 stores the block instead.
void ExpectGolden(const std::string& actual, const std::string& name) {
    const auto path = Kavri::Testing::SourcePath("tests/engine/convert/data/" + name);
    if (std::getenv("KAVRI_WRITE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run the test with KAVRI_WRITE_GOLDEN=1 to write it";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "the link block differs from " << path;
}

TEST(LinkChain, ThreeAxisProfile) {
    MillingConversion c(Family::WireframeAndPlunge, 8);
    ExpectGolden(Chain<Family::WireframeAndPlunge>(c, std::nullopt), "links-three-axis-profile.txt");
}

TEST(LinkChain, TriangleMeshRough) {
    MillingConversion c(Family::TriangleMeshRough, 3);
    c.TriangleMesh().SetRoughType(1);
    ExpectGolden(Chain<Family::TriangleMeshRough>(c, ParallelPasses), "links-rough.txt");
}

TEST(LinkChain, ConstantCusp) {
    MillingConversion c(Family::ConstantCusp, 1, 1);
    ExpectGolden(Chain<Family::ConstantCusp>(c, std::nullopt), "links-constant-cusp.txt");
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
