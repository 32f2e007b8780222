// The developer commands in the context menus of CAM objects and their
// update handlers: offered only in the host's debug or developer mode.

#include "ScriptedStrategy.h"

#include "engine/task/DeveloperCommands.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CamSettings.h"
#include "kavri/host/Commands.h"
#include "kavri/host/CommandsExtension.h"
#include "kavri/host/Document.h"
#include "kavri/host/Menu.h"
#include "ui/framework/MwPluginCallbackExtension.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

namespace {

class DeveloperMode {
public:
    explicit DeveloperMode(bool on) : before_(GetCamSettings().IsDebugOrDev()) { GetCamSettings().SetDebugOrDev(on); }
    ~DeveloperMode() { GetCamSettings().SetDebugOrDev(before_); }

private:
    bool before_;
};

// The local numbers of the items the extension puts into the object's menu.
std::vector<int> MenuOf(Extension::IPluginCallbackExtension& extension, CKvw32Doc& document, CKVObject* object) {
    CMenu menu;
    extension.ModifyObjContextMenu(&document, object, &menu);
    std::vector<int> ids;
    for (const CMenu::Item& item : menu.GetItems())
        for (const CommandInfo& command : CommandRegisterHandler::Instance().GetCommands())
            if (command.GlobalId == item.id && command.Caption == item.caption) ids.push_back(command.LocalId);
    return ids;
}

class ContextMenu : public ::testing::Test {
protected:
    void SetUp() override {
        CommandRegisterHandler::Instance().Clear();
        extension.CreateTools();
        ourMachining.SetStrategy(MW::StrategyIds::HoleDrilling, std::make_unique<MW::Testing::ScriptedStrategy>());
    }
    void TearDown() override { CommandRegisterHandler::Instance().Clear(); }

    // An extension of the test's own: the plug-in's may be gone by now.
    Extension::MwPluginCallbackExtension extension;
    CKvw32Doc document;
    Machining ourMachining, otherMachining;
    Tool tool;
    MachiningProject project{document};
    MachiningGroup group{document};
    MachiningObject ours{ourMachining};
    MachiningObject other{otherMachining};
    ToolObject toolObject{tool};
};

TEST_F(ContextMenu, DeveloperItemsByObjectKindInDeveloperModeOnly) {
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(ourMachining));
    {
        DeveloperMode on(true);
        EXPECT_EQ(MenuOf(extension, document, &project), std::vector<int>{44});
        EXPECT_EQ(MenuOf(extension, document, &group), std::vector<int>{44});
        EXPECT_EQ(MenuOf(extension, document, &ours), (std::vector<int>{20, 47}));
        EXPECT_EQ(MenuOf(extension, document, &toolObject), std::vector<int>{47});
        EXPECT_EQ(MenuOf(extension, document, nullptr), std::vector<int>{});
    }
    DeveloperMode off(false);
    for (CKVObject* object : std::initializer_list<CKVObject*>{&project, &group, &ours, &toolObject})
        EXPECT_EQ(MenuOf(extension, document, object), std::vector<int>{});
}

TEST_F(ContextMenu, WritingTheKernelFileNeedsAMachiningOfThisEngineSelected) {
    DeveloperMode on(true);
    EXPECT_EQ(MenuOf(extension, document, &ours), std::vector<int>{47}) << "nothing selected";
    document.GetStoreSelection().Add(nullptr);
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(otherMachining));
    EXPECT_EQ(MenuOf(extension, document, &ours), std::vector<int>{47}) << "the first machining has no strategy";
    EXPECT_FALSE(MW::IsMwMachiningSelected(&document));

    document.GetStoreSelection().Clear();
    document.GetStoreSelection().Add(std::make_shared<ToolObject>(tool));
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(ourMachining));
    EXPECT_TRUE(MW::IsMwMachiningSelected(&document)) << "the first machining, after a tool";
    EXPECT_EQ(MW::GetSelectedParametersOwner(&document)->GetGroupType(), CamObjectKind::Tool);
    // A command the host does not know adds nothing.
    CommandRegisterHandler::Instance().Clear();
    EXPECT_EQ(MenuOf(extension, document, &ours), std::vector<int>{});
}

TEST_F(ContextMenu, UpdateHandlersEnableOnlyInDeveloperMode) {
    document.GetStoreSelection().Add(std::make_shared<MachiningObject>(ourMachining));
    struct Case {
        bool developer;
        bool withDocument;
        bool read, write, json;
    };
    for (const Case c : {Case{true, true, true, true, true}, Case{true, false, false, false, false},
                         Case{false, true, false, false, false}}) {
        DeveloperMode mode(c.developer);
        CKvw32Doc* doc = c.withDocument ? &document : nullptr;
        CCmdUI read, write, json;
        MW::UpdateReadMwBinary(doc, &read);
        MW::UpdateWriteMwBinary(doc, &write);
        MW::UpdateWriteParametersToJson(doc, &json);
        EXPECT_EQ(read.IsEnabled(), c.read) << c.developer << c.withDocument;
        EXPECT_EQ(write.IsEnabled(), c.write) << c.developer << c.withDocument;
        EXPECT_EQ(json.IsEnabled(), c.json) << c.developer << c.withDocument;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
