// Variable-strength area elements in the solution file: the whole store as one section of the
// typed record stream, the same order in both directions.
#pragma once

namespace core {

// mode 'I' (73) reads, any other value writes. status 0 when fine; the stream sets it on an I/O
// error, the section sets -2 when a count or index read lies beyond its table (message on the
// error channel, nothing stored beyond a capacity). After reading, the generated members are
// built again by MLGENERATE on the work arrays (work1 of maxeq equations, w2a .. w2d the
// quarters of the second work array).
void MLIOSOL(int& mode, int& unit, int& status, double* work1, int maxeq, double* w2a,
             double* w2b, double* w2c, double* w2d);

// The solution-file driver's snapshot of the family: the core and approximate tables and the
// values of the current elements, contours and constant elements in the GUI-side storage.
void mlKeepModel();
void mlRestoreModel();

}  // namespace core
