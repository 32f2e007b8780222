#pragma once
// Spindle speeds and feeds the cutting-regime pages derive from the tool and
// the cutting data, and how they write them: speeds in revolutions per
// minute, feeds in millimetres per minute, whatever unit the parameter holds
// its value in (the parameter converts).

#include "kavri/host/ParameterAccessors.h"

#include <optional>

namespace Kavri::Cam::MW::UI {

// x to two decimals, halves away from zero.
double RoundToHundredths(double x);

// When a diameter counts as none: the spindle buttons leave it at exactly
// the limit (1e-6 mm) apart, the plunge buttons compute there.
enum class DiameterLimit {
    AboveLimit,    // computes only for |D| > 1e-6 mm
    AtLeastLimit,  // computes unless |D| < 1e-6 mm
};

// n = Vc / (pi D) in revolutions per minute, from the cutting speed and the
// tool diameter (each read in its own unit); nothing for a diameter the
// limit rules out.
std::optional<double> SpindleSpeedFromCuttingSpeed(const DoubleValue& cuttingSpeed, const DoubleValue& diameter,
                                                   DiameterLimit limit);

// F = z x fz x n in millimetres per minute to two decimals (fz in
// millimetres per tooth, n in revolutions per minute). No guard: a zero
// tooth count, feed per tooth or spindle speed gives 0, which the buttons
// write like any other result so that the feed always matches the fields it
// comes from; the validator then reports it.
double FeedFromTeeth(int teeth, double feedPerTooth, const DoubleValue& spindleSpeed);
// F = f x n in millimetres per minute to two decimals (f in millimetres per
// revolution); no guard either.
double FeedFromRevolution(double feedPerRevolution, const DoubleValue& spindleSpeed);

// Writes a speed given in revolutions per minute, or a feed given in
// millimetres per minute, into the parameter (in the parameter's unit).
void WriteSpindleSpeed(const DoubleParameterAccessor& parameter, double revolutionsPerMinute);
void WriteFeed(const DoubleParameterAccessor& parameter, double millimetresPerMinute);

// The spindle speed the cutting speed gives on the diameter (DiameterLimit::
// AboveLimit), to hundredths, written into `spindleSpeed`; nothing is written
// for a diameter the limit rules out.
void CalculateSpindleSpeed(const DoubleParameterAccessor& cuttingSpeed, const DoubleParameterAccessor& diameter,
                           const DoubleParameterAccessor& spindleSpeed);

// The same values as DoubleValues, for the value-or-percentage markups.
DoubleValue SpindleSpeedValue(double revolutionsPerMinute);
DoubleValue FeedValue(double millimetresPerMinute);

}  // namespace Kavri::Cam::MW::UI
