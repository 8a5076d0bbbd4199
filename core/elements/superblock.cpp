#include "core/elements/superblock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bntests.h"
#include "core/elements/doublets.h"
#include "core/elements/sbmembers.h"
#include "core/numerics/matsolve.h"
#include "core/numerics/precision.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/arel/arboxes.h"
#include "core/curel/cuservices.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"

namespace core {

// Constant-initialised: nothing of them is written at start-up.
constinit SbCom SBCOM;
constinit cdouble SBCOEF[MAXSBLAYERS + 1][MAXSBSLOTS + 1][MAXSBTERMS];
constinit cdouble SBWORK[SBWORKLEN];
constinit SbCover SBCOVER{};

namespace {

// Largest box side over the window's height that a grid serves.
constexpr float kMaxSideOverHeight = 10.0f;

// Terms in use, within the table.
int terms() { return std::clamp(SBCOM.NTERMS, 0, MAXSBTERMS); }
// Columns and rows in use, within the tables.
int columns() { return std::clamp(SBCOM.NXBOX, 0, MAXSBCOLS); }
int rows() { return std::clamp(SBCOM.NYBOX, 0, MAXSBCOLS); }
bool slotOk(int box) { return box >= 1 && box <= SBCOM.NBOX + 1 && box <= MAXSBSLOTS; }
bool layerOk(int layer) { return layer >= 1 && layer <= MAXSBLAYERS; }
bool infinity(int box) { return box > SBCOM.NBOX; }
// Series exist only on a grid that was built: both scales positive.
bool scalesOk() { return SBCOM.SBRNEAR > 0.0f && SBCOM.SBRFAR > 0.0f; }

// Far-field series a_1 log d + sum_{k=2..n} a_k (R/d)^(k-2) at d = z - centre, and its
// -d/dz.
cdouble farOmega(const cdouble* a, int n, const cdouble& d, double R) {
  cdouble omega;
  const cdouble eta = R / d;
  for (int k = n; k >= 2; --k) omega = omega * eta + a[k - 1];
  return omega + a[0] * std::log(d);
}
cdouble farDisch(const cdouble* a, int n, const cdouble& d, double R) {
  const cdouble eta = R / d;
  cdouble sum;  // sum_{k=3..n} (k-2) a_k eta^(k-3)
  for (int k = n; k >= 3; --k) sum = sum * eta + static_cast<double>(k - 2) * a[k - 1];
  return -a[0] / d + sum * eta * eta / R;
}

// Empties the cover of every layer: counts, reaches and box series.
void clearCover() {
  SbCover& c = SBCOVER;
  for (int l = 0; l <= MAXSBLAYERS; ++l) {
    std::fill(std::begin(c.COUNT[l]), std::end(c.COUNT[l]), 0);
    std::fill(std::begin(c.REACH[l]), std::end(c.REACH[l]), 0.0f);
    for (auto& box : c.COEF[l]) std::fill(std::begin(box), std::end(box), cdouble(0.0, 0.0));
  }
}

// Runs the families' set-up of the infinity box of every layer in use again, filling the cover on
// the way: its near lists come out as SBSETUP made them from the same tables, and so does its
// series, which goes into SBCOEF only when FARSERIES asks for it (the solution file does not
// carry it) and into a scratch series otherwise.
void buildCover() {
  SbCom& s = SBCOM;
  clearCover();
  const bool series = SBCOVER.FARSERIES;
  SBCOVER.VALID = true;
  SBCOVER.FARSERIES = false;
  const int slot = s.NBOX + 1;
  if (slot < 1 || slot > MAXSBSLOTS || !(s.SBRNEAR > 0.0f && s.SBRFAR > 0.0f)) return;
  const int nlayers = std::clamp(AQGETNLAYERS(), 1, MAXSBLAYERS);
  const int n = terms();
  ARBOXPREP();
  const std::span<cdouble> work(SBWORK, SBWORKLEN);
  const cfloat centre = s.SBCENTRE[slot];
  LOGICAL error = LFALSE;  // the infinity box has no limit to reach
  cdouble scratch[MAXSBTERMS];
  for (int l = 1; l <= nlayers; ++l) {
    const std::span<cdouble> coef(series ? SBCOEF[l][slot] : scratch, MAXSBTERMS);
    std::fill(coef.begin(), coef.end(), cdouble(0.0, 0.0));
    WLBOXES(l, slot, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
    LSBOXES(l, slot, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
    ARBOXES(l, slot, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
  }
}

// True when the window-centre series of the layer does not converge well at d = z - centre.
bool coverNeeded(int layer, const cdouble& d) {
  if (!SBCOVER.VALID) buildCover();
  const int slot = SBCOM.NBOX + 1;
  return SBCOVER.COUNT[layer][slot] > 0 &&
         std::abs(d) <= SBCOVERMARGIN() * static_cast<double>(SBCOVER.REACH[layer][slot]);
}

// The covered elements' potential (or discharge) at z, box by box: each box's far-field series
// where z is far enough from its centre, else its elements one by one.
cdouble coverSum(int layer, const cdouble& z, bool discharge) {
  const SbCom& s = SBCOM;
  const SbCover& c = SBCOVER;
  const double margin = SBCOVERMARGIN();
  const int n = terms(), boxes = std::clamp(s.NBOX, 0, MAXSBBOXES);
  bool direct[MAXSBBOXES + 1] = {};
  bool any = false;
  cdouble sum;
  for (int b = 1; b <= boxes; ++b) {
    if (c.COUNT[layer][b] == 0) continue;
    const cdouble d = z - wide(s.SBCENTRE[b]);
    const double distance2 = std::norm(d), reach = c.REACH[layer][b];
    if (!(distance2 > margin * margin * reach * reach)) {
      direct[b] = any = true;
      continue;
    }
    // A box far away needs fewer terms for the same accuracy (its powers fall faster): the
    // log, the constant and the powers of reach/distance down to 1e-6.
    const double ratio2 = reach * reach / distance2;
    int k = 2;
    for (double p = 1.0; k < n && p > 1.0e-12; ++k) p *= ratio2;
    sum += discharge ? farDisch(c.COEF[layer][b], k, d, s.SBRNEAR)
                     : farOmega(c.COEF[layer][b], k, d, s.SBRNEAR);
  }
  if (!any) return sum;
  const std::span<const bool> flags(direct, static_cast<std::size_t>(boxes) + 1);
  if (discharge)
    return sum + wide(WLDISCHCOV(layer, z, flags) + LSDISCHCOV(layer, z, flags) +
                      ARDISCHCOV(layer, z, flags));
  return sum + wide(WLOMEGACOV(layer, z, flags) + LSOMEGACOV(layer, z, flags) +
                    AROMEGACOV(layer, z, flags));
}

// Side, half side, radii, column and row centres, box centres and the upper-right corner from
// the lower-left corner, the side and the counts of boxes.
void layOut(SbCom& s) {
  s.SBRNEAR = s.SBSIDE / 1.4142135f;
  s.SBHALF = 0.5f * s.SBSIDE;
  s.SBXC[1] = s.SBX1 + s.SBHALF;
  for (int i = 2; i <= s.NXBOX; ++i) s.SBXC[i] = s.SBXC[i - 1] + s.SBSIDE;
  s.SBYC[1] = s.SBY1 + s.SBHALF;
  for (int j = 2; j <= s.NYBOX; ++j) s.SBYC[j] = s.SBYC[j - 1] + s.SBSIDE;
  for (int j = 1; j <= s.NYBOX; ++j)
    for (int i = 1; i <= s.NXBOX; ++i) s.SBCENTRE[i + (j - 1) * s.NXBOX] = cfloat(s.SBXC[i], s.SBYC[j]);
  s.SBX2 = s.SBXC[s.NXBOX] + s.SBHALF;
  s.SBY2 = s.SBYC[s.NYBOX] + s.SBHALF;
  s.SBCENTRE[s.NBOX + 1] = cfloat((s.SBX1 + s.SBX2) * 0.5f, (s.SBY1 + s.SBY2) * 0.5f);
  const float w = s.SBX2 - s.SBX1, h = s.SBY2 - s.SBY1;
  s.SBRFAR = 0.5f * std::sqrt(w * w + h * h);
}

// A grid that cannot be built: nothing of the old grid is used any more, and superblocks are off
// until a grid is built. The columns typed stay unless the table cannot hold them.
void clearGrid() {
  SbCom& s = SBCOM;
  if (s.NXBOX > MAXSBCOLS) s.NXBOX = 0;
  s.NBOX = s.NYBOX = 0;
  s.SBSIDE = 1.0f;
  s.SBON = LFALSE;
}

}  // namespace

bool SBCOLUMNSOK(int nx) {
  if (nx < 1) {
    writeLines(3, {"+++THE NUMBER OF BOXES MUST BE POSITIVE+++"});
    return false;
  }
  if (nx > MAXSBCOLS) {
    writeLines(3, {"+++THE NUMBER OF BOXES IN X OR IN Y EXCEEDS THE MAXIMUM OF " +
                   fmtI(MAXSBCOLS, 4) + "+++"});
    return false;
  }
  return true;
}

void SBMAKEGRID(int& error) {
  SbCom& s = SBCOM;
  error = -1;
  if (s.SBTOL < 0.0f) s.SBTOL = PLWINDIST(std::fabs(s.SBTOL));
  if (s.NXBOX < 1) {
    s.NXBOX = 0;
    writeLines(3, {"+++THE NUMBER OF BOXES MUST BE POSITIVE+++"});
    return;
  }
  const float width = s.SBX2 - s.SBX1, height = s.SBY2 - s.SBY1;
  if (!(width > 0.0f) || !(height > 0.0f)) {  // no area: no box side
    writeLines(3, {"+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++"});
    return;
  }
  const float side = width / static_cast<float>(s.NXBOX);
  if (!std::isfinite(side) || !std::isfinite(height / side)) {  // a window beyond single precision
    writeLines(3, {"+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++"});
    return;
  }
  // Rows as a double first: a thin window may ask for more rows than an integer holds.
  double ny = std::trunc(static_cast<double>(height / side));
  if (ny < 1.0e9 && height > static_cast<float>(ny) * side) ny += 1.0;
  const double total = ny * s.NXBOX;
  if (total > MAXSBSLOTS) {
    const auto shown = static_cast<std::int64_t>(std::min(total, 2.0e9));
    writeLines(3, {"+++THE TOTAL NUMBER OF BOXES " + fmtI(shown, 4) + " EXCEEDS THE MAXIMUM OF " +
                   fmtI(MAXSBSLOTS, 4)});
    clearGrid();
    return;
  }
  if (s.NXBOX > MAXSBCOLS || ny > MAXSBCOLS) {
    writeLines(3, {"+++THE NUMBER OF BOXES IN X OR IN Y EXCEEDS THE MAXIMUM OF " +
                   fmtI(MAXSBCOLS, 4) + "+++"});
    clearGrid();
    return;
  }
  // A window much lower than a box: its one row of boxes reaches far beyond it, and the far
  // tests and series of boxes that large lose the elements inside it.
  if (side > kMaxSideOverHeight * height) {
    writeLines(3, {"+++THE BOX WINDOW IS LOWER THAN A TENTH OF A BOX; ENTER MORE BOXES IN X+++"});
    clearGrid();
    return;
  }
  if (!(s.SBTOL > 0.0f) || s.SBTOL > SBMAXTOLSHARE * side) {
    writeLines(3, {"+++THE TOLERANCE" + fmtE(s.SBTOL, 13, 5) + " IS NOT ABOVE 0 AND AT MOST" +
                       fmtE(SBMAXTOLSHARE * side, 13, 5) + ",",
                   "   A THOUSANDTH OF A BOX SIDE; ENTER ANOTHER TOL+++"});
    clearGrid();
    return;
  }
  s.SBSIDE = side;
  s.NYBOX = static_cast<std::int32_t>(ny);
  s.NBOX = s.NXBOX * s.NYBOX;
  layOut(s);
  SBCOVERSTALE(false);  // its boxes were those of the old grid
  writeLines(4, {"THE COORDINATES OF THE UPPER RIGHT CORNER OF THE BOX WINDOW ",
                 "ARE " + fmtE(s.SBX2, 13, 5) + fmtE(s.SBY2, 13, 5)});
  error = 0;
  s.SBON = LTRUE;
}

bool SBGRIDMATCHES() {
  const SbCom& s = SBCOM;
  if (s.NBOX == 0) return true;
  if (s.NXBOX < 1 || s.NXBOX > MAXSBCOLS || s.NYBOX < 1 || s.NYBOX > MAXSBCOLS ||
      s.NBOX != s.NXBOX * s.NYBOX)
    return false;
  const auto within = [](float v) { return std::fabs(v) <= kMaxCoordinate; };
  if (!within(s.SBX1) || !within(s.SBY1) || !(s.SBSIDE > 0.0f) ||
      !within(s.SBX1 + static_cast<float>(s.NXBOX) * s.SBSIDE) ||
      !within(s.SBY1 + static_cast<float>(s.NYBOX) * s.SBSIDE))
    return false;
  SbCom made = s;
  layOut(made);
  // Equal within what another build's rounding may leave.
  const float scale = std::max({std::fabs(s.SBX1), std::fabs(s.SBY1), std::fabs(made.SBX2),
                                std::fabs(made.SBY2), s.SBSIDE});
  const auto same = [&](float a, float b) { return std::fabs(a - b) <= 1e-6f * scale; };
  bool ok = same(s.SBX2, made.SBX2) && same(s.SBY2, made.SBY2) &&
            same(s.SBHALF, made.SBHALF) && same(s.SBRNEAR, made.SBRNEAR) &&
            same(s.SBRFAR, made.SBRFAR);
  for (int i = 1; i <= s.NXBOX; ++i) ok = ok && same(s.SBXC[i], made.SBXC[i]);
  for (int j = 1; j <= s.NYBOX; ++j) ok = ok && same(s.SBYC[j], made.SBYC[j]);
  for (int b = 1; b <= s.NBOX + 1; ++b)
    ok = ok && same(s.SBCENTRE[b].real(), made.SBCENTRE[b].real()) &&
         same(s.SBCENTRE[b].imag(), made.SBCENTRE[b].imag());
  return ok;
}

int SBBOXOF(const cdouble& z) {
  const SbCom& s = SBCOM;
  const double w = static_cast<double>(s.SBHALF) + static_cast<double>(s.SBTOL);
  int column = 0, row = 0;
  for (int i = 1, n = columns(); i <= n; ++i) {
    const double c = s.SBXC[i];
    if (c - w < z.real() && z.real() < c + w) {
      column = i;
      break;
    }
  }
  for (int j = 1, n = rows(); j <= n; ++j) {
    const double c = s.SBYC[j];
    if (c - w < z.imag() && z.imag() < c + w) {
      row = j;
      break;
    }
  }
  if (column > 0 && row > 0) {
    const int box = column + (row - 1) * s.NXBOX;
    if (box <= s.NBOX) return box;
  }
  return std::clamp(s.NBOX + 1, 1, MAXSBSLOTS);
}

void SBOMEGA(cfloat& out, int box, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!slotOk(box) || !layerOk(layer) || !scalesOk()) return;
  const SbCom& s = SBCOM;
  const cdouble* a = SBCOEF[layer][box];
  const int n = terms();
  if (n < 1) return;
  const cfloat& c = s.SBCENTRE[box];
  const cdouble d = z - wide(c);
  cdouble omega;
  if (!infinity(box)) {
    const cdouble zeta = d / static_cast<double>(s.SBRNEAR);
    for (int k = n; k >= 1; --k) omega = omega * zeta + a[k - 1];
  } else {
    if (coverNeeded(layer, d)) {
      out = narrow(coverSum(layer, z, false));
      return;
    }
    if (d == cdouble(0.0, 0.0)) return;  // the window centre itself
    omega = farOmega(a, n, d, s.SBRFAR);
  }
  out = narrow(omega);
}

void SBDISCH(cfloat& out, int box, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!slotOk(box) || !layerOk(layer) || !scalesOk()) return;
  const SbCom& s = SBCOM;
  const cdouble* a = SBCOEF[layer][box];
  const int n = terms();
  if (n < 1) return;
  const cfloat& c = s.SBCENTRE[box];
  const cdouble d = z - wide(c);
  cdouble w;
  if (!infinity(box)) {
    const double r = s.SBRNEAR;
    const cdouble zeta = d / r;
    for (int k = n; k >= 2; --k) w = w * zeta + static_cast<double>(k - 1) * a[k - 1];
    w = -w / r;
  } else {
    if (coverNeeded(layer, d)) {
      out = narrow(coverSum(layer, z, true));
      return;
    }
    if (d == cdouble(0.0, 0.0)) return;
    w = farDisch(a, n, d, s.SBRFAR);
  }
  out = narrow(w);
}

int SBCOVERBOX(const cfloat& z) {
  const SbCom& s = SBCOM;
  const auto index = [&](float offset, int count) {
    const double k = std::floor(static_cast<double>(offset) / s.SBSIDE);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(count - 1))) + 1;
  };
  const int columnCount = std::max(columns(), 1), rowCount = std::max(rows(), 1);
  const int i = index(z.real() - s.SBX1, columnCount), j = index(z.imag() - s.SBY1, rowCount);
  return std::clamp(i + (j - 1) * s.NXBOX, 1, MAXSBBOXES);
}

void SBCOVERADD(int layer, int box, double strength, std::span<const cdouble> work,
                const cfloat& a, const cfloat& b) {
  const SbCom& s = SBCOM;
  if (!layerOk(layer) || box < 1 || box > std::min(s.NBOX, MAXSBBOXES)) return;
  SbCover& c = SBCOVER;
  const int n = std::min(terms(), static_cast<int>(work.size()));
  for (int k = 0; k < n; ++k) c.COEF[layer][box][k] += strength * work[k];
  for (const int slot : {box, s.NBOX + 1}) {
    const cdouble centre = wide(s.SBCENTRE[slot]);
    const double reach = std::max(std::abs(wide(a) - centre), std::abs(wide(b) - centre));
    c.REACH[layer][slot] = std::max(c.REACH[layer][slot], static_cast<float>(reach));
    ++c.COUNT[layer][slot];
  }
}

double SBCOVERMARGIN() {
  // The terms dropped fall below 1e-4 of the leading one beyond this ratio.
  const int powers = std::max(terms() - 2, 1);
  return std::clamp(std::pow(1.0e4, 1.0 / powers), 2.0, 10.0);
}

void SBCOVERSTALE(bool farSeries) {
  SBCOVER.VALID = false;
  if (farSeries) SBCOVER.FARSERIES = true;
}

LOGICAL LFSBON() { return SBCOM.SBON; }
void SBSETOFF() { SBCOM.SBON = LFALSE; }
void SBSETSWITCH(LOGICAL on) { SBCOM.SBON = on; }
int SBGETNBOX() { return SBCOM.NBOX; }
int SBGETNBOX1() { return SBCOM.NBOX + 1; }

LOGICAL LFSBFARPT(int box, const cfloat& z, float factor, float size) {
  const SbCom& s = SBCOM;
  if (box < 1 || box > MAXSBSLOTS) return LFALSE;
  const float a = factor * size;
  if (!infinity(box)) {
    const float dx = s.SBCENTRE[box].real() - z.real(), dy = s.SBCENTRE[box].imag() - z.imag();
    const float r = s.SBRNEAR + a;
    return LF(r * r < dx * dx + dy * dy);
  }
  return LF(s.SBX1 + a < z.real() && z.real() < s.SBX2 - a && s.SBY1 + a < z.imag() &&
            z.imag() < s.SBY2 - a);
}

LOGICAL LFSBFARSEG(int box, const cfloat& z1, const cfloat& z2, float factor, float length) {
  const SbCom& s = SBCOM;
  if (box < 1 || box > MAXSBSLOTS) return LFALSE;
  const cfloat m = (z1 + z2) * 0.5f;
  const float r = factor * length;
  if (!infinity(box)) {
    const float dx = s.SBCENTRE[box].real() - m.real(), dy = s.SBCENTRE[box].imag() - m.imag();
    const float q = s.SBRNEAR + r;
    return LF(q * q < dx * dx + dy * dy);
  }
  const float w = s.SBX2 - s.SBX1, h = s.SBY2 - s.SBY1;
  const cfloat& c = s.SBCENTRE[box];
  float x1 = s.SBX1, x2 = s.SBX2, y1 = s.SBY1, y2 = s.SBY2;
  if (w > h) {
    x1 = c.real() - 0.5f * h;
    x2 = c.real() + 0.5f * h;
  } else {
    y1 = c.imag() - 0.5f * w;
    y2 = c.imag() + 0.5f * w;
  }
  const float e = 2.0f * r;
  return LF(x1 + e < m.real() && m.real() < x2 - e && y1 + e < m.imag() && m.imag() < y2 - e);
}

LOGICAL SBBOXPOLY(int box, int n, const cfloat* vertices, const cfloat& reference, float rin,
                  float rout, LOGICAL& inside, LOGICAL& contains) {
  inside = LFALSE;
  contains = LFALSE;
  const SbCom& s = SBCOM;
  if (box < 1 || box > MAXSBSLOTS || n < 1 || vertices == nullptr) return LFALSE;
  const cfloat& c = s.SBCENTRE[box];
  const float dx = c.real() - reference.real(), dy = c.imag() - reference.imag();
  const float D = std::sqrt(dx * dx + dy * dy);
  const bool inf = infinity(box);
  if (!inf) {
    if (rout + s.SBRNEAR <= D) return LFALSE;  // far
    const bool inBox = D <= s.SBHALF - rout;
    const bool covered = D < rin - s.SBRNEAR;
    if (inBox || covered) {
      inside = LF(inBox);
      contains = LF(covered);
      return LFALSE;
    }
  } else {
    if (D < s.SBHALF - rout) return LFALSE;  // central
    if (static_cast<double>(s.SBHALF) * std::sqrt(2.0) + rout < D) {  // outlying
      inside = LTRUE;
      return LFALSE;
    }
  }
  // The square tested: the box, or a box-sized square about the window centre.
  const float h = s.SBHALF;
  const cfloat corner[5] = {c + cfloat(-h, -h), c + cfloat(h, -h), c + cfloat(h, h),
                            c + cfloat(-h, h), c + cfloat(-h, -h)};
  for (int k = 0; k < 4; ++k) {
    if (corner[k] == corner[k + 1]) continue;  // a square of no size has no sides
    for (int j = 0; j < n; ++j) {
      cfloat Z1, Z2;
      CMAPLOCR4(Z1, vertices[j], corner[k], corner[k + 1]);
      CMAPLOCR4(Z2, vertices[(j + 1) % n], corner[k], corner[k + 1]);
      if (Z1.imag() * Z2.imag() <= 0.0f && (Z1.real() + Z2.real()) * 0.5f <= 1.0f) return LTRUE;
    }
  }
  const float lo_x = c.real() - h, lo_y = c.imag() - h;
  const cfloat& v1 = vertices[0];
  bool vertex = false, cornerIn = false;
  if (lo_x < v1.real() && v1.real() < lo_x + s.SBSIDE && lo_y < v1.imag() &&
      v1.imag() < lo_y + s.SBSIDE) {
    vertex = true;
  } else {
    cornerIn = isTrue(LFBNINLISTR4(cfloat(lo_x, lo_y), n, vertices));
  }
  if (!inf) {
    inside = LF(vertex);
    contains = LF(cornerIn);
  } else {
    inside = LF(cornerIn);
  }
  return LFALSE;
}

void SBSETUP() {
  SbCom& s = SBCOM;
  const int slots = s.NBOX + 1;
  if (slots < 1 || slots > MAXSBSLOTS) return;  // no grid that fits the tables
  const int nlayers = std::clamp(AQGETNLAYERS(), 1, MAXSBLAYERS);
  const int n = terms();
  ARBOXPREP();
  DBBOXPREP();
  LOGICAL error = LFALSE;
  clearCover();  // the infinity box's set-up fills it
  SBCOVER.VALID = false;
  SBCOVER.FARSERIES = false;
  writeLines(2, {"--INITIALIZING SUPERBLOCK DATA--"});
  const std::span<cdouble> work(SBWORK, SBWORKLEN);
  for (int l = 1; l <= nlayers; ++l) {
    writeLines(2, {"  LAYER " + fmtI(l, 4) + " FOR " + fmtI(slots, 4) + " BOXES"});
    for (int b = 1; b <= slots; ++b) {
      PROGRESSDOT(10);
      const std::span<cdouble> coef(SBCOEF[l][b], MAXSBTERMS);
      std::fill(coef.begin(), coef.end(), cdouble(0.0, 0.0));
      const cfloat centre = s.SBCENTRE[b];
      WLBOXES(l, b, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
      if (!isTrue(error)) LSBOXES(l, b, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
      if (!isTrue(error)) ARBOXES(l, b, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
      if (!isTrue(error)) DBBOXES();  // doublets take no part in the series
      if (!isTrue(error)) CUBOXES(l, b, centre, s.SBRNEAR, s.SBRFAR, n, work, coef, error);
      if (isTrue(error)) {
        LOGICAL stop = LFALSE;
        PROGRESSINIT(stop);
        // The series of this slot are partial: the sums would be wrong until a set-up succeeds.
        s.SBON = LFALSE;
        return;
      }
    }
    LOGICAL stop = LFALSE;
    PROGRESSINIT(stop);
  }
  SBCOVER.VALID = true;
}

void SBLAYOUT() {
  const SbCom& s = SBCOM;
  if (!isTrue(s.SBDRAW)) return;
  PLSETPEN(4);
  PLSETMSIZE(4);
  PLSETLTYPE(1);
  PLSETMARK(2);
  auto line = [](float x1, float y1, float x2, float y2) {
    const float a[2] = {x1, y1}, b[2] = {x2, y2};
    PLMOVEDRAW(a, 0);
    PLMOVEDRAW(b, 1);
  };
  line(s.SBX1, s.SBY1, s.SBX1, s.SBY2);
  for (int i = 1, n = columns(); i <= n; ++i)
    line(s.SBXC[i] + s.SBHALF, s.SBY1, s.SBXC[i] + s.SBHALF, s.SBY2);
  line(s.SBX1, s.SBY1, s.SBX2, s.SBY1);
  for (int j = 1, n = rows(); j <= n; ++j)
    line(s.SBX1, s.SBYC[j] + s.SBHALF, s.SBX2, s.SBYC[j] + s.SBHALF);
  for (int b = 1, n = std::min(s.NBOX, MAXSBBOXES); b <= n; ++b) {
    const float p[2] = {s.SBCENTRE[b].real(), s.SBCENTRE[b].imag()};
    PLMOVEDRAW(p, -1);
  }
  PLRESTPEN(-12);
}

void SBRESET() {
  SbCom& s = SBCOM;
  s.NBOX = s.NXBOX = s.NYBOX = 0;
  s.SBSIDE = 1.0f;
  s.SBHALF = 0.5f;
  s.SBTOL = 0.00001f;
  s.NTERMS = 20;
  s.SBON = LFALSE;
  s.SBDRAW = LFALSE;
  SBCOVERSTALE(false);
}

}  // namespace core
