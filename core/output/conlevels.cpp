/*
 * Settles the start, increment and limit of a contour series in CONLEVELS, either by asking the
 * user or from the arguments of PLCONAUTO. Both ways take default levels from plconDefaultRule,
 * shift the start into the grid's range with plconAdjustStart and count with plconCount. The
 * dialogue stops there and leaves the levels and LABORT for a later plot, while PLCONAUTO traces
 * the series at once and hands back what it drew. GRIDWIN must already hold the size and range of
 * the current grid, because the checks and the default rule rest on them.
 */
#include "core/output/conlevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/output/contour.h"
#include "core/output/gridstore.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

ConLevels CONLEVELS;

namespace {

std::string level(float v) { return fmtE(v, 14, 6); }

void rangeLine() {
  writeLines(2, {"MIN. LEVEL= " + level(GRIDWIN.GRMIN) + " MAX. LEVEL= " + level(GRIDWIN.GRMAX)});
}

void prompt() {
  writeLines(2, {"<D>EFAULT [NUMBER OF LEVELS] <C>LEAR PLOT",
                 "(MIN LEVEL [INCREMENT {>0}][MAX LEVEL]",
                 "(MAX LEVEL [DECREMENT {<0}][MIN LEVEL]"});
  rangeLine();
}

void illegalAnswer() {
  writeLines(3, {"+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++"});
  rangeLine();
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The levels given as numbers on the current line: start [increment [limit]]. False when a
// token cannot be read (nothing stored).
bool givenLevels(float a, float b) {
  ConLevels& L = CONLEVELS;
  const int count = NTOKENS();
  const float start = TOKENREAL(1);
  float incr = 0.0f, limit = start;
  if (count >= 2) {
    incr = TOKENREAL(2);
    // Without a third number the series runs to the end of the range that the sign of the
    // increment points at: up to b, or down to a.
    limit = incr >= 0.0f ? b : a;
  }
  if (count >= 3) {
    limit = TOKENREAL(3);
    if (incr == 0.0f) limit = 0.0f;
  }
  // One check after the last conversion covers every token, so a bad second or third number cannot
  // leave a half-changed series in CONLEVELS.
  if (isTrue(PARSERSTATE.LILLEGAL)) return false;
  L.LEVEL = start;
  L.INCR = incr;
  L.LIMIT = limit;
  return true;
}

// Steps 1 to 13 of the dialogue; leaves the abort flag set on every way out without levels.
void dialogue() {
  ConLevels& L = CONLEVELS;
  const GridWin& w = GRIDWIN;
  L.LABORT = LFALSE;
  PARSERSTATE.LMISSING = LFALSE;
  PARSERSTATE.LILLEGAL = LFALSE;
  if (w.NX <= 0 || w.NY <= 0) {
    writeLines(3, {"+++ MISSING GRID PARAMETERS +++"});
    L.LABORT = LTRUE;
    return;
  }
  if (w.PLSCALE <= 0.0f) {
    writeLines(3, {"+++ MISSING WINDOW PARAMETERS IN CONTOUR PLOT +++"});
    L.LABORT = LTRUE;
    return;
  }
  const float a = w.GRMIN, b = w.GRMAX;
  // False only after a rejected answer: illegalAnswer has then shown the range already, and the
  // full prompt is not repeated.
  bool ask = true;
  for (;;) {
    if (ask) prompt();
    ask = true;
    IOLINES(1, 0);
    TOKENIZE();
    // An empty line is no answer; the prompt is shown again.
    if (!tokenPresent(1)) continue;
    char c = ' ';
    TOKENCHAR(c, 1);
    c = upper(c);
    if (c == 'R' || c == 'L') {
      writeLines(3, {"+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++"});
      L.LABORT = LTRUE;
      return;
    }
    if (c == 'C') {
      CLEARGUICONTOURS();
      L.LABORT = LTRUE;
      return;
    }
    const bool dflt = c == 'D';
    std::int32_t n = 0;
    if (dflt) {
      // Written as a negation so that a NaN in the range also ends here.
      if (!(b > a)) {  // a flat grid has no levels
        if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
        L.LABORT = LTRUE;
        return;
      }
      n = tokenPresent(2) ? TOKENINT(2) : 10;
      float start = 0.0f, incr = 0.0f;
      if (isTrue(PARSERSTATE.LILLEGAL) || n <= 0 || !plconDefaultRule(a, b, n, start, incr)) {
        illegalAnswer();
        ask = false;
        continue;
      }
      L.LEVEL = start;
      L.INCR = incr;
      // The default series runs to the top of the range; how many levels fit is counted below, as
      // the cut increment can give more than n.
      L.LIMIT = b;
      if (n == 1)
        writeLines(2, {"PLOTTED A SINGLE LEVEL AT " + level(L.LEVEL)});
      else
        writeLines(2, {"PLOTTED START LEVEL " + level(L.LEVEL) + " WITH INCREMENT " +
                       level(L.INCR)});
      L.LDEFAULT = LTRUE;
      L.NREQUEST = n;
    } else {
      L.LDEFAULT = LFALSE;
      if (!givenLevels(a, b)) {
        illegalAnswer();
        ask = false;
        continue;
      }
    }
    // Must come before the count, which is taken from the moved start.
    if (plconAdjustStart(L.LEVEL, L.INCR, a, b)) {
      if (L.INCR > 0.0f)
        writeLines(2, {"NOTE: MIN. LEVEL RAISED TO " + level(L.LEVEL)});
      else
        writeLines(2, {"NOTE: MAX. LEVEL LOWERED TO " + level(L.LEVEL)});
    }
    if (L.INCR == 0.0f) {
      writeLines(2, {"PLOTTED A SINGLE LEVEL"});
      break;
    }
    const std::int32_t N = plconCount(L.LEVEL, L.INCR, L.LIMIT, a, b);
    // A default series that yields just the requested number was already announced above. With
    // range 0..199 and n = 100 the increment is cut from 1.99 to 1.9, the start is 0.9 and the
    // count 105, so that one is reported and needs confirming.
    if (!(dflt && N == n)) {
      if (N < 0) break;
      if (N == 1) {
        writeLines(2, {"PLOTTED A SINGLE LEVEL"});
        break;
      }
      writeLines(2, {"PLOTTED " + fmtI(N, 6) + " LEVELS"});
    }
    if (N > 100) {
      writeLines(2, {"IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER"});
      // Without a YES the dialogue starts over, and the next accepted answer overwrites the levels
      // stored here.
      if (!isTrue(LFYES())) continue;
    }
    break;
  }
  // Reached only through a break, with levels stored and LABORT still false.
  SHOWGUICONTOURS(LTRUE);
}

}  // namespace

bool plconDefaultRule(float a, float b, int n, float& start, float& incr) {
  if (n < 1) return false;
  const float r = (b - a) / static_cast<float>(n);
  if (!(r > 0.0f) || !std::isfinite(r)) return false;
  // The cut goes towards zero, so below 1 the exponent comes out one higher than the rounded-down
  // one; hence 2 - e there against 1 - e above 1. Range 0..234 with n = 10: r = 23.4, e = 1, s =
  // 1, increment 23, start 11. Range 0..2.34: r = 0.234, e = 0, s = 100, increment 0.23, start
  // 0.11.
  const int e = static_cast<int>(std::trunc(std::log10(r)));
  float s = 10.0f;
  if (r > 1.0f) s = static_cast<float>(std::pow(10.0, 1 - e));
  if (r < 1.0f) s = static_cast<float>(std::pow(10.0, 2 - e));
  if (!(s > 0.0f) || !std::isfinite(s)) return false;
  const float step = std::trunc(r * s) / s;
  const float first = std::trunc((a + r / 2.0f) * s) / s;
  // Cutting or scaling can still end in zero or overflow; the outputs are written only after this
  // check.
  if (!(step > 0.0f) || !std::isfinite(step) || !std::isfinite(first)) return false;
  incr = step;
  start = first;
  return true;
}

bool plconAdjustStart(float& level, float incr, float a, float b) {
  const float before = level;
  if (incr > 0.0f) {
    // Whole increments keep the series in step with the level given: start 0, increment 5 and a =
    // 12 give 15, not 12.
    while (level < a) {
      const float next = level + incr;
      // Without this test the loop would never end. Near 1e9 floats lie 64 apart, so adding 1
      // changes nothing; for a = 1000001024 the jump takes k = 1024 steps in double and lands on
      // a.
      if (next == level) {  // too small a step to move the level: jump by whole steps
        const double k = std::ceil((static_cast<double>(a) - level) / incr);
        level = static_cast<float>(level + k * incr);
        if (level < a) level = a;
        break;
      }
      level = next;
    }
  } else if (incr < 0.0f) {
    while (level > b) {
      const float next = level + incr;
      if (next == level) {
        // Both differences are negative here, so k is positive and rounding up lands at or below
        // b.
        const double k = std::ceil((static_cast<double>(b) - level) / incr);
        level = static_cast<float>(level + k * incr);
        if (level > b) level = b;
        break;
      }
      level = next;
    }
  }
  return level != before;
}

std::int32_t plconCount(float level, float incr, float limit, float a, float b) {
  if (incr == 0.0f) return 1;
  const float clamped = std::min(std::max(limit, a), b);
  // Start 11, increment 23 and limit 234 give 223 / 23 = 9.69, cut to 9, so 10 levels. A start
  // beyond the limit by a whole increment or more gives 0 or less.
  const float q = std::trunc((clamped - level) / incr);
  if (std::isnan(q)) return 0;
  // One below the largest value, so that the final + 1 cannot overflow.
  constexpr double top = std::numeric_limits<std::int32_t>::max() - 1;
  constexpr double bottom = std::numeric_limits<std::int32_t>::min();
  const double d = std::min(std::max(static_cast<double>(q), bottom), top);
  return static_cast<std::int32_t>(d) + 1;
}

float plconEffectiveLimit(float incr, float limit, float a, float b) {
  return incr >= 0.0f ? std::min(b, limit) : std::max(a, limit);
}

void PLCONLEV(const float* /*grid*/, double* /*work2*/) { dialogue(); }

void PLCONLEVTR(const float* /*grid*/, double* /*work2*/, LOGICAL& abort) {
  dialogue();
  abort = CONLEVELS.LABORT;
}

void PLCONAUTO(const float* grid, double* /*work2*/, LOGICAL dflt, int& n, float& start,
               float& incr, float& end, int& status, int given) {
  ConLevels& L = CONLEVELS;
  const GridWin& w = GRIDWIN;
  const std::int32_t requested = n;
  // Clears the results handed back and sets LABORT, so a following PLCONTOUR draws nothing either.
  auto nothing = [&] {
    n = 0;
    start = incr = end = 0.0f;
    L.LABORT = LTRUE;
  };
  if (w.NX <= 0 || w.NY <= 0 || grCurrentCount() <= 0) {
    nothing();
    status = -1;
    return;
  }
  status = 0;
  L.LABORT = LFALSE;
  const float a = w.GRMIN, b = w.GRMAX;
  if (isTrue(dflt)) {
    // A flat grid is no error: status stays 0 and the count is 0.
    if (!(b > a)) {  // flat grid
      nothing();
      if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
      return;
    }
    float first = 0.0f, step = 0.0f;
    if (!plconDefaultRule(a, b, n, first, step)) {  // no usable number of levels
      nothing();
      status = -1;
      return;
    }
    L.LEVEL = first;
    L.INCR = step;
    L.LIMIT = b;
    // For one level the caller gets increment 0, while L.INCR keeps the step for the count and the
    // tracing.
    incr = n == 1 ? 0.0f : step;
  } else {
    switch (given) {
      case 3:
        L.LEVEL = start;
        L.INCR = incr;
        L.LIMIT = incr == 0.0f ? 0.0f : end;
        break;
      case 2:
        L.LEVEL = start;
        L.INCR = incr;
        L.LIMIT = incr >= 0.0f ? b : a;
        break;
      case 1:
        L.LEVEL = start;
        L.INCR = 0.0f;
        L.LIMIT = start;
        break;
      default: break;
    }
    incr = L.INCR;
    end = L.LIMIT;
  }
  plconAdjustStart(L.LEVEL, L.INCR, a, b);
  n = L.INCR == 0.0f ? 1 : plconCount(L.LEVEL, L.INCR, L.LIMIT, a, b);
  const float limit = plconEffectiveLimit(L.INCR, L.LIMIT, a, b);
  SHOWGUICONTOURS(LTRUE);
  const int pen = isTrue(GRIDDEF.PSI) ? 2 : 3;
  PLSETPEN(pen);
  PLSETLTYPE(pen);
  // Old lines go before the new set is begun, otherwise the clearing would come after the new
  // lines.
  if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
  BEGINGUICONTOURS(1);
  plconTraceSeries(grid, L.LEVEL, L.INCR, limit, start);
  ENDGUICONTOURS();
  EPLOTLABEL(dflt, requested, start, L.INCR, limit);
  PLRESTPEN(12);
  // Tracing leaves L.LEVEL one increment past the last level drawn. Start 11, increment 23 and
  // limit 234 stop at 241, so end becomes 218.
  end = L.LEVEL - L.INCR;
}

}  // namespace core
