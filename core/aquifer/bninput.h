// The POLYGON command module: entry of keyed polygons, selection, areas, the node-mean test,
// layout drawing switch, tolerances and reset of the polygon store.
#pragma once

#include <string_view>

namespace core {

// Runs the POLYGON menu until RETURN, then brings the areas and boxes of all polygons up to date.
// level: the menu level shown in the banner; spare: not read. status: -1 on entry, 0 after a
// polygon was stored or a SELECT, -1 after a polygon refused for fewer than 3 nodes. selection:
// the caller's selected polygon (SELECT changes it; at RETURN it becomes the newest polygon when
// one was stored and not superseded); IBNSELECT follows it. maxNodes: the caller's limit on the
// nodes of one polygon (0 or less: only the store's limit of 100).
// The main menu's form: BNINPUT(1, 0, status, selection, 0).
void BNINPUT(int level, int spare, int& status, int& selection, int maxNodes);

// Key rules shared by the modules that enter keyed polygons and strings: the key in FILENAME
// (FNAMELEN characters) holds at most 32 characters and does not begin with one of
// "-+.0123456789". Writes the refusal on the ERROR channel otherwise.
bool bnKeyFormAccepted();

// Reads the data lines of a refused entry (each after the prompt) up to the first line whose
// first word begins with a letter: that line stays in the line buffer, tokenized, for the caller
// to match as its next command. Blank and comment lines are passed over.
void bnSkipDataLines(std::string_view prompt);

// True, with the message that its sections are ignored, when token k names a polygon refused at
// input from the command file being read (bnKeyRefused).
bool bnReportRefusedKey(int k);

}  // namespace core
