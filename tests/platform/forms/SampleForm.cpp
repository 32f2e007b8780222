#include "SampleForm.h"

#include "TestData.h"
#include "TestFiles.h"
#include "kavri/forms/Dialogs.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/MessageBox.h"

#include <fstream>
#include <sstream>

namespace FormsTest {
namespace {
int g_nextId = 1;

UniqueIdentifier NextId() { return UniqueIdentifier::FromWords(0x5A3F0000u + static_cast<uint32_t>(g_nextId++), 0, 0, 1); }

std::shared_ptr<ParametersType> Type(const wchar_t* name, std::vector<std::shared_ptr<ParameterDescriptor>> members) {
    return std::make_shared<ParametersType>(CString(name), NextId(), 1, std::move(members));
}

std::shared_ptr<ParameterDescriptor> Group(const wchar_t* name, const std::shared_ptr<ParametersType>& type) {
    return Descriptor(name, std::make_unique<AggregateValue>(Parameters(type)));
}

const kvtypes::Unit* Mm() { return KVUnits::Millimeter.GetUnit(); }

// The options dialog: how many passes.
class OptionsDialog : public kvpf::ModalDialog {
public:
    explicit OptionsDialog(int count) : kvpf::ModalDialog(L"Options") {
        SetLabel(L"Options");
        auto input = kvpf::NumericInputControl::Create(L"Count");
        input->SetLabel(L"Passes");
        input->SetValue(count);
        input->SetMin(1.0);
        count_ = GetContentAdder().Add(input);
        AddStandardButton(kvpf::StandardButton::Accept);
        AddStandardButton(kvpf::StandardButton::Cancel);
    }
    int GetCount() const { return static_cast<int>(count_->GetValue()); }

private:
    kvpf::NumericInputControl* count_;
};

class SampleForm : public UI::BaseStrategyForm {
public:
    SampleForm(std::shared_ptr<UI::IStrategyFormContext> context, const SampleType& types)
        : UI::BaseStrategyForm(std::move(context), L"SampleForm"), t_(types), root_(&GetCtx()->GetMachining()->GetParameters()),
          geometry_(root_, types.geometry), strategy_(root_, types.strategy), auxiliary_(root_, types.auxiliary),
          regimes_(root_, types.regimes) {
        BuildGeometry();
        BuildStrategy();
        BuildAuxiliary();
        BuildRegimes();
        OnPreDestroyEvent() += [alive = alive_] { *alive = false; };
    }

protected:
    void DoAddExternalControls(UI::ExternalControlsContext& context) override {
        UI::StrategyFormBuilder builder = GetBuilder(context.GetContainer());
        partSelect_ = builder.AddObjectSelect(ModelRefParameterAccessor(root_, t_.part));
    }

    void DoUpdateDialog() override {
        const bool userDefined = IntParameterAccessor(G(), t_.sourceGeometry).GetValue() == 2;
        if (!userDefined) elements_->SetVisible(false);
        const bool use = BoolParameterAccessor(S(), t_.useLead).GetValue();
        {
            kvpf::SuppressUserEventsScope quiet(leadFrame_);
            leadFrame_->SetCheckState(use ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
        }
        leadGrid_->SetEnabled(use);
    }

    void DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override {
        filters.Reset(active);
        if (!active) return;
        if (active == elements_ || active == holes_->GetModel()->GetPromotedSelect())
            filters.AddFilter(std::make_shared<CSearchFilter>(GR_Point3D));
        else if (active == partSelect_)
            filters.AddFilter(filters.MakeBaseFilter(GR_Part));
    }

private:
    Parameters* G() { return &Nested(*root_, t_.geometry); }
    Parameters* S() { return &Nested(*root_, t_.strategy); }

    kvpf::FrameControl* AddPage(const wchar_t* name, const wchar_t* caption) {
        kvpf::FrameControl* frame = GetRootControl()->Add(kvpf::FrameControl::Create(name));
        GetCtx()->CreateHeaderSelectItem(CString(name) + L"Header", frame).SetText(caption).SetSecondText(caption);
        return frame;
    }

    void BuildGeometry() {
        kvpf::FrameControl* page = AddPage(L"Geometry", L"Geometry");
        UI::StrategyFormBuilder builder = GetBuilder(page).CreateSubBuilder({&geometry_});
        kvpf::SelectControl* source = builder.AddSelect(IntParameterAccessor(G(), t_.sourceGeometry));
        elements_ = builder.AddObjectSelect(CollectionParameterAccessor(G(), t_.elements));
        // Choosing user-defined elements shows their select a moment later
        // (after the select's own refresh), unless the form is gone by then.
        source->OnIndexChanged() += [this, source, alive = alive_](int) {
            if (source->GetCustomId() != 2) {
                elements_->SetVisible(false);
                return;
            }
            kvpf::UiDispatcher::Instance().ExecuteWithDelay(20, [this, alive] {
                if (!*alive) return;
                elements_->SetVisible(true);
                elements_->SetActive(true);
            });
        };
        UI::ListStrategyFormBuilder holes = builder.AddListOfAggregates(CollectionParameterAccessor(G(), t_.holes));
        holes.AddColumn(ModelRefParameterAccessor(nullptr, t_.holePoint));
        holes.AddColumn(DoubleParameterAccessor(nullptr, t_.holeDepth));
        holes.SetItemPrototype(AggregateValue(Parameters(t_.holeType)));
        holes.SetFakeAutoUserInsert(true);
        holes.SetAutoPromoteObjectSelectEditors(true);
        holes.SetHasMoveUpDown(true);
        holes.Finish();
        holes_ = holes.GetList();
    }

    void BuildStrategy() {
        kvpf::FrameControl* page = AddPage(L"Strategy", L"Strategy");
        UI::StrategyFormBuilder builder = GetBuilder(page).CreateSubBuilder({&strategy_});
        leadFrame_ = builder.Add(kvpf::FrameControl::Create(L"LeadFrame"));
        leadFrame_->SetHeaderText(L"Lead-in");
        leadFrame_->SetCheckMode(kvpf::ToolVisibility::Visible);
        leadFrame_->OnCheckedChanged() += [this](kvpf::CheckState state) {
            BoolParameterAccessor(S(), t_.useLead).SetValue(state == kvpf::CheckState::Checked);
            leadGrid_->SetEnabled(state == kvpf::CheckState::Checked);
        };
        leadGrid_ = leadFrame_->Add(kvpf::GridControl::Create(L"LeadGrid"));
        leadGrid_->Setup(1, 4);
        leadGrid_->SetWidthRatio({0, 0.5, 0, 0.5});
        UI::StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, leadGrid_);
        lengthToggle_ = Toggle(L"LengthToggle", L"Length drives the lead");
        percentToggle_ = Toggle(L"PercentToggle", L"Percentage of the tool diameter drives the lead");
        length_ = inGrid.AddNumericInput(DoubleParameterAccessor(S(), t_.leadLength));
        percent_ = inGrid.AddNumericInput(DoubleParameterAccessor(S(), t_.leadPercent));
        percent_->SetFakeUnit(L"%");
        leadGrid_->Cell(0, 0).SetContent(std::shared_ptr<kvpf::BaseControl>(lengthHandle_));
        leadGrid_->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(length_));
        leadGrid_->Cell(0, 2).SetContent(std::shared_ptr<kvpf::BaseControl>(percentHandle_));
        leadGrid_->Cell(0, 3).SetContent(static_cast<kvpf::BaseControl*>(percent_));
        // Either-or: the locked toggle marks the quantity in use; clicking the
        // locked one keeps it locked, clicking the other switches.
        auto pair = [this](kvpf::StaticTextControl* own, kvpf::StaticTextControl* other, bool byPercent) {
            own->OnLockedChanged() += [this, own, other, byPercent](kvpf::CheckState state) {
                if (state != kvpf::CheckState::Checked) {
                    kvpf::SuppressUserEventsScope quiet(own);
                    own->SetLocked(true);
                    return;
                }
                BoolParameterAccessor(S(), t_.leadByPercent).SetValue(byPercent);
                {
                    kvpf::SuppressUserEventsScope quiet(other);
                    other->SetLocked(false);
                }
                length_->SetEnabled(!byPercent);
                percent_->SetEnabled(byPercent);
            };
        };
        pair(lengthToggle_, percentToggle_, false);
        pair(percentToggle_, lengthToggle_, true);
        const bool byPercent = BoolParameterAccessor(S(), t_.leadByPercent).GetValue();
        (byPercent ? percentToggle_ : lengthToggle_)->SetLocked(true);
        // The two inputs follow each other over a 10 mm tool.
        length_->OnValueChanged() += [this](double value) {
            if (length_->IsEnabled()) percent_->SetValue(value * 100.0 / 10.0);
        };
        percent_->OnValueChanged() += [this](double value) {
            if (percent_->IsEnabled()) length_->SetValue(10.0 * value / 100.0, Mm());
        };
        builder.AddNumericInput(DoubleParameterAccessor(S(), t_.height), [] { return DoubleValue(12.5, Mm()); });
        builder.AddSelect(IntParameterAccessor(S(), t_.mode));
        auto* check = builder.Add(kvpf::ButtonControl::Create(L"CheckButton"));
        check->SetText(L"Check");
        auto* answer = builder.Add(kvpf::StaticTextControl::Create(L"CheckAnswer"));
        check->OnClick() += [answer] {
            const int a = KVMessageBox::Show(L"Apply the lead to every hole?", MB_YESNO, L"Sample");
            answer->SetText(KVMessageBox::AnswerName(a));
        };
    }

    kvpf::StaticTextControl* Toggle(const wchar_t* name, const wchar_t* hint) {
        auto toggle = kvpf::StaticTextControl::Create(name);
        toggle->SetLockable(true);
        toggle->SetLockAppearance(2);
        toggle->SetHintText(hint);
        (std::wstring(name) == L"LengthToggle" ? lengthHandle_ : percentHandle_) = toggle;
        return toggle.get();
    }

    void BuildAuxiliary() {
        kvpf::FrameControl* page = AddPage(L"Auxiliary", L"Auxiliary");
        UI::StrategyFormBuilder builder = GetBuilder(page).CreateSubBuilder({&auxiliary_});
        kvpf::ExpanderControl* expander = builder.Add(kvpf::ExpanderControl::Create(L"AuxExpander"));
        expander->SetHeaderText(L"Clearance");
        UI::StrategyFormBuilder inside = builder.CreateSubBuilder({}, expander);
        Parameters* aux = &Nested(*root_, t_.auxiliary);
        inside.AddNumericInput(DoubleParameterAccessor(aux, t_.clearance));
        inside.AddCheckBox(BoolParameterAccessor(aux, t_.retract));
        auto* options = builder.Add(kvpf::ButtonControl::Create(L"OptionsButton"));
        options->SetText(L"Options...");
        options->OnClick() += [this] {
            IntParameterAccessor count(root_, t_.count);
            OptionsDialog dialog(count.GetValue());
            if (dialog.DoModal() == kvpf::kDialogOk) count.SetValue(dialog.GetCount());
        };
    }

    void BuildRegimes() {
        kvpf::FrameControl* page = AddPage(L"Regimes", L"Machining regimes");
        UI::StrategyFormBuilder builder = GetBuilder(page).CreateSubBuilder({&regimes_});
        kvpf::GridControl* grid = builder.Add(kvpf::GridControl::Create(L"RegimesGrid"));
        grid->Setup(2, 2);
        Parameters* regimes = &Nested(*root_, t_.regimes);
        UI::StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, grid);
        kvpf::NumericInputControl* spindle;
        {
            auto regenerate = inGrid.WithRegenerateAfterChangesOn(true);
            spindle = inGrid.AddNumericInput(DoubleParameterAccessor(regimes, t_.spindleSpeed));
        }
        kvpf::NumericInputControl* feed;
        {
            auto refresh = inGrid.WithUpdateDialogAfterChangesOn(true);
            feed = inGrid.AddNumericInput(DoubleParameterAccessor(regimes, t_.feedRate));
        }
        auto label = [&](const wchar_t* name, const wchar_t* text, int row) {
            auto l = kvpf::StaticTextControl::Create(name);
            l->SetText(text);
            grid->Cell(row, 0).SetContent(std::shared_ptr<kvpf::BaseControl>(l));
        };
        label(L"SpindleLabel", L"Spindle", 0);
        grid->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(spindle));
        label(L"FeedLabel", L"Feed", 1);
        grid->Cell(1, 1).SetContent(static_cast<kvpf::BaseControl*>(feed));
    }

    const SampleType& t_;
    Parameters* root_;
    AggregateParameterAccessor geometry_, strategy_, auxiliary_, regimes_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    kvpf::ObjectSelectControl* elements_ = nullptr;
    kvpf::ObjectSelectControl* partSelect_ = nullptr;
    kvpf::SimpleListControl* holes_ = nullptr;
    kvpf::FrameControl* leadFrame_ = nullptr;
    kvpf::GridControl* leadGrid_ = nullptr;
    kvpf::StaticTextControl* lengthToggle_ = nullptr;
    kvpf::StaticTextControl* percentToggle_ = nullptr;
    std::shared_ptr<kvpf::StaticTextControl> lengthHandle_, percentHandle_;
    kvpf::NumericInputControl* length_ = nullptr;
    kvpf::NumericInputControl* percent_ = nullptr;
};
}  // namespace

std::shared_ptr<ParameterDescriptor> Descriptor(const wchar_t* systemName, std::unique_ptr<BaseValue> def,
                                                const wchar_t* display, const wchar_t* hint) {
    auto d = std::make_shared<ParameterDescriptor>();
    d->SetUID(NextId());
    d->SetSystemName(systemName);
    d->SetName(display ? display : systemName);
    if (hint) d->SetDescription(hint);
    d->SetDefaultValue(std::move(def));
    return d;
}

std::shared_ptr<EnumDescriptors> Enum(const wchar_t* name, std::vector<std::pair<int, const wchar_t*>> entries) {
    std::vector<EnumDescriptor> list;
    for (const auto& [value, text] : entries) list.emplace_back(CString(text), CString(text), IntValue(value));
    return std::make_shared<EnumDescriptors>(CString(name), CString(L"sample"), std::move(list));
}

Parameters& Nested(Parameters& set, const std::shared_ptr<ParameterDescriptor>& aggregate) {
    if (!set.GetValue(*aggregate)) set.SetValue(aggregate, *aggregate->GetDefaultValue());
    return set.GetValue(*aggregate)->AsAggregate()->GetValue();
}

SampleType::SampleType() {
    sourceGeometry = Descriptor(L"SourceGeometry", std::make_unique<IntValue>(0), L"Source", L"Where the elements come from");
    sourceGeometry->SetEnumValues(ParameterEnumMode::Restricted, Enum(L"SourceGeometry", {{0, L"Part"}, {2, L"User defined"}}));
    elements = Descriptor(L"Elements", std::make_unique<CollectionValue>(), L"Elements");
    auto points = std::make_shared<ParameterModelRefDescriptor>();
    points->SetModelTypes({GR_Point3D});
    holePoint = Descriptor(L"Point", std::make_unique<ModelRefValue>(), L"Point");
    holePoint->SetModelRefDescriptor(points);
    holeDepth = Descriptor(L"Depth", std::make_unique<DoubleValue>(5.0, Mm()), L"Depth");
    holeType = Type(L"HolePoint", {holePoint, holeDepth});
    holes = Descriptor(L"Holes", std::make_unique<CollectionValue>(), L"Holes", L"The holes to machine");
    holes->SetCollectionItemPrototype(std::make_unique<AggregateValue>(Parameters(holeType)));
    geometryType = Type(L"Geometry", {sourceGeometry, elements, holes});
    geometry = Group(L"Geometry", geometryType);

    useLead = Descriptor(L"UseLead", std::make_unique<BoolValue>(true), L"Lead-in");
    leadLength = Descriptor(L"LeadLength", std::make_unique<DoubleValue>(2.0, Mm()), L"Length");
    leadPercent = Descriptor(L"LeadPercent", std::make_unique<DoubleValue>(20.0), L"Percentage");
    leadByPercent = Descriptor(L"LeadByPercent", std::make_unique<BoolValue>(false));
    height = Descriptor(L"Height", std::make_unique<DoubleValue>(10.0, Mm()), L"Height", L"Height above the hole");
    mode = Descriptor(L"Mode", std::make_unique<IntValue>(1), L"Movement");
    mode->SetEnumValues(ParameterEnumMode::Restricted, Enum(L"Mode", {{1, L"Line"}, {2, L"Arc"}, {3, L"Helix"}}));
    strategyType = Type(L"Strategy", {useLead, leadLength, leadPercent, leadByPercent, height, mode});
    strategy = Group(L"Strategy", strategyType);

    clearance = Descriptor(L"Clearance", std::make_unique<DoubleValue>(50.0, Mm()), L"Clearance");
    retract = Descriptor(L"Retract", std::make_unique<BoolValue>(true), L"Retract between holes");
    auxiliaryType = Type(L"Auxiliary", {clearance, retract});
    auxiliary = Group(L"Auxiliary", auxiliaryType);

    spindleSpeed = Descriptor(L"SpindleSpeed", std::make_unique<DoubleValue>(1000.0, KVUnits::RevolutionsPerMinute.GetUnit()),
                              L"Spindle speed");
    feedRate = Descriptor(L"FeedRate", std::make_unique<DoubleValue>(300.0, KVUnits::MillimeterPerMinute.GetUnit()), L"Feed rate");
    regimesType = Type(L"Regimes", {spindleSpeed, feedRate});
    regimes = Group(L"Regimes", regimesType);

    auto parts = std::make_shared<ParameterModelRefDescriptor>();
    parts->SetModelTypes({GR_Part});
    part = Descriptor(L"Part", std::make_unique<ModelRefValue>(), L"Part");
    part->SetModelRefDescriptor(parts);
    count = Descriptor(L"Count", std::make_unique<IntValue>(1), L"Passes");
    type = Type(L"Sample", {geometry, strategy, auxiliary, regimes, part, count});
}

SampleJob::SampleJob() {
    auto add = [&](std::unique_ptr<SelectableObject> object, const char* id) {
        return &document.AddObject(std::move(object), UidOfDocumentId(id), CString(id));
    };
    p1 = add(std::make_unique<Point2Dto3D>(KVM::SSE::Vector3d{0.01, 0.02, 0}), "p1");
    p2 = add(std::make_unique<Point2Dto3D>(KVM::SSE::Vector3d{0.03, 0.02, 0}), "p2");
    p3 = add(std::make_unique<Point2Dto3D>(KVM::SSE::Vector3d{0.05, 0.02, 0}), "p3");
    workplane = add(std::make_unique<EuclideanWorkplane>(LCSystem()), "wp");
    part = &document.AddObject(std::make_unique<Part>(), UidOfDocumentId("part"), CString("part"));
    auto m = std::make_unique<Machining>();
    m->SetName(L"Sample machining");
    m->GetParameters().SetType(types.type);
    machining = &document.AddMachining(std::move(m));
}

std::shared_ptr<UI::BaseStrategyForm> SampleUI::CreateForm(std::shared_ptr<UI::IStrategyFormContext> context) {
    return std::make_shared<SampleForm>(std::move(context), types_);
}

std::string SampleScript() {
    return Kavri::Testing::ReadFile(Kavri::Testing::SourcePath("tests/platform/forms/data/sample-form.script"));
}

}  // namespace FormsTest
