#pragma once
// The view of the scene: a parallel projection looking along a direction at
// a target. Pictures count pixels from the top left corner, x to the right,
// y down; a pixel's centre is at +0.5.

#include "kavri/math/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace Kavri::Scene {

enum class ViewKind { Iso, Top, Front };
// "iso", "top", "front"; false for another text.
bool ParseViewKind(const std::string& text, ViewKind& kind);

class Camera {
public:
    static Camera For(ViewKind kind);

    ViewKind GetKind() const { return kind_; }
    // Model metres; the direction points from the eye into the scene.
    const KVM::SSE::Vector3d& GetTarget() const { return target_; }
    const KVM::SSE::Vector3d& GetDirection() const { return direction_; }
    const KVM::SSE::Vector3d& GetUp() const { return up_; }
    KVM::SSE::Vector3d GetRight() const { return direction_.Cross(up_); }
    // The height and the width the view must show at least; a picture shows
    // both, the one its shape leaves room for with a margin.
    double GetHeight() const { return height_; }
    double GetWidth() const { return width_; }
    // The eye's distance from the target and the depth range in front of it.
    double GetDistance() const { return distance_; }
    double GetNear() const { return near_; }
    double GetFar() const { return far_; }

    // Fits the boxes (minimum x, y, z, maximum x, y, z) into the view with a
    // margin. Boxes that are empty or not finite are left out; with none
    // left the camera stays as it is and the answer is false.
    bool Fit(const std::vector<std::array<double, 6>>& boxes);

    double VisibleHeight(int width, int height) const;
    double MetresPerPixel(int width, int height) const { return VisibleHeight(width, height) / height; }
    std::array<double, 2> Project(const KVM::SSE::Vector3d& point, int width, int height) const;
    // The ray through a pixel, starting at the eye plane.
    void RayAt(double x, double y, int width, int height, KVM::SSE::Vector3d& origin, KVM::SSE::Vector3d& direction) const;
    KVM::SSE::Vector3d GetEye() const { return target_ - direction_ * distance_; }

private:
    ViewKind kind_ = ViewKind::Iso;
    KVM::SSE::Vector3d target_;
    KVM::SSE::Vector3d direction_{0, 0, -1};
    KVM::SSE::Vector3d up_{0, 1, 0};
    double height_ = 0.1;
    double width_ = 0.1;
    double distance_ = 1.0;
    double near_ = 0.5;
    double far_ = 1.5;
};

}  // namespace Kavri::Scene
