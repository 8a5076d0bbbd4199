// The AQUITARD check: the summary of the aquitard data points, the strengths and polygons of a
// range of points of one kind, and at every point the given value beside the interpolated one.
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/arel/aquitard.h"
#include "core/arel/atinput.h"
#include "core/arel/atinterp.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::atcheck;

namespace {

using namespace keywords::atcheck;

// AQUITARDCHECK hands this to runCheck, and the codes its switch tests come from kTable. The first
// message is for bad or missing parameters, the second for an unknown command.
const MenuSpec kMenu{"check#atard#", "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD-CHECK+++",
                     "+++ILLEGAL COMMAND IN AQUITARD-CHECK++", kTable};
constexpr int kLevel = 2;

}  // namespace

namespace detail::atcheck {
// No call of AQUITARDCHECK resets this, so the range, the TOP/BOTTOM selector, the OUTSIDE switch
// and the control filter outlast both a command and a whole visit to the menu.
AtCheckState g;
}  // namespace detail::atcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }

// The bed of LRES points for the layer.
int bedOf(int layer) {
  // With ATLKUP on, a layer's bed is the one above it: layer 3 gives bed 2, and layer 1 is held at
  // bed 1.
  if (isTrue(ATSWITCH.ATLKUP)) return layer - 1 < 1 ? 1 : layer - 1;
  // Otherwise it is the bed below, numbered like the layer. The last possible layer has none, so
  // with AQMAXLAYERS() 3, layer 3 falls back to bed 2.
  return layer < AQMAXLAYERS() ? layer : AQMAXLAYERS() - 1;
}

// For ATK_LRES the boundary argument of atList is a bed number, and TOP and BOTTOM have no effect.
// The other kinds take the selector, 1 for top and 2 for bottom.
int boundaryOf(int kind, int layer) { return kind == ATK_LRES ? bedOf(layer) : g.selector; }

// A kind and place without a list count as zero points, so callers need no null test.
int countOf(int kind, int layer, int boundary) {
  const AtList* list = atList(kind, layer, boundary);
  return list ? list->n : 0;
}

// One bed fewer than layers, but at least one: 4 layers give 3 beds, and a single layer still has
// bed 1 looked at.
int bedCount() { return AQGETNLAYERS() - 1 < 1 ? 1 : AQGETNLAYERS() - 1; }

void banner(int layer, bool& rangeMessage) {
  // STRE and POLY without a range only raise this flag in AQUITARDCHECK; it is handed over here,
  // ahead of the menu lines.
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) + "  Level= " + fmtI(kLevel, 4) +
                     " Routine=AQUITARD CHECK   ///",
                 "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>",
                 "<RANGE>(<RRESIS>/<MRESIS>/<LRESIS>/<FHEAD><MFHEAD>,NR1)[NR2]",
                 "<POLYGON><STRENGTHS><OUTSIDE>(<ON>/<OFF>)"});
}

void range(int layer) {
  ParserState& p = PARSERSTATE;
  int kind = 0;
  // KWMATCH fills kind with a KIND_ code that is then used directly as an ATK_ code, so the two
  // numberings must agree; a change to one alone stops the build here.
  static_assert(KIND_RRES == ATK_RRES && KIND_LRES == ATK_LRES && KIND_MRES == ATK_MRES &&
                KIND_FHEA == ATK_FHEA && KIND_MFHE == ATK_MFHE);
  KWMATCH(kKindTable, 2, kind);
  // Leaving here keeps the range stored earlier as it was.
  if (isTrue(p.LILLEGAL) || isTrue(p.LMISSING) || isTrue(p.LENDLINE)) return;
  int first = 0, last = 0;
  if (!checkReadRangeFrom(3, first, last)) {
    p.LMISSING = LTRUE;
    return;
  }
  if (first < 1) first = 1;  // there is no list position 0
  // The numbers are positions in the list of this kind for the present layer and boundary or bed,
  // not point numbers, so they are checked against that list's count.
  checkStoreRange(g.range, kind, first, last, countOf(kind, layer, boundaryOf(kind, layer)),
                  " SUCH DATA POINTS+++");
}

// Calls each(j, p) for the positions j of the range that its list holds now (p the point).
template <class Each>
void eachInRange(int layer, Each&& each) {
  // The list is looked up anew on each call, as the range holds only a kind and positions. After
  // TOP, BOTTOM, LAYER or LKUP the same range can therefore name other points.
  const AtList* list = atList(g.range.kind, layer, boundaryOf(g.range.kind, layer));
  if (!list) return;
  // The list may be shorter than when the range was set: a range 3 to 10 on a list of 6 points
  // visits 3 to 6.
  const int last = checkClip(g.range.last, list->n);
  // Positions count from 1 but pt from 0, so position 3 reads pt[2]. A callback that returns false
  // ends the walk.
  for (int j = g.range.first < 1 ? 1 : g.range.first; j <= last; ++j)
    if (!each(j, list->pt[j - 1])) return;
}

void strengths(int layer) {
  const AtData& d = ATDATA;
  const bool top = g.selector == 1;
  std::string title;
  switch (g.range.kind) {
    case ATK_RRES:
      title = top ? "R-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER "
                  : "RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case ATK_MRES:
      title = top ? "MULTI-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER "
                  : "DUAL RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case ATK_FHEA:
      title = top ? "FIXED HEAD DATA POINTS ON UPPER BOUNDARY OF LAYER "
                  : "FIXED HEAD DATA POINTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case ATK_MFHE:
      title = top ? "MULTI-HEAD DATA POINTS ON UPPER BOUNDARY OF LAYER "
                  : "MULTI-HEAD DATA POINTS ON LOWER BOUNDARY OF LAYER ";
      break;
    default:
      // Leaky points have no top or bottom, so this title follows ATLKUP, the switch by which
      // bedOf picks the bed.
      title = isTrue(ATSWITCH.ATLKUP) ? "L-RESISTIVITY DATA POINTS ON SEPARATING BED ABOVE LAYER "
                                      : "RESISTIVITY DATA POINTS ON SEPARATING BED BELOW LAYER ";
  }
  writeLines(4, {title + fmtI(layer, 4)});
  writeLines(4, {"  NR      X            Y        STRENGTH     DELTA       LABEL"});
  // The NR column shows the position j, the number RANGE takes, while p indexes the ATDATA arrays.
  eachInRange(layer, [&](int j, int p) {
    writeLines(4,
               {fmtI(j, 4) + fmtEPlace(d.ATZ[p].real(), 13, 5) + fmtEPlace(d.ATZ[p].imag(), 13, 5) +
                e13(d.ATW[p]) + e13(d.ATDELTA[p]) + std::string(d.ATLABEL[p].view())});
    return true;
  });
}

void polygons(int layer) {
  const AtData& d = ATDATA;
  // The store number of the polygon printed last. Only neighbours in the list are compared: points
  // of polygons 1, 1, 2, 1 print polygon 1, then 2, then 1 again.
  int listed = 0;
  eachInRange(layer, [&](int, int p) {
    const int q = d.ATPOLY[p];
    // A polygon number beyond the table ends the whole listing, not just this point.
    if (q > d.NATPOLY) {
      writeLines(3, {"+++THERE ARE ONLY " + fmtI(d.NATPOLY, 4) + " POLYGONS, PLEASE RE-ENTER+++"});
      return false;
    }
    // A point with a number below 1 has no polygon to print; testing that first keeps the number
    // from indexing ATPOLYBN.
    if (q < 1 || d.ATPOLYBN[q] == listed) return true;
    // Two numberings meet here: q indexes the aquitard polygon arrays and is the number printed,
    // while the BN calls need the polygon store's own number from ATPOLYBN.
    listed = d.ATPOLYBN[q];
    const int n = BNNSIDES(listed);
    writeLines(4, {"POLYGON NUMBER " + fmtI(q, 5) + "; NUMBER OF SIDES " + fmtI(n, 5) +
                   " RESISTIVITY " + e13(d.ATCONST[q])});
    for (int i = 1; i <= n; ++i) {
      cfloat z;
      BNGETNODER4(z, i, listed);
      LabelText text;
      BNGETNODELABEL(text, i, listed);
      writeLines(4, {"NODE NR " + fmtI(i, 5) + " X " + fmtEPlace(z.real(), 13, 5) + " Y " +
                     fmtEPlace(z.imag(), 13, 5) + "  " + std::string(text.view())});
    }
    return true;
  });
}

// The value of point p from its own polygon alone: the group's constant and the weights of the
// points of the same list and polygon.
double ownPolygonValue(const AtList& list, int p) {
  const AtData& d = ATDATA;
  const cdouble z = d.ATZ[p];
  double value = d.ATGCONST[p] * ATCONSTBASIS(z);
  for (int i = 0; i < list.n; ++i) {
    const int q = list.pt[i];
    // Point p adds its own weight too when it is in the list. If the list's points have polygons
    // 1, 1 and 2, a point of polygon 1 sums the first two.
    if (d.ATPOLY[q] == d.ATPOLY[p]) value += d.ATW[q] * ATMQBASIS(z, q);
  }
  return value;
}

constexpr std::string_view kResColumns = "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.";
constexpr std::string_view kHeadColumns = "   XCONTROL     YCONTROL    GIVEN HEAD  COMPUTED HEAD";

// One block of the control report: the kind's lists of layer k (or bed k) and boundary b.
void controlList(int kind, int k, int b) {
  const AtData& d = ATDATA;
  const AtList* list = atList(kind, k, b);
  // Returning before the heading keeps empty lists out of the report.
  if (!list || list->n < 1) return;
  const bool filtered = g.filtered;
  // ATCHECKCONTROL offers every list, and under a filter only the one control asked for passes.
  // For leaky points k is a bed, so the layer is turned into its bed first: layer 3 with ATLKUP on
  // lets only bed 2 through.
  if (filtered && (kind != g.filterKind || b != g.filterBoundary ||
                   (kind == ATK_LRES ? k != bedOf(g.filterLayer) : k != g.filterLayer)))
    return;
  std::string title;
  std::string_view columns = kResColumns;
  switch (kind) {
    case ATK_RRES: title = "RESISTIVITY FOR RESISTANCE ELEMENTS "; break;
    case ATK_MRES: title = "RESISTANCE FOR MULTI-RESISTANCE ELEMENTS "; break;
    case ATK_MFHE: title = "HEAD FOR MULTI-RESISTANCE ELEMENTS "; columns = kHeadColumns; break;
    case ATK_FHEA: title = "HEAD FOR FIXED HEAD ELEMENTS "; columns = kHeadColumns; break;
    default: title = "RESISTIVITY FOR LEAKY ELEMENTS ";
  }
  // For leaky points b is a bed number, so without the test on the kind bed 1 would be headed TOP.
  writeLines(4, {title + " LAYER= " + fmtI(k, 4) + " BOUNDARY= " +
                     (kind != ATK_LRES && b == 1 ? "TOP   " : "BOTTOM"),
                 columns});
  // Boundaries are numbered down through the layers: layer 2 has its top at 2 and its bottom at 3,
  // which is also the top of layer 3. Leaky points do not use this index.
  const int bidx = b == 1 ? k : k + 1;
  const int first = filtered ? (g.filterFirst < 1 ? 1 : g.filterFirst) : 1;
  const int last = filtered ? checkClip(g.filterLast, list->n) : list->n;
  for (int j = first; j <= last; ++j) {
    const int p = list->pt[j - 1];
    const cdouble z = d.ATZ[p];
    double given = 0.0, computed = 0.0;
    switch (kind) {
      case ATK_RRES: given = d.ATRES[p]; computed = ATRRES(k, bidx, z); break;
      // The two multi kinds have no single given value; it is taken from the point's table for
      // what SPHEADD yields there now, so the GIVEN column can change with the solution.
      case ATK_MRES: given = ATMRESTAB(p, SPHEADD(k, z)); computed = ATMRES(k, bidx, z); break;
      case ATK_MFHE: given = ATMFHEADTAB(p, SPHEADD(k, z)); computed = ATMFHEAD(k, bidx, z); break;
      case ATK_FHEA: given = d.ATHEAD[p]; computed = ATFHEAD(k, bidx, z); break;
      // Bed k lies between layers k and k + 1.
      default: given = d.ATRES[p]; computed = ATLRES(k, k + 1, z);
    }
    // OUTSIDE ON replaces the computed value for every kind; the given one stays.
    if (g.outside) computed = ownPolygonValue(*list, p);
    writeLines(4, {fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) + e13(given) +
                   e13(computed) + std::string(d.ATLABEL[p].view())});
  }
}

void control(int layer) {
  if (!g.range.set) {
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return;
  }
  // The filter is a copy of the range with its layer and boundary, taken before ATCHECKCONTROL(2),
  // which reads only the filter.
  g.filterLayer = layer;
  g.filterKind = g.range.kind;
  g.filterBoundary = boundaryOf(g.range.kind, layer);
  g.filterFirst = g.range.first;
  g.filterLast = g.range.last;
  ATCHECKCONTROL(2);
}

void layerCommand(int& layer) {
  std::int32_t n = layer;
  GETINT(n, 2);
  // An illegal number leaves the layer as it was.
  if (!isTrue(PARSERSTATE.LILLEGAL)) layer = AQCHKLAYER(n);
  // The new layer's list may have another length, so the stored range is fitted to it.
  checkFitRange(g.range, countOf(g.range.kind, layer, boundaryOf(g.range.kind, layer)));
}

void leakageBoundary() {
  checkUpperSwitch(ATSWITCH.ATLKUP,
                   "DATA POINTS FOR LEAKAGE SET TO THE UPPER BOUNDARY OF THE AQUIFER",
                   "DATA POINTS FOR LEAKAGE SET TO THE LOWER BOUNDARY OF THE AQUIFER");
}

}  // namespace

// Mode 0 reports everything and mode 2 only the filtered range; any other mode keeps the last
// choice. The choice is stored even when there are no points.
void ATCHECKCONTROL(int mode) {
  if (mode == 0) g.filtered = false;
  if (mode == 2) g.filtered = true;
  if (ATDATA.NATPT <= 0) return;
  writeLines(4, {"CONTROL POINTS FOR AQUITARD DATA POINTS"});
  for (int kind : {ATK_RRES, ATK_MRES, ATK_MFHE, ATK_FHEA})
    for (int k = 1; k <= AQGETNLAYERS(); ++k)
      for (int b = 1; b <= 2; ++b) controlList(kind, k, b);
  // Leaky lists go by bed, so the bed number serves as both layer and boundary.
  for (int k = 1; k <= bedCount(); ++k) controlList(ATK_LRES, k, k);
}

void ATCHECKSUMMARY() {
  const AtData& d = ATDATA;
  writeLines(4, {"MAXIMUM NUMBER OF AQUITARD POINTS          : " + fmtI(MAXATPT, 8),
                 "MAXIMUM NUMBER OF AQUITARD POLYGONS        : " + fmtI(MAXATPOLY, 8),
                 "MAXIMUM NUMBER OF SIDES PER POLYGON        : " + fmtI(MAXATNODES, 8),
                 "MAXIMUM NUMBER OF THE SUM OF POINTS*VALUES :" + fmtI(MAXATPAIRS, 8)});
  writeLines(4, {"AQUITARD SUMMARY", std::string("TOTAL NUMBER OF AQUITARD DATA POINTS             ") +
                                         "            :" + fmtI(d.NATPT, 4)});
  writeLines(4, {std::string("TOTAL NUMBER OF POLYGONS                         ") + "            :" +
                 fmtI(d.NATPOLY, 4)});
  static const std::string kTop[] = {
      std::string(" WITH RESISTIVITY FOR RES.ELEMENTS") + " AT TOP     :",
      std::string(" WITH RESISTIVITIES FOR MR ELEMENT") + "S TOP       :",
      std::string(" WITH FIXED HEADS FOR HEAD ELEMENT") + "S TOP       :",
      std::string(" WITH FIXED HEADS FOR MULTI-HEAD ") + "ELEMENT TOP: "};
  static const std::string kBottom[] = {
      std::string(" WITH RESISTIVITY FOR RES.ELEMENTS") + " AT BOTTOM  :",
      std::string(" WITH RESISTIVITIES FOR MR ELEMENT") + "S BOTTOM    :",
      std::string(" WITH FIXED HEADS FOR HEAD ELEMENT") + "S BOTTOM    :",
      std::string(" WITH FIXED HEADS FOR MULTI-HEAD ") + "ELEMENT BOTTOM: "};
  // The order must match kTop and kBottom, since t indexes all three.
  constexpr int kKinds[] = {ATK_RRES, ATK_MRES, ATK_FHEA, ATK_MFHE};
  for (int k = 1; k <= AQGETNLAYERS(); ++k)
    for (int b = 1; b <= 2; ++b)
      for (int t = 0; t < 4; ++t) {
        const int n = countOf(kKinds[t], k, b);
        if (n > 0)
          writeLines(4, {"  IN LAYER " + fmtI(k, 4) + (b == 1 ? kTop[t] : kBottom[t]) +
                         fmtI(n, 4)});
      }
  for (int k = 1; k <= bedCount(); ++k) {
    const int n = countOf(ATK_LRES, k, k);
    if (n > 0)
      writeLines(4, {"  IN LAYER " + fmtI(k, 4) + " WITH RESISTIVITY FOR LEAKY ELEMEN" + "TS AT BOTTOM:" +
                     fmtI(n, 4)});
  }
}

void AQUITARDCHECK() {
  // LAYE changes this local copy, which the banner and the commands share by reference.
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: ATCHECKSUMMARY(); break;
      case CONT: control(layer); break;
      case RANG: range(layer); break;
      case HELP: checkHelp(HELP_CHECK_AQUITARD); break;
      case LAYO:
        checkLayoutOrPage(ATDATA.NATPT > 0, [&] { ATLAYOUT(layer); });
        break;
      case PAGE: PLPAGE(); break;
      case TOP: g.selector = 1; break;
      case BOTT: g.selector = 2; break;
      case LAYE: layerCommand(layer); break;
      case LKUP: leakageBoundary(); break;
      case STRE:
      case POLY:
        if (!g.range.set)
          rangeMessage = true;
        else if (code == STRE)
          strengths(layer);
        else
          polygons(layer);
        break;
      case OUTS: {
        int position = 0;
        g.outside = isTrue(LFONOFF(position, 2));
        break;
      }
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
