// Boundary-condition data points and control points of curvilinear strings.
//
// Data points carry the values of a string's boundary condition (resistances, width, porosity,
// transmissivity, discharge, head, separating head) at points along it, entered in increasing
// arc position (distance along the string from its first node). Control points are made once,
// after the last data point, element by element; their values are interpolated linearly in arc
// position: an open string holds its end values beyond the outermost data points, a closed
// string interpolates across its closing point from its last data point to its first.
//
// Every routine without a string number works on the current string (the last one).
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// The eight values of a data point or control point, in the order of LFCUSETBC.
struct CuBcValues {
  double res1 = 0.0, res2 = 0.0, width = 0.0, porosity = 0.0, trans = 0.0, q = 0.0, head = 0.0,
         sephead = 0.0;
};
// The values a string of the type divides by are positive: the leaky wall's resistance, the
// crack's transmissivity and the width of a resistance or multi-resistance string.
bool cuBcValuesUsable(int type, const CuBcValues& v);
// The values of data point b of the store.
CuBcValues cuBcValues(int b);

// The point of element e at parameter t (on the chord for a tip element), and the real parameter
// of z on element e, unclamped: the chord coordinate of a tip element, else LAMBDA.
cdouble cuElementPoint(int e, double t);
double cuElementParameter(const cdouble& z, int e);

// A point z placed on string n: moved onto its nearest element (the earlier one on a tie; a
// point within a thousandth of the chord from an inner node goes to the element that starts
// there), z overwritten, its element and arc position returned. False, with the abort line and
// z untouched, for a string without elements.
LOGICAL CUSTRPOS(int n, cdouble& z, int& e, double& arc);

// Adds a data point to the current string at z (written back placed). A point not beyond its
// predecessor in arc position is reported and not counted (still true). False, with an error
// line and nothing counted, when the string has no elements, when the point cannot be stored,
// or for a value the string's rows would divide by: a resistance <= 0 on a leaky wall, a
// transmissivity <= 0 on a crack, a width <= 0 on a resistance or multi-resistance string.
LOGICAL LFCUSETBC(cdouble& z, double res1, double res2, double width, double porosity,
                  double trans, double q, double head, double sephead);

// A data line of the current string's type: x and y from tokens 1 and 2, then its values
// (every other value 0). False on a missing or unreadable value, with the error line unless the
// line is blank or a comment.
LOGICAL LFCUREADBC(cdouble& z, double& res1, double& res2, double& width, double& porosity,
                   double& trans, double& q, double& head, double& sephead);

// Values of control point c of string n from the string's data points (all 0 when it has none).
void CUINTERPBC(int n, int c);
// The values of string n at arc position s, as its control points take them.
CuBcValues cuBcValuesAt(int n, double s);

// Control points of every element of the current string: trunc(factor x unknowns + 0.5), at
// least one more than its unknowns on a ring that is no wall, at most 100, equally spaced in arc
// length. False, with the abort line, when one cannot be stored
// or the string has no data point (then none is made).
LOGICAL LFCUGENERATECON();
// m points (m <= 100) of element k of the current string at arc distances h (i - 1/2) from its
// start node, h = its arc length / m, with their arc positions along the string. Answers the
// number placed (m unless the element's walk ends first).
int CUCONPOS(int k, int m, cdouble* z, double* arc);
// One control point of the current string at z on element e, values interpolated. False, with
// the abort line, when it cannot be stored.
LOGICAL LFCUADDCON(const cdouble& z, int e);

// A string of given discharge (type 7; nothing for other types) completed without unknowns:
// DOF 0 and factor 1 on every element, control points at its nodes and arc points, nodal
// strengths and total discharge from the interpolated discharges, total blocks filled. The
// string is removed (abort line, false) when it has no data point or its control points cannot
// be stored.
LOGICAL LFCUSETGIVEN();

// Distance along element e from its start node to z on it.
double CUARCDIST(const cdouble& z, int e);
// z itself on a straight element, else the nearest of 39 samples of element e (parameters
// -0.95 .. 0.95, the first on a tie).
void CUNEARPT(cdouble& out, const cdouble& z, int e);

}  // namespace core
