// The LINE-SINK command module: the menu, the data entry of the four kinds (GIVE, HEAD, RESI,
// MRES), FCHA (new geometry and head of a head line-sink), LAYE, SBFA, RESE and HELP; and the
// project-file block of the family, written as lines of this module so that loading a project
// reads it back through the module.
#pragma once

namespace core {

// Runs the module until RETU.
void LINESINK();
// Parses the current, already split line (and, when it holds only one or two tokens, the lines
// that follow: point 2, then the values of the kind, the label on the last line) and stores one
// line-sink of the kind in the layer. A refused entry writes the module's parameter message (or
// the capacity message) and stores nothing.
void LSADD(int layer, int kind);
// The "linesink" block of all line-sinks as typed (not the pieces a solve cut them into), kind
// by kind and layer by layer, through the GUI's project-file writer. Nothing without
// line-sinks.
void LSWRITE();
// Before a solve: each head line-sink that crosses a side of its layer's property polygons is
// cut there into head line-sinks of its head and label, the first keeping its slot and the
// others taking new ones (one strength, held at the centre, cannot hold the head on both sides
// of the side). The pieces are derived from the line-sinks as typed at every solve: those of
// the last solve are taken back first, and kept, strengths and all, when they come out the
// same. Without room, or where a piece would be too short for where it lies, an element stays
// whole and a line says why. True when the table changed.
bool LSCUTATSIDES();
// The table as it was before the last LSCUTATSIDES that changed it: put back (a solve that
// failed; without table, only what the table held as typed, where the caller puts the table
// back itself) or dropped (one that stands).
void lsRestoreTyped(bool table = true);
void lsDropTyped();

}  // namespace core
