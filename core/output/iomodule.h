// The SAVE and READ commands: one dialogue line chooses what is moved (solution, grid, both,
// difference grid, layout, layout and grid), then the binary file is created or opened on a
// temporary unit and the blocks are moved through one record stream.
#pragma once

namespace core {

// values: the grid value array; side: the largest grid side allowed; direction 41 SAVE, 73 READ.
void IO(float* values, int side, int direction);

}  // namespace core
