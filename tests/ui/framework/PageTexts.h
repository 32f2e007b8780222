#pragma once
// What the page tests compare a control's texts and icons with: the text as
// UTF-8, the translation of a catalogue key, a button's resource icon.

#include "kavri/forms/Controls.h"
#include "ui/framework/FormBuilding.h"

#include <string>

namespace Kavri::Testing::PageTexts {

inline std::string Text(const CString& text) { return text.ToUtf8(); }
inline std::string Key(const wchar_t* key) { return Text(Cam::MW::UI::TranslateKey(key)); }
inline int IconOf(const kvpf::ButtonControl* button) { return button->GetIcon().GetResourceIcon(); }

}  // namespace Kavri::Testing::PageTexts
