#pragma once
// The scene side of the simulated body: the visual objects the verifier's
// meshes became, and the display values every new object takes.

#include <array>
#include <cstdint>

namespace Kavri::Cam::MW {

class MwMeshRegistry {
public:
    float GetTransparency() const { return transparency_; }
    // Applies to the objects held and to those made later.
    void SetTransparency(float transparency) { transparency_ = transparency; }
    // The scene material number of the source body: -1 stock, -3 part, -4 fixture.
    std::int32_t GetSourceKind() const { return sourceKind_; }
    void SetSourceKind(std::int32_t kind) { sourceKind_ = kind; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const std::array<float, 16>& GetDisplayMatrix() const { return displayMatrix_; }
    void SetDisplayMatrix(const std::array<float, 16>& matrix) { displayMatrix_ = matrix; }

private:
    float transparency_ = 0.0f;
    std::int32_t sourceKind_ = 0;
    bool visible_ = true;
    std::array<float, 16> displayMatrix_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace Kavri::Cam::MW
