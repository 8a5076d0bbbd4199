// The element families as random command text: each adds its blocks and feature points to a
// model.
#pragma once

#include <string>

#include "tests/diff/model.h"

namespace diff {

struct Rect {
  double x0, y0, x1, y1;
};
Rect randomRect(Rng& r, double minSide, double maxSide);

// Polygon KEY with the corners of R (counter-clockwise) or of a list of points.
void addPolygon(Model& m, const std::string& key, const std::vector<Pt>& corners);
std::vector<Pt> corners(const Rect& r);
// A rectangle with whole-metre corners or a convex polygon of 3 to 7 corners off the grid,
// either way round (FOUR: of four corners); INSIDE is a point within a convex polygon.
std::vector<Pt> randomShape(Rng& r, double minSide, double maxSide, bool four = false);
Pt inside(const std::vector<Pt>& corners);
void addFeaturesOf(Model& m, const std::vector<Pt>& corners);  // vertices and side middles

// Given wells; with apart, each that far at least from every element the model holds (a well
// a few metres from a string asks more of the string's order than it has: seed 23 of xform, 3 m
// from a resistance ring, stopped its solve). Apart only for wells added after every family:
// the draws then depend on the model.
void addWells(Model& m, Rng& r, int n, double apart = 0);
// Head wells off the metre grid (centres and radii to the millimetre), each in Model::headWells.
void addHeadWells(Model& m, Rng& r, int n);
void addTransientWells(Model& m, Rng& r, int n);
// Transient wells whose rate changes once or twice later ("/" lines), and a TIME.
void addTransientSteps(Model& m, Rng& r, int n);
void addLineSinks(Model& m, Rng& r, int n);
void addArel(Model& m, Rng& r);
void addPolygonPerm(Model& m, Rng& r);  // a polygon of its own permeability (doublets)
void addCurvilinear(Model& m, Rng& r);
void addVarel(Model& m, Rng& r);
void addDoubleRoot(Model& m, Rng& r);
void addLayers(Model& m, Rng& r);
void addDoubleRootKinds(Model& m, Rng& r);
void addLineResistance(Model& m, Rng& r);
void addArelResistance(Model& m, Rng& r);
void addCrossing(Model& m, Rng& r);
void addRain(Model& m, Rng& r);
void addClosedString(Model& m, Rng& r);
void addVarelKinds(Model& m, Rng& r);
void addVarelMres(Model& m, Rng& r);
void addVarelGivenPoly(Model& m, Rng& r);
void addArelMres(Model& m, Rng& r);
void addOpenKinds(Model& m, Rng& r);
void addWellArea(Model& m, Rng& r);
void addDensity(Model& m, Rng& r);
void addVarelStorage(Model& m, Rng& r);  // solved by TSOL: not among kElementFamilies

// Adds one element (or a few) of FAMILY, one of the names below.
void addFamily(Model& m, Rng& r, const std::string& family);
extern const char* const kElementFamilies[24];

}  // namespace diff
