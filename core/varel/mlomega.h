// Variable-strength area elements: the unit potentials. A unit potential is the sum of the side
// terms of the contour's polygon, a point sink q/(2 pi) log(z - z1) at node 1 (none where the
// side kernels took the point at node 1: at-node mark) and, inside the polygon or at a marked
// node or side of it, an interior part added to the real part: |z - zc|^3/(9P) for the cone
// of a control point, |z - zcen|^2/4 for the constant strength. Every routine answers 0 while
// the generation is not valid.
#pragma once

#include <complex>

namespace core {

// Unit cone of element e.
void MLOMEGAEL(std::complex<double>& result, const std::complex<double>& z, int e);
// Unit constant strength of contour c.
void MLOMEGACONT(std::complex<double>& result, const std::complex<double>& z, int c);
// All strengths of contour c from its contour tables, without the interior part.
void MLOMEGACONTAPPROX(std::complex<double>& result, const std::complex<double>& z, int c);
double MLCONSTINTERIOR(const std::complex<double>& z1, const std::complex<double>& z2);
double MLCONEINTERIOR(const std::complex<double>& z1, const std::complex<double>& z2, int c);
// Element at position i of contour c.
int MLCONTELEM(int i, int c);
// z inside contour c, or marked at a node or on a side of its polygon.
bool mlInteriorAt(const std::complex<double>& z, int c);
// q/(2 pi) log(z - z1) for node 1 of polygon p; 0 at the node itself or where the side kernels
// marked z at node 1 (they run first).
std::complex<double> mlPointSink(const std::complex<double>& z, int p, double q);
// The whole jumps of the point sink's cut (along -x from node 1 of polygon p) between z2 and z,
// per unit q: the amount to add to Im of its principal difference at z and z2 to make it the
// continuous change along the segment from z2 to z. 0 when either point lies within RMLT of the
// node.
double mlPointSinkCut(const std::complex<double>& z, const std::complex<double>& z2, int p);
// Its derivative q/(2 pi)/(z - z1); 0 within RMLT of node 1.
std::complex<double> mlPointSinkDer(const std::complex<double>& z, int p, double q);

}  // namespace core
