#include "core/arel/atinput.h"
#include "core/output/gridout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/aquifer/aqlayout.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wlinfluence.h"
#include "core/output/gridstore.h"
#include "core/output/keywords.h"
#include "core/output/plotwin.h"
#include "core/elements/doublets.h"
#include "core/elements/drinfluence.h"
#include "core/arel/arlayout.h"
#include "core/curel/cuservices.h"
#include "core/varel/mllayout.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/units.h"
#include "core/warel/warel.h"

namespace core {

namespace {

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN GRID+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN GRID+++";
constexpr int kPerLine = 5;

float valueAt(const float* values, int ld, int i, int j) {
  return values[static_cast<std::size_t>(i) +
                static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)];
}

// An integer right-aligned in at least w columns, never cut.
std::string fullInt(std::int64_t v, int w) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

// A header number: 1PE13.5 where that holds it to tol, else with as many significant digits as
// do (a model in projected coordinates needs more; a GIS reads the numbers free-format).
std::string headerNumber(double v, double tol) {
  for (int d = 5; d < 15; ++d) {
    const std::string s = fmtE(v, d + 8, d);
    if (std::fabs(std::strtod(s.c_str(), nullptr) - v) <= tol) return s;
  }
  return fmtE(v, 23, 15);
}

// Row j (0-based) of the grid, five values to a line.
void writeRow(const float* values, int ld, int nx, int j, int unit) {
  std::string line;
  for (int i = 0; i < nx; ++i) {
    line += fmtE(valueAt(values, ld, i, j), 13, 5);
    if ((i + 1) % kPerLine == 0 || i + 1 == nx) {
      fioWriteLine(unit, line);
      line.clear();
    }
  }
}

// The grid's shape as the writers use it; none when the shape is not a valid one.
void gridShape(int& nx, int& ny) {
  nx = GRIDWIN.NX;
  ny = GRIDWIN.NY;
  if (grCurrentCount() == 0) nx = ny = 0;
}

// A new text file on a temporary unit, named at the prompt. The unit is returned by the guard.
enum class NewFile { Open, NoUnit, NotCreated };
NewFile createFile(TempUnit& unit) {
  if (!unit.ok()) return NewFile::NoUnit;
  int status = 0;
  CRFILEDIR(unit.unit(), FILE_TEXT, status, PREFIX_OUTPUT);
  return status == 0 ? NewFile::Open : NewFile::NotCreated;
}

// The grid writers' refusal when no grid has been computed (none since a reset or a solve):
// true with the message, and no file is asked for.
bool noGrid() {
  if (!isTrue(LFGRNOTSET()) && grGridHeld()) return false;
  writeLines(3, {"+++NO GRID HAS BEEN COMPUTED: NOTHING IS WRITTEN+++"});
  return true;
}

enum class SubMenu { ArcInfo, Surfer };

void subMenu(SubMenu which, const float* values, int ld) {
  SYNCFROMGUI();
  const int layer = GETCURLAYER();
  const MenuSpec spec{"", kMissing, kIllegal, keywords::gridout::kTable, false};
  for (;;) {
    const int code = menuPass(spec, [which] {
      if (which == SubMenu::ArcInfo)
        writeLines(2, {"\\\\\\  Module=GRID         Level=2  Routine=ARCINFO INPUT       "
                       "       ///",
                       "<GRID><RETURN>"});
      else
        writeLines(2, {"\\\\\\  Module=GRID         Level=2  Routine=SURFER INPUT        "
                       "       ///",
                       "<LAYOUT><GRID><RETURN>"});
    });
    using namespace keywords::gridout;
    if (code == RETU) return;
    if (code != LAYO && code != GRID) continue;
    if (code == LAYO && which == SubMenu::ArcInfo) continue;  // nothing in this menu
    if (code == GRID && noGrid()) continue;
    TempUnit unit(FILE_TEXT);
    const NewFile file = createFile(unit);
    if (file == NewFile::NoUnit) return;
    if (file == NewFile::NotCreated) continue;
    if (code == LAYO)
      GROUTLINE(layer, unit.unit());
    else if (which == SubMenu::ArcInfo)
      GRARCINFO(values, ld, unit.unit());
    else
      GRSURFER(values, ld, unit.unit());
    FINISHFILE(unit.unit(), 0);
  }
}

}  // namespace

bool GRWRIT(const float* values, int ld) {
  SYNCFROMGUI();
  if (noGrid()) return true;
  TempUnit unit(FILE_TEXT);
  const NewFile file = createFile(unit);
  if (file == NewFile::NoUnit) return false;
  if (file == NewFile::Open) {
    GRTEXTGRID(values, ld, unit.unit());
    FINISHFILE(unit.unit(), 0);
  }
  return true;
}

void GRAWRI(const float* values, int ld) { subMenu(SubMenu::ArcInfo, values, ld); }
void GRSWRI(const float* values, int ld) { subMenu(SubMenu::Surfer, values, ld); }

void GRTEXTGRID(const float* values, int ld, int unit) {
  int nx = 0, ny = 0;
  gridShape(nx, ny);
  std::string line;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const cdouble node = GRNODE(i, j);
      line = fmtEPlace(node.real(), 13, 5);
      line += fmtEPlace(node.imag(), 13, 5);
      line += fmtE(valueAt(values, ld, i, j), 13, 5);
      fioWriteLine(unit, line);
    }
  }
}

// The headers place the grid by the window it was computed for, which a later WIND leaves alone.
void GRARCINFO(const float* values, int ld, int unit) {
  const GridWin& w = GRIDWIN;
  if (w.NX == 1) {
    // The cell size divides by NX - 1: no file content for a single column.
    writeLines(3, {"+++ERROR - ONLY ONE GRID COLUMN+++"});
    return;
  }
  int nx = 0, ny = 0;
  gridShape(nx, ny);
  // The header places every row by the one cell size: rows spaced otherwise have no such file.
  // The spacings from the places in double precision: single precision rounds a row by up to
  // half a metre at map coordinates.
  if (nx >= 2 && ny >= 2) {
    const double dx = std::fabs(GRIDXY.XD[nx - 1] - GRIDXY.XD[0]) / (nx - 1);
    const double dy = (GRIDXY.YD[ny - 1] - GRIDXY.YD[0]) / (ny - 1);
    if (std::fabs(dy - dx) > 1.0e-4 * dx) {
      writeLines(3, {"+++ERROR - GRID ROWS NOT SPACED AS ITS COLUMNS+++"});
      return;
    }
  }
  // The corners from the window as typed: in single precision they would move by up to half
  // the spacing of the coordinates.
  double x1, y1, x2, y2;
  GRGETWINDOWD(x1, y1, x2, y2);
  const double cell = std::fabs(x1 - x2) / static_cast<double>(w.NX - 1);
  fioWriteLine(unit, "ncols " + fmtI(w.NX, 6));
  fioWriteLine(unit, "nrows " + fmtI(w.NY, 6));
  // A reader places node i at the corner plus (i + 1/2) cell sizes: the cell size's rounding
  // adds up along the rows, so it is held to its share of the tolerance over the longer side and
  // the corner to the other half.
  const double tol = grPlaceTolerance(cell);
  const double along = std::max(w.NX, w.NY) - 0.5;
  fioWriteLine(unit, "xllcorner " + headerNumber(x1 - cell / 2.0, tol / 2.0));
  fioWriteLine(unit, "yllcorner " + headerNumber(y1 - cell / 2.0, tol / 2.0));
  fioWriteLine(unit, "cellsize " + headerNumber(cell, tol / (2.0 * along)));
  fioWriteLine(unit, "nodata_value " + fmtI(-9999, 6));
  for (int j = ny - 1; j >= 0; --j) writeRow(values, ld, nx, j, unit);
}

void GRSURFER(const float* values, int ld, int unit) {
  GridWin& w = GRIDWIN;
  const GridDef& d = GRIDDEF;
  int nx = 0, ny = 0;
  gridShape(nx, ny);
  float minimum = 1.0e20f;
  float maximum = -1.0e20f;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const float v = valueAt(values, ld, i, j);
      minimum = std::min(minimum, v);
      maximum = std::max(maximum, v);
    }
  }
  w.GRMIN = minimum;
  w.GRMAX = maximum;
  fioWriteLine(unit, "DSAA");
  fioWriteLine(unit, fullInt(w.NX, 3) + " " + fullInt(w.NY, 3));
  double x1, y1, x2, y2;
  GRGETWINDOWD(x1, y1, x2, y2);
  const double cellx = nx >= 2 ? std::fabs(x2 - x1) / (nx - 1) : std::fabs(x2 - x1);
  const double tolx = grPlaceTolerance(cellx);
  fioWriteLine(unit, headerNumber(x1, tolx) + headerNumber(x2, tolx));
  // The rows' extent: the lattice's height is the window's rounded to whole spacings.
  const double celly = static_cast<double>(d.GDY);
  const double top = ny >= 2 ? GRIDXY.YD[ny - 1] : y2;
  const double toly = grPlaceTolerance(celly);
  fioWriteLine(unit, headerNumber(y1, toly) + headerNumber(top, toly));
  fioWriteLine(unit, fmtE(minimum, 13, 5) + fmtE(maximum, 13, 5));
  for (int j = 0; j < ny; ++j) writeRow(values, ld, nx, j, unit);
}

void GROUTLINE(int layer, int unit) {
  WLWRITEBNA(layer, unit);
  LSWRITEBNA(layer, unit);
  ARWRITEBNA(layer, unit);
  DRWRITEBNA(layer, unit);
  AQWRITEBNA(layer, unit);
  DBWRITEBNA(layer, unit);
  ATWRITEBNA(layer, unit);
  MLWRITEBNA(layer, unit);
  WAWRITEBNA(layer, unit);
  CUWRITEBNA(layer, unit);
}

}  // namespace core
