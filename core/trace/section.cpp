/*
 * Runs a command menu that computes model values along a straight plan line and plots them as one
 * curve per layer against distance. SECINPUT dispatches the commands: SECT sets the line, COMP, or
 * PLOT when nothing is computed yet, calls SECCOMPUTE to place the points, fill the tables and set
 * the window, and SECPLOTCURVES draws from those tables. Line, points and tables travel in
 * SECTDATA and the switches in SECSTATE. GRIDWIN serves both plan and section, so the plan window
 * is saved on first entry and put back at RETU when the GUI is active and not replaying.
 */
#include "core/trace/section.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/gridstore.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/bridge.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"

namespace core {

// Constant-initialised, so start-up code in another source file sees the constructor's values
// whatever the initialisation order.
constinit SecState SECSTATE;

namespace {

using namespace keywords::section;

// This must be the table Command's codes are computed from, because SECINPUT casts menuPass's
// result straight to Command.
constexpr MenuSpec kMenu{"section#", kSecMissing, kSecIllegal, kTable};

void banner() {
  writeLines(2, {"\\\\\\  Module=SECTION             Level=1    Routine=INPUT      "
                 "       ///",
                 "<SECTION>[RX1,RY1,RX2,RY2]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]",
                 "<LAYER>(NR.START,NR.END)<COMPUTE>(NR. OF POINTS)<HEAD><POTENTIAL><PSI><LEAK>",
                 "<LOWBOUN>(<ON>/<OFF>)<BASE>(<ON>/<OFF>)<TOP>(<ON>/<OFF>)'<SURFACE>(<ON>/<OFF>)",
                 "<LKUP>(<ON>/<OFF>)<PLOT><VIEWPORT>(FACTOR)[X1,Y1]<HELP><PAGE><RETURN>"});
}

// The kind the grid module has switched on (0 when none).
int currentKind() {
  // Kinds are numbered from 1, which leaves 0 free for none; if several are on, the lowest number
  // wins.
  for (int k = 1; k <= NGRIDKINDS; ++k)
    if (isTrue(LFGRKIND(GRIDDEF, k))) return k;
  return 0;
}

// ON or OFF in token 2 into sw; anything else leaves it and keeps the flags.
void onOff(LOGICAL& sw) {
  int position = 0;
  const LOGICAL on = LFONOFF(position, 2);
  if (!illegal()) sw = on;
}

// Layer numbers that index the curve tables and the point functions.
void layerRange() {
  SecState& st = SECSTATE;
  GETINT(st.LAY1, 2);
  // The end follows the start before token 3 is looked at, so LAYE 3 alone gives 3 to 3 and keeps
  // no end from an earlier range.
  st.LAY2 = st.LAY1;
  if (tokenPresent(3)) GETINT(st.LAY2, 3);
  st.LAY1 = AQCHKLAYERNR(st.LAY1);
  st.LAY2 = AQCHKLAYERNR(st.LAY2);
}

// N clamped, then S spread over the window's x range.
void spread(bool zeroB) {
  SectData& s = SECTDATA;
  if (s.N > MAXSECTPOINTS) {
    s.N = MAXSECTPOINTS;
    writeLines(2, {"NUMBER OF INCREMENTS IS SET TO " + fmtI(MAXSECTPOINTS, 6)});
  }
  s.NX = s.NY = s.N;
  const float x1 = GRIDWIN.X1, x2 = GRIDWIN.X2;
  // A single point has no spacing: it sits at the start.
  const float dx = s.N >= 2 ? (x2 - x1) / static_cast<float>(s.N - 1) : 0.0f;
  // With N = 5 over 0 to 100, dx is 25 and the points fall at 0, 25, 50, 75 and 100.
  for (int i = 0; i < s.N; ++i) {
    s.S[i] = x1 + static_cast<float>(i) * dx;
    if (zeroB) s.B[i] = 0.0f;
  }
}

void plot(const LayerPointFunction f[6]) {
  SecState& st = SECSTATE;
  SectData& s = SECTDATA;
  // A table left by COMP is drawn as it stands, with its own point count; otherwise one of 500
  // points is computed first.
  if (!isTrue(st.LCOMPUTED)) {
    s.N = s.NX = s.NY = 500;
    float maximum = 0.0f, minimum = 0.0f;
    SECCOMPUTE(st.LAY1, st.LAY2, f[0], f[1], f[2], f[3], f[4], f[5], maximum, minimum,
               st.LSURFRANGE, st.LTOP, st.LBASE, st.LLKUP);
    st.LCOMPUTED = LTRUE;
  }
  // The view is switched and old section lines are cleared before BEGINGUISECTIONLINES, so the
  // clearing cannot take away the curves drawn next.
  secEnterView();
  PLAPPLYWIN();
  BEGINGUISECTIONLINES(0);
  DRAWSECTIONLAYOUT(st.LAY1, st.LAY2, s.X1, s.Y1, s.X2, s.Y2, st.LBASE, st.LLOWB, st.LTOP,
                    st.LSURFRANGE, LFALSE);
  SECPLOTCURVES(st.LAY1, st.LAY2, LFALSE);
  ENDGUISECTIONLINES();
}

void compute(const LayerPointFunction f[6]) {
  SecState& st = SECSTATE;
  SectData& s = SECTDATA;
  // Without a number the previous count stands. The checks below hold it between 2, the fewest
  // points that make a line, and MAXSECTPOINTS, the most that are stored.
  if (tokenPresent(2)) GETINT(s.N, 2);
  if (missing()) return;
  if (s.N > MAXSECTPOINTS) {
    s.N = MAXSECTPOINTS;
    writeLines(3, {"+++MAX NR. OF POINTS EXCEEDED; IT IS SET TO " + fmtI(MAXSECTPOINTS, 4)});
  } else if (s.N < 2) {
    s.N = 2;
    writeLines(3, {"NR OF POINTS SHOULD BE GREATER THAN OR EQUAL TO TWO"});
  }
  s.NX = s.NY = s.N;
  float maximum = 0.0f, minimum = 0.0f;
  SECCOMPUTE(st.LAY1, st.LAY2, f[0], f[1], f[2], f[3], f[4], f[5], maximum, minimum,
             st.LSURFRANGE, st.LTOP, st.LBASE, st.LLKUP);
  writeLines(2, {"MIN VAL AND MAX VAL : " + fmtE0(minimum, 14, 6) + fmtE0(maximum, 14, 6),
                 "YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING"});
  st.LCOMPUTED = LTRUE;
}

void surf() {
  // The keyword has two uses: alone it selects the surface as the plotted kind, with ON or OFF it
  // only switches the surface's part in the vertical range.
  if (!tokenPresent(2)) {
    GRSETKIND(GRKIND_SURF);
    return;
  }
  onOff(SECSTATE.LSURFRANGE);
}

void lkup() {
  int position = 0;
  SECSTATE.LLKUP = LFONOFF(position, 2);
  SETLEAKBOUNDARY(SECSTATE.LLKUP);
}

// RETU: back to the plan view unless the GUI replays a path.
void leave() {
  SecState& st = SECSTATE;
  if (!isTrue(LFGUIMODE()) || isTrue(LFGUIREPLAY())) return;
  // The plan window must be back before SECPOINTSKEEP, which spreads the points over the window's
  // present x range and leaves B alone.
  SECRESTOREWIN();
  SECPOINTSKEEP();
  RESTOREGUIWINDOW();
  SHOWGUICONTOURS(LTRUE);
  SHOWGUITRACELINES(LTRUE);
  CLEARGUISECTIONLINES();
  MARKGUITOOLPOINT();
  SETGUISECTIONMODE(LFALSE);
  // The next entry must save the plan window afresh, and the points no longer match the curve
  // tables, so a later PLOT has to compute again.
  st.LFIRSTENTRY = LTRUE;
  st.LCOMPUTED = LFALSE;
}

}  // namespace

void secVfacCommand(bool rescaleWithoutW, std::int32_t& count, float base[4], bool baseX) {
  SectData& s = SECTDATA;
  if (!tokenPresent(2)) {
    writeLines(2, {"CURRENT VALUE OF VFAC IS: " + fmtE(s.VFAC, 13, 5)});
    return;
  }
  // Read into a copy, so a refused factor leaves the one in use untouched.
  float v = s.VFAC;
  GETREAL(v, 2);
  if (illegal()) return;
  // Elevations times the factor are plotted and divided by it again: held to a size that keeps
  // both within the coordinate bound.
  if (!(std::fabs(v) >= SECMINVFAC && std::fabs(v) <= SECMAXVFAC)) {
    writeLines(3, {"+++VFAC MUST LIE WITHIN" + fmtE(SECMINVFAC, 12, 5) + " AND" +
                       fmtE(SECMAXVFAC, 12, 5) + " IN SIZE;",
                   "   IT STAYS" + fmtE(s.VFAC, 12, 5) + "+++"});
    return;
  }
  bool rescale = rescaleWithoutW;
  if (tokenPresent(3)) {
    char c = ' ';
    TOKENCHAR(c, 3);
    rescale = c == 'W' || c == 'w';
  }
  if (!rescale) {
    s.VFAC = v;
    return;
  }
  // Scaling starts from the first rescaled window and so does not accumulate: from y 0 to 100,
  // factor 2 gives 0 to 200, and factor 3 after it gives 0 to 300, not 600.
  const float corners[4] = {count == 0 ? GRIDWIN.X1 : base[0], count == 0 ? GRIDWIN.Y1 : base[1],
                            count == 0 ? GRIDWIN.X2 : base[2], count == 0 ? GRIDWIN.Y2 : base[3]};
  const float y1 = corners[1] * v, y2 = v * corners[3];
  if (!(std::fabs(y1) <= kMaxCoordinate && std::fabs(y2) <= kMaxCoordinate)) {
    writeLines(3, {"+++VFAC" + fmtE(v, 12, 5) + " TAKES THE WINDOW BEYOND" +
                       fmtE(kMaxCoordinate, 12, 5) + ";",
                   "   VFAC AND THE WINDOW STAY+++"});
    return;
  }
  // The factor, base and window are written only after the last refusal, so they change together
  // or not at all.
  s.VFAC = v;
  if (count == 0)
    for (int k = 0; k < 4; ++k) base[k] = corners[k];
  if (baseX) {
    GRIDWIN.X1 = base[0];
    GRIDWIN.X2 = base[2];
  }
  GRIDWIN.Y1 = y1;
  GRIDWIN.Y2 = y2;
  ++count;
}

void secEnterView() {
  SHOWGUICONTOURS(LFALSE);
  SHOWGUITRACELINES(LFALSE);
  MARKGUITOOLPOINT();
  CLEARGUISECTIONLINES();
  SETGUISECTIONMODE(LTRUE);
  SAVEGUIWINDOW();
}

void secHelp(std::string_view page) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

void SECSETDEFAULTS() { sectDefaults(SECTDATA); }

void SECINPUT(LayerPointFunction head, LayerPointFunction pot, LayerPointFunction psi,
              LayerPointFunction surface, LayerPointFunction base, LayerPointFunction base2) {
  // The order is a contract with plot and compute, which pass f[0] to f[5] on to SECCOMPUTE by
  // position.
  const LayerPointFunction f[6] = {head, pot, psi, surface, base, base2};
  SecState& st = SECSTATE;
  // Has to come before any command, since SECT, COMP and PLOT overwrite GRIDWIN. The flag stays
  // off until leave sets it again, so re-entry without that keeps the first saved window.
  if (isTrue(st.LFIRSTENTRY)) {
    SAVEGUIWINDOW();
    SECSAVEWIN();
    st.LFIRSTENTRY = LFALSE;
  }
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
  for (;;) {
    const int entered = menuPass(kMenu, banner);
    if (entered == 0) continue;
    switch (static_cast<Command>(entered)) {
      case Command::WIND: PLWINDOW(); break;
      case Command::VFAC: secVfacCommand(false, st.NRESCALE, st.RESCALEWIN, true); break;
      case Command::PLOT: plot(f); break;
      case Command::COMP: compute(f); break;
      case Command::SECT: SECLINE(); break;
      case Command::BASE: onOff(st.LBASE); break;
      case Command::HEAD: GRSETKIND(GRKIND_HEAD); break;
      case Command::POTE: GRSETKIND(GRKIND_POTE); break;
      case Command::PSI: GRSETKIND(GRKIND_PSI); break;
      case Command::SURF: surf(); break;
      case Command::HELP: secHelp(HELP_SECTION); break;
      case Command::VIEW: PLVIEW(); break;
      case Command::PAGE: PLPAGE(); break;
      case Command::LOWB: onOff(st.LLOWB); break;
      case Command::LAYE: layerRange(); break;
      case Command::TOP: onOff(st.LTOP); break;
      case Command::LEAK: GRSETKIND(GRKIND_LEAK); break;
      case Command::LKUP: lkup(); break;
      case Command::RETU: leave(); return;
      default: break;
    }
  }
}

// Expects lay1 <= lay2, as the loop runs downwards from lay2; a reversed range visits no layer. Of
// the two base functions, base only widens the vertical range, while base2 supplies the values of
// the BOTT kind.
void SECCOMPUTE(int lay1, int lay2, LayerPointFunction head, LayerPointFunction pot,
                LayerPointFunction psi, LayerPointFunction surf, LayerPointFunction base,
                LayerPointFunction base2, float& maximum, float& minimum, LOGICAL surfRange,
                LOGICAL top, LOGICAL baseRange, LOGICAL lkup) {
  SectData& s = SECTDATA;
  maximum = -RHUGE();
  minimum = RHUGE();
  // SECGEOMETRY sets the window to 0..L, and SECPOINTS then spreads the points over it; swapped,
  // the points would span whatever window was there before.
  SECGEOMETRY();
  SECPOINTS();
  const int kind = currentKind();
  const int n = std::clamp(s.N, 0, MAXSECTPOINTS);
  for (int k = std::min(lay2, MAXSECTLAYERS); k >= std::max(lay1, 1); --k) {
    // For layer 2 the leakage is taken at boundary 2 with lkup on and at boundary 3 with it off.
    const int boundary = isTrue(lkup) ? k : k + 1;
    float* V = s.V[k - 1];
    for (int i = 0; i < n; ++i) {
      // Distance along the line becomes a plan point: from (0,0) to (30,40), L is 50 and the
      // direction (0.6, 0.8), so S = 25 gives (15,20).
      const cfloat z(s.X1 + s.CX * s.S[i], s.Y1 + s.CY * s.S[i]);
      switch (kind) {
        case GRKIND_HEAD: V[i] = head(k, z); break;
        case GRKIND_POTE: V[i] = pot(k, z); break;
        case GRKIND_PSI: V[i] = psi(k, z); break;
        case GRKIND_SURF: V[i] = surf(k, z); break;
        case GRKIND_BOTT: V[i] = base2(k, z); break;
        case GRKIND_LEAK: V[i] = SPLEAK(k, boundary, z, 0.0f); break;
        default: break;  // other kinds keep the table as it was
      }
      // SECPOINTS has just zeroed B, so the range takes in 0: values from 12 to 30 give 0 to 30.
      minimum = std::min({minimum, s.B[i], V[i]});
      if (isTrue(baseRange)) minimum = std::min(minimum, base(k, z));
      maximum = std::max({maximum, s.B[i], V[i]});
      // The aquifer top takes precedence: while it is on, the surface is not consulted for the
      // range.
      if (isTrue(top))
        maximum = std::max(maximum, AQTOPR4(k, z));
      else if (isTrue(surfRange))
        maximum = std::max(maximum, surf(k, z));
    }
  }
  GRIDWIN.X1 = 0.0f;
  GRIDWIN.X2 = n > 0 ? s.S[n - 1] : 0.0f;
  // Without a layer in the range nothing was found: the vertical range stays as it was.
  if (minimum <= maximum) {
    // The curves are drawn at VFAC times their value, so the window is scaled alike.
    GRIDWIN.Y1 = minimum * s.VFAC;
    GRIDWIN.Y2 = maximum * s.VFAC;
  }
}

void SECGEOMETRY() {
  SectData& s = SECTDATA;
  const float dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  s.L = std::sqrt(dx * dx + dy * dy);
  if (s.L > 0.0f) {
    s.CX = dx / s.L;
    s.CY = dy / s.L;
  }
  GRIDWIN.X1 = 0.0f;
  GRIDWIN.Y1 = 0.0f;
  GRIDWIN.X2 = s.L;
  GRIDWIN.Y2 = s.L;
}

void SECLINE() {
  SectData& s = SECTDATA;
  if (!tokenPresent(2)) {
    writeLines(2, {"RX1S,RY1S,RX2S,RY2S=" + fmtE0(s.X1, 14, 6) + fmtE0(s.Y1, 14, 6) +
                   fmtE0(s.X2, 14, 6) + fmtE0(s.Y2, 14, 6)});
    SECGEOMETRY();
    return;
  }
  // GETREAL writes straight into the section line, so the old ends are kept for putting back.
  const float before[4] = {s.X1, s.Y1, s.X2, s.Y2};
  float* ends[4] = {&s.X1, &s.Y1, &s.X2, &s.Y2};
  for (int t = 0; t < 4; ++t) {
    GETREAL(*ends[t], t + 2);
    if (illegal()) break;
  }
  // A line without length (or too long to measure) has no direction: refused, the previous
  // line stays.
  const float dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The negated test also refuses a NaN length, and isfinite one whose squares overflowed.
  if (!(length > 0.0f && std::isfinite(length))) {
    for (int t = 0; t < 4; ++t) *ends[t] = before[t];
    PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LTRUE;
    return;
  }
  if (illegal()) return;
  BEGINGUISECTIONLINES(0);
  PLSETPEN(7);
  PLSETLTYPE(7);
  const float a[2] = {s.X1, s.Y1}, b[2] = {s.X2, s.Y2};
  PLMOVEDRAW(a, PLMOVE);
  PLMOVEDRAW(b, PLDRAW);
  ENDGUISECTIONLINES();
  SECGEOMETRY();
}

void SECPLOTCURVES(int lay1, int lay2, LOGICAL mirror) {
  const SectData& s = SECTDATA;
  // The layers may come in either order here; clamping to 1..MAXSECTLAYERS keeps k - 1 inside the
  // table.
  const int hi = std::min(std::max(lay1, lay2), MAXSECTLAYERS);
  const int lo = std::max(std::min(lay1, lay2), 1);
  for (int k = hi; k >= lo; --k) SECPLOTCURVE(s.N, s.S, s.V[k - 1], s.VFAC, GRIDWIN.X2, mirror);
}

void SECPLOTCURVE(int n, const float* x, const float* v, float factor, float xmax,
                  LOGICAL mirror) {
  n = std::min(n, MAXSECTPOINTS);
  for (int i = 0; i < n; ++i) {
    // Mirroring reflects x about the window: with xmax 100, a point at 30 is drawn at 70. The
    // first point only moves the pen, so the polyline is not joined to earlier drawing.
    const float p[2] = {isTrue(mirror) ? xmax - x[i] : x[i], factor * v[i]};
    PLMOVEDRAW(p, i == 0 ? PLMOVE : PLDRAW);
  }
}

void SECSAVEWIN() {
  SecState& st = SECSTATE;
  st.PLANWIN[0] = GRIDWIN.X1;
  st.PLANWIN[1] = GRIDWIN.Y1;
  st.PLANWIN[2] = GRIDWIN.X2;
  st.PLANWIN[3] = GRIDWIN.Y2;
  st.PLANNX = GRIDWIN.NX;
}

void SECRESTOREWIN() {
  const SecState& st = SECSTATE;
  GRIDWIN.X1 = st.PLANWIN[0];
  GRIDWIN.Y1 = st.PLANWIN[1];
  GRIDWIN.X2 = st.PLANWIN[2];
  GRIDWIN.Y2 = st.PLANWIN[3];
  GRIDWIN.NX = st.PLANNX;
  // Applied last, once all the fields hold plan values again.
  PLAPPLYWIN();
}

void SECPOINTS() { spread(true); }
void SECPOINTSKEEP() { spread(false); }

}  // namespace core
