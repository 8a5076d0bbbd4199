// The AQUITARD command module, and the family's layout drawing and outline records.
#pragma once

namespace core {

// The module: A, NMAX, W, NW are the work arrays handed on to ATSOLVEWRK. Returns on RETU and
// SOLV.
void ATINPUT(double* A, int NMAX, double* W, int NW);
// One data point from the current command line into the newest entry; the table levels of MRES
// and MFHE are read afterwards.
void ATINPUTMULTI(int KIND, int LAYER, int IBOUND, int IBED, float DELTA);
// Polygons and markers of the kinds whose drawing switch is on.
void ATLAYOUT(int LAYER);
// The same walk as outline records on UNIT.
void ATWRITEBNA(int LAYER, int UNIT);

}  // namespace core
