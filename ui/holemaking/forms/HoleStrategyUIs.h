#pragma once
// The UI objects of the hole-making strategies: each makes the strategy's
// form of four header pages, always in the order Geometry (0), Strategy (1),
// AuxiliaryTransformation (2) and MachiningRegimes (3). The auxiliary page is
// a tab control of the start-and-end, entry-and-exit, lead-in-and-out and
// transition expanders with the movement-level expander below it.
//
// The drilling UI object builds the form for its four subclasses; each of
// those names its form and adds its own strategy's pages. Reaming builds its
// form on its own, and so does thread tapping.

#include "kavri/host/Modules.h"
#include "ui/framework/StrategyForm.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

// Adds one page of a hole form; the operations are called in header order,
// which is not the order they are declared in.
class BaseHoleDrillingUI {
public:
    virtual void AddGeometryTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) = 0;
    virtual void AddStrategyTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) = 0;
    virtual void AddMachiningRegimesTab(UI::StrategyForm& form,
                                        const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) = 0;
    virtual void AddAuxiliaryTransformationTab(UI::StrategyForm& form,
                                               const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) = 0;

protected:
    ~BaseHoleDrillingUI() = default;
};

class HoleDrillingUI : public Cam::UI::IStrategyUI, public BaseHoleDrillingUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
    virtual CString GetFormName() const;
    virtual CString GetLocalizationID() const;

    void AddGeometryTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;
    void AddStrategyTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;
    void AddMachiningRegimesTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;
    void AddAuxiliaryTransformationTab(UI::StrategyForm& form,
                                       const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;
};

#define KAVRI_HOLE_FORM_UI(Name)                                                                                         \
    class Name : public HoleDrillingUI {                                                                                 \
    public:                                                                                                              \
        CString GetFormName() const override;                                                                            \
        void AddGeometryTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override; \
        void AddStrategyTab(UI::StrategyForm& form, const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override; \
        void AddMachiningRegimesTab(UI::StrategyForm& form,                                                              \
                                    const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;             \
        void AddAuxiliaryTransformationTab(UI::StrategyForm& form,                                                       \
                                           const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) override;      \
    }

KAVRI_HOLE_FORM_UI(HoleCenteringUI);
KAVRI_HOLE_FORM_UI(HoleCounterboreUI);
KAVRI_HOLE_FORM_UI(HoleCountersinkUI);
KAVRI_HOLE_FORM_UI(HoleThreadMillingUI);
#undef KAVRI_HOLE_FORM_UI

class HoleReamingUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

// Thread tapping names its form on its own and keeps the drilling form's
// localization id; its pages are those of the other hole forms.
class HoleThreadTappingUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) override;
};

}  // namespace Kavri::Cam::MW::HoleMaking
