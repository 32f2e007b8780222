#pragma once
// Units of measure of the host model. Each unit belongs to one unit type and
// converts linearly to the type's base unit (metre, radian, second, metre per
// minute, revolution per minute).

#include <string>
#include <string_view>
#include <vector>

namespace kvtypes {

enum class UnitType { Length, Angle, Time, LinearSpeed, AngularSpeed, Mass };

class Unit {
public:
    Unit(std::wstring id, std::wstring symbol, UnitType type, double toBase)
        : id_(std::move(id)), symbol_(std::move(symbol)), type_(type), toBase_(toBase) {}

    const std::wstring& GetId() const { return id_; }
    const std::wstring& GetSymbol() const { return symbol_; }
    UnitType GetType() const { return type_; }
    double ToBase() const { return toBase_; }

    // Converts a number from one unit into another of the same type; throws
    // std::invalid_argument when the types differ. A null unit on both sides
    // leaves the number unchanged.
    static double Convert(double value, const Unit* from, const Unit* to);

    // The unit with this id ("mm", "m", "deg", "mm/min", "rpm" ...) or null.
    static const Unit* Find(std::wstring_view id);
    static const std::vector<const Unit*>& All();

private:
    std::wstring id_;
    std::wstring symbol_;
    UnitType type_;
    double toBase_;
};

// Names one unit of the table; GetUnit answers the unit object itself.
class UnitAccessor {
public:
    constexpr explicit UnitAccessor(const wchar_t* id) : id_(id) {}
    const Unit* GetUnit() const;
    operator const Unit*() const { return GetUnit(); }
    const wchar_t* GetId() const { return id_; }

private:
    const wchar_t* id_;
};

// The host's numbered units as other systems name them: 2 the millimetre,
// 20 the kilogram; null for other numbers.
const Unit* UnitByNumber(int number);

}  // namespace kvtypes

namespace KVUnits {
inline constexpr kvtypes::UnitAccessor Meter{L"m"};
inline constexpr kvtypes::UnitAccessor Millimeter{L"mm"};
inline constexpr kvtypes::UnitAccessor Centimeter{L"cm"};
inline constexpr kvtypes::UnitAccessor Inch{L"in"};
inline constexpr kvtypes::UnitAccessor Radian{L"rad"};
inline constexpr kvtypes::UnitAccessor Degree{L"deg"};
inline constexpr kvtypes::UnitAccessor Second{L"s"};
inline constexpr kvtypes::UnitAccessor Minute{L"min"};
inline constexpr kvtypes::UnitAccessor MeterPerMinute{L"m/min"};
inline constexpr kvtypes::UnitAccessor MillimeterPerMinute{L"mm/min"};
inline constexpr kvtypes::UnitAccessor InchPerMinute{L"in/min"};
inline constexpr kvtypes::UnitAccessor RevolutionsPerMinute{L"rpm"};
inline constexpr kvtypes::UnitAccessor Kilogram{L"kg"};
inline constexpr kvtypes::UnitAccessor Gram{L"g"};
}  // namespace KVUnits
