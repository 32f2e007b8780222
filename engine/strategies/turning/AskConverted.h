#pragma once

// What the calculation answers of a turning machining as its converter hands
// it over, for a validator to give the refusals and reports generating gives.

#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <exception>
#include <optional>
#include <utility>

namespace Kavri::Cam::MW::Turning {

// `ask` of the converted kernel object; nothing where the conversion refuses
// (its reason in `refusal`, where given) or throws (generating reports that
// itself).
template <class Converter, class Ask>
auto AskConverted(Machining& machining, Ask ask, CString* refusal = nullptr)
    -> std::optional<decltype(ask(std::declval<const mwGeoLib&>()))> {
    try {
        ToolPathTaskContext context(machining);
        mwGeoLib geo;
        CString reason;
        if (!Converter::ConvertOptions(context, geo, reason)) {
            if (refusal) *refusal = reason;
            return std::nullopt;
        }
        return ask(geo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kavri::Cam::MW::Turning
