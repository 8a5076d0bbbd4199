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
// The "linesink" block of all line-sinks, kind by kind and layer by layer, through the GUI's
// project-file writer. Nothing without line-sinks.
void LSWRITE();
// Before a solve: each head line-sink that crosses a side of its layer's property polygons is
// cut there into head line-sinks of its head and label, the first keeping its slot and the
// others taking new ones (one strength, held at the centre, cannot hold the head on both sides
// of the side). Without room, it stays whole.
bool LSCUTATSIDES();  // true when it cut one
// The line-sinks as typed, kept by the last LSCUTATSIDES that cut: put back (a solve that
// failed) or dropped (one that stands). Nothing when it cut none.
void lsRestoreTyped();
void lsDropTyped();

}  // namespace core
