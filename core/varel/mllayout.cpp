/*
 * Walks the element lists of one layer and hands polygons and control points to a visitor, so that
 * the drawing and the outline file receive the same items in the same order. traverse picks the
 * lists by their drawing switches and walk goes through one list; MLLAYOUT and MLWRITEBNA differ
 * only in the visitor they supply.
 */
#include "core/varel/mllayout.h"

#include <algorithm>
#include <complex>
#include <string>

#include "core/aquifer/bnoutline.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {
namespace {

// Drawing switches: given, resistance, multi-resistance, leaky (top, bottom each), storage.
constexpr int DRAW_STOR = 9;

struct Visitor {
  virtual void polygon(int p) = 0;
  virtual void point(int e, const char* kind) = 0;
  virtual ~Visitor() = default;
};

bool switchOn(int k) { return isTrue(MLSET.DRAW[k]); }

// One list: the polygon at each change of contour, then the control point (none for constant
// given elements, kind == nullptr).
template <typename Elem, typename Contour>
void walk(Visitor& v, int n, Elem elem, Contour contourOf, const char* kind) {
  int last = 0;
  for (int i = 1; i <= n; ++i) {
    const int e = elem(i);
    const int c = contourOf(e);
    // Only consecutive repeats are suppressed: contours 4, 4, 7, 4 give polygons 4, 7, 4. The test
    // on i makes sure that the first polygon is passed on whatever its contour number.
    if (i == 1 || c != last) v.polygon(MLGETBNPTRCONT(c));
    last = c;
    if (kind) v.point(e, kind);
  }
}

void traverse(int L, Visitor& v) {
  if (L < 1 || L > MAXMLLAYER) return;
  for (int b = 1; b <= 2; ++b) {
    if (switchOn(b)) {
      walk(v, MLGETNPTRSC(L, b), [&](int i) { return MLGETPTRSC(i, L, b); }, MLGETCONTC, nullptr);
      walk(v, MLGETNPTRS(L, b), [&](int i) { return MLGETPTRS(i, L, b); }, MLGETCONT, "given");
    }
    if (switchOn(2 + b))
      walk(v, MLGETNPTRR(L, b), [&](int i) { return MLGETPTRR(i, L, b); }, MLGETCONT,
           "resistance");
    if (switchOn(4 + b))
      walk(v, MLGETNPTRMR(L, b), [&](int i) { return MLGETPTRMR(i, L, b); }, MLGETCONT,
           "multi-resistance");
    // Boundary 1 of layer 3 is bed 2 above it, boundary 2 is bed 3 below it. Layer 1 gives bed 0
    // at the top, and the range test skips it.
    const int bed = L + b - 2;
    if (switchOn(6 + b) && bed >= 1 && bed < MAXMLLAYER)
      walk(v, MLGETNPTRL(bed), [&](int i) { return MLGETPTRL(i, bed); }, MLGETCONT, "leaky");
    // Storage has one switch for both boundaries, so its list is walked in the first pass only.
    if (b == 1 && switchOn(DRAW_STOR)) {
      const int n = std::clamp(MLSTOR.NSTORL[L], 0, MAXMLSTORLAYER);
      walk(v, n, [&](int i) { return MLSTOR.STORELEM[L][i]; }, MLGETCONT, "storage");
    }
  }
}

std::complex<double> control(int e) {
  std::complex<double> z;
  MLGETZCTRL(z, e);
  return z;
}

}  // namespace

void MLLAYOUT(int layer) {
  struct Draw : Visitor {
    void polygon(int p) override { BNDRAWPOLYGON(p); }
    void point(int e, const char*) override {
      const std::complex<double> z = control(e);
      const float c[2] = {static_cast<float>(z.real()), static_cast<float>(z.imag())};
      PLMOVEDRAW(c, PLMARK);
    }
  } draw;
  PLSETMARK(3);
  traverse(layer, draw);
}

void MLWRITEBNA(int layer, int unit) {
  struct Write : Visitor {
    int unit;
    explicit Write(int u) : unit(u) {}
    void polygon(int p) override { BNWRITEBNA(p, unit); }
    void point(int e, const char* kind) override {
      fioWriteLine(unit, "\"varel point\" \"" + std::string(kind) + "\" 1");
      const std::complex<double> z = control(e);
      fioWriteLine(unit, fmtE(z.real(), 23, 15) + fmtE(z.imag(), 23, 15));
    }
  } write(unit);
  traverse(layer, write);
}

}  // namespace core
