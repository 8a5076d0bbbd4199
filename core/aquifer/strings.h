// The keyed string store: polylines of straight and curved segments that the curvilinear
// elements are laid along, the STRING module's settings, the GUI's exchange, the layout drawing
// and the family's resets and changed-by-core flag.
//
// Strings (1..250) share one node array (1..2500). String s owns the nodes first(s) ..
// first(s) + nodes(s) - 1; strings are packed in order, first(1) = 1. A string of k segments has
// k + 1 nodes; segment q starts at node i = first(s) + q - 1 and its tip, flags and arc
// parameters are stored at index i. Segments are only appended to the last string and strings
// only removed from the end or all at once. Keys are 32 characters, blank-padded, compared
// exactly (case matters).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXSTR = 250;        // strings
inline constexpr int MAXSTRNODES = 2500;  // nodes of all strings
inline constexpr int STRERRLEN = 200;     // characters of the capacity error text

struct StrStore {
  std::int32_t NSTR;                      // number of strings (0..MAXSTR)
  std::int32_t IFIRST[MAXSTR + 1];        // [s] store index of the first node
  std::int32_t NNODES[MAXSTR + 1];        // [s] nodes
  std::int32_t NSEGS[MAXSTR + 1];         // [s] segments
  LOGICAL LOPEN[MAXSTR + 1];              // [s] open (true) or closed string
  KeyText KEY[MAXSTR + 1];                // [s] key
  cdouble ZNODE[MAXSTRNODES + 1];         // [i] node
  cdouble ZTIP[MAXSTRNODES + 1];          // [i] tip of the segment starting at node i
  LOGICAL LLINEIN[MAXSTRNODES + 1];       // [i] entered as a straight line
  LOGICAL LSTRAIGHT[MAXSTRNODES + 1];     // [i] straight (as a line, or within the tolerance)
  double RARC[MAXSTRNODES + 1];           // [i] real arc parameter r; 0 when made straight
  cdouble CARC[MAXSTRNODES + 1];          // [i] complex arc parameter a; 0 when made straight
  FText<STRERRLEN> ERRTEXT;               // capacity error message
};
// Written through the setters (STRING, the GUI, files) and the resets; read through the getters.
extern StrStore STRSTORE;

struct StrState {
  double STOL = -0.0001;        // straight-line tolerance; negative after a reset until made positive
  LOGICAL LDRAW = LFALSE;       // strings drawn in the layout
  LOGICAL LOPENNEW = LTRUE;     // open flag of the next strings entered by command
  std::int32_t ICHECK1 = 1;     // string range of the STRING-CHECK report
  std::int32_t ICHECK2 = 0;
  double RESERVED = 0.0;        // carried by the solution file only
  double ARCTOL = 0.0001;       // margin of the arc point when strings are drawn
  LOGICAL LCHANGED = LFALSE;    // changed-by-core flag
  std::int32_t NCHANGED = 0;    // NSTR when the flag was last set
};
// Written by STRING, the resets, the changed flag and the string check; read by the getters, files.
extern StrState STRSTATE;

// Accessors, one value per call. A setter stores and returns true; an index beyond the store
// (string outside 1..250, node or segment outside 1..2500) puts the capacity error into the
// error text, stores nothing and returns false. Getters answer 0 (blank, false) outside the store.
int STRGETNSTR();
LOGICAL STRSETNSTR(int n);  // n outside 0..250 is refused
int STRGETFIRSTNODE(int s);
LOGICAL STRSETFIRSTNODE(int s, int i);
int STRGETNNODES(int s);
LOGICAL STRSETNNODES(int s, int n);
int STRGETNSEGS(int s);
LOGICAL STRSETNSEGS(int s, int n);
void STRGETKEY(int s, KeyText& key);
LOGICAL STRSETKEY(int s, const KeyText& key);
LOGICAL LFSTROPEN(int s);
LOGICAL STRSETOPEN(int s, LOGICAL flag);
void STRGETNODE(cdouble& z, int i);
LOGICAL STRSETNODE(int i, const cdouble& z);
void STRGETTIP(cdouble& z, int i);
LOGICAL STRSETTIP(int i, const cdouble& z);
LOGICAL STRGETLINEIN(int i);
LOGICAL STRSETLINEIN(int i, LOGICAL flag);
LOGICAL LFSTRSTRAIGHT(int i);
LOGICAL STRSETSTRAIGHT(int i, LOGICAL flag);
double STRGETARCR(int i);
LOGICAL STRSETARCR(int i, double r);
void STRGETARCC(cdouble& a, int i);
LOGICAL STRSETARCC(int i, const cdouble& a);

// The first string whose key equals key: true and its number in s; false leaves s alone.
LOGICAL STRFINDKEY(const KeyText& key, int& s);
// True when the tip lies closer to the line of the chord start-end than 10 x STOL x the chord's
// length (STOL with its sign: a negative tolerance makes every test false). False for a zero
// chord.
LOGICAL STRTIPONLINE(const cdouble& start, const cdouble& tip, const cdouble& end);
// Appends a segment to the last string. start becomes the string's last node when it has one;
// tip becomes the midpoint for a line, or is moved onto the chord when it lies within the
// tolerance. False, with an error line and nothing stored, when there is no string to append to
// or the node store is full.
LOGICAL STRADDSEGMENT(LOGICAL line, cdouble& start, const cdouble& end, cdouble& tip);
// Puts node z into segment q of string s (z on it, between its ends): the segment becomes two,
// straight ones entered as it was, or arcs on its arc. False, storing nothing, for z beyond an
// arc's ends, an index outside the store, or a full node store.
LOGICAL strSplitSegment(int s, int q, const cdouble& z);
// Creates a string with the key of the first length character codes (at most 32) and the open
// flag. False, with an error line and nothing stored, when the store is full; the segments that
// follow are then refused as well until a string is created again.
LOGICAL STRADDSTRING(const int* codes, int length, LOGICAL open);
// The string's key, open flag and an empty node range, appended as the last string. False, with
// the capacity error line, when the store holds 250 strings or has no room for a segment.
LOGICAL strCreate(const KeyText& key, LOGICAL open);
void STRGETNSTRGUI(int& n);
// String s for the GUI: the key's codes up to and including its first blank (at most 32, and at
// most codes.size()), the length before the first blank (32 when none), the open flag, the
// straight-line tolerance as stored, and the segment count.
void STRGETSTRING(int s, std::span<int> codes, int& length, LOGICAL& open, double& tolerance,
                  int& segments);
// Segment q of string s: entered-as-line flag, start node, end node and tip.
void STRGETSEGMENT(int s, int q, LOGICAL& line, cdouble& start, cdouble& end, cdouble& tip);
// Makes the straight-line tolerance positive and returns it.
double STRTOLABS();

// Drawing: every string when the layout drawing is on; one string; the point of segment i for t
// as the drawing computes it.
void STRLAYOUT();
void STRDRAWSTRING(int s);
void STRARCPOINT(cdouble& z, double t, int i);

// Changed-by-core flag, stored with the number of strings at the moment it is set.
LOGICAL LFSTRCHANGED();
void STRSETCHANGED(LOGICAL flag);
// Keys of strings refused at input from a command file, each noted with that file's opening
// (commandFileSerial): while that file is the input its sections naming the key are refused,
// never applied to another string of the same key. Refusals at the console are not noted; a
// reset forgets them all, and a string of the key stored later in the file forgets its note.
void strNoteRefused(const KeyText& key);
void strForgetRefused(const KeyText& key);
LOGICAL LFSTRREFUSED(const KeyText& key);

// Resets: all strings gone, check range 1..0, the solution out of date. STRRESET also makes the
// tolerance -0.0001 and sets the changed flag; STRRESETGUI leaves both alone.
void STRRESET();
void STRRESETGUI();

}  // namespace core
