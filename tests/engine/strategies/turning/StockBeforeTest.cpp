// What a turning machining is handed as the stock the machinings before it
// left: worked out once, and again whenever any of them has changed.

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Turning;

namespace {

// The face, rough and profile strategies, so that the shaft's first three
// machinings load typed.
class ShaftCatalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        const auto uid = UniqueIdentifier::TryFromString(nameOrId.str());
        for (const auto& e : entries_)
            if (uid && *uid == e.uid) return &e;
        return nullptr;
    }
    std::vector<CString> GetNames() const override { return {}; }

private:
    std::vector<StrategyEntry> entries_{
        {FaceStrategy::UID, CString(L"face"), FaceParametersAccessor::GetType(),
         [] { return std::make_unique<FaceStrategy>(); }},
        {RoughStrategy::UID, CString(L"rough"), RoughParametersAccessor::GetType(),
         [] { return std::make_unique<RoughStrategy>(); }},
        {ProfileStrategy::UID, CString(L"profile"), ProfileParametersAccessor::GetType(),
         [] { return std::make_unique<ProfileStrategy>(); }}};
};

Machining& MachiningOf(LoadedDocument& loaded, const std::string& id) {
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == id) return *m;
    throw std::runtime_error("no machining " + id);
}

// The finish's kernel input as a dump: the stock it is handed among the rest.
std::string FinishInput(Machining& finish) {
    mwGeoLib geo;
    CString reason;
    ToolPathTaskContext context(finish);
    EXPECT_TRUE(ProfileConverter::ConvertOptions(context, geo, reason)) << reason.ToUtf8();
    EXPECT_FALSE(geo.GetRemainingStock2d().IsEmpty()) << "the rough before it leaves stock";
    return geo.ToJson();
}
}  // namespace

TEST(TurningStockBefore, TheStockHandedOnFollowsEveryChangeOfTheMachiningsBefore) {
    const ShaftCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"), options);
    Machining& rough = MachiningOf(loaded, "rough");
    Machining& finish = MachiningOf(loaded, "finish");
    const std::string first = FinishInput(finish);
    EXPECT_EQ(FinishInput(finish), first) << "asked again, nothing changed";

    RoughParametersAccessor roughRoot(&rough.GetParameters());
    const DoubleValue offset = roughRoot.Geometry->GlobalOffset.GetValue();
    roughRoot.Geometry->GlobalOffset.SetValue(DoubleValue(1.0, KVUnits::Millimeter));
    const std::string moreLeft = FinishInput(finish);
    EXPECT_NE(moreLeft, first) << "the rough leaves more stock: the finish is handed it";

    roughRoot.Geometry->GlobalOffset.SetValue(offset);
    EXPECT_EQ(FinishInput(finish), first);
}

}  // namespace KAVRI_UNIT_ID
