#pragma once
// Tools made by logic name with parameter values set by name, for the tests
// that need a tool of their own.

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Kavri::Cam::MW::Testing {

// Sets the tool's parameter of the name: a number in the parameter's own unit
// (millimetres, degrees), or for Bool and Int parameters 0/1 and whole numbers.
inline void SetToolValue(Tool& tool, const wchar_t* name, double value) {
    Parameters& parameters = tool.GetParameters();
    auto descriptor = parameters.GetType()->FindDescriptorByName(name);
    if (!descriptor) throw std::logic_error("the tool has no parameter of that name");
    const BaseValue* current = parameters.GetValueOrDefaultSafe(*descriptor);
    if (current && current->AsDouble())
        DoubleParameterAccessor(&parameters, descriptor).SetValue(value);
    else if (current && current->GetKind() == ValueKind::Bool)
        BoolParameterAccessor(&parameters, descriptor).SetValue(value != 0);
    else
        IntParameterAccessor(&parameters, descriptor).SetValue(static_cast<int>(value));
}

// A tool of the named logic ("CylinderMill" ...) with the values given by
// parameter name, as SetToolValue takes them.
inline std::unique_ptr<Tool> MakeTool(const wchar_t* logic,
                                      std::initializer_list<std::pair<const wchar_t*, double>> values = {}) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(Tools2::GetDefaultToolLogicFactory().Create(CString(logic)));
    if (!tool->GetLogic()) throw std::logic_error("no tool logic of that name");
    for (const auto& [name, value] : values) SetToolValue(*tool, name, value);
    return tool;
}

}  // namespace Kavri::Cam::MW::Testing
