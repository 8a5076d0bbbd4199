// LINESINK-CHECK: the input values, end points and discharges of a range of line-sinks of one
// kind, and the conditions met at the control points of head, resistance and multi-resistance
// line-sinks.
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::lscheck;

namespace {

using namespace keywords::lscheck;

// Lists line-sinks of one kind in one layer and shows how well their conditions are met. RANG
// stores a range in the shared state g; DISC, ENDS and BVAL walk it through eachInRange, and LAYE
// fits it to the new layer. CONT copies the range into a restriction and calls LSCHECKCONTROL,
// which can also run unrestricted over all layers. The per-layer lists turn a position in the
// range into an element number, the index of the LSDATA arrays.
const MenuSpec kMenu{"check#linesink#", "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK-CHECK+++",
                     "+++ILLEGAL COMMAND IN LINESINK-CHECK++", kTable};

}  // namespace

namespace detail::lscheck {
// Outlives a visit to the menu. The range of RANG and the restriction of CONT are separate, so a
// later RANG does not change the restriction until CONT copies it again.
LsCheckState g;
}  // namespace detail::lscheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string e14(double v) { return fmtE(v, 14, 6); }
std::string e12(double v) { return fmtE(v, 12, 4); }

// The default takes MRES and any unknown number alike, so the kind must be checked beforehand, as
// countOf does.
const LsCount& countsOf(int kind) {
  const LsData& d = LSDATA;
  switch (kind) {
    case GIVEN: return d.LSNGIV;
    case HEAD: return d.LSNHEAD;
    case RESI: return d.LSNRES;
    default: return d.LSNMRES;
  }
}

// An entry [layer][i] is the element number j at position i, both counted from 1. Nothing is
// checked here; callers stay within countOf.
const LsList& listOf(int kind) {
  const LsData& d = LSDATA;
  switch (kind) {
    case GIVEN: return d.LSGIVLIST;
    case HEAD: return d.LSHEADLIST;
    case RESI: return d.LSRESLIST;
    default: return d.LSMRESLIST;
  }
}

// An impossible layer or kind counts as empty, so loops bounded by this count never reach the
// arrays.
int countOf(int layer, int kind) {
  if (layer < 1 || layer > MAXLSLAYERS || kind < GIVEN || kind > MRES) return 0;
  return countsOf(kind)[layer];
}

std::string label(int j) { return std::string(LSDATA.LSLABEL[j].view()); }

void banner(int layer, bool& rangeMessage) {
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "        Level=2  Routine=LINE-SINK CHECK///",
                 "<SUMMARY><RANGE>(TYPE,NR1)[NR2] TYPE=<GIVEN>/<HEAD>/<RESISTANCE>/<MRESISTANCE>",
                 "<LAYER>(NR)<CONTROL><ENDS><BVAL><DISCHARGE><LAYOUT><PAGE><HELP><RETURN>"});
}

// Calls each(i, J) for the positions of the range that exist in the layer now.
template <class Each>
void eachInRange(int layer, Each&& each) {
  // The range is clipped at each use because the lists may have changed since RANG: with 2 to 9
  // stored and 5 elements present, positions 2 to 5 are visited.
  const int last = checkClip(g.range.last, countOf(layer, g.range.kind));
  for (int i = g.range.first < 1 ? 1 : g.range.first; i <= last; ++i)
    each(i, listOf(g.range.kind)[layer][i]);
}

void discharges(int layer) {
  const LsData& d = LSDATA;
  eachInRange(layer, [&](int, int j) {
    // Ends at (0,0) and (30,40) give a length of 50; a strength of 0.2 then gives a discharge of
    // 10. The number printed is the element number j, whereas ENDS and BVAL print the position i.
    const float length = std::abs(d.LSZ2[j] - d.LSZ1[j]);
    writeLines(4, {"LAYER,NR,LEN,STR,Q" + fmtI(layer, 3) + fmtI(j, 3) + e13(length) +
                   e13(d.LSSIGMA[j]) + e13(d.LSSIGMA[j] * length) + " " + label(j)});
  });
}

void ends(int layer) {
  const LsData& d = LSDATA;
  writeLines(4, {"LAYER,EL.NR,     XS            YS           XE           YE       LABEL"});
  eachInRange(layer, [&](int i, int j) {
    writeLines(
        4, {" " + fmtI(layer, 3) + "    " + fmtI(i, 3) + " " + fmtEPlace(d.LSZ1[j].real(), 13, 5) +
            fmtEPlace(d.LSZ1[j].imag(), 13, 5) + fmtEPlace(d.LSZ2[j].real(), 13, 5) +
            fmtEPlace(d.LSZ2[j].imag(), 13, 5) + label(j)});
  });
}

void boundaryValues(int layer) {
  const LsData& d = LSDATA;
  eachInRange(layer, [&](int i, int j) {
    const std::string at = fmtI(layer, 3) + fmtI(i, 3);
    switch (g.range.kind) {
      case GIVEN:
        writeLines(4, {"LAYER,NR,STRENGTH [L^2/T] " + at + e13(d.LSSIGMA[j]) + " " + label(j)});
        break;
      case HEAD: writeLines(4, {"LAYER,NR,HEAD " + at + e14(d.LSHEAD[j]) + " " + label(j)}); break;
      case RESI:
        writeLines(4, {"LAYER,I,RESIST,HEAD " + at + e14(d.LSRES1[j]) + e14(d.LSHEAD[j]) + " " +
                           label(j),
                       "  WIDTH             " + std::string(6, ' ') + e14(d.LSWIDTH[j])});
        break;
      default:
        writeLines(4, {"LAYER,I,RESIST1,RES2  " + at + e14(d.LSRES1[j]) + e14(d.LSRES2[j]) + " " +
                           label(j),
                       "  SEP HEAD,HEAD,WIDTH " + std::string(6, ' ') + e14(d.LSSEPHEAD[j]) +
                           e14(d.LSHEAD[j]) + e14(d.LSWIDTH[j])});
    }
  });
}

// Here j is a position in the layer's list, not an element number: controlKind passes its i, the
// same count that RANG uses.
bool reported(int layer, int kind, int j) {
  if (!g.restricted) return true;
  return layer == g.restrictionLayer && kind == g.restriction.kind &&
         j >= g.restriction.first && j <= g.restriction.last;
}

// The terms of a resistance or multi-resistance line-sink's condition at its centre, as the
// solve takes them.
void resistanceRow(int layer, int kind, int j, const LsCentre& zc, const std::string& at) {
  const LsData& d = LSDATA;
  const double phi = lsPhiAt(layer, zc);
  const double h = lsPotToHead(layer, phi, zc);
  const float hx = d.LSHLIN[j];  // read before LSRESFACTOR may store h0 in its place
  const double phix = lsHeadToPot(layer, hx, zc);
  const float rho = LSRESFACTOR(layer, j, kind, 1);
  // The second resistance applies only when the computed head lies above the separation head: with
  // LSSEPHEAD 10, a head of 12 takes LSRES2, while 10 or less takes LSRES1.
  const float c = kind == MRES && d.LSSEPHEAD[j] < h ? d.LSRES2[j] : d.LSRES1[j];
  const float h0 = d.LSHEAD[j];
  // This is (h - h0) / c with the part (h - hx) / c replaced by (phi - phix) / rho. With phi -
  // phix = 5, rho = 20, hx = 12, h0 = 10 and c = 4 it is 0.25 + 0.5 = 0.75, which equals the
  // second term when h is 13.
  const double first = (phi - phix) / rho + (hx - h0) / c;
  const double second = (h - h0) / c;
  const double given = SPLEAKGIVEND(layer, layer, zc.z8, AQTOP(layer, zc.z8));
  // Strength is per unit length, so dividing by the width makes it a rate per area that can be
  // added to the given leakage: 0.6 over a width of 3 adds 0.2.
  const double leakage = given + d.LSSIGMA[j] / d.LSWIDTH[j];
  writeLines(4, {at + e12(first) + e12(second) + e12(leakage) + " " + label(j)});
}

// The control lines of the layer's line-sinks of one kind.
void controlKind(int layer, int kind) {
  const LsData& d = LSDATA;
  const int n = countOf(layer, kind);
  // Leaves before the headings, so an empty or excluded kind prints nothing at all.
  if (n < 1 || (g.restricted && kind != g.restriction.kind)) return;
  const std::string head = "NR    XCONTROL   YCONTROL  ";
  switch (kind) {
    case HEAD:
      writeLines(4, {"CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER " + fmtI(layer, 3),
                     head + "COMPUTED RFI SPECIFIED RFI   |ERROR|"});
      break;
    case RESI:
      writeLines(4, {"CONTROL: LINE-SINK RESISTANCE ELEMENTS IN LAYER " + fmtI(layer, 3),
                     head + "DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"});
      break;
    default:
      writeLines(4, {"CONTROL: LINE-SINK MULTI-RESISTANCE ELEMENTS IN LAYER " + fmtI(layer, 3),
                     head + "DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"});
  }
  for (int i = 1; i <= n; ++i) {
    if (!reported(layer, kind, i)) continue;
    const int j = listOf(kind)[layer][i];
    const LsCentre zc(j);
    // The control point to its spacing, as the solve takes it.
    const std::string at =
        fmtI(j, 3) + fmtEPlace(zc.z8.real(), 12, 4) + fmtEPlace(zc.z8.imag(), 12, 4);
    if (kind == HEAD) {
      // Rounded to float first, so that the error is the difference of the two heads as printed.
      const float computed = static_cast<float>(SPHEADD(layer, zc.z8));
      writeLines(4, {at + e12(computed) + e12(d.LSHEAD[j]) +
                     e12(std::fabs(computed - d.LSHEAD[j])) + " " + label(j)});
      continue;
    }
    resistanceRow(layer, kind, j, zc, at);
  }
}

// Unlike DISC, ENDS and BVAL, a missing range is reported at once instead of at the next banner.
// Given-strength line-sinks have no condition to compare, so that kind ends silently.
void control(int layer) {
  if (!g.range.set) {
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return;
  }
  if (g.range.kind == GIVEN) return;
  // Both must be stored before the call, which reads them as its filter.
  g.restriction = g.range;
  g.restrictionLayer = layer;
  LSCHECKCONTROL(2);
}

void layerCommand(int& layer) {
  // Reading into a copy that starts as the current layer means a missing number keeps the layer
  // and an unreadable one changes nothing.
  std::int32_t n = layer;
  GETINT(n, 2);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  layer = AQCHKLAYER(n);
  // A range of 3 to 8 becomes 3 to 5 in a layer with 5 elements, and stays so after moving on to a
  // larger layer. With only 2 elements it is no longer set, and RANG is needed again.
  checkFitRange(g.range, countOf(layer, g.range.kind));
}

}  // namespace

// Mode 0 lifts the restriction and 2 applies the stored one; any other value keeps whatever the
// last call left, since the switch lives in g.
void LSCHECKCONTROL(int mode) {
  if (mode == 0) g.restricted = false;
  if (mode == 2) g.restricted = true;
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    if (g.restricted && layer != g.restrictionLayer) continue;
    for (int kind : {HEAD, RESI, MRES}) controlKind(layer, kind);
  }
}

void LSCHECKSUMMARY() {
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    if (countOf(layer, GIVEN) + countOf(layer, HEAD) + countOf(layer, RESI) + countOf(layer, MRES) < 1)
      continue;
    writeLines(4, {"LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR " + fmtI(layer, 4)});
    writeLines(4, {"  WITH GIVEN STRENGTH                : " + fmtI(countOf(layer, GIVEN), 5)});
    writeLines(4, {"  WITH HEAD SPECIFIED                : " + fmtI(countOf(layer, HEAD), 5)});
    writeLines(4, {"  WITH RESISTANCE SPECIFIED          : " + fmtI(countOf(layer, RESI), 5)});
    writeLines(4, {"  WITH MULTI-RESISTANCE SPECIFIED    : " + fmtI(countOf(layer, MRES), 5)});
  }
  writeLines(4, {"MAXIMUM NUMBER OF LINE-SINKS         : " + fmtI(MAXLS, 5)});
}

void LINESINKCHECK() {
  // LAYE changes only this local copy, so each visit starts from the current layer again, while
  // the range in g carries over.
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: LSCHECKSUMMARY(); break;
      case CONT: control(layer); break;
      case DISC:
      case ENDS:
      case BVAL:
        if (!g.range.set)
          rangeMessage = true;
        else if (code == DISC)
          discharges(layer);
        else if (code == ENDS)
          ends(layer);
        else
          boundaryValues(layer);
        break;
      case RANG:
        checkRangeByKind(g.range, kKindTable, layer, countOf, " LINESINKS+++");
        break;
      case LAYO:
        checkLayoutOrPage(LSDATA.NLS > 0, [&] { LSLAYOUT(layer); });
        break;
      case PAGE: PLPAGE(); break;
      case HELP: checkHelp(HELP_CHECK_LINESINK); break;
      case LAYE: layerCommand(layer); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
