/*
 * Runs the submenu that shows a picked pathline in vertical section: it computes the layer curves
 * once, then takes commands until a plot or a return ends it. The computation overwrites the plan
 * points in SECTDATA with distances and elevations, so it may run only once for each filling of S,
 * B and D. LRECOMPUTE guards this: it drops after the computation and rises again when the menu is
 * left by a plot or an ordinary return. The drawing reads only the finished curves.
 */
#include "core/trace/trsection.h"

#include <algorithm>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/keywords.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "core/trace/section.h"
#include "core/trace/trwindows.h"

namespace core {

constinit TrSectMenu TRSECTMENU;

namespace {

using namespace keywords::trsection;

void banner() {
  writeLines(2, {"\\\\\\  Module=TRACE               Level=2    Routine=SECTION INPUT     ///",
                 "<LOWBOUN>[<ON>/<OFF>]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]<PLOT>",
                 "<HELP><VIEWPORT>(FACTOR)[X1,Y1]<RETURN>"});
}

// Layers count from 1 and the curve rows from 0, so a layer of 0 is taken as 1 to keep the index k
// - 1 inside the table.
int layerOf(int layer) { return std::clamp(layer, 1, MAXSECTLAYERS); }
int points() { return std::clamp(SECTDATA.N, 0, MAXSECTPOINTS); }

void plot() {
  TrSectMenu& m = TRSECTMENU;
  secEnterView();
  PLAPPLYWIN();
  DRAWIN();
  PLSETPEN(1);
  PLSETLTYPE(1);
  PLSETMARK(1);
  PLSETMSIZE(1);
  BEGINGUISECTIONLINES(0);
  TRSECTIONDRAW(TRSECTSTATE.LA, TRSECTSTATE.LB, m.LMIRROR, m.LSURFACE, m.LLOWB);
  ENDGUISECTIONLINES();
  PLRESTPEN(12);
  SECTDATA.NX = SECTDATA.NY = SECTDATA.N;
  m.LRECOMPUTE = LTRUE;
}

void lowb() {
  int position = 0;
  const LOGICAL on = LFONOFF(position, 2);
  // Only a legal, explicit OFF clears the flag; other input that is not ON leaves it as it was.
  if (isTrue(on))
    TRSECTMENU.LLOWB = LTRUE;
  else if (position == keywords::onoff::OFF && !isTrue(PARSERSTATE.LILLEGAL))
    TRSECTMENU.LLOWB = LFALSE;
}

}  // namespace

void TRSECTIONMENU(int first, int last, LOGICAL mirror, LOGICAL& plotted, LOGICAL& returned) {
  TrSectMenu& m = TRSECTMENU;
  TRSECTSTATE.LA = first;
  TRSECTSTATE.LB = last;
  m.LMIRROR = mirror;
  plotted = returned = LFALSE;
  bool firstPass = true;
  if (isTrue(m.LRECOMPUTE)) {
    float maximum = 0.0f, minimum = 0.0f;
    TRSECTIONCOMPUTE(first, last, maximum, minimum);
    writeLines(2, {"MIN VAL AND MAX VAL : " + fmtE0(minimum, 14, 6) + fmtE0(maximum, 14, 6)});
    banner();
    m.LRECOMPUTE = LFALSE;
  }
  for (;;) {
    reportFlags(kSecMissing, kSecIllegal);
    if (!isTrue(LFGUIREPLAY()) && !firstPass) banner();
    firstPass = false;
    switch (menuRead(kTable)) {
      case WIND: PLWINDOW(); break;
      case VFAC: secVfacCommand(true, m.NRESCALE, m.RESCALEWIN, false); break;
      case PLOT:
        plot();
        plotted = LTRUE;
        return;
      case HELP: secHelp(HELP_SECTION_TRACE); break;
      case VIEW: PLVIEW(); break;
      case LOWB: lowb(); break;
      case RETU:
        // During a replay both flags stay false and LRECOMPUTE stays down, so the next entry goes
        // on with the curves already computed.
        if (isTrue(LFGUIREPLAY())) return;
        secEnterView();
        SECTDATA.NX = SECTDATA.NY = SECTDATA.N;
        plotted = returned = m.LRECOMPUTE = LTRUE;
        return;
      default: break;
    }
  }
}

void TRSECTIONCOMPUTE(int first, int last, float& maximum, float& minimum) {
  SectData& s = SECTDATA;
  maximum = -RHUGE();
  minimum = RHUGE();
  const int n = points();
  // Without points the extremes keep their huge starting values, and the window and curves are
  // left untouched.
  if (n == 0) return;
  const int la = layerOf(first), lb = layerOf(last);
  const int step = la <= lb ? 1 : -1;
  GRIDWIN.X1 = s.D[0];
  for (int i = 0; i < n; ++i) {
    // The plan point must be taken before the next two lines replace S and B.
    const cfloat z(s.S[i], s.B[i]);
    s.S[i] = s.D[i];
    s.B[i] = AQBASER4(lb, z);
    // Runs either way and includes both ends: first 3 and last 1 gives 3, 2, 1.
    for (int k = la;; k += step) {
      s.V[k - 1][i] = SPSURF(k, z);
      s.W[k - 1][i] = AQBASER4B(k, z);
      minimum = std::min({minimum, s.B[i], s.W[k - 1][i]});
      maximum = std::max({maximum, s.B[i], s.V[k - 1][i]});
      if (k == lb) break;
    }
  }
  GRIDWIN.X2 = s.D[n - 1];
  const float margin = 0.01f * (maximum - minimum);
  // Elevations 0 to 100 with VFAC 2 give a margin of 1 and a window from -2 to 202.
  GRIDWIN.Y1 = (minimum - margin) * s.VFAC;
  GRIDWIN.Y2 = (maximum + margin) * s.VFAC;
}

void TRSECTIONDRAW(int first, int last, LOGICAL mirror, LOGICAL surface, LOGICAL base) {
  const SectData& s = SECTDATA;
  const int n = points();
  const float xmax = GRIDWIN.X2;
  SECPLOTCURVE(n, s.S, s.B, s.VFAC, xmax, mirror);
  const int hi = layerOf(std::max(first, last)), lo = layerOf(std::min(first, last));
  for (int k = hi; k >= lo; --k) {
    if (isTrue(surface)) SECPLOTCURVE(n, s.S, s.V[k - 1], s.VFAC, xmax, mirror);
    if (isTrue(base)) SECPLOTCURVE(n, s.S, s.W[k - 1], s.VFAC, xmax, mirror);
  }
}

}  // namespace core
