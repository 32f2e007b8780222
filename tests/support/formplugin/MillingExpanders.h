#pragma once
// The milling auxiliary pages of a plunge machining for the sample plug-in
// and the tests of tests/ui/milling: the strategy's own expanders, and
// test-only ones whose strategy variant a test steers.
//
// The answers a test may want to steer (strategy kind, scheme, pass form,
// number of passes) come from MillingAnswers; by default they are the plunge
// strategy's own.

#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/expanders/MillingExpanders.h"

#include <functional>
#include <optional>

namespace Kavri::Testing::FormPlugin {

using PlungeStrategy = Cam::MW::Plunge::PlungeStrategy;
using Cam::MW::Milling::PlungeEntryExitExpander;
using Cam::MW::Milling::PlungeLeadInOutExpander;
using Cam::MW::Milling::PlungeMovementLevelExpander;
using Cam::MW::Milling::PlungeTransitionExpander;
using Cam::MW::Plunge::PlungeStartEndExpander;

// What the milling expanders say of the strategy variant: kind (K), scheme
// (S), pass form (P) and number of passes (N). Each is a function of the
// machining so that a test can answer from the parameters or fix a value.
struct MillingAnswers {
    std::function<int(Cam::Machining&)> kind;
    std::function<int(Cam::Machining&)> scheme;
    std::function<std::optional<int>(Cam::Machining&)> passForm;
    std::function<std::optional<int>(Cam::Machining&)> numberOfPasses;

    // The plunge strategy's answers: kind 6; scheme 1 for Strategy 0, 2 for
    // 1, else 0; the strategy's pass form; no number of passes.
    static MillingAnswers Plunge();
    // The answers the steered expanders of a process use (tests replace them).
    static MillingAnswers& Current();
};

inline MillingAnswers MillingAnswers::Plunge() {
    using Traits = Cam::MW::UI::Milling::MillingPageTraits<PlungeStrategy>;
    MillingAnswers answers;
    answers.kind = [](Cam::Machining&) { return Traits::kKind; };
    answers.scheme = [](Cam::Machining& machining) {
        Traits::Root root(&machining.GetParameters());
        return Traits::Scheme(root);
    };
    answers.passForm = [](Cam::Machining& machining) {
        Traits::Root root(&machining.GetParameters());
        return Traits::PassForm(root);
    };
    answers.numberOfPasses = [](Cam::Machining& machining) {
        Traits::Root root(&machining.GetParameters());
        return Traits::NumberOfPasses(root);
    };
    return answers;
}

inline MillingAnswers& MillingAnswers::Current() {
    static MillingAnswers answers = Plunge();
    return answers;
}

// A plunge page E whose strategy variant MillingAnswers::Current() gives.
template <class E>
class Steered : public E {
public:
    using E::E;
    int getStrategyKind() override { return MillingAnswers::Current().kind(machining()); }
    int getStrategyScheme() override { return MillingAnswers::Current().scheme(machining()); }
    std::optional<int> getPassForm() override { return MillingAnswers::Current().passForm(machining()); }
    std::optional<int> getNumberOfPasses() override { return MillingAnswers::Current().numberOfPasses(machining()); }

private:
    Cam::Machining& machining() const { return *this->GetContext()->GetMachining(); }
};

using SteeredLeadInOutExpander = Steered<PlungeLeadInOutExpander>;

// The transitions page also hides the items of the steered kind.
class SteeredTransitionExpander : public Steered<PlungeTransitionExpander> {
public:
    using Steered::Steered;
    void hideUnsupportedItems() override { hideUnsupportedItemsOf(getStrategyKind()); }
};

}  // namespace Kavri::Testing::FormPlugin
