// When controls raise change events and write their parameters: by control
// kind and by who changes them; suppression, nesting, refusals and the
// dispatcher's clock.

#include "SampleForm.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/LogDiagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace FormsTest;

namespace {
enum class Kind { Numeric, Select, Toggle, Objects, Frame, Lock };
enum class Source { User, Code, Same, WithinTolerance, BeyondTolerance, NestedSuppression, ClearToEqualDefault, ClearToOtherDefault };

const char* Name(Kind k) {
    switch (k) {
    case Kind::Numeric: return "numeric";
    case Kind::Select: return "select";
    case Kind::Toggle: return "toggle";
    case Kind::Objects: return "objects";
    case Kind::Frame: return "frame";
    default: return "lock";
    }
}

// One control of each kind at the top of a form, the first four bound.
struct Bench {
    std::shared_ptr<ParameterDescriptor> depth = Descriptor(L"Depth", std::make_unique<DoubleValue>(2.0, KVUnits::Millimeter));
    std::shared_ptr<ParameterDescriptor> mode = Descriptor(L"Mode", std::make_unique<IntValue>(1));
    std::shared_ptr<ParameterDescriptor> flag = Descriptor(L"Flag", std::make_unique<BoolValue>(false));
    std::shared_ptr<ParameterDescriptor> element = Descriptor(L"Element", std::make_unique<ModelRefValue>());
    std::shared_ptr<ParametersType> type;
    CKvw32Doc doc;
    SelectableObject* point = nullptr;
    Parameters set;
    std::shared_ptr<UI::StrategyFormContext> context;
    std::shared_ptr<UI::BaseStrategyForm> form;
    kvpf::NumericInputControl* numeric = nullptr;
    kvpf::SelectControl* select = nullptr;
    kvpf::ToggleControl* toggle = nullptr;
    kvpf::ObjectSelectControl* objects = nullptr;
    kvpf::FrameControl* frame = nullptr;
    kvpf::StaticTextControl* lock = nullptr;
    int events = 0;
    bool writtenWhenHandled = false;

    Bench() {
        mode->SetEnumValues(ParameterEnumMode::Restricted, Enum(L"Mode", {{1, L"A"}, {2, L"B"}, {3, L"C"}}));
        type = std::make_shared<ParametersType>(CString(L"Bench"), UniqueIdentifier::FromWords(7, 7, 7, 7), 1,
                                                std::vector{depth, mode, flag, element});
        set = Parameters(type);
        point = &doc.AddObject(std::make_unique<Point2Dto3D>(KVM::SSE::Vector3d{0, 0, 0}), UidOfDocumentId("p"), L"p");
        context = std::make_shared<UI::StrategyFormContext>(&doc, nullptr);
        form = std::make_shared<UI::BaseStrategyForm>(context, L"Bench");
        UI::StrategyFormBuilder b = form->GetRoot();
        numeric = b.AddNumericInput(DoubleParameterAccessor(&set, depth));
        select = b.AddSelect(IntParameterAccessor(&set, mode));
        toggle = b.AddCheckBox(BoolParameterAccessor(&set, flag));
        objects = b.AddObjectSelect(ModelRefParameterAccessor(&set, element));
        frame = b.Add(kvpf::FrameControl::Create(L"Frame"));
        frame->SetCheckMode(kvpf::ToolVisibility::Visible);
        lock = b.Add(kvpf::StaticTextControl::Create(L"Lock"));
        lock->SetLockable(true);
        numeric->OnValueChanged() += [this](double) { Seen(depth); };
        select->OnIndexChanged() += [this](int) { Seen(mode); };
        toggle->OnCheckedChanged() += [this](bool) { Seen(flag); };
        objects->OnObjectsChanged() += [this] { Seen(element); };
        frame->OnCheckedChanged() += [this](kvpf::CheckState) { ++events; };
        lock->OnLockedChanged() += [this](kvpf::CheckState) { ++events; };
    }
    void Seen(const std::shared_ptr<ParameterDescriptor>& d) {
        ++events;
        writtenWhenHandled = set.HasValue(*d);
    }
    kvpf::BaseControl* Control(Kind k) {
        switch (k) {
        case Kind::Numeric: return numeric;
        case Kind::Select: return select;
        case Kind::Toggle: return toggle;
        case Kind::Objects: return objects;
        case Kind::Frame: return frame;
        default: return lock;
        }
    }
    // Whether the control's parameter now holds a value of its own (the load wrote none).
    bool Written(Kind k) const {
        switch (k) {
        case Kind::Numeric: return set.HasValue(*depth);
        case Kind::Select: return set.HasValue(*mode);
        case Kind::Toggle: return set.HasValue(*flag);
        case Kind::Objects: return set.HasValue(*element);
        default: return false;
        }
    }
    // Moves the control to another state, as the user or as the code.
    void Change(Kind k, bool user) {
        switch (k) {
        case Kind::Numeric: user ? numeric->UserType(L"3") : numeric->SetValue(3.0); break;
        case Kind::Select: user ? select->UserSelect(1) : select->SetIndex(1); break;
        case Kind::Toggle: user ? toggle->UserSetChecked(true) : toggle->SetChecked(true); break;
        case Kind::Objects: user ? objects->UserPick(GenericObjectInfo(point)) : objects->SetSingleObject(point); break;
        case Kind::Frame: user ? frame->UserSetChecked(false) : frame->SetCheckState(kvpf::CheckState::Unchecked); break;
        case Kind::Lock: user ? lock->UserToggleLock() : lock->SetLocked(true); break;
        }
    }
    // Writes the state the control has already.
    void Same(Kind k) {
        switch (k) {
        case Kind::Numeric: numeric->SetValue(2.0); break;
        case Kind::Select: select->SetIndex(0); break;
        case Kind::Toggle: toggle->SetChecked(false); break;
        case Kind::Objects: objects->SetObjects({}); break;
        case Kind::Frame: frame->SetCheckState(kvpf::CheckState::Checked); break;
        case Kind::Lock: lock->SetLocked(false); break;
        }
    }
};

struct Case {
    Kind kind;
    Source source;
    int events;
    bool written;
};

void Apply(Bench& b, const Case& c) {
    switch (c.source) {
    case Source::User: b.Change(c.kind, true); break;
    case Source::Code: b.Change(c.kind, false); break;
    case Source::Same: b.Same(c.kind); break;
    case Source::WithinTolerance: b.numeric->SetValue(2.0 + 5e-9); break;
    case Source::BeyondTolerance: b.numeric->SetValue(2.0 + 2e-8); break;
    case Source::NestedSuppression: {
        kvpf::BaseControl* control = b.Control(c.kind);
        control->SuppressUserEvents(true);
        control->SuppressUserEvents(true);
        control->SuppressUserEvents(false);  // the inner "off" leaves the outer "on" in force
        b.Change(c.kind, false);
        break;
    }
    case Source::ClearToEqualDefault:
        b.numeric->SetDefaultValue(DoubleValue(2.0, KVUnits::Millimeter));
        b.numeric->ClearValue();
        break;
    case Source::ClearToOtherDefault:
        b.numeric->SetDefaultValue(DoubleValue(0.007, KVUnits::Meter));
        b.numeric->ClearValue();
        break;
    }
}
}  // namespace

TEST(FormEventRules, ChangeEventsAndWritesByKindAndSource) {
    const Case cases[] = {
        {Kind::Numeric, Source::User, 1, true},
        {Kind::Numeric, Source::Code, 1, true},
        {Kind::Numeric, Source::Same, 0, false},
        {Kind::Numeric, Source::WithinTolerance, 0, false},
        {Kind::Numeric, Source::BeyondTolerance, 1, true},
        {Kind::Numeric, Source::NestedSuppression, 0, true},
        {Kind::Numeric, Source::ClearToEqualDefault, 0, false},
        {Kind::Numeric, Source::ClearToOtherDefault, 1, true},
        {Kind::Select, Source::User, 1, true},
        {Kind::Select, Source::Code, 1, true},
        {Kind::Select, Source::Same, 0, false},
        {Kind::Select, Source::NestedSuppression, 0, true},
        {Kind::Toggle, Source::User, 1, true},
        {Kind::Toggle, Source::Code, 1, true},
        {Kind::Toggle, Source::Same, 0, false},
        {Kind::Toggle, Source::NestedSuppression, 0, true},
        {Kind::Objects, Source::User, 1, true},
        {Kind::Objects, Source::Code, 1, true},
        {Kind::Objects, Source::Same, 0, false},
        {Kind::Objects, Source::NestedSuppression, 0, true},
        {Kind::Frame, Source::User, 1, false},
        {Kind::Frame, Source::Code, 1, false},
        {Kind::Frame, Source::Same, 0, false},
        {Kind::Frame, Source::NestedSuppression, 0, false},
        {Kind::Lock, Source::User, 1, false},
        {Kind::Lock, Source::Code, 1, false},
        {Kind::Lock, Source::Same, 0, false},
        {Kind::Lock, Source::NestedSuppression, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " source " + std::to_string(static_cast<int>(c.source)));
        Bench b;
        Apply(b, c);
        EXPECT_EQ(b.events, c.events);
        EXPECT_EQ(b.Written(c.kind), c.written);
        // The parameter holds the new state before the handlers run.
        if (c.events > 0 && c.written) {
            EXPECT_TRUE(b.writtenWhenHandled);
        }
    }
}

TEST(FormEventRules, BoundControlsWriteWhatTheyShow) {
    Bench b;
    b.numeric->UserType(L"0.5 cm");
    b.select->SetIndexByCustomId(3);
    b.numeric->SetDefaultValue(DoubleValue(9.0, KVUnits::Millimeter));  // display only
    EXPECT_DOUBLE_EQ(DoubleParameterAccessor(&b.set, b.depth).GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_EQ(DoubleParameterAccessor(&b.set, b.depth).GetValue().GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_EQ(IntParameterAccessor(&b.set, b.mode).GetValue(), 3);
    EXPECT_EQ(b.numeric->GetText(), CString(L"0.5 cm"));  // the box keeps what was typed
    b.objects->SetSingleObject(b.point);
    EXPECT_EQ(b.doc.Resolve(ModelRefParameterAccessor(&b.set, b.element).GetValue()), b.point);
}

TEST(FormEventRules, ClicksApplyAndRemovalsComeOnlyFromTheUser) {
    Bench b;
    int applies = 0, clicks = 0, removals = 0;
    b.numeric->OnApplyChanges() += [&] { ++applies; };
    auto* button = b.form->GetRootControl()->Add(kvpf::ButtonControl::Create(L"Go"));
    button->OnClick() += [&] { ++clicks; };
    b.objects->OnObjectRemove() += [&](const std::vector<GenericObjectInfo>& removed) { removals += static_cast<int>(removed.size()); };
    b.numeric->SetValue(4.0);
    b.objects->SetSingleObject(b.point);
    b.objects->RemoveAll();
    EXPECT_EQ(applies + clicks + removals, 0);
    b.numeric->UserType(L"4");  // the same value: applied, but no change
    button->UserClick();
    b.objects->SetSingleObject(b.point);
    b.objects->UserRemoveAt(0);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(removals, 1);
}

TEST(FormEventRules, HandlersRunInSubscriptionOrder) {
    Bench b;
    std::string order;
    b.toggle->OnCheckedChanged() += [&](bool) { order += "a"; };
    b.toggle->OnCheckedChanged() += [&](bool) {
        order += "b";
        b.toggle->OnCheckedChanged() += [&](bool) { order += "late"; };  // runs from the next event on
    };
    b.toggle->SetChecked(true);
    EXPECT_EQ(order, "ab");
}

TEST(FormEventRules, SuppressionIsCountedAndScoped) {
    Bench b;
    b.numeric->SuppressUserEvents(false);  // an "off" without an "on" changes nothing
    EXPECT_EQ(b.numeric->GetSuppressCount(), 0);
    b.numeric->SuppressUserEvents(true);
    b.numeric->SuppressUserEvents(true);
    b.numeric->SuppressUserEvents(false);
    b.numeric->SetValue(5.0);
    b.numeric->SuppressUserEvents(false);
    b.numeric->SetValue(6.0);
    EXPECT_EQ(b.events, 1);
    try {
        kvpf::SuppressUserEventsScope quiet(b.numeric);
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(b.numeric->AreUserEventsSuppressed());
    b.numeric->SetValue(7.0);
    EXPECT_EQ(b.events, 2);
}

TEST(FormEventRules, LockByCodeRaisesOnlyOnARealChange) {
    Bench b;
    std::vector<kvpf::CheckState> states;
    b.lock->OnLockedChanged() += [&](kvpf::CheckState s) { states.push_back(s); };
    b.lock->SetLocked(false);
    b.lock->SetLocked(true);
    b.lock->SetLocked(true);
    b.lock->UserToggleLock();
    EXPECT_EQ(states, (std::vector{kvpf::CheckState::Checked, kvpf::CheckState::Unchecked}));
}

TEST(FormEventRules, TwoControlsFeedingEachOtherStopAtTheNestingCap) {
    Bench b;
    auto* a = b.form->GetRootControl()->Add(kvpf::NumericInputControl::Create(L"A"));
    auto* c = b.form->GetRootControl()->Add(kvpf::NumericInputControl::Create(L"C"));
    int deepest = 0;
    a->OnValueChanged() += [&](double v) {
        deepest = std::max(deepest, kvpf::EventNesting::Depth());
        c->SetValue(v + 1);
    };
    c->OnValueChanged() += [&](double v) { a->SetValue(v + 1); };
    std::wstring logged;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view text) { logged += text; });
    kvpf::EventNesting::ResetDroppedCount();
    a->UserType(L"1");
    Kavri::Diagnostics::SetSink(previous);
    EXPECT_EQ(kvpf::EventNesting::DroppedCount(), 1u);
    EXPECT_EQ(kvpf::EventNesting::Depth(), 0);
    EXPECT_EQ(deepest, kvpf::kMaxEventDepth - 1);
    EXPECT_EQ(a->GetValue() + c->GetValue(), 1.0 + 2.0 * kvpf::kMaxEventDepth);  // 32 changes, the 33rd event dropped
    EXPECT_NE(logged.find(L"event Bench/A change dropped: events nested 32 deep"), std::wstring::npos);
}

TEST(FormEventRules, UserOperationsRefuseHiddenDisabledAndReadOnlyControls) {
    struct Refusal {
        const char* why;
        std::function<void(Bench&)> arrange;
    };
    const Refusal refusals[] = {
        {"hidden", [](Bench& b) { b.numeric->SetVisible(false); }},
        {"disabled", [](Bench& b) { b.form->GetRootControl()->SetEnabled(false); }},
        {"read-only", [](Bench& b) { b.numeric->SetReadOnly(true); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.why);
        Bench b;
        r.arrange(b);
        try {
            b.numeric->UserType(L"8");
            ADD_FAILURE() << "typing was not refused";
        } catch (const kvpf::UserActionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot type into \"Depth\": it is ") + r.why);
        }
        EXPECT_FALSE(b.set.HasValue(*b.depth));
        EXPECT_EQ(b.events, 0);
    }
    Bench b;
    EXPECT_THROW(b.numeric->UserType(L"12 rpm"), kvpf::UserActionError);  // a unit of another kind
    EXPECT_THROW(b.numeric->UserType(L"twelve"), kvpf::UserActionError);
    EXPECT_THROW(b.numeric->UserType(L"1e400"), kvpf::UserActionError);   // overflows
    EXPECT_THROW(b.numeric->UserType(L"1e-400"), kvpf::UserActionError);  // underflows to 0
    EXPECT_FALSE(b.set.HasValue(*b.depth));
    b.select->SetItemEnabled(2, false);
    EXPECT_THROW(b.select->UserSelect(1), kvpf::UserActionError);
}

TEST(UiDispatcher, DelayedActionsRunOnTheMainQueueWhenTheClockReachesThem) {
    kvpf::UiDispatcher dispatcher;
    Kavri::Cam::MainThreadQueue queue;
    dispatcher.SetMainQueue(&queue);
    std::string ran;
    dispatcher.ExecuteWithDelay(20, [&] { ran += "b"; });
    dispatcher.ExecuteWithDelay(5, [&] { ran += "a"; });
    dispatcher.ExecuteWithDelay(20, [&] { ran += "c"; });
    dispatcher.Advance(19);
    EXPECT_EQ(queue.Size(), 1u);  // posted, not run: the main thread runs it
    EXPECT_EQ(ran, "");
    queue.RunPending();
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(dispatcher.AdvanceAndRun(1), 2u);
    EXPECT_EQ(ran, "abc");
    EXPECT_EQ(dispatcher.GetWaitingCount(), 0u);
}

}  // namespace KAVRI_UNIT_ID
