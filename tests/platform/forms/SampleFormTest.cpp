// The sample form run by the form host and played by a script: the dump is
// pinned by a golden file and the parameters hold what the user entered.

#include "SampleForm.h"
#include "TestData.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/forms/UiDispatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace FormsTest;

namespace {
const char* kGolden = "tests/platform/forms/data/sample-form.json";

struct Session {
    SampleJob job;
    SampleUI ui{job.types};
    UI::FormHost host{job.document, *job.machining, ui};
    std::unique_ptr<UI::ScriptedUser> user;

    Session() {
        kvpf::UiDispatcher::Instance().Reset();
        host.Open();
        user = std::make_unique<UI::ScriptedUser>(host);
    }
};

nlohmann::json ReadGolden() {
    std::ifstream in(Kavri::Testing::SourcePath(kGolden));
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}
}  // namespace

TEST(SampleForm, HostRunsTheHooksInOrder) {
    Session s;
    const std::vector<UI::FormEvent>& log = s.host.GetForm()->GetEventLog();
    std::vector<std::string> opened;
    for (const UI::FormEvent& e : log) opened.push_back(e.what);
    const std::vector<std::string> expected{"AddExternalControls", "AddSecondaryExternalControls", "UpdateDialog",
                                            "HeaderSelectIndexChanged", "UpdateSelectionFilters", "UpdateManips"};
    EXPECT_EQ(opened, expected);
}

TEST(SampleForm, ScriptedUserFillsTheFormAsThePagesExpect) {
    Session s;
    s.user->Run(SampleScript(), "sample-form.script");
    const nlohmann::json dump = s.user->Dump();
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) {
        std::ofstream(Kavri::Testing::SourcePath(kGolden)) << dump.dump(2) << "\n";
    }
    EXPECT_EQ(dump, ReadGolden()) << "the dump differs from " << kGolden << "; got:\n" << dump.dump(2);

    Parameters& strategy = s.job.Strategy();
    EXPECT_TRUE(BoolParameterAccessor(&strategy, s.job.types.useLead).GetValue());
    EXPECT_TRUE(BoolParameterAccessor(&strategy, s.job.types.leadByPercent).GetValue());
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&strategy, s.job.types.leadPercent).GetValue().GetValue(), 25.0);
    // The percentage drives: 25 % of the 10 mm tool.
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&strategy, s.job.types.leadLength).GetValueAs(KVUnits::Millimeter), 2.5);
    const DoubleValue height = DoubleParameterAccessor(&strategy, s.job.types.height).GetValue();
    EXPECT_TRUE(height.IsFromSource());
    EXPECT_DOUBLE_EQ(height.GetValueAs(KVUnits::Millimeter), 12.5);
    EXPECT_EQ(IntParameterAccessor(&strategy, s.job.types.mode).GetValue(), 2);

    Parameters& geometry = s.job.Geometry();
    EXPECT_EQ(IntParameterAccessor(&geometry, s.job.types.sourceGeometry).GetValue(), 2);
    const CollectionParameterAccessor elements(&geometry, s.job.types.elements);
    ASSERT_EQ(elements.GetCount(), 1);  // the refused pick added nothing
    EXPECT_EQ(s.job.document.Resolve(elements.GetAt(0)->AsModelRef()->GetReference()), s.job.p2);
    const CollectionParameterAccessor holes(&geometry, s.job.types.holes);
    ASSERT_EQ(holes.GetCount(), 2);
    Parameters& second = holes.GetAt(1)->AsAggregate()->GetValue();
    EXPECT_EQ(s.job.document.Resolve(ModelRefParameterAccessor(&second, s.job.types.holePoint).GetValue()), s.job.p3);
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&second, s.job.types.holeDepth).GetValueAs(KVUnits::Millimeter), 7.5);

    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&s.job.Auxiliary(), s.job.types.clearance).GetValueAs(KVUnits::Millimeter), 60.0);
    EXPECT_FALSE(BoolParameterAccessor(&s.job.Auxiliary(), s.job.types.retract).GetValue());
    EXPECT_EQ(IntParameterAccessor(&s.job.Root(), s.job.types.count).GetValue(), 3);
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&s.job.Regimes(), s.job.types.spindleSpeed).GetValue().GetValue(), 2400.0);
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&s.job.Regimes(), s.job.types.feedRate).GetValue().GetValue(), 450.0);
}

TEST(SampleForm, ADelayedActionOfAClosedFormDoesNothing) {
    Session s;
    s.user->Run("select SourceGeometry \"User defined\"\n");
    EXPECT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 1u);
    s.user.reset();
    s.host.Close();
    EXPECT_EQ(kvpf::UiDispatcher::Instance().AdvanceAndRun(20), 1u);  // ran, and found its form gone
}

TEST(SampleForm, ScriptErrorsNameTheLineTheControlAndTheReason) {
    struct Bad {
        const char* script;
        const char* message;
    };
    const Bad cases[] = {
        {"page 1\ncheck LeadFrame off\ntype LeadLength 3\n",
         "t:3: type LeadLength 3: cannot type into \"Length\" on the page \"Strategy\": it is disabled"},
        {"type LeadLength 3\n", "t:1: type LeadLength 3: cannot type into \"Length\" on the page \"Strategy\": it is hidden"},
        {"page 0\nselect SourceGeometry Nowhere\n", "t:2: select SourceGeometry Nowhere: SampleForm/Geometry/SourceGeometry has no item \"Nowhere\""},
        {"pick p9\n", "t:1: pick p9: the document has no object with id \"p9\""},
        {"press Go\n", "t:1: press Go: unknown command \"press\" (page, type, clear, select, check, lock, click, button, focus, "
                       "pick, remove, row, cell, list, menu, message, dialog, wait, drag)"},
        {"dialog Options\n  click Accept\n", "t:1: the dialog block is not closed by \"end\""},
        {"click Nothing\n", "t:1: click Nothing: no control is named \"Nothing\" (path \"Nothing\")"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.script);
        Session s;
        try {
            s.user->Run(bad.script, "t");
            ADD_FAILURE() << "the script ran";
        } catch (const UI::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), bad.message);
        }
    }
}

}  // namespace KAVRI_UNIT_ID
