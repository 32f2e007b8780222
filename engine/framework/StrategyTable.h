#pragma once
// The engine's strategies: identifier, command number and class of each, in
// the order the factory offers them to the host. This table is the one place
// these values live; strategy classes take their UID from it.

#include "kavri/host/Strategy.h"
#include "kavri/host/UniqueIdentifier.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace Kavri::Cam::MW {

namespace Detail {
consteval uint8_t HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<uint8_t>(c - L'0');
    if (c >= L'A' && c <= L'F') return static_cast<uint8_t>(c - L'A' + 10);
    if (c >= L'a' && c <= L'f') return static_cast<uint8_t>(c - L'a' + 10);
    throw std::invalid_argument("not a hexadecimal digit");
}

consteval uint8_t HexByte(std::wstring_view text, size_t at) {
    return static_cast<uint8_t>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
}
}  // namespace Detail

// An identifier from its GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// checked and converted to the Windows GUID byte layout at compile time.
consteval UniqueIdentifier Uid(std::wstring_view text) {
    if (text.size() != 38 || text[0] != L'{' || text[37] != L'}' || text[9] != L'-' || text[14] != L'-' ||
        text[19] != L'-' || text[24] != L'-')
        throw std::invalid_argument("identifier text must read {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
    UniqueIdentifier id;
    // First group little-endian 32-bit, second and third little-endian 16-bit.
    for (size_t i = 0; i < 4; ++i) id.bytes[i] = Detail::HexByte(text, 1 + 2 * (3 - i));
    for (size_t i = 0; i < 2; ++i) id.bytes[4 + i] = Detail::HexByte(text, 10 + 2 * (1 - i));
    for (size_t i = 0; i < 2; ++i) id.bytes[6 + i] = Detail::HexByte(text, 15 + 2 * (1 - i));
    // The last 16 digits as 8 bytes in text order.
    constexpr size_t kLast[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) id.bytes[8 + i] = Detail::HexByte(text, kLast[i]);
    return id;
}

namespace StrategyIds {
inline constexpr UniqueIdentifier TriangleBasedRough = Uid(L"{6FC33699-69FB-4C42-9E21-BBD2BD67E909}");
inline constexpr UniqueIdentifier TriangleBasedConstantCusp = Uid(L"{B7007174-9868-47C4-B90A-CBC53E2B0BEE}");
inline constexpr UniqueIdentifier WireframeTwoAxisProfile = Uid(L"{F85674DA-7CB1-4186-99B9-F443D38D9500}");
inline constexpr UniqueIdentifier WireframeThreeAxisProfile = Uid(L"{6DF86137-C518-472F-9948-1036EC642FF7}");
inline constexpr UniqueIdentifier TurningRough = Uid(L"{19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB}");
inline constexpr UniqueIdentifier Plunge = Uid(L"{276F80A4-B315-4EA0-895F-AACD15739C6F}");
inline constexpr UniqueIdentifier TurningProfile = Uid(L"{1FC6309F-143E-4262-AB29-FF2005268126}");
inline constexpr UniqueIdentifier TurningFace = Uid(L"{32E72793-7EEB-4888-BB91-A6005915BE02}");
inline constexpr UniqueIdentifier HoleDrilling = Uid(L"{062FBE67-1E47-4A9E-A8B9-13FDEABA92A8}");
inline constexpr UniqueIdentifier HoleCentering = Uid(L"{E1F90319-24FD-4997-B53C-CC09075C6F14}");
inline constexpr UniqueIdentifier HoleReaming = Uid(L"{9E1594C6-9FE3-4936-922B-9635C169B2AF}");
inline constexpr UniqueIdentifier HoleCountersink = Uid(L"{855262F5-F828-4F87-8CB7-1F2A382E976C}");
inline constexpr UniqueIdentifier HoleCounterbore = Uid(L"{B7A3EBF9-5523-47EF-9638-6E7255C7BCB8}");
inline constexpr UniqueIdentifier HoleThreadTapping = Uid(L"{6CB6672B-5366-4B85-831C-2BE5549D9BB6}");
inline constexpr UniqueIdentifier HoleThreadMilling = Uid(L"{8E7F2C05-D323-4719-9DF0-957030DAABE7}");
inline constexpr UniqueIdentifier TurningCutOff = Uid(L"{4D2E29A6-13D2-4F3E-8193-7A4983C0980E}");
inline constexpr UniqueIdentifier TurningGroove = Uid(L"{DC547BD5-C2D7-4C46-BBA0-38429396A8E9}");
inline constexpr UniqueIdentifier TurningThreading = Uid(L"{638D40D2-BC12-406C-8039-146997213F17}");
inline constexpr UniqueIdentifier WireframeFace = Uid(L"{1E210B25-CBB0-4099-B275-299D9F05FEA0}");
}  // namespace StrategyIds

struct StrategyTableRow {
    UniqueIdentifier id;
    int32_t commandId;       // the strategy's CamCommandId, also its start command's number
    const wchar_t* className;  // within Kavri::Cam::MW
};

// The 19 strategies in the order the factory lists them.
inline constexpr std::array<StrategyTableRow, 19> kStrategyTable{{
    {StrategyIds::TriangleBasedRough, 21, L"TriangleBased::RoughStrategy"},
    {StrategyIds::TriangleBasedConstantCusp, 22, L"TriangleBased::ConstantCuspStrategy"},
    {StrategyIds::WireframeTwoAxisProfile, 23, L"Wireframe::TwoAxisProfileStrategy"},
    {StrategyIds::WireframeThreeAxisProfile, 24, L"Wireframe::ThreeAxisProfileStrategy"},
    {StrategyIds::TurningRough, 25, L"Turning::RoughStrategy"},
    {StrategyIds::Plunge, 31, L"Plunge::PlungeStrategy"},
    {StrategyIds::TurningProfile, 32, L"Turning::ProfileStrategy"},
    {StrategyIds::TurningFace, 33, L"Turning::FaceStrategy"},
    {StrategyIds::HoleDrilling, 35, L"HoleMaking::HoleDrillingStrategy"},
    {StrategyIds::HoleCentering, 41, L"HoleMaking::HoleCenteringStrategy"},
    {StrategyIds::HoleReaming, 39, L"HoleMaking::HoleReamingStrategy"},
    {StrategyIds::HoleCountersink, 42, L"HoleMaking::HoleCountersinkStrategy"},
    {StrategyIds::HoleCounterbore, 43, L"HoleMaking::HoleCounterboreStrategy"},
    {StrategyIds::HoleThreadTapping, 40, L"HoleMaking::HoleThreadTappingStrategy"},
    {StrategyIds::HoleThreadMilling, 45, L"HoleMaking::HoleThreadMillingStrategy"},
    {StrategyIds::TurningCutOff, 36, L"Turning::CutOffStrategy"},
    {StrategyIds::TurningGroove, 37, L"Turning::GrooveStrategy"},
    {StrategyIds::TurningThreading, 48, L"Turning::ThreadingStrategy"},
    {StrategyIds::WireframeFace, 38, L"Wireframe::FaceStrategy"},
}};

// The command number of a strategy of the table, or -1 for an identifier of no row.
constexpr int32_t StrategyCommandIdOf(const UniqueIdentifier& id) {
    for (const StrategyTableRow& row : kStrategyTable)
        if (row.id == id) return row.commandId;
    return -1;
}

// The row of an identifier, or null.
constexpr const StrategyTableRow* FindStrategyRow(const UniqueIdentifier& id) {
    for (const StrategyTableRow& row : kStrategyTable)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace Kavri::Cam::MW
