// AREL-CHECK: ranges of area elements of one kind on one boundary (values, corners, discharges),
// the elements per superblock box, the family summary, and the control-point report that shows
// the head and leakage conditions of the head-dependent elements.
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/arboxes.h"
#include "core/arel/arel.h"
#include "core/arel/arlayout.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::archeck;

namespace {

using namespace keywords::archeck;

const MenuSpec kMenu{"check#arel#", "+++ILLEGAL OR MISSING PARAMETERS IN AREL-CHECK+++",
                     "+++ILLEGAL COMMAND IN AREL-CHECK++", kTable};

}  // namespace

namespace detail::archeck {
// Holds the range set by RANG, the filter that CONT derives from it and the last box number. As a
// global it keeps them between commands and after the check is left.
ArCheckState g;
}  // namespace detail::archeck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string e14(double v) { return fmtE0(v, 14, 6); }

std::string label(int e) {
  LabelText text;
  LABELFROMINTS(ARDATA.ARLABEL[e], text);
  return std::string(text.view());
}

// Boundary of kinds 1-3 (1 top, 2 bottom) and the separating boundary of leaky elements.
int boundary() { return isTrue(ARSET.ARTOPSW) ? 1 : 2; }
// Bed i lies under layer i, so layer 3 gives bed 2 upward and bed 3 downward. The outermost layers
// have no bed on one side and get the nearest valid number.
int bed(int layer) {
  if (isTrue(ARSET.ARLEAKUPSW)) return layer > 1 ? layer - 1 : 1;
  return layer < MAXARLAYER ? layer : MAXARBED;
}
// For leaky elements the result is a bed number, for other kinds 1 or 2; arList and the report
// filter take it in this mixed form.
int boundaryOf(int kind, int layer) { return kind == ARK_LEAKY ? bed(layer) : boundary(); }

int countOf(int kind, int layer) {
  const ArList list = arList(kind, layer, boundaryOf(kind, layer));
  return list.n ? *list.n : 0;
}

void banner(int layer, bool& rangeMessage) {
  // Takes up the flag that ARELCHECK raises when a range command comes before RANG.
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "   Level=2    Routine=AREA ELMT CHECK   ///",
                 "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>",
                 "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>,NR1)[NR2]<CORNERS><DISCHARGE><BVAL>",
                 "<BOX>(NR)"});
}

void range(int layer) {
  ParserState& p = PARSERSTATE;
  int kind = 0;
  // The answer of KWMATCH is stored directly as element kind, so the words of kKindTable must keep
  // the order of the ARK codes.
  static_assert(KIND_GIVE == ARK_GIVEN && KIND_RESI == ARK_RES && KIND_MRES == ARK_MRES &&
                KIND_LEAK == ARK_LEAKY);
  KWMATCH(kKindTable, 2, kind);
  if (isTrue(p.LILLEGAL) || isTrue(p.LMISSING) || kind < 1) return;
  int first = 0, last = 0;
  // An unreadable range returns before the store and leaves the previous one in force.
  if (!checkReadRangeFrom(3, first, last)) return;
  if (first < 1) first = 1;  // lists count from 1
  checkStoreRange(g.range, kind, first, last, countOf(kind, layer), " SUCH AREASINKS+++");
}

// Calls each(n, e) for the numbers of the range that its list holds now (e the element).
template <class Each>
void eachInRange(int layer, Each&& each) {
  // The list is looked up anew because TOP, BOTT, LKUP or LAYE may have switched it since RANG;
  // clipping to its present length keeps the stored range from reading past the end. n is the
  // place in the list, e the element's index in ARDATA.
  const ArList list = arList(g.range.kind, layer, boundaryOf(g.range.kind, layer));
  if (!list.n) return;
  const int last = checkClip(g.range.last, *list.n);
  for (int n = g.range.first < 1 ? 1 : g.range.first; n <= last; ++n) each(n, list.e[n]);
}

void heading(int layer) {
  const bool top = boundary() == 1;
  std::string title;
  switch (g.range.kind) {
    case ARK_GIVEN:
      title = top ? "GIVEN AREA ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "GIVEN AREA ELEMENTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case ARK_RES:
      title = top ? "RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER ";
      break;
    case ARK_MRES:
      title = top ? "MULTI-RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER "
                  : "MULTI-RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER ";
      break;
    default:
      // The side of a leaky element follows ARLEAKUPSW, not the top switch used by the other
      // kinds.
      title = isTrue(ARSET.ARLEAKUPSW) ? "LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER "
                                       : "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER ";
  }
  writeLines(4, {title + fmtI(layer, 4)});
}

void values(int layer) {
  heading(layer);
  eachInRange(layer, [&](int n, int e) {
    const float* v = ARDATA.ARVAL[e];
    const std::string nr = fmtI(n, 4);
    switch (g.range.kind) {
      case ARK_GIVEN:
        writeLines(4, {"NR,STRENGTH/UNIT AREA " + nr + e13(v[ARV_SIGMA]) + " " + label(e)});
        break;
      case ARK_RES:
        writeLines(4, {"NR,RESIST,HEAD,THICK " + nr + e13(v[ARV_RES1]) + e13(v[ARV_HEAD1]) +
                           e13(v[ARV_THICK]),
                       std::string(25, ' ') + label(e)});
        break;
      case ARK_MRES:
        writeLines(4, {"NR,RESIST1,RESIST2     " + nr + e13(v[ARV_RES1]) + e13(v[ARV_RES2]) + " " +
                           label(e),
                       "   HEAD1  ,HEAD2           " + e13(v[ARV_HEAD1]) + e13(v[ARV_HEAD2]),
                       "   SEP.HEAD,THICKNESS      " + e13(v[ARV_SEPHEAD]) + e13(v[ARV_THICK])});
        break;
      default:
        writeLines(4, {"NR,RESISTANCE,POROSITY " + nr + e13(v[ARV_RES1]) + e13(v[ARV_POROSITY]) +
                       " " + label(e)});
    }
  });
}

void corners(int layer) {
  heading(layer);
  eachInRange(layer, [&](int n, int e) {
    // Slots 2 to 5 hold the corners; slot 1 is the control point read by the report below.
    const cfloat* z = ARDATA.ARZ[e];
    writeLines(4, {"NR " + fmtI(n, 4) + "  " + label(e),
                   " Z1,Z2  " + e14(z[2].real()) + e14(z[2].imag()) + "  " + e14(z[3].real()) +
                       e14(z[3].imag()),
                   " Z3,Z4  " + e14(z[4].real()) + e14(z[4].imag()) + "  " + e14(z[5].real()) +
                       e14(z[5].imag())});
  });
}

void discharges(int layer) {
  heading(layer);
  // The sum starts over with the command and covers the listed range alone: discharges 2, 3 and -1
  // show totals 2, 5 and 4.
  float qsum = 0.0f;
  eachInRange(layer, [&](int n, int e) {
    const ArData& d = ARDATA;
    const float q = 6.283185f * d.ARVAL[e][ARV_SIGMA] * d.ARVAL[e][ARV_SCALE] *
                    (d.ARAREAPART[e][1] + d.ARAREAPART[e][2]);
    qsum += q;
    writeLines(4, {"NR,Q,QSUM " + fmtI(n, 4) + " " + e14(q) + e14(qsum) + " " + label(e)});
  });
}

void control(int layer) {
  if (!g.range.set) {
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return;
  }
  // Given elements have a prescribed strength and no head condition to report.
  if (g.range.kind == ARK_GIVEN) return;
  // Copies the range into the filter, so a later report with the filter still in use does not
  // shift when the range or layer changes. The filter must be complete before ARCHECKCONT runs.
  g.filterLayer = layer;
  g.filterKind = g.range.kind;
  g.filterBoundary = boundaryOf(g.range.kind, layer);
  g.filterFirst = g.range.first;
  g.filterLast = g.range.last;
  ARCHECKCONT(2);
}

void layerCommand(int& layer) {
  // GETINT works on a copy, so an illegal number leaves the layer as it was.
  std::int32_t n = layer;
  GETINT(n, 2);
  if (!isTrue(PARSERSTATE.LILLEGAL)) layer = AQCHKLAYER(n);
  // Another layer may hold fewer elements, so the stored range is fitted to the new count.
  checkFitRange(g.range, countOf(g.range.kind, layer));
}

void leakageBoundary() {
  checkUpperSwitch(ARSET.ARLEAKUPSW,
                   "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER",
                   "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER");
}

void boxCount(int layer) {
  ParserState& p = PARSERSTATE;
  std::int32_t n = g.box;
  GETINT(n, 2);
  if (isTrue(p.LILLEGAL)) return;
  if (n < 1) {  // boxes count from 1; the last slot holds the far field
    p.LMISSING = LTRUE;
    p.LILLEGAL = LTRUE;
    return;
  }
  g.box = n;
  const int nb = SBGETNBOX1();
  if (n > nb) {
    writeLines(3, {"BOX NUMBER TOO LARGE, THERE ARE ONLY " + fmtI(nb, 4) + " BOXES"});
    return;
  }
  writeLines(4, {"LAYER " + fmtI(layer, 4) + " BOX " + fmtI(n, 4) +
                 " NR. OF ELEMENTS: " + fmtI(ARSBDATA.ARNNEAR[n][layer], 5)});
}

// ---- Control-point report ----

bool densityActive(int layer) { return isTrue(LFVDACTIVE(layer)); }

void controlHeading(std::string first, bool density) {
  writeLines(4, {first, density ? "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK"
                                : "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK"});
}

// difference is the head drop that acts on the element, cleak its resistance times the leakage;
// the closer the two agree, the better the condition at the control point is met.
void controlRow(const cfloat& zc, double difference, float cleak, float leak, int e) {
  writeLines(4, {fmtEPlace(zc.real(), 12, 4) + fmtEPlace(zc.imag(), 12, 4) + e13(difference) +
                 e13(cleak) + e13(leak) + " " + label(e)});
}

// The numbers of a list that the report covers: all, or the filter's.
void reportRange(int count, int& first, int& last) {
  first = 1;
  last = count;
  // Filter ends may lie outside the list. If first ends above last, the callers write their
  // heading and no rows.
  if (g.all) return;
  if (g.filterFirst > 1) first = g.filterFirst;
  last = checkClip(g.filterLast, count);
}

// Resistance (kind 2) and multi-resistance (kind 3) elements of layer l, boundary b.
void controlHeadList(int kind, int l, int b) {
  // ARCHECKCONT walks all lists, and the filter is applied here: kind, layer and boundary must all
  // match.
  if (!g.all && (kind != g.filterKind || l != g.filterLayer || b != g.filterBoundary)) return;
  const ArList list = arList(kind, l, b);
  if (!list.n || *list.n < 1) return;
  const ArData& d = ARDATA;
  const bool density = densityActive(l);
  const std::string where =
      " LAYER= " + fmtI(l, 4) + " BOUNDARY= " + (b == 1 ? "TOP   " : "BOTTOM");
  controlHeading(kind == ARK_RES ? "RESISTIVITY ELEMENTS WITH GIVEN HEAD " + where
                                 : "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD " + where,
                 density);
  int first = 0, last = 0;
  reportRange(*list.n, first, last);
  for (int n = first; n <= last; ++n) {
    const int e = list.e[n];
    const float* v = d.ARVAL[e];
    const cfloat zc = d.ARZ[e][1];
    const cdouble z(zc.real(), zc.imag());
    // l + b - 1 numbers the boundary plane from the top: for layer 3 the top is plane 3 and the
    // bottom plane 4.
    const float leak = SPLEAK(l, l + b - 1, zc, 0.0f);
    float phi = 0.0f;
    double correction = 0.0;
    if (density) {
      double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
      AQPROPERTIES(l, z, k, H, base, porosity);
      // With density flow the head depends on elevation, so it is taken at the boundary itself,
      // the aquifer's top or base.
      const double elevation = b == 1 ? base + H : base;
      phi = static_cast<float>(SPHEADZD(l, z, elevation));
      // Half the element's thickness times the relative density at that elevation; it is taken off
      // the head difference before printing.
      correction = 0.5 * v[ARV_THICK] * VDDENSREL(l, z.real(), z.imag(), elevation);
    } else {
      phi = static_cast<float>(SPHEADD(l, z));
    }
    float c = v[ARV_RES1], h = v[ARV_HEAD1];
    // The second pair applies above the separating head: with SEPHEAD 10 a head of 12 takes RES2
    // and HEAD2, while exactly 10 stays with the first pair.
    if (kind == ARK_MRES && v[ARV_SEPHEAD] < phi) {
      c = v[ARV_RES2];
      h = v[ARV_HEAD2];
    }
    // Both cases give the head below the boundary minus the head above it. With phi = 12 and h =
    // 10 the top gives 2 and the bottom -2; the leaky list uses the same sign convention.
    const float difference = b == 1 ? phi - h : h - phi;
    controlRow(zc, static_cast<double>(difference) - correction, c * leak, leak, e);
  }
}

// Leaky elements of separating boundary i, between layers i and i + 1.
void controlLeakyList(int i) {
  // The bed number alone identifies a leaky list, so filterLayer is not compared.
  if (!g.all && (g.filterKind != ARK_LEAKY || g.filterBoundary != i)) return;
  const ArList list = arList(ARK_LEAKY, 0, i);
  if (!list.n || *list.n < 1) return;
  const ArData& d = ARDATA;
  const int u = i, w = i + 1;
  const bool density = densityActive(u) || densityActive(w);
  controlHeading("LEAKY ELEMENTS;  LAYER= " + fmtI(i, 4) + " BOUNDARY= BOTTOM", density);
  int first = 0, last = 0;
  reportRange(*list.n, first, last);
  for (int n = first; n <= last; ++n) {
    const int e = list.e[n];
    const float* v = d.ARVAL[e];
    const cfloat zc = d.ARZ[e][1];
    const cdouble z(zc.real(), zc.imag());
    // Plane i + 1 is the bottom of layer u and the top of layer w, so both calls refer to the same
    // boundary. The element's own strength is subtracted once from their sum.
    const float leak =
        SPLEAK(u, i + 1, zc, 0.0f) - v[ARV_SIGMA] + SPLEAK(w, i + 1, zc, 0.0f);
    float hu = 0.0f, hw = 0.0f;
    double correction = 0.0;
    checkBedHeads(u, z, hu, hw, correction);
    const float difference = hw - hu;
    controlRow(zc, static_cast<double>(difference) - correction, v[ARV_RES1] * leak, leak, e);
  }
}

}  // namespace

void ARCHECKCONT(int mode) {
  // Mode 0 reports all elements, 2 the filtered ones; another value keeps the choice made before.
  // The choice is stored even if there are no elements and the report ends at the next test.
  if (mode == 0) g.all = true;
  if (mode == 2) g.all = false;
  if (ARDATA.NAREL <= 0) return;
  writeLines(4, {"CONTROL POINTS FOR AREA ELEMENTS"});
  const int nl = AQGETNLAYERS();
  for (int kind : {ARK_RES, ARK_MRES})
    for (int l = 1; l <= nl; ++l)
      for (int b = 1; b <= 2; ++b) controlHeadList(kind, l, b);
  // Bed i needs a layer i + 1, so the walk stops at nl - 1 and a single layer has none.
  for (int i = 1; i <= nl - 1; ++i) controlLeakyList(i);
}

void ARCHECKSUMM() {
  const ArData& d = ARDATA;
  const std::string colon = "           :";
  writeLines(4, {"AREL SUMMARY",
                 "TOTAL NUMBER OF AREA ELEMENTS                    " + colon + fmtI(d.NAREL, 4)});
  const int nl = AQGETNLAYERS();
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) {
      const std::string in = "  IN LAYER " + fmtI(l, 4);
      const bool top = b == 1;
      if (const int n = d.ARNPTRG[l][b]; n > 0)
        writeLines(4, {in + " WITH GIVEN INFILTRATION SPECIFIED" +
                       (top ? " AT TOP    :" : " AT BOTTOM :") + fmtI(n, 4)});
      if (const int n = d.ARNPTRR[l][b]; n > 0)
        writeLines(4, {in +
                       (top ? " WITH RESISTANCE SPECIFIED AT TOP " + colon
                            : std::string(" WITH RESISTANCE SPECIFIED AT BOTTOM         :")) +
                       fmtI(n, 4)});
      if (const int n = d.ARNPTRMR[l][b]; n > 0)
        writeLines(4, {in + " WITH MULTI-RESISTANCE SPECIFIED A" +
                       (top ? "T TOP      :" : "T BOTTOM   :") + fmtI(n, 4)});
    }
  // Separating boundary i lies between layers i and i + 1: boundary i + 1 counted from the top.
  for (int i = 1; i <= (nl > 1 ? nl - 1 : 1); ++i)
    if (const int n = d.ARNPTRL[i]; n > 0)
      writeLines(4, {"  IN BOUNDARY " + fmtI(i + 1, 4) + " WITH LEAKAGE SPECIFIED        " +
                     colon + fmtI(n, 4)});
  writeLines(4, {"MAXIMUM NUMBER OF AREA ELEMENTS                  " + colon + fmtI(MAXAREL, 4)});
}

void ARELCHECK() {
  // Starts from the current layer; LAYE then changes this local value.
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: ARCHECKSUMM(); break;
      case CONT: control(layer); break;
      case DISC:
      case CORN:
      case BVAL:
        // Without a range the command does nothing but raise the flag, which the banner then
        // passes to checkRangeMessage.
        if (!g.range.set)
          rangeMessage = true;
        else if (code == DISC)
          discharges(layer);
        else if (code == CORN)
          corners(layer);
        else
          values(layer);
        break;
      case RANG: range(layer); break;
      case HELP: checkHelp(HELP_CHECK_AREAELEM); break;
      case LAYO:
        checkLayoutOrPage(ARDATA.NAREL > 0, [&] { ARLAYOUT(layer); });
        break;
      case PAGE: PLPAGE(); break;
      // Writes the family's shared setting, so the choice outlasts this check. The stored range is
      // not refitted here; eachInRange clips it against the other list.
      case TOP: ARSET.ARTOPSW = LTRUE; break;
      case BOTT: ARSET.ARTOPSW = LFALSE; break;
      case LAYE: layerCommand(layer); break;
      case LKUP: leakageBoundary(); break;
      case BOX: boxCount(layer); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
