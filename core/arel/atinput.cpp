/*
 * Runs the AQUITARD command dialogue and outlines its polygons and points. ATINPUT loops over menu
 * commands; an entry command hands over to entryLevel, which reads one point per line and passes
 * it to ATINPUTMULTI, and that appends it to the latest polygon and, for the two table kinds,
 * calls readLevels. A polygon must therefore exist before points can be entered. Layer, boundary
 * and bed of the session sit in g_call, the switches in ATSWITCH, and the functions share one
 * current input line. ATLAYOUT and ATWRITEBNA go through the same stored lists by way of walk.
 */
#include "core/arel/atinput.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/arel/aquitard.h"
#include "core/arel/atinterp.h"
#include "core/arel/keywords.h"
#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

using namespace keywords::atinput;

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUITARD +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN AQUITARD +++";
const MenuSpec kMenu{"atard#", kMissing, kIllegal, kTable};

constexpr int kMaxSides = MAXATNODES;

// Per kind code 1..5: prompt title and entry line.
constexpr std::string_view kTitles[5] = {
    "RESIST. FOR RESIS. ELMTS.///", "RESIST. FOR LEAKY ELMTS. ///", "RES.FOR MULTI-RES. ELMTS.///",
    "HEAD FOR RESIST. ELMTS.  ///", "HEAD FOR MULTI-RES.ELMTS.///"};
// The two table kinds ask for X and Y alone, as readLevels prompts for their values afterwards.
constexpr std::string_view kEntryLines[5] = {
    "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>", "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>",
    "(X,Y)[[LABEL]]<COMMAND>", "(X,Y,HEAD)[[LABEL]]<COMMAND>", "(X,Y)[[LABEL]]<COMMAND>"};

// Outline words per kind code.
constexpr std::string_view kKindWords[5] = {"resistance", "leakage", "multi-resistance", "head",
                                            "multi-head"};

// Drawing report lines per switch (kind 1..5, top then bottom).
constexpr std::string_view kDrawLines[5][2] = {
    {"DRAWING OF RRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF RRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF LRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF LRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF MULTI-RESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF MULTI-RESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF FIXED-HEAD POLYGONS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF FIXED-HEAD POLYGONS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON TOP ENABLED",
     "DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON BOTTOM ENABLED"}};

// Per call of the module.
struct AtCall {
  int layer = 1;
  int boundary = 1;
  std::string_view boundText = "top";
  int bed = 1;
  std::string_view bedText = "bot";
};
// Written and read by the AQUITARD command alone, afresh at each entry.
constinit AtCall g_call;

// Recomputes boundary and bed from the switches and the layer. It runs with each banner and again
// before each command is carried out, so the commands that change a switch or the layer need not
// update these fields themselves.
void derive() {
  AtCall& c = g_call;
  const AtSwitches& s = ATSWITCH;
  c.boundary = isTrue(s.ATTOPSW) ? 1 : 2;
  c.boundText = c.boundary == 1 ? "top" : "bot";
  if (isTrue(s.ATLKUP)) {
    c.bedText = "top";
    // Bed n lies between layers n and n + 1, so the bed above layer 4 is 3. Layer 1 has none above
    // and takes bed 1, the one below it.
    c.bed = c.layer == 1 ? 1 : c.layer - 1;
  } else {
    c.bedText = "bot";
    // The bed below layer 4 is 4; layer 6 has none below and takes bed 5, the one above it.
    c.bed = c.layer == 6 ? c.layer - 1 : c.layer;
  }
}

void banner() {
  derive();
  writeLines(2, {"\\\\\\  Module=AQUITARD ; Layer= " + fmtI(g_call.layer, 4) + "  Level= " +
                     fmtI(ATSWITCH.ATLEVEL, 4) + "      Routine:INPUT      ///",
                 "<RRESISTIVITY><LRESISTIVITY><FHEAD><MRES><MFHEAD><POLYGON>[/KEY]'<HELP>",
                 "<DELTA>(D)<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<RETURN><RESET>",
                 "<DRAW>[<RRES>/<LRES>/<MRES>/<MFHEAD>/<FHEAD>/<ON>/<OFF>]",
                 "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]<SUPPRESS>(<ON>/<OFF>)<SOLVE>"});
}

void markChanged() {
  RELOADGUIAQUITARDS();
  ATSETCHANGED(LTRUE);
}

// Data-point sub-level of a kind. True when it ended on a command line still to be matched.
bool entryLevel(int kind) {
  for (;;) {
    markChanged();
    if (isTrue(LFATNOPOLY())) {
      writeLines(3, {"+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"});
      return false;
    }
    // Leaky points belong to a bed, the other kinds to the top or bottom of the layer, so the
    // prompt takes its side from a different switch.
    const std::string_view text = kind == ATK_LRES ? g_call.bedText : g_call.boundText;
    writeLines(2, {"\\\\\\Module=AQUITARD ;" + std::string(text) + " Layer=" +
                       fmtI(g_call.layer, 2) + " Level=" + fmtI(ATSWITCH.ATLEVEL, 2) +
                       " Routine: " + std::string(kTitles[kind - 1]),
                   kEntryLines[kind - 1]});
    IOLINES(1, 1);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (illegal()) return false;
    if (isTrue(LFLETTER(c))) {
      int code = 0;
      KWMATCH(kTable, 1, code);
      // DELTA alone is handled without leaving the level. For another word, true tells ATINPUT to
      // match the same line as a menu command.
      if (code != DELT) return true;
      GETREAL(ATSWITCH.ATDELT, 2);
      continue;
    }
    ATINPUTMULTI(kind, g_call.layer, g_call.boundary, g_call.bed, ATSWITCH.ATDELT);
  }
}

void polyCommand() {
  markChanged();
  AtData& d = ATDATA;
  if (d.NATPOLY >= MAXATPOLY) {
    ATSWITCH.ATLEVEL = 4;
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXATPOLY, 4) + " EXCEEDED+++"});
    return;
  }
  int p = 0;
  if (!tokenPresent(2)) {
    ATSWITCH.ATLEVEL = 2;
    int status = 0;
    int selection = BNGETSELECTED();
    BNINPUT(ATSWITCH.ATLEVEL, 0, status, selection, kMaxSides);
    if (status != 0 || selection < 1) return;
    p = selection;
  } else {
    ATSWITCH.ATLEVEL = 4;
    BNFINDKEY(2, p);
    if (p < 1) {  // the infinite aquifer is no polygon either
      TOKENFILENAME(2);
      writeLines(3, {"+++POLYGON WITH KEY " +
                     std::string(LINEBUF.FILENAME.view().substr(0, MAXBNKEY)) + " NOT FOUND+++"});
      return;
    }
  }
  // Tested for both ways of choosing, since a polygon found by its key has met no limit on sides
  // until here.
  if (BNNSIDES(p) > kMaxSides) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(kMaxSides, 4) +
                   " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    return;
  }
  ATADDPOLY(g_call.layer, p);
}

void drawCommand() {
  // The keyword code goes unchanged into ATDRAWSW and kDrawLines as the kind, so the table must
  // keep to the ATK_ codes.
  static_assert(keywordCode(kDrawTable, "RRES") == ATK_RRES &&
                keywordCode(kDrawTable, "LRES") == ATK_LRES &&
                keywordCode(kDrawTable, "MRES") == ATK_MRES &&
                keywordCode(kDrawTable, "FHEA") == ATK_FHEA &&
                keywordCode(kDrawTable, "MFHE") == ATK_MFHE && kDrawKinds == ATK_MFHE);
  drawSwitchCommand(
      kDrawTable, kDrawKinds,
      [](int k, int b) -> LOGICAL& { return ATSWITCH.ATDRAWSW[k][b]; },
      [](int k, int b) { return kDrawLines[k - 1][b - 1]; },
      "DISPLAY OF AQUITARD POLYGONS DISABLED");
}

// Table levels of the MRES or MFHE point n.
void readLevels(int kind, int n, int LAYER, int IBOUND) {
  AtData& d = ATDATA;
  const bool mr = kind == ATK_MRES;
  // All points of a kind share one pool; a point keeps only its offset and level count. With 7
  // pairs used, the new point gets offset 7 and its levels go to 8, 9 and so on. The levels stay
  // contiguous because this loop ends before another point can be appended.
  auto& pool = mr ? d.ATMRPOOL : d.ATMHPOOL;
  std::int32_t& used = mr ? d.ATMRUSED : d.ATMHUSED;
  (mr ? d.ATMROFF : d.ATMHOFF)[n] = used;
  int count = 0;
  for (;;) {
    // Reports what the previous line raised, which is why the checks below just continue.
    reportFlags(kMissing, kIllegal);
    writeLines(2, {"\\\\\\Module=AQUITARD;" + std::string(IBOUND == 1 ? "top" : "bot") +
                       " Layer=" + fmtI(LAYER, 2) + " Level=" + fmtI(3, 2) + " Routine: " +
                       (mr ? "MULTI-RESISTANCE INPUT   ///" : "MULTI-RESISTANCE HEAD INP///"),
                   mr ? "(RESISTIVITY,SEPARATING HEAD)[[LABEL]]<RETURN>"
                      : "(HEAD,SEPARATING HEAD)[[LABEL]]<RETURN>"});
    IOLINES(1, 1);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (isTrue(LFLETTER(c))) {
      int code = 0;
      KWMATCH(kLevelsTable, 1, code);
      // RETURN is the one way out; returning at once leaves the point with a count of 0.
      if (code == LEVELS_RETU && !illegal()) break;
      continue;
    }
    double value = 0.0, head = 0.0;
    GETDBLE(value, 1);
    GETDBLE(head, 2);
    if (!missing() && !illegal()) {  // beyond their bounds the sums would overflow
      if (mr) refuseResistance(value);
      else refuseBeyond(value, kMaxLevel);
      refuseBeyond(head, kMaxLevel);
    }
    if (missing() || illegal()) continue;
    if (used >= MAXATPAIRS) {
      writeLines(3, {"+++NUMBER OF TABLE LEVELS EXCEEDS MAX. (" + std::to_string(MAXATPAIRS) +
                     "); LAST ENTRY VOID +++"});
      continue;
    }
    ++used;
    pool[used][0] = value;
    pool[used][1] = head;
    ++count;
  }
  (mr ? d.ATMRNLEV : d.ATMHNLEV)[n] = count;
  clearParamFlags();
}

// The list walked for a kind and side in ATLAYOUT / ATWRITEBNA; nullptr when there is none.
const AtList* layoutList(int kind, int LAYER, int b) {
  if (!isTrue(ATSWITCH.ATDRAWSW[kind][b])) return nullptr;
  // For leaky points b picks a side of the layer, not a boundary: layer 3 has bed 2 above and bed
  // 3 below. Layer 1 has none above and layer 6 none below, and unlike derive this gives nullptr
  // there instead of the nearest bed.
  if (kind != ATK_LRES) return atList(kind, LAYER, b);
  if (b == 1) return LAYER >= 2 && LAYER <= 6 ? atList(kind, LAYER, LAYER - 1) : nullptr;
  return LAYER >= 1 && LAYER <= 5 ? atList(kind, LAYER, LAYER) : nullptr;
}

// Calls polygon(q) whenever the entry changes along a list and point(k) for every point.
template <class Polygon, class Point>
void walk(int LAYER, Polygon&& polygon, Point&& point) {
  for (int kind : {ATK_RRES, ATK_LRES, ATK_MRES, ATK_FHEA, ATK_MFHE})
    for (int b = 1; b <= 2; ++b) {
      const AtList* list = layoutList(kind, LAYER, b);
      if (!list) continue;
      // Starts afresh for each list, so a polygon is reported again for each list it appears in.
      int previous = 0;
      for (int i = 0; i < list->n; ++i) {
        const int k = list->pt[i];
        const int q = ATDATA.ATPOLY[k];
        // Only a change of entry counts: polygons 2, 2, 5 give two calls, 2, 5, 2 give three.
        if (q != previous && q >= 1 && q <= ATDATA.NATPOLY) polygon(q);
        previous = q;
        point(kind, k);
      }
    }
}

}  // namespace

// Stores one point from the line already tokenized by the caller, under the last polygon entered.
// An empty line, a full store or a bad value ends the call before anything is appended.
void ATINPUTMULTI(int KIND, int LAYER, int IBOUND, int IBED, float DELTA) {
  AtData& d = ATDATA;
  if (isTrue(PARSERSTATE.LENDLINE)) return;
  if (d.NATPT >= MAXATPT) {
    atPointLimitMessage();
    return;
  }
  // t moves on with each number read and ends at the label: 4 after X, Y and a value, 3 after X
  // and Y alone.
  int t = 1;
  double xy[2] = {0.0, 0.0};
  NEXTDBLE2(xy, t);
  double value = 0.0;
  if (KIND == ATK_RRES || KIND == ATK_LRES || KIND == ATK_FHEA) value = NEXTDBLE(t);
  // A fixed head or a resistance beyond its bound would overflow the sums.
  if (KIND == ATK_FHEA) refuseBeyond(value, kMaxLevel);
  if (KIND == ATK_RRES || KIND == ATK_LRES) refuseResistance(value);
  if (missing() || illegal()) {
    writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++"});
    return;
  }
  // The label is taken before readLevels runs, because that reads new lines over the current one,
  // and is stored once the point has its number.
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed{};
  if (tokenPresent(t)) GETLABEL(found, label, packed);
  const int n = atAppendPoint(KIND, LAYER, IBOUND, IBED, d.NATPOLY, {xy[0], xy[1]},
                              static_cast<double>(DELTA), value, true);
  if (n == 0) return;
  if (KIND == ATK_MRES || KIND == ATK_MFHE) readLevels(KIND, n, LAYER, IBOUND);
  if (isTrue(found)) d.ATLABEL[n] = label;
}

void ATINPUT(double* A, int NMAX, double* W, int NW) {
  // Points present on entry. With 12 here and 15 on RETURN, the solve starts at point 13.
  int entryCount = ATDATA.NATPT;
  g_call = AtCall{};
  g_call.layer = GETCURLAYER();
  clearParamFlags();
  bool pending = false;
  for (;;) {
    const int command = menuNext(kMenu, pending, banner);
    derive();
    switch (command) {
      case RRES: pending = entryLevel(ATK_RRES); break;
      case LRES: pending = entryLevel(ATK_LRES); break;
      case FHEA: pending = entryLevel(ATK_FHEA); break;
      case MRES: pending = entryLevel(ATK_MRES); break;
      case MFHE: pending = entryLevel(ATK_MFHE); break;
      case POLY: polyCommand(); break;
      case DELT: GETREAL(ATSWITCH.ATDELT, 2); break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_AQUITARD);
        SHOWTEXTFILE(1);
        break;
      case RETU:
        if (!isTrue(ATSWITCH.ATSUPP) && ATDATA.NATPT != entryCount)
          ATSOLVEWRK(A, NMAX, W, NW, entryCount + 1);
        return;
      case RESE:
        if (isTrue(LFSURE())) {
          ATRESET();
          entryCount = 0;  // RETU then solves every point entered after the reset
        }
        break;
      case LAYE:
        g_call.layer = moduleLayerCommand(g_call.layer);
        break;
      case COMM: break;
      case DRAW: drawCommand(); break;
      case TOP: ATSWITCH.ATTOPSW = LTRUE; break;
      case BOTT: ATSWITCH.ATTOPSW = LFALSE; break;
      case LKUP: {
        int position = 0;
        // Without an argument the command just reports the present setting.
        if (tokenPresent(2)) ATSWITCH.ATLKUP = LFONOFF(position, 2);
        writeLines(2, {isTrue(ATSWITCH.ATLKUP)
                           ? "LRESISTIVITY DATA WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER"
                           : "LRESISTIVITY DATA WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER"});
        break;
      }
      case SUPP: {
        int position = 0;
        ATSWITCH.ATSUPP = LFONOFF(position, 2);
        break;
      }
      case SOLV:
        // Solves from point 1, whatever was there on entry, without asking ATSUPP, and leaves the
        // module.
        ATSOLVEWRK(A, NMAX, W, NW, 1);
        return;
      default: break;
    }
  }
}

void ATLAYOUT(int LAYER) {
  PLSETMARK(4);
  walk(
      LAYER, [](int q) { BNDRAWPOLYGON(ATDATA.ATPOLYBN[q]); },
      [](int, int k) {
        // The drawing takes its coordinates from ATZ4, the outline file from ATZ.
        const float p[2] = {ATDATA.ATZ4[k].real(), ATDATA.ATZ4[k].imag()};
        PLMOVEDRAW(p, -1);
      });
}

void ATWRITEBNA(int LAYER, int UNIT) {
  walk(
      LAYER, [UNIT](int q) { BNWRITEBNA(ATDATA.ATPOLYBN[q], UNIT); },
      [UNIT](int kind, int k) {
        // Each point becomes a record of its own: a header ending in the point count 1, then its
        // coordinates.
        fioWriteLine(UNIT, "\"aquitard point\" \"" + std::string(kKindWords[kind - 1]) + "\" 1");
        bnWritePoint(UNIT, ATDATA.ATZ[k]);
      });
}

}  // namespace core
