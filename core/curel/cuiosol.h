// Solution file section of the curvilinear elements: every value of the family, one value per
// accessor call (getter, the record stream, putter). Writing stores each value back unchanged;
// reading stores the file's value. Every count and index read is checked against its table
// before anything uses it; a refused one ends the section with "I/O OF CURVILINEAR ELEMENTS IS
// ABORTED", the family reset and status -2.
#pragma once

namespace core {

void CUIOSOL(int mode, int unit, int& status);

}  // namespace core
