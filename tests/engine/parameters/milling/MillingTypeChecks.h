#pragma once
// Helpers of the milling type tables: value lists, texts
// that outlive a table, the check of a type's value-list domains and of the
// members a group takes over from its base.

#include "TypeTableCheck.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW::Testing {

inline const ValueList kPointSymbols{{0, L"Circle"}, {1, L"Square"}, {2, L"Triangle"}, {3, L"Star"},
                                     {4, L"Plus"},   {5, L"Cross"},  {6, L"Cube"},     {7, L"Tetrahedron"}};
inline const ValueList kMovementSequences{{0, L"XYZ"}, {1, L"XY_Z"}, {2, L"Z_XY"}};

// A text kept for the life of the test program (tables hold plain pointers).
const wchar_t* Text(std::wstring text);

// Expects every value list of the type to lie in the domain its list name
// maps to, each value's text being the key domain + "." + list + "." + value
// (no catalogue is loaded, so a text is its key).
void ExpectValueListDomains(const std::shared_ptr<const ParametersType>& type,
                            const std::map<std::wstring, std::wstring>& domainOfList);

// The type with only the descriptors from `first` on, so that a table lists
// a group's own members after the taken-over ones.
std::shared_ptr<const ParametersType> OwnPart(const std::shared_ptr<const ParametersType>& type, size_t first);

// The first descriptors are copies of the base type's, in its order.
void ExpectTakesOver(const std::shared_ptr<const ParametersType>& type, const std::shared_ptr<const ParametersType>& base);

}  // namespace Kavri::Cam::MW::Testing
