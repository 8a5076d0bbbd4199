// Opening and closing plots, new pages, and the small GUI entries of the plot kernel: the
// auto-clear and overwrite flags, the bell and the console progress characters.
#pragma once

#include "core/shell/text.h"

namespace core {

// Opens the device: colour map and palette, marker, device window, window acceptance and, with
// PSET TEXT ON, the text area.
void DRAWIN();
// Pen 1 and line type 1; with the text area in use the device window and window come back.
void PLENDPLOT();
// New page: DRAWIN, the device's new page and PLENDPLOT; PLPAGE2 without PLENDPLOT.
void PLPAGE();
void PLPAGE2();

LOGICAL LFPLAUTOCLEAR();
void PLSETAUTOCLEAR(LOGICAL flag);
LOGICAL LFIOOVERWRITE();
// Non-zero sets the overwrite flag, zero clears it.
void IOSETOVERWRITE(int flag);

// The bell on standard output, unless the GUI runs one of its own stored commands.
void PLBELL();

}  // namespace core
