#include "core/elements/streamcut.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"

namespace core {

namespace {

cdouble wide(const cfloat& z) { return {z.real(), z.imag()}; }

// The whole number of jumps by which the change of principal values, raw, exceeds the
// continuous change cont, as an amount to add to raw.
double turns(double raw, double cont, double jump) {
  if (!(jump > 0.0)) return 0.0;
  return -std::round((raw - cont) / jump) * jump;
}

// (z + 1) log(z + 1) - (z - 1) log(z - 1) with the logarithms of a and b given.
cdouble ends(const cdouble& z, const cdouble& la, const cdouble& lb) {
  return (z + 1.0) * la - (z - 1.0) * lb;
}

}  // namespace

double WLSTREAMCUT(int slot, const cdouble& z, const cdouble& z2) {
  if (slot < 1 || slot > MAXWELLS) return 0.0;
  const WlData& d = WLDATA;
  const cdouble c = wide(d.ZW[slot]);
  const double rw = d.RW[slot];
  if (std::abs(z - c) <= rw || std::abs(z2 - c) <= rw) return 0.0;
  cfloat a, b;
  WLOMEGACOEF(a, z, slot);
  WLOMEGACOEF(b, z2, slot);
  const double twoPiInv = d.RTWOPI;
  // A straight segment that misses the centre turns round it by less than half a turn.
  const double cont = twoPiInv * std::arg((z - c) / (z2 - c));
  return turns(static_cast<double>(a.imag()) - b.imag(), cont,
               twoPiInv * 2.0 * std::numbers::pi);
}

double LSSTREAMCUT(const cfloat& z1, const cfloat& z2e, const cdouble& z, const cdouble& z2) {
  const cdouble e1 = wide(z1), e2 = wide(z2e);
  const cdouble d = e2 - e1;
  const double length = std::abs(d);
  if (length == 0.0) return 0.0;
  // Local coordinates: the element from -1 to 1.
  const cdouble Z = (2.0 * z - e1 - e2) / d, Z2 = (2.0 * z2 - e1 - e2) / d;
  const double y = Z.imag(), y2 = Z2.imag();
  if ((y == 0.0 && std::fabs(Z.real()) <= 1.0) || (y2 == 0.0 && std::fabs(Z2.real()) <= 1.0))
    return 0.0;
  if ((y <= 0.0) != (y2 <= 0.0) || y == 0.0 || y2 == 0.0) {
    const double x = y2 == y ? Z.real() : Z2.real() + (Z.real() - Z2.real()) * y2 / (y2 - y);
    if (std::fabs(x) <= 1.0) return 0.0;
  }
  // The logarithms at z continued from their principal values at z2 along the segment, which
  // misses both ends.
  const cdouble pa = std::log(Z2 + 1.0), pb = std::log(Z2 - 1.0);
  const cdouble la = pa + std::log((Z + 1.0) / (Z2 + 1.0));
  const cdouble lb = pb + std::log((Z - 1.0) / (Z2 - 1.0));
  const double s = static_cast<double>(LSDATA.LSTWOPIINV) * 0.5 * length;
  const double cont = s * (ends(Z, la, lb) - ends(Z2, pa, pb)).imag();
  cfloat a, b;
  LSOMEGACOEF(a, z, z1, z2e);
  LSOMEGACOEF(b, z2, z1, z2e);
  return turns(static_cast<double>(a.imag()) - b.imag(), cont, 4.0 * std::numbers::pi * s);
}

double SPSTREAMCUTS(int layer, const cdouble& z, const cdouble& z2, bool givenOnly) {
  double sum = 0.0;
  if (layer >= 1 && layer <= MAXWLLAYERS) {
    const WlData& w = WLDATA;
    const auto wells = [&](const std::int32_t* list, int n) {
      for (int i = 1; i <= std::min(n, MAXWELLS); ++i) {
        const int k = list[i];
        if (k >= 1 && k <= MAXWELLS && w.QW[k] != 0.0f)
          sum += static_cast<double>(w.QW[k]) * WLSTREAMCUT(k, z, z2);
      }
    };
    wells(w.LSTGIVEN[layer], w.NGIVEN[layer]);
    if (!givenOnly) {
      wells(w.LSTHEAD[layer], w.NHEAD[layer]);
      wells(w.LSTMAQPIECE[layer], w.NMAQPIECE[layer]);
    }
  }
  if (layer >= 1 && layer <= MAXLSLAYERS) {
    const LsData& s = LSDATA;
    const auto sinks = [&](const std::int32_t* list, int n) {
      for (int i = 1; i <= std::min(n, MAXLS); ++i) {
        const int k = list[i];
        if (k >= 1 && k <= MAXLS && s.LSSIGMA[k] != 0.0f)
          sum += static_cast<double>(s.LSSIGMA[k]) * LSSTREAMCUT(s.LSZ1[k], s.LSZ2[k], z, z2);
      }
    };
    sinks(s.LSGIVLIST[layer], s.LSNGIV[layer]);
    if (!givenOnly) {
      sinks(s.LSHEADLIST[layer], s.LSNHEAD[layer]);
      sinks(s.LSRESLIST[layer], s.LSNRES[layer]);
      sinks(s.LSMRESLIST[layer], s.LSNMRES[layer]);
    }
  }
  return sum;
}

}  // namespace core
