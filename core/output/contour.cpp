#include "core/output/contour.h"

#include <algorithm>

#include "core/output/conlevels.h"
#include "core/output/gridstore.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"

namespace core {

namespace {

// Lent by plconBitmap to the contour tracer, which writes and reads it.
std::uint32_t g_bitmap[CONBITMAPWORDS];

// One trace over a grid for one level. Nodes are 1-based (i column, j row).
class Tracer {
 public:
  Tracer(const float* V, int L, int nx, int ny, float x1, float y1, float dx, float dy, float c,
         std::uint32_t* bits)
      : V_(V), L_(L), nx_(nx), ny_(ny), x1_(x1), y1_(y1), dx_(dx), dy_(dy), c_(c), bits_(bits) {}

  void run() {
    // Boundary, counter-clockwise: every step from a low node to a high one starts an open line.
    for (int j = ny_ - 1; j >= 1; --j) tryStart(1, j, 1, j + 1);
    for (int i = 2; i <= nx_; ++i) tryStart(i, 1, i - 1, 1);
    for (int j = 2; j <= ny_; ++j) tryStart(nx_, j, nx_, j - 1);
    for (int i = nx_ - 1; i >= 1; --i) tryStart(i, ny_, i + 1, ny_);
    // Interior: the closed lines. A runs up to the last column, so a line around a low node in
    // the last but one column is found too.
    for (int j = 2; j <= ny_ - 1; ++j)
      for (int i = 2; i <= nx_; ++i)
        if (high(i, j) && !high(i - 1, j) && !bitSet(i, j)) trace(i, j, i - 1, j);
  }

 private:
  float v(int i, int j) const {
    return V_[static_cast<std::size_t>(i - 1) +
              static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(L_)];
  }
  bool high(int i, int j) const { return v(i, j) > c_; }
  bool inside(int i, int j) const { return i >= 1 && i <= nx_ && j >= 1 && j <= ny_; }

  std::size_t node(int i, int j) const {
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx_);
  }
  bool bitSet(int i, int j) const {
    const std::size_t k = node(i, j);
    return (bits_[k / 31] >> (k % 31)) & 1u;
  }
  void setBit(int i, int j) {
    const std::size_t k = node(i, j);
    bits_[k / 31] |= 1u << (k % 31);
  }

  // Offsets from the grid origin of node (i, j).
  float xo(int i) const { return static_cast<float>(i - 1) * dx_; }
  float yo(int j) const { return static_cast<float>(j - 1) * dy_; }

  // Crossing of the level between a high point P and a low point Q (values p, q; offsets XP, YP
  // and XQ, YQ from the origin).
  void cross(float p, float XP, float YP, float q, float XQ, float YQ, int mode) const {
    float divisor = p - q;
    if (divisor == 0.0f) divisor = 1.0e-37f;
    const float t = (p - c_) / divisor;
    const float point[2] = {x1_ + XP - (XP - XQ) * t, y1_ + YP - (YP - YQ) * t};
    PLMOVEDRAW(point, mode);
  }
  void crossNodes(int ia, int ja, int ib, int jb, int mode) const {
    cross(v(ia, ja), xo(ia), yo(ja), v(ib, jb), xo(ib), yo(jb), mode);
  }

  void tryStart(int ia, int ja, int ib, int jb) {
    if (high(ia, ja) && !high(ib, jb)) trace(ia, ja, ib, jb);
  }

  // Follows one line from the edge of the high node A and the low node B.
  void trace(int ia, int ja, int ib, int jb) {
    crossNodes(ia, ja, ib, jb, PLMOVE);
    for (;;) {
      // C: the neighbour of B that forms, with A and B, the cell on the left looking from B to A
      // (the direction A - B turned a quarter counter-clockwise); D completes the cell.
      const int di = ia - ib, dj = ja - jb;
      const int ic = ib - dj, jc = jb + di;
      const int id = ia - dj, jd = ja + di;
      if (!inside(ic, jc)) return;  // the line has reached the boundary
      if (di == 1) {                // A right of B: the edge the bitmap keeps
        if (bitSet(ia, ja)) return;  // back at the start of a closed line
        setBit(ia, ja);
      }
      const float va = v(ia, ja), vb = v(ib, jb), vc = v(ic, jc), vd = v(id, jd);
      const float m = (va + vb + vc + vd) / 4.0f;
      const float xm = static_cast<float>(ia + ic - 2) * dx_ / 2.0f;
      const float ym = static_cast<float>(ja + jc - 2) * dy_ / 2.0f;
      if (m <= c_) {
        cross(va, xo(ia), yo(ja), m, xm, ym, PLDRAW);
        if (!(vd > c_)) {
          ib = id, jb = jd;
        } else {
          cross(vd, xo(id), yo(jd), m, xm, ym, PLDRAW);
          if (!(vc > c_)) {
            ia = id, ja = jd;
            ib = ic, jb = jc;
          } else {
            cross(vc, xo(ic), yo(jc), m, xm, ym, PLDRAW);
            ia = ic, ja = jc;
          }
        }
      } else {
        cross(m, xm, ym, vb, xo(ib), yo(jb), PLDRAW);
        if (vc > c_) {
          ia = ic, ja = jc;
        } else {
          cross(m, xm, ym, vc, xo(ic), yo(jc), PLDRAW);
          if (vd > c_) {
            ia = id, ja = jd;
            ib = ic, jb = jc;
          } else {
            cross(m, xm, ym, vd, xo(id), yo(jd), PLDRAW);
            ib = id, jb = jd;
          }
        }
      }
      crossNodes(ia, ja, ib, jb, PLDRAW);
    }
  }

  const float* V_;
  int L_, nx_, ny_;
  float x1_, y1_, dx_, dy_, c_;
  std::uint32_t* bits_;
};

}  // namespace

std::span<std::uint32_t> plconBitmap() { return std::span<std::uint32_t>(g_bitmap); }

void PLCONTRACE(const float* V, int L, int nx, int ny, float x1, float y1, float dx, float dy,
                float c, std::span<std::uint32_t> bitmap) {
  if (nx < 1 || ny < 1 || nx > L) return;
  const std::size_t nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  const std::size_t words = plconBitmapWords(nodes);
  if (words > bitmap.size()) return;
  std::fill(bitmap.begin(), bitmap.begin() + static_cast<std::ptrdiff_t>(words), 0u);
  Tracer(V, L, nx, ny, x1, y1, dx, dy, c, bitmap.data()).run();
}

void plconTraceSeries(const float* grid, float& level, float incr, float limit, float& first) {
  const GridWin& w = GRIDWIN;
  const GridDef& d = GRIDDEF;
  first = level;
  for (;;) {
    PLCONTRACE(grid, w.NX, w.NX, w.NY, d.GX1, d.GY1, d.GDX, d.GDY, level, plconBitmap());
    const float next = level + incr;
    const bool moved = next != level;
    level = next;
    if (!moved) break;  // increment 0, or too small to move the level on
    if (!((incr > 0.0f && level <= limit) || (incr < 0.0f && level >= limit))) break;
  }
}

void PLCONTOUR(const float* grid, double* /*work2*/) {
  ConLevels& L = CONLEVELS;
  if (isTrue(L.LABORT)) return;
  if (grCurrentCount() <= 0) return;  // no grid of a shape the store can hold
  const GridWin& w = GRIDWIN;
  const float limit = plconEffectiveLimit(L.INCR, L.LIMIT, w.GRMIN, w.GRMAX);
  const int pen = isTrue(GRIDDEF.PSI) ? 2 : 3;
  PLSETPEN(pen);
  PLSETLTYPE(pen);
  const float start = L.LEVEL;
  if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
  BEGINGUICONTOURS(1);
  float first = 0.0f;
  plconTraceSeries(grid, L.LEVEL, L.INCR, limit, first);
  ENDGUICONTOURS();
  EPLOTLABEL(L.LDEFAULT, L.NREQUEST, start, L.INCR, limit);
  L.LEVEL = start;
  PLRESTPEN(12);
}

}  // namespace core
