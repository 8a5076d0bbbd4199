/*
 * Keeps the world window in GRIDWIN and the device window and view in GRIDDEF, and offers size and
 * distance helpers based on them. New windows come from PLWINDOW, which checks the typed tokens,
 * or from PLSETWINDOW, and both end in acceptWindow. That function alone hands the window to the
 * GUI and sets PLSCALE to 1, the sign for other code that a window is usable. Code that changes
 * GRIDWIN or GRIDDEF directly must call PLAPPLYWIN for the change to take effect.
 */
#include "core/output/plotwin.h"

#include <cmath>
#include <limits>

#include "core/output/fiplot.h"
#include "core/output/gridstore.h"
#include "core/output/module_state.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/linebuf.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/section.h"

namespace core {

using namespace detail::plotwin;

namespace {
// A constant: the table starts in the program image.
constexpr GridDef gridDefStart() {
  GridDef d{};
  d.IXVIEW = 0;
  d.IYVIEW = 0;
  d.IXDEVMAX = DEVMAX;
  d.IYDEVMAX = DEVMAX;
  d.VIEWFACTOR = 1.0f;
  d.HEAD = LTRUE;
  d.NXDEV = DEVMAX;
  d.NYDEV = DEVMAX;
  return d;
}
}  // namespace

namespace detail::plotwin {
GridDef gridDefInitial() { return gridDefStart(); }
float g_saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // the save slot
}  // namespace detail::plotwin

namespace {

// Kept in double because GRIDWIN holds single precision; PLGETWIND uses these values to give back
// what the user typed.
double g_typedWindow[4] = {0.0, 0.0, 0.0, 0.0};  // the last window WIND read, as typed

void errorLine(std::string_view text) {
  OLINE(1) = text;
  IOLINES(3, 1);
}

constexpr std::string_view kZeroBase = "+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++";
constexpr std::string_view kZeroHeight = "+++ WINDOW OF ZERO HEIGHT, PLEASE RE-ENTER+++";

// Window acceptance: applies the stored window when base and height are positive, reports it
// otherwise. The stored window is kept either way.
void acceptWindow() {
  GridWin& w = GRIDWIN;
  const float base = w.X2 - w.X1;
  const float height = w.Y2 - w.Y1;
  if (base > 0.0f && height > 0.0f) {
    SETGUIWINDOW(w.X1, w.Y1, w.X2, w.Y2);
    w.PLSCALE = 1.0f;
    FPRECWIN(103);
    return;
  }
  // Base and height are reported separately, so a window wrong in both directions gives two lines.
  // PLSCALE keeps its earlier value in all these cases.
  if (base == 0.0f) errorLine(kZeroBase);
  if (height == 0.0f) errorLine(kZeroHeight);
  if (base < 0.0f) errorLine("+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++");
  if (height < 0.0f) errorLine("+++ WINDOW OF NEGATIVE HEIGHT, PLEASE RE-ENTER+++");
}

}  // namespace

GridWin GRIDWIN = kGridWinInitial;
constinit GridDef GRIDDEF = gridDefStart();

void PLRESET() {
  PUTTITLE("                ", 16);
  GridWin& w = GRIDWIN;
  GridDef& d = GRIDDEF;
  w.X1 = -200.0f;
  w.Y1 = -200.0f;
  w.X2 = 200.0f;
  w.Y2 = 200.0f;
  // This marks the window as not yet accepted; the acceptWindow call at the end sets it to 1
  // again, since 400 by 400 is a valid window.
  w.PLSCALE = 0.0f;
  d.VIEWFACTOR = 1.0f;
  w.NX = 20;
  w.NY = 0;
  d.NXDEV = DEVMAX;
  d.NYDEV = DEVMAX;
  d.IXVIEW = 0;
  d.IYVIEW = 0;
  d.IXDEVMAX = DEVMAX;
  d.IYDEVMAX = DEVMAX;
  GRSETKIND(1);
  SECSETDEFAULTS();
  acceptWindow();
}

bool finiteWindow(float x1, float y1, float x2, float y2) {
  // A NaN fails the comparison, so the bound refuses it together with infinities and values that
  // are too large.
  const auto within = [](float v) { return std::fabs(v) <= static_cast<float>(kMaxCoordinate); };
  return within(x1) && within(y1) && within(x2) && within(y2);
}

void PLSETWINDOW(float x1, float y1, float x2, float y2) {
  // Nothing is stored when a value is out of bounds. A reversed or empty window within bounds is
  // stored, though acceptWindow reports it and does not apply it.
  if (!finiteWindow(x1, y1, x2, y2)) return;
  GRIDWIN.X1 = x1;
  GRIDWIN.Y1 = y1;
  GRIDWIN.X2 = x2;
  GRIDWIN.Y2 = y2;
  acceptWindow();
}

void PLAPPLYWIN() { acceptWindow(); }

void PLSHOWWIN() {
  double x1, y1, x2, y2;
  PLGETWIND(x1, y1, x2, y2);
  std::string line = "WINDOW X1 Y1 X2 Y2 =";
  for (double v : {x1, y1, x2, y2}) line += fmtEPlace(v, 13, 5);
  OLINE(1) = line;
  IOLINES(2, 1);
}

void PLWINDOW() {
  // WINDOW without values shows the current window and applies it again.
  if (!tokenPresent(2)) {
    PLSHOWWIN();
    acceptWindow();
    return;
  }
  if (!tokensFitSingle(2, 4)) return;  // the window stays as it was
  const float x1 = TOKENREAL(2);
  const float y1 = TOKENREAL(3);
  const float x2 = TOKENREAL(4);
  const float y2 = TOKENREAL(5);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  // A window without extent (also one that single precision collapses) is refused with this
  // line; the window stays and the next line is a command again, never taken as a window.
  if (x2 == x1 || y2 == y1) {
    if (x2 == x1) errorLine(kZeroBase);
    if (y2 == y1) errorLine(kZeroHeight);
    return;
  }
  if (!finiteWindow(x1, y1, x2, y2)) {
    // Raising the flag leaves the report to the caller's parameter check instead of printing a
    // line here.
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  PLSETWINDOW(x1, y1, x2, y2);
  // Tokens 2 to 5 hold the four values. They are kept only on this path, after the window has been
  // stored.
  for (int k = 0; k < 4; ++k) g_typedWindow[k] = TOKENDBLE(k + 2);
}

void PLGETWIND(double& x1, double& y1, double& x2, double& y2) {
  const GridWin& w = GRIDWIN;
  const float stored[4] = {w.X1, w.Y1, w.X2, w.Y2};
  double out[4];
  for (int k = 0; k < 4; ++k) out[k] = stored[k];
  bool typed = true;
  // The typed values count only if all four still round to the stored window; once PLSETWINDOW,
  // PLRESTWIN or a reset has changed it, the stored values are returned. After typing 0.1 the
  // caller gets 0.1 and not the widened 0.10000000149.
  for (int k = 0; k < 4; ++k) typed = typed && static_cast<float>(g_typedWindow[k]) == stored[k];
  if (typed)
    for (int k = 0; k < 4; ++k) out[k] = g_typedWindow[k];
  x1 = out[0], y1 = out[1], x2 = out[2], y2 = out[3];
}

void PLVIEW() {
  GridDef& d = GRIDDEF;
  float factor = d.VIEWFACTOR;
  GETREAL(factor, 2);
  if (!std::isfinite(factor)) {
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  d.VIEWFACTOR = factor;
  float fx = 0.0f, fy = 0.0f;
  // The offsets are taken as a pair: without token 4 both stay 0 and the view returns to the
  // origin.
  if (tokenPresent(4)) {
    fx = TOKENREAL(3);
    fy = TOKENREAL(4);
  }
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  if (!std::isfinite(fx) || !std::isfinite(fy)) {
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  // Offsets are typed as fractions of the device window: with NXDEV 1000, a value of 0.25 gives
  // 250.
  d.IXVIEW = PLNINT(static_cast<float>(d.NXDEV) * fx);
  d.IYVIEW = PLNINT(static_cast<float>(d.NYDEV) * fy);
  acceptWindow();
}

void PLGETWIN(float& x1, float& y1, float& x2, float& y2) {
  x1 = GRIDWIN.X1;
  y1 = GRIDWIN.Y1;
  x2 = GRIDWIN.X2;
  y2 = GRIDWIN.Y2;
}

// There is one slot, so a second save overwrites the first and saves cannot be nested.
void PLSAVEWIN() {
  g_saved[0] = GRIDWIN.X1;
  g_saved[1] = GRIDWIN.Y1;
  g_saved[2] = GRIDWIN.X2;
  g_saved[3] = GRIDWIN.Y2;
}

// Only the stored numbers come back; the GUI is not told until PLAPPLYWIN is called.
void PLRESTWIN() {
  GRIDWIN.X1 = g_saved[0];
  GRIDWIN.Y1 = g_saved[1];
  GRIDWIN.X2 = g_saved[2];
  GRIDWIN.Y2 = g_saved[3];
}

namespace {
// Saturating conversion for device coordinates far outside the 32-bit range.
std::int32_t clampInt(double v) {
  // NaN is the one value unequal to itself, and converting it to an integer would be undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t PLNINT(float x) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Working on the absolute value also
  // makes the negation below free of overflow.
  const float n = std::trunc(std::fabs(x) + 0.5f);
  const std::int32_t i = clampInt(static_cast<double>(n));  // 0 .. INT32_MAX
  return x < 0.0f ? -i : i;
}

// The diagonal is the yardstick for lengths relative to the window: 300 by 400 gives 500, so
// PLWINDIST(0.1) is 50 and PLWINDIVDIAG(50) is 0.1.
float PLWINDIAG() {
  const float dx = GRIDWIN.X2 - GRIDWIN.X1;
  const float dy = GRIDWIN.Y2 - GRIDWIN.Y1;
  return std::sqrt(dx * dx + dy * dy);
}

float PLWINDIST(float f) { return PLWINDIAG() * f; }

float PLWINDIVDIAG(float f) { return f / PLWINDIAG(); }

LOGICAL LFPLINWIN(const float point[2]) {
  const GridWin& w = GRIDWIN;
  // Points on the border count as inside.
  return LF(w.X1 <= point[0] && point[0] <= w.X2 && w.Y1 <= point[1] && point[1] <= w.Y2);
}

// NY starts at 0 and PLRESET returns it to 0, so the grid counts as not set until both NX and NY
// are at least 1.
LOGICAL LFGRNOTSET() { return LF(GRIDWIN.NX < 1 || GRIDWIN.NY < 1); }

void GRGETMINMAX(float& minimum, float& maximum) {
  minimum = GRIDWIN.GRMIN;
  maximum = GRIDWIN.GRMAX;
}

float RHUGE() { return 1.0e25f; }
float RTINY() { return 1.0e-25f; }
double DHUGE() { return 1.0e50; }
double DTINY() { return 1.0e-50; }

}  // namespace core
