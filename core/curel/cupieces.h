// Equation pieces of curvilinear elements at control points on an unknown's own element: the
// unit tangent, LAMBDA, the strength of a unit parameter or Chebyshev term at a point, its
// derivative along the string and the resistance terms -dS/ds / width.
//
// Points on an element are read at their real parameter: LAMBDA_r = Re LAMBDA clamped to [-1, 1]
// (curved and straight elements), CHI_r = Re CHI clamped to [0, 1] (tip elements; [1e-4, 1] for
// derivatives, so that the root's derivative stays finite). Derivatives are along the string,
// from its first node towards its last.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Unit tangent of element e at z (the clamped point on the chord beyond |BIGZ| = 1.0001).
cdouble CUUNITTAN(const cdouble& z, int e);
// BIGZ + G (BIGZ^2 - 1) of element e.
cdouble CULAMBDA(const cdouble& BIGZ, int e);

// Strength at z (on element e) of a unit parameter m at node i, and of the unit Chebyshev
// coefficient k of element j (0 off their elements).
double CUSTRNODE(const cdouble& z, int e, int i, int m);
double CUSTRCHEB(const cdouble& z, int e, int j, int k);
// Their derivatives along the string.
double CUSTRNODEDER(const cdouble& z, int e, int i, int m);
double CUSTRCHEBDER(const cdouble& z, int e, int j, int k);

// Resistance terms: minus the derivative over the width of control point c. A width <= 0 stops
// the program ("RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO"); CURESQTOT reads the
// width only on the carrying element p.
double CURESNODE(const cdouble& z, int e, int i, int m, int c);
double CURESQTOT(const cdouble& z, int e, int p, int m, int c);
double CURESCHEB(const cdouble& z, int e, int j, int k, int c);

}  // namespace core
