// A law of leakage over an area (area elements, VAREL polygons) as the condition check measures
// it: the law's residual on cells over the element turned into the head change that leaking by
// the law everywhere would make.
//
// An element that leaks by a law (leakage = head difference / resistance c) meets it at its
// control points only; elsewhere it misses it by rho, the head difference less c times the
// leakage. Had it met the law everywhere it would leak rho / c more there, and its heads (across
// a bed: their difference) would differ by e, where
//   lap e - e / lambda^2 = rho / lambda^2   over the element  (lambda^2 = T c),
//   lap e = 0 beyond it, and e = 0 at the reference point;
// across a bed T is T1 T2 / (T1 + T2), and each layer's head moves by its share of e (the other
// layer's transmissivity over both). Near a well rho runs up like a logarithm but e only over a
// leakage factor lambda: e, not rho, is the head a user can compare.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/numerics/cmap.h"
#include "core/solver/condmeasure.h"

namespace core {

// The law's residual at a point.
struct LawValue {
  double rho = 0.0;      // the law's miss, as a head
  double lambda2 = 0.0;  // T c
  double share = 1.0;    // across a bed: the share of e in the layer that moves more
  bool lower = false;    // that layer is the one below the bed
};

// A cell over the element: its centre, area and the law there.
struct LawCell {
  cdouble z;
  double area = 0.0;
  LawValue v;
};

// The law's residual at z.
using LawAt = std::function<LawValue(const cdouble& z)>;

// A law met in layer L alone (one transmissivity), or across the bed between layers lb and lb + 1.
struct LawLayers {
  int L = 0;   // the layer whose heads e moves; 0: a bed
  int lb = 0;  // the layer above the bed
};

// The law's value across a bed whose layers above and below have transmissivities T1 and T2.
LawValue lawAcrossBed(double rho, double T1, double T2, double R);

// The reference point of layer L, or a point far from z0 where none is set.
cdouble lawReference(int L, const cdouble& z0, double size);

// e at each cell, from e_i = sum_j G_ij (rho_j + e_j) a_j / lambda_j^2, G the plane's Green's
// function ln(|z_i - z_j| / |zref - z_j|) / 2 pi (over a cell's own area, its mean); empty when
// the system is singular.
std::vector<double> lawHeads(const std::vector<LawCell>& cells, const cdouble& zref);

// The largest head change of the law's miss over the cells and where, in layer L or, across a
// bed, in the layer it moves more (SoMiss::layer). A miss that is no number misses by all.
SoMiss lawLargest(const std::vector<LawCell>& cells, const LawLayers& on);

// The first scan's head change for a law's misses at a few points of an element of area a (per
// control point), to rank it for the cells (it is not the amount named): their mean, leaked over
// the area, moves the heads by up to a / (2 pi lambda^2) times the logarithm out to the reference
// point `far` away; their departures from it, of no mean, by about a / (12 lambda^2) as a linear
// spread does; each at most the miss itself.
SoMiss lawFirstScan(const std::vector<cdouble>& points, const LawAt& law, double area,
                    double far);

// Points towards centre c from each well within `reach` of it, where a law's miss runs up
// (the first scan's few points an element would pass them by): beside the screen and a fiftieth,
// a tenth and a third of the way to c.
std::vector<cdouble> lawBesideWells(const cdouble& c, double reach);

// n x n cells of the quadrilateral of corners q (in order round it), by its bilinear map.
std::vector<LawCell> lawQuadCells(const std::array<cdouble, 4>& q, int n, const LawAt& law);

// The area of the polygon of vertices z (in order round it).
double lawPolygonArea(const std::vector<cdouble>& z);

}  // namespace core
