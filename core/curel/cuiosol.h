// Solution file section of the curvilinear elements: every value of the family, one value per
// accessor call (getter, the record stream, putter). Writing stores each value back unchanged;
// reading stores the file's value. Every count and index read is checked against its table
// before anything uses it; a refused one ends the section with "I/O OF CURVILINEAR ELEMENTS IS
// ABORTED", the family reset and status -2. After a read, each element's geometry and order
// blocks are made again from its nodes, arc point and degree of freedom (a file whose own stray
// from them is refused, naming the string and element) and its total blocks from the solved
// values, so the heads are those of the strings and their solution whatever else the file held.
#pragma once

namespace core {

void CUIOSOL(int mode, int unit, int& status);

}  // namespace core
