// The unblocked row-by-row elimination (every earlier row brought up to date by each new row),
// kept as the reference whose results and pivots MATSOLVE must give (tests) and as the plain
// elimination it is measured beside (bench). Same calling rules and results as MATSOLVE, without
// the console lines.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "core/numerics/matsolve.h"

namespace unblocked {

struct State {
  int n = 0;
  std::int64_t M = 0;
  int nextRow = 0;
  bool failed = false;
};
inline State g_ms;

inline const double kTiny = static_cast<double>(1.0e-10f);

// 1-based offset of the newest reduced row L.
inline std::int64_t newestRow(std::int64_t M, int n, int L) {
  if (L == 1) return 1;
  if (L % 2 == 0) return M + L - n;
  return M + 2 * static_cast<std::int64_t>(L - n) - 2;
}

// Position (1-based, within from..to) of the first element of largest magnitude.
inline int pivotPosition(const double* buf, int from, int to) {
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

// y[0..len) += a * x[0..len).
inline void axpy(double* __restrict y, const double* __restrict x, double a, int len) {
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
inline void axpyDown(double* dst, const double* src, const double* __restrict x, double u, int len) {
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

inline int singular(int n, int L, std::span<int> posOfCol) {
  posOfCol[n] = L;
  g_ms.nextRow = 0;
  g_ms.failed = true;
  return core::MATSOLVE_SINGULAR;
}

inline int badCall() {
  g_ms.nextRow = 0;
  return core::MATSOLVE_BADCALL;
}

inline int finish(double* w, int n, std::span<double> row, std::span<int> colAtPos,
                  std::span<int> posOfCol) {
  g_ms.nextRow = 0;
  int result = core::MATSOLVE_OK;
  if (colAtPos[n] != n + 1) result = core::MATSOLVE_ILLCONDITIONED;
  for (int j = 0; j < n; ++j) row[j] = w[posOfCol[j] - 1];
  return result;
}

inline int matsolve(std::span<double> work, int n, std::span<double> row, int L,
                    std::span<int> colAtPos, std::span<double> rowBuf, std::span<int> posOfCol) {
  using core::matsolveSize;
  using core::MATSOLVE_OK;
  using core::MATSOLVE_SINGULAR;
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
    return MATSOLVE_OK;
  }

  // Row L >= 2: scatter into pivot-position order.
  for (int j = 0; j <= n; ++j) {
    int p = posOfCol[j];
    if (p < 1 || p > n + 1) return badCall();
    buf[p - 1] = row[j];
  }
  buf[n] = -buf[n];

  // Eliminate the pivot unknowns 1..L-1; reduced rows cover positions L..n+1.
  const int oldLen = n + 2 - L;
  double* const prevNewest = w + (newestRow(M, n, L - 1) - 1);
  for (int i = 1; i < L; ++i) {
    const double* red = i < L - 1 ? w + static_cast<std::int64_t>(i - 1) * oldLen : prevNewest;
    const double a = buf[i - 1];
    if (a != 0.0) axpy(buf + (L - 1), red, a, oldLen);
  }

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

  // Bring the earlier rows up to date and pack them with the new stride.
  for (int i = 1; i < L; ++i) {
    double* old = i < L - 1 ? w + static_cast<std::int64_t>(i - 1) * oldLen : prevNewest;
    const double U = old[f - L];
    old[f - L] = old[0];
    axpyDown(w + static_cast<std::int64_t>(i - 1) * newLen, old + 1, newest, U, newLen);
  }

  if (L < n) {
    g_ms.nextRow = L + 1;
    return MATSOLVE_OK;
  }
  w[n - 1] = newest[0];
  return finish(w, n, row, colAtPos, posOfCol);
}

}  // namespace unblocked
