// The SUPERBLOCK command module: box window, boxes in x, series terms, box-search tolerance and
// the drawing of the box grid; switches superblocks on and off and builds grid and series.
#pragma once

namespace core {

// Entered from the main menu (SUPE); returns on RETU once a grid is built or after OFF.
void SUPERBLOCK();

}  // namespace core
