// The SAVE and READ commands: one dialogue line chooses what is moved (solution, grid, both,
// difference grid, layout, layout and grid), then the binary file is created or opened on a
// temporary unit and the blocks are moved through one record stream.
#pragma once

namespace core {

// values: the grid value array; side: the largest grid side allowed; direction BIN_WRITE (41)
// for SAVE, BIN_READ (73) for READ (core/shell/binrec.h).
void IO(float* values, int side, int direction);

}  // namespace core
