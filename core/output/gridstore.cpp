#include "core/output/gridstore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/elements/gridpoint.h"
#include "core/numerics/matsolve.h"
#include "core/output/plotopen.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

GridXY GRIDXY;

namespace {

double g_gridWindow[4] = {0.0, 0.0, 0.0, 0.0};  // the current grid's window, as typed

struct KindInfo {
  LOGICAL GridDef::*flag;
  std::string_view name;
  std::string_view title;
};

constexpr KindInfo kKinds[NGRIDKINDS] = {
    {&GridDef::HEAD, "Hydraulic Head", "GRID OF HEADS; SIZE "},
    {&GridDef::POTE, "Potential", "GRID OF POTENTIALS; SIZE "},
    {&GridDef::PSI, "Stream Function", "GRID OF STREAM FUNCTION; SIZE "},
    {&GridDef::SURF, "Surface", "GRID OF SURFACE; SIZE "},
    {&GridDef::BOTT, "Base", "GRID OF BASE ELEVATION; SIZE "},
    {&GridDef::LEAK, "Leakage", "GRID OF LEAKAGE; SIZE "},
    {&GridDef::RRES, "R-Resistance", "GRID OF HEAD-RESISTIVITY; SIZE "},
    {&GridDef::LRES, "L-Resistance", "GRID OF LEAKAGE-RESISTIVITY; SIZE "},
    {&GridDef::FHEA, "Surface Head (fistar)",
     "GRID OF GIVEN HEAD FOR RESISTIVITY ELEMENTS; SIZE "},
    {&GridDef::ERLE, "Leakage Error", "GRID OF ERROR IN LEAKAGE; SIZE "},
    {&GridDef::MHEA, "Measured Head", "GRID OF MEASURED HEADS; SIZE "},
    {&GridDef::ERHE, "Error in Head", "GRID OF DIFF. BETWEEN MEASURED AND EXPECTED HEADS; SIZE "},
    {&GridDef::DENS, "Density", "GRID OF DENSITY; SIZE "},
    {&GridDef::FWHE, "Fresh Water Head", "GRID OF FRESH WATER HEAD; SIZE "},
    {&GridDef::SXDI, "qx", ""},
    {&GridDef::SYDI, "qy", ""},
    {&GridDef::SZDI, "qz", ""},
    {&GridDef::MRES, "M-Resistance", ""},
    {&GridDef::MFHE, "M-Head", ""},
};

// The point functions of kinds 10..19, which the module calls itself.
constexpr GridPointFunction kOwnFunctions[NGRIDKINDS - 9] = {
    GRERLE, GRMHEA, GRERHE, GRDENS, GRFWHE, GRSXDI, GRSYDI, GRSZDI, GRMRES, GRMFHE};

bool validKind(int kind) { return kind >= 1 && kind <= NGRIDKINDS; }

// The values hold a grid computed or read: written by GRLATTICE, GRFILL and GRPLACESREAD.
bool g_gridHeld = false;

// Nearest integer of a single-precision value in 64 bits (halves away from zero), so that a
// clamped PLNINT plus one cannot overflow.
std::int64_t nint64(float v) { return static_cast<std::int64_t>(PLNINT(v)); }

// Sizing rule: NX, NY and the spacings for p requested points in x.
void sizeLattice(int p, int maxgrid, std::int32_t& nx, std::int32_t& ny, float& dx, float& dy) {
  const GridWin& w = GRIDWIN;
  const std::int64_t K = static_cast<std::int64_t>(maxgrid) * maxgrid;
  bool adjusted = false;
  if (p > MAXGRIDPOINTS) {
    p = MAXGRIDPOINTS;
    adjusted = true;
  }
  if (p < 2) {
    p = 2;
    adjusted = true;
  }
  std::int64_t cols = p;
  std::int64_t rows = 0;
  const float W = w.X2 - w.X1;
  const float H = w.Y2 - w.Y1;
  dx = W / static_cast<float>(cols - 1);
  const std::int64_t q = nint64(H / dx) + 1;
  if (q <= MAXGRIDPOINTS && q <= K / cols) {
    rows = std::max<std::int64_t>(q, 2);
  } else {
    adjusted = true;
    // Column count of a full-height lattice with square cells.
    const std::int64_t c =
        std::clamp<std::int64_t>(nint64(9999.0f * W / H + 1.0f), 2, MAXGRIDPOINTS);
    bool done = false;
    if (q > MAXGRIDPOINTS) {
      rows = MAXGRIDPOINTS;
      if (K / cols >= MAXGRIDPOINTS) {
        cols = c;
        done = true;
      }
    }
    if (!done) {
      // The row count that fills the capacity with square cells.
      const float r = H / W;
      const float b = 1.0f - r;
      const float root = std::sqrt(b * b + 4.0f * static_cast<float>(K) * r);
      const float value = (b + root) / 2.0f;
      rows = value >= 1.0f ? static_cast<std::int64_t>(std::min(value, 1.0e9f)) : 1;
      rows = std::max<std::int64_t>(rows, 2);
      cols = K / rows;
      if (rows > MAXGRIDPOINTS) {
        rows = MAXGRIDPOINTS;
        cols = c;
      }
    }
  }
  // The tables hold MAXGRIDPOINTS a side and the capacity K values, whatever the rounding.
  cols = std::clamp<std::int64_t>(cols, 2, MAXGRIDPOINTS);
  rows = std::clamp<std::int64_t>(rows, 2, MAXGRIDPOINTS);
  if (cols * rows > K) cols = std::max<std::int64_t>(K / rows, 2);
  nx = static_cast<std::int32_t>(cols);
  ny = static_cast<std::int32_t>(rows);
  if (adjusted) dx = W / static_cast<float>(nx - 1);
  // Rows are spaced as the columns (square cells): the lattice's height is the window's rounded
  // to the nearest whole number of spacings. Only where that cannot be (a window lower than half
  // a spacing, or so tall that the rows would not fit) are the rows spread over its height.
  const std::int64_t fit = std::min<std::int64_t>(MAXGRIDPOINTS, K / nx);
  const std::int64_t square = std::max<std::int64_t>(nint64(H / dx) + 1, 2);
  if (square <= fit && std::fabs(static_cast<float>(square - 1) * dx - H) <= 0.5f * dx) {
    ny = static_cast<std::int32_t>(square);
    dy = dx;
  } else {
    dy = H / static_cast<float>(ny - 1);
  }
  if (adjusted) {
    writeLines(2, {"NUMBER OF INCREMENTS IS SET TO " + fmtI(nx, 6) + " IN X-DIRECTION AND TO",
                   std::string(31, ' ') + fmtI(ny, 6) + " IN Y-DIRECTION"});
  }
}

}  // namespace

LOGICAL LFGRKIND(const GridDef& def, int kind) {
  return validKind(kind) ? def.*kKinds[kind - 1].flag : LFALSE;
}

std::string_view GRKINDTITLE(int kind) { return validKind(kind) ? kKinds[kind - 1].title : ""; }

void GRSETKIND(int kind) {
  if (!validKind(kind)) kind = GRKIND_HEAD;
  SETGUIGRIDKIND(kind);
  for (int k = 1; k <= NGRIDKINDS; ++k) GRIDDEF.*kKinds[k - 1].flag = LF(k == kind);
}

std::int64_t grGridCount(std::int64_t nx, std::int64_t ny, std::int64_t capacity) {
  if (nx < 0 || ny < 0 || nx > MAXGRIDPOINTS || ny > MAXGRIDPOINTS) return -1;
  const std::int64_t n = nx * ny;
  return n > capacity ? -1 : n;
}

bool grGridHeld() { return g_gridHeld && grCurrentCount() > 0; }
void grForgetGrid() { g_gridHeld = false; }

std::int64_t grCurrentCount() {
  const std::int64_t n =
      grGridCount(GRIDWIN.NX, GRIDWIN.NY, static_cast<std::int64_t>(NGRIDVALUES));
  return n < 0 ? 0 : n;
}

void GRLATTICE(float* values, int& ld, int p, int maxgrid) {
  GridWin& w = GRIDWIN;
  GridDef& d = GRIDDEF;
  float dx = 0.0f, dy = 0.0f;
  sizeLattice(p, maxgrid, w.NX, w.NY, dx, dy);
  g_gridHeld = false;
  std::fill(values, values + static_cast<std::size_t>(w.NX) * static_cast<std::size_t>(w.NY),
            0.0f);
  for (int i = 0; i < w.NX; ++i) GRIDXY.X[i] = w.X1 + static_cast<float>(i) * dx;
  for (int j = 0; j < w.NY; ++j) GRIDXY.Y[j] = w.Y1 + static_cast<float>(j) * dy;
  // The same lattice on the window as typed, in double precision: rows spaced as the columns
  // wherever the single-precision lattice has them so.
  double x1, y1, x2, y2;
  PLGETWIND(x1, y1, x2, y2);
  const double dxd = (x2 - x1) / (w.NX - 1);
  const double dyd = dy == dx ? dxd : (y2 - y1) / (w.NY - 1);
  for (int i = 0; i < w.NX; ++i) GRIDXY.XD[i] = x1 + i * dxd;
  for (int j = 0; j < w.NY; ++j) GRIDXY.YD[j] = y1 + j * dyd;
  ld = w.NX;
  d.GX1 = w.X1;
  d.GY1 = w.Y1;
  d.GX2 = w.X2;
  d.GY2 = w.Y2;
  d.GDX = dx;
  d.GDY = dy;
  PLGETWIND(g_gridWindow[0], g_gridWindow[1], g_gridWindow[2], g_gridWindow[3]);
}

void GRGETWINDOWD(double& x1, double& y1, double& x2, double& y2) {
  const GridDef& d = GRIDDEF;
  const float stored[4] = {d.GX1, d.GY1, d.GX2, d.GY2};
  bool same = true;
  for (int k = 0; k < 4; ++k) same = same && static_cast<float>(g_gridWindow[k]) == stored[k];
  x1 = same ? g_gridWindow[0] : stored[0];
  y1 = same ? g_gridWindow[1] : stored[1];
  x2 = same ? g_gridWindow[2] : stored[2];
  y2 = same ? g_gridWindow[3] : stored[3];
}

double grPlaceTolerance(double spacing) { return std::min(1e-4 * std::fabs(spacing), 5e-3); }

cdouble GRNODE(int i, int j) {
  const GridXY& t = GRIDXY;
  const auto place = [](float single, double exact, float spacing) {
    return std::fabs(single - exact) <= grPlaceTolerance(spacing) ? static_cast<double>(single) : exact;
  };
  return {place(t.X[i], t.XD[i], GRIDDEF.GDX), place(t.Y[j], t.YD[j], GRIDDEF.GDY)};
}

void GRPLACESREAD() {
  g_gridHeld = true;
  GridXY& t = GRIDXY;
  const int nx = GRIDWIN.NX, ny = GRIDWIN.NY;
  // A last place off by more than the rounding of the tables' coordinates and of the spacing
  // summed along the side: the definition's spacing is not the tables'.
  const auto spread = [](const float* single, double* exact, int n, float spacing) {
    const auto roundOff = [](float v) {
      return static_cast<double>(std::nextafter(std::fabs(v), INFINITY) - std::fabs(v));
    };
    bool even = n >= 2 && std::isfinite(spacing) && spacing > 0.0f;
    if (even) {
      const double last = static_cast<double>(single[0]) + (n - 1) * static_cast<double>(spacing);
      const double slack = roundOff(single[0]) + roundOff(single[n - 1]) + (n - 1) * roundOff(spacing);
      even = std::fabs(last - single[n - 1]) <= slack;
    }
    for (int k = 0; k < n; ++k)
      exact[k] = even ? static_cast<double>(single[0]) + k * static_cast<double>(spacing) : single[k];
  };
  spread(t.X, t.XD, std::clamp(nx, 0, MAXGRIDPOINTS), GRIDDEF.GDX);
  spread(t.Y, t.YD, std::clamp(ny, 0, MAXGRIDPOINTS), GRIDDEF.GDY);
}

void GRCOMPUTE(float* values, int& ld, int maxgrid, const GridFirstFunctions& first, int n) {
  SHOWGUIBUSY();
  const int p = n < MAXGRIDPOINTS ? n + 1 : MAXGRIDPOINTS + 1;  // n + 1 without overflow
  GRLATTICE(values, ld, p, maxgrid);
  for (int k = 1; k <= NGRIDKINDS; ++k) {
    if (!isTrue(LFGRKIND(GRIDDEF, k))) continue;
    GRFILL(values, ld, k <= 9 ? first[static_cast<std::size_t>(k - 1)] : kOwnFunctions[k - 10]);
  }
  GRMINMAX(values, ld);
  g_gridHeld = true;  // also where no kind is chosen: the zero grid computed
  WRITEGRIDSCRATCH();
  STOREGUIGRID(n);
  if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
  EGRIDCREATED();
  PLBELL();
  ENDGUIBUSY();
}

void GRINCR(float* values, int& ld, int maxgrid) { GRLATTICE(values, ld, GRIDWIN.NX, maxgrid); }

void GRFILL(float* values, int ld, GridPointFunction f) {
  const int nx = GRIDWIN.NX;
  const int ny = GRIDWIN.NY;
  const std::size_t stride = static_cast<std::size_t>(ld);
  for (int i = 0; i < nx; ++i) {
    float* column = values + i;
    for (int j = 0; j < ny; ++j) column[static_cast<std::size_t>(j) * stride] += f(GRNODE(i, j));
    PROGRESSDOT(10);
  }
  LOGICAL cancel = LFALSE;
  PROGRESSINIT(cancel);
  g_gridHeld = true;
}

void GRMINMAX(const float* values, int ld) {
  float minimum = 1.0e20f;
  float maximum = -1.0e20f;
  const std::size_t stride = static_cast<std::size_t>(ld);
  for (int i = 0; i < GRIDWIN.NX; ++i) {
    for (int j = 0; j < GRIDWIN.NY; ++j) {
      const float v = values[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * stride];
      minimum = std::min(minimum, v);
      maximum = std::max(maximum, v);
    }
  }
  GRIDWIN.GRMAX = maximum;
  GRIDWIN.GRMIN = minimum;
}

void GETGRIDSTRING(int name[GRIDNAMELEN], int& length) {
  std::string_view text = "No Grid";
  if (!isTrue(LFGRNOTSET())) {
    for (int k = 1; k <= NGRIDKINDS; ++k)
      if (isTrue(LFGRKIND(GRIDDEF, k))) text = kKinds[k - 1].name;
  }
  length = static_cast<int>(text.size());
  for (int i = 0; i < length; ++i) name[i] = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
}

}  // namespace core
