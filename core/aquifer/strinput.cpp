#include "core/aquifer/strinput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/aquifer/bninput.h"
#include "core/aquifer/keywords.h"
#include "core/aquifer/strings.h"
#include "core/curel/cugeom.h"
#include "core/curel/cuservices.h"
#include "core/shell/bridge.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

namespace {

using namespace keywords::strinput;

const MenuSpec kMenu{"string#", "+++ILLEGAL OR MISSING PARAMETERS IN STRING+++",
                     "+++ILLEGAL COMMAND IN STRING+++", kTable};

enum Segment { NONE = 0, TIP = segment::TIP, CU = segment::CU, RETURN = segment::RETURN };

void banner() {
  writeLines(2, {"\\\\\\  Module=STRING     Level=1     Routine=INPUT        ///",
                 "<INPUT>(/KEY)<OPEN><CLOSED><STOL>[TOL]<DRAW>[<ON>/<OFF>]<HELP><RESET><RETURN>"});
}

// Token 1 of the line just read as a segment keyword; NONE for a line without one (flag set) or
// with nothing to act on.
Segment segmentKeyword() {
  int position = 0;
  KWMATCH(kSegmentTable, 1, position);
  if (isTrue(PARSERSTATE.LENDLINE) || illegal()) return NONE;
  return static_cast<Segment>(position);
}

// A refused key. In a command file the string's segment lines are read up to its RETURN and
// nothing is stored, and while the file goes on its sections naming the key are refused; at the
// console the user enters the next command (false).
bool refuseString(const KeyText& key);

// INPU key. True when a string was entered or refused.
bool inputString() {
  RELOADGUISTRINGS();
  STRSETCHANGED(LTRUE);
  TOKENFILENAME(2);
  if (missing()) return false;
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(PARSERSTATE.FNAMELEN), KeyText::size());
  const KeyText key(LINEBUF.FILENAME.view().substr(0, length));
  if (!bnKeyFormAccepted()) return refuseString(key);
  int s = 0;
  if (isTrue(STRFINDKEY(key, s))) {
    writeLines(3, {"+++THE KEY " + std::string(key.view()) + " IS A DUPLICATE; ",
                   "IT MATCHES WITH STRING NR " + fmtI(s, 8) + "+++"});
    return refuseString(key);
  }
  return isTrue(STRENTERSTRING(key, STRSTATE.LOPENNEW));
}

void showTolerance() {
  writeLines(2, {"TOLERANCE FOR STRAIGHT LINE SEGMENTS:" + fmtE(STRSTATE.STOL, 13, 5)});
}

// STOL [value]. An unreadable value leaves the tolerance alone; the flag is reported at the
// prompt.
void tolerance() {
  if (tokenPresent(2)) {
    double value = STRSTATE.STOL;
    GETDBLE(value, 2);
    if (paramFlagsSet()) return;
    STRSTATE.STOL = std::fabs(value);
  } else {
    STRTOLABS();
  }
  showTolerance();
}

// DRAW [ON or OFF].
void draw() {
  onOffSwitchCommand(STRSTATE.LDRAW, "PLOTTING OF STRINGS IN LAYOUT ENABLED",
                     "PLOTTING OF STRINGS IN LAYOUT DISABLED");
}

}  // namespace

LOGICAL STRREADPOINT(cdouble& z) {
  clearParamFlags();
  for (;;) {
    writeLines(2, {"(X,Y)"});
    IOLINES(1, 0);
    TOKENIZE();
    if (!tokenPresent(1)) continue;  // an empty or comment line
    double xy[2] = {z.real(), z.imag()};
    GETDBLE2KEEP(xy, 1);
    if (paramFlagsSet()) return LFALSE;
    z = cdouble(xy[0], xy[1]);
    return LTRUE;
  }
}

void STRDROPLAST() {
  const int n = STRGETNSTR();
  if (n > 0) STRSETNSTR(n - 1);
}

namespace {

enum class Entry { Complete, Refused, Unread };

// Why a segment cannot be an element of a curvilinear string, or nothing. A curved segment's arc
// point is where the element's end tangents meet: on the chord's line beyond an end the element
// doubles back; on or near the circle with the chord as diameter its two halves meet at a right
// angle, which its curve cannot bend to.
const char* segmentFault(bool line, const cdouble& start, const cdouble& tip, const cdouble& end) {
  if (line) return nullptr;
  cdouble Z;
  CMAPLOC(Z, tip, start, end);
  if (isTrue(STRTIPONLINE(start, tip, end)))
    return std::fabs(Z.real()) < 1.0 ? nullptr : "FOLDS BACK;|ITS ARC POINT LIES ON ITS LINE BEYOND AN END";
  if (std::abs(Z) >= CUMAXARCREACH) return "TURNS TOO SHARPLY;|ITS ARC POINT LIES TOO FAR FROM ITS CHORD";
  return nullptr;
}

// Direction in which a segment leaves its start (back: its end) along the element.
cdouble leaving(bool line, const cdouble& from, const cdouble& tip, const cdouble& to) {
  const bool straight = line || isTrue(STRTIPONLINE(from, tip, to));
  return straight ? to - from : tip - from;
}

// A string whose next segment leaves a node back along the previous one: the two overlap.
bool foldsAtNode(const cdouble& back, const cdouble& ahead) {
  const double a = std::abs(back), b = std::abs(ahead);
  if (a == 0.0 || b == 0.0) return false;
  const cdouble u = back / a, v = ahead / b;
  return std::abs(u - v) < 1e-6;
}

// why: the end of the first line, a bar, and what the second line says before the refusal.
void segmentRefused(int segment, const KeyText& key, std::string_view why) {
  const std::size_t bar = why.find('|');
  const std::string_view second = why.substr(bar + 1);
  writeLines(3, {"+++SEGMENT" + fmtI(segment, 5) + " OF STRING " + std::string(key.trimmed()) +
                     " " + std::string(why.substr(0, bar)),
                 "   " + std::string(second) + (second.empty() ? "" : "; ") +
                     "THE STRING IS NOT STORED+++"});
}

// The segment lines of a string up to its RETURN, appended to the last string when store is
// set. Refused: points of a segment coincide (reported; the lines are read on to RETURN) or the
// node store is full (reported; the lines left are commands again, as before). Unread: a line
// could not be read (reported).
Entry readSegments(const KeyText& key, bool store) {
  clearParamFlags();
  int segments = 0;
  cdouble last, back;  // back: the direction from the last node back along its segment
  bool refused = false;  // the lines are read on to RETURN
  for (;;) {
    if (paramFlagsSet()) {
      writeLines(3, {"+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++"});
      return Entry::Unread;
    }
    writeLines(2, {"<TIP><CU><RETURN>"});
    IOLINES(1, 0);
    TOKENIZE();
    const Segment kind = segmentKeyword();
    if (kind == NONE) continue;
    if (kind == RETURN) return refused ? Entry::Refused : Entry::Complete;
    cdouble start = last, tip, end;
    if (segments == 0 && !isTrue(STRREADPOINT(start))) continue;
    if (kind == CU && !isTrue(STRREADPOINT(tip))) continue;
    if (!isTrue(STRREADPOINT(end))) continue;
    ++segments;
    last = end;
    if (refused) continue;
    if (start == end || (kind == CU && (tip == start || tip == end))) {
      segmentRefused(segments, key, "HAS COINCIDING POINTS;|");
      refused = true;
      continue;
    }
    if (const char* why = segmentFault(kind == TIP, start, tip, end)) {
      segmentRefused(segments, key, why);
      refused = true;
      continue;
    }
    const cdouble ahead = leaving(kind == TIP, start, tip, end);
    if (segments > 1 && foldsAtNode(back, ahead)) {
      segmentRefused(segments, key, "FOLDS BACK;|IT RETURNS ALONG THE SEGMENT BEFORE IT");
      refused = true;
      continue;
    }
    back = leaving(kind == TIP, end, tip, start);
    if (store && !isTrue(STRADDSEGMENT(LF(kind == TIP), start, end, tip))) return Entry::Refused;
  }
}

bool refuseString(const KeyText& key) {
  if (commandFileSerial() == 0) return false;
  readSegments(key, false);
  strNoteRefused(key);
  return true;
}

}  // namespace

LOGICAL STRENTERSTRING(const KeyText& key, LOGICAL open) {
  if (!isTrue(strCreate(key, open))) return LFALSE;
  const int s = STRGETNSTR();
  const Entry entry = readSegments(key, true);
  if (entry != Entry::Complete || STRGETNNODES(s) == 0) STRDROPLAST();
  if (entry != Entry::Complete)
    strNoteRefused(key);
  else if (STRGETNNODES(s) > 0)
    strForgetRefused(key);
  return LTRUE;
}

void STRINPUT() {
  clearParamFlags();
  STRTOLABS();
  bool quick = false;  // a string was entered or dropped: straight to the banner
  for (;;) {
    if (quick)
      clearParamFlags();
    else
      menuStart(kMenu);
    quick = false;
    banner();
    switch (menuRead(kTable)) {
      case INPU: quick = inputString(); break;
      case STOL: tolerance(); break;
      case OPEN: STRSTATE.LOPENNEW = LTRUE; break;
      case CLOS: STRSTATE.LOPENNEW = LFALSE; break;
      case DRAW: draw(); break;
      case RESE:
        if (isTrue(LFSURE())) {
          STRRESET();
          CURESET();
          STRTOLABS();
        }
        break;
      case HELP:
        LINEBUF.FILENAME = HELP_STRING;
        SHOWTEXTFILE(1);
        break;
      case RETU: SOMARKNEW(); return;
      default: break;  // COMM, or a line already reported
    }
  }
}

}  // namespace core
