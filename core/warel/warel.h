// The automatic well-area family's members: contributions at a point, the GUI's push and
// read-back entries, the element creation of one well, the resets, the layout, the outline
// records and the solution-file section. The store is core/warel/wastore.h, the generation
// core/warel/wagenerate.h.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

// Complex potential, complex discharge Qx - iQy and leakage through boundary B of layer L
// (elevation not read).
cdouble WAOMEGA(int layer, const cdouble& z);
cdouble WADISCH(int layer, const cdouble& z);
double WALEAK(int layer, int boundary, const cdouble& z, double elevation);
// The potential of listed side p of layer L alone, end sinks included.
cdouble WASIDEOMEGA(int layer, int p, const cdouble& z);
// The flow across the segment from z2 to z of the elements' Bessel kernels, which have no
// stream function (the flow as spFlowAcross counts it).
double WAKERNELFLOW(int layer, const cdouble& z, const cdouble& z2);

// Push: WARESETGUI, then per system WAPUT for each boundary (first true on the first) and
// WAPUTWELL for its well. A well whose system is not one of 1..4 aquifers with the well inside,
// or whose closed top would lie above boundary 1, is refused with an error line. typed: res is
// a resistance the user typed rather than one taken from the aquitard data.
void WAPUT(LOGICAL first, int b, int ipol, double res, LOGICAL typed = LFALSE);
void WAPUTWELL(int layer, int b1, LOGICAL& confined, const cdouble& z, double q, double rw,
               const int* label);
// The well of a system whose resistances WASYSTEM.RESBND are resolved: refuses a layer outside
// the system with an error line; else solves the eigen-system and hands the well to the manual
// family (exact mode) or adds its elements. False when refused or the table is full.
bool waSystemWell(LOGICAL topClosed, int layer, const cdouble& z, int f, int nb, double q,
                  double rw, const LabelText& label, LOGICAL labelGiven);
// The n x n elements of one well from the eigen data in WASYSTEM; overflow when they do not fit.
void WAADDWELL(LOGICAL topClosed, int layer, const cdouble& z, int first, int nb, double q,
               double rw, const LabelText& label, LOGICAL labelGiven, LOGICAL& overflow);

// Share of element k's leakage (over its reach disc) that falls outside the polygons of its
// well's elements on its boundary, and is therefore lost.
double waLostFraction(int k);
// Above this share a solve says, for each well and boundary, that the heads are not exact.
inline constexpr double WALOSTMAX = 0.015;
// Those messages (console), one per well and boundary.
void WASOLVENOTES();

// Read-back.
int WAGETWELLS();
int WAGETSEQSTART(int i);
LOGICAL WAGETSEQUENCE(int i, int j, int& b, int& layer, cdouble& z, double& q, double& rw,
                      int& ipol);
// The resistance typed for member j of well sequence i; -1 where the aquitard data give it.
double WAGETRESTYPED(int i, int j);
int WAGETMAXPERSYSTEM();

LOGICAL LFWACHANGED();
void WASETCHANGED(LOGICAL flag);
void WARESETGUI();
void WARESET();
void WALAYOUT(int layer);
void WAWRITEBNA(int layer, int unit);
void WAIOSOL(int mode, int unit, int& status);

}  // namespace core
