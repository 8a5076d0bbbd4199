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
  LOGICAL WAITING = LFALSE;     // the loop reads its next command: no command is running
};
// Written and read by MAIN alone (LFMAINWAITS reads WAITING for the GUI).
extern MainState MAINSTATE;

// Runs the loop until STOP, or, under the GUI, until a read takes place while the console
// replays a stored path.
void MAIN();

// True while MAIN reads the line of its next command: the previous command has ended and no
// other one has started (a read inside a command, such as LAYO's, is not this read).
LOGICAL LFMAINWAITS();

}  // namespace core
