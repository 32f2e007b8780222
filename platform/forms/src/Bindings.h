#pragma once
// Bindings of controls to parameters (made by the form builder and the list
// model). A binding keeps its own copy of the accessor: the accessor a page
// passes may be a temporary.

#include "kavri/forms/Controls.h"
#include "kavri/forms/ListControl.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>
#include <memory>
#include <string>

class CKvw32Doc;

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::UI {

class ParameterBinding : public kvpf::IControlBinding {
public:
    ParameterBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names)
        : accessor_(std::move(accessor)), path_(std::move(path)), names_(std::move(names)) {}

    ParameterFullId GetFullParameterId() const override { return path_; }
    const BaseParameterAccessor& GetAccessor() const override { return *accessor_; }
    // "Group/Member" by system names.
    const std::string& GetNames() const { return names_; }
    // Called after each write (a list refreshes its row).
    void SetAfterStore(std::function<void()> callback) { afterStore_ = std::move(callback); }
    // The machining whose strategy works out the values taken from source.
    void SetMachining(Machining* machining) { machining_ = machining; }

protected:
    // The value the strategy works out for a parameter taken from source or
    // derived from others, as every other reader gets it; null when the
    // parameter's held value is the one used.
    std::unique_ptr<BaseValue> UsedSourceValue() const;
    // The unit the strategy means the number in where it is not the value's
    // own (a tap's feed per turn), its length named as `length`; empty otherwise.
    CString UsedUnitText(const kvtypes::Unit* length) const;
    // The document the machining belongs to; null without one.
    const CKvw32Doc* Document() const;

    void Stored() {
        if (afterStore_) afterStore_();
    }
    std::shared_ptr<BaseParameterAccessor> accessor_;

private:
    ParameterFullId path_;
    std::string names_;
    std::function<void()> afterStore_;
    Machining* machining_ = nullptr;
};

// A number or an integer in a numeric input; with a value source the value
// may be taken from the source (lock buttons "FromSource" and "Fixed").
class NumericBinding : public ParameterBinding {
public:
    NumericBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names,
                   std::function<DoubleValue()> source);
    void Store(kvpf::BaseControl& control) override;
    void Load(kvpf::BaseControl& control) override;
    bool HasSource() const { return static_cast<bool>(source_); }
    // The lock buttons: the parameter takes the source's value, or keeps its value as fixed.
    void TakeFromSource(kvpf::NumericInputControl& input);
    void Fix(kvpf::NumericInputControl& input);
    bool IsFromSource() const;
    // A parameter holding a plain number that means a quantity in `unit` (a
    // tolerance in millimetres): shown as such a quantity would be, and a
    // typed number goes back as a plain number in `unit`.
    void SetPlainNumberUnit(const kvtypes::Unit* unit) { plainUnit_ = unit; }

private:
    bool IsInteger() const;
    std::function<DoubleValue()> source_;
    const kvtypes::Unit* plainUnit_ = nullptr;
};

class SelectBinding : public ParameterBinding {
public:
    SelectBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names,
                  std::function<int()> source);
    void Store(kvpf::BaseControl& control) override;
    void Load(kvpf::BaseControl& control) override;
    bool HasSource() const { return static_cast<bool>(source_); }
    // The fix button: switches between fixed and taken from the source.
    void ToggleSource(kvpf::SelectControl& select);

private:
    std::function<int()> source_;
};

class ToggleBinding : public ParameterBinding {
public:
    using ParameterBinding::ParameterBinding;
    void Store(kvpf::BaseControl& control) override;
    void Load(kvpf::BaseControl& control) override;
};

class ColorBinding : public ParameterBinding {
public:
    using ParameterBinding::ParameterBinding;
    void Store(kvpf::BaseControl& control) override;
    void Load(kvpf::BaseControl& control) override;
};

// One model reference, or a list of them.
class ObjectSelectBinding : public ParameterBinding {
public:
    ObjectSelectBinding(std::shared_ptr<BaseParameterAccessor> accessor, ParameterFullId path, std::string names,
                        CKvw32Doc* document, bool list);
    void Store(kvpf::BaseControl& control) override;
    void Load(kvpf::BaseControl& control) override;

private:
    CKvw32Doc* document_;
    bool list_;
};

// A text parameter shown in a static text (list editors of text members).
class TextBinding : public ParameterBinding {
public:
    using ParameterBinding::ParameterBinding;
    void Store(kvpf::BaseControl&) override {}
    void Load(kvpf::BaseControl& control) override;
};

// An accessor of the parameter's kind over `parameters` (null for a kind no
// control binds).
std::shared_ptr<BaseParameterAccessor> MakeAccessor(Parameters* parameters, const std::shared_ptr<ParameterDescriptor>& descriptor);

// The text a list cell shows for a value.
CString CellText(const BaseValue* value, const ParameterDescriptor& descriptor, CKvw32Doc* document);

}  // namespace Kavri::Cam::UI
