#pragma once
// The calculators of the kernel stand-in, one per calculation method. Each
// calculator looks at the pattern of its method and computes the tool path or
// refuses the pattern. CalcRegistry picks the calculator by method.

#include <functional>
#include <map>
#include <memory>

#include "kavri/kernel/mwGeoLib.h"

namespace kvmw::calc {

// What a calculator works with. progress() reports and checks for stop.
class CalcContext {
public:
    CalcContext(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report) : geo_(geo), report_(report) {}
    const mwGeoLib& Geo() const { return geo_; }
    mwGeoLib::mwCollisionsReport& Report() { return report_; }
    // Reports overall progress (0-100) with the given operation and object numbers,
    // then raises misc::mwException (Aborted) when the update handler asks to stop.
    void Progress(int percent, int operationId = 0, int current = 0, int total = 0) const;
    void CheckAbort() const;

private:
    const mwGeoLib& geo_;
    mwGeoLib::mwCollisionsReport& report_;
};

class ICalculator {
public:
    virtual ~ICalculator() = default;
    // The calculation method this calculator serves.
    virtual int Method() const = 0;
    // The pattern that selects the variant, read from the method's parameters.
    virtual int Pattern(const mwGeoLib& geo) const = 0;
    // Computes the path; raises misc::mwException (MethodNotAvailable) for a pattern
    // it does not offer, (InvalidInput) for inputs it refuses.
    virtual cadcam::mwToolPath Calculate(CalcContext& context) const = 0;
};

class CalcRegistry {
public:
    static CalcRegistry& Instance();
    void Register(std::unique_ptr<ICalculator> calculator);
    const ICalculator* Find(int method) const;
    // Removes and answers the calculator of a method (null when there is none),
    // for a calculator that takes over the method and hands some patterns on.
    std::unique_ptr<ICalculator> Take(int method);
    // Picks the calculator of the object's method and runs it.
    cadcam::mwToolPath Calculate(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report) const;

private:
    CalcRegistry();
    std::map<int, std::unique_ptr<ICalculator>> calculators_;
};

// "calculation method N with pattern P is not available"
[[noreturn]] void ThrowPatternNotAvailable(int method, int pattern);

// Registration of the calculators (one source file each under calc/).
void RegisterExistingToolpathCalculator(CalcRegistry& registry);
void RegisterWireframeCalculator(CalcRegistry& registry);
void RegisterHoleMakingCalculator(CalcRegistry& registry);
void RegisterTurningCalculator(CalcRegistry& registry);
void RegisterMeshRoughCalculator(CalcRegistry& registry);
// Takes over method 1 after the layered roughing: the finishing patterns, the rest to the roughing.
void RegisterConstantCuspCalculator(CalcRegistry& registry);

}  // namespace kvmw::calc
