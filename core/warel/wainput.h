// The WELL-AREL command module and its manual form WELL-AREL/Manual.
#pragma once

namespace core {

// The WELL-AREL menu until RETU; the work arrays are handed to the generation on leaving after a
// change and to WMINPUT on MANU.
void WAINPUT(double* work1, int maxeq, double* work2, int nwork2);
// The well on the current command line and its boundary level, with the module layer and the
// default polygon of its boundaries.
void WABOUNDINPUT(int layer, int polygon);

// The WELL-AREL/Manual menu until RETU; the work arrays are only handed on to WAINPUT (AUTO).
void WMINPUT(double* work1, int maxeq, double* work2, int nwork2);
// One corner line into the boundary buffer; one well line into the element table.
void WMBOUNDINPUT();
void WMWELLINPUT(int layer);
// Corners and current omega of the boundary buffer into element n; marks new elements.
void WMSTOREBOUND(int n);

}  // namespace core
