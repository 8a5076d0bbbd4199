#include "core/elements/doublets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/elements/module_state.h"
#include "core/elements/superposition.h"
#include "core/numerics/chebyshev.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/printkey.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::doublets;

constinit DbData DBDATA;
constinit DbArrays DBARRAYS{};

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool validIndex(int i) { return i >= 1 && i <= DBDATA.NDB && i <= MAXDB; }

}  // namespace

namespace detail::doublets {
// Slots 1..g_slotsUsed may differ from a reset's slot in their table fields (all of them at
// start, when the control points are 0 rather than 2), slots 1..g_coefsUsed in their
// coefficients: a stored slot starts cleared, and coefficients are written by the preparation,
// the expansion after a solve or a test, and solution files.
int g_slotsUsed = MAXDB;
int g_coefsUsed = 0;

void clearSlot(int i) {
  DbArrays& a = DBARRAYS;
  for (int k = 0; k <= MAXDBORDER; ++k) a.DBA[i][k] = a.DBP[i][k] = 0.0;
  for (int k = 0; k < MAXDBORDER; ++k) a.DBQ[i][k] = 0.0;
  for (int l = 0; l <= MAXDBFAR; ++l) a.DBC[i][l] = 0.0;
  a.DBREADY[i] = LFALSE;
}
}  // namespace detail::doublets

namespace {

// Length of the segment in extended precision.
double segmentLength(const cdouble& z1, const cdouble& z2) {
  const long double dx = static_cast<long double>(z2.real()) - z1.real();
  const long double dy = static_cast<long double>(z2.imag()) - z1.imag();
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

// The logarithm point of the near field: Z, or Z + 4i tol within tol of an end point.
cdouble endShift(const cdouble& Z, double tol) {
  if (std::fabs(Z.imag()) <= tol &&
      (std::fabs(Z.real() - 1.0) < tol || std::fabs(Z.real() + 1.0) < tol))
    return {Z.real(), Z.imag() + 4.0 * tol};
  return Z;
}

// ln((Z - 1)/(Z + 1)). On the element itself (Im Z a zero of either sign) the value of the left
// side, as the aquifer counts a point on a polygon side inside the polygon.
cdouble logRatio(const cdouble& Z) {
  if (Z.imag() == 0.0 && std::fabs(Z.real()) < 1.0)
    return {std::log((1.0 - Z.real()) / (1.0 + Z.real())), std::numbers::pi};
  return std::log((Z - 1.0) / (Z + 1.0));
}

bool farField(const cdouble& Z) {
  const double R = DBDATA.DBFARR;
  return std::norm(Z) > R * R;
}

// Stored far-field terms at Z (|Z| > R): at most the 200 stored, none when the count is not
// positive.
int storedFarTerms(const cdouble& Z) { return std::min(dbFarTerms(std::norm(Z)), MAXDBFAR); }

// The far-field series F of doublet i at Z (|Z| > R).
cdouble farIntegral(int i, const cdouble& Z) {
  const int n = storedFarTerms(Z);
  if (n < 1) return {};
  const cdouble w = 1.0 / Z;
  cdouble s;
  CPOLYRC(s, n, &DBARRAYS.DBC[i][1], w);
  return w * s;
}

// The near-field F of doublet i at Z with the logarithm L.
cdouble nearIntegralLog(int i, const cdouble& Z, const cdouble& L) {
  const DbArrays& a = DBARRAYS;
  const int m = DBDATA.DBORDER[i];
  cdouble p, q;
  CPOLYRC(p, m, &a.DBP[i][1], Z);
  if (m > 1) CPOLYRC(q, m - 1, &a.DBQ[i][1], Z);
  return p * L + q;
}

// The near-field F of doublet i at Z, the logarithm taken at Zlog.
cdouble nearIntegral(int i, const cdouble& Z, const cdouble& Zlog) {
  return nearIntegralLog(i, Z, logRatio(Zlog));
}

// The line integral F of doublet i at Z (steps 1 to 3 of the potential); a point within the
// tolerance of an end takes the logarithm a little off the line.
cdouble lineIntegral(int i, const cdouble& Z) {
  return farField(Z) ? farIntegral(i, Z) : nearIntegral(i, Z, endShift(Z, DBDATA.DBTOL));
}

cdouble farDerivative(int i, const cdouble& Z) {
  const int n = storedFarTerms(Z);
  if (n < 1) return {};
  cdouble d;
  CINVSERRCDER(d, n, &DBARRAYS.DBC[i][1], Z);
  return d;
}

// dF/dZ near doublet i at Z, the logarithm L and its derivative taken at Zlog.
cdouble nearDerivativeLog(int i, const cdouble& Z, const cdouble& Zlog, const cdouble& L) {
  const DbArrays& a = DBARRAYS;
  const int m = DBDATA.DBORDER[i];
  cdouble p, dp, dq;
  CPOLYRC(p, m, &a.DBP[i][1], Z);
  CPOLYRCDER(dp, m, &a.DBP[i][1], Z);
  if (m > 1) CPOLYRCDER(dq, m - 1, &a.DBQ[i][1], Z);
  return dp * L + p * (1.0 / (Zlog - 1.0) - 1.0 / (Zlog + 1.0)) + dq;
}

cdouble nearDerivative(int i, const cdouble& Z, const cdouble& Zlog) {
  return nearDerivativeLog(i, Z, Zlog, logRatio(Zlog));
}

// dF/dZ of doublet i at Z, with the end shift of lineIntegral.
cdouble lineDerivative(int i, const cdouble& Z) {
  return farField(Z) ? farDerivative(i, Z) : nearDerivative(i, Z, endShift(Z, DBDATA.DBTOL));
}

cdouble local(int i, const cdouble& z) {
  cdouble Z;
  CMAPLOC(Z, z, DBDATA.DBZ1[i], DBDATA.DBZ2[i]);
  return Z;
}

// Half-width, in local units, of the square about each end within which a point counts as the
// vertex itself: at least the aquifer's tolerance, which puts such a point inside every polygon
// with a node there.
double vertexZone() { return std::max(DBDATA.DBTOL, AQDATA.AQTOL); }

bool inEndZone(const cdouble& Z, double zone) {
  return std::fabs(Z.imag()) <= zone && std::fabs(std::fabs(Z.real()) - 1.0) <= zone;
}

// A point the aquifer takes as a property polygon's node at the end of doublet i near z (local
// Z): its reach there is relative to the polygon's sides, and the doublet may be a short piece
// of a longer side (cut where another polygon's node lies on it), whose own end zone is smaller.
// Such a point is the vertex too, or its properties and potential would belong to two sides.
// longest: aqLongestNodeReach of the layer.
bool inNodeReach(int layer, const cdouble& z, int i, const cdouble& Z, double longest) {
  const cdouble& v = Z.real() > 0.0 ? DBDATA.DBZ2[i] : DBDATA.DBZ1[i];
  const double r2 = std::norm(z - v);
  if (!(r2 <= longest * longest)) return false;
  const double reach = aqNodeReach(layer, v);
  return r2 <= reach * reach;
}

// A point in the end zone of a doublet: the vertex v there, the world direction d of the limit
// the doublets through v are taken in, and how far out along d their discharge is taken. The
// doublets through v divide its surroundings into sectors (at most kMaxRays): their bisectors
// and widths.
constexpr int kMaxRays = 64;
struct Vertex {
  cdouble v, d;
  double probe = 0.0;
  int sectors = 0;
  cdouble bisector[kMaxRays];
  double width[kMaxRays];
};

// Where doublet i passes v: -1 or +1 at an end (within the zone), 0 along its inside, 2 not at v.
int passage(int i, const cdouble& v, double zone) {
  const cdouble Zv = local(i, v);
  if (!(std::fabs(Zv.imag()) <= zone) || !(std::fabs(Zv.real()) <= 1.0 + zone)) return 2;
  if (std::fabs(Zv.real() - 1.0) <= zone) return 1;
  if (std::fabs(Zv.real() + 1.0) <= zone) return -1;
  return 0;
}

// The vertex at the end of doublet i near z. The limit is taken along the bisector of the sector
// whose aquifer properties (innermost property polygon, probed just outside the zone) are those
// the head at z is found with, so potential and properties belong to one side. No sector
// matches: the widest.
Vertex vertexNear(int layer, const cdouble& z, int i, double zone) {
  const DbData& d = DBDATA;
  Vertex vx;
  vx.v = local(i, z).real() > 0.0 ? d.DBZ2[i] : d.DBZ1[i];
  double rays[kMaxRays];
  int n = 0;
  double longest = 0.0;
  for (int j = 1; j <= d.NDB; ++j) {
    if (d.DBLAYER[j] != layer) continue;
    const int at = passage(j, vx.v, zone);
    if (at == 2) continue;
    const cdouble u = d.DBZ2[j] - d.DBZ1[j];
    longest = std::max(longest, d.DBLEN[j]);
    if (at != 1 && n < kMaxRays) rays[n++] = std::arg(u);   // towards z2
    if (at != -1 && n < kMaxRays) rays[n++] = std::arg(-u);  // towards z1
  }
  std::sort(rays, rays + n);
  vx.probe = 2.0 * std::max(zone * longest, aqNodeReach(layer, vx.v));
  const int target = aqInnermostPoly(layer, z);
  double bestWidth = -1.0, bestMatch = -1.0;
  for (int k = 0; k < n; ++k) {
    const double from = rays[k];
    const double width = (k + 1 < n ? rays[k + 1] : rays[0] + 2.0 * std::numbers::pi) - from;
    if (!(width > 1e-12)) continue;
    const cdouble dir = std::polar(1.0, from + width / 2.0);
    vx.bisector[vx.sectors] = dir;
    vx.width[vx.sectors++] = width;
    if (width > bestWidth) {
      bestWidth = width;
      if (bestMatch < 0.0) vx.d = dir;
    }
    if (width > bestMatch && aqInnermostPoly(layer, vx.v + vx.probe * dir) == target) {
      bestMatch = width;
      vx.d = dir;
    }
  }
  if (bestWidth < 0.0) vx.d = 1.0;  // no sector: a lone point, any direction
  return vx;
}

// The line integral F of doublet i in the limit at v along the world direction d, where v is
// an end (at = -1, +1) or on the element (at = 0): the polynomials at v, the logarithm a step
// along d.
cdouble limitIntegral(int i, const cdouble& v, const cdouble& dir, int at) {
  const DbArrays& a = DBARRAYS;
  const DbData& d = DBDATA;
  const int m = d.DBORDER[i];
  const cdouble Zv = at == 0 ? cdouble(local(i, v).real(), 0.0) : cdouble(at, 0.0);
  const cdouble u = d.DBZ2[i] - d.DBZ1[i];
  const cdouble step = 1e-9 * dir * std::conj(u) / std::abs(u);
  const cdouble Zs = Zv + step;
  cdouble p, q;
  CPOLYRC(p, m, &a.DBP[i][1], Zv);
  if (m > 1) CPOLYRC(q, m - 1, &a.DBQ[i][1], Zv);
  return p * std::log((Zs - 1.0) / (Zs + 1.0)) + q;
}

// DBOMEGA at z in the end zone of a doublet, the doublets through the vertex in their limit
// along dir, the others at z.
cdouble omegaAlong(int layer, const cdouble& z, const Vertex& vx, const cdouble& dir,
                   double zone) {
  const DbData& d = DBDATA;
  cdouble sum;
  for (int j = 1; j <= d.NDB; ++j) {
    if (d.DBLAYER[j] != layer) continue;
    const int at = passage(j, vx.v, zone);
    const cdouble F = at == 2 ? lineIntegral(j, local(j, z)) : limitIntegral(j, vx.v, dir, at);
    sum += cdouble(F.imag(), -F.real()) / kTwoPi;
  }
  return sum;
}

bool g_vertexRest = false;  // written by vertexOmega while it sums the other families

// DBOMEGA at a point in the end zone of doublet i. The heads round a vertex change with the
// direction, and jump where the sides of polygons meet; the head there is their mean on a small
// circle: the mean of the heads along the sectors' bisectors weighted by the sectors' widths
// (exact where the layer is confined: the potential changes linearly with the angle in a
// sector). The point is the vertex: that mean is taken with every term at v (the doublets
// through v hold their limit there, so terms taken at z would give the head a slope of their
// own, which the change of those doublets cancels outside the zone: 0.35 m a metre at a node
// where two pieces of a polygon meet its outline, a step of 0.5 mm at the zone's edge). The
// doublets give the potential that yields that head at z with the properties at z; the stream
// function is that of the limit along the sector of those properties.
cdouble vertexOmega(int layer, const cdouble& z, int i, double zone) {
  const Vertex vx = vertexNear(layer, z, i, zone);
  const cdouble own = omegaAlong(layer, z, vx, vx.d, zone);
  if (g_vertexRest || vx.sectors < 2 || isTrue(LFVDACTIVE(layer))) return own;
  // The rest of the potential at z and at v: every family but the doublets and the polygon
  // constants.
  g_vertexRest = true;
  const double total = SPOMEGAD(layer, z).real();
  const double totalAtV = SPOMEGAD(layer, vx.v).real();
  cdouble ownAtV;
  DBOMEGA(layer, vx.v, ownAtV);
  g_vertexRest = false;
  cdouble constants, constantsAtV;
  AQOMEGA(constants, layer, z);
  AQOMEGA(constantsAtV, layer, vx.v);
  const double rest = total - own.real() - constants.real();
  const double restAtV = totalAtV - ownAtV.real() - constantsAtV.real();
  double mean = 0.0;
  for (int s = 0; s < vx.sectors; ++s) {
    const cdouble probe = vx.v + vx.probe * vx.bisector[s];
    double k, H, b, por;
    AQPROPERTIES(layer, probe, k, H, b, por);
    cdouble c;
    AQOMEGA(c, layer, probe);
    const double pot =
        restAtV + omegaAlong(layer, vx.v, vx, vx.bisector[s], zone).real() + c.real();
    mean += vx.width[s] * AQPOTTOHEADKHB(pot, k, H, b);
  }
  mean /= 2.0 * std::numbers::pi;
  double k, H, b, por;
  AQPROPERTIES(layer, z, k, H, b, por);
  return {AQHEADTOPOTKHB(mean, k, H, b) - rest - constants.real(), own.imag()};
}

// Discharge -dOmega/dz from dF/dZ.
cdouble dischargeOf(int i, const cdouble& dF) {
  const cdouble dz = DBDATA.DBZ2[i] - DBDATA.DBZ1[i];
  return -(2.0 / dz) * dF / cdouble(0.0, kTwoPi);
}

// DBDISCH at a point in the end zone of doublet i: the doublets through the vertex just out of
// the zone along the limit's direction (the discharge at the vertex itself is unbounded where
// the jumps of the doublets meeting there differ), the others at z.
cdouble vertexDisch(int layer, const cdouble& z, int i, double zone) {
  const DbData& d = DBDATA;
  const Vertex vx = vertexNear(layer, z, i, zone);
  const cdouble beside = vx.v + vx.probe * vx.d;
  cdouble sum;
  for (int j = 1; j <= d.NDB; ++j) {
    if (d.DBLAYER[j] != layer) continue;
    const bool through = passage(j, vx.v, zone) != 2;
    sum += dischargeOf(j, lineDerivative(j, local(j, through ? beside : z)));
  }
  return sum;
}

// A point within the zone of doublet i's line, between its end zones, lies on a side of the
// property polygons along it (several polygons share it when they meet there), and the aquifer
// gives it the properties of one of them. The doublet is then taken from that polygon's side:
// its left (+1) or right (-1), as probes just off the line find that polygon; 0 when they do not
// tell, and the point keeps its own side (the left one exactly on the line).
int lineSide(int layer, const cdouble& z, int i, double zone, int& target) {
  const DbData& d = DBDATA;
  if (target < 0) target = aqInnermostPoly(layer, z);
  const cdouble u = d.DBZ2[i] - d.DBZ1[i];
  const cdouble off = cdouble(0.0, 4.0 * zone) * u;  // eight zones out in local units
  const bool left = aqInnermostPoly(layer, z + off) == target;
  const bool right = aqInnermostPoly(layer, z - off) == target;
  return left == right ? 0 : left ? 1 : -1;
}

// The logarithm of the near field in the limit on side s of the line (Z within the zone of it).
cdouble sideLog(const cdouble& Z, int s) {
  const double x = Z.real();
  return {std::log(std::fabs((1.0 - x) / (1.0 + x))), s * std::numbers::pi};
}

bool onLine(const cdouble& Z, double zone) {
  return std::fabs(Z.imag()) <= zone && std::fabs(Z.real()) < 1.0;
}

// The near-field F of doublet i at a point z on its line (onLine): from the side lineSide gives.
// The own doublet of a control point (g_ownDoublet) keeps the point's side: its potential there
// is taken out again, on the same side.
int g_ownDoublet = 0;  // written by DBPHICTRL; read by the kernels

bool otherSide(const cdouble& Z, int s) {
  return (s > 0 && Z.imag() < 0.0) || (s < 0 && !(Z.imag() < 0.0));
}

cdouble lineIntegralOn(int layer, const cdouble& z, int i, const cdouble& Z, double zone,
                       int& target) {
  if (i != g_ownDoublet) {
    const int s = lineSide(layer, z, i, zone, target);
    if (s != 0 && otherSide(Z, s)) return nearIntegralLog(i, Z, sideLog(Z, s));
  }
  return nearIntegral(i, Z, Z);
}

cdouble lineDerivativeOn(int layer, const cdouble& z, int i, const cdouble& Z, double zone,
                         int& target) {
  if (i != g_ownDoublet) {
    const int s = lineSide(layer, z, i, zone, target);
    if (s != 0 && otherSide(Z, s)) return nearDerivativeLog(i, Z, Z, sideLog(Z, s));
  }
  return nearDerivative(i, Z, Z);
}

// The far-field term count of the unit-term kernels (their tables hold 1050 terms).
int unitFarTerms(const cdouble& Z) {
  return farField(Z) ? std::max(0, dbFarTerms(std::norm(Z))) : 0;
}

void ensureTables(int m) {
  for (int k = 1; k <= m; ++k) {
    int nfar = MAXDBFAR;
    CHEBTABLES(k, nfar);
  }
}

}  // namespace

int dbFarTerms(double r2) {
  const DbData& d = DBDATA;
  const double R2 = d.DBFARR * d.DBFARR;
  const double n = d.DBMINTERMS + d.DBTERMS * (R2 - 1.0) / (r2 - 1.0);
  if (!(n < 1e9)) return 1000000000;
  if (!(n > -1e9)) return -1000000000;
  return static_cast<int>(n);
}

void dbLimitMessage() {
  writeLines(3, {"+++max.number of elements, " + fmtI(MAXDB, 6) + " exceeded+++"});
}

int dbStore(int layer, const cdouble& z1, const cdouble& z2, int order, int overspec,
            int ncontrol) {
  DbData& d = DBDATA;
  if (d.NDB >= MAXDB) {
    dbLimitMessage();
    return 0;
  }
  if (layer < 1 || layer > MAXDBLAYERS || order < 1 || order > MAXDBORDER || ncontrol < order ||
      ncontrol > MAXDBCP || z1 == z2) {
    writeLines(3, {"+++ILLEGAL DOUBLET: LAYER" + fmtI(layer, 4) + " ORDER" + fmtI(order, 4) +
                   " CONTROL POINTS" + fmtI(ncontrol, 4) + "; NOT STORED+++"});
    return 0;
  }
  const int i = ++d.NDB;
  g_slotsUsed = std::max(g_slotsUsed, i);
  slotStored(i);
  d.DBZ1[i] = z1;
  d.DBZ2[i] = z2;
  d.DBLEN[i] = segmentLength(z1, z2);
  d.DBORDER[i] = order;
  d.DBOVER[i] = overspec;
  d.DBNCP[i] = ncontrol;
  d.DBLAYER[i] = layer;
  d.DBAUTO[i] = LFALSE;
  clearSlot(i);
  return i;
}

// GUI accessors.

void DBPUT(int layer, const cdouble& z1, const cdouble& z2, int order, int overspec) {
  dbStore(layer, z1, z2, order, overspec, order * overspec);
}

void DBGET(int i, int& layer, cdouble& z1, cdouble& z2, int& order, int& overspec) {
  const DbData& d = DBDATA;
  if (!validIndex(i)) {
    layer = order = overspec = 0;
    z1 = z2 = {};
    return;
  }
  layer = d.DBLAYER[i];
  z1 = d.DBZ1[i];
  z2 = d.DBZ2[i];
  order = d.DBORDER[i];
  overspec = d.DBOVER[i];
}

int DBGETNUMBER() { return DBDATA.NDB; }

LOGICAL LFDBCHANGED() { return DBDATA.LDBCHANGED; }

void DBSETCHANGED(LOGICAL flag) {
  DBDATA.LDBCHANGED = flag;
  DBDATA.NDBCHANGED = DBDATA.NDB;
}

void DBRESETGUI() {
  DbData& d = DBDATA;
  const int used = std::clamp(std::max(g_slotsUsed, d.NDB), 0, MAXDB);
  d.NDB = 0;
  for (int l = 0; l <= MAXDBLAYERS; ++l) d.NDBLAYER[l] = 0;
  for (int i = 1; i <= used; ++i) {
    d.DBNCP[i] = 2;
    d.DBAUTO[i] = LFALSE;
  }
  for (int i = 1; i <= g_coefsUsed; ++i) clearSlot(i);
  g_slotsUsed = g_coefsUsed = 0;  // every slot is as a reset leaves it
}

void dbSlotsUsed(int n) {
  g_slotsUsed = std::clamp(std::max(g_slotsUsed, n), 0, MAXDB);
  g_coefsUsed = std::clamp(std::max(g_coefsUsed, n), 0, MAXDB);
}

void DBCOUNTLAYER() {
  DbData& d = DBDATA;
  const int n = std::clamp(AQGETNLAYERS(), 0, MAXDBLAYERS);
  for (int l = 1; l <= n; ++l) d.NDBLAYER[l] = 0;
  for (int i = 1; i <= d.NDB; ++i) {
    const int l = d.DBLAYER[i];
    if (l >= 1 && l <= MAXDBLAYERS) ++d.NDBLAYER[l];
  }
}

// Kernels.

// A point in the end zone of a doublet is taken as the vertex there (vertexOmega, vertexDisch):
// the sum starts again on that path, which ordinary points never take.
void DBOMEGA(int layer, const cdouble& z, cdouble& out) {
  const DbData& d = DBDATA;
  const double zone = vertexZone(), reach = aqLongestNodeReach(layer);
  int target = -1;  // the property polygon at z, found when a point on a line needs it
  cdouble sum;
  for (int i = 1; i <= d.NDB; ++i) {
    if (d.DBLAYER[i] != layer) continue;
    const cdouble Z = local(i, z);
    cdouble F;
    if (farField(Z)) {
      F = farIntegral(i, Z);
    } else if (inEndZone(Z, zone) || inNodeReach(layer, z, i, Z, reach)) {
      out = vertexOmega(layer, z, i, zone);
      return;
    } else if (onLine(Z, zone)) {
      F = lineIntegralOn(layer, z, i, Z, zone, target);
    } else {
      F = nearIntegral(i, Z, Z);
    }
    sum += cdouble(F.imag(), -F.real()) / kTwoPi;
  }
  out = sum;
}

void DBDISCH(int layer, const cdouble& z, cdouble& out) {
  const DbData& d = DBDATA;
  const double zone = vertexZone(), reach = aqLongestNodeReach(layer);
  int target = -1;
  cdouble sum;
  for (int i = 1; i <= d.NDB; ++i) {
    if (d.DBLAYER[i] != layer) continue;
    const cdouble Z = local(i, z);
    cdouble dF;
    if (farField(Z)) {
      dF = farDerivative(i, Z);
    } else if (inEndZone(Z, zone) || inNodeReach(layer, z, i, Z, reach)) {
      out = vertexDisch(layer, z, i, zone);
      return;
    } else if (onLine(Z, zone)) {
      dF = lineDerivativeOn(layer, z, i, Z, zone, target);
    } else {
      dF = nearDerivative(i, Z, Z);
    }
    sum += dischargeOf(i, dF);
  }
  out = sum;
}

double DBSTRENGTH(int i, const cdouble& z) {
  if (!validIndex(i)) return 0.0;
  const cdouble Z = local(i, z);
  double s = 0.0;
  for (int k = 1; k <= DBDATA.DBORDER[i]; ++k) {
    cdouble t;
    CHEBTVAL(t, k, Z);
    s += DBARRAYS.DBA[i][k] * t.real();
  }
  return s;
}

void DBTERMOMEGA(cdouble& out, int i, int k, const cdouble& z) {
  out = {};
  if (!validIndex(i)) return;
  const DbData& d = DBDATA;
  const cdouble Z = local(i, z);
  cdouble G;
  CHEBLINEPOT(G, k, Z, d.DBTOL, d.DBFARR, unitFarTerms(Z));
  out = G / cdouble(0.0, kTwoPi);
}

void DBTERMDISCH(cdouble& out, int i, int k, const cdouble& z) {
  out = {};
  if (!validIndex(i)) return;
  const DbData& d = DBDATA;
  const cdouble Z = local(i, z);
  cdouble dG;
  CHEBLINEDER(dG, k, Z, d.DBTOL, d.DBFARR, unitFarTerms(Z));
  out = dischargeOf(i, dG);
}

double DBTERMSTRENGTH(int i, int k, const cdouble& z) {
  if (!validIndex(i)) return 0.0;
  cdouble t;
  CHEBTVAL(t, k, local(i, z));
  return t.real();
}

double DBPHICTRL(int layer, int i, const cdouble& z) {
  if (!validIndex(i)) return 0.0;
  g_ownDoublet = i;
  const cdouble total = SPOMEGAD(layer, z);
  g_ownDoublet = 0;
  const cdouble F = lineIntegral(i, local(i, z));
  cdouble A;
  AQOMEGA(A, layer, z);
  const double* s = DBARRAYS.DBSIDE[i];
  return total.real() - F.imag() / kTwoPi - A.real() + s[DBC1] - s[DBJUMP] / 2.0;
}

double DBPHIGIVEN(int layer, int i, const cdouble& z) {
  if (!validIndex(i)) return 0.0;
  cdouble A;
  AQOMEGA(A, layer, z);
  const double* s = DBARRAYS.DBSIDE[i];
  return SPOMEGAGIVEND(layer, z).real() - A.real() + s[DBC1] - s[DBJUMP] / 2.0;
}

void DBOMEGASB(cfloat& out, int, int layer, const cdouble& z) {
  cdouble d;
  DBOMEGA(layer, z, d);
  out = cfloat(static_cast<float>(d.real()), static_cast<float>(d.imag()));
}

void DBDISCHSB(cfloat& out, int, int layer, const cdouble& z) {
  cdouble d;
  DBDISCH(layer, z, d);
  out = cfloat(static_cast<float>(d.real()), static_cast<float>(d.imag()));
}

void DBBOXPREP() {}
void DBBOXES() {}

// Solver and model services.

void dbPrepareOne(int i) {
  if (!validIndex(i)) return;
  const DbData& d = DBDATA;
  DbArrays& a = DBARRAYS;
  g_coefsUsed = std::max(g_coefsUsed, i);
  const int layer = d.DBLAYER[i];
  const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i];
  double* s = a.DBSIDE[i];
  LOGICAL none = LFALSE;
  AQSIDEPROPS(layer, z1, z2, none, s[DBK1], s[DBH1], s[DBB1], s[DBK2], s[DBH2], s[DBB2],
              s[DBC1], s[DBJUMP]);
  if (isTrue(none)) {
    // No property polygon along the segment: the aquifer just beside it on either side.
    cdouble zPlus, zMinus, cPlus, cMinus;
    CMAPGLOB(zPlus, cdouble(0.0, 1e-4), z1, z2);
    CMAPGLOB(zMinus, cdouble(0.0, -1e-4), z1, z2);
    s[DBK1] = AQCOND(layer, zPlus);
    s[DBH1] = AQTHICK(layer, zPlus);
    s[DBB1] = AQBASE(layer, zPlus);
    s[DBK2] = AQCOND(layer, zMinus);
    s[DBH2] = AQTHICK(layer, zMinus);
    s[DBB2] = AQBASE(layer, zMinus);
    AQOMEGA(cPlus, layer, zPlus);
    AQOMEGA(cMinus, layer, zMinus);
    s[DBC1] = cPlus.real();
    s[DBJUMP] = cPlus.real() - cMinus.real();
  }
  const int m = std::clamp<int>(d.DBORDER[i], 1, MAXDBORDER);
  ensureTables(m);
  const int n = std::clamp<int>(d.DBNCP[i], 0, MAXDBCP);
  for (int j = 1; j <= n; ++j) {
    const double X = -std::cos((2.0 * j - 1.0) * std::numbers::pi / (2.0 * n));
    CMAPGLOB(a.DBZCP[i][j], cdouble(X, 0.0), z1, z2);
  }
  a.DBREADY[i] = LTRUE;
}

void DBPREPARE() {
  for (int i = 1; i <= DBDATA.NDB; ++i) dbPrepareOne(i);
}

void DBEXPAND() {
  const DbData& d = DBDATA;
  DbArrays& a = DBARRAYS;
  g_coefsUsed = MAXDB;  // the coefficients it expands may have been written in any slot
  for (int i = 1; i <= d.NDB; ++i) {
    const int m = std::clamp<int>(d.DBORDER[i], 1, MAXDBORDER);
    ensureTables(m);
    for (int l = 1; l <= m; ++l) {
      double s = 0.0;
      for (int k = l; k <= m; ++k) {
        double t = 0.0;
        CHEBPOWGET(k, l, t);
        s += a.DBA[i][k] * t;
      }
      a.DBP[i][l] = s;
    }
    for (int l = 1; l <= m - 1; ++l) {
      double s = 0.0;
      for (int k = l; k <= m; ++k) {
        double t = 0.0;
        CHEBNEARGET(k, l, t);
        s += a.DBA[i][k] * t;
      }
      a.DBQ[i][l] = s;
    }
    for (int l = 1; l <= MAXDBFAR; ++l) {
      double s = 0.0;
      for (int k = 1; k <= m; ++k) {
        double t = 0.0;
        CHEBFARGET(k, l, t);
        s += a.DBA[i][k] * t;
      }
      a.DBC[i][l] = s;
    }
  }
}

void DBZEROONE(int i) {
  if (i < 1 || i > MAXDB) return;
  DbArrays& a = DBARRAYS;
  for (int k = 1; k <= MAXDBORDER; ++k) a.DBA[i][k] = a.DBP[i][k] = 0.0;
  for (int k = 1; k < MAXDBORDER; ++k) a.DBQ[i][k] = 0.0;
  for (int l = 1; l <= MAXDBFAR; ++l) a.DBC[i][l] = 0.0;
}

void DBZERO() {
  for (int i = 1; i <= DBDATA.NDB; ++i) DBZEROONE(i);
}

namespace {

struct KeptTables {
  DbData data;
  DbArrays arrays;
  double polyConst[MAXAQPOLY + 1];  // the property polygons' constants, solved with them
};
// Written by dbKeepTables; read by dbRestoreTables. Empty until the first keep.
std::unique_ptr<KeptTables> g_kept;

}  // namespace

void dbKeepTables() {
  if (!g_kept) g_kept = std::make_unique<KeptTables>();
  g_kept->data = DBDATA;
  g_kept->arrays = DBARRAYS;
  std::copy(std::begin(AQDATA.AQPOLYCONST), std::end(AQDATA.AQPOLYCONST), g_kept->polyConst);
}

void dbRestoreTables() {
  if (!g_kept) return;
  DBDATA = g_kept->data;
  DBARRAYS = g_kept->arrays;
  std::copy(std::begin(g_kept->polyConst), std::end(g_kept->polyConst), AQDATA.AQPOLYCONST);
  ADVANCEMODELCOUNTER();
}

namespace {

// The stored doublets by layer and end points: two doublets are the same when their layers are
// and the print keys of their ends (core/shell/printkey.h) are, ends in either order, as
// LFSAMEPAIRR8 compares. Doubles that print alike lie fewer than kReach apart in the order of
// doubles (a 16-digit place spans at most 10 of them), so the index files a doublet by its layer
// and the cells of kCell doubles its four coordinates lie in, and a look-up visits the one or
// two cells each coordinate's printed place can reach: ends with the same bits match at once,
// print keys are formed only for a doublet there whose bits differ. Each stored doublet is filed
// once. The index follows the table's other writers (solution files, restores): a changed model
// counter checks every filed slot against the bits and layer it was filed from, a shorter table
// files again from scratch, and a hit whose slot changed does both.
// Open addressing over the doublet numbers, fixed storage.
constexpr int kHashSize = 8192;  // a power of two above 2 * MAXDB
static_assert(kHashSize > 2 * MAXDB);
constexpr int kCellBits = 12;            // a cell holds 2^12 doubles in order
constexpr std::uint64_t kReach = 16;     // farther than any two doubles that print alike
// Cells are centred on round numbers (whose low bits are zero), so that those lie within one.
constexpr std::uint64_t kCellShift = std::uint64_t{1} << (kCellBits - 1);
static_assert(2 * kReach < (std::uint64_t{1} << kCellBits));

std::uint64_t cellOf(std::uint64_t place) { return (place + kCellShift) >> kCellBits; }

struct DbIndex {
  double bits[MAXDB + 1][4];      // x1 y1 x2 y2 as filed
  std::int32_t layer[MAXDB + 1];  // the layer as filed
  std::int32_t table[kHashSize];  // doublet numbers, 0 empty
  int keyed;                      // doublets 1..keyed are in the table
  std::uint64_t stamp;            // model counter when the keyed slots were last checked
};

// Written by the index's sync, the store and clear; read by the doublet lookups.
DbIndex g_dbIndex{};

// The place of v in the order of doubles (-0 just below +0); every NaN of a sign at one place
// beyond that sign's infinity, as they all print alike.
std::uint64_t ordinal(double v) {
  if (std::isnan(v)) return std::signbit(v) ? ordinal(-HUGE_VAL) - 1 : ordinal(HUGE_VAL) + 1;
  const auto u = std::bit_cast<std::uint64_t>(v);
  return (u >> 63) != 0 ? ~u : u | (std::uint64_t{1} << 63);
}

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

// The slot of a doublet of the layer whose coordinates lie in these cells (x1 y1 x2 y2): the
// same with the ends swapped.
std::uint32_t slotOf(int layer, const std::uint64_t cell[4]) {
  const std::uint64_t h = mix(static_cast<std::uint64_t>(layer)) +
                          mix(cell[0] * 0x9e3779b97f4a7c15ULL + cell[1]) +
                          mix(cell[2] * 0x9e3779b97f4a7c15ULL + cell[3]);
  return static_cast<std::uint32_t>(h ^ (h >> 32)) & (kHashSize - 1);
}

void bitsOf(int i, double bits[4]) {
  const DbData& d = DBDATA;
  bits[0] = d.DBZ1[i].real(), bits[1] = d.DBZ1[i].imag();
  bits[2] = d.DBZ2[i].real(), bits[3] = d.DBZ2[i].imag();
}

bool sameBits(const DbIndex& x, int i) {
  double bits[4];
  bitsOf(i, bits);
  return std::memcmp(bits, x.bits[i], sizeof bits) == 0 && x.layer[i] == DBDATA.DBLAYER[i];
}

// Files doublet keyed + 1.
void keyNext() {
  DbIndex& x = g_dbIndex;
  const int i = ++x.keyed;
  bitsOf(i, x.bits[i]);
  x.layer[i] = DBDATA.DBLAYER[i];
  std::uint64_t cell[4];
  for (int k = 0; k < 4; ++k) cell[k] = cellOf(ordinal(x.bits[i][k]));
  std::uint32_t h = slotOf(x.layer[i], cell);
  while (x.table[h] != 0) h = (h + 1) & (kHashSize - 1);
  x.table[h] = i;
}

}  // namespace

namespace detail::doublets {
void clearIndex() {
  std::fill(std::begin(g_dbIndex.table), std::end(g_dbIndex.table), 0);
  g_dbIndex.keyed = 0;
  g_dbIndex.stamp = MODELCOUNTER();
}

void slotStored(int i) {
  if (i <= g_dbIndex.keyed) clearIndex();  // a keyed slot is written again
}
}  // namespace detail::doublets

namespace {

void syncIndex(bool checkAll) {
  DbIndex& x = g_dbIndex;
  const int n = std::clamp(DBDATA.NDB, 0, MAXDB);
  if (x.stamp != MODELCOUNTER()) {
    checkAll = true;
    x.stamp = MODELCOUNTER();
  }
  bool rebuild = x.keyed > n;
  for (int i = 1; checkAll && i <= x.keyed && !rebuild; ++i) rebuild = !sameBits(x, i);
  if (rebuild) clearIndex();
  while (x.keyed < n) keyNext();
}

// Two coordinates print alike: the same bits, or places near enough and the same print keys.
bool printAlike(double a, double b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  const std::uint64_t p = ordinal(a), q = ordinal(b);
  return (p > q ? p - q : q - p) <= kReach && printKey(a) == printKey(b);
}

// Ends a (x1 y1 x2 y2) are ends b, in this order.
bool sameEnds(const double a[4], const double b[4]) {
  if (std::memcmp(a, b, 4 * sizeof(double)) == 0) return true;
  for (int k = 0; k < 4; ++k)
    if (!printAlike(a[k], b[k])) return false;
  return true;
}

// The filed doublet of the layer with ends e in either order; 0 when none. -1: the slot found
// changed.
int findEnds(int layer, const double e[4]) {
  const DbIndex& x = g_dbIndex;
  const double swapped[4] = {e[2], e[3], e[0], e[1]};
  // Each coordinate's cells: the printed place of e[k] lies within kReach of it.
  std::uint64_t lo[4], hi[4];
  for (int k = 0; k < 4; ++k) {
    const std::uint64_t o = ordinal(e[k]);
    lo[k] = cellOf(o < kReach ? 0 : o - kReach);
    hi[k] = cellOf(o + kReach);  // places end at a NaN's, far below 2^64
  }
  std::uint64_t cell[4];
  for (cell[0] = lo[0]; cell[0] <= hi[0]; ++cell[0])
    for (cell[1] = lo[1]; cell[1] <= hi[1]; ++cell[1])
      for (cell[2] = lo[2]; cell[2] <= hi[2]; ++cell[2])
        for (cell[3] = lo[3]; cell[3] <= hi[3]; ++cell[3])
          for (std::uint32_t h = slotOf(layer, cell); x.table[h] != 0;
               h = (h + 1) & (kHashSize - 1)) {
            const int i = x.table[h];
            if (x.layer[i] == layer && (sameEnds(x.bits[i], e) || sameEnds(x.bits[i], swapped)))
              return sameBits(x, i) ? i : -1;
          }
  return 0;
}

bool indexed(int layer, const double e[4]) {
  for (bool checkAll : {false, true}) {
    syncIndex(checkAll);
    const int f = findEnds(layer, e);
    if (f >= 0) return f > 0;
  }
  return false;  // not reached: after a full check every slot is as filed
}

// While a generation runs, the limit message is sent once (DbLimitOnce).
int g_limitScopes = 0;     // written by DbLimitOnce; read by DBADDAUTO
bool g_limitSent = false;  // written by DBADDAUTO and DbLimitOnce; read by DBADDAUTO

}  // namespace

DbLimitOnce::DbLimitOnce() {
  if (g_limitScopes++ == 0) g_limitSent = false;
}
DbLimitOnce::~DbLimitOnce() { --g_limitScopes; }

LOGICAL LFDBEXISTS(const cdouble& p, const cdouble& q, int layer) {
  const double ends[4] = {p.real(), p.imag(), q.real(), q.imag()};
  return LF(indexed(layer, ends));
}

void DBADDAUTO(const cdouble& z1, const cdouble& z2, int layer, int order, int overspec,
               int ncontrol) {
  if (isTrue(LFDBEXISTS(z1, z2, layer))) return;
  if (g_limitScopes > 0 && DBDATA.NDB >= MAXDB) {
    if (!g_limitSent) dbLimitMessage();
    g_limitSent = true;
    return;
  }
  const int m = std::clamp(order, 1, MAXDBORDER);
  const int n = std::clamp(ncontrol, m, MAXDBCP);
  const int i = dbStore(layer, z1, z2, m, overspec, n);  // stored with its slot cleared
  if (i == 0) return;
  DBDATA.DBAUTO[i] = LTRUE;
  DBSETCHANGED(LTRUE);
}

int dbRemoveAuto() {
  DbData& d = DBDATA;
  DbArrays& a = DBARRAYS;
  const int n = std::clamp(d.NDB, 0, MAXDB);
  int kept = 0;
  for (int i = 1; i <= n; ++i) {
    if (isTrue(d.DBAUTO[i])) continue;
    if (++kept == i) continue;
    const int j = kept;
    d.DBZ1[j] = d.DBZ1[i];
    d.DBZ2[j] = d.DBZ2[i];
    d.DBLEN[j] = d.DBLEN[i];
    d.DBORDER[j] = d.DBORDER[i];
    d.DBOVER[j] = d.DBOVER[i];
    d.DBNCP[j] = d.DBNCP[i];
    d.DBLAYER[j] = d.DBLAYER[i];
    d.DBAUTO[j] = LFALSE;
    std::copy(std::begin(a.DBA[i]), std::end(a.DBA[i]), a.DBA[j]);
    std::copy(std::begin(a.DBP[i]), std::end(a.DBP[i]), a.DBP[j]);
    std::copy(std::begin(a.DBQ[i]), std::end(a.DBQ[i]), a.DBQ[j]);
    std::copy(std::begin(a.DBC[i]), std::end(a.DBC[i]), a.DBC[j]);
    std::copy(std::begin(a.DBZCP[i]), std::end(a.DBZCP[i]), a.DBZCP[j]);
    std::copy(std::begin(a.DBSIDE[i]), std::end(a.DBSIDE[i]), a.DBSIDE[j]);
    a.DBREADY[j] = a.DBREADY[i];
    g_coefsUsed = std::max(g_coefsUsed, j);
  }
  if (kept == n) return 0;
  // The slots freed are as a reset leaves them.
  for (int i = kept + 1; i <= n; ++i) {
    d.DBNCP[i] = 2;
    d.DBAUTO[i] = LFALSE;
    clearSlot(i);
  }
  d.NDB = kept;
  clearIndex();
  DBCOUNTLAYER();
  DBSETCHANGED(LTRUE);
  SOCHANGED();
  ADVANCEMODELCOUNTER();
  return n - kept;
}

int dbAutoCount() {
  const DbData& d = DBDATA;
  int n = 0;
  for (int i = 1; i <= d.NDB && i <= MAXDB; ++i) n += isTrue(d.DBAUTO[i]) ? 1 : 0;
  return n;
}

void DBLAYOUT(int layer) {
  const DbData& d = DBDATA;
  for (int i = 1; i <= d.NDB; ++i) {
    if (d.DBLAYER[i] != layer) continue;
    const float p1[2] = {static_cast<float>(d.DBZ1[i].real()),
                         static_cast<float>(d.DBZ1[i].imag())};
    const float p2[2] = {static_cast<float>(d.DBZ2[i].real()),
                         static_cast<float>(d.DBZ2[i].imag())};
    PLMOVEDRAW(p1, PLMOVE);
    PLMOVEDRAW(p2, PLDRAW);
  }
}

void DBWRITEBNA(int layer, int unit) {
  const DbData& d = DBDATA;
  auto point = [unit](const cdouble& z) {
    fioWriteLine(unit, fmtE(z.real(), 23, 15, 'D') + fmtE(z.imag(), 23, 15, 'D'));
  };
  for (int i = 1; i <= d.NDB; ++i) {
    if (d.DBLAYER[i] != layer) continue;
    fioWriteLine(unit, "\"doublet\" \"\" " + fmtI(-2, 8));
    point(d.DBZ1[i]);
    point(d.DBZ2[i]);
  }
}

void DBRESET() {
  DbData& d = DBDATA;
  d.DBTOL = 1e-8;
  d.DBFARR = 2.0;
  d.DBTOL2 = 1e-5;
  d.DBTERMS = 200;
  DBRESETGUI();
  DBSETCHANGED(LTRUE);
  SOCHANGED();
}

}  // namespace core
