// Plot state and world window: the window block, the device words of the grid-definition block,
// window acceptance, the WIND and VIEW commands, world-to-device mapping and window measures.
//
// Both blocks are moved whole through the binary files (13 and 65 words), so their field order is
// their order on file. Reals here are single precision.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shell/text.h"

namespace core {

// Window block, 13 words.
struct GridWin {
  std::int32_t TITLE[4];  // 16 characters, four to a word
  float X1, Y1, X2, Y2;   // world window
  float GRMAX, GRMIN;     // largest and smallest value of the current grid
  std::int32_t NX, NY;    // grid points in x and y; NY below 1: no grid
  float PLSCALE;          // device units per world unit; positive once a window was accepted
};

// Grid-definition block, 65 words. This module owns the device words (1-5, 9, 10); the others
// belong to the grid definition.
struct GridDef {
  std::int32_t IXVIEW, IYVIEW;      // 1-2  VIEW offsets added to device x and y
  std::int32_t IXDEVMAX, IYDEVMAX;  // 3-4  device far corner
  float VIEWFACTOR;                 // 5    factor of the last VIEW command
  LOGICAL POTE, PSI, HEAD;          // 6-8  kind flags
  std::int32_t NXDEV, NYDEV;        // 9-10 device window
  std::int32_t RESERVED11[2];       // 11-12
  LOGICAL SURF, BOTT;               // 13-14
  std::int32_t RESERVED15[2];       // 15-16
  LOGICAL LEAK;                     // 17
  std::int32_t RESERVED18;          // 18
  LOGICAL RRES, LRES, FHEA, ERLE, MHEA, ERHE;  // 19-24
  float GX1, GY1, GX2, GY2;         // 25-28 window the grid was computed for
  float GDX, GDY;                   // 29-30 grid spacing
  LOGICAL DENS, FWHE;               // 31-32
  std::int32_t RESERVED33[4];       // 33-36
  float GELEV;                      // 37   elevation of the last density grid
  LOGICAL GELEVTOP, GELEVBASE;      // 38-39
  LOGICAL SXDI, SYDI, SZDI, MRES, MFHE;  // 40-44
  std::int32_t RESERVED45[21];      // 45-65
};

inline constexpr int GRIDWINWORDS = 13;
inline constexpr int GRIDDEFWORDS = 65;
static_assert(sizeof(GridWin) == GRIDWINWORDS * 4);
static_assert(sizeof(GridDef) == GRIDDEFWORDS * 4);
static_assert(offsetof(GridDef, NXDEV) == 8 * 4 && offsetof(GridDef, GX1) == 24 * 4 &&
              offsetof(GridDef, SXDI) == 39 * 4);

// Written by WINDOW, GRID, SECTION, TRACE, the title and the plot files; read by the plotting.
extern GridWin GRIDWIN;
// Written by the window, the grid lattice, the plot opening, files; read by the plotting routines.
extern GridDef GRIDDEF;

inline constexpr std::int32_t DEVMAX = 32767;  // device window side

// Defaults; window acceptance at the end.
void PLRESET();
// True when the corners lie within the coordinate bound: only such a window can be stored (a
// wider one would make the distances and lengths scaled from it infinite).
bool finiteWindow(float x1, float y1, float x2, float y2);
// GUI entry: stores the window, then window acceptance; a window that is not finite is ignored.
void PLSETWINDOW(float x1, float y1, float x2, float y2);
// Window acceptance of the stored window.
void PLAPPLYWIN();
// WIND and VIEW commands on the current command line. Values that are not finite (or a window
// that is not) leave the window as it was and set LMISSING, which the module reports with its
// parameter message.
void PLWINDOW();
void PLVIEW();
// "WINDOW X1 Y1 X2 Y2 =" and the four values on the message channel.
void PLSHOWWIN();
void PLGETWIN(float& x1, float& y1, float& x2, float& y2);
// The window as WIND typed it, in double precision, while the stored window is that one rounded;
// the stored window widened otherwise. Grid file headers place the grid by it.
void PLGETWIND(double& x1, double& y1, double& x2, double& y2);
// One save slot; PLRESTWIN copies it back without applying it.
void PLSAVEWIN();
void PLRESTWIN();

// Nearest integer, halves away from zero, in single precision.
std::int32_t PLNINT(float x);
float PLWINDIAG();
float PLWINDIST(float f);
float PLWINDIVDIAG(float f);
LOGICAL LFPLINWIN(const float point[2]);
LOGICAL LFGRNOTSET();
void GRGETMINMAX(float& minimum, float& maximum);

float RHUGE();
float RTINY();
double DHUGE();
double DTINY();

}  // namespace core
