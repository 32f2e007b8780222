#pragma once
// How the host draws wire geometry such as a machining's tool path: one
// style per draw type. The host's styles are fixed; a type without a style
// of its own draws in grey.

#include <cstdint>

namespace Kavri::Cam {

// Draw types with a style of their own.
namespace WireDrawTypes {
inline constexpr int StartPoint = 3;  // where the tool path begins
inline constexpr int EndPoint = 4;    // where it ends
inline constexpr int LeadIn = 6;
inline constexpr int LeadOut = 7;
}  // namespace WireDrawTypes

class WireDrawStyle {
public:
    explicit WireDrawStyle(uint32_t color) : color_(color) {}
    // Colour as 0xRRGGBB.
    uint32_t GetColor() const { return color_; }

private:
    uint32_t color_;
};

class WireDrawStyleSettingsAccessor {
public:
    WireDrawStyle GetStyle(int drawType) const;
};

}  // namespace Kavri::Cam
