#include "core/numerics/matsolve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/numerics/module_state.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

// The loops at each vector width.
#if defined(__x86_64__)
#define MS_NS sse2
#define MS_W 2
#include "core/numerics/matsolve_kernels.inc"
#undef MS_NS
#undef MS_W
#pragma GCC push_options
#pragma GCC target("avx2")
#define MS_NS avx2
#define MS_W 4
#include "core/numerics/matsolve_kernels.inc"
#undef MS_NS
#undef MS_W
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
#define MS_NS avx512
#define MS_W 8
#include "core/numerics/matsolve_kernels.inc"
#undef MS_NS
#undef MS_W
#pragma GCC pop_options
#endif

namespace core {

using namespace detail::matsolve;

// The elimination keeps the reduced rows of the earlier pivots (the "kept rows") in the caller's
// store, one after the other, each over the positions after the last pivot they were brought up
// to date with. The newest rows (at most `block`) wait in a panel of their own: they are not yet
// eliminated from the kept rows. Each new row is reduced with one reading pass over the kept rows
// plus the waiting rows; every `block` rows one pass brings the kept rows up to date with all
// waiting rows at once and takes the waiting rows into the store. The column interchange of the
// newest pivot and its multiplier reach each kept row in the next pass; the multipliers of the
// waiting pivots stay in the kept row's slots of those (eliminated) positions.

namespace {

constexpr int kMaxBlock = 16;
// Kept rows ahead whose interchanged slot is fetched early (its load would stall each row).
constexpr int kAhead = 4;
constexpr std::ptrdiff_t kPanelDoubles = std::ptrdiff_t{kMaxBlock} * (MAXEQ + 2);

// State of the open system, set by row 1.
struct MatsolveState {
  int n = 0;
  std::int64_t M = 0;
  int nextRow = 0;      // row expected next; 0 when no system is open
  bool failed = false;  // the open system met a zero pivot
  int block = 0;        // waiting rows taken into the store at once
  int kept = 0;         // kept rows: pivots 1..kept, over positions kept+1..n+1
  int newestPivot = 0;  // interchange of the newest row, not yet made in the kept rows
};
// Written and read by MATSOLVE alone.
MatsolveState g_ms;

// Written and read by MATSOLVE alone: the waiting rows (row p over positions 1..n+1 at
// g_panel + (p - kept - 1) * (n + 2)) and their multipliers of the later waiting pivots.
double g_panel[kPanelDoubles];
double g_waitU[kMaxBlock][kMaxBlock];
// Written and read by MATSOLVE alone: four kept rows brought up to date, on their way back.
double g_group[4 * (MAXEQ + 2)];

// Pivot tolerance: 1e-10 held in single precision.
const double kTiny = static_cast<double>(1.0e-10f);

void errorLine(std::string_view text) {
  LineText& line = OLINE(1);
  line.blank();
  line.put(0, "+++");
  line.put(3, text);
  line.put(3 + text.size(), "+++");
  IOLINES(3, 1);
}

// Position (1-based, within from..to) of the first element of largest magnitude.
int pivotPosition(const double* buf, int from, int to) {
  int f = from;
  double big = std::fabs(buf[from - 1]);
  for (int p = from + 1; p <= to; ++p) {
    double a = std::fabs(buf[p - 1]);
    if (a > big) {
      big = a;
      f = p;
    }
  }
  return f;
}

void axpyScalar(double* acc, const double* x, double a, int len) {
  for (int k = 0; k < len; ++k) acc[k] += a * x[k];
}

void flushRowScalar(double* dst, const double* src, const double* U, int m, const double* e0,
                    std::ptrdiff_t estride, int len, double* acc, double a) {
  for (int k = 0; k < len; ++k) {
    double v = src[k];
    for (int p = 0; p < m; ++p) v += U[p] * e0[p * estride + k];
    dst[k] = v;
    if (a != 0.0) acc[k] += a * v;
  }
}

void flushRows4Scalar(double* out, std::ptrdiff_t ostride, const double* const* src,
                      const double* U, int m, const double* e0, std::ptrdiff_t estride, int len,
                      double* acc, const double* a) {
  for (int r = 0; r < 4; ++r)
    flushRowScalar(out + r * ostride, src[r], U + r * m, m, e0, estride, len, acc, a[r]);
}

}  // namespace

namespace detail::matsolve {

int widestKernels() {
#if defined(__x86_64__)
  // Written once, at the first call; read by every call.
  static const int best = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return 8;
    if (__builtin_cpu_supports("avx2")) return 4;
    return 2;
  }();
  return best;
#else
  return 1;
#endif
}

Kernels kernelsOfWidth(int width) {
  switch (width) {
#if defined(__x86_64__)
    // The reading pass is bound by memory: its 256-bit loads are faster than 512-bit ones.
    case 8: return {avx2::axpy, avx512::flushRow, avx512::flushRows4};
    case 4: return {avx2::axpy, avx2::flushRow, avx2::flushRows4};
    case 2: return {sse2::axpy, sse2::flushRow, sse2::flushRows4};
#endif
    default: return {axpyScalar, flushRowScalar, flushRows4Scalar};
  }
}

Kernels g_kernels = kernelsOfWidth(widestKernels());
int g_blockLimit = kMaxBlock;

}  // namespace detail::matsolve

namespace {

int singular(int n, int L, std::span<int> posOfCol) {
  posOfCol[n] = L;
  g_ms.nextRow = 0;
  g_ms.failed = true;
  errorLine("SINGULAR SYSTEM OF EQUATIONS!");
  return MATSOLVE_SINGULAR;
}

int badCall() {
  g_ms.nextRow = 0;
  errorLine("ILLEGAL CALL OF MATSOLVE");
  return MATSOLVE_BADCALL;
}

// The waiting row of pivot p (p > kept), indexed by position.
double* waiting(int p) {
  return g_panel + static_cast<std::ptrdiff_t>(p - g_ms.kept - 1) * (g_ms.n + 2);
}

// Makes the interchange of the newest pivot t in a kept row r (slot s = position - kept - 1)
// and returns its multiplier: the row's value at position t once brought up to date with the
// waiting rows before t, whose multipliers are in the slots of their positions.
double keptMultiplier(double* r, int t) {
  const int P = g_ms.kept + 1;
  const int f = g_ms.newestPivot;
  double u = r[f - P];
  r[f - P] = r[t - P];
  for (int q = P; q < t; ++q) u += r[q - P] * waiting(q)[t];
  return u;
}

// Row t+1 (in buf) reduced by the kept rows brought up to date with the waiting rows P..t
// (their multipliers coef[p - P] are gathered and applied last): buf[t..n] covers positions
// t+1..n+1. Each kept row takes its multiplier of pivot t into its slot of position t.
void reduceByReading(double* w, int t, double* buf) {
  const int n = g_ms.n, P = g_ms.kept + 1, m = t - g_ms.kept;
  const int keptLen = n + 2 - P, len = n + 1 - t;
  const Kernels k = g_kernels;
  double coef[kMaxBlock] = {};
  double* const acc = buf + t;
  const int f = g_ms.newestPivot;
  for (int i = 1; i <= g_ms.kept; ++i) {
    double* const r = w + static_cast<std::ptrdiff_t>(i - 1) * keptLen;
    if (i + kAhead <= g_ms.kept) __builtin_prefetch(r + kAhead * keptLen + (f - P), 1);
    r[t - P] = keptMultiplier(r, t);
    const double a = buf[i - 1];
    if (a == 0.0) continue;
    for (int p = 0; p < m; ++p) coef[p] += a * r[p];
    k.axpy(acc, r + (t + 1 - P), a, len);
  }
  for (int j = P; j <= t; ++j) {
    const double a = buf[j - 1];
    if (a == 0.0) continue;
    coef[j - P] += a;
    for (int p = j + 1; p <= t; ++p) coef[p - P] += a * g_waitU[j - P][p - P];
  }
  for (int p = P; p <= t; ++p)
    if (coef[p - P] != 0.0) k.axpy(acc, waiting(p) + t + 1, coef[p - P], len);
}

// Row t+1 (in buf) reduced as above, with the kept rows brought up to date with every waiting
// row at once and the waiting rows taken into the store: afterwards pivots 1..t are kept, over
// positions t+1..n+1.
void reduceByTakingIn(double* w, int t, double* buf) {
  const int n = g_ms.n, P = g_ms.kept + 1, m = t - g_ms.kept;
  const int keptLen = n + 2 - P, len = n + 1 - t;
  const Kernels k = g_kernels;
  const std::ptrdiff_t stride = n + 2;
  double* const acc = buf + t;
  const double* const e0 = waiting(P) + t + 1;
  const int f = g_ms.newestPivot;
  auto keptRow = [&](int i) { return w + static_cast<std::ptrdiff_t>(i - 1) * keptLen; };
  // Multipliers of kept row i into U (m of them).
  auto multipliers = [&](int i, double* U) {
    double* const src = keptRow(i);
    if (i + kAhead <= g_ms.kept) __builtin_prefetch(src + kAhead * keptLen + (f - P), 1);
    for (int p = 0; p < m - 1; ++p) U[p] = src[p];
    U[m - 1] = keptMultiplier(src, t);
  };
  // Four kept rows at a time through the group buffer (their new places overlap the sources of
  // the rows after them), then one at a time.
  double U[4 * kMaxBlock];
  int i = 1;
  for (; i + 3 <= g_ms.kept; i += 4) {
    const double* src[4];
    double a[4];
    for (int r = 0; r < 4; ++r) {
      multipliers(i + r, U + r * m);
      src[r] = keptRow(i + r) + m;
      a[r] = buf[i + r - 1];
    }
    k.flushRows4(g_group, stride, src, U, m, e0, stride, len, acc, a);
    for (int r = 0; r < 4; ++r)
      std::copy(g_group + r * stride, g_group + r * stride + len,
                w + static_cast<std::ptrdiff_t>(i + r - 1) * len);
  }
  for (; i <= g_ms.kept; ++i) {
    multipliers(i, U);
    k.flushRow(w + static_cast<std::ptrdiff_t>(i - 1) * len, keptRow(i) + m, U, m, e0, stride,
               len, acc, buf[i - 1]);
  }
  for (int j = P; j <= t; ++j) {
    const int later = t - j;
    for (int p = 0; p < later; ++p) U[p] = g_waitU[j - P][j + 1 + p - P];
    const double* const laterRows = waiting(later > 0 ? j + 1 : j) + t + 1;
    k.flushRow(w + static_cast<std::ptrdiff_t>(j - 1) * len, waiting(j) + t + 1, U, later,
               laterRows, stride, len, acc, buf[j - 1]);
  }
  g_ms.kept = t;  // nothing waits now
}

// Writes the solution after the last row; reports a small pivot noted on the way.
int finish(double* w, std::span<double> row, double* buf, std::span<int> colAtPos,
           std::span<int> posOfCol) {
  const int n = g_ms.n, P = g_ms.kept + 1, keptLen = n + 2 - P;
  g_ms.nextRow = 0;
  int result = MATSOLVE_OK;
  if (colAtPos[n] != n + 1) {
    errorLine("ILL-CONDITIONED MATRIX!");
    result = MATSOLVE_ILLCONDITIONED;
  }
  // Unknown at position i: the constant of its row once brought up to date with every pivot.
  for (int i = 1; i <= g_ms.kept; ++i) {
    double* const r = w + static_cast<std::ptrdiff_t>(i - 1) * keptLen;
    const double un = keptMultiplier(r, n);
    double x = r[n + 1 - P];
    for (int p = P; p < n; ++p) x += r[p - P] * waiting(p)[n + 1];
    x += un * waiting(n)[n + 1];
    buf[i - 1] = x;
  }
  for (int j = P; j <= n; ++j) {
    double x = waiting(j)[n + 1];
    for (int p = j + 1; p <= n; ++p) x += g_waitU[j - P][p - P] * waiting(p)[n + 1];
    buf[j - 1] = x;
  }
  for (int j = 0; j < n; ++j) w[j] = buf[j];
  for (int j = 0; j < n; ++j) row[j] = w[posOfCol[j] - 1];
  return result;
}

}  // namespace

std::int64_t matsolveSize(int n) {
  float m = 0.25f * static_cast<float>(n) * static_cast<float>(n) + 3.0f + static_cast<float>(n);
  return static_cast<std::int64_t>(m);
}

int MATSOLVE(std::span<double> work, int n, std::span<double> row, int L, std::span<int> colAtPos,
             std::span<double> rowBuf, std::span<int> posOfCol) {
  const std::size_t np1 = n >= 1 ? static_cast<std::size_t>(n) + 1 : 0;
  if (L == 1) {
    if (n < 1 || row.size() < np1 || colAtPos.size() < np1 || rowBuf.size() < np1 ||
        posOfCol.size() < np1 || static_cast<std::int64_t>(work.size()) < matsolveSize(n) ||
        kPanelDoubles / (n + 2) < 1)
      return badCall();
    g_ms.n = n;
    g_ms.M = matsolveSize(n);
    g_ms.nextRow = 2;
    g_ms.failed = false;
    g_ms.block = static_cast<int>(std::min<std::ptrdiff_t>(g_blockLimit, kPanelDoubles / (n + 2)));
    g_ms.kept = 0;
    for (int j = 0; j <= n; ++j) {
      colAtPos[j] = j + 1;
      posOfCol[j] = j + 1;
    }
  } else {
    if (L != g_ms.nextRow || n != g_ms.n || row.size() < np1 || colAtPos.size() < np1 ||
        rowBuf.size() < np1 || posOfCol.size() < np1 ||
        static_cast<std::int64_t>(work.size()) < g_ms.M) {
      if (g_ms.failed && n == g_ms.n) return MATSOLVE_SINGULAR;
      return badCall();
    }
  }
  double* w = work.data();
  double* buf = rowBuf.data();

  // Scatter into pivot-position order.
  for (int j = 0; j <= n; ++j) {
    int p = posOfCol[j];
    if (p < 1 || p > n + 1) return badCall();
    buf[p - 1] = row[j];
  }
  buf[n] = -buf[n];

  const int t = L - 1;
  if (t >= 1) {
    if (t - g_ms.kept == g_ms.block)
      reduceByTakingIn(w, t, buf);
    else
      reduceByReading(w, t, buf);
  }

  const int f = pivotPosition(buf, L, n);
  if (f != L) {
    int u1 = colAtPos[f - 1], u2 = colAtPos[L - 1];
    colAtPos[f - 1] = u2;
    colAtPos[L - 1] = u1;
    int s = posOfCol[u1 - 1];
    posOfCol[u1 - 1] = posOfCol[u2 - 1];
    posOfCol[u2 - 1] = s;
    std::swap(buf[f - 1], buf[L - 1]);
    for (int p = g_ms.kept + 1; p <= t; ++p) std::swap(waiting(p)[f], waiting(p)[L]);
  }
  const double piv = buf[L - 1];
  if (std::fabs(piv) < kTiny) colAtPos[n] = L;
  if (piv == 0.0) return singular(n, L, posOfCol);

  // The new waiting row, and the multipliers of its pivot in the rows waiting before it.
  double* const e = waiting(L);
  for (int k = L + 1; k <= n + 1; ++k) e[k] = buf[k - 1] / (-piv);
  const int P = g_ms.kept + 1;
  for (int j = P; j < L; ++j) {
    double u = waiting(j)[L];
    for (int q = j + 1; q < L; ++q) u += g_waitU[j - P][q - P] * waiting(q)[L];
    g_waitU[j - P][L - P] = u;
  }
  g_ms.newestPivot = f;

  if (L == n) return finish(w, row, buf, colAtPos, posOfCol);
  g_ms.nextRow = L + 1;
  return MATSOLVE_OK;
}

// Progress dots.
namespace {

struct ProgressState {
  int onLine = 0;  // dots on the current console line
  int total = 0;   // dots since the last PROGRESSINIT
  char field[5] = {' ', ' ', ' ', ' ', ' '};
};
// Written by PROGRESSINIT and PROGRESSDOT; read by MATSOLVE's progress line.
ProgressState g_progress;

void conEol() { PUTGUICONSOLECHAR(13); }

void putField() {
  for (char c : g_progress.field) PUTGUICONSOLECHAR(static_cast<unsigned char>(c));
}

void setField(int count) {
  std::string s = fmtI(count, 4);
  for (int k = 0; k < 4; ++k) g_progress.field[k] = s[k];
  g_progress.field[4] = ' ';
}

}  // namespace

void PROGRESSDOT(int perLine) {
  const int before = g_progress.total;
  if (before == 0) conEol();
  YIELDTONOTIFIER();
  setField(before);
  if (g_progress.onLine == 0) putField();
  ++g_progress.onLine;
  ++g_progress.total;
  if (g_progress.onLine > perLine) {
    g_progress.onLine = 1;
    conEol();
    setField(before);
    putField();
  }
  PUTGUICONSOLECHAR('.');
}

void PROGRESSINIT(LOGICAL& flag) {
  flag = LFALSE;
  if (isTrue(LFGUICANCELLED())) flag = LTRUE;
  g_progress.onLine = 0;
  g_progress.total = 0;
  for (int k = 0; k < 4; ++k) g_progress.field[k] = ' ';
  conEol();
}

}  // namespace core
