// DRCHECK: end points, kind parameters, central coefficients, pole variables and pole positions
// of a range of double-root elements of one kind, and the two quantities at every control point
// whose agreement shows that an element's condition is met.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/droot.h"
#include "core/elements/drinfluence.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::drcheck;

namespace {

using namespace keywords::drcheck;

const MenuSpec kMenu{"check#droot#", "+++ ILLEGAL OR MISSING PARAMETERS IN DRCHECK +++",
                     "+++ ILLEGAL COMMAND IN DRCHECK +++", kTable};
// Each name is padded to exactly 7 characters, so the name of kind k starts at 7*(k-1): kind 3
// starts at 14 and reads "LEAKY W". A new or changed name must keep that width.
constexpr std::string_view kNames = "CRACK  CANAL  LEAKY WDRAIN  IMP. W.";

}  // namespace

namespace detail::drcheck {
// Keeps two ranges between commands: the one RANGE sets (set, kind, first, last), and the filter
// copy (layer, kind, first, last) that DRCNTRL reads.
DrCheckState g;
}  // namespace detail::drcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }

std::string label(int a) {
  LabelText text;
  LABELFROMINTS(DRDATA.DRLABEL[a], text);
  return std::string(text.view());
}

bool isElement(int a) { return a >= 1 && a <= DRDATA.NDR && a <= MAXDR; }

void banner(int layer, bool& rangeMessage) {
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "   Level=2    Routine=DOUBLE-ROOT CHECK ///",
                 "<SUMMARY><LAYER>(NR)<RANGE>(<TYPE>EL1)[EL2]<ENDS><CONTROL>",
                 "<POLES><BVAL><0VAR><PVAR><LAYOUT><PAGE><HELP><RETURN>"});
}

// Reads a kind and one or two element numbers. The numbers count within that kind and layer, but
// g.first and g.last hold addresses in the whole element table: with the block starting at 11,
// typing 2 4 stores 12 and 14. A range outside the block is reported yet still stored, so the
// users of g do their own clipping.
void range(int layer) {
  ParserState& p = PARSERSTATE;
  int kind = 0;
  // The keyword codes must equal the DRDATA kinds, because the matched kind directly indexes
  // DRFIRST, DRCOUNT and kNames.
  static_assert(KIND_CRAC == DRCRACK && KIND_CANA == DRCANAL && KIND_LEAK == DRLEAKY &&
                KIND_DRAI == DRDRAIN && KIND_IMPE == DRIMPERM);
  KWMATCH(kKindTable, 2, kind);
  if (isTrue(p.LILLEGAL) || isTrue(p.LMISSING) || isTrue(p.LENDLINE)) return;
  g.set = true;
  g.kind = kind;
  int first = 0, last = 0;
  if (!checkReadRangeFrom(3, first, last)) return;
  // An empty block gives end = s - 1, so even element number 1 is then reported as a start out of
  // range.
  const int s = DRDATA.DRFIRST[kind][layer], end = s + DRDATA.DRCOUNT[kind][layer] - 1;
  // Addresses saturate: a typed number near the int limits must not wrap into the table.
  const auto address = [s](int nr) {
    // The sum is formed in long long because an int sum would overflow: s = 11 and nr = 2147483647
    // give 2147483657, which is clamped to INT_MAX.
    return static_cast<int>(std::clamp(static_cast<long long>(s) + nr - 1,
                                       static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
  };
  g.first = address(first);
  g.last = address(last);
  if (g.first > end)
    writeLines(3, {"+++ STARTING ADDRESS OUT OF RANGE +++"});
  else if (end < g.last)
    writeLines(3, {"+++ ENDING ADDRESS OUT OF RANGE +++"});
  else
    writeLines(4, {"LAYER= " + fmtI(layer, 4) + "  TYPE=" +
                   std::string(kNames.substr(static_cast<std::size_t>(7 * (kind - 1)), 7)) +
                   "  START NR=" + fmtI(g.first, 4) + "   END NR=" + fmtI(g.last, 4)});
}

void ends(int a) {
  const DrData& d = DRDATA;
  writeLines(4, {label(a) + "  EL NR=" + fmtI(a, 4) + ":",
                 "XSTART=" + fmtEPlace(d.DRZ1[a].real(), 13, 5) +
                     "  YSTART=" + fmtEPlace(d.DRZ1[a].imag(), 13, 5),
                 "XEND=  " + fmtEPlace(d.DRZ2[a].real(), 13, 5) +
                     "  YEND  =" + fmtEPlace(d.DRZ2[a].imag(), 13, 5)});
}

// Header and rows both choose their columns by g.kind, the kind of the range, so the cases here
// and in boundaryValues must stay in step. Drains and impermeable walls have no values to list and
// print neither.
void boundaryHeader() {
  auto sp = [](int n) { return std::string(n, ' '); };
  switch (g.kind) {
    case DRCRACK:
      writeLines(4, {"LABEL" + sp(12) + "EL NR" + sp(4) + "TRANSMISSIVITY" + sp(9) + "WIDTH" + sp(6) +
                     "POROSITY"});
      break;
    case DRLEAKY:
      writeLines(4, {"LABEL" + sp(12) + "EL NR" + sp(8) + "RESISTANCE" + sp(9) + "WIDTH" + sp(6) +
                     "POROSITY"});
      break;
    case DRCANAL: writeLines(4, {"LABEL" + sp(12) + "EL NR" + sp(14) + "HEAD"}); break;
    default: break;
  }
}

void boundaryValues(int a) {
  const DrData& d = DRDATA;
  const std::string at = label(a) + fmtI(a, 6) + "    ";
  switch (g.kind) {
    case DRCRACK:
      writeLines(4, {at + e13(d.DRTRANS[a]) + e13(d.DRWIDTH[a]) + e13(d.DRPOROS[a])});
      break;
    case DRLEAKY:
      writeLines(4, {at + e13(d.DRRESIST[a]) + e13(d.DRWIDTH[a]) + e13(d.DRPOROS[a])});
      break;
    case DRCANAL: writeLines(4, {at + e13(d.DRHEAD[a])}); break;
    default: break;
  }
}

// Writes the fields, `perLine` to a line, in messages of at most 8 lines.
void writeFields(const std::vector<std::string>& fields, int perLine) {
  // Lines are collected here and copied to the output buffer by flush, which also resets n. With
  // 35 fields at 4 to a line there are 9 lines: one message of 8, then one of 1 from the final
  // flush. An empty list writes nothing.
  std::string lines[8];
  int n = 0;
  auto flush = [&] {
    for (int k = 0; k < n; ++k) OLINE(k + 1).assign(lines[k]);
    if (n > 0) IOLINES(4, n);
    n = 0;
  };
  for (std::size_t f = 0; f < fields.size(); f += static_cast<std::size_t>(perLine)) {
    std::string line;
    for (std::size_t k = f; k < fields.size() && k < f + static_cast<std::size_t>(perLine); ++k)
      line += fields[k];
    lines[n++] = line;
    if (n == 8) flush();
  }
  flush();
}

void centralCoefficients(int a) {
  const DrData& d = DRDATA;
  writeLines(4, {"CENTRAL POLYNOMIAL COEFFICIENTS FOR EL NR " + fmtI(a, 4) + "  " + label(a)});
  std::vector<std::string> fields;
  for (int k = 0; k < d.DRNSER[a]; ++k) {
    // The coefficients of an element lie together in DRRC from DRIPTR on: DRIPTR = 21 with DRNSER
    // = 6 covers 21..26. A place outside the table is left out instead of being read.
    const int at = d.DRIPTR[a] + k;
    if (at >= 1 && at <= MAXDRCOEF) fields.push_back(e13(d.DRRC[at]));
  }
  writeFields(fields, 4);
}

std::string poleHeader(int a) {
  const DrData& d = DRDATA;
  return label(a) + "  EL NR=" + fmtI(a, 4) + "  NR.POLES=" + fmtI(d.DRNPOLE[a], 4) +
         "  ORDER OF POLES=" + fmtI(d.DRORDER[a], 4);
}

// False for an element without poles, which ends the listing.
bool poleVariables(int a) {
  const DrData& d = DRDATA;
  if (d.DRNPOLE[a] < 1) return false;
  writeLines(4, {poleHeader(a)});
  for (int i = 1; i <= d.DRNPOLE[a]; ++i) {
    writeLines(4, {"POLE NR " + fmtI(i, 4)});
    std::vector<std::string> fields;
    for (int m = 0; m < d.DRORDER[a]; ++m) {
      // Poles follow one another in DRC, each with DRORDER complex coefficients. With DRJPTR = 101
      // and order 5, pole 3 starts at 101 + 2*5 = 111. Each coefficient becomes two fields, real
      // then imaginary, so a line of 4 fields shows two coefficients.
      const int at = d.DRJPTR[a] + (i - 1) * d.DRORDER[a] + m;
      if (at < 1 || at > MAXDRCOEF) continue;
      fields.push_back(fmtE0(d.DRC[at].real(), 14, 6));
      fields.push_back(fmtE0(d.DRC[at].imag(), 14, 6));
    }
    writeFields(fields, 4);
  }
  return true;
}

bool polePositions(int a) {
  const DrData& d = DRDATA;
  if (d.DRNPOLE[a] < 1) return false;
  if (d.DRNPOLE[a] == 1) {  // one pole has no position on the half circle
    writeLines(3, {"ILLEGAL CALL IN CFDRDL"});
    return true;
  }
  // The distance is relative to DRRADIUS: a pole radius of 0.9 with DRRADIUS 1.0 prints 0.1.
  writeLines(4, {poleHeader(a), "DISTANCE FROM BOUNDARY IN REFERENCE PLANE=" +
                                    e13(1.0f - d.DRPOLERAD[a] / d.DRRADIUS)});
  for (int i = 1; i <= d.DRNPOLE[a]; ++i) {
    // The order matters: DRPOLE fills delta, the pole's place in the reference plane, and
    // DRZOFZETA then maps it to z in the model plane.
    cfloat delta, z;
    DRPOLE(delta, a, i);
    DRZOFZETA(z, a, delta);
    writeLines(4, {"POLE NR " + fmtI(i, 4) + "  CZPOLE=" + fmtEPlace(z.real(), 13, 5) +
                       fmtEPlace(z.imag(), 13, 5),
                   std::string(14, ' ') + "CDELTA=" + e13(delta.real()) + e13(delta.imag())});
  }
  return true;
}

// A listing of the range: the layer line, then list(a) for each address that is an element,
// until list answers false.
template <class List>
void listRange(int layer, List&& list, void (*header)() = nullptr) {
  writeLines(4, {"LAYER NUMBER " + fmtI(layer, 4)});
  if (header) header();
  // The range is cut to the element table, 1 to the smaller of NDR and MAXDR, since stored
  // addresses may lie outside it. If nothing is left, only the layer line and the optional header
  // are written.
  const int last = checkClip(g.last, DRDATA.NDR < MAXDR ? DRDATA.NDR : MAXDR);
  for (int a = g.first < 1 ? 1 : g.first; a <= last; ++a)
    if (!list(a)) return;
}

// Indexed by kind, which starts at 1, so entry 0 is a filler.
constexpr std::string_view kHeaders[NDRKINDS + 1] = {
    "", "CONTROL: DROOT FOR CRACK (FAC=TRANSMISSIVITY/PERM)", "CONTROL: DROOT FOR CANAL",
    "CONTROL: DROOT FOR LEAKY WALL (FAC=RESISTANCE*PERM)", "CONTROL: DROOT FOR DRAIN",
    "CONTROL: DROOT FOR IMPERMEABLE WALL"};

// The control-point lines of element a of the kind in the layer.
void controlElement(int layer, int kind, int a) {
  const DrData& d = DRDATA;
  // The points in double, so that the probes either side of the element stay apart from its
  // control point wherever the model lies.
  const cdouble z1(d.DRZ1[a]), z2(d.DRZ2[a]);
  const double length = std::abs(z2 - z1);
  // A unit vector along the element from z1 to z2; the two end points must differ.
  const cdouble dir = (z2 - z1) / length;
  // Canals and drains use the full element, while the other kinds draw both ends in by the
  // fraction DRTOL. With DRTOL = 0.01, an element from 0 to 100 is checked from 1 to 99.
  const double e = kind == DRCANAL || kind == DRDRAIN ? 0.0 : d.DRTOL;
  const cdouble zs = z1 + e * (z2 - z1), ze = z2 - e * (z2 - z1);
  const int n = d.DRNCP[a];
  if (n <= 0) {
    writeLines(3, {"ILLEGAL NR OF CONTROL POINTS IN DRCNTRL"});
    return;
  }
  writeLines(4, {kHeaders[kind]});
  const std::string name = label(a);
  for (int l = 1; l <= n; ++l) {
    cdouble zc;
    // Drain points leave out z1, because the head there is the reference for the others: 4 points
    // on a length of 100 fall at 25, 50, 75 and 100. Other kinds include both drawn-in ends, so 3
    // points from 1 to 99 fall at 1, 50 and 99. A single point goes to the middle, which avoids
    // dividing by n - 1 = 0.
    if (kind == DRDRAIN)
      zc = z1 + static_cast<double>(l) * (z2 - z1) / static_cast<double>(n);
    else if (n > 1)
      zc = zs + static_cast<double>(l - 1) * (ze - zs) / static_cast<double>(n - 1);
    else
      zc = (zs + ze) * 0.5;
    const cfloat zc4(static_cast<float>(zc.real()), static_cast<float>(zc.imag()));
    // Multiplying by i turns dir a quarter turn to the left, so the probes sit on both sides of
    // the element, 0.001 away for a length of 100. Near x = 200000 single precision has steps of
    // about 0.016, so both probes would round to the same point. dw is then the jump from right to
    // left: its real part is used for DPHI, its imaginary part for DPSI.
    const cdouble u = cdouble(0.0, 0.00001 * length) * dir;
    const cdouble dw = SPOMEGAD(layer, zc + u) - SPOMEGAD(layer, zc - u);
    float qs = 0.0f, qn = 0.0f;
    // Multiplying by dir turns the discharge into components along (qs) and across (qn) the
    // element. With dir = i and a discharge value of 3-4i the product is 4+3i, so qs = 4 and qn =
    // -3. Canals and drains compare heads only and skip this.
    if (kind == DRCRACK || kind == DRLEAKY || kind == DRIMPERM) {
      const cdouble kw = dir * SPDISCHD(layer, zc);
      qs = static_cast<float>(kw.real());
      qn = static_cast<float>(-kw.imag());
    }
    std::string second;
    // Puts the two sides of each condition next to each other. For a crack with DRTRANS 50,
    // conductivity 10 and qs 0.2, the jump DPSI should be near -(50/10)*0.2 = -1. A canal compares
    // its given head with the computed one, and a drain compares the head at z1 with the head at
    // the point. An impermeable wall shows QN alone, which should be near zero.
    switch (kind) {
      case DRCRACK:
        second = "DPSI,FAC*QS " + fmtE(static_cast<float>(dw.imag()), 14, 6) +
                 fmtE(-(d.DRTRANS[a] / AQCONDR4(layer, zc4)) * qs, 14, 6);
        break;
      case DRCANAL:
        second = "FIGV,FI" + e13(d.DRHEAD[a]) + e13(static_cast<float>(SPHEADD(layer, zc)));
        break;
      case DRLEAKY:
        second = "DPHI,-FAC*QN " + e13(static_cast<float>(dw.real())) +
                 e13(-d.DRRESIST[a] * AQCONDR4(layer, zc4) * qn);
        break;
      case DRDRAIN:
        second = "FIST,FI " + e13(static_cast<float>(SPHEADD(layer, z1))) +
                 e13(static_cast<float>(SPHEADD(layer, zc)));
        break;
      default: second = "QN " + e13(qn);
    }
    writeLines(4, {"X,Y " + fmtEPlace(zc.real(), 13, 5) + fmtEPlace(zc.imag(), 13, 5) + "  " + name,
                   second});
  }
}

void layerCommand(int& layer) {
  std::int32_t n = layer;
  GETINT(n, 2);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  // The comparison needs the layer AQCHKLAYER returns, not the number typed; the range survives if
  // the layer stays the same.
  const int before = layer;
  layer = AQCHKLAYER(n);
  // The range holds addresses of the old layer's block.
  if (layer != before) g.set = false;
}

}  // namespace

// Mode 0 drops the filter, mode 2 turns it on with the values already in g, and another mode keeps
// the last choice. The caller must therefore fill the filter fields before passing 2.
void DRCNTRL(int mode) {
  const DrData& d = DRDATA;
  if (mode == 0) g.filtered = false;
  if (mode == 2) g.filtered = true;
  if (d.NDR <= 0) return;
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    if (g.filtered && layer != g.filterLayer) continue;
    writeLines(4, {"LAYER NUMBER:" + fmtI(layer, 4)});
    for (int kind = 1; kind <= NDRKINDS; ++kind) {
      if (g.filtered && kind != g.filterKind) continue;
      const int s = d.DRFIRST[kind][layer];
      // Walking the kind's own block limits a filter that runs past it: for a block 11..15, a
      // filter of 14..20 gives elements 14 and 15.
      for (int a = s; a < s + d.DRCOUNT[kind][layer]; ++a) {
        if (g.filtered && (a < g.filterFirst || a > g.filterLast)) continue;
        if (isElement(a)) controlElement(layer, kind, a);
      }
    }
  }
}

void DRCHECKSUMM() {
  const DrData& d = DRDATA;
  writeLines(4, {"MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS: " + fmtI(MAXDR, 3)});
  if (d.NDR <= 0) return;
  writeLines(4, {"DOUBLE ROOT SUMMARY", "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS  : " + fmtI(d.NDR, 3)});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    writeLines(4, {"LAYER NUMBER " + fmtI(layer, 4)});
    writeLines(4, {" NUMBER OF ELEMENTS:",
                   " CRACKS                              : " + fmtI(d.DRCOUNT[DRCRACK][layer], 3),
                   " CANALS                              : " + fmtI(d.DRCOUNT[DRCANAL][layer], 3),
                   " LEAKY WALLS                         : " + fmtI(d.DRCOUNT[DRLEAKY][layer], 3),
                   " DRAINS                              : " + fmtI(d.DRCOUNT[DRDRAIN][layer], 3),
                   " IMPERMEABLE WALLS                   : " + fmtI(d.DRCOUNT[DRIMPERM][layer], 3)});
    writeLines(4, {"ADDRESSES FOR:", " CRACKS            " + fmtI(d.DRFIRST[DRCRACK][layer], 3),
                   " CANALS            " + fmtI(d.DRFIRST[DRCANAL][layer], 3),
                   " LEAKY WALLS       " + fmtI(d.DRFIRST[DRLEAKY][layer], 3),
                   " DRAINS            " + fmtI(d.DRFIRST[DRDRAIN][layer], 3),
                   " IMPERMEABLE WALLS " + fmtI(d.DRFIRST[DRIMPERM][layer], 3)});
  }
  writeLines(4, {"NUMBER OF DEGREES OF FREEDOM", "IN CENTRAL POLYNOMIAL",
                 " CURRENT VALUE                       : " + fmtI(d.DRNRC, 3),
                 "MAXIMUM NUMBER                       : " + fmtI(MAXDRCOEF, 3)});
  writeLines(4, {"VALUE OF SUM I=1,NPOLES (POLE(I)*ORDER(I))",
                 " CURRENT VALUE                       : " + fmtI(d.DRNCC, 3),
                 "MAXIMUM NUMBER                       : " + fmtI(MAXDRCOEF, 3)});
}

void DRCHECK() {
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  // The command handler returns true to stay in the menu and false to leave. A listing asked for
  // without a range only sets rangeMessage, and the next banner writes the message and clears the
  // flag.
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: DRCHECKSUMM(); break;
      case RANG: range(layer); break;
      case ENDS:
      case POLE:
      case VAR0:
      case PVAR:
      case BVAL:
        if (!g.set) {
          rangeMessage = true;
          break;
        }
        // ends has no result, so its wrapper returns true to go on through the range;
        // polePositions and poleVariables are passed directly because their own false ends the
        // listing.
        if (code == ENDS) listRange(layer, [](int a) { ends(a); return true; });
        if (code == POLE) listRange(layer, polePositions);
        if (code == VAR0) listRange(layer, [](int a) { centralCoefficients(a); return true; });
        if (code == PVAR) listRange(layer, poleVariables);
        if (code == BVAL)
          listRange(layer, [](int a) { boundaryValues(a); return true; }, boundaryHeader);
        break;
      case CONT:
        if (!g.set) {
          writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
          break;
        }
        // The filter is a copy, so a later RANGE or LAYER command leaves it alone until CONTROL is
        // given again.
        g.filterLayer = layer;
        g.filterKind = g.kind;
        g.filterFirst = g.first;
        g.filterLast = g.last;
        DRCNTRL(2);
        break;
      case HELP: checkHelp(HELP_CHECK_DOUBLEROOT); break;
      case LAYO:
        checkLayoutOrPage(DRDATA.NDR > 0, [&] { DRLAYOUT(layer); });
        break;
      case PAGE: PLPAGE(); break;
      case LAYE: layerCommand(layer); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
