// The planar arrangement of one layer's property polygons: their sides, cut where they meet, as
// the edges between faces. Built with the one snapping length (core/aquifer/aqsnap.h) on offsets
// from the model's local origin: points closer than it are one point (the first met keeps its
// coordinates), a point within it of a side cuts the side there, sides that run along each other
// give one edge, and sides that cross are cut at the crossing. The ends of the layer's head
// elements (aqHeadElementEnds) and the places where they cross a side cut the sides as well.
// Each face takes the values of the smallest polygon holding it (the lowest number among equal
// areas), the layer's where none does.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/numerics/cmap.h"

namespace core {

struct AqArrangement {
  struct Edge {
    cdouble z1, z2;  // in the direction of the first side it came from
    int left = 0, right = 0;  // the polygon of the face left and right of z1 -> z2; 0 the layer
  };
  int layer = 0;
  double tol = 0.0;
  std::vector<Edge> edges;  // each once, in polygon then side order of the first side holding it
  // Sides of two polygons cross, meet at a point or run along each other.
  bool meets = false;
  // [c] a side of property polygon c crosses a side of another polygon of the layer, away from
  // both sides' ends by more than tol.
  std::vector<char> crosses;
  // [c] polygon c's outline as drawn here, offsets from origin: its nodes and the points that
  // cut its sides, in order; moved[c] where a node of it was taken for a point met before or a
  // side bent to a point beside it.
  std::vector<std::vector<cdouble>> outline;
  std::vector<char> moved;
  cdouble origin;
  // z inside polygon c's outline as drawn here.
  bool holds(int c, const cdouble& z) const;
  // For each side of the layer's polygons in polygon then side order: edges[sideStart[i]] ..
  // edges[sideStart[i + 1] - 1] are those first found on side i, in order along it.
  std::vector<int> sideStart;

  // The edge segment a-b lies along (both ends within tol of it, inside its length), or -1.
  int edgeHolding(const cdouble& a, const cdouble& b) const;
  // The edges by their ends (either way round), for the pieces that are whole edges: (key, edge)
  // by open addressing from the key's slot, a power of two of them, at most half full (edge -1:
  // free).
  std::vector<std::pair<std::uint64_t, int>> byEnds;
  static std::size_t slotOf(std::uint64_t key, std::size_t size) {
    key ^= key >> 31;  // the key's low bits are poor for round coordinates
    key *= 0xbf58476d1ce4e5b9ULL;
    return static_cast<std::size_t>(key ^ (key >> 32)) & (size - 1);
  }
  static std::uint64_t key(const cdouble& a, const cdouble& b);
};

// The arrangement of the layer's property polygons as they are now.
void aqArrange(int layer, AqArrangement& out);
// The same, kept from call to call and made again when the polygons' nodes, the head elements'
// ends or the snapping length have changed.
const AqArrangement& aqArrangementOf(int layer);
// The kept arrangements (and the snapping length) dropped: a reset.
void aqForgetArrangements();

}  // namespace core
