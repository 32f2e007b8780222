#pragma once

// What the calculation answers of a turning machining as its converter hands
// it over, for a validator to give the refusals and reports generating gives.

#include "engine/strategies/turning/TurningStockBefore.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace Kavri::Cam::MW::Turning {

// `ask` of the converted kernel object; nothing where the conversion refuses
// (its reason in `refusal`, where given) or throws (generating reports that
// itself). The machining is converted once for all its checks' questions.
template <class Ask>
auto AskConverted(Machining& machining, Ask ask, CString* refusal = nullptr)
    -> std::optional<decltype(ask(std::declval<const mwGeoLib&>()))> {
    try {
        const std::shared_ptr<const CheckedConversion> conversion = ConvertForChecks(machining);
        if (!conversion->converted) {
            if (refusal) *refusal = conversion->reason;
            return std::nullopt;
        }
        return ask(conversion->geo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kavri::Cam::MW::Turning
