/*
 * Runs the WELL command menu and turns typed lines into entries of the well table. WELL matches a
 * command and, for the four kinds of well, hands over to dataLoop, which passes each data line to
 * WLWELLINPUT for reading, checking and storing. A line that starts with a letter ends the data
 * loop and goes back to the menu as the next command. Errors gather in the shared parser flags,
 * which are tested before anything is stored, and g_in keeps what a following "/" entry needs from
 * the last transient well.
 */
#include "core/elements/wlinput.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/keywords.h"
#include "core/elements/module_state.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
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
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::wlinput;

namespace {

using namespace keywords::wlinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN WELL+++";
const MenuSpec kMenu{"well#", kMissing, kIllegal, kTable};

}  // namespace

namespace detail::wlinput {
// Outlives a single call of WELL, so the centre and thickness of a transient well are still there
// when the module is entered again.
WellInput g_in;
}  // namespace detail::wlinput

namespace {

std::string head(int layer) { return "\\\\\\  Module=WELL; Layer=  " + fmtI(layer, 4); }

void menuBanner(int layer) {
  writeLines(2, {head(layer) + "  Level=1    Routine=INPUT             ///",
                 "<HELP><LAYER>(I)<GIVEN><HEAD><MULTI>(nlayers)<TWELL><SYIELD>(SY)",
                 "<DRAW>(<ON>/<OFF>)<RETURN><RESET><FACTOR>(F)<SBFAR>(R)"});
}

enum class Loop { Given, Head, Multi, Trans };

void loopBanner(Loop loop, int layer) {
  switch (loop) {
    case Loop::Given:
      writeLines(2, {head(layer) + "  Level=1    Routine=WELL GIVEN        ///",
                     "(XW,YW,Q),[RADIUS][[LABEL]]<COMMAND>"});
      break;
    case Loop::Head:
      writeLines(2, {head(layer) + "  Level=1    Routine=WELL HEAD         ///",
                     "(XW,YW,HEAD,RADIUS)[[LABEL]]<COMMAND>"});
      break;
    case Loop::Multi:
      writeLines(2, {head(layer) + "  Level=1   Routine=WELL MULTI-AQUIFER///",
                     "(XW,YW,Q,RADIUS)[[LABEL]]<COMMAND>"});
      break;
    case Loop::Trans:
      writeLines(2, {head(layer) + "  Level=1    Routine=WELL TRANSIENT    ///",
                     "(XW,YW[[LABEL]] OR </><COMMAND>"});
      break;
  }
}

// A data loop. True when it ended with a command line, which waits to be matched.
bool dataLoop(Loop loop, int layer, int count) {
  for (;;) {
    loopBanner(loop, layer);
    IOLINES(1, 0);
    // Looks at the first character of the line as read, before TOKENIZE works on it; a "/" has
    // this meaning in the transient loop only.
    const bool slash = loop == Loop::Trans && LINEBUF.LINE[0] == '/';
    TOKENIZE();
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) {  // empty or comment: prompt again
      clearParamFlags();
      continue;
    }
    char c = ' ';
    TOKENCHAR(c, 1);
    // The only way out of the loop. The line is left unconsumed for the menu, so a command can be
    // typed straight after the data without an empty line between.
    if (isTrue(LFLETTER(c))) return true;
    int kind = WLINPUT_GIVEN;
    int position = 1;
    switch (loop) {
      case Loop::Given: kind = WLINPUT_GIVEN; break;
      case Loop::Head: kind = WLINPUT_HEAD; break;
      case Loop::Multi: kind = WLINPUT_MULTI; break;
      case Loop::Trans:
        kind = slash ? WLINPUT_TRANSAGAIN : WLINPUT_TRANS;
        position = slash ? 2 : 1;
        break;
    }
    // A refused line does not end the loop; WLWELLINPUT reports it, clears the flags, and the
    // prompt comes again.
    WLWELLINPUT(layer, count, kind, position);
  }
}

// FACT F: a missing, unreadable or zero factor, or one beyond the strength bound or below its
// reciprocal, is refused and the factor kept.
void factor() {
  // Works on a copy, so a refused entry cannot disturb the factor in use. The bounds apply to the
  // absolute value, which means a negative factor is accepted.
  float f = WLDATA.QFACTOR;
  GETREAL(f, 2);
  if (missing() || illegal() || f == 0.0f || std::fabs(f) > kMaxStrength ||
      std::fabs(f) < 1.0 / kMaxStrength) {
    setParamError();
    return;
  }
  WLDATA.QFACTOR = f;
}

// The well stored last is a transient well (the one a "/" entry changes).
bool lastIsTransient() {
  const WlData& d = WLDATA;
  // Slots are handed out in order, so NWELL is the latest well of any kind. If slot 6 is transient
  // and slot 7 is a head-specified well, the transient list still ends in 6 and the answer is
  // false.
  const int s = d.NWELL;
  if (s < 1 || s > MAXWELLS) return false;
  const int layer = d.WLLAYER[s];
  if (layer < 1 || layer > MAXWLLAYERS) return false;
  const int n = d.NTRANS[layer];
  return n >= 1 && d.LSTTRANS[layer][n] == s;
}

}  // namespace

void WLWELLINPUT(int layer, int count, int kind, int position) {
  if (isTrue(PARSERSTATE.LENDLINE)) return;
  int p = position;
  float centre[2] = {0.0f, 0.0f};
  // Each read moves p on to the next value, so the reads must stay in the order in which the
  // values stand on the line.
  if (kind != WLINPUT_TRANSAGAIN) NEXTREAL2(centre, p);
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed;
  float value = 0.0f;
  const bool transient = kind == WLINPUT_TRANS || kind == WLINPUT_TRANSAGAIN;
  if (transient)
    GETLABEL(found, label, packed);
  else
    value = NEXTREAL(p);
  // Stands only for a discharge-specified well entered without a radius; the other kinds read one
  // from their line.
  float radius = WLDATA.RWDEFAULT;
  if (kind == WLINPUT_GIVEN && !missing() && !illegal()) {
    readRadiusLabel(p, radius, found, label, packed);
  } else if (kind == WLINPUT_HEAD || kind == WLINPUT_MULTI) {
    radius = NEXTREAL(p);
    if (tokenPresent(p)) GETLABEL(found, label, packed);
  }
  float rate = 0.0f, start = 0.0f;
  double sy = WLDATA.SYDEFAULT;
  // A "/" without a usable predecessor only raises the error here. The second line is still
  // prompted for and read, so it cannot be mistaken for a new well afterwards.
  if (transient) {
    // A "/" needs the transient well stored last and its thickness.
    if (kind == WLINPUT_TRANSAGAIN && !(g_in.transKnown && lastIsTransient())) setParamError();
    // The first line's errors survive the split of the second.
    const LOGICAL wasMissing = PARSERSTATE.LMISSING, wasIllegal = PARSERSTATE.LILLEGAL;
    p = 1;
    writeLines(2, {"(DISCHARGE,RADIUS,STARTING TIME, SPECIFIC YIELD)"});
    // Replaces the first line in the buffer, which is why the centre and label were taken from it
    // beforehand.
    IOLINES(1, 0);
    TOKENIZE();
    // The saved flags are only ever raised again, never cleared, so an error on either line
    // refuses the well.
    if (isTrue(wasMissing)) PARSERSTATE.LMISSING = LTRUE;
    if (isTrue(wasIllegal)) PARSERSTATE.LILLEGAL = LTRUE;
    rate = NEXTREAL(p);
    radius = NEXTREAL(p);
    start = NEXTREAL(p);
    // The fourth value is optional; without it sy keeps the default set by SYIE.
    if (tokenPresent(p)) sy = NEXTDBLE(p);
  }
  // A discharge or head beyond its bound would overflow the sums; the factor multiplies the
  // discharge as it is stored.
  if (kind == WLINPUT_HEAD)
    refuseBeyond(value, kMaxLevel);
  else
    refuseBeyond(static_cast<double>(transient ? rate : value) * WLDATA.QFACTOR, kMaxStrength);
  // Everything is checked before the first store, so a refused entry leaves the table untouched.
  // Clearing the flags keeps this error from refusing the next line too.
  if (missing() || illegal()) {
    writeLines(3, {kMissing});
    clearParamFlags();
    return;
  }
  if (!isTrue(found)) GETLABELSTR("", found, label, packed);  // blank label
  int s = 0;
  // For a "/" entry this is just the zero start value; that case takes its centre from the table
  // instead.
  const cfloat zc(centre[0], centre[1]);
  switch (kind) {
    case WLINPUT_GIVEN:
      s = wlStoreWell(layer, count, WLKIND_GIVEN, zc, radius, value, packed);
      break;
    case WLINPUT_HEAD:
      s = wlStoreWell(layer, count, WLKIND_HEAD, zc, radius, value, packed);
      break;
    case WLINPUT_MULTI:
      s = wlStoreWell(layer, count, WLKIND_MULTI, zc, radius, value, packed);
      break;
    case WLINPUT_TRANS: {
      const double b = wlTransThickness(layer, cdouble(zc), start);
      const double theis = wlTheisFactor(layer, cdouble(zc), sy, b);
      s = wlStoreTrans(layer, zc, radius, rate, start, sy, theis, packed);
      // The centre and thickness are remembered only once the well is in the table, so a "/" entry
      // never builds on one that was turned away for lack of slots.
      if (s) {
        g_in.transKnown = true;
        g_in.transCentre = zc;
        g_in.transThickness = b;
      }
      break;
    }
    case WLINPUT_TRANSAGAIN: {
      // Read before the store, which takes a further slot. The new well shares the centre and
      // radius of this one, and their effects add up: a rate of 100 from time 0 followed by "/"
      // with -40 from time 10 acts as 100 until then and 60 afterwards.
      const int prev = WLDATA.NWELL;
      // Uses the thickness found for the first entry at this centre, so a chain of "/" entries
      // shares one thickness whatever their starting times.
      const double theis = wlTheisFactor(layer, cdouble(g_in.transCentre), sy, g_in.transThickness);
      s = wlStoreTrans(layer, WLDATA.ZW[prev], WLDATA.RW[prev], rate, start, sy, theis, packed);
      break;
    }
    default:
      break;
  }
  // The storing helper has already given the capacity message, and as the table is unchanged the
  // changed flag is not raised.
  if (s == 0) return;
  WLSETCHANGED(LTRUE);
  noteLayerUse();
}

void WELL() {
  int layer = GETCURLAYER();
  clearParamFlags();
  bool pending = false;  // the current line waits to be matched
  for (;;) {
    // The layer is captured afresh on each pass, so the banner follows a LAYE command.
    const int command = menuNext(kMenu, pending, [layer] { menuBanner(layer); });
    switch (command) {
      case GIVE:
        g_in.count = 1;
        pending = dataLoop(Loop::Given, layer, g_in.count);
        break;
      case HEAD:
        g_in.count = 1;
        pending = dataLoop(Loop::Head, layer, g_in.count);
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_WELL);
        SHOWTEXTFILE(1);
        break;
      case FACT:
        factor();
        break;
      case LAYE:
        layer = moduleLayerCommand(layer);
        break;
      case COMM:
        break;
      case RETU:
        // The only exit from the module.
        soMarkNewStoringNothing();
        return;
      case SBFA:
        GETREAL(g_in.far, 2);
        // The typed value is halved and scaled by the base, so an entry of 4 sets the factor to
        // twice WLSBBASE.
        WLDATA.WLSBFAR = g_in.far * 0.5f * WLDATA.WLSBBASE;
        break;
      case RESE:
        if (isTrue(LFSURE())) WLRESET();
        break;
      case MULT: {
        std::int32_t nl = 0;
        GETINT(nl, 2);
        if (illegal()) break;
        if (nl < 1) {
          setParamError();
          break;
        }
        const int nlayers = AQGETNLAYERS();
        // From layer 2 an nl of 2147483647 gives 2147483648, one more than a 32-bit integer holds,
        // and is then refused like any other excess. In a model of four layers, three layers from
        // layer 3 end at 5 and are refused as well.
        const std::int64_t last = std::int64_t{layer} + nl - 1;  // nl may be near the limit
        if (last > nlayers) {
          writeLines(3, {"+++ATTEMPT TO ACCESS LAYER " + fmtI(last, 4) +
                         " MAXIMUM NUMBER IS " + fmtI(nlayers, 4) + " ENTRY VOID+++"});
          break;
        }
        // Holds for every line of the loop that follows: each well entered there takes nl slots.
        g_in.count = nl;
        pending = dataLoop(Loop::Multi, layer, g_in.count);
        break;
      }
      case DRAW: {
        int position = 0;
        const LOGICAL on = LFONOFF(position, 2);
        if (!illegal()) WLDATA.LWLDRAW = on;
        break;
      }
      case TWEL:
        g_in.count = 1;
        pending = dataLoop(Loop::Trans, layer, g_in.count);
        break;
      case SYIE:
        // Affects transient wells entered later without a specific yield; those in the table keep
        // the value stored with them.
        GETDBLE(WLDATA.SYDEFAULT, 2);
        break;
      default:
        break;
    }
  }
}

}  // namespace core
