// The refresh of the lead-in and lead-out page: what applies to the strategy
// (kind K, pass scheme M, pass form P, number of passes L) and to the chosen
// lead-in type and transitions, the activation list kept in the order the
// strategy uses, the situations' captions, and the type-priority list kept
// free of repeats.

#include "kavri/host/Country.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/milling/LeadInOutGroups.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

#include <utility>
#include <vector>

namespace Kavri::Cam::MW::UI::Milling {

namespace {
using MW::Milling::LeadInActivationParametersAccessor;
using Activation = std::pair<int, bool>;

namespace Activations {
constexpr int FirstEntry = 0;
constexpr int WithinGroup = 1;
constexpr int BetweenGroups = 2;
}  // namespace Activations

constexpr int kClearancePlane = 4;
constexpr int kSurfaceMovement = 3;

const std::wstring kLeadInOutKeys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.LeadInOutMarkup.";
const std::wstring kMillingKeys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.MillingLeadInOutMarkup.";

void SetCaption(kvpf::FrameControl* frame, const CString& header, const CString& hint) {
    if (!frame) return;
    frame->SetHeaderText(header);
    frame->SetHintText(hint);
}

void SetCaption(kvpf::FrameControl* frame, const CString& text) { SetCaption(frame, text, text); }

void SetCaptionKey(kvpf::FrameControl* frame, const std::wstring& key) { SetCaption(frame, TranslateKey(key)); }

// The texts of the parameter's descriptor.
void SetCaptionOf(kvpf::FrameControl* frame, const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    if (descriptor) SetCaption(frame, descriptor->GetName(), descriptor->GetDescription());
}

void SetTypeHint(RoughLeadInOutMarkup::LeadCommonControls& group, const CString& hint) {
    if (group.typeSelect) group.typeSelect->SetHintText(hint);
}

// The captions the built-in Russian texts gave; now keys of the catalogues.
CString Caption(const wchar_t* name) { return TranslateKey(kLeadInOutKeys + name + L".Caption"); }

std::vector<Activation> ReadActivations(Aux& page) {
    std::vector<Activation> entries;
    const int count = page.LeadInActivations.GetCount();
    for (int row = 0; row < count; ++row)
        if (auto item = page.LeadInActivations.GetAt(row))
            entries.emplace_back(item->Type.GetValue(), item->Status.GetValue());
    return entries;
}
}  // namespace

void RoughLeadInOutMarkup::updateMarkupDialog() {
    if (!leadInFrame) return;
    const int k = getStrategyKind();
    const int m = getStrategyScheme();
    const std::optional<int> passForm = getPassForm();
    const bool p1 = passForm == 1, p2 = passForm == 2, p4 = passForm == 4, p5 = passForm == 5;
    const int layers = getNumberOfPasses().value_or(1);
    LeadInOutGroup page = getLeadInOutAccessor();
    Aux& p = *page.Get();
    const int a = p.LeadInType.GetValue();
    const bool russian = Kernel::COUNTRY() == Kernel::Country::Russia;

    TransitionGroup transitionGroup = getTransitionAccessor();
    auto& t = *transitionGroup.Get();
    auto leaves = [](const IntParameterAccessor& transition, const IntParameterAccessor& movement) {
        return transition.GetValue() == kClearancePlane || movement.GetValue() == kSurfaceMovement;
    };
    const bool inGroupLeaves = leaves(t.InGroupTransitionType, t.InGroupMovementType);
    const bool outGroupLeaves = leaves(t.OutGroupTransitionType, t.OutGroupMovementType);
    const bool layerInGroupLeaves = leaves(t.LayerInGroupTransitionType, t.LayerInGroupMovementType);
    const bool layerOutGroupLeaves = leaves(t.LayerOutGroupTransitionType, t.LayerOutGroupMovementType);
    const bool smallAreaLeaves = leaves(t.AreaSmallTransitionType, t.AreaSmallMovementType);
    const bool largeAreaLeaves = leaves(t.AreaLargeTransitionType, t.AreaLargeMovementType);

    // 1-4: the entry into the material.
    const bool leadInShown = (k == 1 && (m == 1 || (m == 2 && p5))) || (k == 5 && (m == 1 || p5)) || k == 2;
    leadInFrame->SetVisible(leadInShown);
    // Cycloids enter by their own leads: the rough's and the two-axis profile's take no type.
    leadInTypeSelect->SetVisible(!(k == 2 || ((k == 1 || k == 5) && p5)));
    {
        bool quiet = updating;
        updating = true;
        leadInTypeSelect->SetItemVisible(LeadTypes::Profile, !p4);
        leadInTypeSelect->SetItemVisible(LeadTypes::Zigzag, !p4);
        if (p4 && (a == LeadTypes::Zigzag || a == LeadTypes::Profile)) leadInTypeSelect->SetIndexByCustomId(LeadTypes::Auto);
        if (k >= 3 && k <= 6) {
            for (int type : {LeadTypes::Profile, LeadTypes::Zigzag, LeadTypes::Auto, LeadTypes::Line})
                leadInTypeSelect->SetItemVisible(type, !p5);
            const int selected = leadInTypeSelect->GetCustomId();
            if (p5 && (selected == LeadTypes::Auto || selected == LeadTypes::Line || selected == LeadTypes::Zigzag ||
                       selected == LeadTypes::Profile))
                leadInTypeSelect->SetIndexByCustomId(LeadTypes::Helical);
        }
        updating = quiet;
    }
    Show(leadInTypePriorityList, k != 2 && a == LeadTypes::Auto && !p4 && !p5);
    Show(leadInActivationList, (m == 1 && k != 2) || (k >= 3 && k <= 6));

    // 6: the activation list in the order the strategy uses.
    {
        const std::vector<Activation> entries = ReadActivations(p);
        std::vector<Activation> rebuilt;
        auto is = [](int type) { return [type](const Activation& e) { return e.first == type; }; };
        if (p4) {
            for (const Activation& e : entries)
                if (e.first != Activations::WithinGroup && rebuilt.size() < 4) rebuilt.push_back(e);
            // One (BetweenGroups, off) at position 1, and only when the list holds none.
            if (std::none_of(rebuilt.begin(), rebuilt.end(), is(Activations::BetweenGroups)))
                rebuilt.insert(rebuilt.begin() + std::min<size_t>(1, rebuilt.size()), Activation{Activations::BetweenGroups, false});
        } else if ((k >= 3 && k <= 5) || (k == 6 && p5)) {
            for (const Activation& e : entries)
                if (e.first != Activations::WithinGroup && e.first != Activations::BetweenGroups && rebuilt.size() < 3)
                    rebuilt.push_back(e);
        } else {
            rebuilt = entries;
            if (rebuilt.size() >= 2 && rebuilt[1].first != Activations::WithinGroup)
                rebuilt.insert(rebuilt.begin() + 1, Activation{Activations::WithinGroup, false});
            if (entries.size() >= 3 && rebuilt[2].first != Activations::BetweenGroups)
                rebuilt.insert(rebuilt.begin() + 2, Activation{Activations::BetweenGroups, false});
        }
        if (rebuilt != entries) {
            p.LeadInActivations.RemoveAll();
            for (const Activation& e : rebuilt) p.LeadInActivations.Add(makeLeadInActivation(e.first, e.second));
            if (activationRows_) activationRows_->Finish();
        }
    }

    // 7: the axial lead-in inputs.
    Show(leadInAngleInput, !p5 && k != 2 && (a != LeadTypes::Auto || p4) && (a != LeadTypes::Line || !p4));
    const kvtypes::Unit* deg = KVUnits::Degree.GetUnit();
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    if (a == LeadTypes::Helical && !p5) {
        leadInAngleInput->SetLockable(true);
        leadInPitchInput->SetVisible(k != 2);
        leadInPitchInput->SetLockable(k != 2);
    } else {
        leadInAngleInput->SetLockable(false);
        if (a == LeadTypes::Auto && !p4) {
            setInputValueQuietly(leadInAngleInput, 5.0, deg);
            leadInPitchInput->SetLocked(true);
        }
        leadInPitchInput->SetVisible(false);
        leadInPitchInput->SetLockable(false);
    }
    if (a == LeadTypes::Helical) {
        leadInConeAngleInput->SetVisible(!p4 && !p5 && k != 2);
    } else {
        setInputValueQuietly(leadInPitchInput, 1.0, mm);
        leadInAngleInput->SetLocked(true);
        setInputValueQuietly(leadInConeAngleInput, 0.0, deg);
        leadInConeAngleInput->SetVisible(false);
    }
    const bool helixShown = a == LeadTypes::Helical && !p4 && !p5 && k != 2;
    Show(leadInMaxDiameterGroup, helixShown);
    Show(leadInMinDiameterGroup, helixShown);
    auto presetPercent = [this](kvpf::NumericInputControl* input, double value) {
        input->SetLockable(true);
        setInputValueQuietly(input, value, input->GetUnit());
    };
    if (a != LeadTypes::Helical) {
        presetPercent(leadInMaxDiameterPercentInput, 80.0);
        presetPercent(leadInMinDiameterPercentInput, 50.0);
    } else if (p4) {
        presetPercent(leadInMaxDiameterPercentInput, 95.0);
        presetPercent(leadInMinDiameterPercentInput, 10.0);
    }
    const bool zigzagShown = a == LeadTypes::Zigzag && !p5 && k != 2;
    Show(leadInMaxLengthGroup, zigzagShown);
    Show(leadInMinLengthGroup, zigzagShown);
    if (a != LeadTypes::Zigzag) {
        presetPercent(leadInMaxLengthPercentInput, 80.0);
        presetPercent(leadInMinLengthPercentInput, 50.0);
    }
    Show(leadInWidthGroup, a == LeadTypes::Profile && !p5 && k != 2);
    if (a != LeadTypes::Profile) presetPercent(leadInWidthPercentInput, 80.0);
    // Only the mesh rough's cycloid takes the entry's length, arc radius and sweep, as it takes the exit's.
    Show(leadInLengthGroup, p5 && k == 1);
    Show(leadInArcRadiusGroup, p5 && k == 1);
    Show(leadInArcSweepInput, p5 && k == 1);

    // 8-10: the exit, the default heights, the common leads.
    leadOutFrame->SetVisible(leadInShown);
    Show(leadOutLengthGroup, p5 && k == 1);
    Show(leadOutArcRadiusGroup, p5 && k == 1);
    Show(leadOutArcSweepInput, p5 && k == 1);
    Show(leadHeightFrame, !(((k == 1 || k == 5) && m == 1) || p5 || k == 2));
    const bool commonShown = (k >= 2 && k <= 4) || ((k == 1 || k == 5) && m != 1 && !p5);
    Show(leadInCommonFrame, commonShown);
    Show(leadOutCommonFrame, commonShown);
    Show(activationExpander, commonShown);

    using A = Aux;
    updateCommonControls<LeadInShape>(leadInCommon, shapeGetter<LeadInShape>(&A::LeadInCommon));
    updateCommonControls<LeadOutShape>(leadOutCommon, shapeGetter<LeadOutShape>(&A::LeadOutCommon));
    updateCommonControls<LeadInShape>(firstLeadIn, shapeGetter<LeadInShape>(&A::FirstLeadIn));
    updateCommonControls<LeadOutShape>(lastLeadOut, shapeGetter<LeadOutShape>(&A::LastLeadOut));

    // 12-13: within a group and between groups.
    const bool withinHidden = inGroupLeaves || p4 || k == 4 || k == 6;
    Show(withinGroupLeadInFrame, !withinHidden);
    Show(withinGroupLeadOutFrame, !withinHidden);
    updateCommonControls<LeadInShape>(withinGroupLeadIn, shapeGetter<LeadInShape>(&A::WithinGroupLeadIn));
    updateCommonControls<LeadOutShape>(withinGroupLeadOut, shapeGetter<LeadOutShape>(&A::WithinGroupLeadOut));
    if (russian && k >= 3 && k <= 6) {
        withinGroupLeadInFrame->SetHeaderText(Caption(L"LeadIn"));
        withinGroupLeadOutFrame->SetHeaderText(Caption(L"LeadOut"));
    }
    const bool betweenGroupsHidden = outGroupLeaves || (k >= 3 && k <= 6);
    Show(betweenGroupsLeadInFrame, !betweenGroupsHidden);
    Show(betweenGroupsLeadOutFrame, !betweenGroupsHidden);
    updateCommonControls<LeadInShape>(betweenGroupsLeadIn, shapeGetter<LeadInShape>(&A::BetweenGroupsLeadIn));
    updateCommonControls<LeadOutShape>(betweenGroupsLeadOut, shapeGetter<LeadOutShape>(&A::BetweenGroupsLeadOut));
    Show(betweenGroupsFrame, !((k == 1 && m == 4) || (withinHidden && betweenGroupsHidden)));

    // 14: between layers.
    Show(betweenLayersLeadInFrame, !layerInGroupLeaves);
    Show(betweenLayersLeadOutFrame, !layerInGroupLeaves);
    updateCommonControls<LeadInShape>(betweenLayersLeadIn, shapeGetter<LeadInShape>(&A::BetweenLayersLeadIn));
    updateCommonControls<LeadOutShape>(betweenLayersLeadOut, shapeGetter<LeadOutShape>(&A::BetweenLayersLeadOut));
    auto betweenLayersTypeHints = [this] {
        SetTypeHint(betweenLayersLeadIn, TranslateKey(kLeadInOutKeys + L"BetweenLayersLeadInTypeSelect.Hint"));
        SetTypeHint(betweenLayersLeadOut, TranslateKey(kLeadInOutKeys + L"BetweenLayersLeadOutTypeSelect.Hint"));
    };
    if (m == 3 && k != 1) {
        SetCaptionKey(betweenLayersLeadInFrame, kLeadInOutKeys + L"BetweenLayersLeadInFrame.Label");
        SetCaptionKey(betweenLayersLeadOutFrame, kLeadInOutKeys + L"BetweenLayersLeadOutFrame.Label");
        betweenLayersTypeHints();
    } else if (k == 4 || (k == 1 && m == 4)) {
        if (russian) {
            SetCaption(betweenLayersLeadInFrame, Caption(L"WithinGroupLeadIn"));
            SetCaption(betweenLayersLeadOutFrame, Caption(L"WithinGroupLeadOut"));
            betweenLayersTypeHints();
        }
    } else if (m == 2 && k == 5) {
        if (russian) {
            SetCaption(betweenLayersLeadInFrame, Caption(layers < 2 ? L"LeadIn" : L"BetweenLayersGroupLeadIn"));
            SetCaption(betweenLayersLeadOutFrame, Caption(layers < 2 ? L"LeadOut" : L"BetweenLayersGroupLeadOut"));
            betweenLayersTypeHints();
        }
    } else {
        SetCaptionOf(betweenLayersLeadInFrame, p.BetweenLayersLeadIn);
        SetCaptionOf(betweenLayersLeadOutFrame, p.BetweenLayersLeadOut);
        SetTypeHint(betweenLayersLeadIn, p.BetweenLayersLeadInType.GetParameterDescriptor()->GetDescription());
        SetTypeHint(betweenLayersLeadOut, p.BetweenLayersLeadOutType.GetParameterDescriptor()->GetDescription());
    }

    // 15-17: between layers within a group, and the frame of both.
    const bool layersGroupHidden = layerOutGroupLeaves || (k == 1 && m == 3) || (k == 5 && (m != 2 || layers < 2));
    Show(betweenLayersGroupLeadInFrame, !layersGroupHidden);
    Show(betweenLayersGroupLeadOutFrame, !layersGroupHidden);
    updateCommonControls<LeadInShape>(betweenLayersGroupLeadIn, shapeGetter<LeadInShape>(&A::BetweenLayersGroupLeadIn));
    updateCommonControls<LeadOutShape>(betweenLayersGroupLeadOut, shapeGetter<LeadOutShape>(&A::BetweenLayersGroupLeadOut));
    bool layersFrameShown = !(k == 3 || (layerInGroupLeaves && layersGroupHidden));
    if (layersFrameShown && k == 1) layersFrameShown = m != 3;
    if (layersFrameShown && k == 2) layersFrameShown = m != 7 && !(m == 5 && (p1 || p2));
    Show(betweenLayersFrame, layersFrameShown);
    if (russian) {
        if ((k == 1 && m == 4) || k == 4) {
            SetCaption(betweenLayersGroupLeadInFrame, Caption(L"BetweenGroupsLeadIn"));
            SetCaption(betweenLayersGroupLeadOutFrame, Caption(L"BetweenGroupsLeadOut"));
            SetCaption(betweenLayersFrame, Caption(L"PassesAndLayersFrame"));
        } else {
            SetCaptionOf(betweenLayersGroupLeadInFrame, p.BetweenLayersGroupLeadIn);
            SetCaptionOf(betweenLayersGroupLeadOutFrame, p.BetweenLayersGroupLeadOut);
            SetCaption(betweenLayersFrame, TranslateKey(kMillingKeys + L"BetweenLayersFrame"),
                       TranslateKey(kMillingKeys + L"BetweenLayersFrame.Hint"));
        }
    }

    // 18-19: small and large areas.
    Show(smallAreaLeadInFrame, !smallAreaLeaves);
    Show(smallAreaLeadOutFrame, !smallAreaLeaves);
    updateCommonControls<LeadInShape>(smallAreaLeadIn, shapeGetter<LeadInShape>(&A::SmallAreaLeadIn));
    updateCommonControls<LeadOutShape>(smallAreaLeadOut, shapeGetter<LeadOutShape>(&A::SmallAreaLeadOut));
    auto smallAreaKeys = [this] {
        SetCaptionKey(smallAreaLeadInFrame, kLeadInOutKeys + L"SmallAreaLeadInFrame.Label");
        SetCaptionKey(smallAreaLeadOutFrame, kLeadInOutKeys + L"SmallAreaLeadOutFrame.Label");
    };
    auto smallAreaDescriptors = [&] {
        SetCaptionOf(smallAreaLeadInFrame, p.SmallAreaLeadIn);
        SetCaptionOf(smallAreaLeadOutFrame, p.SmallAreaLeadOut);
    };
    if (k == 3 || k == 5) {
        smallAreaKeys();
    } else if (k == 4 || k == 6) {
        smallAreaDescriptors();
    } else {
        if (m == 3)
            smallAreaKeys();
        else
            smallAreaDescriptors();
        SetTypeHint(smallAreaLeadIn, TranslateKey(kLeadInOutKeys + L"SmallAreaLeadInTypeSelect.Hint"));
        SetTypeHint(smallAreaLeadOut, TranslateKey(kLeadInOutKeys + L"SmallAreaLeadOutTypeSelect.Hint"));
    }
    const bool largeHidden = largeAreaLeaves || (k == 1 && m == 3) || k == 3 || k == 5;
    Show(largeAreaLeadInFrame, !largeHidden);
    Show(largeAreaLeadOutFrame, !largeHidden);
    updateCommonControls<LeadInShape>(largeAreaLeadIn, shapeGetter<LeadInShape>(&A::LargeAreaLeadIn));
    updateCommonControls<LeadOutShape>(largeAreaLeadOut, shapeGetter<LeadOutShape>(&A::LargeAreaLeadOut));
    Show(betweenAreasFrame, !(smallAreaLeaves && largeHidden));
}

void RoughLeadInOutMarkup::updatePriorityTypeItems(int row) {
    if (!leadInTypePriorityList || leadInTypePriorityList->GetEditorCount() == 0) return;
    auto* select = dynamic_cast<kvpf::SelectControl*>(leadInTypePriorityList->GetEditor(0));
    if (!select) return;
    for (const kvpf::SelectItem& item : std::vector<kvpf::SelectItem>(select->GetItems()))
        select->SetItemVisible(item.customId, true);
    LeadInOutGroup page = getLeadInOutAccessor();
    auto& priorities = page.Get()->LeadInTypePriorities;
    const int count = priorities.GetCount();
    std::optional<int> remembered;
    if (row != -1)
        if (auto entry = priorities.GetAt(row)) remembered = entry->Type.GetValue();
    bool repeated = false;
    for (int i = 0; i < count; ++i) {
        auto entry = priorities.GetAt(i);
        if (!entry) continue;
        const int type = entry->Type.GetValue();
        select->SetItemVisible(type, false);
        if (i != row && remembered && type == *remembered) repeated = true;
    }
    if (!repeated) return;
    for (const kvpf::SelectItem& item : select->GetItems()) {
        if (!item.visible) continue;
        const int unused = item.customId;
        select->SetItemVisible(unused, false);
        if (auto entry = priorities.GetAt(row)) entry->Type.SetValue(unused);
        if (priorityRows_) priorityRows_->Finish();
        return;
    }
}

}  // namespace Kavri::Cam::MW::UI::Milling
