// WELL-CHECK: the input values and discharges of a range of wells of one kind, the head condition
// of head-specified wells and the equal-head condition of multi-aquifer wells.
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::wlcheck;

namespace {

using namespace keywords::wlcheck;

// Reports on the wells of a layer by kind: given discharge, given head, time dependent or
// multi-aquifer. RANG stores a kind with a first and last position in g.range, and DISC and INPU
// walk through it with eachInRange, which turns list positions into well numbers. CONT copies the
// range and the layer into a separate restriction and calls WLCHECKCONTROL, which compares heads
// at the wells. WLCHECKCONTROL and WLCHECKSUMMARY can also be called without the menu, and the
// restriction stays in g between such calls.
const MenuSpec kMenu{"check#well#", "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++",
                     "+++ILLEGAL COMMAND IN WELL-CHECK+++", kTable};

}  // namespace

namespace detail::wlcheck {
WlCheckState g;
}  // namespace detail::wlcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }

// A layer outside the table or an unknown kind counts as empty, so a loop over its positions does
// nothing. The same function is handed to checkRangeByKind to test a typed range.
int countOf(int layer, int kind) {
  const WlData& d = WLDATA;
  if (layer < 1 || layer > MAXWLLAYERS) return 0;
  switch (kind) {
    case GIVEN: return d.NGIVEN[layer];
    case HEAD: return d.NHEAD[layer];
    case TIME: return d.NTRANS[layer];
    case MULTI: return d.NMAQTOP[layer];
    default: return 0;
  }
}

// Well at position i of the layer's list of the kind.
int wellAt(int layer, int kind, int i) {
  const WlData& d = WLDATA;
  switch (kind) {
    case GIVEN: return d.LSTGIVEN[layer][i];
    case HEAD: return d.LSTHEAD[layer][i];
    case TIME: return d.LSTTRANS[layer][i];
    // MULTI falls here. Another kind has the count 0 in countOf, so eachInRange has no position to
    // ask for.
    default: return d.LSTMAQTOP[layer][i];
  }
}

std::string label(int well) {
  LabelText text;
  LABELFROMINTS(WLDATA.WLLABEL[well], text);
  return std::string(text.view());
}

// Puts a stored discharge back on the scale of the given ones: 200 with a factor of 100 prints as
// 2.
float perFactor(float q) { return q / WLDATA.QFACTOR; }

// Layers a multi-aquifer well spans from layer, kept within the table.
int partsOf(int well, int layer) {
  // The parts of a multi-aquifer well have consecutive well numbers and lie in consecutive layers,
  // so the count is clipped against both tables. With 10 layers in the table, a well of 4 parts
  // that starts in layer 9 keeps 10 - 9 + 1 = 2.
  int n = WLDATA.MAQNL[well];
  if (layer + n - 1 > MAXWLLAYERS) n = MAXWLLAYERS - layer + 1;
  if (well + n - 1 > MAXWELLS) n = MAXWELLS - well + 1;
  // A negative count becomes 0, so loops over the parts are skipped.
  return n < 0 ? 0 : n;
}

void banner(int layer, bool& rangeMessage) {
  // The flag is raised when DISC or INPU is given without a range, so the reminder comes out with
  // the banner that follows the command.
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK  Layer " + fmtI(layer, 4) +
                     "   Level=2    Routine=WELL CHECK        ///",
                 "<SUMMARY><LAYER>(NR)<RANGE>(<GIVEN>/<HEAD>/<TIME><MULTI>),NR1)[NR2]<HELP>",
                 "<CONTROL><INPUT><DISCHARGE><LAYOUT><PAGE><RETURN>"});
}

// Calls each(i, J) for the positions of the range that exist in the layer now.
template <class Each>
void eachInRange(int layer, Each&& each) {
  // Fitted again on each call, because the layer or its number of wells may have changed since the
  // range was set.
  const int last = checkClip(g.range.last, countOf(layer, g.range.kind));
  for (int i = g.range.first < 1 ? 1 : g.range.first; i <= last; ++i)
    each(i, wellAt(layer, g.range.kind, i));
}

void discharges(int layer) {
  const WlData& d = WLDATA;
  writeLines(4, {"LAYER NUMBER " + fmtI(layer, 4)});
  eachInRange(layer, [&](int i, int j) {
    if (g.range.kind != MULTI) {
      writeLines(4, {"NR,DISCHARGE " + fmtI(i, 4) + fmtE0(perFactor(d.QW[j]), 14, 6) + " " +
                     label(j)});
      // Leaves the lambda for this well only; eachInRange goes on with the next position.
      return;
    }
    const int n = partsOf(j, layer);
    // Prints the stored number of aquifers, while the loop below runs over the count n that
    // partsOf has clipped.
    writeLines(4, {"NR,NR OF AQUIFERS,DISCHARGE " + fmtI(i, 4) + " " + fmtI(d.MAQNL[j], 3) +
                   e13(perFactor(d.MAQQTOT[j])) + "  " + label(j)});
    for (int k = 1; k <= n; ++k) {
      // Well number and layer go up together: for well 7 with its top in layer 2, the third part
      // is well 9 in layer 4.
      const int part = j + k - 1, lk = layer + k - 1;
      writeLines(4, {"LAYER,DISCHARGE,HEAD " + fmtI(lk, 4) + e13(perFactor(d.QW[part])) +
                     e13(SPHEAD(lk, d.ZW[part]))});
    }
  });
}

void inputValues(int layer) {
  const WlData& d = WLDATA;
  const std::string title = "LAYER NUMBER = " + fmtI(layer, 4);
  const std::string b = " ";
  auto sp = [](int n) { return std::string(n, ' '); };
  // Only three kinds have a table heading. For multi-aquifer wells each well gets its own block of
  // text further down, without a title.
  switch (g.range.kind) {
    case GIVEN:
      writeLines(4, {title, b + "NR" + sp(13) + "XW" + sp(12) + "YW" + sp(5) + "DISCHARGE" + sp(8) +
                                "RADIUS" + sp(6) + "LABEL"});
      break;
    case HEAD:
      writeLines(4, {title, b + "NR" + sp(13) + "XW" + sp(12) + "YW" + sp(10) + "HEAD" + sp(8) +
                                "RADIUS" + sp(6) + "LABEL"});
      break;
    case TIME:
      writeLines(4, {title, b + "NR" + sp(11) + "XW" + sp(10) + "YW" + sp(3) + "DISCHARGE" + sp(4) +
                                "START T" + sp(5) + "RADIUS" + sp(6) + "LABEL"});
      break;
    default: break;
  }
  eachInRange(layer, [&](int i, int j) {
    const cfloat z = d.ZW[j];
    switch (g.range.kind) {
      case GIVEN:
        writeLines(4, {fmtI(i, 4) + fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                       e13(perFactor(d.QW[j])) + e13(d.RW[j]) + " " + label(j)});
        break;
      case HEAD:
        writeLines(4, {fmtI(i, 4) + fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                       e13(d.HW[j]) + e13(d.RW[j]) + " " + label(j)});
        break;
      case TIME:
        // For a TIME well the START T column is HW divided by GETTIME2R4(), so HW is not printed
        // as a head here. The fields are narrower than in the other tables to make room for the
        // extra column.
        writeLines(4, {fmtI(i, 4) + fmtEPlace(z.real(), 12, 4) + fmtEPlace(z.imag(), 12, 4) +
                       fmtE(perFactor(d.QW[j]), 12, 4) + fmtE(d.HW[j] / GETTIME2R4(), 11, 4) +
                       fmtE(d.RW[j], 11, 4) + " " + label(j)});
        break;
      default:
        // The last layer counts the top one in: a well of 3 layers from layer 2 reads 2 THROUGH 4.
        writeLines(4, {"MULTI-AQUIFER WELL IN LAYERS " + fmtI(layer, 4) + " THROUGH " +
                           fmtI(layer + d.MAQNL[j] - 1, 4),
                       "AT " + fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                           " OF RADIUS " + e13(d.RW[j]),
                       "AND WITH LABEL " + std::string(14, ' ') + label(j)});
    }
  });
}

// Whether position j of the layer's list of the kind is reported.
bool reported(int layer, int kind, int j) {
  if (!g.restricted) return true;
  // The kind must match as well as the layer and the position, so a restriction to HEAD wells
  // silences multiControl, and one to MULTI silences headControl.
  return layer == g.restrictionLayer && kind == g.restriction.kind &&
         j >= g.restriction.first && j <= g.restriction.last;
}

void headControl(int layer) {
  const WlData& d = WLDATA;
  for (int j = 1; j <= d.NHEAD[layer]; ++j) {
    if (!reported(layer, HEAD, j)) continue;
    // The restriction works on the list position j, but the line prints w, the number of the well
    // in the common arrays.
    const int w = d.LSTHEAD[layer][j];
    // Adding the real radius to a complex position moves only x: a well at (100, 50) with radius
    // 0.5 is checked at (100.5, 50). The head is taken at the well's edge because the logarithm in
    // a well's potential has no finite value at its centre.
    const cfloat zc = d.ZW[w] + d.RW[w];
    const float computed = SPHEAD(layer, zc);
    writeLines(4, {"WELL NR, CONTROL POINT,LABEL     " + fmtI(w, 3) + fmtEPlace(zc.real(), 13, 5) +
                       fmtEPlace(zc.imag(), 13, 5) + "  " + label(w),
                   "COMPUTED HEAD,SPECIFIED HEAD,|ER|" + e13(computed) + e13(d.HW[w]) +
                       e13(std::fabs(computed - d.HW[w]))});
  }
}

// The parts of a multi-aquifer well should all have the same head, so each one is compared with
// the head in the lowest layer of the well, at the one control point taken from its top part.
void multiControl(int layer) {
  const WlData& d = WLDATA;
  for (int j = 1; j <= d.NMAQTOP[layer]; ++j) {
    if (!reported(layer, MULTI, j)) continue;
    const int w = d.LSTMAQTOP[layer][j];
    const int n = partsOf(w, layer);
    // Without a part there is no lowest layer: layer + n - 1 would point to the layer above.
    if (n < 1) continue;
    const cfloat zc = d.ZW[w] + d.RW[w];
    const float bottom = SPHEAD(layer + n - 1, zc);
    for (int k = 1; k <= n; ++k) {
      const int lk = layer + k - 1;
      const float h = SPHEAD(lk, zc);
      writeLines(4, {"LAYER,WELL NR,COORDINATES(X,Y) " + fmtI(lk, 3) + fmtI(w + k - 1, 5) +
                         fmtEPlace(zc.real(), 13, 5) + fmtEPlace(zc.imag(), 13, 5),
                     "LABEL                          " + label(w)});
      const float base = AQBASER4(lk, zc);
      // A head less than 0.05 above the base counts as dry, and its difference would say nothing
      // about the equal-head condition. A head of 10.03 on a base at 10 therefore prints both
      // levels instead of the difference.
      if (h - base < 0.05f)
        writeLines(4, {"HEAD,BASE (DRY CONDITIONS)     " + e13(h) + e13(base)});
      else
        writeLines(4, {"HEAD,HEADBOTTOM,ABS DIFF       " + e13(h) + e13(bottom) +
                       e13(std::fabs(bottom - h))});
    }
  }
}

void control(int layer) {
  // Only these two kinds have a head condition to check; the others have a given discharge.
  if (g.range.kind != HEAD && g.range.kind != MULTI) {
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return;
  }
  // A copy, so that a later LAYE, which fits g.range to the new layer, leaves the restriction
  // alone until the next CONT.
  g.restriction = g.range;
  g.restrictionLayer = layer;
  WLCHECKCONTROL(2);
}

void layerCommand(int& layer) {
  std::int32_t n = layer;
  GETINT(n, 2);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  SETLAYER(n);
  // The layer is read back after SETLAYER, so the menu goes on with the one actually in force and
  // not simply the number typed.
  layer = GETLAYER();
  // The new layer may hold fewer wells of the kind, so the stored range is fitted to its count.
  checkFitRange(g.range, countOf(layer, g.range.kind));
}

}  // namespace

// Mode 0 lifts the restriction and modes 2 and 4 turn it on; another mode keeps whatever the last
// call left in g. With a restriction only its own layer is visited, and reported() then narrows
// the wells.
void WLCHECKCONTROL(int mode) {
  if (WLDATA.NWELL <= 0) return;
  if (mode == 0) g.restricted = false;
  if (mode == 2 || mode == 4) g.restricted = true;
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    if (g.restricted && layer != g.restrictionLayer) continue;
    writeLines(4, {"CONTROL: WELL - LAYER NUMBER " + fmtI(layer, 4)});
    headControl(layer);
    multiControl(layer);
  }
}

void WLCHECKSUMMARY() {
  const WlData& d = WLDATA;
  writeLines(4, {"MAXIMUM NUMBER OF WELLS              : " + fmtI(MAXWELLS, 5),
                 "FACTOR FOR GIVEN DISCHARGE = " + fmtE0(d.QFACTOR, 14, 6)});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    // A multi-aquifer well enters through the list of its top layer only, so it is not counted
    // again in the layers below.
    const int total = d.NGIVEN[layer] + d.NHEAD[layer] + d.NTRANS[layer] + d.NMAQTOP[layer];
    if (total <= 0) continue;
    writeLines(4, {" WELL SUMMARY - AQUIFER NR " + fmtI(layer, 4),
                   " TOTAL NUMBER OF WELLS               : " + fmtI(total, 5),
                   " WITH GIVEN STRENGTH                 : " + fmtI(d.NGIVEN[layer], 5),
                   " WITH HEAD SPECIFIED                 : " + fmtI(d.NHEAD[layer], 5),
                   " TIME DEPENDENT                      : " + fmtI(d.NTRANS[layer], 5),
                   " MULTI-AQUIFER                       : " + fmtI(d.NMAQTOP[layer], 5)});
  }
}

void WELLCHECK() {
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: WLCHECKSUMMARY(); break;
      case CONT: control(layer); break;
      case DISC:
      case INPU:
        // Without a range nothing is listed; the flag makes the next banner show the reminder.
        if (!g.range.set)
          rangeMessage = true;
        else if (code == DISC)
          discharges(layer);
        else
          inputValues(layer);
        break;
      case RANG:
        checkRangeByKind(g.range, kKindTable, layer, countOf, " WELLS+++");
        break;
      case LAYO:
        checkLayoutOrPage(WLDATA.NWELL > 0, [&] { WLLAYOUT(layer); });
        break;
      case PAGE: PLPAGE(); break;
      case HELP: checkHelp(HELP_CHECK_WELL); break;
      case LAYE: layerCommand(layer); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
