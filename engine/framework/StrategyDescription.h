#pragma once
// The information record a strategy gives the host, from its parts.

#include "kavri/host/Strategy.h"

#include <initializer_list>

namespace Kavri::Cam::MW {

// The record with the strategy's identifier and category, the texts of its
// name and description keys, its icon and the tool kinds it prefers, in order.
StrategyInfo DescribeStrategy(const UniqueIdentifier& uid, StrategyType category, const wchar_t* nameKey,
                              const wchar_t* descriptionKey, const wchar_t* iconPath,
                              std::initializer_list<UniqueIdentifier> preferredTools);

}  // namespace Kavri::Cam::MW
