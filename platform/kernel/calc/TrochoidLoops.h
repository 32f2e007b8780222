#pragma once
// The loops of a trochoid, and the room across a channel on a raster: the
// pieces adaptive clearing takes a narrow channel with, its tool's centre
// going round small circles whose middles move along the channel.

#include "calc/MaterialGrid.h"
#include "calc/Poly2D.h"

namespace kvmw::calc {

// One loop round a circle whose middle moves from a to b (its radius from
// `ra` to `rb` on the way): from ahead of a (along `heading`) round to ahead
// of b, turning left (`turn` +1, the outside on the right) or right (-1), at
// points at most `step` apart, the first left out. Each loop's front then
// lies the advance beyond the one before.
poly::Polyline TrochoidLoop(poly::P2 a, poly::P2 b, poly::P2 heading, double ra, double rb, double turn, double step);

// How far the layer's cells reach from p back along the unit n and on along
// it (each at most `most`, judged every `step`); negative where p lies outside.
struct Chord {
    double back = -1, on = -1;
    double Half() const { return (back + on) / 2; }
    // The middle of the chord.
    poly::P2 Middle(poly::P2 p, poly::P2 n) const { return p + n * ((on - back) / 2); }
};
Chord ChordAcross(const MaterialGrid& grid, int layer, poly::P2 p, poly::P2 n, double step, double most);

}  // namespace kvmw::calc
