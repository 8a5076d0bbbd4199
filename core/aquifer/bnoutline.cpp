/*
 * Draws and writes polygons as closed outlines and derives their areas and extents, reading nodes
 * through the store's getters or straight from BNSTORE. Closing is done by repeating node 1 after
 * node n. BNBOXES refreshes area and box for all polygons and relies on side lengths that are
 * already current, because BNAREA uses them. The centre and radii routine works on the caller's
 * points alone and touches no store.
 */
#include "core/aquifer/bnoutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/elements/doublets.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"

namespace core {

namespace {

// The plot primitives take single-precision pairs, so coordinates are narrowed here, at the last
// step.
void moveDraw(const cdouble& z, int mode) {
  const float point[2] = {static_cast<float>(z.real()), static_cast<float>(z.imag())};
  PLMOVEDRAW(point, mode);
}

void drawClosed(int p) {
  const int n = BNNSIDES(p);
  if (n < 1) return;
  for (int j = 1; j <= n; ++j) {
    cdouble z;
    BNGETNODE(z, j, p);
    moveDraw(z, j == 1 ? PLMOVE : PLDRAW);
  }
  cdouble z;
  BNGETNODE(z, 1, p);
  moveDraw(z, PLDRAW);
}

}  // namespace

void bnUpdateBox(int p) {
  if (p < 1 || p > MAXBNPOLY) return;
  BnStore& b = BNSTORE;
  double xmin = DHUGE(), ymin = DHUGE(), xmax = DTINY(), ymax = DTINY();
  for (int j = 1; j <= b.NBNSIDES[p]; ++j) {
    const cdouble& z = b.ZBNNODE[b.IBNNODE[p][j]];
    xmin = std::min(xmin, z.real());
    ymin = std::min(ymin, z.imag());
    xmax = std::max(xmax, z.real());
    ymax = std::max(ymax, z.imag());
  }
  b.RBNXMIN[p] = xmin;
  b.RBNYMIN[p] = ymin;
  b.RBNXMAX[p] = xmax;
  b.RBNYMAX[p] = ymax;
}

void BNBOXES() {
  BnStore& b = BNSTORE;
  for (int p = 1; p <= b.NBNPOLY; ++p) b.RBNAREA[p] = BNAREA(p);
  for (int p = 1; p <= b.NBNPOLY; ++p) bnUpdateBox(p);
}

void BNLAYOUT() {
  if (!isTrue(BNSTATE.LBNDRAW)) return;
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p) BNDRAWPOLYGON(p);
}

void BNDRAWPOLYGON(int p) { drawClosed(p); }

void bnWritePoint(int unit, const cdouble& z) {
  fioWriteLine(unit, fmtE(z.real(), 23, 15, 'D') + fmtE(z.imag(), 23, 15, 'D'));
}

void BNWRITEBNA(int p, int unit) {
  const int n = BNNSIDES(p);
  char key[MAXBNKEY];
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, p);
  std::string header = "\"polygon\" ";
  if (length > 0) header += "\"" + std::string(key, MAXBNKEY) + "\"";
  else header += "\"\" ";
  // The count is n + 1 because the first node is written again at the end; a triangle announces 4
  // points.
  fioWriteLine(unit, header + fmtI(n + 1, 8));
  for (int j = 1; j <= n + 1; ++j) {
    cdouble z;
    // For j = n + 1 the cyclic lookup returns node 1.
    BNGETNODE(z, j, p);
    bnWritePoint(unit, z);
  }
}

void BNCENTERRADII(cfloat& centre, float& inner, float& outer, int n, const cfloat* points) {
  centre = {};
  if (n < 1) return;
  for (int j = 0; j < n; ++j) centre += points[j];
  centre /= static_cast<float>(n);
  outer = 0.0f;
  for (int j = 0; j < n; ++j) outer = std::max(outer, std::abs(points[j] - centre));
  inner = std::numeric_limits<float>::max();
  for (int j = 0; j < n; ++j) {
    const cfloat& a = points[j];
    // The last point pairs with the first, which closes the outline.
    const cfloat& b = points[j + 1 < n ? j + 1 : 0];
    if (a == b) continue;  // a repeated point has no side line
    cfloat local;
    CMAPLOCR4(local, centre, a, b);
    // The local imaginary part is the distance in units of half the side length. For a side of
    // length 4 and a local value of 0.5 the distance is 2 * 0.5 = 1. It is measured to the
    // infinite line, not to the segment.
    inner = std::min(inner, std::abs(b - a) * 0.5f * std::abs(local.imag()));
  }
  // Still at the start value when all points coincide or there is only one: no side line was
  // found, so the radius is 0.
  if (inner == std::numeric_limits<float>::max()) inner = 0.0f;
}

}  // namespace core
