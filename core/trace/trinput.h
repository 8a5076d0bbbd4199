// The TRACE command module: the level-1 menu and its trace runs, the cursor menu with its point
// commands, the section view of a picked pathline, the step-factor menu (SET) and the transport
// menu (TRAN).
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Step lengths, factors, markers, end conditions, direction and point listing. Returns on RETU
// once MAXSTEP > MINSTEP.
void TRSETFACTORS();
// Retardation per layer and per separating boundary, initial concentration and decay.
void TRTRANSPORT();
// The direction switch: old receives the current one, new is stored.
void TRSETDIRECTION(LOGICAL newDirection, LOGICAL& oldDirection);

}  // namespace core

namespace core {

// The run state of TRACE; it survives every return to the caller.
struct TrRun {
  int LAYER = 1;
  float TSTART = 0.0f;  // start time of all pathlines
  float TPATH = 0.0f;   // start time of the last pathline
  double XC = 0.0, YC = 0.0;  // current point, as typed
  float TOL = 0.0f;
  float TOLFAC = 0.002f;
  LOGICAL LSAVE = LFALSE, LREAD = LFALSE, LSSAVE = LFALSE, LSREAD = LFALSE;
  int SAVEUNIT = 0, READUNIT = 0, SSAVEUNIT = 0, SREADUNIT = 0;
  float SREADVFAC = -1.0f;
  LOGICAL LFIRSTRUN = LTRUE;
  LOGICAL LRECORDED = LFALSE;
  LOGICAL LSECTRETURN = LFALSE;
};
// Written by TRACE, its cursor and section views; read by them.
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

}  // namespace core

namespace core {

// The work areas of one call: the grid (side x side values) and two scratch halves of
// length / 2 values each.
struct TrWork {
  float* grid;
  int side;
  float* s1;
  float* s2;
  int length;
};

// How the cursor loop ended: the trace run ends and the level-1 menu follows (CONT, MENU, a
// failed section save), TRACE was left (RETU), or the call goes back to the GUI untouched
// because a replay began or ended during the read.
enum class TrExit { EndRun, Leave, Return };

// What the cursor menu keeps between passes and between calls.
struct TrCursor {
  LOGICAL LBANNER = LFALSE;  // the banner is written at the next prompt
  int IPARAM = 2;            // first parameter token: 2, or 4 after a typed point
  LOGICAL LMARKER = LFALSE;
  float MARKPT[2] = {0.0f, 0.0f};
  LOGICAL LDISLINE = LFALSE;  // an NDIS polyline is open
  float P1[2] = {0.0f, 0.0f}, P2[2] = {0.0f, 0.0f};
  float CUMQ = 0.0f;
  float ACCURACY = 0.01f;
  std::int32_t MAXPOINTS = 40;
  float ZSTART = 0.0f;     // elevation of the last pathline start
  LOGICAL LELEV = LFALSE;  // the user gave an elevation
  double XS = 0, YS = 0, ZS = 0;  // the last pathline, its point as the tracer carries it
  float S = 0, S3D = 0, T = 0, C = 0;
  std::int32_t IWELL = 0, NLINES = 0;
  // Section view of a picked pathline.
  int LAYFIRST = 0, LAYLAST = 0;
  LOGICAL LREVERSE = LFALSE;  // drawn from the right-hand edge (tracing backward)
  int KEPT = 0;               // points of the picked pathline in the grid array
};
// Written by the TRACE cursor menu, its commands and the section view; read by them.
extern TrCursor TRCURSOR;

// The cursor loop of a trace run; resume enters where the layer is fetched.
TrExit TRCURSORMENU(const TrWork& w, bool resume);
// Cursor keyword codes 1..36.
int TRKWCURSOR();
// The command of code at point (elevation already in world units in the section view); true
// when the loop ends, with exit set.
bool trCursorCommand(int code, const cdouble& point, const TrWork& w, TrExit& exit);
// RETU from the cursor menu: the end code, the grid and the pathline set, then leaving TRACE.
void trCursorReturn(const TrWork& w);

// Section view. SECT at the point; true when the loop ends, with exit set.
bool trSectCommand(const TrWork& w, const cfloat& point, TrExit& exit);
// The submenu again with the kept layer range, then the cursor loop (TRINPUTSECTION).
TrExit trSectionResume(const TrWork& w);
// The start of a pathline at a section point: plan point, length along the path and
// elevation; the plan window is in force on success.
bool trSectStart(const TrWork& w, const cfloat& point, float& x, float& y, float& z, float& s);
void trSectBanner();
// SSAV and SREA of the level-1 menu, and the display of a section file that SREA opened.
void trSectSaveOpen();
void trSectReadOpen();
void trSectReadShow(const TrWork& w);

// Shared by the module's files: the end of a trace run, leaving TRACE (both do nothing for a
// replayed line), a temporary unit released, a file opened (SAVE) or created on one.
void trEndRun(const TrWork& w);
void trLeave(const TrWork& w);
void trRestoreGrid(const TrWork& w);
void trRelease(LOGICAL& flag, int& unit);
// The same for a section file that holds no section: dropped, an earlier file of its name kept.
void trReleaseSection(LOGICAL& flag, int& unit);
bool trOpenFile(LOGICAL& flag, int& unit, bool create);

}  // namespace core
