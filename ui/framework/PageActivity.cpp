#include "ui/framework/PageActivity.h"

namespace Kavri::Cam::MW::UI {

void FollowPageActivity(Cam::UI::BaseStrategyForm* form, kvpf::BaseControl* control, std::function<int()> headerPage,
                        std::function<void(bool)> setActive) {
    if (!form || !control) return;
    kvpf::BaseControl* child = control;
    kvpf::TabControl* tab = nullptr;
    for (kvpf::BaseControl* parent = child->GetParent(); parent; child = parent, parent = parent->GetParent())
        if ((tab = dynamic_cast<kvpf::TabControl*>(parent))) break;
    const int own = tab ? child->IndexInParent() : -1;
    if (tab && own != -1) {
        tab->OnIndexChanged() += [setActive, tab, own](int) { setActive(tab->GetCurrentTab() == own); };
        form->OnHeaderSelectIndexChangedEvent() += [setActive, headerPage, tab, own](int, const Cam::UI::IHeaderSelectItem* item) {
            if (item) setActive(item->GetPageIndex() == headerPage() && tab->GetCurrentTab() == own);
        };
        return;
    }
    form->OnHeaderSelectIndexChangedEvent() += [setActive, headerPage](int, const Cam::UI::IHeaderSelectItem* item) {
        if (item) setActive(item->GetPageIndex() == headerPage());
    };
}

}  // namespace Kavri::Cam::MW::UI
