#include "core/varel/mlcontrib.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/streamcut.h"
#include "core/numerics/precision.h"
#include "core/shell/modelstate.h"
#include "core/varel/mlappr.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/module_state.h"

namespace core {

using namespace detail::mlcontrib;

namespace detail::mlcontrib {
Examine g_exam;
}  // namespace detail::mlcontrib

namespace {

// Storage elements held back at step 0: raised by mlHoldStorage, lowered by the sums that read it.
bool g_holdDisch = true;
bool g_holdOmega = true;
bool g_holdStrength = true;

bool layerOk(int L) { return L >= 1 && L <= MAXMLLAYER; }

double perimeter(int c) { return BNPERIMETER(MLGETBNPTRCONT(c)); }

cdouble zctrl(int e) {
  cdouble z;
  MLGETZCTRL(z, e);
  return z;
}

template <int N>
int count(const MlList<N>& list) {
  return std::clamp<int>(list.n, 0, N);
}

const MlList<MAXMLELEM>* leakyBed(int bed) {
  return bed >= 1 && bed <= MAXMLBED ? &MLDATA.PTRL[bed] : nullptr;
}

// Sign of a boundary: top +, bottom -.
double sigma(int b) { return b == 1 ? 1.0 : -1.0; }

// The storage elements of layer L: element, storage index.
int storageCount(int L) { return layerOk(L) ? std::clamp(MLSTOR.NSTORL[L], 0, MAXMLSTORLAYER) : 0; }
int storageElem(int L, int i) { return MLSTOR.STORELEM[L][i]; }
int storageIndex(int L, int i) {
  return i <= MAXMLSTOR ? std::clamp(MLSTOR.STORINDEX[L][i], 0, MAXMLSTOR) : 0;
}

// Flux of one list at z: per element inside its contour the cone term, and the contour's
// constant once per run of elements of one contour inside it. Extra elements are skipped.
template <class List>
double leakList(const List& list, const cdouble& z) {
  double v = 0.0;
  int last = 0;
  for (int i = 1; i <= count(list); ++i) {
    const int e = list.e[i];
    if (isTrue(LFMLPAREST(e))) continue;
    const int c = MLGETCONT(e);
    if (!isTrue(MLINCONT(z, c))) continue;
    if (c != last) {
      v += MLGETCONTSTR(c);
      last = c;
    }
    v += MLGETSTRENGTH(e) * std::abs(z - zctrl(e)) / perimeter(c);
  }
  return v;
}

// Storage flux of layer L at z: the storage constants and weights of MLSOLVESTORAGE.
double leakStorage(int L, const cdouble& z) {
  double v = 0.0;
  int last = 0;
  for (int i = 1; i <= storageCount(L); ++i) {
    const int e = storageElem(L, i);
    if (isTrue(LFMLPAREST(e))) continue;
    const int c = MLGETCONT(e);
    if (c < 1 || c > MAXMLCONT || !isTrue(MLINCONT(z, c))) continue;
    if (c != last) {
      v += MLSTOR.STORCONST[c];
      last = c;
    }
    if (MLGETNCONTPT(c) > 1)
      v += MLSTOR.STORWEIGHT[storageIndex(L, i)] * std::abs(z - zctrl(e)) / perimeter(c);
  }
  return v;
}

// Exact-mode walk of one list: the contour's unit constant once per run (every time for the
// element of a one-element contour, which leaves the run alone), the unit cone per element.
// Extra elements are skipped when skipExtra.
template <class List, class Cont, class El, class T>
void walkExact(const List& list, double s, bool skipExtra, T& sum, Cont cont, El el) {
  int last = 0;
  for (int i = 1; i <= count(list); ++i) {
    const int e = list.e[i];
    if (skipExtra && isTrue(LFMLPAREST(e))) continue;
    const int c = MLGETCONT(e);
    if (isTrue(LFMLELINDEX(e))) {
      sum += s * MLGETCONTSTR(c) * cont(c);
      continue;
    }
    if (c != last) {
      sum += s * MLGETCONTSTR(c) * cont(c);
      last = c;
    }
    sum += s * MLGETSTRENGTH(e) * el(e);
  }
}

// A storage-list view with the shape of MlList.
struct StorageList {
  int n = 0;
  const std::int32_t* e = nullptr;
};
int count(const StorageList& list) { return list.n; }
StorageList storageList(int L) {
  if (!layerOk(L)) return {};
  return {storageCount(L), MLSTOR.STORELEM[L]};
}

// Side of contour c with respect to layer L in the approximate sums of the head-dependent
// contours: 1 top, 2 bottom, 0 not acting on L.
int depSide(int c, int L) {
  const int kind = MLGETCONTTYPE(c), lay = MLGETCONTLAY(c), bound = MLGETCONTBOUND(c);
  if (kind == MLK_GIVEN) return 0;
  if (kind == MLK_LEAKY) {
    if (std::abs(lay - L) > 1) return 0;
    const int m = bound - L + 2;
    return m == 1 || m == 2 ? m : 0;
  }
  return lay == L && (bound == 1 || bound == 2) ? bound : 0;
}

// Interior terms of all positions of contour c: the cones and the constant, as potentials
// (real) or as their parts of the discharge sum.
double interiorPotential(const cdouble& z, int c) {
  double t = 0.0;
  const double P = perimeter(c);
  for (int j = 1; j <= MLGETNCONTPT(c); ++j) {
    const int e = MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + j);
    const double r = std::abs(z - zctrl(e));
    t += MLGETSTRENGTH(e) * r * r * r / (9.0 * P);
  }
  cdouble zcen;
  MLGETZCONTCEN(zcen, c);
  const double r = std::abs(z - zcen);
  return t + MLGETCONTSTR(c) * r * r / 4.0;
}

cdouble interiorDischarge(const cdouble& z, int c) {
  cdouble t = 0.0;
  const double P = perimeter(c);
  for (int j = 1; j <= MLGETNCONTPT(c); ++j) {
    const int e = MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + j);
    const cdouble d = z - zctrl(e);
    t += MLGETSTRENGTH(e) * std::abs(d) * std::conj(d) / (3.0 * P);
  }
  cdouble zcen;
  MLGETZCONTCEN(zcen, c);
  return t + MLGETCONTSTR(c) * std::conj(z - zcen) / 2.0;
}

// Approximate potential or discharge sum (not negated) of contour c at z, interior included.
cdouble approxPotential(const cdouble& z, int c) {
  cdouble r;
  MLOMEGACONTAPPROX(r, z, c);
  if (mlInteriorAt(z, c)) r += interiorPotential(z, c);
  return r;
}

// The side kernels of the discharge take no marks, so the interior is decided without the ones
// an earlier potential at z left behind (the entry points clear them; the solver's locked marks
// stay).
cdouble approxDischarge(const cdouble& z, int c) {
  cdouble r;
  MLDISCHCONTAPPROX(r, z, c);
  if (mlInteriorAt(z, c)) r += interiorDischarge(z, c);
  return r;
}

void clearMarks() {
  BNCLEARONSIDE();
  BNCLEARATNODE();
}

// A kernel with an out argument as a value.
template <void (*F)(cdouble&, const cdouble&, int)>
cdouble kernel(const cdouble& z, int i) {
  cdouble r;
  F(r, z, i);
  return r;
}
constexpr auto omegaCont = kernel<MLOMEGACONT>;
constexpr auto omegaEl = kernel<MLOMEGAEL>;
constexpr auto dischCont = kernel<MLDISCHCONT>;
constexpr auto dischEl = kernel<MLDISCHEL>;

// Storage elements take part now: not at time step 0 while held back; a later step releases
// them.
bool storageTakesPart(bool& hold) {
  if (GETISTEP() == 0 && hold) return false;
  hold = false;
  return true;
}

// Exact-mode walk of the head-dependent lists acting on layer L: resistance and
// multi-resistance (top +, bottom -), leaky of the bed above (+) and below (-), storage (+)
// unless held back.
template <class T, class Cont, class El>
void walkDependent(int L, T& sum, bool& hold, Cont cont, El el) {
  for (int b = 1; b <= 2; ++b) walkExact(MLDATA.PTRR[L][b], sigma(b), true, sum, cont, el);
  for (int b = 1; b <= 2; ++b) walkExact(MLDATA.PTRMR[L][b], sigma(b), true, sum, cont, el);
  if (const auto* above = L - 1 >= 1 ? leakyBed(L - 1) : nullptr)
    walkExact(*above, 1.0, true, sum, cont, el);
  if (const auto* below = L <= AQGETNSEPBOUND() ? leakyBed(L) : nullptr)
    walkExact(*below, -1.0, true, sum, cont, el);
  if (storageTakesPart(hold)) walkExact(storageList(L), 1.0, true, sum, cont, el);
}

// The examined side term.
cdouble examined(int L, const cdouble& z) {
  if (!layerOk(L)) return 0.0;
  const MlList<MAXMLELEM>& list = MLDATA.PTRS[L][1];
  if (g_exam.i < 1 || g_exam.i > count(list)) return 0.0;
  const int e = list.e[g_exam.i];
  const int c = MLGETCONT(e);
  if (c < 1 || c > MLDATA.NCONT || g_exam.k < 1 || g_exam.k > BNNSIDES(MLGETBNPTRCONT(c)))
    return 0.0;
  if (isTrue(MLSET.APPROX)) MLAPPRLOAD(MLGETZMPTRPTR(e), c);
  cdouble side;
  MLOMEGASIDE(side, z, e, g_exam.k, c);
  return MLGETSTRENGTH(e) * side;
}

}  // namespace

// Vertical flux.

double MLLEAKCONSTGIVEN(int L, int J, const cdouble& z) {
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NCONST <= 0) return 0.0;
  const int b = J == L ? 1 : 2;
  const MlList<MAXMLCONST>& list = MLDATA.PTRSC[L][b];
  double v = 0.0;
  for (int i = 1; i <= count(list); ++i) {
    const int ic = list.e[i];
    if (isTrue(MLINCONT(z, MLGETCONTC(ic)))) v += MLGETCONSTSTR(ic);
  }
  return v;
}

double MLLEAKGIVEN(int L, int J, const cdouble& z, double) {
  if (!mlGenerationValid() || !layerOk(L)) return 0.0;
  const int b = J == L ? 1 : 2;
  double v = MLLEAKCONSTGIVEN(L, J, z);
  if (MLDATA.NELEM > 0) v += leakList(MLDATA.PTRS[L][b], z);
  if (b == 1) v += leakStorage(L, z);
  return v;
}

double MLLEAKDEP(int L, int J, const cdouble& z, double) {
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NELEM == 0) return 0.0;
  const int b = J == L ? 1 : 2;
  double v = leakList(MLDATA.PTRR[L][b], z) + leakList(MLDATA.PTRMR[L][b], z);
  if (J >= 2 && J - 1 <= AQGETNSEPBOUND())
    if (const auto* bed = leakyBed(J - 1)) v += leakList(*bed, z);
  return v;
}

double MLPOROSITYAT(int L, const cdouble& z) {
  if (!mlGenerationValid() || L >= 0) return 0.0;
  const auto* bed = leakyBed(-L);
  if (!bed) return 0.0;
  double p = 0.0;
  for (int i = 1; i <= count(*bed); ++i) {
    const int e = bed->e[i];
    if (isTrue(MLINCONT(z, MLGETCONT(e)))) p = MLGETPOROSITY(e);
  }
  return p;
}

// Discharge.

cdouble MLDISCHCONSTGIVEN(int L, const cdouble& z) {
  cdouble W = 0.0;
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NCONST <= 0) return W;
  for (int b = 1; b <= 2; ++b) {
    const MlList<MAXMLCONST>& list = MLDATA.PTRSC[L][b];
    for (int i = 1; i <= count(list); ++i) {
      const int ic = list.e[i];
      W += sigma(b) * MLGETCONSTSTR(ic) * dischCont(z, MLGETCONTC(ic));
    }
  }
  return W;
}

cdouble MLDISCHGIVENAPPROX(int L, const cdouble& z) {
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NGIVEN == 0) return 0.0;
  cdouble C = 0.0;
  clearMarks();
  for (int b = 1; b <= 2; ++b) {
    if (count(MLDATA.PTRS[L][b]) == 0) continue;
    for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
      if (MLGETCONTLAY(c) == L && MLGETCONTTYPE(c) == MLK_GIVEN && MLGETCONTBOUND(c) == b)
        C += sigma(b) * approxDischarge(z, c);
  }
  return -C;
}

cdouble MLDISCHGIVEN(int L, const cdouble& z) {
  if (!mlGenerationValid() || !layerOk(L)) return 0.0;
  cdouble W = MLDISCHCONSTGIVEN(L, z);
  if (MLDATA.NGIVEN == 0) return W;
  if (isTrue(MLSET.APPROX)) return W + MLDISCHGIVENAPPROX(L, z);
  for (int b = 1; b <= 2; ++b)
    walkExact(MLDATA.PTRS[L][b], sigma(b), false, W, [&](int c) { return dischCont(z, c); },
              [&](int e) { return dischEl(z, e); });
  return W;
}

cdouble MLDISCHDEPAPPROX(int L, const cdouble& z) {
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NELEM == 0) return 0.0;
  cdouble C = 0.0;
  clearMarks();
  for (int b = 1; b <= 2; ++b)
    for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
      if (depSide(c, L) == b) C += sigma(b) * approxDischarge(z, c);
  return -C;
}

cdouble MLDISCHDEP(int L, const cdouble& z) {
  cdouble W = 0.0;
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NELEM == 0) return W;
  if (isTrue(MLSET.APPROX)) return MLDISCHDEPAPPROX(L, z);
  walkDependent(L, W, g_holdDisch, [&](int c) { return dischCont(z, c); },
                [&](int e) { return dischEl(z, e); });
  return W;
}

// Potential.

cdouble MLOMEGAGIVEN(int L, const cdouble& z) {
  if (!mlGenerationValid() || !layerOk(L)) return 0.0;
  if (g_exam.on) return examined(L, z);
  cdouble S = 0.0;
  if (MLDATA.NCONST != 0)
    for (int b = 1; b <= 2; ++b) {
      const MlList<MAXMLCONST>& list = MLDATA.PTRSC[L][b];
      for (int i = 1; i <= count(list); ++i) {
        const int ic = list.e[i];
        S += sigma(b) * MLGETCONSTSTR(ic) * omegaCont(z, MLGETCONTC(ic));
      }
    }
  if (isTrue(MLSET.APPROX)) {
    if (MLDATA.NGIVEN == 0) return S;
    clearMarks();
    for (int b = 1; b <= 2; ++b) {
      if (count(MLDATA.PTRS[L][b]) == 0) continue;
      for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
        if (MLGETCONTLAY(c) == L && MLGETCONTTYPE(c) == MLK_GIVEN && MLGETCONTBOUND(c) == b)
          S += sigma(b) * approxPotential(z, c);
    }
    return S;
  }
  if (MLDATA.NELEM == 0) return S;
  clearMarks();
  for (int b = 1; b <= 2; ++b)
    walkExact(MLDATA.PTRS[L][b], sigma(b), false, S, [&](int c) { return omegaCont(z, c); },
              [&](int e) { return omegaEl(z, e); });
  return S;
}

cdouble MLOMEGADEP(int L, const cdouble& z) {
  cdouble T = 0.0;
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NHEADDEP == 0) return T;
  clearMarks();
  if (isTrue(MLSET.APPROX)) {
    for (int b = 1; b <= 2; ++b)
      for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
        if (depSide(c, L) == b) T += sigma(b) * approxPotential(z, c);
    return T;
  }
  walkDependent(L, T, g_holdOmega, [&](int c) { return omegaCont(z, c); },
                [&](int e) { return omegaEl(z, e); });
  return T;
}

// Stream cuts.

namespace {

// Parameters in (0, 1) from z2 towards z where the segment crosses a side of polygon p, sorted;
// at most max of them. A side along the segment is not crossed.
int sideCrossings(const cdouble& z, const cdouble& z2, int p, double* t, int max) {
  const cdouble d = z - z2;
  int n = 0;
  const int sides = BNNSIDES(p);
  cdouble a;
  BNGETNODE(a, 1, p);
  for (int k = 1; k <= sides; ++k) {
    cdouble b;
    BNGETNODE(b, k == sides ? 1 : k + 1, p);
    const cdouble e = b - a;
    const double den = (std::conj(d) * e).imag();
    if (den != 0.0) {
      const cdouble w = a - z2;
      const double s = -(std::conj(d) * w).imag() / den;  // along the side
      const double u = (std::conj(w) * e).imag() / den;   // along the segment
      if (s >= 0.0 && s < 1.0 && u > 1.0e-12 && u < 1.0 - 1.0e-12 && n < max) t[n++] = u;
    }
    a = b;
  }
  std::sort(t, t + n);
  return n;
}

// What Im of a unit potential of contour c misses of the flow across the segment from z2 to z
// beyond its point sink's cut: inside the polygon the interior part has no stream function, so
// its flow is integrated there (interiorW, its part of W = Qx - iQy), and the jump of the side
// terms' stream function where the segment crosses a side is no water crossing the segment
// (the flow is continuous there), so it is taken out. omega is the unit potential without the
// point sink.
template <class Omega, class InteriorW>
double interiorFlow(int c, const cdouble& z, const cdouble& z2, Omega omega, InteriorW interiorW) {
  const int p = MLGETBNPTRCONT(c);
  constexpr int kMax = 64;
  double t[kMax + 2];
  const int n = sideCrossings(z, z2, p, t + 1, kMax);
  t[0] = 0.0;
  t[n + 1] = 1.0;
  const cdouble d = z - z2;
  double flow = 0.0;
  for (int i = 0; i <= n; ++i) {
    const cdouble a = z2 + t[i] * d, b = z2 + t[i + 1] * d;
    if (isTrue(MLINCONT((a + b) / 2.0, c))) flow += spFlowAcross(a, b, 4, interiorW);
  }
  // Either side of a crossing, a step small against the segment and its distance to nodes.
  const double step = 1.0e-7 * std::abs(d);
  for (int i = 1; i <= n; ++i) {
    const cdouble at = z2 + t[i] * d, u = d / std::abs(d);
    flow -= omega(at + step * u).imag() - omega(at - step * u).imag();
  }
  return flow;
}

// Whether the segment lies clear of the box of contour c's polygon, so that it meets neither
// the interior part nor a side.
bool clearOfPolygon(int c, const cdouble& z, const cdouble& z2) {
  const int p = MLGETBNPTRCONT(c);
  cdouble a;
  BNGETNODE(a, 1, p);
  double minx = a.real(), maxx = minx, miny = a.imag(), maxy = miny;
  for (int k = 2; k <= BNNSIDES(p); ++k) {
    BNGETNODE(a, k, p);
    minx = std::min(minx, a.real()), maxx = std::max(maxx, a.real());
    miny = std::min(miny, a.imag()), maxy = std::max(maxy, a.imag());
  }
  return std::max(z.real(), z2.real()) < minx || std::min(z.real(), z2.real()) > maxx ||
         std::max(z.imag(), z2.imag()) < miny || std::min(z.imag(), z2.imag()) > maxy;
}

}  // namespace

double MLSTREAMCUTCONT(int c, const cdouble& z, const cdouble& z2) {
  if (!mlGenerationValid() || c < 1 || c > std::min(MLDATA.NCONT, MAXMLCONT)) return 0.0;
  const int p = MLGETBNPTRCONT(c);
  const double q = MLGETSIDEVAL(c);
  double cut = q * mlPointSinkCut(z, z2, p);
  if (clearOfPolygon(c, z, z2)) return cut;
  cdouble zcen;
  MLGETZCONTCEN(zcen, c);
  return cut + interiorFlow(
                   c, z, z2,
                   [&](const cdouble& at) { return omegaCont(at, c) - mlPointSink(at, p, q); },
                   [&](const cdouble& at) {
                     cdouble w;
                     MLCONSTINTERIORW(w, at, zcen);
                     return -w;
                   });
}

double MLSTREAMCUTEL(int e, const cdouble& z, const cdouble& z2) {
  if (!mlGenerationValid() || e < 1 || e > std::min(MLDATA.NELEM, MAXMLELEM)) return 0.0;
  const int c = MLGETCONT(e);
  if (c < 1 || c > MAXMLCONT) return 0.0;
  const int p = MLGETBNPTRCONT(c);
  const double q = MLGETGVAL(MLGETSUMOFPOINTS(c - 1) + MLGETZMPTRPTR(e));
  double cut = q * mlPointSinkCut(z, z2, p);
  if (clearOfPolygon(c, z, z2)) return cut;
  const cdouble zc = zctrl(e);
  return cut + interiorFlow(
                   c, z, z2,
                   [&](const cdouble& at) { return omegaEl(at, e) - mlPointSink(at, p, q); },
                   [&](const cdouble& at) {
                     cdouble w;
                     MLCONEINTERIORW(w, at, zc, c);
                     return -w;
                   });
}

namespace {
double approxCut(int c, const cdouble& z, const cdouble& z2) {
  const int p = MLGETBNPTRCONT(c);
  const double q = MLAPPR.SINKCOEF[c];
  double cut = q * mlPointSinkCut(z, z2, p);
  if (clearOfPolygon(c, z, z2)) return cut;
  return cut + interiorFlow(
                   c, z, z2,
                   [&](const cdouble& at) {
                     cdouble r;
                     MLOMEGACONTAPPROX(r, at, c);
                     return r - mlPointSink(at, p, q);
                   },
                   [&](const cdouble& at) { return -interiorDischarge(at, c); });
}
}  // namespace

double MLSTREAMCUTGIVEN(int L, const cdouble& z, const cdouble& z2) {
  if (!mlGenerationValid() || !layerOk(L) || g_exam.on) return 0.0;
  double S = 0.0;
  const auto cont = [&](int c) { return MLSTREAMCUTCONT(c, z, z2); };
  if (MLDATA.NCONST != 0)
    for (int b = 1; b <= 2; ++b) {
      const MlList<MAXMLCONST>& list = MLDATA.PTRSC[L][b];
      for (int i = 1; i <= count(list); ++i) {
        const int ic = list.e[i];
        S += sigma(b) * MLGETCONSTSTR(ic) * cont(MLGETCONTC(ic));
      }
    }
  if (isTrue(MLSET.APPROX)) {
    if (MLDATA.NGIVEN == 0) return S;
    for (int b = 1; b <= 2; ++b) {
      if (count(MLDATA.PTRS[L][b]) == 0) continue;
      for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
        if (MLGETCONTLAY(c) == L && MLGETCONTTYPE(c) == MLK_GIVEN && MLGETCONTBOUND(c) == b)
          S += sigma(b) * approxCut(c, z, z2);
    }
    return S;
  }
  if (MLDATA.NELEM == 0) return S;
  for (int b = 1; b <= 2; ++b)
    walkExact(MLDATA.PTRS[L][b], sigma(b), false, S, cont,
              [&](int e) { return MLSTREAMCUTEL(e, z, z2); });
  return S;
}

double MLSTREAMCUTDEP(int L, const cdouble& z, const cdouble& z2) {
  double T = 0.0;
  if (!mlGenerationValid() || !layerOk(L) || MLDATA.NHEADDEP == 0) return T;
  if (isTrue(MLSET.APPROX)) {
    for (int b = 1; b <= 2; ++b)
      for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c)
        if (depSide(c, L) == b) T += sigma(b) * approxCut(c, z, z2);
    return T;
  }
  // The storage elements as the potential takes them, without releasing them.
  bool hold = g_holdOmega;
  walkDependent(L, T, hold, [&](int c) { return MLSTREAMCUTCONT(c, z, z2); },
                [&](int e) { return MLSTREAMCUTEL(e, z, z2); });
  return T;
}

double MLSTRENGTHAT(int L, const cdouble& z) {
  if (!mlGenerationValid() || !storageTakesPart(g_holdStrength)) return 0.0;
  double g = 0.0;
  int last = 0;
  const StorageList list = storageList(L);
  for (int i = 1; i <= list.n; ++i) {
    const int e = list.e[i];
    if (isTrue(LFMLPAREST(e))) continue;
    const int c = MLGETCONT(e);
    const bool inside = isTrue(MLINCONT(z, c));
    if (isTrue(LFMLELINDEX(e))) {
      if (inside) g += MLGETCONTSTR(c);
      continue;
    }
    if (c != last) {
      if (inside) g += MLGETCONTSTR(c);
      last = c;
    }
    if (inside) g += MLGETSTRENGTH(e) * std::abs(z - zctrl(e)) / perimeter(c);
  }
  return g;
}

// Single precision.

std::complex<float> MLOMEGAGIVENR4(int L, const std::complex<float>& z) {
  return narrow(MLOMEGAGIVEN(L, wide(z)));
}
std::complex<float> MLOMEGADEPR4(int L, const std::complex<float>& z) {
  return narrow(MLOMEGADEP(L, wide(z)));
}
std::complex<float> MLDISCHGIVENR4(int L, const std::complex<float>& z) {
  return narrow(MLDISCHGIVEN(L, wide(z)));
}
std::complex<float> MLDISCHDEPR4(int L, const std::complex<float>& z) {
  return narrow(MLDISCHDEP(L, wide(z)));
}
float MLPOROSITYATR4(int L, const std::complex<float>& z) {
  return static_cast<float>(MLPOROSITYAT(L, wide(z)));
}

void MLSETEXAMINE(int i, int k, int flag) { g_exam = {i, k, flag == 1}; }

void mlHoldStorage() { g_holdDisch = g_holdOmega = g_holdStrength = true; }

}  // namespace core
