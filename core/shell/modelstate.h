// Model-wide state: active layer, leakage boundary, time and time steps, the time-function name,
// the USA switch and the evaluation counter; the operations that act on all families at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell/text.h"

namespace core {

struct ModelState {
  double TIME = 0.0;
  double TIME2 = 1.0;            // second time value, kept with the time in solution files
  double SAVEDTIME = 0.0;        // time before the last SETTIME
  LOGICAL LSTEP = LFALSE;        // raised by the first ADVANCETIME
  std::int32_t NTIMEFUNC = 8;    // time-function name length
  FileNameText TIMEFUNC;         // time-function name
  LOGICAL LDEFAULTFUNC = LTRUE;  // the name reads as "dflttmfn"
  std::int32_t ILAYER = 1;       // active layer
  LOGICAL LUPPER = LTRUE;        // leakage on the upper boundary of the active layer
  LOGICAL USA = LTRUE;           // the comma separates tokens
  std::int32_t NSTEPS = 0;
  std::int32_t ISTEP = 0;
  double TSTEP = 0.0;
  std::int32_t NEVAL = 0;        // point evaluations so far (wraps around)
};
// Written by the time and layer setters, MAIN, the tracer and the files; read by every module.
extern ModelState MODELSTATE;

// Active layer and leakage boundary.
int GETLAYER();
void SETLAYER(int n);
void PUTILAYER(int n, LOGICAL ask, LOGICAL refresh);
LOGICAL LFUPPERBOUNDARY();
void SETLEAKBOUNDARY(LOGICAL upper);
void PUTBOUNDARY(LOGICAL upper, LOGICAL refresh);
LOGICAL LFSOLVECHECK(LOGICAL report);
// A module's LAYE command: token 2 through the layer check and SETLAYER. Returns the module's
// layer afterwards (the active layer; unchanged when the number is missing or unreadable).
int moduleLayerCommand(int layer);
// Layers a module's LAYE adds are new until the command ends: an error while a new layer is
// active marks them refused, a stored element (SOMARKNEW, SOCHANGED) used. New layers that a
// refused entry alone went to are withdrawn when the command ends, with the active layer.
void noteLayerError();
void noteLayerUse();
void settleNewLayers();
int FIRSTFREELAYER();

// Time.
void SETTIME(double t);
void SETTIMER4(float t);
void SETTIMER4B(float t);
void RESTORETIME();
double GETTIME();
float GETTIMEASR4();
float GETTIME2R4();
double ADVANCETIME(int n);
LOGICAL GETSTEPFLAG();
double GETTSTEP();
void SETTSTEP(double t);
// Time steps of a transient run: each writes a file whose suffix holds three digits.
inline constexpr int MAXNSTEPS = 999;
int GETNSTEPS();
void SETNSTEPS(int n);
int GETISTEP();
void SETISTEP(int n);
LOGICAL LFTRANSIENT();
void SETTIMEFUNCNAME(int n, std::string_view name);
void GETTIMEFUNCNAME(int& n, char* name, int width);
int GETNEVAL();
void ADVANCENEVAL();  // one more point evaluation; wraps instead of overflowing
float R4VALUE(float x);

// Title and grid state.
void PUTTITLE(std::string_view text, int length);
void GETTITLE(char text[16]);
void SHOWTITLE(int k);
void GRCLEARMINMAX();

// Model-wide operations.
void DRAWLAYOUT(int layer);
// The aquifer layers along the section line (AQSECTION) in pen 1, line type 1 and marker size 1;
// the remembered pen afterwards.
void DRAWSECTIONLAYOUT(int firstLayer, int lastLayer, float x1, float y1, float x2, float y2,
                       LOGICAL base, LOGICAL lowb, LOGICAL top, LOGICAL surface, LOGICAL mirror);
void RESETALL();
void SETALLCHANGED(LOGICAL flag);
void SYNCFROMGUI();
int TRNWELLS();
int TRNLINEELEMS();
int TRNCURVELEMS();

}  // namespace core
