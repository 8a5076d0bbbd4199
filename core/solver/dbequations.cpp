#include "core/solver/dbequations.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/module_state.h"
#include "core/solver/wellsnear.h"
#include "core/solver/wlequations.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::dbequations;

namespace detail::dbequations {
DbEquations g_eq{};
}  // namespace detail::dbequations

namespace {

int lastLayer(int nlayers) { return std::clamp(nlayers, 0, MAXDBLAYERS); }

void ready(int i) {
  if (!isTrue(DBARRAYS.DBREADY[i])) dbPrepareOne(i);
}

double headOf(int layer, const cdouble& z, double pot, double k, double H, double b) {
  return VDHEADFROMPOT(layer, z.real(), z.imag(), b + H, pot, k, H, b);
}

// Potentials of both sides at control point z of doublet i (without the bound).
void sidePotentials(int layer, int i, const cdouble& z, double& phi1, double& phi2) {
  const double phi = DBPHICTRL(layer, i, z);
  const double lambda = DBSTRENGTH(i, z);
  const double w = (DBARRAYS.DBSIDE[i][DBJUMP] + lambda) / 2.0;
  phi1 = phi + w;
  phi2 = phi - w;
}

// The head condition at a control point linearised at one head h: the transmissivities T1, T2
// of both sides at h, the potential K of side 1 and psi of side 2 at h, and the offset
// f = K - psi - D. The row then reads T2 (phi1' - K) = T1 (phi2' - psi), the primes marking the
// side potentials the solve gives.
struct Linear {
  double K = 0.0, T1 = 0.0, T2 = 0.0, f = 0.0;
};

// The bounded side potentials phi1, phi2 (at least A) give the head to linearise at. A side
// whose potential lies at the bound is dry only when the head of the other side is at or below
// its base as well: before the jumps are known (the first solve, from zero strengths) the
// potential of a low-permeability side can fall below the bound while the water stands well
// above it, and pinning such a side at the bound would hold it dry for good. Both sides at the
// bound: the confined transmissivities about the dry state, which keeps a dry point dry and
// still ties the strengths (with zero transmissivities the row would vanish).
Linear linearise(int layer, const cdouble& z, const double* s, double A, double phi1,
                 double phi2) {
  const double k1 = s[DBK1], H1 = s[DBH1], b1 = s[DBB1];
  const double k2 = s[DBK2], H2 = s[DBH2], b2 = s[DBB2], D = s[DBJUMP];
  const double h1 = headOf(layer, z, phi1, k1, H1, b1);
  const double h2 = headOf(layer, z, phi2, k2, H2, b2);
  const bool wet1 = phi1 > A, wet2 = phi2 > A;
  Linear r;
  if (wet1 && (wet2 || h1 > b2)) {
    r.T1 = AQTRANSKHB(h1, k1, H1, b1);
    r.T2 = AQTRANSKHB(h1, k2, H2, b2);
    const double psi = VDPOTFROMHEAD(layer, z.real(), z.imag(), b2 + H2, h1, k2, H2, b2);
    r.f = phi1 - psi - D;
    r.K = phi1;
  } else if (wet1) {  // side 2 dry
    r.T1 = AQTRANSKHB(h1, k1, H1, b1);
    r.f = phi1 - A - D;
    r.K = phi1;
  } else if (wet2 && h2 > b1) {  // side 1 wet at the head of side 2
    r.T1 = AQTRANSKHB(h2, k1, H1, b1);
    r.T2 = AQTRANSKHB(h2, k2, H2, b2);
    r.K = VDPOTFROMHEAD(layer, z.real(), z.imag(), b1 + H1, h2, k1, H1, b1);
    r.f = r.K - phi2 - D;
  } else if (wet2) {  // side 1 dry
    r.T2 = AQTRANSKHB(h2, k2, H2, b2);
    const double psi = AQHEADTOPOTKHB(h2, k2, H2, b2);
    r.f = A - psi - D;
    r.K = A;
  }
  if (!(r.T1 + r.T2 > 0.0)) {
    r.T1 = k1 * H1;
    r.T2 = k2 * H2;
    r.K = A;
    r.f = -D;
  }
  return r;
}

// The deviation of a control point from the condition, in metres of head: both sides wet, the
// difference of their heads; one side dry, how far the water of the other side stands above its
// base (none when it stands at or below); both sides dry, none. Only differences count, never an
// elevation itself, so a dry zone converges and the model converges alike on any datum.
double dryDeviation(double phi1, double phi2, double h1, double h2, double b1, double b2) {
  const bool dry1 = phi1 <= 0.01, dry2 = phi2 < 0.01;
  if (!dry1 && !dry2) return std::fabs(h1 - h2);
  if (dry1 && dry2) return 0.0;
  return dry1 ? std::max(0.0, h2 - b1) : std::max(0.0, h1 - b2);
}

// The control points as the accuracy test after the last solve measured them, for the check: the
// strengths they were measured with, and each point's place and deviation. The check takes a
// point's figures from here while the doublet stands as it was.
struct Measured {
  double a[MAXDBORDER + 1] = {};
  int order = 0;
  std::vector<cdouble> z;
  std::vector<double> dev;
};
std::vector<Measured> g_measured;  // by doublet

// Whether doublet i stands as its accuracy test measured it.
bool measuredAsItStands(int i) {
  if (i < 1 || static_cast<std::size_t>(i) >= g_measured.size()) return false;
  const Measured& m = g_measured[static_cast<std::size_t>(i)];
  const int n = std::min<int>(DBDATA.DBNCP[i], MAXDBCP);
  if (m.order != DBDATA.DBORDER[i] || static_cast<int>(m.z.size()) != n) return false;
  for (int k = 1; k <= std::clamp<int>(m.order, 0, MAXDBORDER); ++k)
    if (m.a[k] != DBARRAYS.DBA[i][k]) return false;
  for (int c = 1; c <= n; ++c)
    if (m.z[static_cast<std::size_t>(c - 1)] != DBARRAYS.DBZCP[i][c]) return false;
  return true;
}

// Where sides meet, the heads round the point differ by the jumps of every side there: no one
// side's condition is read nearer than this to its ends, in metres (the heads a user takes round
// such a point are a millimetre off it at least).
constexpr double kNearEnd = 1e-3;

}  // namespace

int DBNEQ() {
  int n = 0;
  for (int i = 1; i <= DBDATA.NDB; ++i) n += DBDATA.DBORDER[i];
  return n;
}

void DBPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  const DbData& d = DBDATA;
  DbEquations& e = g_eq;
  for (int i = 0; i <= MAXDB; ++i) {
    e.ownFirst[i] = 0;
    e.ownLast[i] = -1;
  }
  e.first = ncp + 1;
  e.last = ncp;
  if (d.NDB == 0) return;
  int j = 0;
  for (int L = std::max(first, 1); L <= lastLayer(nlayers); ++L) {
    for (int i = 1; i <= d.NDB; ++i) {
      if (d.DBLAYER[i] != L) continue;
      ready(i);
      const double* s = DBARRAYS.DBSIDE[i];
      e.ownFirst[i] = ncp + 1;
      for (int c = 1; c <= std::min<int>(d.DBNCP[i], MAXDBCP); ++c) {
        const cdouble z = DBARRAYS.DBZCP[i][c];
        const double A = SPPHIZEROD(L, z);
        double phi1 = 0.0, phi2 = 0.0;
        sidePotentials(L, i, z, phi1, phi2);
        phi1 = std::max(A, phi1);
        phi2 = std::max(A, phi2);
        const Linear lin = linearise(L, z, s, A, phi1, phi2);
        const double T1 = lin.T1, T2 = lin.T2;
        if (++j <= kMaxPoints) {
          e.K[j] = lin.K;
          e.T1[j] = T1;
          e.F[j] = lin.f;
        }
        soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, T2 - T1, z, L,
                   (T1 + T2) / 2.0, SOKIND_POTENTIAL);
      }
      e.ownLast[i] = ncp;
      soCloseBlock(ncp, d.DBORDER[i], BLKCP, BLKEQ, NBLK);
    }
  }
  e.last = ncp;
}

void DBKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn, SoRealsIn FACCP1,
             SoPointsIn, SoIntsIn, SoRealsIn, SoIntsIn) {
  const DbData& d = DBDATA;
  const DbEquations& e = g_eq;
  int j = 0;
  for (int L = 1; L <= lastLayer(nlayers); ++L) {
    for (int i = 1; i <= d.NDB; ++i) {
      if (d.DBLAYER[i] != L) continue;
      const double D = DBARRAYS.DBSIDE[i][DBJUMP];
      for (int c = 1; c <= std::min<int>(d.DBNCP[i], MAXDBCP); ++c) {
        const int p = ncp + 1;
        ++j;
        double value = 0.0;
        if (soHas(ZCP, p) && j <= kMaxPoints) {
          const double g = DBPHIGIVEN(L, i, soGet(ZCP, p));
          value = e.T1[j] * e.F[j] + (e.K[j] - g - D / 2.0) * soGet(FACCP1, p);
        }
        soPutKnown(ncp, BKNOWN, value);
      }
    }
  }
}

void DBROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoRealsIn FACCP2, SoInts CPFLAG, SoInts UNFLAG) {
  const DbData& d = DBDATA;
  const DbEquations& e = g_eq;
  soSet(CPFLAG, icp, LF(icp >= e.first && icp <= e.last));
  if (d.NDB == 0) return;
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);
  const cdouble &z = p.z, &z2 = p.z2;
  const SoCondition& cond = p.cond;
  const int lay1 = p.lay1, lay2 = p.lay2;
  const double fac2 = soGet(FACCP2, icp);
  for (int L = 1; L <= lastLayer(nlayers); ++L) {
    for (int i = 1; i <= d.NDB; ++i) {
      if (d.DBLAYER[i] != L) continue;
      const bool own = icp >= e.ownFirst[i] && icp <= e.ownLast[i];
      for (int k = 1; k <= d.DBORDER[i]; ++k) {
        double r1 = 0.0, r2 = 0.0;
        LOGICAL unflag = LFALSE;
        if (own && cond.kind == SOKIND_POTENTIAL) {
          // The element's own control point: the strength of the term there.
          if (lay1 == L) {
            r1 = fac2 * DBTERMSTRENGTH(i, k, z);
            unflag = LTRUE;
          }
        } else {
          auto omega = [&](const cdouble& at) {
            cdouble w;
            DBTERMOMEGA(w, i, k, at);
            return w;
          };
          soUnitRow(
              cond, L, lay1, lay2, z, z2, [&](const cdouble& at) { return omega(at).real(); },
              [&](const cdouble& at) { return omega(at).imag(); },
              [&](const cdouble& at) {
                cdouble w;
                DBTERMDISCH(w, i, k, at);
                return w;
              },
              r1, r2);
        }
        soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, unflag);
      }
    }
  }
}

void DBSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  const DbData& d = DBDATA;
  for (int L = 1; L <= lastLayer(nlayers); ++L)
    for (int i = 1; i <= d.NDB; ++i) {
      if (d.DBLAYER[i] != L) continue;
      for (int k = 1; k <= d.DBORDER[i]; ++k) DBARRAYS.DBA[i][k] = soTakeValue(ncol, ROWSOL);
    }
  DBEXPAND();
}

void DBITERCHK(LOGICAL& ok, double accuracy) {
  ok = LTRUE;
  const DbData& d = DBDATA;
  if (d.NDB == 0) return;
  double largest = 0.0, sum = 0.0;
  int count = 0;
  g_measured.resize(static_cast<std::size_t>(std::clamp<int>(d.NDB, 0, MAXDB)) + 1);
  for (Measured& m : g_measured) m.order = 0;
  for (int L = 1; L <= lastLayer(AQGETNLAYERS()); ++L) {
    for (int i = 1; i <= std::min<int>(d.NDB, MAXDB); ++i) {
      if (d.DBLAYER[i] != L) continue;
      ready(i);
      Measured& kept = g_measured[static_cast<std::size_t>(i)];
      kept.order = std::clamp<int>(d.DBORDER[i], 0, MAXDBORDER);
      std::copy_n(DBARRAYS.DBA[i], MAXDBORDER + 1, kept.a);
      kept.z.clear(), kept.dev.clear();
      const double* s = DBARRAYS.DBSIDE[i];
      const double k1 = s[DBK1], H1 = s[DBH1], b1 = s[DBB1];
      const double k2 = s[DBK2], H2 = s[DBH2], b2 = s[DBB2];
      const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i];
      for (int c = 1; c <= std::min<int>(d.DBNCP[i], MAXDBCP); ++c) {
        const cdouble z = DBARRAYS.DBZCP[i][c];
        double phi1 = 0.0, phi2 = 0.0;
        sidePotentials(L, i, z, phi1, phi2);
        const double h1 = headOf(L, z, phi1, k1, H1, b1);
        const double h2 = headOf(L, z, phi2, k2, H2, b2);
        const double dev = dryDeviation(phi1, phi2, h1, h2, b1, b2);
        kept.z.push_back(z), kept.dev.push_back(dev);
        if (std::min(std::abs(z - z1), std::abs(z - z2)) < kNearEnd) continue;
        largest = std::max(largest, dev);
        sum += dev;
        ++count;
      }
    }
  }
  if (count == 0) return;
  const double mean = sum / count;
  ok = LF(accuracy >= mean);
  writeLines(4, {"DOUBLET ITER:MAX ER,AV ER,ACC " + fmtE(largest, 13, 5, 'D') +
                 fmtE(mean, 13, 5, 'D') + fmtE(accuracy, 13, 5, 'D')});
}

namespace {

// The highest base of layer L, its own or a property polygon's: a head above it is wet anywhere.
double highestBase(int L) {
  const AqData& a = AQDATA;
  double top = a.BLAYER[std::clamp(L, 1, MAXAQLAYERS)];
  for (int c = 1; c <= std::min<int>(a.NAQPOLY, MAXAQPOLY); ++c)
    if (a.AQPOLYLAYER[c] == L) top = std::max(top, a.AQPOLYB[c]);
  return top;
}

// How far the heads hin at zin and hout at zout just across a polygon side miss each other. A
// dry side (head at its base) misses only by how far the water of the other side stands above
// that base; two dry sides miss nothing, whatever their bases. Heads above `highest`, the layer's
// highest base, are wet on both sides without looking up the bases.
double acrossSide(int L, const cdouble& zin, const cdouble& zout, double hin, double hout,
                  double highest) {
  if (isTrue(LFVDACTIVE(L)) || (hin > highest && hout > highest)) return std::fabs(hin - hout);
  double k, H, bin, bout, por;
  AQPROPERTIES(L, zin, k, H, bin, por);
  AQPROPERTIES(L, zout, k, H, bout, por);
  const bool dryIn = hin <= bin, dryOut = hout <= bout;
  if (dryIn && dryOut) return 0.0;
  if (dryIn) return std::max(0.0, hout - bin);
  if (dryOut) return std::max(0.0, hin - bout);
  return std::fabs(hin - hout);
}

// A side's condition is measured up to kVertexZone of its length from each vertex (outside the
// vertex's node tolerance, where a point is the vertex).
constexpr double kVertexZone = 1e-4;
// A miss within this share of the side's length from a vertex lies at the vertex: a higher order
// reaches the bend of the heads at a polygon's corner, but not where polygons of other
// conductivities meet, where shorter sides there do (a vertex a few metres from it).
constexpr double kNearVertex = 0.1;

std::string place(const cdouble& z) {
  return "(" + fmtPlace(z.real()) + ", " + fmtPlace(z.imag()) + ")";
}

}  // namespace

void DBCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  const DbData& d = DBDATA;
  const DbArrays& a = DBARRAYS;
  const WlOpposite wells;
  for (int i = 1; i <= std::min<int>(d.NDB, MAXDB); ++i) {
    const int L = d.DBLAYER[i];
    if (L < 1 || L > nlayers || !isTrue(a.DBREADY[i])) continue;
    const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i], s = z2 - z1;
    const double len = std::abs(s);
    if (!(len > 0.0)) continue;
    SoMeasured m;
    const double zone = std::min(std::max(kVertexZone, kNearEnd / len), 0.5);
    const int n = std::min<int>(d.DBNCP[i], MAXDBCP);
    // Control points by their place along the side, between the vertex zones.
    for (int c = 1; c <= n; ++c)
      m.points.push_back(std::clamp(((a.DBZCP[i][c] - z1) * std::conj(s)).real() / (len * len),
                                    zone, 1.0 - zone));
    m.knots = m.points;
    m.knots.push_back(zone);
    m.knots.push_back(1.0 - zone);
    std::sort(m.knots.begin(), m.knots.end());
    // The heads just either side of the side, and how far they miss each other.
    const cdouble off = cdouble(0.0, 1.0) * s / len * (1e-6 * len);
    const double highest = highestBase(L);
    const auto missAt = [&head, L, z1, s, off, highest](double u) {
      const cdouble z = z1 + u * s;
      const double hin = head(L, z + off), hout = head(L, z - off);
      return std::pair{acrossSide(L, z + off, z - off, hin, hout, highest), z};
    };
    // The first scan where the side can miss: its vertex zones, the points opposite the wells
    // near it, and its control points, with the deviations the accuracy test after the solve
    // found there where the doublet stands as it measured it (the midpoints between them where it
    // does not).
    std::vector<std::pair<double, std::pair<double, cdouble>>> known;
    m.first = {zone, 1.0 - zone};
    wells.along(z1, z2, zone, 1.0 - zone, kWellReach, m.first);
    if (measuredAsItStands(i)) {
      const Measured& k = g_measured[static_cast<std::size_t>(i)];
      for (int c = 1; c <= n; ++c) {
        const double u = m.points[static_cast<std::size_t>(c - 1)];
        if (u <= zone || u >= 1.0 - zone) continue;  // within a vertex zone: measured at its edge
        const std::size_t j = static_cast<std::size_t>(c - 1);
        known.push_back({u, {k.dev[j], k.z[j]}});
        m.first.push_back(u);
      }
    } else {
      for (std::size_t c = 0; c + 1 < m.knots.size(); ++c)
        m.first.push_back((m.knots[c] + m.knots[c + 1]) / 2.0);
    }
    m.held = {head(L, z1 + 0.5 * s + off)};
    // Between two control points the miss rises to one largest value at most: two samples there.
    m.samples = 2;
    std::sort(known.begin(), known.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::sort(m.first.begin(), m.first.end());
    m.first.erase(std::unique(m.first.begin(), m.first.end()), m.first.end());
    m.element = "DOUBLET " + std::to_string(i);
    m.layer = L;
    m.quantity = "HEAD ACROSS THE SIDE";
    m.miss = [missAt, known = std::move(known)](double u) {
      const auto k = std::lower_bound(known.begin(), known.end(), u,
                                      [](const auto& v, double t) { return v.first < t; });
      return k != known.end() && k->first == u ? k->second : missAt(u);
    };
    m.remedyAt = [z1, z2, len, order = d.DBORDER[i]](const cdouble& at) -> std::string {
      const double end = std::min(std::abs(at - z1), std::abs(at - z2));
      const bool vertex = end <= kNearVertex * len;
      if (order < MAXDBORDER)
        return vertex ? "A HIGHER ORDER (ORDE), OR SHORTER SIDES AT THE VERTEX"
                      : "A HIGHER ORDER (ORDE), OR SHORTER SIDES (MORE VERTICES)";
      // No higher order: the side's vertices are the remedy, named with the place they help.
      const cdouble near = !vertex ? at : std::abs(at - z1) <= std::abs(at - z2) ? z1 : z2;
      return "MORE VERTICES ON THE SIDE " + place(z1) + "-" + place(z2) + " NEAR " + place(near);
    };
    out.push_back(std::move(m));
  }
}

}  // namespace core
