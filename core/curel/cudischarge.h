// Complex discharge W = Qx - iQy of curvilinear elements: minus the z-derivative of each
// potential function of core/curel/cupotential.h, with the same forms, switches and tolerances,
// differentiated term by term; and the family's discharge at a point.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// d/dBIGZ of log((BIGZ - 1)/(BIGZ + 1)) of curved element q, with the node values -1/2 (less
// 1/(4 A') next to a tip element of length A') within 1e-4 of a node; one-entry cache.
void CULOGZDER(cdouble& E, int q, const cdouble& BIGZ, LOGICAL& start, LOGICAL& end);
// dL/dCHI of the tip logarithm: -0.25 at the inner node, the value at CHI = 1e-4 at the tip;
// one-entry cache; the second flag is always false.
cdouble CUTIPLOGDER(const cdouble& CHI, int e, LOGICAL& second, LOGICAL& node);
inline cdouble CUCHILOGDER(const cdouble& CHI, int e) {
  LOGICAL second = LFALSE, node = LFALSE;
  return CUTIPLOGDER(CHI, e, second, node);
}

// W from dg/dBIGZ of curved element q, and from dg/dCHI of tip element q (u = -(1/2 pi) dCHI/dz).
cdouble cuCurvedFactor(const cdouble& D, int q);
cdouble cuTipFactor(const cdouble& D, int q);

void PWCUBF(cdouble& W, const cdouble& z, int q, int m);
void PWCUBG(cdouble& W, const cdouble& z, int q, int m);
// Kind 2 only: kind 1 stops the program with "PWTPBF ERROR:  IMU = 1".
void PWTPBF(cdouble& W, const cdouble& z, int q, int m);
void PWTPBG(cdouble& W, const cdouble& z, int q, int m);
void CUDISCHNODE(cdouble& W, const cdouble& z, int p, int m, LOGICAL total);
// On a doublet string exactly 0 within 1e-4 times the summed lengths of element p and the one
// ending at its node.
void CUDISCHQTOT(cdouble& W, const cdouble& z, int p, int m);
void CUDISCHCHEB(cdouble& W, const cdouble& z, int q, int k);
void CUDISCHCHEBCU(cdouble& W, const cdouble& z, int q, int k);
void CUDISCHCHEBTP(cdouble& W, const cdouble& z, int q, int k);
void CUDISCHCURVE(cdouble& W, const cdouble& z, int q);
void CUDISCHTIP(cdouble& W, const cdouble& z, int q);

// The family's discharge in a layer, split as its potential (CUDISCHSB adds the end tip elements
// of closed strings too).
cdouble CUDISCHGIVEN(int layer, const cdouble& z);
cdouble CUDISCHDEP(int layer, const cdouble& z);
cdouble CUDISCHSB(int box, int layer, const cdouble& z);

}  // namespace core
