// The grid and the plot state in the binary files: the window block (13 items) and the
// grid-definition block (65 items), the grid file and grid block (window block, x and y
// coordinates, definition block, values with x fastest), the plot-state block, the grid values
// alone (the grid scratch file), the difference grid, the section points block, and the named
// binary file transfer of the GUI's grid entries.
//
// mode 41 writes, 73 reads; status is 0 on entry and non-zero after a failure, after which
// nothing more moves. A read that fails changes nothing: items are read into scratch storage and
// the grid tables are replaced only after the last item has arrived. A grid whose side exceeds
// MAXGRIDPOINTS or whose NX * NY exceeds side * side is refused with the size message (status -2).
#pragma once

namespace core {

// A transfer routine of IOBINFILE: IOGRIDBLOCK or IOGRIDVALUES.
using GridTransfer = void (*)(float* values, int side, int mode, int unit, int& status);

// The grid file: a record stream of its own holding one grid block. Reading applies the window.
void IOGRID(float* values, int side, int mode, int unit, int& status);
// The grid block inside a stream that the caller starts and finishes.
void IOGRIDBLOCK(float* values, int side, int mode, int unit, int& status);
// min(side * side, NX * NY) grid values of the current shape.
void IOGRIDVALUES(float* values, int side, int mode, int unit, int& status);
// Window block and grid-definition block; nothing when status is non-zero on entry.
void IOPLOTSTATE(int mode, int unit, int& status);
// Reads a grid file from the open unit and subtracts it from the current grid (status -1 when
// the grids do not correspond).
void IODIFGRID(float* values, int side, int unit, int& status);
// The section points block of SECTDATA inside a started stream (status -1 beyond 5000 points).
void IOSECTPTS(int mode, int unit, int& status);
// The file named in FILENAME (with the directory prefix of code prefix) on a temporary unit:
// starts the stream, runs transfer, finishes the stream. A file to be read must exist.
void IOBINFILE(GridTransfer transfer, float* values, int side, int mode, int& status, int prefix);
// The kind line of the current grid ("GRID OF HEADS; SIZE  20") on the message channel.
void IOSHOWGRIDKIND();

}  // namespace core
