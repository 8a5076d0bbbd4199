#include "core/numerics/matsolve.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/numerics/module_state.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

using namespace detail::matsolve;

namespace {

// State of the open system, set by row 1.
struct MatsolveState {
  int n = 0;
  std::int64_t M = 0;
  int nextRow = 0;      // row expected next; 0 when no system is open
  bool failed = false;  // the open system met a zero pivot
  // The update of the earlier rows by the newest row waits for the next row, so that one pass
  // over the store both updates a row and eliminates it from the next row.
  int waitF = 0;                 // pivot position of the newest row
  std::int64_t waitPrev = 0;     // 0-based offset of the row before the newest
  std::int64_t waitNewest = 0;   // 0-based offset of the newest row
};
// Written and read by MATSOLVE alone.
MatsolveState g_ms;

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

// 1-based offset of the newest reduced row L.
std::int64_t newestRow(std::int64_t M, int n, int L) {
  if (L == 1) return 1;
  if (L % 2 == 0) return M + L - n;
  return M + 2 * static_cast<std::int64_t>(L - n) - 2;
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

// One earlier row brought up to date by the newest row and added to the next row:
//   U = old[f]; old[f] = old[0]; dst[k] = old[1 + k] + U * newest[k];
//   acc[k] += a * dst[k] when a != 0,        k = 0..len.
// dst may overlap old from below (each block is read before it is written). Every element takes
// the same two multiplications and additions in the same order at any width, so the widths
// give the same values; the width is chosen once for the machine.

template <int W>
struct Lanes;

inline void updateTail(double* dst, const double* src, double U, const double* newest, int k,
                       int len, double* acc, double a) {
  if (a != 0.0) {
    for (; k < len; ++k) {
      const double d = src[k] + U * newest[k];
      dst[k] = d;
      acc[k] += a * d;
    }
  } else {
    for (; k < len; ++k) dst[k] = src[k] + U * newest[k];
  }
}

void updateScalar(double* dst, double* old, int f, const double* newest, int len, double* acc,
                  double a) {
  const double U = old[f];
  old[f] = old[0];
  updateTail(dst, old + 1, U, newest, 0, len, acc, a);
}

#if defined(__x86_64__)
void updateSse2(double* dst, double* old, int f, const double* newest, int len, double* acc,
                double a) {
  const double U = old[f];
  old[f] = old[0];
  const double* src = old + 1;
  const __m128d u = _mm_set1_pd(U), av = _mm_set1_pd(a);
  int k = 0;
  if (a != 0.0) {
    for (; k + 2 <= len; k += 2) {
      const __m128d d = _mm_add_pd(_mm_loadu_pd(src + k), _mm_mul_pd(u, _mm_loadu_pd(newest + k)));
      _mm_storeu_pd(dst + k, d);
      _mm_storeu_pd(acc + k, _mm_add_pd(_mm_loadu_pd(acc + k), _mm_mul_pd(av, d)));
    }
  } else {
    for (; k + 2 <= len; k += 2)
      _mm_storeu_pd(dst + k,
                    _mm_add_pd(_mm_loadu_pd(src + k), _mm_mul_pd(u, _mm_loadu_pd(newest + k))));
  }
  updateTail(dst, src, U, newest, k, len, acc, a);
}

__attribute__((target("avx2"))) void updateAvx2(double* dst, double* old, int f,
                                                const double* newest, int len, double* acc,
                                                double a) {
  const double U = old[f];
  old[f] = old[0];
  const double* src = old + 1;
  const __m256d u = _mm256_set1_pd(U), av = _mm256_set1_pd(a);
  int k = 0;
  if (a != 0.0) {
    for (; k + 4 <= len; k += 4) {
      const __m256d d =
          _mm256_add_pd(_mm256_loadu_pd(src + k), _mm256_mul_pd(u, _mm256_loadu_pd(newest + k)));
      _mm256_storeu_pd(dst + k, d);
      _mm256_storeu_pd(acc + k, _mm256_add_pd(_mm256_loadu_pd(acc + k), _mm256_mul_pd(av, d)));
    }
  } else {
    for (; k + 4 <= len; k += 4)
      _mm256_storeu_pd(dst + k, _mm256_add_pd(_mm256_loadu_pd(src + k),
                                              _mm256_mul_pd(u, _mm256_loadu_pd(newest + k))));
  }
  updateTail(dst, src, U, newest, k, len, acc, a);
}

#endif

}  // namespace

namespace detail::matsolve {

int widestUpdate() {
#if defined(__x86_64__)
  static const int best = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return 4;
    return 2;
  }();
  return best;
#else
  return 1;
#endif
}

UpdateKernel updateOfWidth(int width) {
  switch (width) {
#if defined(__x86_64__)
    case 4: return updateAvx2;
    case 2: return updateSse2;
#endif
    default: return updateScalar;
  }
}

UpdateKernel g_update = updateOfWidth(widestUpdate());

}  // namespace detail::matsolve

namespace {

UpdateKernel updateKernel() { return g_update; }

// y[0..len) += a * x[0..len).
void axpy(double* __restrict y, const double* __restrict x, double a, int len) {
  int k = 0;
  for (; k + 4 <= len; k += 4) {
    double y0 = y[k] + a * x[k];
    double y1 = y[k + 1] + a * x[k + 1];
    double y2 = y[k + 2] + a * x[k + 2];
    double y3 = y[k + 3] + a * x[k + 3];
    y[k] = y0;
    y[k + 1] = y1;
    y[k + 2] = y2;
    y[k + 3] = y3;
  }
  for (; k < len; ++k) y[k] += a * x[k];
}

// dst[k] = src[k] + u * x[k] for k = 0..len, where dst may overlap src from below (dst < src):
// each block is read completely before it is written.
void axpyDown(double* dst, const double* src, const double* __restrict x, double u, int len) {
  int k = 0;
  for (; k + 4 <= len; k += 4) {
    double d0 = src[k] + u * x[k];
    double d1 = src[k + 1] + u * x[k + 1];
    double d2 = src[k + 2] + u * x[k + 2];
    double d3 = src[k + 3] + u * x[k + 3];
    dst[k] = d0;
    dst[k + 1] = d1;
    dst[k + 2] = d2;
    dst[k + 3] = d3;
  }
  for (; k < len; ++k) dst[k] = src[k] + u * x[k];
}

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

// Writes the solution after the last row; reports a small pivot noted on the way.
int finish(double* w, int n, std::span<double> row, std::span<int> colAtPos,
           std::span<int> posOfCol) {
  g_ms.nextRow = 0;
  int result = MATSOLVE_OK;
  if (colAtPos[n] != n + 1) {
    errorLine("ILL-CONDITIONED MATRIX!");
    result = MATSOLVE_ILLCONDITIONED;
  }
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
        posOfCol.size() < np1 || static_cast<std::int64_t>(work.size()) < matsolveSize(n))
      return badCall();
    g_ms.n = n;
    g_ms.M = matsolveSize(n);
    g_ms.nextRow = 2;
    g_ms.failed = false;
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
  const std::int64_t M = g_ms.M;

  if (L == 1) {
    for (int j = 0; j <= n; ++j) {
      colAtPos[j] = j + 1;
      posOfCol[j] = j + 1;
      buf[j] = row[j];
    }
    buf[n] = -buf[n];
    if (n >= 2) {
      int f = pivotPosition(buf, 1, n);
      if (f != 1) {
        colAtPos[0] = f;
        colAtPos[f - 1] = 1;
        posOfCol[0] = f;
        posOfCol[f - 1] = 1;
        double t = buf[0];
        buf[0] = buf[f - 1];
        buf[f - 1] = t;
      }
    }
    const double piv = buf[0];
    if (std::fabs(piv) < kTiny) colAtPos[n] = 1;
    if (piv == 0.0) return singular(n, 1, posOfCol);
    for (int k = 1; k <= n; ++k) w[k - 1] = buf[k] / (-piv);
    if (n == 1) return finish(w, n, row, colAtPos, posOfCol);
    g_ms.waitF = 1;
    g_ms.waitPrev = 0;
    g_ms.waitNewest = 0;
    return MATSOLVE_OK;
  }

  // Row L >= 2: scatter into pivot-position order.
  for (int j = 0; j <= n; ++j) {
    int p = posOfCol[j];
    if (p < 1 || p > n + 1) return badCall();
    buf[p - 1] = row[j];
  }
  buf[n] = -buf[n];

  // The update of rows 1..L-2 by row L-1 that waited for this row, and the elimination of the
  // pivot unknowns 1..L-1 from this row: reduced rows cover positions L..n+1.
  const int oldLen = n + 2 - L;
  {
    const UpdateKernel update = updateKernel();
    const int pf = g_ms.waitF;  // pivot position of row L-1
    double* const waitPrev = w + g_ms.waitPrev;
    const double* const waitNewest = w + g_ms.waitNewest;
    const int waitOldLen = oldLen + 1;
    double* const acc = buf + (L - 1);
    for (int i = 1; i < L - 1; ++i) {
      double* old = i < L - 2 ? w + static_cast<std::int64_t>(i - 1) * waitOldLen : waitPrev;
      update(w + static_cast<std::int64_t>(i - 1) * oldLen, old, pf - (L - 1), waitNewest,
             oldLen, acc, buf[i - 1]);
    }
    const double a = buf[L - 2];
    if (a != 0.0) axpy(acc, waitNewest, a, oldLen);
  }
  double* const prevNewest = w + (newestRow(M, n, L - 1) - 1);

  const int f = pivotPosition(buf, L, n);
  if (f != L) {
    int u1 = colAtPos[f - 1], u2 = colAtPos[L - 1];
    colAtPos[f - 1] = u2;
    colAtPos[L - 1] = u1;
    int t = posOfCol[u1 - 1];
    posOfCol[u1 - 1] = posOfCol[u2 - 1];
    posOfCol[u2 - 1] = t;
    double b = buf[f - 1];
    buf[f - 1] = buf[L - 1];
    buf[L - 1] = b;
  }
  const double piv = buf[L - 1];
  if (std::fabs(piv) < kTiny) colAtPos[n] = L;
  if (piv == 0.0) return singular(n, L, posOfCol);

  // New reduced row L: positions L+1..n and the constant.
  const int newLen = n + 1 - L;
  double* const newest = w + (newestRow(M, n, L) - 1);
  for (int k = 0; k < newLen; ++k) newest[k] = buf[L + k] / (-piv);

  if (L < n) {
    g_ms.waitF = f;
    g_ms.waitPrev = prevNewest - w;
    g_ms.waitNewest = newest - w;
    g_ms.nextRow = L + 1;
    return MATSOLVE_OK;
  }

  // The last row: bring the earlier rows up to date at once.
  for (int i = 1; i < L; ++i) {
    double* old = i < L - 1 ? w + static_cast<std::int64_t>(i - 1) * oldLen : prevNewest;
    const double U = old[f - L];
    old[f - L] = old[0];
    axpyDown(w + static_cast<std::int64_t>(i - 1) * newLen, old + 1, newest, U, newLen);
  }
  w[n - 1] = newest[0];
  return finish(w, n, row, colAtPos, posOfCol);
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
