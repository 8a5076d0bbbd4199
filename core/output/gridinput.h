// The GRID command module: grid kind, grid elevation, title, window, grid computation and the
// grid output files; and the main menu's FITW command with the fit-window flag.
#pragma once

#include "core/elements/family.h"
#include "core/shell/text.h"

namespace core {

struct GridInputState {
  LOGICAL LFITWINDOW = LTRUE;  // the core's window follows the GUI canvas
};
// Written by GRSYNCWIN; read by LFPLFITWINDOW.
extern GridInputState GRIDINPUT;

// The module on the current command line. ld is set to the current NX first. A second token
// computes a grid of that many increments at once and returns without the menu; otherwise the
// menu runs until RETU or a grid computation. The nine point functions are those of kinds 1..9.
void GRID(float* values, int& ld, int maxgrid, GridPointFunction grhead, GridPointFunction grpote,
          GridPointFunction grpsi, GridPointFunction grsurf, GridPointFunction grbott,
          GridPointFunction grleak, GridPointFunction grrres, GridPointFunction grlres,
          GridPointFunction grfhea);

// FITW ON (true) or OFF; OFF is ignored while a parser flag is set.
void GRSYNCWIN(LOGICAL on);
LOGICAL LFPLFITWINDOW();

}  // namespace core
