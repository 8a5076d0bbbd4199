// Services of the curvilinear family beside its influence functions and rows: the unknown
// counts, the point of an element for a parameter value, layout drawing, outline records and
// layout-file records, the resets, the zeroing of the solution, the resistance factor of a
// control point and the capacities the GUI reads.
#pragma once

#include <complex>
#include <functional>
#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Unknowns of the family: free nodal parameters, free total discharges and Chebyshev orders.
int CUNEQ();
// Unknowns of element j (1..count) of string n: the free parameters of its start node (and of
// its end node when it ends an open string), its DOF, and on element 1 one for a free total
// discharge and one for a drain or qdrain string.
int CUNUNK(int n, int j);
// The unknowns element j of string n takes control points for, the same whichever way the
// string is typed: its DOF, the free parameters of a node it alone holds (an open string's end),
// half of those of a node it shares, half a free total discharge on each end element (all of it
// on a lone one), and on element 1 one for a drain or qdrain string (its first point, whose head
// the others repeat, has no row).
double cuControlShare(int n, int j);

// The point of element i at parameter t (a value of LAMBDA). A t off [-1, 1] by more than 1e-4, or
// with an imaginary part beyond 1e-4, is replaced by -1, 1 or its real part, written back.
cdouble CUPOINTAT(cdouble& t, int i);
// The pen walk of element i: (0, start node) and (1, end node) for an element without curvature;
// for a curved one 201 samples at parameters -1.00, -0.99, ... (the last just above 1), the
// first with 0 and the rest with 1.
void cuElementPath(int i, const std::function<void(int pen, const cdouble& z)>& visit);

// Every element of the strings of the layer (marker 5 selected first); the control points as
// markers when the control-point switch is set.
void CULAYOUT(int layer);
// Outline records of the layer's strings on unit.
void CUWRITEBNA(int layer, int unit);
// Layout-file records of the layer's strings: pen code (i4) and point (c16).
void CUIOLAY(int mode, int unit, int& status, int layer);

// The family emptied: counts and pool sizes 0, computed-head switch clear, the check's selection
// back to its start, the changed flag set and the solution out of date. CURESETGUI leaves the
// changed flag alone.
void CURESET();
void CURESETGUI();
// The family builds no superblock data.
void CUBOXES(int layer, int box, const std::complex<float>& centre, float rnear, float rfar,
             int nterms, std::span<std::complex<double>> work,
             std::span<std::complex<double>> coef, LOGICAL& error);
// The unknown strengths of every string but those of given discharge set to 0, and the strings'
// total blocks rebuilt from them.
void CUZEROSOL();
// Resistance factor R T of a resistance (type 9) or multi-resistance (type 10) condition at
// control point c; 0 for any other type. Records the head it used (mode 2, or the given head).
double CUCPRESIST(const cdouble& z, int layer, int type, int c, int mode);

int CUGETMAXSTRINGS();
int CUGETMAXNODES();
int CUGETMAXDATAPTS();
int CUGETMAXGEOMS();
int CUGETMAXGEONODES();

}  // namespace core
