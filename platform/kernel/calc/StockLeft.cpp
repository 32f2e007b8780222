#include "calc/StockLeft.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvmw::calc {
namespace {

constexpr double kMaxCells = 4.0e6;
// Positions closer than this (millimetres) count as one place.
constexpr double kSamePlace = 1e-4;

}  // namespace

StockLeft::StockLeft(const mwMeshArray& stock, double toolRadius) : radius_(std::max(0.0, toolRadius)) {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const auto& mesh : stock.GetMeshes())
        for (const auto& p : mesh.GetPoints()) {
            minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
        }
    if (!(minX <= maxX) || !(minY <= maxY)) return;
    cell_ = std::max(radius_ / 20.0, 0.01);
    const double area = std::max(maxX - minX, cell_) * std::max(maxY - minY, cell_);
    if (area / (cell_ * cell_) > kMaxCells) cell_ = std::sqrt(area / kMaxCells);
    x0_ = minX;
    y0_ = minY;
    nx_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell_)));
    ny_ = std::max(1, static_cast<int>(std::ceil((maxY - minY) / cell_)));
    // The highest stock point over a disc that holds the cell.
    const HeightField field({&stock}, cell_ * std::sqrt(0.5));
    top_.resize(static_cast<std::size_t>(nx_) * ny_);
    for (int j = 0; j < ny_; ++j)
        for (int i = 0; i < nx_; ++i)
            top_[static_cast<std::size_t>(j) * nx_ + i] = field.TopAt(x0_ + (i + 0.5) * cell_, y0_ + (j + 0.5) * cell_);
}

std::uint64_t StockLeft::Key(double x, double y) {
    const auto ix = static_cast<std::int32_t>(std::llround(x / kSamePlace));
    const auto iy = static_cast<std::int32_t>(std::llround(y / kSamePlace));
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iy);
}

void StockLeft::Plunged(const Point& bottom) {
    if (Empty()) return;
    const auto [at, added] = bottoms_.emplace(Key(bottom.x(), bottom.y()), bottom.z());
    if (!added) at->second = std::min(at->second, bottom.z());
    // Cells whose centre the disc holds.
    const int i0 = std::max(0, static_cast<int>(std::floor((bottom.x() - radius_ - x0_) / cell_)));
    const int i1 = std::min(nx_ - 1, static_cast<int>(std::floor((bottom.x() + radius_ - x0_) / cell_)));
    const int j0 = std::max(0, static_cast<int>(std::floor((bottom.y() - radius_ - y0_) / cell_)));
    const int j1 = std::min(ny_ - 1, static_cast<int>(std::floor((bottom.y() + radius_ - y0_) / cell_)));
    for (int j = j0; j <= j1; ++j) {
        const double dy = y0_ + (j + 0.5) * cell_ - bottom.y();
        for (int i = i0; i <= i1; ++i) {
            const double dx = x0_ + (i + 0.5) * cell_ - bottom.x();
            if (dx * dx + dy * dy > radius_ * radius_ + 1e-9) continue;
            double& top = top_[static_cast<std::size_t>(j) * nx_ + i];
            top = std::min(top, bottom.z());
        }
    }
}

double StockLeft::TopUnder(double x, double y) const {
    double best = -std::numeric_limits<double>::infinity();
    if (Empty()) return best;
    // Cells whose centre lies within the radius and half a cell's diagonal:
    // every point under the tool has one of them next to it.
    const double reach = radius_ + cell_ * std::sqrt(0.5);
    const int i0 = std::max(0, static_cast<int>(std::floor((x - reach - x0_) / cell_)));
    const int i1 = std::min(nx_ - 1, static_cast<int>(std::floor((x + reach - x0_) / cell_)));
    const int j0 = std::max(0, static_cast<int>(std::floor((y - reach - y0_) / cell_)));
    const int j1 = std::min(ny_ - 1, static_cast<int>(std::floor((y + reach - y0_) / cell_)));
    for (int j = j0; j <= j1; ++j) {
        const double dy = y0_ + (j + 0.5) * cell_ - y;
        for (int i = i0; i <= i1; ++i) {
            const double dx = x0_ + (i + 0.5) * cell_ - x;
            if (dx * dx + dy * dy > reach * reach) continue;
            best = std::max(best, top_[static_cast<std::size_t>(j) * nx_ + i]);
        }
    }
    // Where the tool already came down, nothing is left above that bottom.
    if (const auto at = bottoms_.find(Key(x, y)); at != bottoms_.end()) best = std::min(best, at->second);
    return best;
}

}  // namespace kvmw::calc
