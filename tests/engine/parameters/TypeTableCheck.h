#pragma once
// Checks a built parameter type against an expected table of its parameters:
// identifier, version, order, kinds, defaults, units, from-source marks,
// value lists, model-type filters and nested types.

#include "engine/parameters/ParameterTypeBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW::Testing {

// A value list (integer, name) and the kinds as the tables write them.
using ValueList = std::vector<std::pair<int, const wchar_t*>>;

inline constexpr ParamKind kBool = ParamKind::Bool;
inline constexpr ParamKind kInt = ParamKind::Int;
inline constexpr ParamKind kEnum = ParamKind::Enum;
inline constexpr ParamKind kDouble = ParamKind::Double;
inline constexpr ParamKind kModelRef = ParamKind::ModelRef;
inline constexpr ParamKind kGroup = ParamKind::Aggregate;
inline constexpr ParamKind kList = ParamKind::Collection;

struct ExpectedParam {
    const wchar_t* name;
    ParamKind kind;
    const wchar_t* id;
    double number = 0.0;            // Bool (0/1), Int, Enum and Double defaults
    const wchar_t* unit = nullptr;  // unit id ("mm", "deg" ...) or none
    bool fromSource = false;
    const wchar_t* text = L"";      // String default
    // Enum: the values offered, in order (integer, name), and the list's name.
    const wchar_t* enumName = nullptr;
    std::vector<std::pair<int, const wchar_t*>> enumValues = {};
    std::vector<int> modelTypes = {};
    ParametersTypeGetter nestedType = nullptr;  // nested default's type or list item type
    bool hasHint = true;
    const wchar_t* key = nullptr;  // display-name key; default: group key prefix + name
};

struct ExpectedType {
    const wchar_t* typeId;
    uint32_t version;
    const wchar_t* keyPrefix;  // for example "KavriCAM:MW.Parameters.AuxiliaryApproachRetract."
    const wchar_t* typeNameKey;
    std::vector<ExpectedParam> params;  // the whole type, taken-over parameters included
};

// Expects `type` to match; every mismatch is reported with the parameter's name.
void ExpectTypeMatches(const std::shared_ptr<const ParametersType>& type, const ExpectedType& expected);

}  // namespace Kavri::Cam::MW::Testing
