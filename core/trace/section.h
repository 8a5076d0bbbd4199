// The SECTION module: a vertical cross-section of the model along a straight line in plan. The
// section line, point count, vertical factor and curve tables live in SECTDATA; the module's
// own switches, layer range and window slots live in SECSTATE for the whole run.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/elements/family.h"
#include "core/shell/text.h"

namespace core {

struct SecState {
  std::int32_t LAY1, LAY2;  // layer range
  LOGICAL LTOP, LBASE, LLOWB;
  LOGICAL LSURFRANGE;  // the saturated surface widens the range; the layout draws it
  LOGICAL LLKUP;       // leakage through the top of the layer
  LOGICAL LCOMPUTED;
  LOGICAL LFIRSTENTRY;
  float PLANWIN[4];    // plan window saved on entry: x1, y1, x2, y2
  std::int32_t PLANNX; // and the grid's column count
  std::int32_t NRESCALE;
  float RESCALEWIN[4];  // window scaled by VFAC ... W
  constexpr SecState()
      : LAY1(1), LAY2(1), LTOP(LTRUE), LBASE(LTRUE), LLOWB(LFALSE), LSURFRANGE(LFALSE),
        LLKUP(LFALSE), LCOMPUTED(LFALSE), LFIRSTENTRY(LTRUE), PLANWIN{0, 0, 0, 0}, PLANNX(0),
        NRESCALE(0), RESCALEWIN{0, 0, 0, 0} {}
};
// Written and read by the SECTION module alone.
extern constinit SecState SECSTATE;

// The section table's values after the plot reset.
void SECSETDEFAULTS();

// The module; returns at RETU.
void SECINPUT(LayerPointFunction head, LayerPointFunction pot, LayerPointFunction psi,
              LayerPointFunction surf, LayerPointFunction base, LayerPointFunction base2);

// Points, curve table of the selected kind for layers lay2 down to lay1, and the world window.
void SECCOMPUTE(int lay1, int lay2, LayerPointFunction head, LayerPointFunction pot,
                LayerPointFunction psi, LayerPointFunction surf, LayerPointFunction base,
                LayerPointFunction base2, float& maximum, float& minimum, LOGICAL surfRange,
                LOGICAL top, LOGICAL baseRange, LOGICAL lkup);
// Length and direction of the section line; the window becomes 0..L both ways. A line of length
// 0 keeps its previous direction.
void SECGEOMETRY();
// The SECT command on the current line.
void SECLINE();
// Stored curves of layers max(lay1, lay2) down to min(lay1, lay2).
void SECPLOTCURVES(int lay1, int lay2, LOGICAL mirror);
// One polyline through (x(i) or xmax - x(i) when mirrored, factor * v(i)), i = 1..n.
void SECPLOTCURVE(int n, const float* x, const float* v, float factor, float xmax,
                  LOGICAL mirror);
// Plan window and column count into the slot, and back (applied).
void SECSAVEWIN();
void SECRESTOREWIN();
// N clamped to 5000 and the points spread over the window's x range; SECPOINTS also zeroes B.
void SECPOINTS();
void SECPOINTSKEEP();

// Shared with the trace section submenu.
inline constexpr std::string_view kSecMissing = "+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++";
inline constexpr std::string_view kSecIllegal = "+++ILLEGAL COMMAND IN SECTION+++";
// VFAC [factor [W]]: without a factor the current-factor message; with one, the window's y range
// is rescaled from the first rescaled window when token 3 starts with W (or, rescaleWithoutW,
// when token 3 is absent). baseX: the x range comes from that window too.
// Bounds of VFAC's size: elevations (at most 1e9) times it stay coordinates, and view points
// divided by it stay elevations.
inline constexpr float SECMINVFAC = 1e-6f;
inline constexpr float SECMAXVFAC = 1e6f;
void secVfacCommand(bool rescaleWithoutW, std::int32_t& count, float base[4], bool baseX);
// The GUI shows the section view: contours and pathlines hidden, section lines cleared, the
// plan window saved with the GUI.
void secEnterView();
// HELP: the page shown with the help-directory prefix.
void secHelp(std::string_view page);

}  // namespace core
