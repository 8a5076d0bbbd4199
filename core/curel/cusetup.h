// Building curvilinear strings in the family's tables and handing them back to the GUI.
//
// A string is built by a fixed sequence on the string created last (the current string):
// LFCUSETSTR, LFCUGENERATEELEM, LFCUSETELEMENT per element, LFCUSETSTRENGTHFLAGS, then its data
// points and control points. An entry that answers false leaves the string for its caller to
// remove with LFCUDELSTR; the caller must not continue the sequence for it.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// A new string on STRING polyline g with type t (1..10) in layer l and total discharge q. Refused
// (error line, false, nothing kept) beyond 250 strings and for a left-normal-discharge string
// (type 8) on a closed polyline.
LOGICAL LFCUSETSTR(int g, int t, int l, double q);
// One element per segment of the current string's polyline, each with DOF d and factor f. A
// line-entered segment becomes a tip element when it is the first or the last of an open string
// whose type is not a resistance (9, 10); there, and for a lone tip (cuLoneTip), it is a straight
// element. False (error lines, the element not stored) when the nodes would pass 2500 and when a
// curved element's arc point lies outside the circle on its chord.
LOGICAL LFCUGENERATEELEM(int d, double f);
// Whether a string of type t on polyline g would be one tip element with two free ends: an open
// polyline of one line-entered segment, type not a resistance. Such a string is built straight.
bool cuLoneTip(int g, int t);
// DOF and factor of element k (1..count) of the current string; other k refused.
LOGICAL LFCUSETELEMENT(int k, int d, double f);
// Pools of every element, free flags of the nodal parameters (strengths and Chebyshev
// coefficients cleared), the free total discharge and its carrying element.
LOGICAL LFCUSETSTRENGTHFLAGS();
// Removes the current string (its pools with it).
void LFCUDELSTR();

// Arc length along element e from its start node to the point P on it: sampled at parameters
// -0.99, -0.98, ... (at most 200 samples), a target past the last sample giving the whole walk.
double cuArcWalk(int e, const cdouble& P);

// Read-back; indices are not checked. k counts within the string.
void CUSENDNUMSTR(int& n);
void CUSENDSTR(int n, int& g, int& t, int& l, double& q, int& nbc, int& ncp);
void CUSENDELEMENT(int n, int k, int& d, double& f);
void CUSENDBC(int n, int k, cdouble& z, double& res1, double& res2, double& width,
              double& porosity, double& trans, double& q, double& head, double& sephead);

}  // namespace core
