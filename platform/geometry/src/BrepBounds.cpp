#include "BrepBounds.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace kvgeom {
namespace {

// Trimmed, offset, extruded and revolved records hold another record; real
// models nest a few levels.
constexpr int kMaxNesting = 64;

struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file as whitespace-separated tokens, with the counts it may hold: every
// entry of a count takes at least one token, and every token with its
// separator at least two bytes.
class Tokens {
 public:
  Tokens(std::istream& in, std::uintmax_t size) : in_(in), capacity_(size / 2 + 1) {}

  bool Next(std::string& token) { return static_cast<bool>(in_ >> token); }
  std::string Next() {
    std::string token;
    if (!Next(token)) throw Refusal("the file ends in the middle of a record");
    return token;
  }
  void Skip(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) Next();
  }
  long long Integer() {
    const std::string token = Next();
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(token.c_str(), &end, 10);
    if (errno != 0 || end == token.c_str() || *end != '\0')
      throw Refusal("\"" + token.substr(0, 32) + "\" stands where a whole number belongs");
    return v;
  }
  // A count of entries of `tokensEach` tokens (times `times` for products).
  std::uint64_t Count(const char* what, std::uint64_t tokensEach = 1, std::uint64_t times = 1) {
    const long long n = Integer();
    if (n < 0) throw Refusal(std::string("a negative count of ") + what);
    const std::uint64_t needed = static_cast<std::uint64_t>(n) * times;
    if (needed > capacity_ || needed * tokensEach > capacity_)
      throw Refusal(std::string("it promises ") + std::to_string(needed) + " " + what + ", more than its size can hold");
    return static_cast<std::uint64_t>(n);
  }
  bool Flag() {
    const long long v = Integer();
    if (v != 0 && v != 1) throw Refusal("a flag other than 0 or 1");
    return v == 1;
  }
  void Degree() {
    const long long v = Integer();
    if (v < 0 || v > 25) throw Refusal("a degree " + std::to_string(v) + " outside 0 to 25");
  }

 private:
  std::istream& in_;
  std::uint64_t capacity_;
};

// One 2D (dimension 2) or 3D (dimension 3) curve record.
void Curve(Tokens& t, int dimension) {
  for (int depth = 0;; ++depth) {
    if (depth > kMaxNesting) throw Refusal("curve records nest too deep");
    const long long type = t.Integer();
    const int d = dimension;
    switch (type) {
      case 1: t.Skip(2 * d); return;                        // line: point, direction
      case 2: t.Skip(d == 3 ? 13 : 7); return;              // circle
      case 3: t.Skip(d == 3 ? 14 : 8); return;              // ellipse
      case 4: t.Skip(d == 3 ? 13 : 7); return;              // parabola
      case 5: t.Skip(d == 3 ? 14 : 8); return;              // hyperbola
      case 6: {                                             // Bezier
        const bool rational = t.Flag();
        const long long degree = t.Integer();
        if (degree < 0 || degree > 25) throw Refusal("a Bezier degree outside 0 to 25");
        t.Skip(static_cast<std::uint64_t>(degree + 1) * (d + (rational ? 1 : 0)));
        return;
      }
      case 7: {                                             // B-spline
        const bool rational = t.Flag();
        t.Flag();                                           // periodic
        t.Degree();
        const std::uint64_t poles = t.Count("poles", d + (rational ? 1 : 0));
        const std::uint64_t knots = t.Count("knots", 2);
        t.Skip(poles * (d + (rational ? 1 : 0)) + 2 * knots);
        return;
      }
      case 8: t.Skip(2); continue;                          // trimmed: bounds, then the basis
      case 9: t.Skip(d == 3 ? 4 : 1); continue;             // offset: distance (and direction), then the basis
      default: throw Refusal("an unknown kind of curve " + std::to_string(type));
    }
  }
}

void Surface(Tokens& t) {
  for (int depth = 0;; ++depth) {
    if (depth > kMaxNesting) throw Refusal("surface records nest too deep");
    const long long type = t.Integer();
    switch (type) {
      case 1: t.Skip(12); return;                           // plane
      case 2: t.Skip(13); return;                           // cylinder
      case 3: t.Skip(14); return;                           // cone
      case 4: t.Skip(13); return;                           // sphere
      case 5: t.Skip(14); return;                           // torus
      case 6: t.Skip(3); return Curve(t, 3);                // extrusion of a curve
      case 7: t.Skip(6); return Curve(t, 3);                // revolution of a curve
      case 8: {                                             // Bezier
        const bool rational = t.Flag() | t.Flag();
        const long long u = t.Integer(), v = t.Integer();
        if (u < 0 || u > 25 || v < 0 || v > 25) throw Refusal("a Bezier degree outside 0 to 25");
        t.Skip(static_cast<std::uint64_t>((u + 1) * (v + 1)) * (3 + (rational ? 1 : 0)));
        return;
      }
      case 9: {                                             // B-spline
        const bool rational = t.Flag() | t.Flag();
        t.Flag();                                           // periodic in u and v
        t.Flag();
        t.Degree();
        t.Degree();
        const int each = 3 + (rational ? 1 : 0);
        const std::uint64_t uPoles = t.Count("poles", each);
        const std::uint64_t vPoles = t.Count("poles", each, uPoles == 0 ? 1 : uPoles);
        const std::uint64_t uKnots = t.Count("knots", 2), vKnots = t.Count("knots", 2);
        t.Skip(uPoles * vPoles * each + 2 * (uKnots + vKnots));
        return;
      }
      case 10: t.Skip(4); continue;                         // rectangular trim, then the basis
      case 11: t.Skip(1); continue;                         // offset, then the basis
      default: throw Refusal("an unknown kind of surface " + std::to_string(type));
    }
  }
}

void Locations(Tokens& t, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const long long kind = t.Integer();
    if (kind == 1) {
      t.Skip(12);
    } else if (kind == 2) {
      while (t.Integer() != 0) t.Integer();                 // (location, power) pairs up to a 0
    } else {
      throw Refusal("an unknown kind of location");
    }
  }
}

void Polygons3D(Tokens& t, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t nodes = t.Count("polygon nodes", 3);
    const bool parameters = t.Flag();
    t.Skip(1 + 3 * nodes + (parameters ? nodes : 0));     // deflection, nodes, parameters
  }
}

void PolygonsOnTriangulations(Tokens& t, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t nodes = t.Count("polygon nodes");
    t.Skip(nodes);
    if (t.Next() != "p") throw Refusal("a polygon on a triangulation without its \"p\"");
    t.Skip(1);                                              // deflection
    if (t.Flag()) t.Skip(nodes);
  }
}

void Triangulations(Tokens& t, std::uint64_t n, bool withNormals) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t nodes = t.Count("triangulation nodes", 3);
    const std::uint64_t triangles = t.Count("triangles", 3);
    const bool uv = t.Flag();
    const bool normals = withNormals && t.Flag();
    t.Skip(1 + 3 * nodes + (uv ? 2 * nodes : 0) + 3 * triangles + (normals ? 3 * nodes : 0));
  }
}

}  // namespace

std::string CheckBrepCounts(std::istream& in, std::uintmax_t size) {
  Tokens t(in, size);
  bool version3 = false;
  bool sections = false;
  try {
    for (std::string token; t.Next(token);) {
      if (token == "V3,") version3 = true;
      if (token == "Locations") {
        sections = true;
        Locations(t, t.Count("locations"));
      } else if (token == "Curve2ds") {
        for (std::uint64_t i = 0, n = t.Count("curves"); i < n; ++i) Curve(t, 2);
      } else if (token == "Curves") {
        for (std::uint64_t i = 0, n = t.Count("curves"); i < n; ++i) Curve(t, 3);
      } else if (token == "Polygon3D") {
        Polygons3D(t, t.Count("polygons"));
      } else if (token == "PolygonOnTriangulations") {
        PolygonsOnTriangulations(t, t.Count("polygons"));
      } else if (token == "Surfaces") {
        for (std::uint64_t i = 0, n = t.Count("surfaces"); i < n; ++i) Surface(t);
      } else if (token == "Triangulations") {
        Triangulations(t, t.Count("triangulations"), version3);
      } else if (token == "TShapes") {
        t.Count("shapes", 4);
        return {};  // the shapes hold no counts of their own
      }
    }
    if (sections) throw Refusal("the file ends before its shapes");
  } catch (const Refusal& refusal) {
    return std::string("not a BREP file this program reads: ") + refusal.what();
  }
  return {};
}

}  // namespace kvgeom
