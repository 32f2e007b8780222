#pragma once
// Settings for triangulating kernel bodies: a curve chord tolerance and angle
// and a surface plane tolerance and angle. Tolerances are given in
// millimetres, angles in whole degrees; the getters answer metres and
// radians. A setting of 0 sets no limit.

#include <cstdint>
#include <numbers>

enum FacetParamType : int {
    FacetParamType_Default = 16,
};

class FacetParams {
public:
    FacetParams(double curveChordTolerance, unsigned char curveChordAngle, double surfacePlaneTolerance,
                unsigned char surfacePlaneAngle, FacetParamType type)
        : chordTolerance_(curveChordTolerance),
          chordAngle_(curveChordAngle),
          planeTolerance_(surfacePlaneTolerance),
          planeAngle_(surfacePlaneAngle),
          type_(type) {}

    double GetCurveChordToleranceToMeter() const { return chordTolerance_ / 1000.0; }
    double GetCurveChordAngleToRadian() const { return chordAngle_ * std::numbers::pi / 180.0; }
    double GetSurfacePlaneToleranceToMeter() const { return planeTolerance_ / 1000.0; }
    double GetSurfacePlaneAngleToRadian() const { return planeAngle_ * std::numbers::pi / 180.0; }
    FacetParamType GetType() const { return type_; }

    // The settings as they were given (millimetres and degrees).
    double GetCurveChordTolerance() const { return chordTolerance_; }
    unsigned char GetCurveChordAngle() const { return chordAngle_; }
    double GetSurfacePlaneTolerance() const { return planeTolerance_; }
    unsigned char GetSurfacePlaneAngle() const { return planeAngle_; }

private:
    double chordTolerance_;
    unsigned char chordAngle_;
    double planeTolerance_;
    unsigned char planeAngle_;
    FacetParamType type_;
};
