#include "core/pending.h"

#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/units.h"

namespace core {

// pending: grid store (core/output/gridstore.cpp)
void GRSETKIND(int) {}

// pending: cross-section state (core/trace/section.cpp)
void SECSETDEFAULTS() {}

// pending: core entry routines (core/shell/entry.cpp)
void GUISETUP(int mode) {
  if (mode == 1 || mode == 2) return;
  int length = 80;
  READGUIALINE(LINEBUF.LINE, length);
  OLINE(1) = "+++COMMAND NOT AVAILABLE YET+++";
  IOLINES(3, 1);
}

// pending: SWITCH module (core/shell/switch.cpp)
// Returns input one nesting level up; at level 1 the command file is closed and input goes back
// to the console input unit, with the MESSAGES channel enabled again.
void SWITCHCONSOLE() {
  IoUnits& u = IOUNITS;
  if (u.NESTLEVEL > 1 && u.NESTLEVEL <= 5) {
    fioClose(u.LUNEST[u.NESTLEVEL - 1]);
    --u.NESTLEVEL;
    u.LUNIT[0] = u.LUNEST[u.NESTLEVEL - 1];
    if (u.NESTLEVEL > 1 || !isTrue(LFCONSOLEUNIT(u.LUNIT[0]))) return;  // the outer file goes on
  } else if (!isTrue(LFCONSOLEUNIT(u.LUNIT[0]))) {
    fioClose(u.LUNIT[0]);
  }
  u.NESTLEVEL = 1;
  u.LUNIT[0] = u.LUCONIN;
  int status = 0;
  IOOPENCONSOLE(u.LUCONIN, status);
  u.LCHANON[0] = LTRUE;
}

}  // namespace core
