#include "PathCheckerPlunge.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Kavri::Testing {
namespace {

// Host section types in the stages.
constexpr int kWorking = 4;

double Distance2D(const P3& a, const P3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::string PlungeFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << " (" << position.x << ", " << position.y << ", " << position.z
         << "): " << amount;
    return text.str();
}

std::string DescribePlungeFaults(const std::vector<PlungeFault>& faults) {
    std::string text;
    for (const PlungeFault& f : faults) text += f.Describe() + "\n";
    return text;
}

PlungeCheckResult CheckPlungePath(const StageList& path, const PlungeCheckOptions& o) {
    PlungeCheckResult result;
    const double tol = o.tolerance;
    const auto fault = [&result](const char* rule, int stage, const P3& at, double amount) {
        result.faults.push_back({rule, stage, at, amount});
    };
    int section = -1;
    bool placed = false;
    P3 at;
    // The plunge in progress: where it started, and the last finished one.
    std::optional<P3> plungeTop;
    std::optional<P3> lastBottom;
    double highestSinceLast = -1e300;  // the travel between two plunges
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        if (s.kind == "SectionBegin") section = s.section;
        if (s.kind == "SectionEnd") section = -1;
        if (s.kind != "Line3D" && s.kind != "PositioningLine3D" && s.kind != "MoveFrom3D" && s.kind != "Arc3D" &&
            s.kind != "Helix")
            continue;
        const P3 to = s.point;
        if (!placed || s.kind == "MoveFrom3D") {
            at = to;
            placed = true;
            highestSinceLast = std::max(highestSinceLast, to.z);
            continue;
        }
        if (section == kWorking) {
            if (s.kind != "Line3D" || Distance2D(at, to) > tol || to.z > at.z + tol) {
                fault("axis", i, to, std::max(Distance2D(at, to), to.z - at.z));
            } else if (at.z - to.z > tol) {
                if (!plungeTop) plungeTop = at;
            }
        } else {
            if (plungeTop) {
                // The plunge ended where the working section ended.
                const P3 bottom = at;
                ++result.plunges;
                double nearest = 1e300;
                for (double level : o.levels) nearest = std::min(nearest, std::abs(bottom.z - level));
                if (nearest > tol) fault("bottom", i, bottom, nearest);
                if (plungeTop->z - bottom.z > o.depthStep + tol) fault("top", i, *plungeTop, plungeTop->z - bottom.z);
                if (lastBottom) {
                    const bool sameLayer = std::abs(lastBottom->z - bottom.z) <= tol;
                    const double gap = Distance2D(*lastBottom, bottom);
                    if (sameLayer && gap > o.spacing + tol && highestSinceLast < o.clearanceHeight - tol)
                        fault("spacing", i, bottom, gap);
                    if (bottom.z > lastBottom->z + tol) fault("order", i, bottom, bottom.z - lastBottom->z);
                    if (!sameLayer && o.linkHeight && highestSinceLast < *o.linkHeight - tol)
                        fault("tie", i, bottom, *o.linkHeight - highestSinceLast);
                }
                if (result.layers.empty() || std::abs(result.layers.back() - bottom.z) > tol)
                    result.layers.push_back(bottom.z);
                lastBottom = bottom;
                plungeTop.reset();
                highestSinceLast = -1e300;
            }
            highestSinceLast = std::max(highestSinceLast, to.z);
        }
        at = to;
    }
    return result;
}

}  // namespace Kavri::Testing
