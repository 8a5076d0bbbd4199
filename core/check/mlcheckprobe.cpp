// VAREL-CHECK's looks into the influence functions (CAPG, DENS, TEST, JUMP, EXAM, FAR, PLEA,
// LZER) and the exact solution of a leaky strip (PARA, AHEA, APOT, ALEA, ADIS).
#include <cmath>
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/check/mlcheck.h"
#include "core/numerics/cmap.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlextract.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"

namespace core {

MlStripData MLSTRIPDATA;

namespace {

std::string e13(double v) { return fmtE(static_cast<float>(v), 13, 5); }
std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }
std::string d13(const cdouble& z) {
  return fmtEPlace(z.real(), 13, 5, 'D') + fmtEPlace(z.imag(), 13, 5, 'D');
}
std::string e13(const cdouble& z) {
  return fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5);
}

constexpr double kLift = 1e-8;  // above and below a side

// Nodes s and s + 1 (node n + 1 is node 1) of polygon b.
void sideNodes(int b, int s, cdouble& z1, cdouble& z2) {
  BNGETNODE(z1, s, b);
  BNGETNODE(z2, s < BNNSIDES(b) ? s + 1 : 1, b);
}

// Side term of the unit cone of control point k of contour c on side s, at local point Z.
cdouble sideOmega(const cdouble& Z, int k, int s, int c) {
  const int e = MLCONTELEM(k, c);
  cdouble z1, z2, z, w;
  sideNodes(MLGETBNPTRCONT(c), s, z1, z2);
  CMAPGLOB(z, Z, z1, z2);
  if (isTrue(MLSET.APPROX)) MLAPPRLOAD(k, c);
  MLOMEGASIDE(w, z, e, s, c);
  return w;
}

// Control point k and side s of contour c exist; otherwise the parameter flags are raised.
bool zmPointExists(int k, int s, int c) {
  if (c >= 1 && c <= MLGETNCONT() && k >= 1 && k <= MLGETNCONTPT(c) && s >= 1 &&
      s <= MLGETNCONTSIDE(c))
    return true;
  setParamError();
  return false;
}

bool constantRefused() {
  if (MLCHECKSTATE.kind != MLC_CONST) return false;
  writeLines(3, {"+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++"});
  return true;
}

// CAPG x y: the cone's interior part between the probe point and each control point of the range.
// The probe point from tokens 2 and 3; it stays when they are missing.
void readProbe() {
  MlCheckState& g = MLCHECKSTATE;
  double pair[2] = {g.probe.real(), g.probe.imag()};
  GETDBLE2KEEP(pair, 2);
  g.probe = {pair[0], pair[1]};
}

// Calls each(e, c) for the elements of the range present now and their contours, until a contour
// that does not exist.
template <class Each>
void eachElement(Each&& each) {
  int first = 0, last = 0;
  mlCheckSpan(first, last);
  for (int i = first; i <= last; ++i) {
    const int e = mlCheckElement(MLCHECKSTATE.kind, i);
    const int c = MLGETCONT(e);
    if (mlCheckContourMissing(c)) return;
    each(e, c);
  }
}

void basisFunction() {
  const MlCheckState& g = MLCHECKSTATE;
  readProbe();
  if (constantRefused()) return;
  eachElement([&](int e, int c) {
    cdouble zc;
    MLGETZCTRL(zc, e);
    writeLines(4, {"COLL.PT.NR: " + fmtI(e, 6) + " X,Y: " + d13(g.probe),
                   "G: " + e13(MLCONEINTERIOR(g.probe, zc, c))});
  });
}

// DENS x y: the density function of every side at the probe point.
void densities() {
  MlCheckState& g = MLCHECKSTATE;
  readProbe();
  if (!g.set) {
    g.rangeMessage = true;
    return;
  }
  if (g.kind == MLC_CONST) {
    mlCheckDischarges();
    return;
  }
  eachElement([&](int e, int c) {
    const int k = MLGETZMPTRPTR(e);
    const int b = MLGETBNPTRCONT(c);
    for (int s = 1; s <= BNNSIDES(b); ++s) {
      cdouble z1, z2, Z;
      sideNodes(b, s, z1, z2);
      CMAPLOC(Z, g.probe, z1, z2);
      const cdouble d = MLSIDEFUNCAUX(Z, MLZMINDEX(k, s, c), s, c);
      writeLines(4, {"COLL.PT.NR: " + fmtI(e, 6) + " POLYGON NR: " + fmtI(c, 4) + " SIDE NR: " +
                         fmtI(s, 4),
                     "X,Y: " + d13(Z), "DENSITY: " + d13(d)});
    }
  });
}

// TEST n s x y: side s of control point n of contour 1 at the local point (x, y), which becomes
// the probe point of a later CAPG or DENS (a missing coordinate is zero).
void sideTest() {
  const int n = TOKENINT(2), s = TOKENINT(3);
  double pair[2] = {0.0, 0.0};
  GETDBLE2(pair, 4);
  MLCHECKSTATE.probe = {pair[0], pair[1]};
  if (!zmPointExists(n, s, 1)) return;
  const cdouble PZ(pair[0], pair[1]);
  const int iz = MLZMINDEX(n, s, 1);
  const cdouble jump = sideOmega(PZ + cdouble(0, kLift), n, s, 1) -
                       sideOmega(PZ - cdouble(0, kLift), n, s, 1);
  const double k1 = MLGETDKSI1(iz), k2 = MLGETDKSI2(iz);
  cdouble pzm, xi, root;
  MLGETPZM(pzm, iz);
  MLZMXI(PZ, iz, xi, root);
  writeLines(4, {"IAD,ISIDE,ICONT" + fmtI(n, 6) + fmtI(s, 6) + fmtI(1, 6)});
  writeLines(4, {"PZ" + d13(PZ)});
  writeLines(4, {"PZM" + d13(pzm)});
  writeLines(4, {"DKSI1,DKSI2" + d13(k1) + d13(k2)});
  // The logarithms as the side's kernels take them (0 where the distance is 0).
  writeLines(4, {"DLOGKSI1,DLOGKSI2" + d13(MLGETDLOGKSI1(iz)) + d13(MLGETDLOGKSI2(iz))});
  writeLines(4, {"PJUMPZETA" + d13(std::log(xi))});
  writeLines(4, {"PJUMPOMEGA" + d13(jump)});
}

// JUMP k s: the side of control point k of contour 1 near both of its ends.
void sideEnds() {
  const int k = TOKENINT(2), s = TOKENINT(3);
  if (!zmPointExists(k, s, 1)) return;
  const int iz = MLZMINDEX(k, s, 1);
  cdouble pzm;
  MLGETPZM(pzm, iz);
  const cdouble left(-0.99, 0.0), right(0.99, 0.0), up(0.0, kLift);
  auto jump = [&](const cdouble& Z) {
    return sideOmega(Z + up, k, s, 1) - sideOmega(Z - up, k, s, 1);
  };
  writeLines(4, {"IPOINT,IADZM,ISIDE,ICONT" + fmtI(k, 6) + fmtI(iz, 6) + fmtI(s, 6) + fmtI(1, 6)});
  writeLines(4, {"IADZM,PZM" + fmtI(iz, 6) + d13(pzm)});
  writeLines(4, {"PJUMPOMLEFT" + d13(jump(left))});
  writeLines(4, {"PJUMPOMRIGHT" + d13(jump(right))});
  writeLines(4, {"PDENSLEFT" + d13(MLSIDEFUNCAUX(left, iz, s, 1))});
  writeLines(4, {"PDENSRIGHT" + d13(MLSIDEFUNCAUX(right, iz, s, 1)), "", ""});
  writeLines(4, {"PDENSNOMULEFT" + d13(MLSIDEFUNC(left, iz, s, 1))});
  writeLines(4, {"PDENSNOMURIGHT" + d13(MLSIDEFUNC(right, iz, s, 1))});
  writeLines(4, {"PH*L,PHI*R" + d13(MLCONEINTERIOR(left, pzm, 1)) +
                     d13(MLCONEINTERIOR(right, pzm, 1)),
                 "", ""});
}

// EXAM n s f: the given potential from side s of the n-th given element on the top only (f = 1).
// Switching on needs that element and side.
void examine() {
  const int n = TOKENINT(2), s = TOKENINT(3), f = TOKENINT(4);
  if (f == 1) {
    const int L = MLCHECKSTATE.layer;
    const int e = n >= 1 && n <= MLGETNPTRS(L, 1) ? MLGETPTRS(n, L, 1) : 0;
    const int c = e > 0 ? MLGETCONT(e) : 0;
    if (c < 1 || c > MLGETNCONT() || s < 1 || s > BNNSIDES(MLGETBNPTRCONT(c))) {
      setParamError();
      return;
    }
  }
  MLSETEXAMINE(n, s, f == 1 ? 1 : 0);
}

// FAR [k s c]: the far-field settings, and the coefficients of one zm point.
void farField() {
  const MlSettings& set = MLSET;
  writeLines(4, {"FAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:",
                 "DIMENSIONLESS DISTANCE: " + e13(set.FAR),
                 "NR. OF TERMS:           " + fmtI(set.FTER, 6),
                 "MAXIMUM NUMBER OF TERMS " + fmtI(50, 6), "ZMMAX                   " + e13(set.ZMFA)});
  if (!tokenPresent(2)) return;
  const int k = TOKENINT(2), s = TOKENINT(3), c = TOKENINT(4);
  if (isTrue(PARSERSTATE.LILLEGAL) || !zmPointExists(k, s, c)) return;
  const int iz = MLZMINDEX(k, s, c);
  cdouble v;
  MLGETPZM(v, iz);
  writeLines(4, {"POINT " + fmtI(k, 6) + " SIDE " + fmtI(s, 6) + " POLYGN " + fmtI(c, 6) +
                 "CTR PT " + e13(v)});
  for (int t = 1; t <= set.FTER; ++t) {
    const std::string term = "TERM " + fmtI(t, 6);
    MLGETFFCOEF(v, t, iz);
    writeLines(4, {term + " FF COEFFICIENT " + e13(v)});
    MLGETANCOEF(v, t, iz);
    writeLines(4, {term + " AN COEFFICIENT " + e13(v)});
    MLGETBNCOEF(v, t, iz);
    writeLines(4, {term + " BN COEFFICIENT " + e13(v)});
  }
}

// PLEA key: the discharge of all contours inside the keyed polygon, with the running sum.
void polygonLeakage() {
  if (!tokenPresent(2)) {
    setParamError();
    return;
  }
  int p = 0;
  BNFINDKEY(2, p);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  const double total = MLPOLYEXTRACT(p);
  MLCHECKSTATE.cumulative += total;
  writeLines(4, {"POLY NR,TOT.LEAK,CUM.LEAK" + fmtI(p, 6) + fmtE(total, 20, 12, 'D') +
                 fmtE(MLCHECKSTATE.cumulative, 20, 12, 'D')});
}

// ---- Leaky strip ----

void stripParameters() {
  float v[8];
  for (int n = 0; n < 8; ++n) v[n] = TOKENREAL(n + 2);
  const float L = v[0], h1 = v[1], h2 = v[2], h0 = v[3], D = v[4], k = v[5], a = v[6], b = v[7];
  MlStripData& s = MLSTRIPDATA;
  s.L = L;
  s.H0 = h0;
  s.D = D;
  s.K = k;
  s.LAMBDA = std::sqrt(a * b * k * D);
  s.PHI1 = (h1 - h0) * k * D;
  s.PHI2 = (h2 - h0) * k * D;
}

float halfSum(float u, float sign) { return (std::exp(u) + sign * std::exp(-u)) / 2.0f; }

// AHEA, APOT, ALEA, ADIS x y. A strip of zero width, thickness, conductivity or leakage factor
// (also before any PARA) is refused.
void stripValue(int command) {
  const float x = TOKENREAL(2), y = TOKENREAL(3);
  const MlStripData& s = MLSTRIPDATA;
  if (s.L == 0.0f || s.LAMBDA == 0.0f || s.K == 0.0f || s.D == 0.0f) {
    setParamError();
    return;
  }
  const float lambda = s.LAMBDA, kD = s.K * s.D;
  const float sh = halfSum(s.L / lambda, -1.0f);
  const float u1 = (x + s.L / 2.0f) / lambda, u2 = (x - s.L / 2.0f) / lambda;
  const float phi = (s.PHI2 * halfSum(u1, -1.0f) - s.PHI1 * halfSum(u2, -1.0f)) / sh;
  std::string text;
  float value = 0.0f;
  switch (command) {
    case mlc::AHEA:
      text = "RX,RY,RHEAD ";
      value = (phi + kD * s.H0) / kD;
      break;
    case mlc::APOT:
      text = "RX,RY,RPOT ";
      value = phi + kD * (s.H0 - s.D / 2.0f);
      break;
    case mlc::ALEA:
      text = "RX,RY,RLEAK ";
      value = phi / (lambda * lambda);
      break;
    default:
      text = "RX,RY,RDIS ";
      value = (s.PHI1 * halfSum(u2, 1.0f) - s.PHI2 * halfSum(u1, 1.0f)) / (lambda * sh);
  }
  writeLines(4, {text + e13(x) + e13(y) + e13(value)});
}

}  // namespace

void mlCheckProbe(int command) {
  switch (command) {
    case mlc::DENS: densities(); break;
    case mlc::CAPG: basisFunction(); break;
    case mlc::PARA: stripParameters(); break;
    case mlc::APOT:
    case mlc::ALEA:
    case mlc::ADIS:
    case mlc::AHEA: stripValue(command); break;
    case mlc::FAR: farField(); break;
    case mlc::JUMP: sideEnds(); break;
    case mlc::TEST: sideTest(); break;
    case mlc::EXAM: examine(); break;
    case mlc::PLEA: polygonLeakage(); break;
    case mlc::LZER: MLCHECKSTATE.cumulative = 0.0; break;
    default: break;
  }
}

}  // namespace core
