// The variable-strength area elements' control-point report and summary.
#include <algorithm>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/atinterp.h"
#include "core/check/frame.h"
#include "core/check/mlcheck.h"
#include "core/elements/superposition.h"
#include "core/elements/wlinfluence.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

std::string e13(double v) { return fmtE(static_cast<float>(v), 13, 5); }
// Unlike e13, this formats the double as it is, without rounding it to single precision first.
std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }

bool active(int layer) { return isTrue(LFVDACTIVE(layer)); }

std::string where(int layer, int b) {
  return " LAYER= " + fmtI(layer, 4) + " BOUNDARY= " + (b == 1 ? "top   " : "bottom");
}

std::string columns(bool density) {
  // With density active the third column is the head difference less the density correction, and
  // its title says so.
  return density ? "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK"
                 : "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK";
}

// Does the report cover this list (kind, layer or bed, boundary)?
bool covers(int kind, int layer, int b) {
  // Leaky and storage tables make their own test instead of calling this, because CHKBOUND holds a
  // bed for leaky elements and storage lists are kept per layer only.
  if (MLCHECKSTATE.reportAll) return true;
  const MlSettings& s = MLSET;
  return s.CHKKIND == kind && s.CHKLAYER == layer && s.CHKBOUND == b;
}

// Positions of a list of n that the report covers.
void span(int n, int& first, int& last) {
  first = 1;
  last = n;
  if (MLCHECKSTATE.reportAll) return;
  // The list may have changed since CONT stored the selection, so the range is clipped to the
  // present count: a selection of 3..50 in a list of 20 covers 3..20.
  first = std::max(MLSET.CHKFIRST, 1);
  last = checkClip(MLSET.CHKLAST, n);
}

// The parameter-estimation points of contour c; the computed head in layer `layer`, or in each
// point's own layer when it is 0 (the leaky table).
void estimationPoints(int c, int layer) {
  for (int k = 1; k <= MLGETPAIND(c); ++k) {
    const int p = MLGETPAPTR(k, c);
    cdouble z;
    MLGETZPA(z, p);
    const int L = MLGETPALAYER(p);
    // Layers count from 1, so 0 is free to mean that each point is evaluated in its own layer.
    const double computed = SPHEADD(layer > 0 ? layer : L, z);
    writeLines(4, {(layer > 0 ? "RESISTIVITY PARAMETER ESTIMATION POINT AT "
                              : "LEAKAGE PARAMETER ESTIMATION POINT AT ") +
                       fmtEPlace(z.real(), 13, 5, 'D') + fmtEPlace(z.imag(), 13, 5, 'D'),
                   "IN LAYER " + fmtI(L, 4),
                   "EXPECTED HEAD= " + d13(MLGETPAHEAD(p)) + " COMPUTED HEAD= " + d13(computed)});
  }
}

// The estimation points of a parameter-estimation contour, once per run of it in a table; true
// when the element belongs to one (it then gets no line of its own).
bool estimationContour(int c, int layer, int& lastShown) {
  if (!isTrue(LFMLCONTPAREST(c))) return false;
  // The caller keeps lastShown and starts it at 0 for each table, so a contour is shown again in
  // another table. Only the last contour is remembered: a run of 5, 5, 6, 5 shows the points of 5,
  // 6 and 5.
  if (c != lastShown) estimationPoints(c, layer);
  lastShown = c;
  return true;
}

void row(const cdouble& z, double fidif, double cleak, double leak, int e) {
  writeLines(4, {fmtEPlace(z.real(), 12, 4) + fmtEPlace(z.imag(), 12, 4) + e13(fidif) + e13(cleak) + e13(leak) + " " +
                 mlCheckLabel(e)});
}

// Head at the control point on boundary b of layer L and the density correction of an element
// of thickness `thick`.
float headAt(int L, int b, const cdouble& z, double thick, double& correction) {
  // The correction is set on every path, so callers can subtract it without asking whether density
  // is active.
  correction = 0.0;
  if (!active(L)) return static_cast<float>(SPHEADD(L, z));
  double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
  AQPROPERTIES(L, z, k, H, base, porosity);
  // With density active the head depends on elevation, so it is taken at the boundary itself. With
  // a base of 10 and a thickness of 25, the top boundary is at 35 and the bottom one at 10.
  const double ze = b == 1 ? base + H : base;
  // Half the element's thickness times the relative density at the boundary gives the correction
  // as a head, in the units of the difference it is taken from.
  correction = 0.5 * thick * VDDENSREL(L, z.real(), z.imag(), ze);
  return static_cast<float>(SPHEADZD(L, z, ze));
}

void givenTables(int nl) {
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) {
      const int n = MLGETNPTRS(L, b);
      if (!covers(MLC_GIVEN, L, b) || n <= 0) continue;
      writeLines(4, {"GIVEN ELEMENTS " + where(L, b),
                     "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR."});
      int first = 0, last = 0;
      span(n, first, last);
      for (int i = first; i <= last; ++i) {
        const int e = MLGETPTRS(i, L, b);
        cdouble z;
        MLGETZCTRL(z, e);
        // Boundaries are numbered from the top down through all layers: L + b - 1 gives L for the
        // top of layer L and L + 1 for its bottom. The bottom of layer 2 and the top of layer 3
        // are thus both boundary 3. The given and computed strengths should agree on each line.
        writeLines(4, {fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                       e13(MLGETGIVENSTR(e)) + e13(MLLEAKGIVEN(L, L + b - 1, z, 0.0))});
      }
    }
}

void resistanceTables(int nl) {
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) {
      const int n = MLGETNPTRR(L, b);
      if (!covers(MLC_RES, L, b) || n <= 0) continue;
      writeLines(4, {"RESISTIVITY ELEMENTS WITH GIVEN HEAD " + where(L, b), columns(active(L))});
      int first = 0, last = 0, lastShown = 0;
      span(n, first, last);
      for (int i = first; i <= last; ++i) {
        const int e = MLGETPTRR(i, L, b);
        // An element under parameter estimation has no row; its contour's estimation points stand
        // in for it.
        if (estimationContour(MLGETCONT(e), L, lastShown)) continue;
        cdouble z;
        MLGETZCTRL(z, e);
        double correction = 0.0;
        const float h = headAt(L, b, z, MLGETTHICK(e), correction);
        const float h1 = static_cast<float>(MLGETHEAD(e, 1));
        // The difference is the head below the boundary minus the head above it, in both cases. An
        // aquifer head of 12 against a given head of 10 yields 2 at the top and -2 at the bottom,
        // so the sign matches that of the leakage.
        const float fidif = b == 1 ? h - h1 : h1 - h;
        const float q = SPLEAK(L, L + b - 1, cfloat(z), 0.0f);
        const float r = static_cast<float>(MLGETRESIST(e, 1));
        // The condition holds when the third and fourth columns agree. A resistance of 50 and a
        // leakage of 0.04 give 2, which should equal the corrected head difference.
        row(z, fidif - correction, r * q, q, e);
      }
    }
}

void multiResistanceTables(int nl) {
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) {
      const int n = MLGETNPTRMR(L, b);
      if (!covers(MLC_MRES, L, b) || n <= 0) continue;
      writeLines(4, {"MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD " + where(L, b),
                     columns(active(L))});
      int first = 0, last = 0;
      span(n, first, last);
      const int J = L + b - 1;
      for (int i = first; i <= last; ++i) {
        const int e = MLGETPTRMR(i, L, b);
        cdouble z;
        MLGETZCTRL(z, e);
        double correction = 0.0;
        const float h = headAt(L, b, z, MLGETTHICK(e), correction);
        // Head and resistance are asked for at the control point on boundary J, not read from
        // element e, which supplies only the point, the thickness and the label.
        const float hm = static_cast<float>(ATMFHEAD(L, J, z));
        const float rm = static_cast<float>(ATMRES(L, J, z));
        const float q = static_cast<float>(SPLEAKD(L, J, z, 0.0));
        const float fidif = b == 1 ? h - hm : hm - h;
        row(z, fidif - correction, rm * q, q, e);
      }
    }
}

void leakyTables(int nl) {
  // A bed needs a layer on each side, so nl layers have nl - 1 beds and a single layer gives no
  // table.
  for (int l = 1; l <= nl - 1; ++l) {
    const int n = MLGETNPTRL(l);
    const bool selected = MLSET.CHKKIND == MLC_LEAKY && MLSET.CHKBOUND == l;  // bound: the bed
    if (!(MLCHECKSTATE.reportAll || selected) || n <= 0) continue;
    writeLines(4, {"LEAKY ELEMENTS:  LAYER= " + fmtI(l, 4) + " BOUNDARY= bottom", columns(false)});
    int first = 0, last = 0, lastShown = 0;
    span(n, first, last);
    const int u = l, w = l + 1;
    for (int i = first; i <= last; ++i) {
      const int e = MLGETPTRL(i, l);
      if (estimationContour(MLGETCONT(e), 0, lastShown)) continue;
      cdouble z;
      MLGETZCTRL(z, e);
      const cfloat zf(z);
      float hu = 0.0f, hl = 0.0f;
      double correction = 0.0;
      checkBedHeads(u, z, hu, hl, correction);
      // Boundary l + 1 is both the bottom of the upper layer and the top of the lower one. The
      // leakage is computed from either side and averaged, so 0.04 and 0.06 count as 0.05.
      const float q = 0.5f * (SPLEAK(u, l + 1, zf, 0.0f) + SPLEAK(w, l + 1, zf, 0.0f));
      const float r = static_cast<float>(MLGETRESIST(e, 1));
      // Lower head minus upper head, the same sign rule as in the resistance tables.
      row(z, (hl - hu) - correction, r * q, q, e);
    }
  }
}

// The storage balance (table 1) and the step's rates (table 2). The series hold steps 0..75: at
// a later step the tables have headings only.
void storageTables(int nl) {
  const int t = GETISTEP();
  const bool inSeries = t >= 0 && t <= MAXMLSTEP;
  const MlStorageData& st = MLSTOR;
  // The balance is written for all the layers first, and the rates follow in a second pass.
  for (int table = 1; table <= 2; ++table)
    for (int L = 1; L <= std::min(nl, MAXMLLAYER); ++L) {
      const int n = std::clamp(st.NSTORL[L], 0, MAXMLSTORLAYER);
      if (!(MLCHECKSTATE.reportAll ||
            (MLSET.CHKKIND == MLC_STOR && MLSET.CHKLAYER == L && MLSET.CHKBOUND == 1)) ||
          n <= 0)
        continue;
      if (active(L)) return;
      writeLines(4, {"TRANSIENT ELEMENTS:  LAYER= " + fmtI(L, 4),
                     table == 1 ? "   XCONTROL     YCONTROL     DFI/DT   EXTRACTION/SPYIELD"
                                : "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD"});
      if (!inSeries) continue;
      int first = 0, last = 0, lastShown = 0;
      span(n, first, last);
      for (int i = first; i <= last; ++i) {
        const int e = st.STORELEM[L][i];
        // The same lookup as in the check's BVAL listing: positions past MAXMLSTOR use row 0, and
        // the index is clamped to the rows that exist.
        const int s = i <= MAXMLSTOR ? std::clamp(st.STORINDEX[L][i], 0, MAXMLSTOR) : 0;
        if (estimationContour(MLGETCONT(e), L, lastShown)) continue;
        cdouble z;
        MLGETZCTRL(z, e);
        const std::string xy = fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5);
        if (table == 2) {
          writeLines(4, {xy + e13(st.STOREXTR[s][t]) + e13(st.STORSY[s][t]) + " " +
                         mlCheckLabel(e)});
          continue;
        }
        // Step 0 has no step before it, and the balance below reads the series at t - 1.
        if (t == 0) {
          writeLines(4, {""});
          continue;
        }
        const double dt = GETTSTEP();
        const double dfidt = (SPHEADD(L, z) - st.STORHEADHIST[s][t - 1]) / dt;
        // The rate is taken halfway through the step, to go with the averages over its two ends.
        const double w = WLDPOTDT(L, z, GETTIME() - dt / 2.0);
        // This is the mean net rate over the step divided by the mean specific yield, to be
        // compared with the head change per time. The term w is doubled because the whole sum is
        // halved afterwards. Strengths of 0.04 and 0.06, extractions of 0.01 twice, w = 0 and a
        // yield of 0.2 give 0.08 x 0.5 / 0.2 = 0.2.
        const double ratio =
            ((st.STORSTRHIST[s][t] + st.STORSTRHIST[s][t - 1]) -
             (st.STOREXTR[s][t] + st.STOREXTR[s][t - 1]) + 2.0 * w) *
            0.5 / ((st.STORSY[s][t] + st.STORSY[s][t - 1]) * 0.5);
        writeLines(4, {xy + e13(dfidt) + e13(ratio) + " " + mlCheckLabel(e)});
      }
    }
}

}  // namespace

void MLCHECKCONTROL(int mode) {
  // Modes other than 0 and 2 leave the flag alone, which is how the previous choice is repeated.
  // It is set before the test for elements, so the mode is remembered even when nothing is
  // printed.
  if (mode == 0) MLCHECKSTATE.reportAll = true;
  if (mode == 2) MLCHECKSTATE.reportAll = false;
  if (MLGETNELEM() == 0) return;
  writeLines(4, {"CONTROL POINTS FOR VAREL ELEMENTS"});
  // The layer count is limited to MAXMLLAYER, the highest layer the storage arrays are indexed
  // with.
  const int nl = std::min(AQGETNLAYERS(), MAXMLLAYER);
  givenTables(nl);
  resistanceTables(nl);
  multiResistanceTables(nl);
  leakyTables(nl);
  storageTables(nl);
}

void MLCHECKSUMMARY() {
  const std::string colon = "           :";
  writeLines(4, {"VAREL SUMMARY"});
  // Constant elements are numbered apart from the others, so the total has to add both counts.
  writeLines(4, {"TOTAL NUMBER OF VAREL ELEMENTS                   " + colon +
                 fmtI(MLGETNELEM() + MLGETNCONST(), 4)});
  writeLines(4, {"TOTAL NUMBER OF POLYGONS                          " + colon +
                 fmtI(MLGETNCONT(), 4)});
  const int nl = std::min(AQGETNLAYERS(), MAXMLLAYER);
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) {
      const std::string in = "  IN LAYER " + fmtI(L, 4);
      const bool top = b == 1;
      // Lists without elements get no line, here and for the kinds below.
      if (const int n = MLGETNPTRSC(L, b); n > 0)
        writeLines(4, {in + " WITH GIVEN CONSTANT INFILTRATION  " +
                       (top ? " AT TOP    :" : " AT BOTTOM :") + fmtI(n, 4)});
      if (const int n = MLGETNPTRS(L, b); n > 0)
        writeLines(4, {in + " WITH GIVEN INFILTRATION SPECIFIED " +
                       (top ? " AT TOP    :" : " AT BOTTOM :") + fmtI(n, 4)});
      if (const int n = MLGETNPTRR(L, b); n > 0)
        writeLines(4, {in + (top ? " WITH RESISTIVITY SPECIFIED AT TOP " + colon
                                 : std::string(" WITH RESISTIVITY SPECIFIED AT BOTTOM         :")) +
                       fmtI(n, 4)});
      if (const int n = MLGETNPTRMR(L, b); n > 0)
        writeLines(4, {in + " WITH MULTI-RESISTIVITY SPECIFIED A" +
                       (top ? "T TOP      :" : "T BOTTOM   :") + fmtI(n, 4)});
      // Storage is counted per layer and not per boundary; without this test its line would appear
      // twice.
      if (top)
        if (const int n = std::clamp(MLSTOR.NSTORL[L], 0, MAXMLSTORLAYER); n > 0)
          writeLines(4, {in + " WITH STORAGE :" + fmtI(n, 4)});
    }
  // Four layers give beds 1 to 3. With a single layer bed 1 is still looked at, and it gets a line
  // only if its list holds elements.
  for (int l = 1; l <= (nl > 1 ? nl - 1 : 1); ++l)
    if (const int n = MLGETNPTRL(l); n > 0)
      writeLines(4, {"  IN LAYER " + fmtI(l, 4) + " WITH LEAKAGE SPECIFIED AT BOTTOM  " + colon +
                     fmtI(n, 4)});
  writeLines(4, {"MAXIMUM NUMBER OF VAREL ELEMENTS                 " + colon +
                 fmtI(MAXMLELEM, 4)});
}

}  // namespace core
