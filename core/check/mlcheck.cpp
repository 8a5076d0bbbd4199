// VAREL-CHECK: the loop, the selection (layer, boundary, leaky bed, range) and the element
// listings. The probes and the strip solution are in mlcheckprobe.cpp, the reports in
// mlcheckcontrol.cpp.
#include "core/check/mlcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/check/frame.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/varel/mllayout.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

// The commands, the probes and the control-point report all work on this one selection. VARELCHECK
// resets only layer and rangeMessage on entry, so kind, first, last and set keep their values from
// an earlier visit, while boundary and leaky are derived again from the switches in MLSET.
MlCheckState MLCHECKSTATE;

namespace {

const MenuSpec kMenu{
    "check#varel#", "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
    "+++ILLEGAL COMMAND IN VAREL-CHECK++", keywords::mlcheck::kTable};
constexpr std::string_view kConstantRefused = "+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++";
constexpr std::string_view kParEst = "POINT USED FOR PARAMETER OPTIMIZATION";

// The value is rounded to single precision before it is formatted, so a double and the float made
// from it print the same digits.
std::string e13(double v) { return fmtE(static_cast<float>(v), 13, 5); }

// Boundary and leaky bed from the VAREL ELEMENT module's switches.
void followSwitches() {
  MlCheckState& g = MLCHECKSTATE;
  g.boundary = isTrue(MLSET.TOPSW) ? 1 : 2;
  // Bed l lies between layers l and l + 1, so layer 3 has bed 2 above it and bed 3 beneath it.
  // Layer 1 has no bed above and keeps 1; the lowest possible layer has none beneath and takes the
  // last bed, so with a maximum of 10 layers, layer 10 gives bed 9.
  if (isTrue(MLSET.LKUPSW))
    g.leaky = g.layer > 1 ? g.layer - 1 : g.layer;
  else
    g.leaky = g.layer < AQMAXLAYERS() ? g.layer : AQMAXLAYERS() - 1;
}

void banner() {
  MlCheckState& g = MLCHECKSTATE;
  // LKUP changes only MLSET.LKUPSW, so the leaky bed catches up here and not in the command
  // itself.
  followSwitches();
  // DISC, BASI, STRE and POLY only raise this flag when no range is set; the message comes out
  // with the banner.
  checkRangeMessage(g.rangeMessage);
  writeLines(2, {"\\\\\\  MODULE=CHECK; LAYER=" + fmtI(g.layer, 4) +
                     "   LEVEL=2    ROUTINE=VAREL CHECK       ///",
                 "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>",
                 "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>/<CONSTANT><STORAGE>,NR1)[NR2]",
                 "<DISCHARGE><BVAL><POLYGON><CDIS>(POLY 1)[POLY 2]<STRENGTHS>",
                 "<BASIS><PLEAK>(POLYKEY)<LZERO><FAR>(POINT NR,SIDE NR,CONT NR)"});
}

// The heading line of the range's kind.
void heading() {
  const MlCheckState& g = MLCHECKSTATE;
  const bool top = g.boundary == 1;
  std::string title;
  switch (g.kind) {
    case MLC_STOR: title = "STORAGE ELEMENTS IN LAYER "; break;
    case MLC_CONST:
      title = top ? "CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF LAYER "
                  : "CONSTANT GIVEN ELEMENTS ON THE LOWER BOUNDARY OF LAYER ";
      break;
    case MLC_LEAKY:
      // The leaky title depends on LKUPSW, since that switch picks the bed; TOPSW has no part in
      // it.
      title = isTrue(MLSET.LKUPSW) ? "LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER "
                                   : "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER ";
      break;
    case MLC_MRES:
      title = top ? "MULTI-RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "MULTI-RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case MLC_RES:
      title = top ? "RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER ";
      break;
    default:
      title = top ? "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "GIVEN VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER ";
  }
  // The number is the check's layer for leaky elements too. With layer 3 and the upper boundary
  // the line says 3, although the elements listed are those of bed 2.
  writeLines(4, {title + fmtI(g.layer, 4)});
}

// Calls each(i, e) over the range present now.
template <class Each>
void eachInRange(Each&& each) {
  // Callers get both the position i, which is what the user typed and sees, and the number e
  // stored there. For the constant kind e is a constant-element number, so it must not go to the
  // readers of ordinary elements.
  int first = 0, last = 0;
  mlCheckSpan(first, last);
  for (int i = first; i <= last; ++i) each(i, mlCheckElement(MLCHECKSTATE.kind, i));
}

void range() {
  ParserState& p = PARSERSTATE;
  int kind = 0;
  KWMATCH(mlc::kKindTable, 2, kind);
  // Nothing has been stored yet, so a bad or missing kind leaves the former range in force.
  if (isTrue(p.LILLEGAL) || isTrue(p.LMISSING) || isTrue(p.LENDLINE)) return;
  int first = 0, last = 0;
  if (!checkReadRangeFrom(3, first, last)) return;
  if (first < 1) first = 1;  // lists count from 1
  // The helper works on a copy that is written back field by field. The upper limit comes from the
  // kind just read, in the current layer and boundary, not from the kind still held in the state.
  KindRange r{MLCHECKSTATE.kind, MLCHECKSTATE.first, MLCHECKSTATE.last, MLCHECKSTATE.set, 0};
  checkStoreRange(r, kind, first, last, mlCheckCount(kind), " SUCH VARELS+++");
  MLCHECKSTATE.kind = r.kind;
  MLCHECKSTATE.first = r.first;
  MLCHECKSTATE.last = r.last;
  MLCHECKSTATE.set = r.set;
}

void layerCommand() {
  MlCheckState& g = MLCHECKSTATE;
  // The order matters: the leaky bed depends on the new layer, and the count used to fit the range
  // depends on both. Fitting before followSwitches would measure a leaky range against the bed of
  // the old layer.
  checkLayerRead(g.layer, AQCHKLAYER);
  followSwitches();
  KindRange r{g.kind, g.first, g.last, g.set, 0};
  checkFitRange(r, mlCheckCount(g.kind));
  g.first = r.first;
  g.last = r.last;
  g.set = r.set;
}

void leakageBoundary() {
  checkUpperSwitch(MLSET.LKUPSW,
                   "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER",
                   "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER");
}

void control() {
  const MlCheckState& g = MLCHECKSTATE;
  if (!g.set) {
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return;
  }
  // The control-point report has no table for constant elements, so such a selection would print
  // its title and nothing else.
  if (g.kind == MLC_CONST) {
    writeLines(3, {kConstantRefused});
    return;
  }
  MlSettings& s = MLSET;
  s.CHKLAYER = g.layer;
  // This field has two meanings. For leaky elements it carries the bed, which leakyTables compares
  // with its own bed number; for the other kinds it is 1 for top and 2 for bottom. Layer 3 with
  // the upper leaky boundary therefore stores 2.
  s.CHKBOUND = g.kind == MLC_LEAKY ? g.leaky : g.boundary;
  s.CHKKIND = g.kind;
  s.CHKFIRST = g.first;
  s.CHKLAST = g.last;
  // Mode 2 also clears reportAll; without that, an earlier report on every element would make this
  // one ignore the selection.
  MLCHECKCONTROL(2);
}

// INPU n value: the given strength of element n, or for n <= 0 that of constant element 1; then
// the storage is generated again. Numbers that address no element, and a strength beyond the
// bound VAREL input gives it, are refused.
void strengthInput() {
  ParserState& p = PARSERSTATE;
  const int n = TOKENINT(2);
  const double value = TOKENDBLE(3);
  // Both tokens are read before the flags are tested, because the flags tell whether the reading
  // succeeded.
  if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL)) return;
  // A number of zero or less is accepted only if a constant element exists to receive the value.
  // The bound is written as a negated <= so that a NaN, for which <= is false, is refused as well.
  if (n > MLGETNELEM() || (n <= 0 && MLGETNCONST() <= 0) ||
      !(std::fabs(value) <= kMaxStrength)) {
    setParamError();
    return;
  }
  if (n > 0)
    LFMLSETGIVENSTR(n, value);
  else
    LFMLSETCONSTSTR(1, value);
  GENVARELSTORAGE();
}

void basis() {
  // The constant kind's list holds constant-element numbers, and MLGETZCTRL would take them for
  // ordinary elements with the same numbers.
  if (MLCHECKSTATE.kind == MLC_CONST) {
    writeLines(3, {kConstantRefused});
    return;
  }
  heading();
  eachInRange([](int i, int e) {
    cdouble z;
    MLGETZCTRL(z, e);
    writeLines(4, {"NR " + fmtI(i, 4) + " X,Y " + fmtEPlace(z.real(), 13, 5) +
                   fmtEPlace(z.imag(), 13, 5) + " " + mlCheckLabel(e)});
  });
}

void values() {
  const MlCheckState& g = MLCHECKSTATE;
  // Constant elements have their own numbering, so none of the readers below fits them; the
  // discharge listing shows their strength instead.
  if (g.kind == MLC_CONST) {
    mlCheckDischarges();
    return;
  }
  heading();
  int first = 0, last = 0;
  mlCheckSpan(first, last);
  const int t = GETISTEP();
  for (int i = first; i <= last; ++i) {
    const int e = mlCheckElement(g.kind, i);
    const int c = MLGETCONT(e);
    const std::string nr = fmtI(i, 4), label = mlCheckLabel(e);
    switch (g.kind) {
      case MLC_STOR: {
        if (isTrue(LFMLCONTPAREST(c))) {
          writeLines(4, {kParEst});
          return;
        }
        // The series hold steps 0..75; later steps have no values to show.
        if (t < 0 || t > MAXMLSTEP) break;
        // The series are stored by row, and STORINDEX turns a list position into a row. Positions
        // beyond MAXMLSTOR are not looked up and use row 0, and the clamp keeps a stored index
        // within 0..MAXMLSTOR before it addresses the arrays.
        const int s = i <= MAXMLSTOR ? std::clamp(MLSTOR.STORINDEX[g.layer][i], 0, MAXMLSTOR) : 0;
        writeLines(4, {"NR,TIMESTEP,SPECIFIC YIELD,GIVEN EXTR. RATE ",
                       nr + fmtI(t, 4) + fmtE(MLSTOR.STORSY[s][t], 13, 5, 'D') +
                           fmtE(MLSTOR.STOREXTR[s][t], 13, 5, 'D') + " " + label});
        break;
      }
      case MLC_LEAKY:
        if (isTrue(LFMLCONTPAREST(c))) {
          writeLines(4, {kParEst});
          return;
        }
        writeLines(4, {"NR,RESISTIVITY,POROSITY " + nr + e13(MLGETRESIST(e, 1)) +
                       e13(MLGETPOROSITY(e)) + " " + label});
        break;
      case MLC_MRES:
        writeLines(4, {"NR,RESIST1,RESIST2     " + nr + e13(MLGETRESIST(e, 1)) +
                           e13(MLGETRESIST(e, 2)) + " " + label,
                       "   HEAD1  ,HEAD2           " + e13(MLGETHEAD(e, 1)) + e13(MLGETHEAD(e, 2)),
                       "   SEP.HEAD,THICKNESS      " + e13(MLGETSEPHEAD(e)) + e13(MLGETTHICK(e))});
        break;
      case MLC_RES:
        if (isTrue(LFMLCONTPAREST(c))) {
          writeLines(4, {kParEst});
          // This leaves only the switch, so the loop goes on with the next element; the storage
          // and leaky cases return and end the listing at such a contour.
          break;
        }
        writeLines(4, {"NR,RESIST,HEAD,THICK " + nr + e13(MLGETRESIST(e, 1)) +
                           e13(MLGETHEAD(e, 1)) + e13(MLGETTHICK(e)),
                       std::string(25, ' ') + label});
        break;
      default:
        writeLines(4, {"NR,STRENGTH/UNIT AREA " + nr + e13(MLGETGIVENSTR(e)) + " " + label});
    }
  }
}

void strengths() {
  const MlCheckState& g = MLCHECKSTATE;
  if (g.kind == MLC_CONST) {
    mlCheckDischarges();
    return;
  }
  if (g.kind == MLC_STOR)
    writeLines(4, {""});
  else
    heading();
  eachInRange([](int i, int e) {
    cdouble z;
    MLGETZCTRL(z, e);
    // Elements with LFMLELINDEX set share one strength held by their contour; the others have
    // their own. mlCheckDischarges makes the same distinction, and the two must stay in step.
    const double strength =
        isTrue(LFMLELINDEX(e)) ? MLGETCONTSTR(MLGETCONT(e)) : MLGETSTRENGTH(e);
    writeLines(4, {"PT NR    " + fmtI(i, 4) + " X,Y " + fmtEPlace(z.real(), 13, 5) +
                       fmtEPlace(z.imag(), 13, 5),
                   "STRENGTH " + e13(strength) + mlCheckLabel(e)});
  });
}

// The BN polygons of the range's contours, each run of one polygon once.
void polygons() {
  const MlCheckState& g = MLCHECKSTATE;
  int first = 0, last = 0;
  mlCheckSpan(first, last);
  int remembered = 0;
  for (int i = first; i <= last; ++i) {
    // POLY also accepts the constant kind, whose contour is found by another reader, so the lookup
    // goes through mlCheckContour.
    const int c = mlCheckContour(g.kind, mlCheckElement(g.kind, i));
    if (mlCheckContourMissing(c)) return;
    const int b = MLGETBNPTRCONT(c);
    // Only the polygon just before is compared. Elements whose polygons run 4, 4, 7, 4 give three
    // listings: 4, 7 and 4 again.
    if (b == remembered) continue;
    remembered = b;
    const int n = BNNSIDES(b);
    const std::string strength = " STRENGTH " + e13(MLGETCONTSTR(c));
    // The number printed is that of the contour c, whereas the sides, nodes and labels are read
    // with the polygon number b.
    writeLines(4, {isTrue(LFMLCONTPAREST(c))
                       ? "POLYGON NR " + fmtI(c, 5) + "; (PAR.EST.) NR SIDES " + fmtI(n, 5) +
                             strength
                       : "POLYGON NUMBER " + fmtI(c, 5) + "; NUMBER OF SIDES " + fmtI(n, 5) +
                             strength});
    for (int k = 1; k <= n; ++k) {
      cfloat z;
      BNGETNODER4(z, k, b);
      LabelText label;
      BNGETNODELABEL(label, k, b);
      writeLines(4, {"NODE NR " + fmtI(k, 5) + " X " + fmtEPlace(z.real(), 13, 5) + " Y " +
                     fmtEPlace(z.imag(), 13, 5) + "  " + std::string(label.view())});
    }
  }
}

// CDIS c1 [c2]: the discharge of each contour with the running sum.
void contourDischarges() {
  const int c1 = TOKENINT(2);
  // Without a second number the listing covers the single contour c1.
  const int c2 = tokenPresent(3) ? TOKENINT(3) : c1;
  const int nc = MLGETNCONT();
  if (c1 > nc) {
    writeLines(3, {"+++STARTING ADDRESS OUT OF RANGE; THERE ARE ONLY " + fmtI(nc, 6) + " POLYGONS+++"});
    return;
  }
  if (c2 > nc) {
    writeLines(3, {"+++END ADDRESS OUT OF RANGE; THERE ARE ONLY " + fmtI(nc, 6) + " POLYGONS+++"});
    return;
  }
  if (c1 > c2) {
    writeLines(3, {"+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++"});
    return;
  }
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  // Testing c1 is enough: c2 is at least c1 by now, and both are known not to exceed the number of
  // contours.
  if (c1 < 1) {  // contours count from 1
    setParamError();
    return;
  }
  writeLines(4, {"  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE "});
  float cumulative = 0.0f;
  for (int c = c1; c <= c2; ++c) {
    double q = 0.0;
    // A nonzero k means the contour belongs to constant element k, and its discharge is that
    // strength times the contour's side value. Any other contour adds up strength times G value
    // over its control points and then its own strength times the side value.
    if (const int k = MLGETADCONSTCONT(c); k != 0) {
      q = MLGETCONSTSTR(k) * MLGETSIDEVAL(c);
    } else {
      for (int p = 1; p <= MLGETNCONTPT(c); ++p)
        q += MLGETSTRENGTH(MLCONTELEM(p, c)) * MLGETGVAL(MLPTINDEX(p, c));
      q += MLGETCONTSTR(c) * MLGETSIDEVAL(c);
    }
    const float qf = static_cast<float>(q);
    // The sum is built from the single-precision discharges, the same values that are printed on
    // the lines.
    cumulative += qf;
    writeLines(4, {fmtI(c, 6) + std::string(7, ' ') + e13(qf) + e13(cumulative)});
  }
}

void summary() { MLCHECKSUMMARY(); }

}  // namespace

int MLZMINDEX(int k, int s, int c) {
  // Sides run fastest, then control points, then contours. With 4 sides and 20 zm points before
  // contour c, point 3 and side 2 give 2 x 4 + 2 + 20 = 30. Both k and s count from 1.
  return (k - 1) * MLGETNCONTSIDE(c) + s + MLGETCONTPROD(c - 1);
}

// If the contours before c hold 8 points together, point 2 of c has index 10. The G values are
// read at this index.
int MLPTINDEX(int k, int c) { return k + MLGETSUMOFPOINTS(c - 1); }

int mlCheckCount(int kind) {
  const MlCheckState& g = MLCHECKSTATE;
  switch (kind) {
    case MLC_GIVEN: return MLGETNPTRS(g.layer, g.boundary);
    case MLC_RES: return MLGETNPTRR(g.layer, g.boundary);
    case MLC_MRES: return MLGETNPTRMR(g.layer, g.boundary);
    case MLC_LEAKY: return MLGETNPTRL(g.leaky);
    case MLC_CONST: return MLGETNPTRSC(g.layer, g.boundary);
    case MLC_STOR:
      // NSTORL is a plain array, so the layer is tested before it is used as an index, and the
      // count is limited to what one layer's list can hold. Storage has one list per layer,
      // whatever the boundary.
      return g.layer >= 1 && g.layer <= MAXMLLAYER
                 ? std::clamp(MLSTOR.NSTORL[g.layer], 0, MAXMLSTORLAYER)
                 : 0;
    default: return 0;
  }
}

int mlCheckElement(int kind, int i) {
  const MlCheckState& g = MLCHECKSTATE;
  switch (kind) {
    case MLC_GIVEN: return MLGETPTRS(i, g.layer, g.boundary);
    case MLC_RES: return MLGETPTRR(i, g.layer, g.boundary);
    case MLC_MRES: return MLGETPTRMR(i, g.layer, g.boundary);
    case MLC_LEAKY: return MLGETPTRL(i, g.leaky);
    case MLC_CONST: return MLGETPTRSC(i, g.layer, g.boundary);
    case MLC_STOR:
      // A storage position outside the list gives 0. The other kinds pass i straight to their
      // readers, so callers should take positions from mlCheckSpan.
      return i >= 1 && i <= mlCheckCount(MLC_STOR) ? MLSTOR.STORELEM[g.layer][i] : 0;
    default: return 0;
  }
}

int mlCheckContour(int kind, int e) { return kind == MLC_CONST ? MLGETCONTC(e) : MLGETCONT(e); }

void mlCheckSpan(int& first, int& last) {
  const MlCheckState& g = MLCHECKSTATE;
  // The range is clipped at each use because TOP, BOTT and LKUP change the list without refitting
  // the stored range. A stored 1..40 on a boundary with 25 elements is handled as 1..25, and the
  // stored numbers stay as they are, so switching back gives 1..40 again.
  first = std::max(g.first, 1);
  last = checkClip(g.last, mlCheckCount(g.kind));
}

namespace {
std::string labelText(int (*word)(int, int), int n) {
  PackedLabel packed{};
  // The word readers count from 1 and the packed array from 0. The reader is a parameter because
  // ordinary and constant elements keep their labels apart.
  for (int w = 1; w <= 4; ++w) packed[w - 1] = word(w, n);
  LabelText text;
  LABELFROMINTS(packed, text);
  return std::string(text.view());
}
}  // namespace

std::string mlCheckLabel(int e) { return labelText(MLGETLABELWORD, e); }
std::string mlCheckLabelC(int k) { return labelText(MLGETLABELCWORD, k); }

bool mlCheckContourMissing(int c) {
  const int nc = MLGETNCONT();
  // True means that the contour is missing and the message has been written, so the caller only
  // has to stop.
  if (c <= nc) return false;
  writeLines(3, {"+++THERE ARE ONLY " + fmtI(nc, 4) + " POLYGONS, PLEASE RE-ENTER+++"});
  return true;
}

void mlCheckDischarges() {
  const MlCheckState& g = MLCHECKSTATE;
  heading();
  float qsum = 0.0f;
  eachInRange([&](int i, int e) {
    if (g.kind == MLC_CONST) {
      const double str = MLGETCONSTSTR(e);
      // A constant element's discharge is its strength times the side value of its contour, which
      // is found through MLGETCONTC and not MLGETCONT.
      const float q = static_cast<float>(str * MLGETSIDEVAL(MLGETCONTC(e)));
      qsum += q;
      writeLines(4, {"NR,STR,Q,QSUM " + fmtI(i, 4) + " " + e13(str) + e13(q) + e13(qsum) + " " +
                     mlCheckLabelC(e)});
      return;
    }
    const int c = MLGETCONT(e);
    // With LFMLELINDEX set, the line shows the discharge of the contour's shared strength.
    // Otherwise it is the element's own strength times the G value of its control point, whose
    // place within the contour is turned into the overall index by MLPTINDEX.
    const double q = isTrue(LFMLELINDEX(e))
                         ? MLGETCONTSTR(c) * MLGETSIDEVAL(c)
                         : MLGETSTRENGTH(e) * MLGETGVAL(MLPTINDEX(MLGETZMPTRPTR(e), c));
    const float qf = static_cast<float>(q);
    qsum += qf;
    writeLines(4, {"NR,Q,QSUM " + fmtI(i, 4) + " " + e13(qf) + e13(qsum) + " " + mlCheckLabel(e)});
  });
}

void VARELCHECK() {
  MlCheckState& g = MLCHECKSTATE;
  g.layer = GETCURLAYER();
  g.rangeMessage = false;
  // The handler returns true to go on with the next command and false, for RETU alone, to leave
  // the check.
  runCheck(kMenu, banner, [&](int code) {
    switch (code) {
      case mlc::SUMM: summary(); break;
      case mlc::CONT: control(); break;
      case mlc::DISC:
      case mlc::BASI:
      case mlc::STRE:
      case mlc::POLY:
        if (!g.set)
          g.rangeMessage = true;
        else if (code == mlc::DISC)
          mlCheckDischarges();
        else if (code == mlc::BASI)
          basis();
        else if (code == mlc::STRE)
          strengths();
        else
          polygons();
        break;
      case mlc::BVAL:
        if (g.set) values();
        break;
      case mlc::RANG: range(); break;
      case mlc::HELP: checkHelp(HELP_CHECK_VAREL); break;
      case mlc::LAYO:
        checkLayoutOrPage(MLGETNELEM() > 0 || MLGETNCONST() > 0, [&] { MLLAYOUT(g.layer); });
        break;
      case mlc::PAGE: PLPAGE(); break;
      case mlc::TOP:
        // The switch must be set along with the boundary: followSwitches derives the boundary from
        // TOPSW, so a change to g.boundary alone would be lost at the next banner.
        MLSET.TOPSW = LTRUE;
        g.boundary = 1;
        break;
      case mlc::BOTT:
        MLSET.TOPSW = LFALSE;
        g.boundary = 2;
        break;
      case mlc::LAYE: layerCommand(); break;
      case mlc::LKUP: leakageBoundary(); break;
      case mlc::INPU: strengthInput(); break;
      case mlc::CDIS: contourDischarges(); break;
      case mlc::RETU: return false;
      // Codes without a case of their own are left to the probe and strip commands. CDIS is
      // handled above and does not get there.
      default: mlCheckProbe(code);
    }
    return true;
  });
}

}  // namespace core
