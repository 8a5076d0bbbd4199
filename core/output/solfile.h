// The solution file: the model time, then one section per element family in a fixed order.
// IOSOLUTION works inside a record stream that its caller has started on an open unformatted
// file and leaves the trailing block (plot state or grid) and the end of the stream to it.
#pragma once

namespace core {

// mode 41 writes, 73 reads; status 0 on entry, non-zero on return after a failure. A read that
// fails (a count beyond a table, a short or unreadable file) puts back every table it replaced, so
// the model is the one before the read; a write never changes the model.
void IOSOLUTION(int mode, int unit, int& status);

// Keeps the tables a read replaces, as a read does when it begins; solRestoreModel puts them back.
void solKeepModel();
// Puts back the model as it was when the last read began, or solKeepModel last kept it (for a
// block after the solution that fails to read, or a command refused after it began).
void solRestoreModel();

// After a time step that raised the step flag: the solution file "<time function>.<step>" with
// the plot-state block.
void ITSAVETRANSIENT();

}  // namespace core
