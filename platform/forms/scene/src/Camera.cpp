#include "kavri/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kavri::Scene {
using KVM::SSE::Vector3d;

bool ParseViewKind(const std::string& text, ViewKind& kind) {
    if (text == "iso") kind = ViewKind::Iso;
    else if (text == "top") kind = ViewKind::Top;
    else if (text == "front") kind = ViewKind::Front;
    else return false;
    return true;
}

Camera Camera::For(ViewKind kind) {
    Camera c;
    c.kind_ = kind;
    switch (kind) {
        case ViewKind::Top:
            c.direction_ = {0, 0, -1};
            c.up_ = {0, 1, 0};
            break;
        case ViewKind::Front:
            c.direction_ = {0, 1, 0};
            c.up_ = {0, 0, 1};
            break;
        case ViewKind::Iso: {
            // From the front right, above.
            c.direction_ = Vector3d(-1, 1, -1).Normalized();
            const Vector3d z(0, 0, 1);
            c.up_ = (z - c.direction_ * z.Dot(c.direction_)).Normalized();
            break;
        }
    }
    return c;
}

bool Camera::Fit(const std::vector<std::array<double, 6>>& boxes) {
    std::array<double, 6> all{};
    bool any = false;
    for (const auto& b : boxes) {
        bool ok = true;
        for (double v : b) ok = ok && std::isfinite(v) && std::abs(v) < 1e9;
        for (int i = 0; i < 3 && ok; ++i) ok = b[static_cast<size_t>(i)] <= b[static_cast<size_t>(i + 3)];
        if (!ok) continue;
        if (!any) {
            all = b;
            any = true;
        } else {
            for (int i = 0; i < 3; ++i) {
                all[static_cast<size_t>(i)] = std::min(all[static_cast<size_t>(i)], b[static_cast<size_t>(i)]);
                all[static_cast<size_t>(i + 3)] = std::max(all[static_cast<size_t>(i + 3)], b[static_cast<size_t>(i + 3)]);
            }
        }
    }
    if (!any) return false;
    target_ = {(all[0] + all[3]) / 2, (all[1] + all[4]) / 2, (all[2] + all[5]) / 2};
    const Vector3d right = GetRight();
    double halfWidth = 0.0, halfHeight = 0.0, radius = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3d p{all[corner & 1 ? 3 : 0], all[corner & 2 ? 4 : 1], all[corner & 4 ? 5 : 2]};
        const Vector3d d = p - target_;
        halfWidth = std::max(halfWidth, std::abs(d.Dot(right)));
        halfHeight = std::max(halfHeight, std::abs(d.Dot(up_)));
        radius = std::max(radius, d.Length());
    }
    // A point or a flat box still gets a picture a millimetre across.
    height_ = std::max(2.0 * halfHeight, 1e-3) * 1.1;
    width_ = std::max(2.0 * halfWidth, 1e-3) * 1.1;
    radius = std::max(radius, 1e-3);
    distance_ = 2.0 * radius + 1e-3;
    near_ = distance_ - 1.5 * radius;
    far_ = distance_ + 1.5 * radius;
    return true;
}

double Camera::VisibleHeight(int width, int height) const {
    const double aspect = height > 0 && width > 0 ? static_cast<double>(width) / height : 1.0;
    return std::max(height_, width_ / aspect);
}

std::array<double, 2> Camera::Project(const Vector3d& point, int width, int height) const {
    const double scale = MetresPerPixel(width, height);
    const Vector3d d = point - target_;
    return {width / 2.0 + d.Dot(GetRight()) / scale, height / 2.0 - d.Dot(up_) / scale};
}

void Camera::RayAt(double x, double y, int width, int height, Vector3d& origin, Vector3d& direction) const {
    const double scale = MetresPerPixel(width, height);
    origin = GetEye() + GetRight() * ((x - width / 2.0) * scale) + up_ * ((height / 2.0 - y) * scale);
    direction = direction_;
}

}  // namespace Kavri::Scene
