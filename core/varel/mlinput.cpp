// The VAREL ELEMENT command module: contours, the five entry loops, settings, drawing switches.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/vardens.h"
#include "core/varel/keywords.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlreset.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

// MLINPUT rebuilds g_call at entry but leaves this record as it is, so estimation mode, the extra
// switch and the PA layer carry over from one visit to the module to the next.
MlModuleState MLMODULE;

namespace {

using namespace keywords::mlinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN VAREL+++";
const MenuSpec kMenu{"varel#", kMissing, kIllegal, kTables[0]};

// The two limits are treated differently: a count below 3 is refused and the old setting stays,
// while a count above 50 is cut to 50 with a message and stored.
constexpr int kMinTerms = 3, kMaxTerms = 50;  // FTER and FCTE

// Report lines of the drawing switches: kind 1..4 top and bottom, then storage.
constexpr std::string_view kDrawLines[5][2] = {
    {"DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF STORAGE ELEMENTS ENABLED", ""}};

// Per call of the module.
struct MlCall {
  int layer = 1;
  int boundary = 1;
  std::string_view boundText = "top";
  int bed = 1;
  std::string_view bedText = "bot";
  int entryCount = 0;   // NELEM + NCONST at entry
  bool regen = false;   // a setting of the generated tables changed
  bool warnedBottom = false, warnedTop = false;
  bool refused = false;  // within the section of a polygon refused at input
};
// Written and read by the VAREL command alone, afresh at each entry.
constinit MlCall g_call;

// Turns the layer and the two switches into the boundary and bed that entries use, so it must run
// again after a change to one of them. In layer 3 with LKUPSW set the bed is 2, the one above;
// with it clear the bed is 3. The ends are held inside the bed range: layer 1 gives bed 1 either
// way, and layer MAXMLLAYER with the switch clear gives MAXMLBED.
void derive() {
  MlCall& c = g_call;
  c.boundary = isTrue(MLSET.TOPSW) ? 1 : 2;
  c.boundText = c.boundary == 1 ? "top" : "bot";
  if (isTrue(MLSET.LKUPSW)) {
    c.bedText = "top";
    c.bed = c.layer >= 2 ? c.layer - 1 : 1;
  } else {
    c.bedText = "bot";
    c.bed = c.layer == MAXMLLAYER ? MAXMLBED : c.layer;
  }
}

// Token 1 against both tables: the code (the second table's follow at 19), 0 on a flag.
int matchCode() {
  const int code = matchTables(kTables, kWidth);
  const ParserState& p = PARSERSTATE;
  // Code 0 matches no case of command(), so a flagged line changes nothing there. In an entry loop
  // 0 ends the loop, and the main loop then gets 0 for the same line.
  if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) return 0;
  return code;
}

void banner() {
  derive();
  const std::string layer = fmtI(g_call.layer, 4);
  if (isTrue(MLSET.APPROX)) {
    writeLines(2, {"\\\\\\  Module=VAREL ELEMENT; Layer=" + layer +
                       " Level=1, Routine:INPUT APPROXIMATE ///",
                   "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<HELP>",
                   "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[POLY]<MRES>[POLY]",
                   "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]",
                   "<APTERMS>(N)<OVERFOLD>(N)<FAR>(FACTOR)<FTERMS>(N)NODETOL>[TOL]",
                   "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>",
                   "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]",
                   "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]"});
    return;
  }
  // Ten lines: the message buffer takes eight at a time.
  writeLines(2, {"\\\\\\  Module=VAREL ELEMENT; Layer=" + layer +
                     "       Level=1   Routine:INPUT      ///",
                 "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<ROOT>(Y1,Y2)",
                 "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[<POLY]<MRES>[POLY]",
                 "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]",
                 "<THICKNESS>(H)<POROSITY>(n)<HELP><FAR>(R)<ZMFAR>(R)",
                 "<CFAR>(NDIST)<TERMSLI2S>(N)<RESET><RETURN><FTERMS>(N)<FCTERMS>(N)<DMLTOL>(R)",
                 "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]",
                 "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]"});
  writeLines(2, {"<FZMTERMS>(N)<NODETOL>[TOL]", "<APPROXIMATE><EXACT>"});
}

// The polygon of a new contour: the key in token 2, or one entered through the POLYGON module.
void polyCommand() {
  // Set afresh by each POLY command. While it is true, loops by coordinates read past their data
  // lines instead of adding them to the contour of an earlier polygon; loops by polygon key are
  // not affected.
  g_call.refused = bnReportRefusedKey(2);
  if (g_call.refused) return;
  RELOADGUIAREAELEMS();
  // Marked before the contour is appended, because setting the flag also records the element and
  // constant counts.
  MLSETCHANGED(LTRUE);
  MlData& d = MLDATA;
  if (d.NCONT >= MAXMLCONT) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXMLCONT, 4) + " EXCEEDED+++"});
    return;
  }
  int p = 0;
  bool entered = false;  // p was entered just now
  if (tokenPresent(2)) {
    BNFINDKEY(2, p);
    if (p < 1) return mlReportKeyNotFound(2);
  } else {
    int status = -1;
    int selection = BNGETSELECTED();
    // The polygon count before the dialogue tells a new polygon from a selected old one: with 7
    // polygons before, selection 8 was entered just now, while selection 5 already existed and
    // must not be withdrawn if it is refused below.
    const int before = BNGETNPOLY();
    BNINPUT(2, 0, status, selection, MAXMLSIDES);
    if (status != 0 || selection < 1) return;
    p = selection;
    entered = p > before;
  }
  // Tested here for both ways of choosing a polygon, since one found by its key may have been
  // entered elsewhere with more sides than a contour can take. mlAppendContour checks no limits
  // itself, so every test has to come before it.
  if (BNNSIDES(p) > MAXMLSIDES) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(MAXMLSIDES, 4) +
                   " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    return;
  }
  if (mlRefuseCrampedPolygon(p)) {
    // A polygon entered for the contour and refused is not kept: its key is free again.
    if (entered) bnWithdrawNewest(p);
    return;
  }
  mlAppendContour(g_call.layer, p);
  MLSET.CURPOLY = p;
  // A later keyed entry must not join this contour.
  d.LASTKEYPOLY = 0;
}

void drawCommand() {
  // The keyword codes of the draw table double as element kinds: the lambdas below use them to
  // index MLSET.DRAW and kDrawLines. Reordering the table would switch the wrong drawing flag, so
  // the build stops instead.
  static_assert(keywordCode(kDrawTable, "GIVE") == MLK_GIVEN &&
                keywordCode(kDrawTable, "RESI") == MLK_RES &&
                keywordCode(kDrawTable, "MRES") == MLK_MRES &&
                keywordCode(kDrawTable, "LEAK") == MLK_LEAKY &&
                keywordCode(kDrawTable, "STOR") == MLK_STOR && kDrawKinds == MLK_STOR);
  static LOGICAL storageBottom = LFALSE;  // storage elements have no bottom switch
  // A first look at the line, made just to tell the user that storage has no bottom switch. The
  // flags it may raise are cleared so that drawSwitchCommand starts without them.
  if (tokenPresent(2)) {
    int what = 0, where = 0;
    namespace side = keywords::drawside;
    KWMATCH(kDrawTable, 2, what);
    if (!illegal() && what == MLK_STOR && tokenPresent(3)) {
      KWMATCH(side::kTable, 3, where);
      if (!illegal() && (where == side::BOTT || where == side::ALL))
        writeLines(3, {"+++STORAGE VARELS ARE ALWAYS ON TOP+++"});
    }
    clearParamFlags();
  }
  drawSwitchCommand(
      kDrawTable, kDrawKinds,
      [](int k, int b) -> LOGICAL& {
        // Top and bottom switches lie in pairs from index 1: kind 1 uses 1 and 2, kind 4 uses 7
        // and 8. Storage has the single entry MAXMLDRAW. Its bottom side must still yield a
        // reference, so it gets a dummy that is put back to false at each access and forgets what
        // was written to it.
        if (k < MLK_STOR) return MLSET.DRAW[2 * (k - 1) + b];
        if (b == 1) return MLSET.DRAW[MAXMLDRAW];
        storageBottom = LFALSE;
        return storageBottom;
      },
      [](int k, int b) { return kDrawLines[k - 1][b - 1]; }, "DRAWING OF VAREL ELEMENTS DISABLED");
}

// Prompt of a loop: the routine piece, then the parameter line by entry mode, and in
// parameter-estimation mode (resistance and leaky loops only) by mode again.
struct Prompt {
  std::string_view piece;
  std::string_view line[2];
  // Left empty for kinds that have no estimation prompt; prompt() then falls back to the normal
  // line even when PARE is on, as happens for storage.
  std::string_view paLine[2];
};
// Kinds 1 (constant given too) .. 5.
constexpr Prompt kPrompts[5] = {
    {"e: VAREL GIVEN       ///",
     {"(X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>",
      "(/KEY,X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>"},
     {}},
    {"e: VAREL RESISTANCE  ///",
     {"(X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>",
      "(/KEY X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>"},
     {"(X,Y)[HEAD][LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[HEAD][[LABEL]]<EXTRA><COMMAND>"}},
    {"e:VAREL MULTI-RESIST.///",
     {"(X,Y)<COMMAND>",
      "(/KEY X,Y,RES1,RES2,SEP HEAD,HEAD1,HEAD2)[THICK][[LABEL]]<EXTRA><COMMAND>"},
     {}},
    {"e: AREL LEAKY         ///",
     {"(X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA><COMMAND>",
      "(/KEY X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA><COMMAND>"},
     {"(X,Y)[[LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[[LABEL]]<EXTRA><COMMAND>"}},
    {"e: VAREL STORAGE     ///",
     {"(X,Y)[[LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[[LABEL]]<COMMAND>"},
     {}}};

// The two prompt lines of a loop.
void prompt(int kind, int M) {
  // The absolute value lets constant given elements, kind -1, share the first entry with kind 1.
  const Prompt& p = kPrompts[std::abs(kind) - 1];
  const bool pa = isTrue(MLMODULE.PARE) && !p.paLine[0].empty();
  const std::string_view text = kind == MLK_LEAKY ? g_call.bedText : g_call.boundText;
  const std::string_view module =
      pa ? "\\\\\\Module=VAREL PAR.EST;" : "\\\\\\Module=VAREL ELEMENT;";
  writeLines(2, {std::string(module) + std::string(text) + " Layer=" + fmtI(g_call.layer, 2) +
                     " Level=1 Routin" + std::string(p.piece),
                 (pa ? p.paLine : p.line)[M - 1]});
}

// The kind and entry mode of an entry command; false (flags set or message written) when the
// loop must not start.
bool loopMode(int code, int& kind, int& M) {
  // M becomes 2 when the command asks for entry by polygon key, and t is the token where that
  // keyword may stand. GIVE POLY gives kind 1 and M 2; GIVE CONS gives kind -1 and moves t to 3,
  // so GIVE CONS POLY ends with M 2; RESI POLY finds its keyword at token 2.
  M = 1;
  int t = 2;
  switch (code) {
    case GIVE: kind = MLK_GIVEN; break;
    case RESI: kind = MLK_RES; break;
    case MRES: kind = MLK_MRES; break;
    case LEAK: kind = MLK_LEAKY; break;
    default: kind = MLK_STOR; break;
  }
  // Comes before the reload and the changed flag, so a refused command leaves the store unmarked.
  if ((kind == MLK_GIVEN || kind == MLK_MRES) && isTrue(MLMODULE.PARE)) {
    writeLines(3, {"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR THIS TYPE OF ELEMENT+++"});
    return false;
  }
  RELOADGUIAREAELEMS();
  MLSETCHANGED(LTRUE);
  if (kind == MLK_GIVEN && tokenPresent(2)) {
    int which = 0;
    KWMATCH(kStrengthTable, 2, which);
    if (illegal()) return false;
    if (which == STRENGTH_CONS) {
      kind = MLK_CONSTANT;
      t = 3;
    } else {
      M = 2;
    }
  }
  if (M == 1 && tokenPresent(t)) {
    int which = 0;
    KWMATCH(kPolygonTable, t, which);
    if (illegal()) return false;
    M = 2;
  }
  // Entry by coordinates needs a contour to join. A refused polygon is let through although it
  // made none, because entryLoop must still consume the data lines that follow it.
  if (M == 1 && isTrue(LFMLNOCONT()) && !g_call.refused) {
    writeLines(3, {"+++A POLYGON MUST BE ENTERED PRIOR TO THIS COMMAND+++"});
    return false;
  }
  return true;
}

// An entry loop; true when it ended on a command line that the main loop still has to run.
bool entryLoop(int code) {
  // Reads lines until one starts with a letter. Other lines are data and go to MLADDENTRY; a
  // letter means a command, which is either handled here, keeping the loop alive, or handed back
  // by returning true with its tokens still in the parser. False means the last line is used up
  // and the menu must read a new one.
  int kind = 0, M = 1;
  if (!loopMode(code, kind, M)) return false;
  if (M == 1 && g_call.refused) {  // lines for a polygon refused at input: read, not stored
    // The skip stops at a line that is not data, which the main loop then runs as a command.
    bnSkipDataLines(kPrompts[std::abs(kind) - 1].line[0]);
    return true;
  }
  MlModuleState& m = MLMODULE;
  mlStartEntryLoop();
  if (kind == MLK_GIVEN) m.GIVENLINES = 0;
  int stored = 0;  // element stored by the last line of a given loop
  for (;;) {
    derive();
    prompt(kind, M);
    IOLINES(1, 1);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    // An illegal line ends the loop for given, multi-resistance and leaky entries and is not run
    // again. Resistance and storage loops carry on with it.
    if (illegal() && kind != MLK_RES && kind != MLK_STOR) return false;
    if (!isTrue(LFLETTER(c))) {
      if (kind == MLK_LEAKY && !isTrue(PARSERSTATE.LENDLINE))
        leakyLayerWarning(g_call.layer, MAXMLLAYER, isTrue(MLSET.LKUPSW), g_call.warnedBottom,
                          g_call.warnedTop);
      // Zero means that no layer has been chosen for PA points yet, so the first entry fixes it to
      // the current layer. Later entries leave it alone.
      if (m.PALAYER == 0) m.PALAYER = g_call.layer;
      const int boundary = kind == MLK_STOR ? 1 : g_call.boundary;
      LOGICAL done = LFALSE;
      // A refused line stores nothing, so growth of NELEM is the sign that this line made an
      // element. GIVENLINES counts the line in both cases.
      const int before = MLDATA.NELEM;
      MLADDENTRY(g_call.layer, boundary, g_call.bed, kind, MLSET.THIC[g_call.bed],
                 MLSET.PORO[g_call.bed], done, M, MLSET.CURPOLY, m.EXTRA, m.PARE, m.PALAYER);
      if (kind == MLK_GIVEN) {
        ++m.GIVENLINES;
        if (MLDATA.NELEM > before) stored = MLDATA.NELEM;
      }
      if (isTrue(done)) return false;
      continue;
    }
    const int command = matchCode();
    // DELT is passed over and the loop goes on. In a multi-resistance loop it ends the loop
    // instead, and the main level then ignores it.
    if (command == DELT && kind != MLK_MRES) continue;
    // A bare EXTR switches extra entries on without leaving the loop. With a second token it ends
    // the loop, and the main level reads the on or off.
    if (command == EXTR && !tokenPresent(2) && kind != MLK_GIVEN && kind != MLK_CONSTANT) {
      m.EXTRA = LTRUE;
      continue;
    }
    // While PA points are being entered, LAYE moves just the points to another layer, held within
    // 1..MAXMLLAYER, and the loop continues in the same model layer. In other cases it falls
    // through, ends the loop and changes the module's layer.
    if (command == LAYE && (kind == MLK_RES || kind == MLK_LEAKY) && isTrue(m.PARE) &&
        isTrue(m.EXTRA)) {
      std::int32_t n = m.PALAYER;
      GETINT(n, 2);
      if (!paramFlagsSet()) m.PALAYER = std::clamp(n, 1, MAXMLLAYER);
      continue;
    }
    // A single accepted line leaves GIVENLINES 1 and stored equal to NELEM, so that element is
    // taken out again. A single refused line leaves stored 0: the message appears but there is
    // nothing to remove. Comparing with NELEM makes sure that the element to go is still the
    // newest one. Constant given elements, kind -1, are exempt.
    if (kind == MLK_GIVEN && m.GIVENLINES <= 1) {
      writeLines(3, {"+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT",
                     "THIS ENTRY HAS BEEN IGNORED+++"});
      if (stored != 0 && stored == MLDATA.NELEM) mlWithdrawGiven(g_call.layer, g_call.boundary);
    }
    return true;
  }
}

// A setting that the generated tables depend on: regeneration at RETU unless it was refused.
void markUnlessIllegal() {
  if (!illegal()) g_call.regen = true;
}

// One command of the main level; false at RETU.
bool command(int code, double* work1, int maxeq, double* work2, int nwork2, bool& pending) {
  MlSettings& s = MLSET;
  MlModuleState& m = MLMODULE;
  int position = 0;
  switch (code) {
    // A true result makes MLINPUT run the tokens already in the parser as the next command.
    case GIVE: case RESI: case MRES: case LEAK: case STOR: pending = entryLoop(code); break;
    case HELP:
      BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
      LINEBUF.FILENAME.assign(HELP_VAREL);
      SHOWTEXTFILE(1);
      break;
    case RMLT: GETDBLE(s.RMLT, 2); break;
    case FTER: {
      // Read into a copy so that a flagged or refused value leaves the setting alone: 2 is
      // refused, 60 is stored as 50.
      std::int32_t n = s.FTER;
      GETINT(n, 2);
      if (paramFlagsSet()) break;
      if (n < kMinTerms) {
        writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++"});
        break;
      }
      if (n > kMaxTerms) {
        n = kMaxTerms;
        writeLines(3, {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR FIELD IS " +
                       fmtI(kMaxTerms, 6) + "+++"});
      }
      s.FTER = n;
      g_call.regen = true;
      break;
    }
    case DRAW: drawCommand(); break;
    case RETU:
      // Generation is skipped when the element total is the same as at entry and no table setting
      // was touched, so a visit that just looks around costs nothing.
      if (MLDATA.NELEM + MLDATA.NCONST != g_call.entryCount || g_call.regen)
        MLGENSTORAGE(work1, maxeq, work2, nwork2);
      return false;
    case RESE:
      if (isTrue(LFSURE())) MLRESET();
      break;
    case COMM: case DELT: break;
    case BOTT: s.TOPSW = LFALSE; break;
    case TOP: s.TOPSW = LTRUE; break;
    case LKUP:
      // Without a second token the command leaves the switch alone and reports its state.
      if (tokenPresent(2)) s.LKUPSW = LFONOFF(position, 2);
      writeLines(2, {isTrue(s.LKUPSW)
                         ? "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER"
                         : "LEAKY ELEMENTS WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER"});
      break;
    case THIC: {
      // The default belongs to the bed that derive() chose, so the same command sets another entry
      // after LAYE or LKUP. A value that refuseBeyond turns down is not stored.
      double t = s.THIC[g_call.bed];
      GETDBLE(t, 2);
      if (!refuseBeyond(t, kMaxLevel)) s.THIC[g_call.bed] = t;
      break;
    }
    case PORO: GETDBLE(s.PORO[g_call.bed], 2); break;
    case LAYE:
      g_call.layer = moduleLayerCommand(g_call.layer);
      // The PA layer follows the module's layer, which overrides a layer chosen earlier inside an
      // entry loop.
      if (!paramFlagsSet()) m.PALAYER = g_call.layer;
      break;
    case SBFA: {
      const double f = TOKENDBLE(2);  // a missing value leaves the factor alone
      // Half the typed factor is kept: 3 is stored as 1.5.
      if (!paramFlagsSet()) s.SBFA = f * 0.5;
      break;
    }
    case POLY: polyCommand(); break;
    case FAR: {
      double f = s.FAR;
      GETDBLE(f, 2);
      if (paramFlagsSet()) break;
      // Written as a negated comparison so that a NaN fails it too; infinity needs the separate
      // test.
      if (!(f > 0.0) || !std::isfinite(f)) {
        writeLines(3, {"+++THE FAR-FIELD FACTOR (FAR) MUST BE POSITIVE+++"});
        break;
      }
      s.FAR = f;
      break;
    }
    case TERM: GETINT(s.TERM, 2); break;
    case ROOT: {
      // Both roots are written back whatever the flags say, so the pair starts from the stored
      // values; a number the reader leaves alone returns unchanged. The flags decide just whether
      // the tables are marked.
      double pair[2] = {s.ROOT1, s.ROOT2};
      GETDBLE2KEEP(pair, 2);
      s.ROOT1 = pair[0];
      s.ROOT2 = pair[1];
      markUnlessIllegal();
      break;
    }
    case FCTE: {
      std::int32_t n = s.FCTE;
      GETINT(n, 2);
      if (paramFlagsSet()) break;
      if (n < kMinTerms) {
        writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS OF THE CONSTANT COMPONENT (FCTE) MUST LIE",
                       "   BETWEEN 3 AND 50+++"});
        break;
      }
      if (n > kMaxTerms) {
        n = kMaxTerms;
        writeLines(3, {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR-FIELD EXPANSION OF    THE "
                       "CONSTANT",
                       "   COMPONENT IS " + fmtI(kMaxTerms, 6)});
      }
      s.FCTE = n;
      g_call.regen = true;
      break;
    }
    case CFAR: GETDBLE(s.CFAR, 2); break;
    case ZMFA:
      GETDBLE(s.ZMFA, 2);
      markUnlessIllegal();
      break;
    case NODE:
      if (tokenPresent(2))
        GETDBLE(s.NODE, 2);
      else
        writeLines(4, {"TOLERANCE FOR NODES AS FRACTION OF LENGTH OF SIDE" + fmtG(s.NODE, 14, 6)});
      break;
    case FZMT:
      GETINT(s.FZMT, 2);
      markUnlessIllegal();
      break;
    case APPR:
      s.APPROX = LTRUE;
      g_call.regen = true;
      break;
    case EXAC:
      s.APPROX = LFALSE;
      g_call.regen = true;
      break;
    case APTE: {
      // The degree of the tables, n - 1, must lie in 2..10.
      std::int32_t n = 0;
      GETINT(n, 2);
      if (paramFlagsSet()) break;
      if (n < 3 || n > 11) {
        setParamError();
        break;
      }
      // The user types a number of terms but the degree is stored: 6 terms give M = 5.
      s.M = n - 1;
      g_call.regen = true;
      break;
    }
    case OVER: {
      // The number is read so that an illegal one is noticed, but no setting keeps it. A legal
      // line still marks the tables for regeneration.
      double ignored = 0.0;
      GETDBLE(ignored, 2);
      markUnlessIllegal();
      break;
    }
    case EXTR: {
      const LOGICAL on = LFONOFF(position, 2);
      if (!paramFlagsSet()) m.EXTRA = on;
      break;
    }
    case PARE: {
      const LOGICAL on = LFONOFF(position, 2);
      if (paramFlagsSet()) break;
      // Asking for estimation in a layer with variable density also turns the mode off if it was
      // already on. Switching it off needs no such test.
      if (isTrue(on) && isTrue(LFVDACTIVE(g_call.layer))) {
        writeLines(3, {"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR VARIABLE DENSITY FLOW+++"});
        m.PARE = LFALSE;
      } else {
        m.PARE = on;
      }
      break;
    }
    case PUTA: MLPUTATARD(); break;
    default: break;
  }
  return true;
}

}  // namespace

void MLINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  // The per-call state is renewed first, then the layer and the element total are filled in. The
  // total has to be taken before the first command runs, as RETU compares against it.
  g_call = MlCall{};
  g_call.layer = GETCURLAYER();
  g_call.entryCount = MLDATA.NELEM + MLDATA.NCONST;
  clearParamFlags();
  bool pending = false;
  for (;;) {
    int code = 0;
    // The line that ended an entry loop is still tokenized, so it is matched again without a
    // prompt or a new read.
    if (pending) {
      pending = false;
      code = matchCode();
    } else {
      menuStart(kMenu);
      banner();
      IOLINES(1, 0);
      TOKENIZE();
      code = matchCode();
    }
    // The pending path skips banner(), which would otherwise have brought the boundary and bed up
    // to date for the command.
    derive();
    if (!command(code, work1, maxeq, work2, nwork2, pending)) return;
  }
}

}  // namespace core
