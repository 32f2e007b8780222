// Lists: column and editor numbers of a builder's list and of a hand-built
// one, and a builder's list editing its collection.

#include "SampleForm.h"
#include "kavri/forms/StrategyFormBuilder.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace FormsTest;

namespace {
struct ListBench {
    SampleJob job;
    std::shared_ptr<UI::StrategyFormContext> context = std::make_shared<UI::StrategyFormContext>(&job.document, job.machining);
    std::shared_ptr<UI::BaseStrategyForm> form = std::make_shared<UI::BaseStrategyForm>(context, L"Lists");
    kvpf::SimpleListControl* list = nullptr;
    int updates = 0;

    explicit ListBench(bool autoInsert = false, const kvtypes::Unit* documentLength = nullptr) {
        if (documentLength) job.document.SetLinearUnit(documentLength);
        UI::StrategyFormBuilder builder = form->GetRoot();
        UI::ListStrategyFormBuilder holes =
            builder.AddListOfAggregates(CollectionParameterAccessor(&job.Geometry(), job.types.holes));
        EXPECT_EQ(holes.AddColumn(ModelRefParameterAccessor(nullptr, job.types.holePoint)), 1);
        EXPECT_EQ(holes.AddColumn(DoubleParameterAccessor(nullptr, job.types.holeDepth)), 2);
        holes.SetItemPrototype(AggregateValue(Parameters(job.types.holeType)));
        holes.SetOnUpdateCallback([this] { ++updates; });
        holes.SetFakeAutoUserInsert(autoInsert);
        holes.SetAutoPromoteObjectSelectEditors(autoInsert);
        holes.SetHasMoveUpDown(true);
        holes.Finish();
        list = holes.GetList();
    }
    CollectionParameterAccessor Holes() { return CollectionParameterAccessor(&job.Geometry(), job.types.holes); }
    double DepthOf(int row) {
        return DoubleParameterAccessor(&Holes().GetAt(row)->AsAggregate()->GetValue(), job.types.holeDepth)
            .GetValueAs(KVUnits::Millimeter);
    }
};
}  // namespace

TEST(FormLists, BuilderListsCountMemberColumnsFromOneAndEditorsFromZero) {
    ListBench b;
    ASSERT_EQ(b.list->GetColumnCount(), 3);
    EXPECT_EQ(b.list->GetColumn(0).header, CString());  // the row header and tree
    EXPECT_TRUE(b.list->GetColumn(0).tree);
    EXPECT_EQ(b.list->GetColumn(1).header, CString(L"Point"));
    EXPECT_EQ(b.list->GetColumn(2).header, CString(L"Depth"));
    ASSERT_EQ(b.list->GetEditorCount(), 2);
    EXPECT_EQ(b.list->GetEditor(0)->GetName(), CString(L"Point"));
    EXPECT_EQ(b.list->GetEditor(1)->GetName(), CString(L"Depth"));
    b.list->SetColumnVisible(1, false);  // the Point column, as the pages number it
    EXPECT_FALSE(b.list->IsColumnVisible(1));
    EXPECT_TRUE(b.list->IsColumnVisible(2));

    kvpf::SimpleListControl handmade(L"Synchronize");
    EXPECT_EQ(handmade.AddColumn(L"Name"), 0);  // a hand-built list may title column 0
    EXPECT_EQ(handmade.AddColumn(L"Value"), 1);
    EXPECT_EQ(handmade.GetColumn(0).header, CString(L"Name"));
    EXPECT_EQ(handmade.GetEditorCount(), 0);
}

TEST(FormLists, EditorsAndButtonsEditTheCollection) {
    ListBench b;
    b.list->UserStandardButton(kvpf::ListStandardButton::Add);
    b.list->UserStandardButton(kvpf::ListStandardButton::Add);
    ASSERT_EQ(b.Holes().GetCount(), 2);
    EXPECT_EQ(b.list->GetSelectedRow(), 1);
    EXPECT_EQ(b.list->GetCellText(1, 0), CString(L"2"));
    EXPECT_EQ(b.list->GetCellText(1, 2), CString(L"5 mm"));

    b.list->UserEditCell(0, 2, L"7.5");
    EXPECT_DOUBLE_EQ(b.DepthOf(0), 7.5);
    EXPECT_EQ(b.list->GetCellText(0, 2), CString(L"7.5 mm"));
    EXPECT_THROW(b.list->UserEditCell(0, 0, L"x"), kvpf::UserActionError);  // the row header is read-only
    EXPECT_THROW(b.list->UserEditCell(0, 1, L"p1"), kvpf::UserActionError);  // objects are picked, not typed

    b.list->UserSelectRow(0);
    b.list->UserStandardButton(kvpf::ListStandardButton::MoveDown);
    EXPECT_DOUBLE_EQ(b.DepthOf(1), 7.5);
    EXPECT_EQ(b.list->GetSelectedRow(), 1);
    b.list->UserStandardButton(kvpf::ListStandardButton::Remove);
    ASSERT_EQ(b.Holes().GetCount(), 1);
    EXPECT_DOUBLE_EQ(b.DepthOf(0), 5.0);
    EXPECT_GE(b.updates, 5);
}

TEST(FormLists, APickWhileTheListIsActiveAddsARowWithTheObject) {
    ListBench b(/*autoInsert=*/true);
    b.list->UserFocus();
    ASSERT_EQ(b.form->GetActiveObjectSelect(), b.list->GetEditor(0));
    // The base form resets the filters for a newly active select; the page adds its own.
    b.form->GetFilterSet().AddFilter(std::make_shared<CSearchFilter>(GR_Point3D));
    EXPECT_TRUE(b.form->Pick(GenericObjectInfo(b.job.p1)));
    EXPECT_TRUE(b.form->Pick(GenericObjectInfo(b.job.p3)));
    std::string why;
    EXPECT_FALSE(b.form->Pick(GenericObjectInfo(b.job.workplane), &why));
    EXPECT_EQ(why, "wp: no pick filter of Lists/Holes/Point accepts it");
    ASSERT_EQ(b.Holes().GetCount(), 2);
    EXPECT_EQ(b.list->GetCellText(0, 1), CString(L"p1"));
    EXPECT_EQ(b.list->GetCellText(1, 1), CString(L"p3"));
    const ModelRefParameterAccessor point(&b.Holes().GetAt(1)->AsAggregate()->GetValue(), b.job.types.holePoint);
    EXPECT_EQ(b.job.document.Resolve(point.GetValue()), b.job.p3);
}

TEST(FormLists, TheCurrentCellFollowsTheSelectedRowAndTheLastEditedOrFocusedColumn) {
    ListBench b(/*autoInsert=*/true);
    EXPECT_EQ(b.list->GetCurrentCell(), std::make_pair(-1, -1));
    b.list->UserStandardButton(kvpf::ListStandardButton::Add);
    b.list->UserEditCell(0, 2, L"4");
    EXPECT_EQ(b.list->GetCurrentCell(), std::make_pair(0, 2));
    // The list's focus edits its promoted select's cell; an editor's focus its own.
    b.list->UserFocus();
    EXPECT_EQ(b.list->GetCurrentCell(), std::make_pair(0, 1));
    b.list->GetEditor(1)->UserFocus();
    EXPECT_EQ(b.list->GetCurrentColumn(), 2);
    EXPECT_EQ(b.list->GetEditorColumn(b.list->GetEditor(0)), 1);
    EXPECT_EQ(b.list->GetEditorColumn(b.list), -1);
    b.list->SetCurrentColumn(7);  // no such column
    EXPECT_EQ(b.list->GetCurrentColumn(), -1);
}

TEST(FormLists, EditorsShowAnotherRowWithoutAChangeEvent) {
    ListBench b;
    b.list->UserStandardButton(kvpf::ListStandardButton::Add);
    b.list->UserStandardButton(kvpf::ListStandardButton::Add);
    b.list->UserEditCell(0, 2, L"7.5");
    auto* depth = dynamic_cast<kvpf::NumericInputControl*>(b.list->GetEditor(1));
    ASSERT_NE(depth, nullptr);
    int changes = 0;
    depth->OnValueChanged() += [&changes](double) { ++changes; };
    b.list->UserSelectRow(1);
    EXPECT_DOUBLE_EQ(depth->GetValue(), 5.0);
    b.list->UserSelectRow(0);
    EXPECT_DOUBLE_EQ(depth->GetValue(), 7.5);
    EXPECT_EQ(changes, 0);
    b.list->UserEditCell(0, 2, L"8");
    EXPECT_EQ(changes, 1);
}

// An editor of a length shows the document's length unit from the start,
// before a row gives it a value, and shows each row's value in that unit.
TEST(FormLists, ALengthEditorShowsTheDocumentsUnitWithAndWithoutARow) {
    for (const kvtypes::Unit* length : {KVUnits::Millimeter.GetUnit(), KVUnits::Inch.GetUnit()}) {
        ListBench b(false, length);
        auto* depth = dynamic_cast<kvpf::NumericInputControl*>(b.list->GetEditor(1));
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->GetUnit(), length);
        b.list->UserStandardButton(kvpf::ListStandardButton::Add);  // a row of depth 5 mm
        EXPECT_EQ(depth->GetUnit(), length);
        EXPECT_NEAR(depth->GetValue(), kvtypes::Unit::Convert(5.0, KVUnits::Millimeter.GetUnit(), length), 1e-9);
    }
}

}  // namespace KAVRI_UNIT_ID
