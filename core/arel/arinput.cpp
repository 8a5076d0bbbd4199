/*
 * Runs the command dialogue for area elements: a menu loop sets switches, tolerances and defaults,
 * and hands each element kind to an entry sub-level that reads one element per pass. An entry is
 * parsed, bounded, ordered and checked against the geometry rules before ARPUT stores it, so a
 * refused line leaves the element table alone. The layer, boundary and bed that entries use sit in
 * one per-call record, recomputed from the switches after each command. Leaving through RETU
 * derives the geometry of the elements entered during the call.
 */
#include "core/arel/arinput.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bntests.h"
#include "core/arel/arboxes.h"
#include "core/arel/keywords.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/resolution.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/varel/mlgui.h"

namespace core {

// Thickness and porosity defaults, indexed by bed. An accepted resistance or multi-resistance
// entry writes its thickness back here; an entered porosity serves its own element only.
ArInputDefaults ARINDEF;

namespace {

using namespace keywords::arinput;

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AREL +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN AREL +++";
constexpr std::string_view kParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";
const MenuSpec kMenu{"arel#", kMissing, kIllegal, kTable};

// Indexed by kind - 1, as is kEntryLines, so both must keep the order of the ARK_ codes.
constexpr std::string_view kTitles[4] = {"AREL GIVEN            ///", "AREL RESISTANCE       ///",
                                         "AREL MULTI-RESISTANCE ///", "AREL LEAKY            ///"};
constexpr std::string_view kEntryLines[4] = {
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 SIGMA)[[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RESISTANCE,HEAD)[THICKNESS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RES1,RES2,S.HEAD,HD1,HD2)[THICK][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 RESISTANCE)[POROSITY][[LABEL]]<COMMAND>"};

// Report lines of the switches in their order: kind 1..4, top then bottom.
constexpr std::string_view kDrawLines[4][2] = {
    {"DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED"},
    {"DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
     "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED"}};

// Per call of the module.
struct ArCall {
  int layer = 1;
  int boundary = 1;
  std::string_view boundText = "Top";
  int bed = 1;
  std::string_view bedText = "Bot";
  int first = 1;  // first element entered in this call
  // Passed to leakyLayerWarning and cleared only when the module is entered again, so they outlast
  // a change of kind or layer.
  bool warnedBottom = false, warnedTop = false;
};
// Written and read by the AREA ELEMENT command alone, afresh at each entry.
constinit ArCall g_call;

// Turns the two switches and the layer into boundary, bed and prompt texts. With leaky entry
// upward, layer 3 gives bed 2; downward it gives bed 3. The ends are clamped to keep the index
// within 1..5: layer 1 upward stays at bed 1, layer 6 downward at bed 5.
void derive() {
  ArCall& c = g_call;
  c.boundary = isTrue(ARSET.ARTOPSW) ? 1 : 2;
  c.boundText = c.boundary == 1 ? "Top" : "Bot";
  if (isTrue(ARSET.ARLEAKUPSW)) {
    c.bedText = "Top";
    c.bed = c.layer == 1 ? 1 : c.layer - 1;
  } else {
    c.bedText = "Bot";
    c.bed = c.layer == MAXARLAYER ? MAXARBED : c.layer;
  }
}

void banner() {
  derive();
  writeLines(2, {"\\\\\\  Module=AREA ELEMENT; Layer=" + fmtI(g_call.layer, 4) +
                     "       Level=1   Routine=INPUT  ///",
                 "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<GIVEN><RESISTANCE><MRESIST.><LEAK>",
                 "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<ON>/<OFF>][<TOP>/<BOT>/<ALL>][<ON>/<OFF>]",
                 "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>[<RARFAR>(R)][<RARTOL>(R)]"});
}

// Element sub-level of a kind. True when it ended on a command line still to be matched.
bool entryLevel(int kind) {
  // Each pass refreshes the GUI's elements before prompting, so an element stored by the previous
  // pass is included.
  for (;;) {
    RELOADGUIAREAELEMS();
    MLSETCHANGED(LTRUE);
    derive();
    const std::string_view text = kind == ARK_LEAKY ? g_call.bedText : g_call.boundText;
    writeLines(2, {"\\\\\\Module=AREA ELEMENT;" + std::string(text) + " Layer=" +
                       fmtI(g_call.layer, 2) + " Level=1 Routine=" +
                       std::string(kTitles[kind - 1]),
                   kEntryLines[kind - 1]});
    IOLINES(1, 1);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (illegal()) return false;
    // An entry starts with a coordinate, so a leading letter means a command. The line stays
    // tokenised and the caller passes it on to the menu as pending.
    if (isTrue(LFLETTER(c))) return true;
    if (kind == ARK_LEAKY)
      leakyLayerWarning(g_call.layer, MAXARLAYER, isTrue(ARSET.ARLEAKUPSW), g_call.warnedBottom,
                        g_call.warnedTop);
    // A pointer, because ARINPUTELEM updates the default through its THICK reference. The index is
    // the bed even for resistance kinds, so with leaky entry downward layers 5 and 6 share default
    // 5.
    float* thick = &ARINDEF.ARTHICKDEF[g_call.bed];
    ARINPUTELEM(g_call.layer, g_call.boundary, g_call.bed, kind, *thick,
                ARINDEF.ARPORODEF[g_call.bed]);
  }
}

void drawCommand() {
  // The keyword codes are used directly as kinds to index ARDRAWSW and kDrawLines; reordering the
  // table would switch the wrong kind.
  static_assert(keywordCode(kDrawTable, "GIVE") == ARK_GIVEN &&
                keywordCode(kDrawTable, "RESI") == ARK_RES &&
                keywordCode(kDrawTable, "MRES") == ARK_MRES &&
                keywordCode(kDrawTable, "LEAK") == ARK_LEAKY && kDrawKinds == ARK_LEAKY);
  drawSwitchCommand(
      kDrawTable, kDrawKinds,
      [](int k, int b) -> LOGICAL& { return ARSET.ARDRAWSW[k][b]; },
      [](int k, int b) { return kDrawLines[k - 1][b - 1]; }, "DRAWING OF AREA ELEMENTS DISABLED");
}

// The optional value after the kind's values: a number, or else the label that must follow.
// False when a token remains that is neither.
bool optionalValue(int& t, float& value, bool numberAllowed, LOGICAL& found, LabelText& label,
                   PackedLabel& packed) {
  // With nothing left on the line, value keeps the default the caller loaded and found stays
  // false.
  if (!tokenPresent(t)) return true;
  char c = ' ';
  TOKENCHAR(c, t);
  // A given element has no optional number, so for it even a numeric token goes to GETLABEL.
  if (numberAllowed && isTrue(LFNUMBERCHAR(c))) {
    value = NEXTREAL(t);
    if (!tokenPresent(t)) return true;
  }
  GETLABEL(found, label, packed);
  return isTrue(found);
}

}  // namespace

// Parses one element, checks it and stores it. Each refusal returns before ARPUT. THICK brings the
// default in and takes the accepted thickness out.
void ARINPUTELEM(int LAYER, int IBOUND, int IBED, int KIND, float& THICK, float PORO) {
  if (isTrue(PARSERSTATE.LENDLINE)) return;
  if (ARDATA.NAREL >= MAXAREL) {
    arElementLimitMessage();
    return;
  }
  float xy[4][2] = {};
  float first = 0.0f;
  int t = 1;
  // Two tokens mean that the line holds the first corner alone; the other three corners and the
  // first value then come through the READ routines instead of the NEXT ones.
  if (NTOKENS() == 2) {
    NEXTREAL2(xy[0], t);
    for (int k = 1; k < 4; ++k) READREAL2(xy[k], t);
    t = 1;
    first = READREAL(t);
  } else {
    for (auto& p : xy) NEXTREAL2(p, t);
    first = NEXTREAL(t);
  }
  // Values in entry order. For a multi-resistance element these are RES1, RES2, S.HEAD, HD1 and
  // HD2; a resistance element uses the first two places for resistance and head.
  float v[5] = {first, 0, 0, 0, 0};
  float thickness = THICK, porosity = PORO;
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed{};
  bool ok = true;
  switch (KIND) {
    case ARK_GIVEN: ok = optionalValue(t, first, false, found, label, packed); break;
    case ARK_RES:
      v[1] = NEXTREAL(t);
      ok = optionalValue(t, thickness, true, found, label, packed);
      break;
    case ARK_MRES:
      for (int k = 1; k < 5; ++k) v[k] = NEXTREAL(t);
      ok = optionalValue(t, thickness, true, found, label, packed);
      break;
    default: ok = optionalValue(t, porosity, true, found, label, packed); break;
  }
  if (!ok) PARSERSTATE.LILLEGAL = LTRUE;
  // Values beyond their bounds would overflow the sums: strengths, resistances, heads and
  // thicknesses.
  if (!missing()) {
    switch (KIND) {
      case ARK_GIVEN: refuseBeyond(first, kMaxStrength); break;
      case ARK_RES:
        refuseResistance(v[0]);
        if (v[0] == 0.0f) PARSERSTATE.LILLEGAL = LTRUE;  // the leakage divides by it
        refuseBeyond(v[1], kMaxLevel);
        refuseBeyond(thickness, kMaxLevel);
        break;
      case ARK_MRES:
        refuseResistance(v[0]);
        refuseResistance(v[1]);
        if (v[0] == 0.0f || v[1] == 0.0f) PARSERSTATE.LILLEGAL = LTRUE;
        for (int k = 2; k < 5; ++k) refuseBeyond(v[k], kMaxLevel);
        refuseBeyond(thickness, kMaxLevel);
        break;
      default: refuseResistance(first); break;
    }
  }
  if (illegal() || missing()) {
    writeLines(3, {kParameters});
    return;
  }
  // A leaky element lies on the bed between layer IBED and the layer below it: under the lowest
  // layer there is none, and a layer made for it would have no properties.
  if (KIND == ARK_LEAKY && IBED + 1 > AQGETNLAYERS()) {
    // With three layers, bed 2 passes (3 > 3 is false) and bed 3 is refused (4 > 3).
    writeLines(3, {"+++A LEAKY ELEMENT LIES ON THE BED BELOW LAYER" + fmtI(IBED, 3) +
                       ", AND LAYER" + fmtI(IBED, 3) + " IS THE LOWEST:",
                   "   ENTER LAYER" + fmtI(IBED + 1, 3) +
                       " IN AQUIFER FIRST; LAST ENTRY VOID+++"});
    return;
  }
  cfloat c[4];
  for (int k = 0; k < 4; ++k) c[k] = cfloat(xy[k][0], xy[k][1]);
  // Corners may be typed in either direction, but the side tests of LFARINELEM need them
  // counter-clockwise. Typing (0,0) (0,10) (10,10) (20,0) gives (0,0) (20,0) (10,10) (0,10), which
  // starts with the longest side, of length 20.
  ARQUADORDER(c[0], c[1], c[2], c[3]);
  // The control point is the corner mean, which can fall outside a non-convex shape. Given
  // elements are exempt because their strength is known and they add no equation.
  if (!isTrue(LFARCONVEX(c[0], c[1], c[2], c[3])) && KIND != ARK_GIVEN) {
    const cfloat m = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    if (!isTrue(LFBNINLISTR4(m, 4, c))) {
      writeLines(3, {"+++CONTROL POINT OF AREA ELEMENT OUTSIDE BOUNDARY ",
                     "   LAST ENTRY VOID+++"});
      return;
    }
  }
  // Written as a negation so that a gap equal to the tolerance, or a NaN, is refused too.
  if (!(arCornerGap(c) > ARSET.ARVERTTOL)) {
    writeLines(3, {"+++CORNERS OF THE AREA ELEMENT LIE WITHIN" + fmtE(ARSET.ARVERTTOL, 12, 4) +
                       " (RART) OF EACH OTHER;",
                   "   LAST ENTRY VOID+++"});
    return;
  }
  // Slots run porosity, thickness, two resistances, S.HEAD, two heads, strength. A resistance
  // element's single head therefore shares slot 5 with HD1.
  double p[8] = {};  // ARPUT's P10..P17
  switch (KIND) {
    case ARK_GIVEN: p[7] = v[0]; break;
    case ARK_RES:
      p[1] = thickness;
      p[2] = v[0];
      p[5] = v[1];
      break;
    case ARK_MRES:
      p[1] = thickness;
      for (int k = 0; k < 5; ++k) p[2 + k] = v[k];
      break;
    default:
      p[0] = porosity;
      p[2] = v[0];
      break;
  }
  auto wide = [](const cfloat& z) { return cdouble(z.real(), z.imag()); };
  const int e = ARPUT(KIND, LAYER, IBOUND, IBED, wide((c[0] + c[1] + c[2] + c[3]) * 0.25f),
                      wide(c[0]), wide(c[1]), wide(c[2]), wide(c[3]), p[0], p[1], p[2], p[3],
                      p[4], p[5], p[6], p[7], nullptr);
  // ARPUT can still refuse: a given element with four corners on one line, each 1 apart, passes
  // the gap test but has zero area.
  if (e == 0) return;
  const cdouble corners[4] = {wide(c[0]), wide(c[1]), wide(c[2]), wide(c[3])};
  noticeShortSide(kResArelSide, "AREA ELEMENT", corners, 4);
  ArData& d = ARDATA;
  if (KIND == ARK_GIVEN || KIND == ARK_LEAKY) d.ARVAL[e][ARV_THICK] = 1.0f;
  // Written back only after storage, so a refused line cannot change the default.
  if (KIND == ARK_RES || KIND == ARK_MRES) THICK = thickness;
  if (isTrue(found)) d.ARLABEL[e] = packed;
  SOCHANGED();
}

void AREAELEMENT() {
  g_call = ArCall{};
  g_call.layer = GETCURLAYER();
  // With 12 elements stored this is 13. After two entries RETU covers 13 and 14; after none, 13 <=
  // 12 fails and it skips the geometry.
  g_call.first = ARDATA.NAREL + 1;
  clearParamFlags();
  bool pending = false;
  for (;;) {
    const int command = menuNext(kMenu, pending, banner);
    // THIC and PORO below index by the bed, which must match the current layer and switch.
    derive();
    switch (command) {
      case GIVE: pending = entryLevel(ARK_GIVEN); break;
      case RESI: pending = entryLevel(ARK_RES); break;
      case MRES: pending = entryLevel(ARK_MRES); break;
      case LEAK: pending = entryLevel(ARK_LEAKY); break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_AREAELEM);
        SHOWTEXTFILE(1);
        break;
      case RART: {
        // Read into a copy, so a refused value leaves the setting as it was.
        float r = ARSET.ARVERTTOL;
        GETREAL(r, 2);
        if (illegal() || missing()) break;
        // Every element entered keeps its corners farther apart than the distance.
        double gap = HUGE_VAL;
        // The gap starts at infinity, so an empty table accepts any finite distance. With closest
        // corners 0.5 apart, 0.4 is accepted and 0.5 refused.
        for (int e = 1; e <= ARDATA.NAREL; ++e) {
          const cfloat c[4] = {ARDATA.ARZ[e][2], ARDATA.ARZ[e][3], ARDATA.ARZ[e][4],
                               ARDATA.ARZ[e][5]};
          gap = std::min(gap, arCornerGap(c));
        }
        if (!(r < gap)) {
          writeLines(3, {"+++THE CORNER DISTANCE (RART) MUST BE BELOW" + fmtE(gap, 12, 4) + ",",
                         "   THE CLOSEST CORNERS OF AN AREA ELEMENT+++"});
          break;
        }
        ARSET.ARVERTTOL = r;
        break;
      }
      case RARF: {
        float r = ARSET.ARFARRAD;
        GETREAL(r, 2);
        if (illegal() || missing()) break;
        // At zero or below, the far-field test would admit even the element's centre, where the
        // series takes the reciprocal of zero.
        if (!(r > 0.0f) || !std::isfinite(r)) {
          writeLines(3, {"+++THE FAR-FIELD RADIUS (RARF) MUST BE POSITIVE+++"});
          break;
        }
        ARSET.ARFARRAD = r;
        break;
      }
      case DRAW: drawCommand(); break;
      case RETU:
        if (g_call.first <= ARDATA.NAREL) ARSETGEOM(g_call.first);
        return;
      case RESE:
        if (isTrue(LFSURE())) {
          ARRESET();
          g_call.first = 1;  // RETU then covers every element entered after the reset
        }
        break;
      case COMM: break;
      // Affects later entries only; stored elements keep their boundary.
      case BOTT: ARSET.ARTOPSW = LFALSE; break;
      case TOP: ARSET.ARTOPSW = LTRUE; break;
      case LKUP: {
        int position = 0;
        // Without an argument the command just reports the current setting.
        if (tokenPresent(2)) ARSET.ARLEAKUPSW = LFONOFF(position, 2);
        writeLines(2, {isTrue(ARSET.ARLEAKUPSW)
                           ? "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER"
                           : "LEAKY ELEMENTS WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER"});
        break;
      }
      case THIC: GETREAL(ARINDEF.ARTHICKDEF[g_call.bed], 2); break;
      case PORO: GETREAL(ARINDEF.ARPORODEF[g_call.bed], 2); break;
      case LAYE: g_call.layer = moduleLayerCommand(g_call.layer); break;
      case SBFA: {
        const float r = TOKENREAL(2);  // a missing value leaves the factor alone
        // Half the entered value is stored: 4 becomes 2.
        if (!illegal() && !missing()) ARSBDATA.ARSBFAR = r * 0.5f;
        break;
      }
      default: break;
    }
  }
}

}  // namespace core
