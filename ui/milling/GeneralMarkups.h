#pragma once
// What the milling auxiliary pages need to know of a milling strategy beyond
// its parameter tree, and the base every milling expander shares: the edited
// machining, its model objects and the answers of default-value getters.
//
// A strategy's pages answer from MillingPageTraits<S>:
//   kKind                         strategy kind (1 rough ... 6 plunge)
//   LevelDefaultGetter            the strategy's own default-value getter
//   kStartEndInherited            the start-and-end page shows inherited points
//   kHidesAutoEntryExit           the strategy offers no automatic entry or exit
//   Scheme(Root&)                 pass scheme code (0 when the strategy has none)
//   PassForm(Root&)               pass form, or nothing
//   NumberOfPasses(Root&)         pass count, or nothing
//   WorkingGapVisible(Root&)      the movement level's working gap applies

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "ui/framework/GeneralFormMarkup.h"
#include "ui/milling/MillingFormTraits.h"

#include <memory>
#include <optional>

class CKvw32Doc;

namespace Kavri::Cam::MW::UI::Milling {

template <class S>
struct MillingPageTraits;

// The scheme code of a two-valued "rough or profile" mode: 0 -> 1, 1 -> 2.
inline int RoughOrProfileScheme(int mode) { return mode == 0 ? 1 : mode == 1 ? 2 : 0; }

template <>
struct MillingPageTraits<Plunge::PlungeStrategy> {
    using Root = Plunge::PlungeParametersAccessor;
    using LevelDefaultGetter = Plunge::PlungeDefaultGetter;
    static constexpr int kKind = 6;
    static constexpr bool kStartEndInherited = false;
    static constexpr bool kHidesAutoEntryExit = true;
    static int Scheme(Root& r) { return RoughOrProfileScheme(r.Strategy->Strategy.GetValue()); }
    static std::optional<int> PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static std::optional<int> NumberOfPasses(Root&) { return std::nullopt; }
    static bool WorkingGapVisible(Root& r) { return r.Strategy->Strategy.GetValue() == 0; }
};

template <>
struct MillingPageTraits<TriangleBased::ConstantCuspStrategy> {
    using Root = TriangleBased::ConstantCuspParametersAccessor;
    using LevelDefaultGetter = TriangleBased::ConstantCuspDefaultGetter;
    static constexpr int kKind = 2;
    static constexpr bool kStartEndInherited = false;
    static constexpr bool kHidesAutoEntryExit = false;
    // Mesh 0 -> 5, UV curves 1 -> 6, angles 2 -> 7.
    static int Scheme(Root& r) {
        const int geometry = r.Geometry->MachiningGeometry.GetValue();
        return geometry >= 0 && geometry <= 2 ? geometry + 5 : 0;
    }
    static std::optional<int> PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static std::optional<int> NumberOfPasses(Root& r) { return r.Strategy->MultiPassesNumber.GetValue(); }
    static bool WorkingGapVisible(Root&) { return false; }
};

template <>
struct MillingPageTraits<TriangleBased::RoughStrategy> {
    using Root = TriangleBased::RoughParametersAccessor;
    using LevelDefaultGetter = TriangleBased::RoughDefaultGetter;
    static constexpr int kKind = 1;
    static constexpr bool kStartEndInherited = true;
    static constexpr bool kHidesAutoEntryExit = false;
    // Rough 0 -> 1, constant Z 1 -> 2, flatlands 2 -> 3, complex 3 -> 4.
    static int Scheme(Root& r) {
        const int strategies = r.Strategy->Strategies.GetValue();
        return strategies >= 0 && strategies <= 3 ? strategies + 1 : 0;
    }
    static std::optional<int> PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static std::optional<int> NumberOfPasses(Root&) { return std::nullopt; }
    static bool WorkingGapVisible(Root& r) { return r.Strategy->Strategies.GetValue() == 0; }
};

template <>
struct MillingPageTraits<Wireframe::FaceStrategy> {
    using Root = Wireframe::FaceParametersAccessor;
    using LevelDefaultGetter = Wireframe::WireframeFaceDefaultGetter;
    static constexpr int kKind = 3;
    static constexpr bool kStartEndInherited = false;
    static constexpr bool kHidesAutoEntryExit = true;
    static int Scheme(Root&) { return 0; }
    static std::optional<int> PassForm(Root&) { return std::nullopt; }
    static std::optional<int> NumberOfPasses(Root&) { return std::nullopt; }
    static bool WorkingGapVisible(Root&) { return false; }
};

template <>
struct MillingPageTraits<Wireframe::ThreeAxisProfileStrategy> {
    using Root = Wireframe::ThreeAxisProfileParametersAccessor;
    using LevelDefaultGetter = Wireframe::ThreeAxisProfileDefaultGetter;
    static constexpr int kKind = 4;
    static constexpr bool kStartEndInherited = false;
    static constexpr bool kHidesAutoEntryExit = true;
    static int Scheme(Root&) { return 0; }
    static std::optional<int> PassForm(Root&) { return std::nullopt; }
    static std::optional<int> NumberOfPasses(Root& r) { return r.Strategy->MultiPassesNumber.GetValue(); }
    static bool WorkingGapVisible(Root&) { return false; }
};

template <>
struct MillingPageTraits<Wireframe::TwoAxisProfileStrategy> {
    using Root = Wireframe::TwoAxisProfileParametersAccessor;
    using LevelDefaultGetter = Wireframe::TwoAxisProfileDefaultGetter;
    static constexpr int kKind = 5;
    static constexpr bool kStartEndInherited = false;
    static constexpr bool kHidesAutoEntryExit = true;
    static int Scheme(Root& r) { return RoughOrProfileScheme(r.Strategy->StrategyType.GetValue()); }
    static std::optional<int> PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static std::optional<int> NumberOfPasses(Root& r) { return r.Strategy->NumOfPasses.GetValue(); }
    static bool WorkingGapVisible(Root& r) { return r.Strategy->StrategyType.GetValue() == 0; }
};

// A default getter's answer for the parameter as a number with unit; nothing
// when the getter has no answer or answers with another kind of value.
inline std::optional<DoubleValue> DoubleAnswer(DefaultValueGetter& getter, BaseParameterAccessor parameter) {
    const VariantValue answer = getter(std::move(parameter));
    if (!answer.IsValid() || !answer.HoldsDouble()) return std::nullopt;
    return answer.AsDoubleValue();
}

// The base of the five milling page templates: the markup M on a tab of the
// strategy S, with what every page reads of the edited machining.
template <class S, class M>
class GeneralMillingMarkup : public TGeneralFormMarkup<S, M> {
public:
    using Base = TGeneralFormMarkup<S, M>;
    using ParametersAccessor = typename Base::ParametersAccessor;
    using PageTraits = MillingPageTraits<S>;
    using Base::Base;

    // A change of the form's model refreshes the page once.
    void UpdateModel() override {
        M::updateMarkupModel();
        M::updateMarkupDialog();
    }

protected:
    Machining& machining() const { return *this->GetContext()->GetMachining(); }
    DirectGeometryAccessor geometry() const { return DirectGeometryAccessor(&machining().GetGeometrySet()); }
    CKvw32Doc* document() const { return this->GetContext()->GetDocument(); }
    // The auxiliary-transformation group of a top-level accessor.
    static auto& auxiliary(ParametersAccessor& p) { return MW::Milling::MillingStrategyTraits<S>::AuxiliaryTransformation(p); }

    int strategyKind() const { return PageTraits::kKind; }
    int strategyScheme() const {
        ParametersAccessor p = this->GetParametersAccessor();
        return PageTraits::Scheme(p);
    }
    std::optional<int> passForm() const {
        ParametersAccessor p = this->GetParametersAccessor();
        return PageTraits::PassForm(p);
    }
    std::optional<int> numberOfPasses() const {
        ParametersAccessor p = this->GetParametersAccessor();
        return PageTraits::NumberOfPasses(p);
    }
    DoubleValue toolDiameter() const { return ConverterFunctions::GetMillingToolDiameter(&machining()); }
};

}  // namespace Kavri::Cam::MW::UI::Milling
