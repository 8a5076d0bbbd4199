#include "core/curel/cukept.h"

#include <cstdint>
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
    return kept_[s][i];
  }
  std::uint64_t filling() const { return filling_; }

 private:
  Kept kept_[5][CUMAXNODE + 1];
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

CuCurvedView curvedView(const Kept& k) {
  return {k.real[0].data(),
          k.complex[0].data(),
          k.complex[1].data(),
          static_cast<int>(k.real[0].size()),
          static_cast<int>(k.complex[0].size()),
          static_cast<int>(k.complex[1].size()),
          k.z1,
          k.z2};
}

bool outside(int i) { return i < 1 || i > CUMAXNODE; }

}  // namespace

CuCurvedView cuKeptCurvedTotal(int i) {
  if (outside(i)) CUERRUSE();
  Kept& k = g_kept.slot(0, i);
  const int ptr[3] = {CUGETNEARPTR(i), CUGETFCORPTR(i), CUGETFEXPPTR(i)};
  const int count[3] = {CUGETNEARCNT(i), CUGETFCORCNT(i), CUGETFEXPCNT(i)};
  if (!current(k, ptr, count)) {
    readReal(k.real[0], count[0], ptr[0]);
    readComplex(k.complex[0], count[1], ptr[1]);
    readComplex(k.complex[1], count[2], ptr[2]);
    k.z1 = CUGETNODEZ(i);
    k.z2 = CUGETNODEZ(i + 1);
    mark(k, ptr, count);
  }
  return curvedView(k);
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
    k.z1 = CUGETNODEZ(i);
    k.z2 = CUGETNODEZ(i + 1);
    mark(k, ptr, count);
  }
  return curvedView(k);
}

CuTipView cuKeptTipTotal(int i) {
  if (outside(i)) CUERRUSE();
  Kept& k = g_kept.slot(0, i);
  const int ptr[3] = {CUGETNEARPTR(i), CUGETFCORPTR(i), CUGETFEXPPTR(i)};
  // A negative count marks a tip element's copy apart from a curved one's at the same place.
  const int count[3] = {CUGETNEARCNT(i), CUGETFCORCNT(i), -1 - CUGETFEXPCNT(i)};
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

}  // namespace core
