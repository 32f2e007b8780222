#pragma once
// A small IGES 5.3 writer: curves as rational B-spline curves (entity
// 126), surfaces as rational B-spline surfaces (entity 128) and points (entity
// 116), in fixed 80-column records with start, global, directory, parameter and
// terminate sections.

#include <string>
#include <vector>

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwSurface.h"

class mwIGESTranslator {
public:
    // Writes the file. units is the kernel unit code (1 millimetres, 0 inches);
    // resolution is the model's minimum resolution in those units. Raises
    // misc::mwException (code File) when the file cannot be written.
    static void IGESWrite(const misc::mwstring& fileName, const mwSurfArray& surfaces, const mwCurvArray& curves,
                          const std::vector<cadcam::mwTPoint3d<double>>& points, int units, double resolution);
    static void IGESWrite(const std::string& fileNameUtf8, const mwSurfArray& surfaces, const mwCurvArray& curves,
                          const std::vector<cadcam::mwTPoint3d<double>>& points, int units, double resolution);
    // The text of such a file (lines of 80 characters, each ended by a line feed).
    static std::string IGESText(const mwSurfArray& surfaces, const mwCurvArray& curves,
                                const std::vector<cadcam::mwTPoint3d<double>>& points, int units, double resolution,
                                const std::string& fileName = "kernel.iges");
};
