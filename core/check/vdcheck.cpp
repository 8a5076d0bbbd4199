// VARDENS-CHECK: the density points of a layer against the fitted density, the family summary,
// head and potential of a point with the density correction, the specific discharge, and the
// elevation of a streamline across a change of aquifer properties.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/vardens.h"
#include "core/vardens/vdjump.h"

namespace core {

using namespace detail::vdcheck;

namespace {

using namespace keywords::vdcheck;

// Runs the variable-density check menu: it lists measured against fitted densities, converts
// between head and potential, and prints the discharge at a point or the elevation of a streamline
// after a jump in properties. What outlives a command is kept in g: the range that RANG sets and
// CONT uses, the point shared by POTH, HTPO and SDIS, and the last head and potential. Each
// conversion stores its result where the opposite one looks for its starting value. RANG, CONT and
// SJUM work in the menu's layer, which LAYE changes, while the point commands find the layer from
// the elevation.
const MenuSpec kMenu{"check#vdens#", "+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++",
                     "+++ILLEGAL COMMAND IN VARDENS-CHECK++", kTable};

}  // namespace

namespace detail::vdcheck {
VdCheckState g;
}  // namespace detail::vdcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }
std::string blanks(int n) { return std::string(n, ' '); }
// Rounds to single precision and widens again, so a D field shows the digits that a float would
// hold.
double single(double v) { return static_cast<float>(v); }

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "   Level=2    Routine=VARDENS CHECK     ///",
                 "<SUMMARY><LAYER>(NR)<RANGE>(DATAPT1,DATAPT2)<CONTROL><RETURN>",
                 "<HELP><HTPO>(X,Y,Z,HEAD)<POTH>(X,Y,Z,POTENTIAL)"});
}

void summary() {
  const VdData& d = VDDATA;
  const int active = VDNACTIVEALL();
  // The room is the active points plus the slots not yet taken. With MAXVDPT at 500, NVDPT at 120
  // and 100 active points it prints 100 + 500 - 120 = 480, so the 20 inactive ones are not counted
  // as room.
  writeLines(4, {"TOTAL   NUMBER OF DATA POINTS                : " + fmtI(active, 6),
                 "MAXIMUM NUMBER OF DATA POINTS                : " +
                     fmtI(active + MAXVDPT - d.NVDPT, 6)});
  for (int k = 1; k <= AQGETNLAYERS(); ++k)
    writeLines(4, {"LAYER NUMBER                             : " + blanks(3) + fmtI(k, 3),
                   "SCALE FACTOR OF HORIZONTAL COORDINATES   : " + blanks(3) + e13(d.VDHSCALE[k]),
                   "DELTA                                    : " + blanks(3) + e13(d.VDDELTA[k]),
                   "NUMBER OF DATA POINTS                    : " + fmtI(VDNACTIVE(k), 6)});
}

// Gives 0 for a layer outside the table, which keeps the index into NVDLAY within bounds and lets
// callers treat such a layer as empty.
int pointsIn(int layer) { return layer >= 1 && layer <= MAXVDLAY ? VDDATA.NVDLAY[layer] : 0; }

void range(int layer) {
  // Starts from the stored range, so an end address left out keeps its last value. g itself is
  // written only after the numbers have been read without error.
  std::int32_t first = g.first, last = g.last;
  GETINT(first, 2);
  if (tokenPresent(3)) GETINT(last, 3);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  if (first < 1) first = 1;  // points count from 1
  const int n = pointsIn(layer);
  // A start beyond the last point is reported and pulled back to it: with 5 points, a start of 8
  // becomes 5.
  if (n < first) {
    writeLines(3, {"+++STARTING ADDRESS (=" + fmtI(first, 4) + ") OUT OF RANGE; THERE ARE " +
                   fmtI(n, 4) + " MEASUREMENTS+++"});
    first = n;
    // Only an empty layer gets here with 0. The range is then marked as not set, and CONT goes
    // back to taking all the points of its layer.
    if (first == 0) {
      g.first = first;
      g.set = false;
      return;
    }
  }
  if (n < last) {
    writeLines(3, {"+++END ADDRESS (=" + fmtI(last, 4) + " OUT OF RANGE; THERE ARE " + fmtI(n, 4) +
                   " MEASUREMENTS+++"});
    last = n;
  }
  g.first = first;
  g.last = last;
  g.set = true;
}

// Without a range all the points of the layer are listed, and an empty layer gets a message. With
// a range set the limits are fitted to the present count, and when nothing is left between them
// only the heading appears.
void control(int layer) {
  const VdData& d = VDDATA;
  const int n = pointsIn(layer);
  int first = 1, last = n;
  if (!g.set) {
    if (n == 0) {
      writeLines(3, {"+++THERE ARE NO MEASUREMENTS IN LAYER " + fmtI(layer, 4) + " +++"});
      return;
    }
  } else {
    first = g.first < 1 ? 1 : g.first;
    last = checkClip(g.last, n);  // the layer may hold fewer points than when RANG ran
  }
  writeLines(4, {"VARDENS-CONTROL:",
                 "     X            Y            Z           DENSITY  MEASURED DENS."});
  for (int j = first; j <= last; ++j) {
    // IVDPT turns the position j in the layer's list into the index p of the point arrays, which
    // all layers share.
    const int p = d.IVDPT[layer][j];
    // Points with an odd flag are left out. Comparing with 0 also catches negative odd flags,
    // because -1 % 2 is -1 in C++.
    if (d.IVDFLAG[p] % 2 != 0) continue;
    // The last two columns are the pair to compare: the fitted density computed at the point and
    // the measured one.
    writeLines(4, {d13(d.VDX[p]) + d13(d.VDY[p]) + d13(d.VDZ[p]) +
                   d13(VDDENSITY(layer, d.VDX[p], d.VDY[p], d.VDZ[p])) + d13(d.VDDENS[p])});
  }
}

// x, y, z from tokens 2 to 4 (a missing one keeps its value) and the layer that holds the point;
// below 1 (above the top, below the base, or in a separating bed) no layer's tables apply. False,
// with the parameter flags and the point kept, when x or y passes the coordinate bound or z the
// bound of elevations (the sums would overflow there).
bool readPoint(int& layer) {
  double x = g.x, y = g.y, z = g.z;
  GETDBLE(x, 2);
  GETDBLE(y, 3);
  GETDBLE(z, 4);
  // The tests work on the local copies, so a refused number leaves the whole stored point as it
  // was.
  if (refuseBeyond(x, kMaxCoordinate) || refuseBeyond(y, kMaxCoordinate) ||
      refuseBeyond(z, kMaxLevel)) {
    setParamError();
    return false;
  }
  g.x = x;
  g.y = y;
  g.z = z;
  // Only the search for the layer uses single precision; the stored point stays double for the
  // calculations.
  layer = AQFINDLAYER(static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.z));
  return true;
}

// POTH (toHead) and HTPO: head from potential, potential from head, with the aquifer there.
void convert(bool toHead) {
  int layer = 0;
  if (!readPoint(layer)) return;
  // The value last stored, typed or computed by the opposite command, is the starting value when
  // token 5 is read.
  double value = toHead ? g.potential : g.head;
  GETDBLE(value, 5);
  // Only a head is held to the bound for elevations. When it is refused the new point has already
  // been stored, but the old head stays.
  if (!toHead && refuseBeyond(value, kMaxLevel)) {
    setParamError();
    return;
  }
  (toHead ? g.potential : g.head) = value;
  // POTH shows x and y rounded to single precision and HTPO shows them in full, while z is rounded
  // for both. The conversion below uses the unrounded values in either case.
  const std::string x = toHead ? d13(single(g.x)) : d13(g.x);
  const std::string y = toHead ? d13(single(g.y)) : d13(g.y);
  const std::string first = "LAYER, X,Y,Z        : " + fmtI(layer, 4) + "  " + x + y + d13(single(g.z));
  // Outside the aquifers only the position is printed. The typed value has been stored by now, but
  // nothing is converted.
  if (layer < 1) {
    writeLines(4, {first});
    return;
  }
  double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
  // Has to precede the conversion, which takes k, H and base from here; the porosity is not used
  // further.
  AQPROPERTIES(layer, cdouble(g.x, g.y), k, H, base, porosity);
  if (toHead)
    g.head = VDHEADFROMPOT(layer, g.x, g.y, g.z, g.potential, k, H, base);
  else
    g.potential = VDPOTFROMHEAD(layer, g.x, g.y, g.z, g.head, k, H, base);
  writeLines(4, {first, "HEAD    , POTENTIAL : " + blanks(6) + d13(g.head) + d13(g.potential)});
}

void discharge() {
  int layer = 0;
  if (!readPoint(layer)) return;
  const std::string first =
      "LAYER, X ,Y ,Z      : " + fmtI(layer, 4) + "  " + d13(g.x) + d13(g.y) + d13(g.z);
  if (layer < 1) {
    writeLines(4, {first});
    return;
  }
  double qx = 0.0, qy = 0.0, qz = 0.0;
  VDDISCH3D(layer, g.x, g.y, g.z, qx, qy, qz);
  writeLines(4, {first, "       QX,QY,QZ     : " + blanks(4) + d13(qx) + d13(qy) + d13(qz)});
}

void jump(int layer) {
  float v[10] = {};
  // Tokens 2 to 11 hold x, y, z, the angle, then kappa, base and top of the inner side and the
  // same three of the outer side. They are all read afresh, as nothing is kept from an earlier
  // SJUM.
  for (int i = 0; i < 10; ++i) GETREAL(v[i], i + 2);
  if (isTrue(PARSERSTATE.LILLEGAL) || isTrue(PARSERSTATE.LMISSING)) return;
  const float x = v[0], y = v[1], z = v[2];
  const float kappaIn = v[4], baseIn = v[5], topIn = v[6];
  const float kappaOut = v[7], baseOut = v[8], topOut = v[9];
  // Written as a negated "greater than" so that equal levels are refused, and so is a comparison
  // with a value that is not a number.
  if (!(topIn > baseIn) || !(topOut > baseOut)) {  // a side needs a thickness
    PARSERSTATE.LMISSING = LTRUE;
    PARSERSTATE.LILLEGAL = LTRUE;
    return;
  }
  // The angle is typed in degrees and handed on as a cosine and sine; 90 becomes about 1.5708
  // radians.
  const float angle = v[3] * 3.1415927f / 180.0f;
  float zout = 0.0f;
  LOGICAL turnsBack = LFALSE, noRoot = LFALSE;
  // Each side is passed as base and thickness, not base and top: a base of 10 and a top of 30 go
  // in as 10 and 20.
  VDJUMPR4(layer, x, y, z, x, y, zout, std::cos(angle), std::sin(angle), kappaIn, kappaOut, baseIn,
           topIn - baseIn, baseOut, topOut - baseOut, turnsBack, noRoot);
  if (isTrue(turnsBack)) writeLines(4, {" STREAMLINE TURNS BACK ON ITSELF "});
  if (isTrue(noRoot)) writeLines(4, {" COULD NOT FIND A ROOT; STREAMLINE TERMINATES "});
  writeLines(4, {"X,Y,ZIN,ZOUT           : " + fmtEPlace(x, 13, 5) + fmtEPlace(y, 13, 5) + e13(z) +
                     e13(zout),
                 "KAPPAIN ,BASEIN ,TOPIN : " + e13(kappaIn) + e13(baseIn) + e13(topIn),
                 "KAPPAOUT,BASEOUT,TOPOUT: " + e13(kappaOut) + e13(baseOut) + e13(topOut)});
}

}  // namespace

void VARDENSCHECK() {
  int layer = GETCURLAYER();
  // Both lambdas hold layer by reference, so the banner shows the new number once LAYE has changed
  // it.
  runCheck(kMenu, [&] { banner(layer); }, [&](int code) {
    switch (code) {
      case SUMM: summary(); break;
      case LAYE: layer = moduleLayerCommand(layer); break;
      case RANG: range(layer); break;
      case CONT: control(layer); break;
      case POTH: convert(true); break;
      case HTPO: convert(false); break;
      case SDIS: discharge(); break;
      case SJUM: jump(layer); break;
      case HELP: checkHelp(HELP_CHECK_VARDENS); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
