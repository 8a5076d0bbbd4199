// Solution file sections of the aquitard data points and of the keyed strings. Arguments and
// conventions are those of the other sections (core/output/solsections.h).
#pragma once

namespace core {

// Aquitard points, entries, lists and table pools. A point or entry count, a list count or a
// table-row total outside its table is refused with status -2 and nothing more is moved.
void ATIOSOL(int mode, int unit, int& status);

// Keyed strings, value by value through the string accessors. A string count, a first node or a
// node range outside the store aborts the section: its message, the strings reset, status -2.
void STRIOSOL(int mode, int unit, int& status);

}  // namespace core
