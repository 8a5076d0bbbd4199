// The main command loop: reads a command line, matches it against the main keyword tables and
// runs the command inline or through the module that owns it.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

struct MainState {
  std::int32_t CMDCODE = 0;  // code of the last command
  std::int32_t MAINSHARED = 0;  // integer shared by LOGS and GRID
  LOGICAL ITERFLAG = LFALSE;    // solve-only flag handed to the solve routines
  LOGICAL SBSAVE = LFALSE;      // superblock switch kept during a solve
  std::int32_t ISTEP = 0;       // time-step counter of TSOL
};
extern MainState MAINSTATE;

// Runs the loop until STOP, or, under the GUI, until a read takes place while the console
// replays a stored path.
void MAIN();

void resetMainForTest();

}  // namespace core
