#pragma once
// Internal to the lead-in and lead-out page: the sixteen lead situations in
// page order with the getters of their shape parameters, and the numbers the
// page compares.

#include "ui/framework/FormConstants.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {

namespace LeadTypes {
inline constexpr int Auto = 0;
inline constexpr int Line = 1;
inline constexpr int Arc = 2;
inline constexpr int Helical = 3;
inline constexpr int Zigzag = 4;
inline constexpr int Profile = 5;
inline constexpr int User = 6;
inline constexpr int Common = 10;
}  // namespace LeadTypes

// Two numbers differ for the page when they are 1e-8 or more apart.
inline bool Differs(double a, double b) { return std::fabs(a - b) >= 1e-8; }

using Aux = MW::Milling::AuxiliaryLeadInOutParametersAccessor;

inline void Show(kvpf::BaseControl* control, bool visible) {
    if (control) control->SetVisible(visible);
}

// Lockable with lock appearance and behaviour 2: in use exactly while locked.
inline void MakeChoice(kvpf::BaseControl* control, bool locked) {
    control->SetLockable(true);
    control->SetLockAppearance(kLockAppearance);
    control->SetLockBehavior(kLockEnables);
    control->SetLocked(locked);
}

template <class A>
ShapeGetter<A> RoughLeadInOutMarkup::shapeGetter(
    AggregateParameterAccessorT<A> MW::Milling::AuxiliaryLeadInOutParametersAccessor::*member) {
    return [this, member] {
        LeadInOutGroup page = getLeadInOutAccessor();
        return AggregateParameterAccessorT<A>((*page.Get()).*member);
    };
}

template <class F>
void RoughLeadInOutMarkup::forEachGroup(F&& f) {
    using Aux = MW::Milling::AuxiliaryLeadInOutParametersAccessor;
    f(leadInCommon, shapeGetter<LeadInShape>(&Aux::LeadInCommon));
    f(leadOutCommon, shapeGetter<LeadOutShape>(&Aux::LeadOutCommon));
    f(firstLeadIn, shapeGetter<LeadInShape>(&Aux::FirstLeadIn));
    f(lastLeadOut, shapeGetter<LeadOutShape>(&Aux::LastLeadOut));
    f(withinGroupLeadIn, shapeGetter<LeadInShape>(&Aux::WithinGroupLeadIn));
    f(withinGroupLeadOut, shapeGetter<LeadOutShape>(&Aux::WithinGroupLeadOut));
    f(betweenGroupsLeadIn, shapeGetter<LeadInShape>(&Aux::BetweenGroupsLeadIn));
    f(betweenGroupsLeadOut, shapeGetter<LeadOutShape>(&Aux::BetweenGroupsLeadOut));
    f(betweenLayersLeadIn, shapeGetter<LeadInShape>(&Aux::BetweenLayersLeadIn));
    f(betweenLayersLeadOut, shapeGetter<LeadOutShape>(&Aux::BetweenLayersLeadOut));
    f(betweenLayersGroupLeadIn, shapeGetter<LeadInShape>(&Aux::BetweenLayersGroupLeadIn));
    f(betweenLayersGroupLeadOut, shapeGetter<LeadOutShape>(&Aux::BetweenLayersGroupLeadOut));
    f(smallAreaLeadIn, shapeGetter<LeadInShape>(&Aux::SmallAreaLeadIn));
    f(smallAreaLeadOut, shapeGetter<LeadOutShape>(&Aux::SmallAreaLeadOut));
    f(largeAreaLeadIn, shapeGetter<LeadInShape>(&Aux::LargeAreaLeadIn));
    f(largeAreaLeadOut, shapeGetter<LeadOutShape>(&Aux::LargeAreaLeadOut));
}

}  // namespace Kavri::Cam::MW::UI::Milling
