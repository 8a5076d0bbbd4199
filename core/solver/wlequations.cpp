#include "core/solver/wlequations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/wellsnear.h"

namespace core {

namespace {

int lastLayer(int nlayers) { return std::min(nlayers, MAXWLLAYERS); }

// The control point of a well: its rim east of the centre, formed in double precision so that
// the radius holds at any coordinates (in single precision x + r moves by up to half the spacing
// of the coordinate).
cdouble rimPoint(int slot) {
  const WlData& d = WLDATA;
  return cdouble(static_cast<double>(d.ZW[slot].real()) + static_cast<double>(d.RW[slot]),
                 d.ZW[slot].imag());
}

// Discharge potential of a head at z less that of the elements of given strength.
double potentialLessGiven(int layer, double head, const cdouble& z) {
  return AQHEADTOPOT(layer, head, z) - SPOMEGAGIVEND(layer, z).real();
}

// The condition of control point icp as WLROW reads it.
struct Condition {
  cdouble zc, z2;
  SoCondition cond;
  int lay1 = 0, lay2 = 0;
  bool ownTotal = false;  // icp is one of the family's total-discharge points
};

// Kind of the condition on the sum of a multi-aquifer well's pieces.
constexpr int kWellTotal = SOKIND_FAMILY;

// Coefficients of a unit well in slot k of layer L on the condition (kinds 1 to 4).
void unitCoefficients(const Condition& c, int k, int L, double& r1, double& r2) {
  const WlData& d = WLDATA;
  soUnitRow(
      c.cond, L, c.lay1, c.lay2, c.zc, c.z2, [&](const cdouble& z) { return WLPHICOEF(z, k); },
      [&](const cdouble& z) {
        cfloat w;
        WLOMEGACOEF(w, z, k);
        return w.imag();
      },
      [&](const cdouble& z) {
        cfloat w;
        WLDISCHCOEF(w, z, d.ZW[k], d.RW[k]);
        return cdouble(w);
      },
      r1, r2);
  // The flow between two points, not the jump on the well's cut between them.
  if (c.cond.kind == SOKIND_STREAM && c.cond.difference && c.lay1 == L && c.lay2 == L)
    r2 -= WLSTREAMCUT(k, c.zc, c.z2);
}

}  // namespace

void WLPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  const WlData& d = WLDATA;
  const int start = ncp;
  const int last = lastLayer(nlayers);
  for (int L = std::max(first, 1); L <= last; ++L) {
    for (int i = 1; i <= d.NHEAD[L]; ++i) {
      const int k = d.LSTHEAD[L][i];
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, rimPoint(k), L,
                 1.0, cdouble(), L, 1.0, SOKIND_POTENTIAL);
    }
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      WLMAQHEAD(j, L);
      const int k = d.LSTMAQTOP[L][j];
      const int nl = d.MAQNL[k];
      const int bottom = k + nl - 1;
      if (nl < 1 || bottom > MAXWELLS) continue;
      for (int p = 0; p <= nl - 2; ++p) {
        const cdouble zc(rimPoint(k + p));
        soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, zc, L + p,
                   d.MAQTRANS[bottom], zc, L + nl - 1, d.MAQTRANS[k + p],
                   soDifference(SOKIND_POTENTIAL));
      }
    }
  }
  WLWORK.ICPQFIRST = ncp + 1;
  for (int L = std::max(first, 1); L <= last; ++L) {
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      const cdouble zc(d.ZW[d.LSTMAQTOP[L][j]]);
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, zc, L, 1.0, zc, 0, 0.0,
                 kWellTotal);
    }
  }
  WLWORK.ICPLAST = ncp;
  soCloseBlock(ncp, ncp - start, BLKCP, BLKEQ, NBLK);
}

void WLKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn, SoRealsIn FACCP1,
             SoPointsIn, SoIntsIn, SoRealsIn FACCP2, SoIntsIn) {
  const WlData& d = WLDATA;
  const int last = lastLayer(nlayers);
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= d.NHEAD[L]; ++i) {
      const int k = d.LSTHEAD[L][i];
      soPutKnown(ncp, BKNOWN, potentialLessGiven(L, d.HW[k], rimPoint(k)));
    }
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      const int k = d.LSTMAQTOP[L][j];
      const int nl = d.MAQNL[k];
      if (nl < 1 || k + nl - 1 > MAXWELLS) continue;
      const int Lb = L + nl - 1;
      for (int p = 1; p <= nl - 1; ++p) {
        const int i = ncp + 1;
        double value = 0.0;
        if (soHas(ZCP, i)) {
          const cdouble zc = soGet(ZCP, i);
          const int Lp = L + p - 1;
          value = soGet(FACCP1, i) * potentialLessGiven(Lp, d.MAQHAVG[k + p - 1], zc) -
                  soGet(FACCP2, i) * potentialLessGiven(Lb, d.MAQHAVG[k + nl - 1], zc);
        }
        soPutKnown(ncp, BKNOWN, value);
      }
    }
  }
  for (int L = 1; L <= last; ++L)
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) soPutKnown(ncp, BKNOWN, d.MAQQTOT[d.LSTMAQTOP[L][j]]);
}

void WLROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoInts CPFLAG, SoInts UNFLAG) {
  const WlData& d = WLDATA;
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);
  Condition c;
  c.zc = p.z;
  c.z2 = p.z2;
  c.cond = p.cond;
  c.lay1 = p.lay1;
  c.lay2 = p.lay2;
  c.ownTotal = icp >= WLWORK.ICPQFIRST && icp <= WLWORK.ICPLAST;

  const int last = lastLayer(nlayers);
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= d.NHEAD[L]; ++i) {
      double r1 = 0.0, r2 = 0.0;
      unitCoefficients(c, d.LSTHEAD[L][i], L, r1, r2);
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
    }
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      const int k = d.LSTMAQTOP[L][j];
      const int nl = d.MAQNL[k];
      for (int m = 1; m <= nl && k + m - 1 <= MAXWELLS; ++m) {
        const int s = k + m - 1;
        double r1 = 0.0, r2 = 0.0;
        if (c.cond.kind == kWellTotal) {
          if (c.ownTotal && c.zc == cdouble(d.ZW[s]) && d.MAQTOP[s] == k) r1 = 1.0;
        } else {
          unitCoefficients(c, s, L + m - 1, r1, r2);
        }
        soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
      }
    }
  }
  soSet(CPFLAG, icp, LFALSE);
}

void WLSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  WlData& d = WLDATA;
  const int last = lastLayer(nlayers);
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= d.NHEAD[L]; ++i)
      d.QW[d.LSTHEAD[L][i]] = static_cast<float>(soTakeValue(ncol, ROWSOL));
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      const int k = d.LSTMAQTOP[L][j];
      for (int m = 1; m <= d.MAQNL[k] && k + m - 1 <= MAXWELLS; ++m)
        d.QW[k + m - 1] = static_cast<float>(soTakeValue(ncol, ROWSOL));
    }
  }
}

void WLITERCHK(LOGICAL& ok, double accuracy) {
  ok = LTRUE;
  const WlData& d = WLDATA;
  if (d.NMAQSLOTS == 0) return;
  int n = 0;
  double maxerr = 0.0, sumerr = 0.0;
  const int last = lastLayer(AQGETNLAYERS());
  for (int L = 1; L <= last; ++L) {
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      const int k = d.LSTMAQTOP[L][j];
      const int nl = d.MAQNL[k];
      ++n;
      const cdouble zc(rimPoint(k));
      const double hb = SPHEADD(L + nl - 1, zc);
      for (int m = 1; m <= nl; ++m) {
        const int Lm = L + m - 1;
        const double h = SPHEADD(Lm, zc);
        const double above = std::fabs(h - AQBASE(Lm, zc));
        const double err = above <= accuracy ? above : std::fabs(hb - h);
        maxerr = std::max(maxerr, err);
        sumerr += err;
      }
    }
  }
  ok = LF(accuracy >= maxerr);
  const double average = n > 0 ? sumerr / n : 0.0;
  writeLines(4, {fmtI(n, 6) + " MAQ-WELLS:", "MAX ERR, RQRD ACC, AV ERR " + fmtE(maxerr, 13, 5) +
                                                 fmtE(accuracy, 13, 5) + fmtE(average, 13, 5)});
}

namespace {

// The element z1 -> z2 and the box round it and its reach.
struct Along {
  cdouble z1;
  double sx, sy, len2, reach2, lo, hi;
  double x0, x1, y0, y1;
  Along(const cdouble& a, const cdouble& b, double lo_, double hi_, double reach)
      : z1(a), sx(b.real() - a.real()), sy(b.imag() - a.imag()), len2(sx * sx + sy * sy),
        reach2(reach * reach * len2), lo(lo_), hi(hi_) {
    const double r = std::sqrt(reach2);
    x0 = std::min(a.real(), b.real()) - r, x1 = std::max(a.real(), b.real()) + r;
    y0 = std::min(a.imag(), b.imag()) - r, y1 = std::max(a.imag(), b.imag()) + r;
  }
  // The well at (x, y), within the box: its parameter onto `out` where it lies within reach;
  // onto `flanks` (where given) those the well's distance from the line on either side.
  void take(double x, double y, std::vector<double>& out,
            std::vector<double>* flanks = nullptr) const {
    const double dx = x - z1.real(), dy = y - z1.imag();
    const double foot = (dx * sx + dy * sy) / len2;
    const double t = std::clamp(foot, lo, hi);
    const double ex = dx - t * sx, ey = dy - t * sy;
    if (!(ex * ex + ey * ey <= reach2)) return;
    out.push_back(t);
    if (!flanks) return;
    const double off = std::fabs(dx * sy - dy * sx) / len2;
    for (const double f : {foot - off, foot + off})
      if (f > lo && f < hi) flanks->push_back(f);
  }
};

std::vector<double> sortedOnce(std::vector<double> out) {
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

std::vector<double> wlOppositeWells(const cdouble& z1, const cdouble& z2, double lo, double hi,
                                    double reach, std::vector<double>* flanks) {
  const WlData& w = WLDATA;
  const Along e(z1, z2, lo, hi, reach);
  std::vector<double> out;
  if (!(e.len2 > 0.0)) return out;
  // The box round the element and its reach first: most wells lie far outside it.
  for (int k = 1; k <= std::min<int>(w.NWELL, MAXWELLS); ++k) {
    if (!wlBends(w, k)) continue;
    const double x = w.ZW[k].real(), y = w.ZW[k].imag();
    if (!(x >= e.x0 && x <= e.x1 && y >= e.y0 && y <= e.y1)) continue;
    e.take(x, y, out, flanks);
  }
  if (flanks) *flanks = sortedOnce(std::move(*flanks));
  return sortedOnce(std::move(out));
}

WlOpposite::WlOpposite() {
  const WlData& w = WLDATA;
  for (int k = 1; k <= std::min<int>(w.NWELL, MAXWELLS); ++k) {
    const double x = w.ZW[k].real(), y = w.ZW[k].imag();
    if (wlBends(w, k) && x == x) wells_.emplace_back(x, y);
  }
  std::sort(wells_.begin(), wells_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

void WlOpposite::along(const cdouble& z1, const cdouble& z2, double lo, double hi, double reach,
                       std::vector<double>& out) const {
  const Along e(z1, z2, lo, hi, reach);
  if (!(e.len2 > 0.0)) return;
  const std::size_t from = out.size();
  // Only the wells within the box's x.
  auto k = std::lower_bound(wells_.begin(), wells_.end(), e.x0,
                            [](const auto& a, double x) { return a.first < x; });
  for (; k != wells_.end() && k->first <= e.x1; ++k)
    if (k->second >= e.y0 && k->second <= e.y1) e.take(k->first, k->second, out);
  std::sort(out.begin() + from, out.end());
  out.erase(std::unique(out.begin() + from, out.end()), out.end());
}

namespace {

// A well's head round its screens against the head its condition holds: first at four points of
// the rim (a quarter turn apart from its control point), densely at sixteen. The parameter is the
// index of a point round the rims, the first scan's four of each screen before the sixteen.
constexpr int kRimFirst = 4, kRimDense = 16;

SoMeasured rimRecord(const SoHeadAt& head, int k, int L, int screens, double h) {
  const WlData& d = WLDATA;
  const cdouble zw(d.ZW[k]);
  const double rw = d.RW[k];
  struct Rim {
    int layer;
    cdouble z;
  };
  std::vector<Rim> rim;
  SoMeasured m;
  rim.reserve(static_cast<std::size_t>(screens) * (kRimFirst + kRimDense));
  m.first.reserve(static_cast<std::size_t>(screens) * kRimFirst);
  m.knots.reserve(static_cast<std::size_t>(screens) * kRimDense);
  for (const int n : {kRimFirst, kRimDense}) {
    for (int q = 0; q < screens; ++q)
      for (int a = q == 0 ? 1 : 0; a < n; ++a) {
        (n == kRimFirst ? m.first : m.knots).push_back(static_cast<double>(rim.size()));
        rim.push_back({L + q, zw + std::polar(rw, a * 2.0 * std::numbers::pi / n)});
      }
  }
  m.layer = L;
  m.remedy = "A WELL FARTHER FROM THE ELEMENT BESIDE IT, OR LOCAL COORDINATES";
  m.miss = [&head, rim = std::move(rim), h](double t) {
    const Rim& r = rim[static_cast<std::size_t>(t)];
    return std::pair{std::fabs(head(r.layer, r.z) - h), r.z};
  };
  m.samples = 0;
  m.steps = 0;
  return m;
}

}  // namespace

void WLCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  const WlData& d = WLDATA;
  const int last = lastLayer(nlayers);
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= std::min<int>(d.NHEAD[L], MAXWELLS); ++i) {
      const int k = d.LSTHEAD[L][i];
      if (k < 1 || k > MAXWELLS) continue;
      const double h = d.HW[k];
      SoMeasured m = rimRecord(head, k, L, 1, h);
      m.element = "HEAD WELL " + std::to_string(k);
      m.quantity = "HEAD ON ITS SCREEN";
      m.held = {h};
      out.push_back(std::move(m));
    }
  }
  // Wells screened in several layers: one head on every screen, held at each screen's control
  // point; measured round every screen against the head at the top screen's.
  for (int L = 1; L <= last; ++L) {
    for (int j = 1; j <= std::min<int>(d.NMAQTOP[L], MAXWELLS); ++j) {
      const int k = d.LSTMAQTOP[L][j];
      if (k < 1 || k > MAXWELLS) continue;
      const int nl = std::min(d.MAQNL[k], std::min(last - L + 1, MAXWELLS - k + 1));
      if (nl < 2) continue;
      SoMeasured m = rimRecord(head, k, L, nl, head(L, rimPoint(k)));
      m.element = "MULTI-AQUIFER WELL " + std::to_string(k);
      m.quantity = "HEAD ON ITS SCREENS";
      out.push_back(std::move(m));
    }
  }
}

}  // namespace core
