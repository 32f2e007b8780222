// The last few results of a costly computation on shapes, by what it was
// asked of: a document's bodies are asked for the same box or section again
// and again (by every machining, default and check), and a body read from a
// file is not changed in place.

#pragma once

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>
#include <gp_Trsf.hxx>

#include <array>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace kvgeom {

// A shape as a key: its geometry and where and which way round it stands.
// Holding the geometry keeps its address from being reused by another.
struct PlacedShapeKey {
  Handle(TopoDS_TShape) shape;
  std::array<double, 12> placement{};
  int orientation = 0;

  static PlacedShapeKey Of(const TopoDS_Shape& s) {
    const gp_Trsf t = s.Location().Transformation();
    PlacedShapeKey key{s.TShape(), {}, static_cast<int>(s.Orientation())};
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) key.placement[static_cast<std::size_t>((r - 1) * 4 + c - 1)] = t.Value(r, c);
    return key;
  }
  bool operator==(const PlacedShapeKey& o) const {
    return shape == o.shape && placement == o.placement && orientation == o.orientation;
  }
};

// The newest `Size` results, looked up by equality of their keys; safe to
// share between threads.
template <class Key, class Value, std::size_t Size>
class RecentResults {
public:
  std::optional<Value> Find(const Key& key) {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : entries_)
      if (k == key) return v;
    return std::nullopt;
  }
  void Keep(Key key, Value value) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= Size) entries_.pop_front();
    entries_.emplace_back(std::move(key), std::move(value));
  }

private:
  std::mutex mutex_;
  std::deque<std::pair<Key, Value>> entries_;
};

}  // namespace kvgeom
