#include "core/output/gridfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/output/gridstore.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/iochan.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/units.h"

namespace core {

namespace {

// Everything a grid read brings in, kept here until the read is complete. Static: a grid holds
// up to 12.5 MB of values.
struct GridScratch {
  GridWin win;
  float x[MAXGRIDPOINTS];
  float y[MAXGRIDPOINTS];
  GridDef def;
  float values[NGRIDVALUES];
};
// Written and read by the grid-file readers alone (a read is checked here first).
GridScratch g_grid;
SectData g_sect;  // section points block being read

constexpr int kKindLineKinds = 14;  // kinds with a title, HEAD .. FWHE

std::int32_t* words(GridWin& w) { return reinterpret_cast<std::int32_t*>(&w); }
std::int32_t* words(GridDef& d) { return reinterpret_cast<std::int32_t*>(&d); }

// An integer right-aligned in at least w columns, never cut.
std::string fullInt(std::int64_t v, int w) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

// Values a caller's array of side x side holds (never more than the scratch storage).
std::int64_t capacityOf(int side) {
  if (side <= 0) return 0;
  return std::min<std::int64_t>(static_cast<std::int64_t>(side) * side,
                                static_cast<std::int64_t>(NGRIDVALUES));
}

enum class Form { File, Block };

// The reals of a window block and a definition block as the program stores them: a window that
// the WINDOW command could take, and a finite plot scale, view factor, grid window, spacing and
// elevation. The grid's values, their extremes and the coordinate tables are computed (a value
// may be infinite) and are not checked.
bool soundWindow(const GridWin& w) {
  return finiteWindow(w.X1, w.Y1, w.X2, w.Y2) && std::isfinite(w.PLSCALE);
}
bool soundDef(const GridDef& d) {
  for (float v : {d.VIEWFACTOR, d.GX1, d.GY1, d.GX2, d.GY2, d.GDX, d.GDY, d.GELEV})
    if (!std::isfinite(v)) return false;
  return true;
}

void sizeMessage(Form form, std::int64_t size, std::int64_t capacity) {
  writeLines(3, {form == Form::File ? "+++GRID TOO LARGE TO BE READ BY THIS VERSION"
                                    : "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM",
                 "SIZE READ = " + fullInt(size, 5) + " MAXIMUM SIZE = " + fullInt(capacity, 5)});
}

// Kind line of a grid with the definition def and nx columns.
void showKind(const GridDef& def, int nx) {
  for (int k = 1; k <= kKindLineKinds; ++k) {
    if (!isTrue(LFGRKIND(def, k))) continue;
    writeLines(2, {std::string(GRKINDTITLE(k)) + fullInt(static_cast<std::int64_t>(nx) - 1, 3)});
    return;
  }
}

// Grid file and grid block. refused: the size check stopped the transfer.
void moveGrid(Form form, float* values, int side, int mode, int unit, int& status, bool& refused) {
  refused = false;
  if (status != 0) return;
  const bool reading = mode == BIN_READ;
  GridScratch& s = g_grid;
  s.win = GRIDWIN;
  IOBIN4A(words(s.win), GRIDWINWORDS, unit, mode, status);
  if (status != 0) return;
  if (reading && !soundWindow(s.win)) {
    status = -2;
    return;
  }
  const std::int64_t capacity = capacityOf(side);
  const std::int64_t n = grGridCount(s.win.NX, s.win.NY, capacity);
  if (n < 0) {
    sizeMessage(form, static_cast<std::int64_t>(s.win.NX) * s.win.NY, capacity);
    status = -2;
    refused = true;
    return;
  }
  IOBIN4A(reading ? s.x : GRIDXY.X, s.win.NX, unit, mode, status);
  IOBIN4A(reading ? s.y : GRIDXY.Y, s.win.NY, unit, mode, status);
  s.def = GRIDDEF;
  IOBIN4A(words(s.def), GRIDDEFWORDS, unit, mode, status);
  if (status != 0) return;
  if (reading && !soundDef(s.def)) {
    status = -2;
    return;
  }
  if (reading) {
    showKind(s.def, s.win.NX);
    if (form == Form::File && isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
  }
  IOBIN4A(reading ? s.values : values, static_cast<int>(n), unit, mode, status);
  if (!reading || status != 0) return;
  GRIDWIN = s.win;
  std::copy(s.x, s.x + s.win.NX, GRIDXY.X);
  std::copy(s.y, s.y + s.win.NY, GRIDXY.Y);
  GRIDDEF = s.def;
  GRPLACESREAD();
  std::copy(s.values, s.values + n, values);
}

struct KindWarning {
  std::string_view first;
  std::string_view second;
  bool sameLine;
};

constexpr KindWarning kWarnings[kKindLineKinds] = {
    {"WARNING:  GRID TO BE SUBTRACTED CONTAINS HEADS; CURRENT GRID ", "IS:", true},
    {"WARNING:  GRID TO BE SUBTRACTED CONTAINS POTENTIALS; ", " CURRENT GRID IS:", true},
    {"WARNING:  GRID TO BE SUBTRACTED CONTAINS STREAM FUNCTION; ", " CURRENT GRID IS:", true},
    {"WARNING:  GRID TO BE SUBTRACTED CONTAINS SURFACE; CURRENT", " GRID IS:", true},
    {"WARNING:  GRID TO BE SUBTRACTED CONTAINS BASE; CURRENT GRID ", "IS:", true},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE; CURRENT GRID ", "IS:", true},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS HEAD-RESISTIVITY;", "CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE-RESISTIVITY;", "CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS GIVEN HEAD FOR ",
     "RESISTIVITY ELEMENTS; CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS ERROR IN ", "LEAKAGE; CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS MEASURED HEAD ", "; CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS COMP. HEAD MINUS ",
     "MEAUSRED HEAD; CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS DENSITY; ", "CURRENT GRID IS:", false},
    {"WARNING:GRID TO BE SUBTRACTED CONTAINS FRESH WATER HEADS; ", "CURRENT GRID IS:", false},
};

// Warns when the file's kind is not the current grid's.
void kindWarning(const GridDef& fileDef) {
  for (int k = 1; k <= kKindLineKinds; ++k) {
    if (!isTrue(LFGRKIND(fileDef, k))) continue;
    if (isTrue(LFGRKIND(GRIDDEF, k))) return;
    const KindWarning& w = kWarnings[k - 1];
    if (w.sameLine)
      writeLines(2, {std::string(w.first) + std::string(w.second)});
    else
      writeLines(2, {w.first, w.second});
    IOSHOWGRIDKIND();
    return;
  }
}

std::string windowText(float x1, float y1, float x2, float y2) {
  return fmtEPlace(x1, 13, 5) + fmtEPlace(y1, 13, 5) + fmtEPlace(x2, 13, 5) + fmtEPlace(y2, 13, 5);
}

// "+++ERROR nnnnn IN <what> FILE " and the name in FILENAME.
void fileError(std::string_view what, int err) {
  const std::string head = "+++ERROR " + fmtI(err, 5) + " IN " + std::string(what) + " FILE ";
  const std::string_view name = LINEBUF.FILENAME.view();
  if (LINEBUF.FILENAME.lenTrim() <= 32) {
    writeLines(3, {head + std::string(LINEBUF.FILENAME.trimmed())});
    return;
  }
  writeLines(3, {head, name.substr(0, 70), name.substr(70, 80), name.substr(150, 80),
                 name.substr(230, 26)});
}

}  // namespace

void IOGRID(float* values, int side, int mode, int unit, int& status) {
  IOBINSTART(mode, unit, status);
  bool refused = false;
  moveGrid(Form::File, values, side, mode, unit, status, refused);
  if (refused) return;
  IOBINFINISH(mode, unit, status);
  if (mode == BIN_READ && status == 0) PLAPPLYWIN();
}

void IOGRIDBLOCK(float* values, int side, int mode, int unit, int& status) {
  bool refused = false;
  moveGrid(Form::Block, values, side, mode, unit, status, refused);
}

void IOGRIDVALUES(float* values, int side, int mode, int unit, int& status) {
  if (status != 0) return;
  const std::int64_t n = std::min(capacityOf(side), grCurrentCount());
  if (mode != BIN_READ) {
    IOBIN4A(values, static_cast<int>(n), unit, mode, status);
    return;
  }
  IOBIN4A(g_grid.values, static_cast<int>(n), unit, mode, status);
  if (status == 0) std::copy(g_grid.values, g_grid.values + n, values);
}

void IOPLOTSTATE(int mode, int unit, int& status) {
  if (status != 0) return;
  const bool reading = mode == BIN_READ;
  // Window and definition are read into copies and taken together once both were read whole.
  GridWin win = GRIDWIN;
  IOBIN4A(words(win), GRIDWINWORDS, unit, mode, status);
  if (status != 0) return;
  if (reading) {
    if (!soundWindow(win)) {
      status = -2;
      return;
    }
    // The coordinate tables and the value storage bound every grid shape.
    const std::int64_t capacity = static_cast<std::int64_t>(NGRIDVALUES);
    if (grGridCount(win.NX, win.NY, capacity) < 0) {
      sizeMessage(Form::Block, static_cast<std::int64_t>(win.NX) * win.NY, capacity);
      status = -2;
      return;
    }
  }
  GridDef def = GRIDDEF;
  IOBIN4A(words(def), GRIDDEFWORDS, unit, mode, status);
  if (!reading || status != 0) return;
  if (!soundDef(def)) {
    status = -2;
    return;
  }
  GRIDWIN = win;
  GRIDDEF = def;
}

void IODIFGRID(float* values, int side, int unit, int& status) {
  constexpr int mode = BIN_READ;
  IOBINSTART(mode, unit, status);
  if (status != 0) return;
  GridScratch& s = g_grid;
  IOBIN4A(words(s.win), GRIDWINWORDS, unit, mode, status);
  if (status != 0) return;
  const std::int32_t nx = s.win.NX;
  const std::int32_t ny = s.win.NY;
  const std::int64_t capacity = capacityOf(side);
  if (grGridCount(nx, ny, static_cast<std::int64_t>(MAXGRIDPOINTS) * MAXGRIDPOINTS) < 0) {
    sizeMessage(Form::Block, static_cast<std::int64_t>(nx) * ny, capacity);
    status = -2;
    return;
  }
  IOBIN4A(s.x, nx, unit, mode, status);
  IOBIN4A(s.y, ny, unit, mode, status);
  std::int32_t* def = words(s.def);
  IOBIN4A(def, 32, unit, mode, status);  // definition items 1..32
  if (status != 0) return;
  const GridWin& w = GRIDWIN;
  const GridDef& d = GRIDDEF;
  const bool corresponds = isTrue(LFSAMER4(s.def.GX1, d.GX1)) && isTrue(LFSAMER4(s.def.GY1, d.GY1)) &&
                           isTrue(LFSAMER4(s.def.GX2, d.GX2)) && isTrue(LFSAMER4(s.def.GY2, d.GY2)) &&
                           nx == w.NX && ny == w.NY;
  if (!corresponds) {
    writeLines(3, {"GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:",
                   "WINDOW CURRENT GRID   : " + windowText(d.GX1, d.GY1, d.GX2, d.GY2),
                   "WINDOW GRID TO BE READ: " + windowText(s.def.GX1, s.def.GY1, s.def.GX2, s.def.GY2),
                   "NR OF GRIDPOINTS NX,NY CURRENT GRID   : " + fmtI(w.NX, 6) + fmtI(w.NY, 6),
                   "NR OF GRIDPOINTS NX,NY GRID TO BE READ: " + fmtI(nx, 6) + fmtI(ny, 6)});
    IOBINFINISH(mode, unit, status);
    status = -1;
    return;
  }
  kindWarning(s.def);
  IOBIN4A(def + 32, GRIDDEFWORDS - 32, unit, mode, status);  // items 33..65
  const std::int64_t n = grGridCount(nx, ny, capacity);
  if (n < 0) {
    sizeMessage(Form::Block, static_cast<std::int64_t>(nx) * ny, capacity);
    status = -2;
    return;
  }
  // Subtract only a grid read in full.
  IOBIN4A(s.values, static_cast<int>(n), unit, mode, status);
  if (status != 0) return;
  IOBINFINISH(mode, unit, status);
  for (std::int64_t k = 0; k < n; ++k) values[k] -= s.values[k];
  GRMINMAX(values, nx);
}

void IOSECTPTS(int mode, int unit, int& status) {
  if (status != 0) return;
  const bool reading = mode == BIN_READ;
  SectData& t = reading ? g_sect : SECTDATA;
  // Counts N, NX, NY; then VFAC, X1, Y1, X2, Y2, L, CX, CY; then the section logical.
  IOBIN4A(&t.N, 1, unit, mode, status);
  IOBIN4A(&t.NX, 1, unit, mode, status);
  IOBIN4A(&t.NY, 1, unit, mode, status);
  if (status != 0) return;
  for (std::int32_t count : {t.N, t.NX, t.NY}) {
    if (count <= MAXSECTPOINTS) continue;
    writeLines(3, {"+++THE NUMBER OF POINTS READ IN SECTION EQUALS " + fmtI(count, 6),
                   "   WHICH IS LARGER THAN THE MAXIMUM ALLOWABLE OF " + fmtI(MAXSECTPOINTS, 6) +
                       "+++"});
    status = -1;
    return;
  }
  float* reals[8] = {&t.VFAC, &t.X1, &t.Y1, &t.X2, &t.Y2, &t.L, &t.CX, &t.CY};
  for (float* r : reals) IOBIN4A(r, 1, unit, mode, status);
  IOBIN4A(&t.LTRACESECT, 1, unit, mode, status);
  IOBIN4A(t.S, t.N, unit, mode, status);
  IOBIN4A(t.B, t.NX, unit, mode, status);
  IOBIN4A(t.D, t.NY, unit, mode, status);
  if (!reading || status != 0) return;
  // The section's line, exaggeration and points are typed or follow from finite ones.
  const auto finite = [](const float* v, int n) {
    return std::all_of(v, v + std::max(n, 0), [](float x) { return std::isfinite(x); });
  };
  for (float* r : reals)
    if (!std::isfinite(*r)) status = -1;
  if (!finite(t.S, t.N) || !finite(t.B, t.NX) || !finite(t.D, t.NY)) status = -1;
  if (status != 0) return;
  SectData& u = SECTDATA;
  u.N = t.N;
  u.NX = t.NX;
  u.NY = t.NY;
  u.VFAC = t.VFAC;
  u.X1 = t.X1;
  u.Y1 = t.Y1;
  u.X2 = t.X2;
  u.Y2 = t.Y2;
  u.L = t.L;
  u.CX = t.CX;
  u.CY = t.CY;
  u.LTRACESECT = t.LTRACESECT;
  std::copy(t.S, t.S + std::max(t.N, 0), u.S);
  std::copy(t.B, t.B + std::max(t.NX, 0), u.B);
  std::copy(t.D, t.D + std::max(t.NY, 0), u.D);
}

void IOBINFILE(GridTransfer transfer, float* values, int side, int mode, int& status, int prefix) {
  status = 0;
  if (!isTrue(IOPREFIXNAME(prefix))) {
    status = FIO_ERR_NAME;
    return;
  }
  TempUnit unit(FILE_BINARY);
  if (!unit.ok()) {
    status = unit.status();
    return;
  }
  // A file to be read must exist: reading never creates one. A written file replaces an earlier
  // one only when it is whole.
  const std::string_view name = LINEBUF.FILENAME.trimmed();
  if (mode != BIN_READ && refuseConsoleName(name)) {
    status = FIO_ERR_NAME;
    return;
  }
  if (!fioIsNullDevice(name) && fioExists(name) && !fioIsRegular(name)) {
    writeFileNameError("+++NOT A REGULAR FILE: ", name);
    status = FIO_ERR_NOT_REGULAR;
    return;
  }
  const int err = mode == BIN_READ ? fioOpen(unit.unit(), name, "OLD", FileForm::Unformatted)
                                   : fioOpenReplace(unit.unit(), name, FileForm::Unformatted);
  if (err != 0) {
    fileError("OPENING", err);
    status = err;
    return;
  }
  IOBINSTART(mode, unit.unit(), status);
  transfer(values, side, mode, unit.unit(), status);
  IOBINFINISH(mode, unit.unit(), status);
  if (mode != BIN_READ) {
    if (!FINISHFILE(unit.unit(), status) && status == 0) status = FIO_ERR_IO;
    return;
  }
  if (status != 0) writeLines(3, {"+++ERROR IN READING, PROCESS ABORTED+++"});
  const int closeStatus = unit.release();
  if (closeStatus != 0) {
    fileError("CLOSING", closeStatus);
    if (status == 0) status = closeStatus;
  }
}

void IOSHOWGRIDKIND() { showKind(GRIDDEF, GRIDWIN.NX); }

}  // namespace core
