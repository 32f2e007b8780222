// Units of the product-data catalogue name host units by identity.

#include "PdmFixture.h"

#include "kavri/host/UnitIdentities.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing::Pdm;

TEST(PdmUnits, CatalogueUnitsAreHostUnitsByIdentity) {
    ServerConnection c = CreateStoreInMemory(CatalogueText());
    const auto units = c.ReferenceCatalog().GetUnits();
    ASSERT_FALSE(units.empty());
    for (const auto& unit : units) {
        const kvtypes::Unit* host = kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(unit->Guid().ToString()));
        ASSERT_TRUE(host) << unit->Guid().ToUtf8();
        EXPECT_EQ(kvtypes::Units::Instance().GetUnitId(host)->ToString(), kvtypes::UniqueID(unit->Guid().ToString()).Get()->ToString());
    }
    EXPECT_EQ(kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(L"8F1E0A00-5A6B-4C7D-9E8F-000000000002")), KVUnits::Millimeter.GetUnit());
    EXPECT_FALSE(kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(L"")));
    EXPECT_FALSE(kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(L"00000000-0000-0000-0000-000000000000")));
    // Every host unit has its own identifier.
    std::set<std::wstring> ids;
    for (const kvtypes::Unit* unit : kvtypes::Unit::All()) {
        auto id = kvtypes::Units::Instance().GetUnitId(unit);
        ASSERT_TRUE(id) << std::string(unit->GetId().begin(), unit->GetId().end());
        EXPECT_TRUE(ids.insert(id->ToString()).second);
        EXPECT_EQ(kvtypes::Units::Instance().GetStaticUnit(kvtypes::UniqueID(*id)), unit);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
