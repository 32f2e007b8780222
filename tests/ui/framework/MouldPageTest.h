#pragma once
// A test form of the one page `Tab` over a machining of examples/mould,
// picked by its id; the UI dispatcher's queue starts and ends empty.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kavri::Testing {

template <class Tab>
class MouldPageTest : public ::testing::Test {
protected:
    // `formName` names the test form, `pageId` the page; `machiningId` is the
    // machining each test starts on.
    MouldPageTest(const wchar_t* formName, const wchar_t* pageId, std::string machiningId)
        : ui{formName}, pageId_(pageId), firstMachining_(std::move(machiningId)) {}

    void SetUp() override {
        kvpf::UiDispatcher::Instance().Reset();
        loaded = LoadModuleDocument(SourcePath("examples/mould/mould.kcam.json"));
        Use(firstMachining_);
    }
    void TearDown() override {
        if (host) host->Close();
        kvpf::UiDispatcher::Instance().Reset();
    }

    void Use(const std::string& id) {
        machining = FindMachining(loaded, id);
        ASSERT_NE(machining, nullptr) << id;
    }
    Tab& Open() { return OpenSinglePage(ui, tab_, pageId_, host, *loaded.document, *machining); }

    Kavri::Cam::Part* ThePart() { return Kavri::Cam::MW::DirectGeometryAccessor(&machining->GetGeometrySet()).GetPart(true); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(Kavri::Cam::CommonGeometries::PartKind(), nullptr); }
    void RemoveStock() { machining->GetGeometrySet().SetModelObject(Kavri::Cam::CommonGeometries::StockKind(), nullptr); }

    Kavri::Cam::LoadedDocument loaded;
    Kavri::Cam::Machining* machining = nullptr;
    LambdaUI ui;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host;
    Tab* tab_ = nullptr;

private:
    const wchar_t* pageId_;
    std::string firstMachining_;
};

}  // namespace Kavri::Testing
