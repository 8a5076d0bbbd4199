#include "core/curel/cukept.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupotential.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

// One element's copy: which filling it was read in, the places it was read from, its values.
struct Kept {
  std::uint64_t filling = 0;  // 0: never read
  int ptr[3] = {0, 0, 0}, count[3] = {0, 0, 0};
  cdouble z1, z2;
  std::vector<double> real[3];
  std::vector<cdouble> complex[2];
  std::vector<double> reach[2];
  cdouble unit;
  CuCurvedView view{};  // of the total blocks, made when they are read
};

// Copies of the total blocks (slot 0) and of the four basis sets (slots 1-4: F kind 1, F kind 2,
// G kind 1, G kind 2) of every element. A new storage version or model starts a new filling and
// so makes every copy stale.
class KeptBlocks {
 public:
  Kept& slot(int s, int i) {
    if (CUSTORAGEVERSION != version_ || MODELCOUNTER() != counter_) {
      version_ = CUSTORAGEVERSION;
      counter_ = MODELCOUNTER();
      ++filling_;
    }
    std::unique_ptr<Kept[]>& run = kept_[s][i / kRun];
    if (!run) run = std::make_unique<Kept[]>(kRun);
    return run[i % kRun];
  }
  std::uint64_t filling() const { return filling_; }

 private:
  // The slots are made in runs of elements, each on the first use of one of its slots; a run
  // stays where it is until the program ends.
  static constexpr int kRun = 64;
  std::unique_ptr<Kept[]> kept_[5][CUMAXNODE / kRun + 1];
  std::uint64_t version_ = 0, counter_ = 0, filling_ = 0;
};
constinit KeptBlocks g_kept;

bool current(const Kept& k, const int (&ptr)[3], const int (&count)[3]) {
  if (k.filling != g_kept.filling()) return false;
  for (int j = 0; j < 3; ++j)
    if (k.ptr[j] != ptr[j] || k.count[j] != count[j]) return false;
  return true;
}

void mark(Kept& k, const int (&ptr)[3], const int (&count)[3]) {
  k.filling = g_kept.filling();
  for (int j = 0; j < 3; ++j) k.ptr[j] = ptr[j], k.count[j] = count[j];
}

void readReal(std::vector<double>& v, int n, int ptr) {
  if (n > CUWORK) CUERRUSE();
  v.resize(n);
  CUGETREALV(n, ptr, v.data(), n);
}

void readComplex(std::vector<cdouble>& v, int n, int ptr) {
  if (n > CUWORK) CUERRUSE();
  v.resize(n);
  CUGETCOMPLEXV(n, ptr, v.data(), n);
}

// reach[n] of the far series d (n = 0..nd, reach[0] unused) for terms weighted by j^power: with
// a_j = j^power |d_j| / 1.3^j, the term's modulus on the switch circle, and q = 1.3/|BIGZ|,
// the terms left out after n sum to at most
// M q^(n+1)/(1 - q), M the largest a_j beyond n; q is taken from below the root of
// M q^(n+1) = tol (1 - q) (a fixed-point step from above lands below it).
void farReach(std::vector<double>& reach, const std::vector<cdouble>& d, int power) {
  const int nd = static_cast<int>(d.size());
  std::vector<double> a(nd + 2, 0.0), beyond(nd + 2, 0.0);
  double sum = 0.0, scale = 1.0;
  for (int j = 1; j <= nd; ++j) {
    scale /= CUFARRADIUS;
    a[j] = std::abs(d[j - 1]) * scale * (power == 1 ? j : 1);
    sum += a[j];
  }
  for (int j = nd; j >= 1; --j) beyond[j] = std::max(a[j], beyond[j + 1]);
  const double tol = 1e-14 * sum;
  reach.assign(nd + 1, 0.0);
  for (int n = 1; n < nd; ++n) {
    const double M = beyond[n + 1];
    if (M <= tol) continue;  // nothing left out matters: reach 0
    const double c = tol / M, e = 1.0 / (n + 1);
    double q = std::pow(c, e);
    for (int k = 0; k < 3; ++k) q = std::pow(c * (1.0 - std::pow(c * (1.0 - q), e)), e);
    q = std::pow(c * (1.0 - q), e);
    reach[n] = CUFARRADIUS * CUFARRADIUS / (q * q);
  }
}

CuCurvedView curvedView(const Kept& k) {
  return {k.real[0].data(),
          k.complex[0].data(),
          k.complex[1].data(),
          static_cast<int>(k.real[0].size()),
          static_cast<int>(k.complex[0].size()),
          static_cast<int>(k.complex[1].size()),
          k.z1,
          k.z2,
          k.reach[0].data(),
          k.reach[1].data(),
          k.unit};
}

// The far series' reach and the element's constants of a curved element's copy.
void keepCurved(Kept& k, int i) {
  k.z1 = CUGETNODEZ(i);
  k.z2 = CUGETNODEZ(i + 1);
  farReach(k.reach[0], k.complex[1], 0);
  farReach(k.reach[1], k.complex[1], 1);
  const double alpha = CUGETSLOPE(i);
  k.unit = cdouble(std::cos(alpha), -std::sin(alpha)) / (std::numbers::pi * CUGETSTRAIGHTLEN(i));
}

bool outside(int i) { return i < 1 || i > CUMAXNODE; }

}  // namespace

const CuCurvedView& cuKeptCurvedTotal(int i) {
  if (outside(i)) CUERRUSE();
  Kept& k = g_kept.slot(0, i);
  // The table read directly: i is in range, and this runs for every element at every point.
  const int ptr[3] = {CUDATA.NEARPTR[i], CUDATA.FCORPTR[i], CUDATA.FEXPPTR[i]};
  const int count[3] = {CUDATA.NEARCNT[i], CUDATA.FCORCNT[i], CUDATA.FEXPCNT[i]};
  if (!current(k, ptr, count)) {
    readReal(k.real[0], count[0], ptr[0]);
    readComplex(k.complex[0], count[1], ptr[1]);
    readComplex(k.complex[1], count[2], ptr[2]);
    keepCurved(k, i);
    mark(k, ptr, count);
    k.view = curvedView(k);
  }
  return k.view;
}

CuCurvedView cuKeptBasis(int i, bool basisF, int m) {
  if (outside(i)) CUERRUSE();
  Kept& k = g_kept.slot((basisF ? 1 : 3) + (m == 1 ? 0 : 1), i);
  // The sets have no place in the pool: their counts are the family's constants.
  const int ptr[3] = {0, 0, 0};
  const int count[3] = {CUREALTERMS, CUNEARTERMS, CUFARTERMS};
  if (!current(k, ptr, count)) {
    CuCurvedSets f;
    cuBasisSets(i, basisF, m, f);
    k.real[0].assign(f.r, f.r + f.nr);
    k.complex[0].assign(f.c, f.c + f.nc);
    k.complex[1].assign(f.d, f.d + f.nd);
    keepCurved(k, i);
    mark(k, ptr, count);
  }
  return curvedView(k);
}

CuTipView cuKeptTipTotal(int i) {
  if (outside(i)) CUERRUSE();
  Kept& k = g_kept.slot(0, i);
  const int ptr[3] = {CUDATA.NEARPTR[i], CUDATA.FCORPTR[i], CUDATA.FEXPPTR[i]};
  // A negative count marks a tip element's copy apart from a curved one's at the same place.
  const int count[3] = {CUDATA.NEARCNT[i], CUDATA.FCORCNT[i], -1 - CUDATA.FEXPCNT[i]};
  if (!current(k, ptr, count)) {
    readReal(k.real[0], count[0], ptr[0]);
    readReal(k.real[1], count[1], ptr[1]);
    readReal(k.real[2], -1 - count[2], ptr[2]);
    mark(k, ptr, count);
  }
  return {k.real[0].data(),
          k.real[1].data(),
          k.real[2].data(),
          static_cast<int>(k.real[0].size()),
          static_cast<int>(k.real[1].size()),
          static_cast<int>(k.real[2].size())};
}

int cuFarTerms(const double* reach, int nd, double r2) {
  int lo = 1, hi = nd;  // reach falls as n grows, and reach[nd] = 0 <= r2
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (reach[mid] <= r2)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace core
