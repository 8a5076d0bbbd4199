#include "core/elements/sbmembers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/numerics/precision.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

constexpr double kTwoPiInv = 0.15915494309189535;

// Entries of a work span that a series of n terms may write (n + 1 for the far-field forms).
int fit(int n, std::span<cdouble> work) {
  return std::clamp(n, 0, static_cast<int>(work.size()));
}

// Near-list bookkeeping shared by both families: counts[b][l], lists[b][t] (t = 1..10), the
// infinity list inf[t] (t = 1..infSize).
struct NearTables {
  std::int32_t (*counts)[MAXSBLAYERS + 1];
  std::int32_t (*lists)[MAXWLNEAR + 1];
  std::int32_t* inf;
  int infSize;
  std::string_view name;  // "WELLS", "LINESINKS"
};

// Appends element i near slot b of layer l. False (message written) when a box's list is full;
// the count then stays at the list's size.
bool addNear(const NearTables& t, int b, int l, int i) {
  std::int32_t* count = t.counts[b];
  const int next = count[0] + 1;
  if (b > SBGETNBOX()) {
    if (next > t.infSize) return true;  // every element is listed at most once
    t.inf[next] = i;
  } else if (next > MAXWLNEAR) {
    writeLines(3, {"+++THE NUMBER OF " + std::string(t.name) + " IN BOX NR " + fmtI(b, 4) +
                   " EXCEEDS THE MAXIMUMOF " + fmtI(MAXWLNEAR, 4) + "+++"});
    return false;
  } else {
    t.lists[b][next] = i;
  }
  ++count[l];
  count[0] = next;
  return true;
}

void startSlot(std::int32_t* count, int l) {
  if (l == 1) count[0] = 0;
  count[l] = 0;
}

bool slotOk(int box, int layer) {
  return box >= 1 && box <= MAXSBSLOTS && layer >= 1 && layer <= MAXSBLAYERS;
}

// A superblock slot being filled: layer, box, series terms, the work span and the coefficients.
struct BoxSlot {
  int layer, box, nterms;
  std::span<cdouble> work, coef;
};

// The box of the grid that holds each covered well and line-sink (those the window-centre series
// carries; 0 for one listed near the infinity box), by element slot. Written by the set-up of the
// infinity box; read by the cover sums.
struct CoverBoxes {
  std::int32_t wells[MAXWELLS + 1];
  std::int32_t lineSinks[MAXLS + 1];
};
CoverBoxes g_coverBoxes;

// One family's elements 1..count of the slot's layer sorted for its box: a far element adds its
// strength times its expansion (written by expand into the cleared work span) to coef, a near
// one joins the box's list, and one for which boxed(i) is false takes no part (its family adds
// it whole). A full list sets error and ends the pass. For the infinity box a far element is
// also covered: cover(i, strength) adds it to the cover of the box that holds it and answers
// that box, kept in owners.
template <class Boxed, class IsFar, class Expand, class Cover>
void fillSlot(const NearTables& t, const BoxSlot& s, int count, const std::int32_t* layers,
              const float* strengths, Boxed boxed, IsFar isFar, Expand expand, Cover cover,
              std::int32_t* owners, LOGICAL& error) {
  startSlot(t.counts[s.box], s.layer);
  const bool infinity = s.box > SBGETNBOX();
  const int n = std::min(
      {s.nterms, static_cast<int>(s.coef.size()), static_cast<int>(s.work.size())});
  for (int i = 1; i <= count; ++i) {
    if (layers[i] != s.layer) continue;
    if (!boxed(i)) {
      if (infinity) owners[i] = 0;
      continue;
    }
    if (isFar(i)) {
      std::fill(s.work.begin(), s.work.end(), cdouble(0.0, 0.0));
      expand(i);
      const double strength = strengths[i];
      for (int k = 0; k < n; ++k) s.coef[k] += strength * s.work[k];
      if (infinity) {
        std::fill(s.work.begin(), s.work.end(), cdouble(0.0, 0.0));
        owners[i] = cover(i, strength);
      }
    } else {
      if (infinity) owners[i] = 0;
      if (!addNear(t, s.box, s.layer, i)) {
        error = LTRUE;
        return;
      }
    }
  }
}

// Strength times unit(i) summed over the covered elements of the layer whose box is flagged in
// direct.
template <class Unit>
cfloat sumCovered(int count, const std::int32_t* layers, const float* strengths,
                  const std::int32_t* owners, int layer, std::span<const bool> direct, Unit unit) {
  cfloat out(0.0f, 0.0f);
  for (int i = 1; i <= count; ++i) {
    const int b = owners[i];
    if (layers[i] != layer || b < 1 || b >= static_cast<int>(direct.size()) || !direct[b])
      continue;
    // An element with no strength adds nothing, not 0 times the infinity at its end.
    if (strengths[i] == 0.0f) continue;
    out += strengths[i] * unit(i);
  }
  return out;
}

// First entry and count of the wells of layer l near slot b, within the slot's list.
struct NearRange {
  const std::int32_t* list = nullptr;
  int first = 0, count = 0;
};

NearRange wellRange(int box, int layer) {
  NearRange r;
  if (!slotOk(box, layer)) return r;
  const WlData& d = WLDATA;
  int offset = 0;
  for (int l = 1; l < layer; ++l) offset += std::max(d.WLBOXCNT[box][l], 0);
  const bool inf = box == SBGETNBOX1() || box > MAXWLBOXES;
  const int size = inf ? MAXWELLS : MAXWLNEAR;
  r.list = inf ? d.WLINFLST : d.WLBOXLST[box];
  r.first = offset + 1;
  r.count = std::clamp(std::min(std::max(d.WLBOXCNT[box][layer], 0), size - offset), 0, size);
  return r;
}

// Discharge times unit(i) summed over the wells of layer near slot box.
template <class Unit>
cfloat sumNearWells(int box, int layer, Unit unit) {
  cfloat out(0.0f, 0.0f);
  const NearRange r = wellRange(box, layer);
  const WlData& d = WLDATA;
  for (int t = r.first; t < r.first + r.count; ++t) {
    const int i = r.list[t];
    if (i < 1 || i > MAXWELLS) continue;
    out += d.QW[i] * unit(i);
  }
  return out;
}

}  // namespace

void SBLOGEXP(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
              const cfloat& source, std::span<cdouble> work, float R) {
  const int n = fit(nterms, work);
  if (n < 1) return;
  const cdouble c = wide(centre), zs = wide(source);
  work[0] = C0 + A * std::log(c - zs);
  const cdouble q = static_cast<double>(R) / (zs - c);
  cdouble p(1.0, 0.0);
  for (int k = 1; k < n; ++k) {
    p *= q;
    work[k] = -(A / static_cast<double>(k)) * p;
  }
}

void SBSERSHIFT(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
                const cfloat& source, std::span<cdouble> work, float R) {
  const int n = fit(nterms + 1, work);
  if (n < 1) return;
  work[0] = A;
  if (n < 2) return;
  work[1] = C0;
  const cdouble q = (wide(source) - wide(centre)) / static_cast<double>(R);
  cdouble p(1.0, 0.0);
  for (int k = 1; k + 1 < n; ++k) {
    p *= q;
    work[k + 1] = -(A / static_cast<double>(k)) * p;
  }
}

void LSFAREXP(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
              const cfloat& z1, const cfloat& z2, std::span<cdouble> work, float rfar) {
  // n + 1 entries: the log term, the constant and n - 1 powers (all that SBWORK holds).
  const int n = fit(nterms + 1, work);
  if (n < 1) return;
  const cdouble c = wide(centre), w1 = wide(z1), w2 = wide(z2);
  const double R = rfar;
  work[0] = A * (w2 - w1);
  if (n < 2) return;
  work[1] = C0 + A * (w2 - w1);
  const cdouble a = (w1 - c) / R, b = (w2 - c) / R;
  cdouble pa = a, pb = b;
  for (int k = 1; k + 1 < n; ++k) {
    pa *= a;
    pb *= b;
    work[k + 1] = R * A * (pa - pb) / static_cast<double>(k * (k + 1));
  }
}

void WLBOXEXP(int well, int box, const cfloat& centre, float rnear, float rfar,
              std::span<cdouble> work, int nterms) {
  if (well < 1 || well > MAXWELLS) return;
  const WlData& d = WLDATA;
  const double rw = d.RW[well];
  if (!(rw > 0.0)) return;  // a well without radius has no expansion
  const cdouble A(kTwoPiInv, 0.0);
  const cdouble C0(-std::log(rw) * kTwoPiInv, 0.0);
  if (box <= SBGETNBOX())
    SBLOGEXP(nterms, A, C0, centre, d.ZW[well], work, rnear);
  else
    SBSERSHIFT(nterms, A, C0, centre, d.ZW[well], work, rfar);
}

void LSBOXEXP(int linesink, int box, const cfloat& centre, float rnear, float rfar,
              std::span<cdouble> work, int nterms) {
  if (linesink < 1 || linesink > MAXLS) return;
  const LsData& d = LSDATA;
  const cfloat z1 = d.LSZ1[linesink], z2 = d.LSZ2[linesink];
  const float L = d.LSLENGTH[linesink];
  const cdouble dz = wide(z2) - wide(z1);
  if (dz == cdouble(0.0, 0.0)) return;  // a segment of no length adds nothing
  const cdouble u = static_cast<double>(L) / dz;
  if (box > SBGETNBOX()) {
    LSFAREXP(nterms, u * kTwoPiInv, cdouble(-L * kTwoPiInv, 0.0), centre, z1, z2, work, rfar);
    return;
  }
  const int n = fit(nterms, work);
  if (n < 1) return;
  // The potential at the centre, as the direct kernel forms it.
  cfloat omega;
  LSOMEGACOEF(omega, centre, z1, z2);
  work[0] = wide(omega);
  const cdouble c = wide(centre);
  const cdouble d1 = wide(z1) - c, d2 = wide(z2) - c;
  const double R = rnear;
  const cdouble f = -u * kTwoPiInv;
  if (n < 2) return;
  work[1] = f * R * std::log(d2 / d1);
  // R^m (d^(1-m)) as R (R/d)^(m-1): a power of R alone overflows for large boxes.
  const cdouble q1 = R / d1, q2 = R / d2;
  cdouble p1(1.0, 0.0), p2(1.0, 0.0);
  for (int m = 2; m <= n && m < static_cast<int>(work.size()); ++m) {
    p1 *= q1;
    p2 *= q2;
    work[m] = f * R / static_cast<double>(m * (m - 1)) * (p1 - p2);
  }
}

void WLBOXES(int layer, int box, const cfloat& centre, float rnear, float rfar, int nterms,
             std::span<cdouble> work, std::span<cdouble> coef, LOGICAL& error) {
  if (!slotOk(box, layer)) return;
  WlData& d = WLDATA;
  const NearTables t{d.WLBOXCNT, d.WLBOXLST, d.WLINFLST, MAXWELLS, "WELLS"};
  const BoxSlot slot{layer, box, nterms, work, coef};
  const auto cover = [&](int i, double q) {
    const int b = SBCOVERBOX(d.ZW[i]);
    WLBOXEXP(i, SBGETNBOX1(), SBCOM.SBCENTRE[b], rnear, rnear, work, nterms);
    SBCOVERADD(layer, b, q, work, d.ZW[i], d.ZW[i]);
    return b;
  };
  // Transient wells stay out of the boxes: WLOMEGASB and WLDISCHSB add them whole.
  bool transient[MAXWELLS + 1] = {};
  for (int i = 1, n = std::clamp(d.NTRANS[layer], 0, MAXWELLS); i <= n; ++i) {
    const int k = d.LSTTRANS[layer][i];
    if (k >= 1 && k <= MAXWELLS) transient[k] = true;
  }
  fillSlot(t, slot, std::min(d.NWELL, MAXWELLS), d.WLLAYER, d.QW,
           [&](int i) { return !transient[i]; },
           [&](int i) { return isTrue(LFSBFARPT(box, d.ZW[i], d.WLSBFAR, d.RW[i])); },
           [&](int i) { WLBOXEXP(i, box, centre, rnear, rfar, work, nterms); }, cover,
           g_coverBoxes.wells, error);
}

void LSBOXES(int layer, int box, const cfloat& centre, float rnear, float rfar, int nterms,
             std::span<cdouble> work, std::span<cdouble> coef, LOGICAL& error) {
  if (!slotOk(box, layer)) return;
  LsData& d = LSDATA;
  const NearTables t{d.LSBOXCNT, d.LSBOXLST, d.LSINFLST, MAXLS, "LINESINKS"};
  const BoxSlot slot{layer, box, nterms, work, coef};
  const auto cover = [&](int i, double sigma) {
    const int b = SBCOVERBOX((d.LSZ1[i] + d.LSZ2[i]) * 0.5f);
    LSBOXEXP(i, SBGETNBOX1(), SBCOM.SBCENTRE[b], rnear, rnear, work, nterms);
    SBCOVERADD(layer, b, sigma, work, d.LSZ1[i], d.LSZ2[i]);
    return b;
  };
  fillSlot(t, slot, std::min(d.NLS, MAXLS), d.LSLAYER, d.LSSIGMA, [](int) { return true; },
           [&](int i) {
             return isTrue(LFSBFARSEG(box, d.LSZ1[i], d.LSZ2[i], d.LSSBFAR, d.LSLENGTH[i]));
           },
           [&](int i) { LSBOXEXP(i, box, centre, rnear, rfar, work, nterms); }, cover,
           g_coverBoxes.lineSinks, error);
}

// The point in double, as the direct sums take it: a well's offset is formed before rounding.
void WLOMEGASB(cfloat& out, int box, int layer, const cdouble& z) {
  out = sumNearWells(box, layer, [&](int i) {
    cfloat unit;
    WLOMEGACOEF(unit, z, i);
    return unit;
  });
  out.real(out.real() + WLPHITRANS(layer, z));
}

void WLDISCHSB(cfloat& out, int box, int layer, const cdouble& z) {
  const WlData& d = WLDATA;
  out = sumNearWells(box, layer, [&](int i) {
    cfloat unit;
    WLDISCHCOEF(unit, z, d.ZW[i], d.RW[i]);
    return unit;
  });
  cfloat transient;
  WLDISCHTRANS(transient, layer, z);
  out += transient;
}

cfloat WLOMEGACOV(int layer, const cdouble& z, std::span<const bool> direct) {
  const WlData& d = WLDATA;
  return sumCovered(std::min(d.NWELL, MAXWELLS), d.WLLAYER, d.QW, g_coverBoxes.wells, layer,
                    direct, [&](int i) {
                      cfloat unit;
                      WLOMEGACOEF(unit, z, i);
                      return unit;
                    });
}

cfloat WLDISCHCOV(int layer, const cdouble& z, std::span<const bool> direct) {
  const WlData& d = WLDATA;
  return sumCovered(std::min(d.NWELL, MAXWELLS), d.WLLAYER, d.QW, g_coverBoxes.wells, layer,
                    direct, [&](int i) {
                      cfloat unit;
                      WLDISCHCOEF(unit, z, d.ZW[i], d.RW[i]);
                      return unit;
                    });
}

cfloat LSOMEGACOV(int layer, const cdouble& z, std::span<const bool> direct) {
  const LsData& d = LSDATA;
  return sumCovered(std::min(d.NLS, MAXLS), d.LSLAYER, d.LSSIGMA, g_coverBoxes.lineSinks, layer,
                    direct, [&](int i) {
                      cfloat unit;
                      LSOMEGACOEF(unit, z, d.LSZ1[i], d.LSZ2[i]);
                      return unit;
                    });
}

cfloat LSDISCHCOV(int layer, const cdouble& z, std::span<const bool> direct) {
  const LsData& d = LSDATA;
  return sumCovered(std::min(d.NLS, MAXLS), d.LSLAYER, d.LSSIGMA, g_coverBoxes.lineSinks, layer,
                    direct, [&](int i) {
                      cfloat unit;
                      cdouble p = z;  // the end-point guard moves only this copy
                      LSDISCHCOEF(unit, p, d.LSZ1[i], d.LSZ2[i]);
                      return unit;
                    });
}

}  // namespace core
