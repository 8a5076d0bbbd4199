// The STRING command module: entry of keyed strings of straight (TIP) and curved (CU) segments,
// the straight-line tolerance, open or closed new strings, the layout drawing switch and reset.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Runs the STRING menu until RETURN.
void STRINPUT();
// Creates a string with the key and the open flag and reads its segments until RETURN. A
// string left without a node, or one whose input fails (a line that cannot be read, two
// consecutive points of a segment that coincide, a full node store), is dropped again; a failed
// one is noted as refused (strNoteRefused). False, with the capacity error line, when the store
// had no room for the string.
LOGICAL STRENTERSTRING(const KeyText& key, LOGICAL open);
// Shows "(X,Y)" and reads lines until one holds a token; x and y from its tokens 1 and 2. False,
// with the parser flag set and z unchanged, when they cannot be read.
LOGICAL STRREADPOINT(cdouble& z);
// Removes the last string.
void STRDROPLAST();

}  // namespace core
