#include "core/elements/drinput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/elements/keywords.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/numerics/precision.h"
#include "core/solver/solver.h"

namespace core {

DrInput DRINPUT;

namespace {

using namespace keywords::drinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN DROOT+++";
constexpr std::string_view kElementParams = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";
constexpr std::string_view kNotStored = "ELEMENT DATA NOT STORED+++";
const MenuSpec kMenu{"droot#", kMissing, kIllegal, kTable};

std::string head(int layer) { return "\\\\\\  Module=DOUBLE-ROOT; Layer=" + fmtI(layer, 4); }

void menuBanner(int layer) {
  writeLines(2, {head(layer) + "   Level=1    Routine=INPUT           ///",
                 "<CRACK><DRAIN><CANAL><LEAK><IMPERM><POLES>(NR,ORDER)<PDRAW>",
                 "<CONTROL>(NR OF CONTROL PTS)<RADIUS>(R)<DELTA>(DIST. OF POLE FROM ELMT,",
                 "AS A FRACTION OF ELMT LENGTH)<TOL>(RTOL)<HELP><RESET><RETURN>"});
}

void kindBanner(int kind, int layer) {
  const std::string l = fmtI(layer, 4);
  switch (kind) {
    case DRCRACK:
      writeLines(2, {head(layer) + "  Level=1   Routine=CRACK             ///",
                     "(X1,Y1 X2,Y2,TRANSM.(=K*WIDTH),WIDTH,POR.)[NR CONT.PTS][[LABEL]]<COMMAND>"});
      break;
    case DRCANAL:
      writeLines(2, {head(layer) + "  Level=1   Routine=CANAL             ///",
                     "(X1,Y1 X2,Y2,HEAD)[NR CONTRL PTS][[LABEL]]<COMMAND>"});
      break;
    case DRLEAKY:
      writeLines(2, {head(layer) + " Level=1 Routine=LEAKY WALL     ///",
                     "(X1,Y1 X2,Y2,RESIST.(=WIDTH/K),WIDTH,POR.)[NR CONT. PTS][[LABEL]]<COMMAND>"});
      break;
    case DRDRAIN:
      writeLines(2, {head(layer) + "  Level=1   Routine=DRAIN             ///",
                     "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>"});
      break;
    default:
      writeLines(2, {"\\\\\\ Module=DOUBLE-ROOT; Layer=" + l + " Level=1 Routine=IMPERMEABLE WALL///",
                     "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>"});
      break;
  }
}

// Element entry of one kind. True when it ended with a command line, which waits to be matched.
bool entryLoop(int kind, int layer) {
  for (;;) {
    kindBanner(kind, layer);
    IOLINES(1, 0);
    TOKENIZE();
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) {  // blank or comment: prompt again
      clearParamFlags();
      continue;
    }
    char c = ' ';
    TOKENCHAR(c, 1);
    if (illegal()) return false;
    if (isTrue(LFLETTER(c))) return true;
    DRSTORE(layer, kind, DRINPUT.DRDEFNCP, DRINPUT.DRDEFNPOLE, DRINPUT.DRDEFORDER,
            DRINPUT.DRDELTA);
  }
}

// POLE NP M: the settings with their checks. Unreadable values, a negative pole count and an
// order outside 1..10 keep the previous settings.
void poles() {
  DrInput& s = DRINPUT;
  std::int32_t np = s.DRDEFNPOLE, order = s.DRDEFORDER;
  GETINT(np, 2);
  GETINT(order, 3);
  if (illegal()) return;
  if (np < 2) writeLines(3, {"+++THE NUMBER OF POLES MUST BE AT LEAST 2+++"});
  if (order > MAXDRORDER) writeLines(3, {"+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++"});
  // In double: any two counts typed give a finite bound (asterisks when it does not fit).
  const double m = 2.0 * order * (static_cast<double>(np) - 1.0) + 1.0;
  if (m > s.DRDEFNCP)
    writeLines(2, {"+++THE NUMBER OF CONTROL POINTS MUST BE >=" +
                   fmtI(static_cast<std::int64_t>(std::min(m, 1.0e18)), 6) +
                   "  ; IT IS" + fmtI(s.DRDEFNCP, 6) + " +++"});
  if (np < 0 || order > MAXDRORDER) return;
  if (order < 1) {
    setParamError();
    return;
  }
  s.DRDEFNPOLE = np;
  s.DRDEFORDER = order;
}

// RAD, TOL, DELT: the real of token 2 when it is readable and accepted.
template <class Accept>
void readSetting(float& target, Accept&& accept) {
  float v = target;
  GETREAL(v, 2);
  if (illegal()) return;
  if (!accept(v)) {
    setParamError();
    return;
  }
  target = v;
}

void twoLines(std::string_view first) {
  writeLines(3, {first, kNotStored});
  ++DRINPUT.refused;
}

// Steps 2 to 5 of RETU: first indices, positions, totals and zero coefficients.
void pack() {
  DrData& d = DRDATA;
  const int n = d.NDR;
  int next = 1;
  for (int L = 1; L <= MAXDRLAYERS; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) {
      d.DRFIRST[k][L] = next;
      next += d.DRCOUNT[k][L];
    }
  d.DRIPTR[1] = 1;
  d.DRJPTR[1] = 1;
  for (int i = 1; i < n; ++i) {
    d.DRIPTR[i + 1] = d.DRIPTR[i] + d.DRNSER[i];
    d.DRJPTR[i + 1] = d.DRJPTR[i] + d.DRNPOLE[i] * d.DRORDER[i];
  }
  d.DRNRC = d.DRIPTR[n] + d.DRNSER[n] - 1;
  d.DRNCC = d.DRJPTR[n] + d.DRNPOLE[n] * d.DRORDER[n] - 1;
  for (int i = 1; i <= d.DRNRC && i <= MAXDRCOEF; ++i) d.DRRC[i] = 0.0f;
  for (int i = 1; i <= d.DRNCC && i <= MAXDRCOEF; ++i) d.DRC[i] = {};
}

void exchange(int i, int j) {
  DrData& d = DRDATA;
  DRSWAPCOMPLEX(d.DRZ1, i, j);
  DRSWAPCOMPLEX(d.DRZ2, i, j);
  DRSWAPINT(d.DRNCP, i, j);
  DRSWAPINT(d.DRNSER, i, j);
  DRSWAPINT(d.DRNPOLE, i, j);
  DRSWAPINT(d.DRORDER, i, j);
  DRSWAPREAL(d.DRPOLERAD, i, j);
  DRSWAPREAL(d.DRTRANS, i, j);
  DRSWAPREAL(d.DRSPARE, i, j);
  DRSWAPREAL(d.DRHEAD, i, j);
  DRSWAPREAL(d.DRRESIST, i, j);
  DRSWAPREAL(d.DRWIDTH, i, j);
  DRSWAPREAL(d.DRPOROS, i, j);
  DRSWAPINT(d.DRKIND, i, j);
  DRSWAPINT(d.DRLAYER, i, j);
  DRSWAPLABEL(d.DRLABEL, i, j);
}

bool swappable(int i, int j) { return i >= 1 && i <= MAXDR && j >= 1 && j <= MAXDR; }

void saveLine(std::string_view line) { WRITEGUISAVELINE(line, static_cast<int>(FILENAMELEN)); }

// The keyword of a kind and its element line: ends, the kind's values, control points (when
// `withNcp`), label.
constexpr std::string_view kKindWords[NDRKINDS + 1] = {"", "  crack", "  canal", "  leak",
                                                       "  drain", "  imperm"};

std::string elementLine(int i, bool withNcp) {
  const DrData& d = DRDATA;
  std::vector<LinePart> parts = {d.DRZ1[i].real(), d.DRZ1[i].imag(), d.DRZ2[i].real(),
                                 d.DRZ2[i].imag()};
  switch (d.DRKIND[i]) {
    case DRCRACK:
      parts.insert(parts.end(), {d.DRTRANS[i], d.DRWIDTH[i], d.DRPOROS[i]});
      break;
    case DRCANAL:
      parts.emplace_back(d.DRHEAD[i]);
      break;
    case DRLEAKY:
      parts.insert(parts.end(), {d.DRRESIST[i], d.DRWIDTH[i], d.DRPOROS[i]});
      break;
    default:
      break;
  }
  const std::string ncp = std::to_string(d.DRNCP[i]);
  if (withNcp) parts.emplace_back(ncp);
  LabelText label;
  LABELFROMINTS(d.DRLABEL[i], label);
  const std::string text = projectLabel(label);
  const std::string_view trimmed = trimRight(text);
  if (!trimmed.empty()) parts.emplace_back(trimmed);
  int digits = 0;
  // With its control points in shortest forms only; when too long, DRWRITE puts them on a CONT line.
  const std::string line = fmtLine(parts, digits, !withNcp);
  // Indented like the command lines when the indent still fits the columns the module reads.
  return line.size() + 2 <= static_cast<std::size_t>(LINECOLUMNS) ? "  " + line : line;
}

}  // namespace

int DRNUMBER() { return DRDATA.NDR; }

void DRREFUSEDNOTE() {
  const std::int32_t n = DRINPUT.refused;
  if (n <= 0) return;
  DRINPUT.refused = 0;
  writeLines(3, {"+++" + std::to_string(n) +
                 (n == 1 ? " DOUBLE-ROOT LINE WAS REFUSED AT ENTRY: THIS SOLVE IS WITHOUT IT+++"
                         : " DOUBLE-ROOT LINES WERE REFUSED AT ENTRY: THIS SOLVE IS WITHOUT THEM+++")});
}

namespace {
bool viewHolds();
// While it lives, DRDATA holds the double roots as typed (the table as it was is put back).
class TypedInPlace {
 public:
  TypedInPlace();
  ~TypedInPlace();
  TypedInPlace(const TypedInPlace&) = delete;
  TypedInPlace& operator=(const TypedInPlace&) = delete;

 private:
  std::unique_ptr<DrData> m_table;
};
}  // namespace

void DRWRITE() {
  // The double roots as typed, not the pieces a solve cut canals into.
  const TypedInPlace typed;
  const DrData& d = DRDATA;
  const int n = std::min<int>(d.NDR, MAXDR);
  if (n <= 0) return;
  saveLine("droot");
  saveLine("  rad " + fmtShortest(d.DRRADIUS));
  saveLine("  tol " + fmtShortest(d.DRTOL));
  int layer = 0;  // the module's layer when the file is read is not known
  int kind = 0;   // kind of the element on the previous line, 0 after a command line
  std::int32_t ncp = -1, npole = -1, order = -1;
  std::string delta;
  for (const bool withPoles : {false, true})
    for (int i = 1; i <= n; ++i) {
      if ((d.DRNPOLE[i] > 0) != withPoles) continue;
      if (d.DRLAYER[i] != layer) {
        layer = d.DRLAYER[i];
        saveLine("  layer " + std::to_string(layer));
        kind = 0;
      }
      if (withPoles) {
        // Control points first, so that the pole check finds enough of them.
        if (d.DRNCP[i] != ncp) {
          ncp = d.DRNCP[i];
          saveLine("  cont " + std::to_string(ncp));
          kind = 0;
        }
        if (d.DRNPOLE[i] != npole || d.DRORDER[i] != order) {
          npole = d.DRNPOLE[i];
          order = d.DRORDER[i];
          saveLine("  pole " + std::to_string(npole) + " " + std::to_string(order));
          kind = 0;
        }
        const double ratio = static_cast<double>(d.DRPOLERAD[i]) / d.DRRADIUS;
        const std::string dt = fmtShortest(static_cast<float>(1.0 - ratio));
        if (dt != delta) {
          delta = dt;
          saveLine("  delt " + delta);
          kind = 0;
        }
      }
      std::string line = elementLine(i, true);
      if (line.size() > static_cast<std::size_t>(LINECOLUMNS)) {
        // Too long for the reader with its control points: they go on a CONT line before it.
        if (d.DRNCP[i] != ncp) {
          ncp = d.DRNCP[i];
          saveLine("  cont " + std::to_string(ncp));
          kind = 0;
        }
        line = elementLine(i, false);
      }
      const int k = d.DRKIND[i] >= 1 && d.DRKIND[i] <= NDRKINDS ? d.DRKIND[i] : DRDRAIN;
      if (k != kind) saveLine(kKindWords[k]);
      saveLine(line);
      kind = k;
    }
  saveLine("  return");
}

void DRSWAPLABEL(PackedLabel (&a)[MAXDR + 1], int i, int j) {
  if (swappable(i, j)) std::swap(a[i], a[j]);
}
void DRSWAPINT(std::int32_t (&a)[MAXDR + 1], int i, int j) {
  if (swappable(i, j)) std::swap(a[i], a[j]);
}
void DRSWAPREAL(float (&a)[MAXDR + 1], int i, int j) {
  if (swappable(i, j)) std::swap(a[i], a[j]);
}
void DRSWAPCOMPLEX(cfloat (&a)[MAXDR + 1], int i, int j) {
  if (swappable(i, j)) std::swap(a[i], a[j]);
}

void DRSORT() {
  DrData& d = DRDATA;
  const int n = d.NDR < MAXDR ? d.NDR : MAXDR;
  for (bool again = true; again;) {
    again = false;
    for (int i = 1; i < n; ++i)
      if (d.DRLAYER[i + 1] < d.DRLAYER[i]) {
        exchange(i, i + 1);
        again = true;
      }
  }
  for (bool again = true; again;) {
    again = false;
    for (int i = 1; i < n; ++i)
      if (d.DRKIND[i + 1] < d.DRKIND[i] && d.DRLAYER[i + 1] <= d.DRLAYER[i]) {
        exchange(i, i + 1);
        again = true;
      }
  }
}

namespace {
// What an element holds as typed, its solved coefficients aside.
struct DrKey {
  cfloat z1, z2;
  int kind, layer, ncp, nser, npole, order;
  float head, resist, width, trans, porosity, poleRadius;
  bool operator==(const DrKey&) const = default;
};

std::vector<DrKey> keysOf(const DrData& d) {
  std::vector<DrKey> k;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i)
    k.push_back({d.DRZ1[i], d.DRZ2[i], d.DRKIND[i], d.DRLAYER[i], d.DRNCP[i], d.DRNSER[i],
                 d.DRNPOLE[i], d.DRORDER[i], d.DRHEAD[i], d.DRRESIST[i], d.DRWIDTH[i],
                 d.DRTRANS[i], d.DRPOROS[i], d.DRPOLERAD[i]});
  return k;
}

// The double roots as typed while the table holds the pieces a solve cut canals into: the
// table before the cut, and what the table held after it. Written by DRCUTATSIDES and
// drRestoreTyped; read by them and DRWRITE.
struct DrView {
  std::unique_ptr<DrData> typed;
  std::vector<DrKey> after;
};
DrView g_view;

bool viewHolds() { return g_view.typed && keysOf(DRDATA) == g_view.after; }

// The table and its view before the solve that cut last, until that solve has ended. Written
// by DRCUTATSIDES, read by drRestoreTyped, emptied by drDropTyped.
struct DrBefore {
  std::unique_ptr<DrData> table;
  DrView view;
};
std::unique_ptr<DrBefore> g_before;

}  // namespace

void drRestoreTyped(bool table) {
  if (!g_before) return;
  if (table) DRDATA = *g_before->table;
  g_view = std::move(g_before->view);
  g_before.reset();
  SOMARKNEW();
  ADVANCEMODELCOUNTER();
}

void drDropTyped() { g_before.reset(); }

namespace {
TypedInPlace::TypedInPlace() {
  if (!viewHolds()) return;
  m_table = std::make_unique<DrData>(DRDATA);
  DRDATA = *g_view.typed;
}
TypedInPlace::~TypedInPlace() {
  if (m_table) DRDATA = *m_table;
}
}  // namespace

namespace {

// Cuts the canals of the table at the sides they cross; true when it cut one.
bool cutAtSides() {
  DrData& d = DRDATA;
  bool cut = false;
  // The limit that kept a canal whole, named once.
  std::string full;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i) {
    if (d.DRKIND[i] != DRCANAL) continue;
    const cdouble a = wide(d.DRZ1[i]), b = wide(d.DRZ2[i]);
    std::vector<double> at = aqSideCrossings(d.DRLAYER[i], a, b, aqSnapShare(a, b));
    if (at.empty()) continue;
    if (!lsResolvedCuts(a, b, at) && full.empty())
      full = "   A PIECE WOULD BE SHORTER THAN" + fmtE(kLsResolution, 8, 1) +
             " OF ITS COORDINATES+++";
    if (at.empty()) continue;
    // Room for the pieces, each with the element's coefficients.
    int series = 0, poles = 0;
    for (int j = 1; j <= d.NDR; ++j) {
      series += d.DRNSER[j];
      poles += d.DRNPOLE[j] * d.DRORDER[j];
    }
    const int more = static_cast<int>(at.size());
    if (d.NDR + more > MAXDR) {
      if (full.empty()) full = "   THE DOUBLE ROOTS HOLD AT MOST" + fmtI(MAXDR, 4) + " ELEMENTS+++";
      continue;
    }
    if (series + more * d.DRNSER[i] > DRCOEFUSED ||
        poles + more * d.DRNPOLE[i] * d.DRORDER[i] > DRCOEFUSED) {
      if (full.empty())
        full = "   THE DOUBLE ROOTS HOLD AT MOST" + fmtI(DRCOEFUSED, 4) + " COEFFICIENTS+++";
      continue;
    }
    // The pieces follow the element in the table, in order along it.
    for (int k = more - 1; k >= 0; --k) {
      const int j = ++d.NDR;
      const double t0 = at[static_cast<std::size_t>(k)];
      const double t1 = k + 1 < more ? at[static_cast<std::size_t>(k) + 1] : 1.0;
      d.DRZ1[j] = narrow(a + t0 * (b - a));
      d.DRZ2[j] = narrow(a + t1 * (b - a));
      d.DRKIND[j] = d.DRKIND[i];
      d.DRLAYER[j] = d.DRLAYER[i];
      d.DRNCP[j] = d.DRNCP[i];
      d.DRNSER[j] = d.DRNSER[i];
      d.DRNPOLE[j] = d.DRNPOLE[i];
      d.DRORDER[j] = d.DRORDER[i];
      d.DRPOLERAD[j] = d.DRPOLERAD[i];
      d.DRTRANS[j] = d.DRTRANS[i];
      d.DRSPARE[j] = d.DRSPARE[i];
      d.DRHEAD[j] = d.DRHEAD[i];
      d.DRRESIST[j] = d.DRRESIST[i];
      d.DRWIDTH[j] = d.DRWIDTH[i];
      d.DRPOROS[j] = d.DRPOROS[i];
      d.DRLABEL[j] = d.DRLABEL[i];
      ++d.DRCOUNT[d.DRKIND[i]][d.DRLAYER[i]];
      for (int m = j; m > i + 1; --m) exchange(m - 1, m);
    }
    d.DRZ2[i] = narrow(a + at.front() * (b - a));
    i += more;
    cut = true;
  }
  if (!full.empty())
    writeLines(3, {"+++A CANAL CROSSING A PROPERTY POLYGON'S SIDE IS NOT CUT THERE:", full});
  if (cut) pack();
  return cut;
}

}  // namespace

bool DRCUTATSIDES() {
  auto before = std::make_unique<DrBefore>();
  before->table = std::make_unique<DrData>(DRDATA);
  // The pieces of the last solve are derived again from the double roots as typed.
  const bool held = viewHolds();
  if (held) {
    before->view.typed = std::make_unique<DrData>(*g_view.typed);
    before->view.after = g_view.after;
    DRDATA = *g_view.typed;
  }
  g_view = {};
  auto typed = std::make_unique<DrData>(DRDATA);
  const bool cut = cutAtSides();
  if (cut) g_view = {std::move(typed), keysOf(DRDATA)};
  // The same pieces as before: the table stays as the last solve left it, coefficients and all.
  if (held && keysOf(DRDATA) == keysOf(*before->table)) {
    DRDATA = *before->table;
    ADVANCEMODELCOUNTER();
    return false;
  }
  if (!cut && !held) return false;
  if (!g_before) g_before = std::move(before);
  SOMARKNEW();
  SOCHANGED();
  ADVANCEMODELCOUNTER();
  return true;
}

void DRSTORE(int layer, int kind, int ncp, std::int32_t& npole, int order, float delta) {
  if (isTrue(PARSERSTATE.LENDLINE)) {
    soMarkNewStoringNothing();
    return;
  }
  int p = 1;
  float z1[2] = {0.0f, 0.0f}, z2[2] = {0.0f, 0.0f};
  NEXTREAL2(z1, p);
  NEXTREAL2(z2, p);
  float v1 = 0.0f, v2 = 1.0f, v3 = 0.3f;
  if (kind == DRCRACK || kind == DRLEAKY) {
    v1 = NEXTREAL(p);
    v2 = NEXTREAL(p);
    v3 = NEXTREAL(p);
  } else if (kind == DRCANAL) {
    v1 = NEXTREAL(p);
  }
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed;
  int n = ncp;
  if (!illegal()) {
    bool notNumber = false;
    if (tokenPresent(p)) {
      const std::int32_t m = TOKENINT(p);
      if (illegal()) {
        clearParamFlags();
        notNumber = true;
      } else {
        n = m;
        ++p;
      }
    }
    if (tokenPresent(p)) GETLABEL(found, label, packed);
    if (!isTrue(found) && notNumber) setParamError();
  }
  // Values the element cannot work with: a zero length (the map divides by it), a crack
  // without transmissivity or a leaky wall without resistance (the conditions divide by them),
  // poles of no or too high an order, no control point, and a layer outside the table.
  const cfloat a(z1[0], z1[1]), b(z2[0], z2[1]);
  if (!illegal()) {
    const bool badValue = (kind == DRCRACK || kind == DRLEAKY) && !(v1 > 0.0f);
    const bool badPoles = npole < 0 || (npole > 0 && (order < 1 || order > MAXDRORDER));
    const bool badLayer = layer < 1 || layer > MAXDRLAYERS || kind < 1 || kind > NDRKINDS;
    if (a == b || badValue || badPoles || badLayer || n < 1) setParamError();
    // Values beyond their bounds would overflow the sums: a canal's head, a crack's
    // transmissivity, a leaky wall's resistance and the width of both.
    if (kind == DRCANAL) refuseBeyond(v1, kMaxLevel);
    if (kind == DRCRACK) refuseBeyond(v1, kMaxStrength);
    if (kind == DRLEAKY) refuseResistance(v1);
    if (kind == DRCRACK || kind == DRLEAKY) refuseBeyond(v2, kMaxLevel);
  }
  if (illegal()) {
    writeLines(3, {kElementParams});
    ++DRINPUT.refused;
    return;
  }
  // Shorter than its coordinates resolve: measured as a line-sink's length.
  static constexpr std::string_view kNames[] = {"", "CRACK", "CANAL", "LEAKY WALL", "DRAIN",
                                                "IMPERMEABLE WALL"};
  if (lsRefuseShort(a, b, kNames[kind])) {
    PARSERSTATE.LILLEGAL = LTRUE;
    ++DRINPUT.refused;
    return;
  }
  if (npole == 1) npole = 2;
  const int np = npole;
  // 64 bits: a pole count near the integer limit must not wrap the coefficient counts.
  const std::int64_t N = np == 0 ? n : n - 2 * std::int64_t{order} * (np - std::int64_t{1});
  DrData& d = DRDATA;
  int nextSeries = 1, nextPole = 1;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i) {
    nextSeries += d.DRNSER[i];
    nextPole += d.DRNPOLE[i] * d.DRORDER[i];
  }
  const std::int64_t poleCoefs = np * std::int64_t{np > 0 ? order : 0};
  if (N <= 0) {
    writeLines(3, {"+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;",
                   kNotStored});
    PARSERSTATE.LILLEGAL = LTRUE;
    ++DRINPUT.refused;
    return;
  }
  if (N >= 10) {
    writeLines(3, {"+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; ELEMENT DATA NOT STORED+++"});
    PARSERSTATE.LILLEGAL = LTRUE;
    ++DRINPUT.refused;
    return;
  }
  if (d.NDR >= MAXDR) {
    twoLines("+++MAXIMUM NUMBER (" + fmtI(MAXDR, 4) + ") OF DOUBLE ROOT ELEMENTS EXCEEDED;");
    return;
  }
  if (nextSeries + N > DRCOEFUSED + 1) {
    twoLines("+++TOTAL STORAGE FOR POLYNOMIAL COEFFICIENTS EXCEEDED;");
    return;
  }
  if (nextPole + poleCoefs > DRCOEFUSED + 1) {
    twoLines("+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS EXCEEDED;");
    return;
  }
  const int i = d.NDR + 1;
  d.DRZ1[i] = a;
  d.DRZ2[i] = b;
  d.DRKIND[i] = kind;
  d.DRLAYER[i] = layer;
  d.DRNCP[i] = n;
  d.DRNSER[i] = static_cast<std::int32_t>(N);
  d.DRNPOLE[i] = np;
  d.DRORDER[i] = order;
  d.DRPOLERAD[i] = (1.0f - delta) * d.DRRADIUS;
  d.DRIPTR[i] = nextSeries;
  d.DRJPTR[i] = nextPole;
  d.DRTRANS[i] = 0.0f;
  d.DRHEAD[i] = 0.0f;
  d.DRRESIST[i] = 0.0f;
  switch (kind) {
    case DRCRACK:
      d.DRTRANS[i] = v1;
      d.DRWIDTH[i] = v2;
      d.DRPOROS[i] = v3;
      break;
    case DRCANAL:
      d.DRHEAD[i] = v1;
      break;
    case DRLEAKY:
      d.DRRESIST[i] = v1;
      d.DRWIDTH[i] = v2;
      d.DRPOROS[i] = v3;
      break;
    default:
      break;
  }
  d.NDR = i;
  ++d.DRCOUNT[kind][layer];
  if (!isTrue(found)) GETLABELSTR("", found, label, packed);
  d.DRLABEL[i] = packed;
  SOMARKNEW();
  SOCHANGED();
}

namespace {

// The visit changed no element and no setting: the tables, but for the solved coefficients,
// are those it began with.
bool unchanged(const DrData& entry) {
  DrData now = DRDATA;
  std::memcpy(now.DRRC, entry.DRRC, sizeof now.DRRC);
  std::memcpy(now.DRC, entry.DRC, sizeof now.DRC);
  return std::memcmp(&now, &entry, sizeof now) == 0;
}

}  // namespace

void DOUBLEROOT() {
  int layer = GETCURLAYER();
  DRDATA.DRPDRAW = LFALSE;
  const DrData entry = DRDATA;  // a visit that changes nothing keeps the solution
  clearParamFlags();
  bool pending = false;  // the current line waits to be matched
  for (;;) {
    const int command = menuNext(kMenu, pending, [layer] { menuBanner(layer); });
    switch (command) {
      case CRAC:
      case CANA:
      case LEAK:
      case DRAI:
      case IMPE:
        pending = entryLoop(command, layer);
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_DOUBLEROOT);
        SHOWTEXTFILE(1);
        break;
      case RAD:
        readSetting(DRDATA.DRRADIUS,
                    [](float v) { return v >= DRMINPOLERADIUS && v <= DRMAXPOLERADIUS; });
        break;
      case TOL:
        readSetting(DRDATA.DRTOL, [](float) { return true; });
        break;
      case POLE:
        poles();
        break;
      case CONT: {
        std::int32_t n = DRINPUT.DRDEFNCP;
        GETINT(n, 2);
        if (illegal()) break;
        if (n < 1)  // an element needs at least one control point
          setParamError();
        else
          DRINPUT.DRDEFNCP = n;
        break;
      }
      case DELT:
        readSetting(DRINPUT.DRDELTA, [](float v) { return v > 0.0f && v < 1.0f; });
        break;
      case PDRAW:
        DRDATA.DRPDRAW = LTRUE;
        break;
      case RETU:
        if (DRDATA.NDR > 0) {
          if (DRDATA.NDR > 1) DRSORT();
          pack();
          if (unchanged(entry)) DRDATA = entry;
        }
        soMarkNewStoringNothing();
        return;
      case RESE:
        if (isTrue(LFSURE())) DRRESET();
        break;
      case COMM:
        break;
      case LAYE:
        layer = moduleLayerCommand(layer);
        break;
      default:
        break;
    }
  }
}

}  // namespace core
