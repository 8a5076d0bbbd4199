// The reference point of each layer: a position and a head that the solution reproduces there,
// and the solved constant of the layer's discharge potential. Head and point are kept in single
// precision, and so is the constant below kRfWholeConst; a constant beyond (a uniform flow's
// potential at map coordinates, some millions) is kept whole, where single precision would move
// every head of the layer by millimetres. Layers are 1..6.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int nRfMxL = 6;
// Single precision holds a constant to 1/64 or finer below this.
inline constexpr double kRfWholeConst = 131072.0;

struct RfData {
  float RFHEAD[nRfMxL + 1] = {};
  cfloat RFPOINT[nRfMxL + 1] = {};
  double RFCONST[nRfMxL + 1] = {};
  LOGICAL RFSET[nRfMxL + 1] = {};
  LOGICAL RFCHANGED = LFALSE;
};
// Written by REFERENCE, the GUI, the solver and files; read by the heads, the solver, the check.
extern RfData RFDATA;

// Stores head and point rounded to single precision, clears the layer's constant, sets its set
// flag and marks the model changed since the last solution.
void PutRfPoint(int layer, double head, const cdouble& z, LOGICAL set);
void GetRfPoint(int layer, double& head, cdouble& z, LOGICAL& set);
// A solved constant as the layer keeps it: rounded to single precision below kRfWholeConst,
// whole from there on.
double RfKeptConst(double c);
// (RFCONST of the layer, 0), rounded to single precision or as kept; the point is not used.
void GetRfConst(cfloat& out, int layer, const cdouble& z);
void GetRfConst(cdouble& out, int layer, const cdouble& z);
float GetRfHeadR4(int layer);
double GetRfHead(int layer);
int GetRfNumEqs();
// Layer numbers outside 1..6 stop the program.
LOGICAL LfRfSet(int iLayer);
void PutRfSet(int iLayer, LOGICAL flag);
LOGICAL LfRfChanged();
void PutRfChanged(LOGICAL flag);
void ResetRf();

}  // namespace core
