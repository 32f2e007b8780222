#include "engine/framework/IValidator.h"

#include "kavri/host/Text.h"

namespace Kavri::Cam::MW {

bool IValidator::CommonValidate(Auxiliary::BaseValidityChecker& checker) const {
    // Each text is translated before its test, also when the test passes.
    CString text = Kavri::I18n::Translate(L"KavriCAM:MW.IValidator.Error.ProcessingNotSet");
    checker.ExpectTrue(context_.GetMachining() != nullptr, text, CString());
    text = Kavri::I18n::Translate(L"KavriCAM:MW.IValidator.Error.DocumentNotSet");
    checker.ExpectTrue(context_.GetDocument() != nullptr, text, CString());
    text = Kavri::I18n::Translate(L"KavriCAM:MW.IValidator.Error.InstrumentNotSet");
    checker.ExpectTrue(context_.GetTool() != nullptr, text, CString());
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW
