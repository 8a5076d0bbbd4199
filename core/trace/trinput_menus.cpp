/*
 * Two command loops let the user edit the settings in TRDATA that steer pathline tracing:
 * TRSETFACTORS for steps, markers, direction and stop criteria, TRTRANSPORT for retardation and
 * decay. On each pass menuPass yields a keyword code, a handler reads the remaining tokens by
 * position, stores what it accepts and echoes the result. Refusals travel through the shared flags
 * LMISSING and LILLEGAL in PARSERSTATE, so a handler just returns and the loop goes on. KEEP and
 * transportLayer carry selections and last numbers from one command to the next. Lengths are held
 * twice, as a world length and as a share of the plot window, and both must change together.
 */
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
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
#include "core/trace/keywords.h"
#include "core/trace/module_state.h"
#include "core/trace/trdata.h"
#include "core/trace/trinput.h"

namespace core {

using namespace detail::trmenus;

namespace {

constexpr std::string_view kFactorsIllegal = "+++ILLEGAL COMMAND IN TRACE-FACTORS+++";
using keywords::trinput_menus::kFactorsTable;
using keywords::trinput_menus::kTransportTable;
namespace factor = keywords::trinput_menus::factor;
namespace transport = keywords::trinput_menus::transport;
namespace mark = keywords::trinput_menus::mark;
namespace back = keywords::trinput_menus::back;
namespace term = keywords::trinput_menus::term;

constexpr MenuSpec kFactors{"trace#set#", "", kFactorsIllegal, kFactorsTable};
constexpr MenuSpec kTransport{"trace#transport#",
                              "+++ ILLEGAL OR MISSING PARAMETERS IN TRANSPORT +++",
                              "+++ ILLEGAL COMMAND IN TRANSPORT +++", kTransportTable};

}  // namespace

namespace detail::trmenus {
// Outlives a single command and a single visit to a menu: the last marker interval, concentration
// and decay coefficient, and whether RETARDATION addresses a boundary or a layer.
MenuKeep KEEP;
}  // namespace detail::trmenus

namespace {

// The factors menu has no parameter message: a value beyond its bound keeps the illegal-command
// one.
bool beyond(double value, double bound) {
  if (!refuseBeyond(value, bound)) return false;
  // TRSETFACTORS clears both flags whenever LMISSING is set, so leaving it set here would wipe out
  // the refusal before it could be reported.
  PARSERSTATE.LMISSING = LFALSE;
  return true;
}
std::string g(float v) { return fmtG(v, 14, 6); }

// The page name is handed over through the shared LINEBUF.FILENAME, so a name already held there
// is lost.
void help(std::string_view page) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

void msg(const std::string& line) { writeLines(2, {line}); }

// ---- SET FACTORS ----

void factorsBanner() {
  writeLines(2, {"\\\\\\  Module=TRACE               Level=2    Routine=SET FACTORS       ///",
                 "<MAXSTEP>[DS]<MINSTEP>[DS]<INCREASE>[FAC]<DECREASE>[FAC]<NEIGHBORHOOD>[DELTA]",
                 "<MARKER>[<OFF>/<TIME>/<CONC>,INTVL]<SIZEMARK>[SIZE]",
                 "<TERMINATE>[<OFF>/<DISTANCE>(S)/<TIME>(T)/<HEAD>(FI)/<VELOCITY>(V)<LOOP>(N,S)]",
                 "<BACKWARD>[<ON>/<OFF>]<WRITE>[INTVL]<HELP><RETURN>"});
}

// A length read from token 2 that must be positive (zero or negative lengths stall the tracer
// and make the MAXS rescaling divide by zero) and within the coordinate bound. False, with
// LILLEGAL set, when refused.
bool positiveLength(float& target) {
  // Read into a local so that a refused number leaves target as it was.
  float v = 0.0f;
  GETREAL(v, 2);
  if (illegal()) return false;
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  if (!(v > 0.0f) || beyond(v, kMaxCoordinate)) {
    PARSERSTATE.LILLEGAL = LTRUE;
    return false;
  }
  target = v;
  return true;
}

// Without a number the command only reports. With one, it rescales the minimum step, neighborhood
// and looping distance by the same ratio, working out every result before storing the first.
void maxStep() {
  TrData& d = TRDATA;
  if (!tokenPresent(2)) {
    msg("MAXIMUM STEP :" + g(d.MAXSTEP));
    return;
  }
  float step = 0.0f;
  if (!positiveLength(step)) return;
  // The other lengths and their shares of the window scale with the step; a scaling that would
  // make one of them 0 or not finite is refused and every length stays.
  const float fNew = PLWINDIVDIAG(step);
  // Ratio of the new window share to the old one. With an old share of 0.02 and a new one of 0.01,
  // r is 0.5 and a MINSTEP of 4 becomes 2. An old share of zero or less gives no ratio, so r is 1
  // and the other lengths keep their values.
  const float r = d.MAXSTEPFAC > 0.0f ? fNew / d.MAXSTEPFAC : 1.0f;
  // The order matters: the assignments below pick the results out by index.
  const float scaled[7] = {fNew, d.MINSTEP * r, d.MINSTEPFAC * r,
                           d.NEIGHBORHOOD * r, d.NEIGHBORFAC * r, d.LOOPDIST * r,
                           d.LOOPDISTFAC * r};
  // Catches a product that underflows to 0 as well as NaN and infinity.
  for (float v : scaled)
    if (!(v > 0.0f) || !std::isfinite(v)) {
      PARSERSTATE.LILLEGAL = LTRUE;
      return;
    }
  d.MAXSTEP = step;
  // All four count as user-set although only the step was typed, because the other three have just
  // been derived from it.
  d.LUSERMAXSTEP = d.LUSERMINSTEP = d.LUSERNEIGHBOR = d.LUSERLOOPDIST = LTRUE;
  d.MAXSTEPFAC = scaled[0];
  d.MINSTEP = scaled[1], d.MINSTEPFAC = scaled[2];
  d.NEIGHBORHOOD = scaled[3], d.NEIGHBORFAC = scaled[4];
  d.LOOPDIST = scaled[5], d.LOOPDISTFAC = scaled[6];
  writeLines(2, {"MAXIMUM STEP :" + g(d.MAXSTEP),
                 "MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP= " + g(d.MINSTEP),
                 "NEIGHBORHOOD HAS BEEN REDUCED PROPORTIONALLY:NEIGHBORHOOD= " +
                     g(d.NEIGHBORHOOD),
                 "LOOPING DISTANCE HAS BEEN REDUCED PROPORTIONALLY:DISTANCE= " + g(d.LOOPDIST)});
}

// Shared by the MINS and NEIG commands. Without a number it only shows the length; a refused
// number returns before the user flag, the share or the echo is touched.
void userLength(float& length, float& fraction, LOGICAL& user, const std::string& text) {
  if (tokenPresent(2)) {
    if (!positiveLength(length)) return;
    user = LTRUE;
    // maxStep scales the share together with the length, so the two have to be renewed together.
    fraction = PLWINDIVDIAG(length);
  }
  msg(text + g(length));
}

void writing() {
  TrData& d = TRDATA;
  // Switched off before anything is read, so a bare command, a refused number and an interval of
  // zero or less all leave writing disabled. Only an accepted interval turns it on again.
  d.LWRITE = LFALSE;
  if (!tokenPresent(2)) {
    msg("WRITING DISABLED");
    return;
  }
  float v = 0.0f;
  GETREAL(v, 2);
  if (illegal() || v <= 0.0f || beyond(v, kMaxTime)) return;
  d.WRITEINTERVAL = v;
  d.LWRITE = LTRUE;
  msg("WRITING TO OUTPUT DEVICE AFTER INTERVAL" + g(v));
}

void timeMarkLines(float v) {
  writeLines(2, {"MARKER ON PATHLINE FOR TIME INTERVAL",
                 "USER TIME: " + g(v) + " TIME IN PROGRAM UNITS: " + g(R4VALUE(v))});
}
void concMarkLine(float v) { msg("MARKER ON PATHLINE FOR CONCENTRATION INTERVAL" + g(v)); }

void marker() {
  TrData& d = TRDATA;
  if (!tokenPresent(2)) {
    // Both kinds of marker share MARKINTERVAL; the flags tell which unit it is in.
    if (isTrue(d.LTIMEMARK)) timeMarkLines(d.MARKINTERVAL);
    else if (isTrue(d.LCONCMARK)) concMarkLine(d.MARKINTERVAL);
    else msg("MARKER SWITCHED OFF");
    return;
  }
  int k = 0;
  KWMATCH(keywords::trinput_menus::kMarkTable, 2, k);
  if (illegal()) return;
  if (k == mark::OFF) {
    d.LTIMEMARK = d.LCONCMARK = LFALSE;
    msg("MARKER SWITCHED OFF");
    return;
  }
  if (!tokenPresent(3)) return;  // a missing interval: nothing, silently
  // A local copy starting from the last accepted interval, so a refused number does not replace
  // the one in KEEP.
  float interval = KEEP.markInterval;
  GETREAL(interval, 3);
  if (illegal() || (k == mark::TIME && beyond(interval, kMaxTime))) return;
  KEEP.markInterval = interval;
  // The sign is dropped for use: an entry of -50 marks at every 50, while KEEP holds the number as
  // typed.
  d.MARKINTERVAL = std::fabs(KEEP.markInterval);
  // Both flags are set from the same k, so time and concentration marking cannot be on together.
  d.LTIMEMARK = LF(k == mark::TIME);
  d.LCONCMARK = LF(k == mark::CONC);
  if (k == mark::TIME) timeMarkLines(d.MARKINTERVAL);
  else concMarkLine(d.MARKINTERVAL);
}

void markSize() {
  TrData& d = TRDATA;
  if (!tokenPresent(2)) {
    msg("CURRENT MARKER SIZE IS" + g(PLWINDIST(d.MARKSIZEFAC)));
    return;
  }
  const float size = TOKENREAL(2);
  if (illegal()) return;
  // Held against the diagonal, as it is drawn and reported.
  d.MARKSIZEFAC = PLWINDIVDIAG(size);
}

void direction() {
  if (tokenPresent(2)) {
    int k = 0;
    KWMATCH(keywords::trinput_menus::kBackTable, 2, k);
    if (illegal()) return;
    LOGICAL old = LFALSE;
    // The sense is inverted: switching BACKWARD off makes the forward flag true. The previous
    // direction is required by the signature but not needed here.
    TRSETDIRECTION(LF(k == back::OF), old);
  }
  msg(isTrue(LFTRFORWARD()) ? "CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME"
                            : "CURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME");
}

// This and the next three functions read TRDATA when called, so they report the state after a
// change. They share one signature so that terminate can pick them from an array.
std::string distLine() {
  const TrData& d = TRDATA;
  return isTrue(d.LMAXDIST) ? "PATHLINE WILL BE STOPPED AT MAXIMUM DISTANCE: " + g(d.MAXDIST)
                            : "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE";
}
std::string timeLine() {
  const TrData& d = TRDATA;
  return isTrue(d.LMAXTIME) ? "PATHLINE WILL BE STOPPED AT MAXIMUM TIME:     " + g(d.MAXTIME)
                            : "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM TIME";
}
std::string headLine() {
  const TrData& d = TRDATA;
  return isTrue(d.LMINHEAD) ? "PATHLINE WILL BE STOPPED AT MINIMUM HEAD:     " + g(d.MINHEAD)
                            : "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD";
}
std::string velLine() {
  const TrData& d = TRDATA;
  return isTrue(d.LMINVEL) ? "PATHLINE WILL BE STOPPED AT MINIMUM VELOCITY: " + g(d.MINVEL)
                           : "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY";
}
std::string loopLine() {
  const TrData& d = TRDATA;
  return "PATHLINE WILL BE STOPPED IF " + fmtI(d.LOOPSTEPS, 3) + " STEPS TRAVEL LESS THAN " +
         g(d.LOOPDIST) + " DISTANCE";
}

void terminate() {
  TrData& d = TRDATA;
  if (!tokenPresent(2)) {
    writeLines(2, {distLine(), timeLine(), headLine(), velLine(), loopLine()});
    return;
  }
  int k = 0;
  KWMATCH(keywords::trinput_menus::kTermTable, 2, k);
  if (illegal()) return;
  if (k == term::OFF) {
    // OFF clears the four limits and their values but leaves the looping criterion, which has no
    // switch of its own, as it was.
    d.LMAXDIST = d.LMAXTIME = d.LMINHEAD = d.LMINVEL = LFALSE;
    d.MAXDIST = d.MAXTIME = d.MINHEAD = d.MINVEL = 0.0f;
    writeLines(2, {distLine(), timeLine(), headLine(), velLine()});
    return;
  }
  if (k == term::LOOP) {
    if (tokenPresent(3)) {
      if (!tokenPresent(4)) return;  // N without S: nothing, silently
      // Both numbers are read before either is stored, so a refused S leaves the step count
      // unchanged too.
      const std::int32_t n = TOKENINT(3);
      const float s = TOKENREAL(4);
      if (illegal() || beyond(s, kMaxCoordinate)) return;
      d.LOOPSTEPS = n;
      d.LOOPDIST = s;
      d.LUSERLOOPDIST = LTRUE;
      // The share is kept current because a later MAXSTEP command scales it with the distance.
      d.LOOPDISTFAC = PLWINDIVDIAG(s);
    }
    msg(loopLine());
    return;
  }
  static_assert(term::TIME == term::DIST + 1 && term::HEAD == term::DIST + 2 &&
                term::VELO == term::DIST + 3);  // the order of the arrays below
  LOGICAL* on[] = {&d.LMAXDIST, &d.LMAXTIME, &d.LMINHEAD, &d.LMINVEL};
  float* value[] = {&d.MAXDIST, &d.MAXTIME, &d.MINHEAD, &d.MINVEL};
  std::string (*line[])() = {distLine, timeLine, headLine, velLine};
  // Turns the keyword code into an array index: HEAD gives 2, which selects LMINHEAD, MINHEAD and
  // headLine.
  const int i = k - term::DIST;
  // Without a value the criterion is only reported, neither switched on nor changed.
  if (tokenPresent(3)) {
    const float v = TOKENREAL(3);
    if (illegal() || (k == term::TIME && beyond(v, kMaxTime))) return;
    *on[i] = LTRUE;
    *value[i] = v;
  }
  msg(line[i]());
}

// ---- TRANSPORT ----

}  // namespace

namespace detail::trmenus {
int transportLayer = 1;  // the selected layer of the current visit
}  // namespace detail::trmenus

namespace {

void transportBanner() {
  writeLines(2, {"\\\\\\  Module=TRACE; Layer=" + fmtI(transportLayer, 4) +
                     "   Level=2    Routine=INPUT TRANSPORT   ///",
                 "<LAYER>(NR)<BOUNDARY>(NR)<RETARDATION>[FACTOR]<DECAY>(CONCENTRATION,DECAY)",
                 "<VALUES><HELP><RETURN>"});
}

std::string layerRetLine(int j) {
  return "LAYER               " + fmtI(j, 2) + " TRACING WITH RETARDATION FACTOR" +
         g(TRDATA.RETLAYER[j]);
}
std::string bedRetLine(int i) {
  return "SEPERATING BOUNDARY" + fmtI(i, 2) + " TRACING WITH RETARDATION FACTOR" +
         g(TRDATA.RETBED[i]);
}
// cls is the output class given to writeLines: 2 for the echo of a command, 4 for the VALUES
// listing.
void decayLines(int cls) {
  const TrData& d = TRDATA;
  if (isTrue(d.LDECAY))
    writeLines(cls, {"TRACING WITH INITIAL CONCENTRATION: " + g(d.CONC0),
                     "             DECAY COEFFICIENT:     " + g(d.DECAY)});
  else
    writeLines(cls, {"NO DECAY OF CONTAMINANT THAT WILL BE TRACED"});
}

// The factor goes to the boundary or the layer chosen by the latest BOUNDARY or LAYER command, as
// KEEP.boundaryMode records.
void retardation() {
  float r = 0.0f;
  GETREAL(r, 2);
  if (illegal() || missing()) return;
  // A factor of zero or less would divide the velocity by zero or reverse it.
  if (!(r > 0.0f)) {
    // Raised as a missing parameter, so the menu's parameter message applies rather than the
    // illegal-command one.
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  TrData& d = TRDATA;
  d.LRETARD = LTRUE;
  if (KEEP.boundaryMode) {
    d.RETBED[KEEP.boundary] = r;
    msg(bedRetLine(KEEP.boundary));
  } else {
    d.RETLAYER[transportLayer] = r;
    msg(layerRetLine(transportLayer));
  }
}

// Either number may be left out and then keeps its last value. After a concentration of 100 with
// decay 0.01, entering only 50 gives CONC0 50 and DECAY 0.01.
void decayCommand() {
  if (tokenPresent(2)) {
    KEEP.conc = TOKENREAL(2);
    if (illegal()) return;
  }
  if (tokenPresent(3)) {
    KEEP.decay = TOKENREAL(3);
    if (illegal()) return;
  }
  TrData& d = TRDATA;
  // A concentration of zero is the off switch. KEEP.decay survives it, so a later nonzero
  // concentration brings the coefficient back.
  if (KEEP.conc != 0.0f) {
    d.LDECAY = LTRUE;
    d.CONC0 = KEEP.conc;
    d.DECAY = KEEP.decay;
  } else {
    d.LDECAY = LFALSE;
    d.CONC0 = d.DECAY = 0.0f;
  }
  decayLines(2);
}

void values() {
  TrData& d = TRDATA;
  // More than a listing: LRETARD is worked out afresh from the stored factors, and ends true only
  // if at least one differs from 1.
  d.LRETARD = LFALSE;
  const int n = AQGETNLAYERS();
  for (int j = 1; j <= n; ++j)
    if (d.RETLAYER[j] != 1.0f) {
      d.LRETARD = LTRUE;
      writeLines(4, {layerRetLine(j)});
    }
  // Boundaries lie between layers, so there is one fewer: three layers give boundaries 1 and 2,
  // and a single layer skips this loop.
  for (int i = 1; i <= n - 1; ++i)
    if (d.RETBED[i] != 1.0f) {
      d.LRETARD = LTRUE;
      writeLines(4, {bedRetLine(i)});
    }
  if (!isTrue(d.LRETARD)) writeLines(4, {"NO RETARDATION IN TRACING"});
  decayLines(4);
}

}  // namespace

// LTRUE means forward in time. The former direction is handed back so that a caller can restore
// it.
void TRSETDIRECTION(LOGICAL newDirection, LOGICAL& oldDirection) {
  oldDirection = TRDATA.LFORWARD;
  TRDATA.LFORWARD = newDirection;
}

void TRSETFACTORS() {
  TrData& d = TRDATA;
  // Flags left over from an earlier command would otherwise be taken for an error in this menu.
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
  for (;;) {
    // Only the illegal-command text: a missing number is not reported in this menu.
    if (missing()) PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
    switch (menuPass(kFactors, factorsBanner)) {
      case 0: break;
      case factor::INCR:
        if (tokenPresent(2)) GETREAL(d.INCREASE, 2);
        msg("INCREASE FACTOR :" + g(d.INCREASE));
        break;
      case factor::DECR:
        if (tokenPresent(2)) GETREAL(d.DECREASE, 2);
        msg("DECREASE FACTOR :" + g(d.DECREASE));
        break;
      case factor::MAXS: maxStep(); break;
      case factor::MINS:
        userLength(d.MINSTEP, d.MINSTEPFAC, d.LUSERMINSTEP, "MINIMUM STEP :");
        break;
      case factor::NEIG:
        userLength(d.NEIGHBORHOOD, d.NEIGHBORFAC, d.LUSERNEIGHBOR,
                   "NEIGHBORHOOD (DEFAULT ELEMENT WIDTH):");
        break;
      case factor::HELP: help(HELP_TRACE_FACTORS); break;
      case factor::WRIT: writing(); break;
      case factor::MARK: marker(); break;
      case factor::SIZE: markSize(); break;
      case factor::BACK: direction(); break;
      case factor::TERM: terminate(); break;
      case factor::RETU:
        // The only way out of the menu, and the comparison is strict: equal steps of 5 and 5 keep
        // the user here. Since MAXSTEP also scales MINSTEP, entering a smaller MINSTEP is the
        // direct way to meet it.
        if (d.MAXSTEP > d.MINSTEP) return;
        writeLines(3, {"+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE",
                       "ENTER NEW VALUE(S)+++. THE CURRENT VALUES ARE:",
                       "MAXSTEP=" + g(d.MAXSTEP) + ", MINSTEP=" + g(d.MINSTEP)});
        break;
    }
  }
}

void TRTRANSPORT() {
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
  // Each visit starts from the current layer, whatever was selected in an earlier one.
  transportLayer = GETCURLAYER();
  for (;;) {
    std::int32_t n = 0;
    switch (menuPass(kTransport, transportBanner)) {
      case 0: break;
      case transport::RETU: return;
      case transport::HELP: help(HELP_TRACE_TRANSPORT); break;
      case transport::LAYE:
        GETINT(n, 2);
        // Leaves the switch, not the loop, with the selection unchanged and the flags still set
        // for the next pass.
        if (illegal() || missing()) break;
        // The number goes through AQCHKLAYER first because it later indexes RETLAYER.
        transportLayer = AQCHKLAYER(n);
        KEEP.boundaryMode = false;
        break;
      case transport::BOUN:
        GETINT(n, 2);
        if (illegal() || missing()) break;
        KEEP.boundary = AQCHKSEPBOUND(n);
        // From here RETARDATION writes to RETBED until a LAYER command switches it back.
        KEEP.boundaryMode = true;
        break;
      case transport::RETA: retardation(); break;
      case transport::DECA: decayCommand(); break;
      case transport::VALU: values(); break;
    }
  }
}

}  // namespace core
