// The TRACE command module: the step-factor menu (SET) and the transport menu (TRAN).
#pragma once

#include "core/shell/text.h"

namespace core {

// Step lengths, factors, markers, end conditions, direction and point listing. Returns on RETU
// once MAXSTEP > MINSTEP.
void TRSETFACTORS();
// Retardation per layer and per separating boundary, initial concentration and decay.
void TRTRANSPORT();
// The direction switch: old receives the current one, new is stored.
void TRSETDIRECTION(LOGICAL newDirection, LOGICAL& oldDirection);

// The menus' kept values back at program start.
void resetTraceMenusForTest();

}  // namespace core

namespace core {

// The run state of TRACE; it survives every return to the caller.
struct TrRun {
  int LAYER = 1;
  float TSTART = 0.0f;  // start time of all pathlines
  float TPATH = 0.0f;   // start time of the last pathline
  float XC = 0.0f, YC = 0.0f;  // current point
  float TOL = 0.0f;
  float TOLFAC = 0.002f;
  LOGICAL LSAVE = LFALSE, LREAD = LFALSE, LSSAVE = LFALSE, LSREAD = LFALSE;
  int SAVEUNIT = 0, READUNIT = 0, SSAVEUNIT = 0, SREADUNIT = 0;
  float SREADVFAC = -1.0f;
  LOGICAL LFIRSTRUN = LTRUE;
  LOGICAL LRECORDED = LFALSE;
  LOGICAL LSECTRETURN = LFALSE;
};
extern TrRun TRRUN;

// The three entries share all state. grid has side x side values; the scratch halves hold
// length / 2 values each.
void TRINPUT(float* grid, int side, float* scratch1, float* scratch2, int length);
void TRINPUTRESUME(float* grid, int side, float* scratch1, float* scratch2, int length);
void TRINPUTSECTION(float* grid, int side, float* scratch1, float* scratch2, int length);
// The cursor switch: points from the GUI's results tool.
LOGICAL LFTRCURSORON();
// Marker symbol and size i at point.
void TRMARKER(int i, const float point[2]);
// Pen and line type i, from p1 to p2.
void TRSEGMENT(int i, const float p1[2], const float p2[2]);
// Level-1 keyword codes 1..23; the B form matches the second table alone.
int TRKWLEVEL1();
int TRKWLEVEL1B();

void resetTraceRunForTest();

}  // namespace core
