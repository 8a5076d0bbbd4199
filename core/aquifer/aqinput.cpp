#include "core/aquifer/aqinput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/keywords.h"
#include "core/aquifer/module_state.h"
#include "core/elements/dbinput.h"
#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/modelcounter.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/output/plotwin.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::aqinput;

namespace {

using namespace keywords::aqinput;

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN AQUIFER +++";
const MenuSpec kMenu{"aqui#", kMissing, kIllegal, kTable};

constexpr int kMaxSides = 5000;  // sides of a property polygon

}  // namespace

namespace detail::aqinput {
AqInputState g_state;
}  // namespace detail::aqinput

namespace {

// The integer vectors of the measured-head elimination: written and read by the solve alone.
int g_colAtPos[MAXMH + 2];
int g_posOfCol[MAXMH + 2];

bool validLayer(int layer) { return layer >= 1 && layer <= MAXAQLAYERS; }

void banner() {
  writeLines(2, {"\\\\\\  MODULE=AQUIFER; LAYER=" + fmtI(g_state.layer, 4) +
                     "    LEVEL=1    ROUTINE=INPUT             ///",
                 "<LAYER>(NUMBER)<POLYGON>(KEY)<PERMEABILITY>(X,Y,K)<THICKNESS>(X,Y,H)",
                 "<BASE>(X,Y,B)<SYSBASE>(ELEVATION)<POROSITY>(X,Y,N)<MHEAD><DELTA><HELP>",
                 "<ORDER>(N)<OVERSPEC>(N)<AUTO>(<ON>/<OFF>)<SOLVE>(<ON>/<OFF>)<RESET><RETURN>"});
}

void layerCommand() {
  std::int32_t n = 0;
  GETINT(n, 2);
  if (paramFlagsSet()) return;
  if (n < 1) {  // no layer below the top one
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  // A layer the model cannot hold: taking the last would add empty layers up to it, for which
  // every RETU is refused.
  if (n > MAXAQLAYERS) {
    writeLines(3, {"+++LAYER" + fmtI(n, 4) + " REFUSED: THE MODEL HOLDS AT MOST" +
                   fmtI(MAXAQLAYERS, 2) + " LAYERS; LAYER" + fmtI(g_state.layer, 2) + " KEPT+++"});
    return;
  }
  PUTILAYER(n, LFALSE, LTRUE);
  g_state.layer = GETLAYER();
}

void dropPolyCount() {
  if (AQDATA.AQPOLYCOUNT > 0) --AQDATA.AQPOLYCOUNT;
}

// The box of polygon p's nodes: least x and y, greatest x and y.
std::array<double, 4> nodeBox(int p) {
  const BnStore& b = BNSTORE;
  std::array<double, 4> x{1e300, 1e300, -1e300, -1e300};
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    const cdouble& z = b.ZBNNODE[b.IBNNODE[p][k]];
    x = {std::min(x[0], z.real()), std::min(x[1], z.imag()), std::max(x[2], z.real()),
         std::max(x[3], z.imag())};
  }
  return x;
}

// Polygons p and q have one outline: the same nodes, in either direction and from any node, each
// within the coincidence distance (or the node tolerance of either polygon) of its match. box:
// p's (nodeBox).
bool sameOutline(int p, int q, const std::array<double, 4>& box) {
  const int n = BNNSIDES(p);
  if (n < 3 || n != BNNSIDES(q)) return false;
  const double coin = SOGETCOINDIST() == -1.0
                          ? static_cast<double>(PLWINDIAG()) * SOGETCOINFACT()
                          : SOGETCOINDIST();
  const double tol = std::max({coin, BNSTATE.RBNTOLNODE[p], BNSTATE.RBNTOLNODE[q]});
  const auto node = [](int i, int r) {
    cdouble z;
    BNGETNODE(z, i, r);
    return z;
  };
  // Every node of q lies within tol of one of p: most polygons are told apart by a node or
  // two outside p's box.
  for (int k = 1; k <= n; ++k) {
    const cdouble& z = BNSTORE.ZBNNODE[BNSTORE.IBNNODE[q][k]];
    if (!(z.real() >= box[0] - tol && z.imag() >= box[1] - tol && z.real() <= box[2] + tol &&
          z.imag() <= box[3] + tol))
      return false;
  }
  for (int start = 1; start <= n; ++start) {
    if (std::abs(node(start, q) - node(1, p)) > tol) continue;
    for (const int step : {1, -1}) {
      int j = 2;
      while (j <= n && std::abs(node(start + step * (j - 1) + n, q) - node(j, p)) <= tol) ++j;
      if (j > n) return true;
    }
  }
  return false;
}

std::string keyOf(int p) {
  char key[MAXBNKEY] = {};
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, p);
  return std::string(key, static_cast<std::size_t>(std::clamp(length, 0, MAXBNKEY)));
}

// Keyed polygon p as a new property polygon of the layer: refused, with a message naming both
// keys, when a property polygon of another keyed polygon of the layer has its outline (its
// doublets would lie on that one's and the two constants count twice). True when refused.
bool refuseSameOutline(int layer, int p) {
  const AqData& a = AQDATA;
  const int n = std::min<int>(a.NAQPOLY, MAXAQPOLY);
  for (int c = 1; c <= n; ++c)
    if (a.AQPOLYLAYER[c] == layer && a.AQPOLYBN[c] == p) return false;  // p is one already
  const std::array<double, 4> box = nodeBox(p);
  for (int c = 1; c <= n; ++c) {
    const int q = a.AQPOLYBN[c];
    if (a.AQPOLYLAYER[c] != layer || q == p || !sameOutline(p, q, box)) continue;
    writeLines(3, {"+++POLYGON " + keyOf(p) + " HAS THE OUTLINE OF POLYGON " + keyOf(q) + ",",
                   "   PROPERTY POLYGON OF LAYER" + fmtI(layer, 4) +
                       "; REFUSED: ITS VALUES GO UNDER " + keyOf(q) + "+++"});
    return true;
  }
  return false;
}

// A POLY refused for any reason leaves no polygon chosen: its data lines are read without effect,
// never as points of the polygon chosen before.
void polyCommand() {
  AqData& a = AQDATA;
  g_state.refused = bnReportRefusedKey(2);
  if (g_state.refused) return;
  if (a.AQPOLYCOUNT >= MAXAQPOLY) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXAQPOLY, 4) + " EXCEEDED+++"});
    g_state.refused = true;
    return;
  }
  ++a.AQPOLYCOUNT;
  int p = 0;
  bool entered = false;  // p was entered just now
  if (!tokenPresent(2)) {
    int status = 0;
    int selection = BNGETSELECTED();
    const int before = BNGETNPOLY();
    BNINPUT(2, 0, status, selection, kMaxSides);
    if (status != 0) {
      dropPolyCount();
      g_state.refused = true;
      return;
    }
    p = selection;
    entered = p > before;
  } else {
    BNFINDKEY(2, p);
    if (p < 0) {
      TOKENFILENAME(2);
      writeLines(3, {"+++POLYGON WITH KEY " +
                     std::string(LINEBUF.FILENAME.view().substr(0, MAXBNKEY)) + " NOT FOUND+++"});
      dropPolyCount();
      PARSERSTATE.LMISSING = LTRUE;
      g_state.refused = true;
      return;
    }
  }
  if (p > 0 && refuseSameOutline(g_state.layer, p)) {
    // Its data lines are read without effect; a polygon entered for it is not kept.
    if (entered) bnWithdrawNewest(p);
    g_state.refused = true;
    dropPolyCount();
    return;
  }
  g_state.checkedPoly = p;
  g_state.checkedLayer = g_state.layer;
  g_state.checkedAt = MODELCOUNTER();
  if (BNNSIDES(p) <= kMaxSides) {
    a.AQCURPOLY = p;
  } else {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(kMaxSides, 4) +
                   " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    dropPolyCount();
    g_state.refused = true;
  }
}

// The property polygon that a data point of the module layer joins: the last one, unless a POLY
// came since it was begun or it belongs to another layer or keyed polygon. A keyed polygon that
// is a property polygon of the layer already keeps it, so a value typed again replaces the one
// before. 0 when refused.
int propertyPolygon() {
  AqData& a = AQDATA;
  const int last = a.NAQPOLY;
  const bool fresh = a.AQPOLYCOUNT > g_state.snapshot || last < 1 ||
                     a.AQPOLYLAYER[last] != g_state.layer || a.AQPOLYBN[last] != a.AQCURPOLY;
  if (!fresh) return last;
  for (int c = 1; c <= last; ++c)
    if (a.AQPOLYLAYER[c] == g_state.layer && a.AQPOLYBN[c] == a.AQCURPOLY) {
      g_state.snapshot = a.AQPOLYCOUNT;
      return c;
    }
  // A LAYE since the POLY: the outline is looked at in this layer (not again where the POLY
  // looked in it and nothing changed since).
  const bool checked = g_state.checkedPoly == a.AQCURPOLY &&
                       g_state.checkedLayer == g_state.layer &&
                       g_state.checkedAt == MODELCOUNTER();
  if (!checked && refuseSameOutline(g_state.layer, a.AQCURPOLY)) {
    g_state.refused = true;
    return 0;
  }
  const int c = AQADDPOLY(g_state.layer, a.AQCURPOLY);
  if (c > 0) g_state.snapshot = a.AQPOLYCOUNT;
  return c;
}

// BASE, PERM, THIC, PORO: the layer's value, or a data point in the current polygon.
void valueCommand(int kind) {
  AqData& a = AQDATA;
  if (g_state.refused) return;
  if (!validLayer(g_state.layer)) {
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  if (a.AQCURPOLY == 0) {
    double value = 0.0;
    GETDBLE(value, 2);
    if (!paramFlagsSet()) aqSetLayerValue(kind, g_state.layer, value);
    return;
  }
  double xy[2] = {0.0, 0.0};
  GETDBLE2KEEP(xy, 2);
  double value = 0.0;
  GETDBLE(value, 4);
  if (paramFlagsSet()) return;  // the point is discarded; the prompt reports it
  if (!aqAcceptValue(kind, g_state.layer, value)) return;
  if (a.NAQDATA >= MAXAQDATA) {
    writeLines(3, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" + fmtI(MAXAQDATA, 4) +
                   "); LAST ENTRY VOID +++"});
    return;
  }
  const int c = propertyPolygon();
  if (c < 1) return;
  AQADDDATA(kind, g_state.layer, c, value, {xy[0], xy[1]});
}

// SYSB moves every base by one shift: refused, with the bases kept, when a base would pass the
// bound of bases.
bool systemBaseFits() {
  const AqData& a = AQDATA;
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  if (!g_state.sysFlag || n < 1) return true;
  const double shift = g_state.sysBase - a.BLAYER[n];
  for (int j = 1; j <= n; ++j) {
    if (std::fabs(a.BLAYER[j] + shift) <= kMaxLevel) continue;
    writeLines(3, {"+++SYSB" + fmtE(g_state.sysBase, 12, 5) + " MOVES LAYER" + fmtI(j, 4) +
                   " PAST" + fmtE(kMaxLevel, 12, 5) + "; BASES KEPT+++"});
    return false;
  }
  return true;
}

// RETURN: true when the module is left.
bool returnCommand(double* work, int maxEquations, double* vector, int vectorLength) {
  if (!systemBaseFits()) return false;
  LOGICAL error = LFALSE;
  AQCHECKSEP(LF(g_state.sysFlag), g_state.sysBase, error, LTRUE, LFALSE);
  if (isTrue(error)) return false;
  const std::size_t part = static_cast<std::size_t>(std::max(vectorLength, 0) / 4);
  const std::size_t ints = std::min<std::size_t>(part, MAXMH + 2);
  const std::size_t workSize =
      maxEquations > 0 ? static_cast<std::size_t>(maxEquations) * maxEquations + 2 : 0;
  int overflow = 0;
  AQSOLVEMHEAD(std::span<double>(work, workSize), maxEquations, std::span<double>(vector, part),
               std::span<double>(vector + part, part), std::span<int>(g_colAtPos, ints),
               std::span<int>(g_posOfCol, ints), overflow);
  return true;
}

// MHEAD within the section of a refused polygon: its points and DELTA lines are read and
// ignored. The command that ends the level, as AQMHEADINPUT answers it.
int skipMeasuredHeads() {
  for (;;) {
    bnSkipDataLines("(X,Y,HEAD)[DELTA][[LABEL]]<COMMAND>");
    int position = 0;
    KWMATCH(kTable, 1, position);
    const bool unmatched = paramFlagsSet() || isTrue(PARSERSTATE.LENDLINE);
    if (!unmatched && position == DELT) continue;
    return unmatched ? 0 : position;
  }
}

// Reads a value of token 2 into target when it can be read.
void readDouble(double& target) {
  double value = target;
  GETDBLE(value, 2);
  if (!paramFlagsSet()) target = value;
}

}  // namespace

void AQINPUTNEWFILE() {
  AQDATA.AQCURPOLY = 0;
  g_state.refused = false;
}

void AQINPUT(double* work, int maxEquations, double* vector, int vectorLength) {
  AqData& a = AQDATA;
  g_state.layer = GETCURLAYER();
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
  g_state.snapshot = a.AQPOLYCOUNT;
  g_state.refused = false;
  int waiting = -1;  // a command that ended the MHEAD level
  for (;;) {
    int position = waiting;
    if (waiting >= 0) {
      waiting = -1;
    } else {
      position = menuPass(kMenu, banner);
    }
    switch (position) {
      case LAYE: layerCommand(); break;
      case POLY: polyCommand(); break;
      case BASE: valueCommand(3); break;
      case PERM: valueCommand(1); break;
      case THIC: valueCommand(2); break;
      case PORO: valueCommand(4); break;
      case HELP:
        LINEBUF.FILENAME = HELP_AQUIFER;
        SHOWTEXTFILE(1);
        break;
      case RETU:
        if (returnCommand(work, maxEquations, vector, vectorLength)) return;
        break;
      case RESE:
        if (isTrue(LFSURE())) {
          AQRESET();
          g_state.snapshot = a.AQPOLYCOUNT;
          g_state.refused = false;
        }
        break;
      case SYSB: {
        double value = g_state.sysBase;
        GETDBLE(value, 2);
        if (!paramFlagsSet()) refuseBeyond(value, kMaxLevel);  // a base's bound
        if (!paramFlagsSet()) {
          g_state.sysBase = value;
          g_state.sysFlag = true;
        }
        break;
      }
      case GLOB:
        a.AQCURPOLY = 0;
        g_state.refused = false;
        break;
      case MHEA:
        waiting = g_state.refused ? skipMeasuredHeads()
                                  : AQMHEADINPUT(g_state.layer, a.AQCURPOLY, g_state.delta);
        break;
      case DELT: readDouble(g_state.delta); break;
      case SOLV: {
        int onoff = 0;
        const LOGICAL on = LFONOFF(onoff, 2);
        if (!paramFlagsSet()) a.AQCONSTON = on;
        break;
      }
      case ORDE: {
        // Refused outside the doublets' orders, as DOUBLET refuses it; a note names the order
        // that stays, so a file read says which order its doublets get.
        const int kept = GETGUIDOUBLETORDER();
        int n = kept;
        if (dbReadSetting(n, 1, MAXDBORDER, "THE ORDER"))
          SETGUIDOUBLETORDER(n);
        else if (!anyParamFlag())
          writeLines(3, {"+++NOTE: THE AUTOMATIC DOUBLETS KEEP ORDER" + fmtI(kept, 2) + "+++"});
        break;
      }
      case OVER: {
        std::int32_t n = 0;
        GETINT(n, 2);
        if (!paramFlagsSet()) SETGUIOVERSPEC(n);
        break;
      }
      case AUTO: {
        int onoff = 0;
        const LOGICAL on = LFONOFF(onoff, 2);
        if (!paramFlagsSet()) SETGUIAUTODOUBLETS(on);
        break;
      }
      default: break;  // COMMENT, or a line reported at the next prompt
    }
  }
}

}  // namespace core
