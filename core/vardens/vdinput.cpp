// The VARDENS command module and the default check of the density representation.
#include "core/shell/paramflags.h"
#include "core/vardens/module_state.h"
#include "core/vardens/vdinput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/numerics/matsolve.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/keywords.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::vdinput;

namespace {

using namespace keywords::vdinput;

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN VARDENS +++";
const MenuSpec kMenu{"vdens#", kMissing, kIllegal, kTables[0]};

}  // namespace

namespace detail::vdinput {
VdModule g_vd;
}  // namespace detail::vdinput

namespace {

// The work arrays of one visit.
struct Work {
  double* work1;
  int maxeq;
  double* work2;
  int nwork2;
  int* iwork;
};

void runModule(const Work& w);

void banner(int layer) {
  writeLines(2, {"\\\\\\  MODULE=VARDENS; LAYER=" + fmtI(layer, 4) + "    LEVEL=1    ROUTINE=" +
                     "INPUT             ///",
                 "<LAYER><DENSITY>(DENS)<INPUT><HSCALE>(SCALE)<DELTA>(DEL)<DBLEPOINT>(TOL)",
                 "<SAVE><READ><TIME>(T)<CONVECT>(ENDTIME)<SUSPEND><RESET>'<WRITE>(ON/OFF)",
                 "<ORIGIN>(X,Y)<CUBIC><LINEAR><SOLVE>(ILAYER)<RETURN><HELP><FARCOR>(<ON>/<OFF>)"});
}

// Token 2 as a double into value unless it is missing or unreadable.
bool readValue(double& value) {
  const double v = TOKENDBLE(2);
  if (illegal()) return false;
  value = v;
  return true;
}

// As readValue for a time, kept in single precision: beyond the bound of times it is refused
// (beyond the single range as before, with the parameter message).
bool readTime(double& value) {
  double v = 0.0;
  if (!readValue(v) || !fitsSingle(v) || refuseBeyond(v, kMaxTime)) return false;
  value = v;
  return true;
}

// HSCA and DELT: the layer's value from token 2 and its square; a layer with points is to be
// fitted again. Both are lengths: beyond the coordinate bound they are refused.
void setParameter(double (&value)[MAXVDLAY + 1], double (&square)[MAXVDLAY + 1], int L) {
  double v = 0.0;
  if (!readValue(v) || refuseBeyond(v, kMaxCoordinate)) return;
  value[L] = v;
  square[L] = v * v;
  if (VDDATA.NVDLAY[L] > 0) VDSTATE.LVDRESOLVE[L] = LTRUE;
}

// The layers' scales and DELTAs as they stood when the module was entered, or at the last fit
// that succeeded since: a fit that fails puts its layer's back, so the coefficients it keeps
// are read with the settings they were fitted with.
struct HeldSettings {
  bool valid = false;  // inside a visit of the module
  double hscale[MAXVDLAY + 1], hscale2[MAXVDLAY + 1], delta[MAXVDLAY + 1], delta2[MAXVDLAY + 1];
};
constinit HeldSettings g_held{};

void holdSettings(int L) {
  const VdData& d = VDDATA;
  g_held.hscale[L] = d.VDHSCALE[L];
  g_held.hscale2[L] = d.VDHSCALE2[L];
  g_held.delta[L] = d.VDDELTA[L];
  g_held.delta2[L] = d.VDDELTA2[L];
}

void restoreSettings(int L) {
  VdData& d = VDDATA;
  d.VDHSCALE[L] = g_held.hscale[L];
  d.VDHSCALE2[L] = g_held.hscale2[L];
  d.VDDELTA[L] = g_held.delta[L];
  d.VDDELTA2[L] = g_held.delta2[L];
}

// Closes the convection listing file, if one is open.
void closeListing() {
  VdState& s = VDSTATE;
  if (s.IVDOUTUNIT == -1) return;
  FINISHFILE(s.IVDOUTUNIT, 0);
  int status = 0;
  FREETEMPUNIT(s.IVDOUTUNIT, 1, status);
  s.IVDOUTUNIT = -1;
}

// Stores a point of layer L with the exclusion flag its slot holds.
void storePoint(int L, double x, double y, double z, double density) {
  if (vdPoolFull()) return;
  VDPUT(L, cdouble(x, y), density, z, VDDATA.IVDFLAG[VDDATA.NVDPT + 1]);
}

// INPUT: data lines until a command line; true when that line is to be run as a command.
bool dataInput(int L) {
  for (;;) {
    RELOADGUIDENSITY();
    VDSETCHANGED(LTRUE);
    writeLines(2, {"\\\\\\  MODULE=VARDENS; LAYER=" + fmtI(L, 4) + "  LEVEL=1  ROUTINE=MEAS" +
                       "URED DATA INPUT   ///",
                   g_vd.hasDensity ? "(X,Y,Z)[DENSITY]" : "(X,Y,Z,DENSITY)"});
    IOLINES(1, 0);
    TOKENIZE();
    if (illegal()) return false;
    if (isTrue(PARSERSTATE.LENDLINE)) continue;
    const std::string_view first = tokenText(1);
    if (!first.empty() && isTrue(LFLETTER(first[0]))) return true;
    const double x = TOKENDBLE(1), y = TOKENDBLE(2), z = TOKENDBLE(3);
    double density = g_vd.density;
    if (tokenPresent(4)) density = TOKENDBLE(4);
    else if (!g_vd.hasDensity) setParamError();
    refuseBeyond(x, kMaxCoordinate);  // beyond the bounds the fit and the sums overflow
    refuseBeyond(y, kMaxCoordinate);
    refuseBeyond(z, kMaxLevel);
    refuseBeyond(density, kMaxDensity);
    if (illegal() || missing()) {
      writeLines(3, {kMissing});
      clearParamFlags();
      continue;
    }
    if (isTrue(LFVDDUPLICATE(L, x, y, z))) {
      writeLines(3, {"+++ ERROR IN READING POINT - DUPLICATE POINT +++"});
      continue;
    }
    storePoint(L, x, y, z, density);
  }
}

// MANU and CMAN: constant, x, y, z and coefficient from tokens 2 to 6; false when one is missing
// or unreadable.
bool readManual(double v[5]) {
  for (int k = 0; k < 5; ++k) v[k] = TOKENDBLE(k + 2);
  refuseBeyond(v[1], kMaxCoordinate);
  refuseBeyond(v[2], kMaxCoordinate);
  refuseBeyond(v[3], kMaxLevel);
  refuseBeyond(v[0], kMaxStrength);  // the constant and the coefficient of the fit
  refuseBeyond(v[4], kMaxStrength);
  return !illegal();
}

void manual(int L) {
  double v[5];
  if (!readManual(v) || vdPoolFull()) return;
  VdData& d = VDDATA;
  d.VDCONST[L] = v[0];
  const int n = d.NVDPT + 1;
  d.IVDPT[L][1] = n;
  d.VDX[n] = v[1];
  d.VDY[n] = v[2];
  d.VDZ[n] = v[3];
  d.VDCOEF[n] = v[4];
  d.NVDPT = n;
  d.NVDLAY[L] = 1;
  d.LVDACTIVE[L] = LTRUE;
}

void changeManual(int L) {
  double v[5];
  if (!readManual(v)) return;
  VdData& d = VDDATA;
  if (d.NVDLAY[L] < 1) {
    setParamError();
    return;
  }
  const int n = d.IVDPT[L][1];
  d.VDCONST[L] = v[0];
  d.VDX[n] = v[1];
  d.VDY[n] = v[2];
  d.VDZ[n] = v[3];
  d.VDCOEF[n] = v[4];
  d.NVDLAY[L] = 1;
  d.LVDACTIVE[L] = LTRUE;
}

void save() {
  TempUnit unit(FILE_BINARY);
  if (!unit.ok()) return;
  int status = 0;
  CRFILEDIR(unit.unit(), FILE_BINARY, status, 4);
  if (status != 0) return;
  IOBINSTART(BIN_WRITE, unit.unit(), status);
  VDIOSOL(BIN_WRITE, unit.unit(), status);
  IOBINFINISH(BIN_WRITE, unit.unit(), status);
  FINISHFILE(unit.unit(), status);  // a failure is its one error line
}

// READ: false when no file was opened (back to the prompt), true when the module is to be left.
bool read() {
  TempUnit unit(FILE_BINARY);
  if (!unit.ok()) return false;
  int status = 0;
  OPFILUDIR(unit.unit(), FILE_BINARY, status, 3);
  if (status != 0) return false;
  IOBINSTART(BIN_READ, unit.unit(), status);
  VDIOSOL(BIN_READ, unit.unit(), status);
  IOBINFINISH(BIN_READ, unit.unit(), status);
  if (status != 0) writeLines(3, {"+++ ERROR IN READING FILE OF DENSITY DATA +++"});
  VDSETCHANGED(LTRUE);
  return true;
}

// WRIT: false when no unit could be had (the module is left at once).
bool writeSwitch() {
  int position = 0;
  const bool on = isTrue(LFONOFF(position, 2));
  if (illegal()) return true;
  closeListing();
  if (!on) return true;
  int status = 0;
  const int unit = GETTEMPUNIT(FILE_TEXT, status);
  if (unit == 0) return false;
  CRFILEDIR(unit, FILE_TEXT, status, 2);
  if (status != 0) {
    int st = 0;
    FREETEMPUNIT(unit, 1, st);
    return true;
  }
  VDSTATE.IVDOUTUNIT = unit;
  return true;
}

void convect(int L) {
  double end = 0.0;
  if (!readTime(end)) return;
  const double t = GETTIMEASR4();
  if (t < end) {
    RELOADGUIDENSITY();
    VDSETCHANGED(LTRUE);
    VDTRACE(L, static_cast<float>(t), static_cast<float>(end), VDSTATE.IVDOUTUNIT);
    return;
  }
  writeLines(3, {"TERMINATION TIME FOR CONVECTION, " + fmtE(end, 13, 5),
                 "IS LESS THAN CURRENT TIME      , " + fmtE(t, 13, 5)});
}

// RETURN and SOLVE: the default check with the message of a fit that did not fit.
void checkAndReport(const Work& w) {
  int status = 0;
  VDCHECKDEFAULTS(status, w.work1, w.maxeq, w.work2, w.nwork2, w.iwork);
  if (status == 1)
    writeLines(3, {"+++THE NUMBER OF DATA POINTS EXCEEDS THE MAXIMUM OF " + fmtI(w.maxeq, 4) +
                   "+++"});
}

// SOLV: true when the module is to be left.
bool solve(const Work& w) {
  std::int32_t L = 0;
  GETINT(L, 2);
  if (illegal()) return false;
  if (L < 1 || L > AQGETNLAYERS()) {
    setParamError();
    return false;
  }
  if (VDDATA.NVDLAY[L] <= 0) {
    writeLines(3, {"+++NO DATA HAVE BEEN ENTERED FOR LAYER " + fmtI(L, 4) +
                   " COMMAND 'IGNORED+++"});
    return false;
  }
  VDSTATE.LVDRESOLVE[L] = LTRUE;
  checkAndReport(w);
  return true;
}

void onOff(LOGICAL& flag) {
  int position = 0;
  const bool on = isTrue(LFONOFF(position, 2));
  if (!illegal()) flag = LF(on);
}

void entry() {
  VdState& s = VDSTATE;
  if (!isTrue(s.LVDSUSPEND))
    for (int L = 1; L <= g_vd.layersAtEntry && L <= MAXVDLAY; ++L) s.LVDRESOLVE[L] = LFALSE;
  s.LVDSUSPEND = LFALSE;
  closeListing();
  g_vd.layer = std::clamp(GETCURLAYER(), 1, MAXVDLAY);
  g_vd.layersAtEntry = AQGETNLAYERS();
  for (int L = 1; L <= MAXVDLAY; ++L) holdSettings(L);
  g_held.valid = true;
  clearParamFlags();
}

}  // namespace

int VDKWMATCH() {
  const int code = matchTables(kTables, kWidth);
  const ParserState& p = PARSERSTATE;
  if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) return 0;
  return code;
}

int VDKWMATCH2() { return menuRematch(kTables[1]); }

LOGICAL LFVDDUPLICATE(int layer, double x, double y, double z) {
  VdData& d = VDDATA;
  if (d.VDDBLETOL < 0.0)
    d.VDDBLETOL = PLWINDIST(static_cast<float>(std::fabs(d.VDDBLETOL)));
  if (layer < 1 || layer > MAXVDLAY) return LFALSE;
  for (int i = 1; i <= d.NVDLAY[layer]; ++i) {
    const int n = d.IVDPT[layer][i];
    if ((d.IVDFLAG[n] & 1) != 0) continue;
    const double dx = x - d.VDX[n], dy = y - d.VDY[n], dz = z - d.VDZ[n];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < d.VDDBLETOL) return LTRUE;
  }
  return LFALSE;
}

void VDCHECKDEFAULTS(int& status, double* work1, int maxeq, double* work2, int nwork2,
                     int* iwork) {
  SHOWGUIBUSY();
  VdData& d = VDDATA;
  const VdState& s = VDSTATE;
  const std::size_t third = static_cast<std::size_t>(std::max(nwork2, 0) / 3);
  const std::size_t matrix = static_cast<std::size_t>(std::max<std::int64_t>(matsolveSize(maxeq), 0));
  const std::size_t index = static_cast<std::size_t>(std::max(maxeq, 0) + 1);
  bool defaults = false;
  const int nl = std::min(AQGETNLAYERS(), MAXVDLAY);
  for (int L = 1; L <= nl; ++L) {
    if (d.VDHSCALE[L] == -1.0) {
      writeLines(2, {"LAYER " + fmtI(L, 3) + ": HORIZONTAL SCALE SET TO DEFAULT (=1)"});
      d.VDHSCALE[L] = 1.0;
      defaults = true;
    }
    if (d.VDDELTA[L] == -1.0) {
      writeLines(2, {"LAYER " + fmtI(L, 3) + ": ADDITIVE CONSTANT DELTA SET TO DEFAULT (=1)"});
      d.VDDELTA[L] = 1.0;
      d.VDDELTA2[L] = 1.0;
      defaults = true;
    }
    if (isTrue(s.LVDRESOLVE[L]) && !isTrue(s.LVDSUSPEND)) {
      int ierr = 0;
      VDSOLVE(L, maxeq, std::span<double>(work1, matrix), std::span<double>(work2, third),
              std::span<int>(iwork, index), std::span<double>(work2 + third, third),
              std::span<int>(iwork + index, index), ierr);
      if (ierr == VDFIT_FAILED && g_held.valid) {
        restoreSettings(L);
        writeLines(3, {"+++THE DENSITY FIT OF LAYER " + fmtI(L, 2) +
                       " FAILED; ITS SCALE AND DELTA ARE PUT BACK+++"});
      } else if (ierr == 0) {
        holdSettings(L);
      }
      if (ierr != 0) status = ierr;  // a layer that did not fit is reported after the others
    }
  }
  ENDGUIBUSY();
  if (defaults)
    writeLines(2, {"BY RELYING ON THE DEFAULT VALUES FOR THE PARAMETERS FOR",
                   "SCALE AND DELTA (FUDGE FACTOR) THE DENSITY REPRESENTATION",
                   "MAY BE POOR; PLEASE CHECK YOUR DENSITY FUNCTION BY CONTOURING"});
}

void VDINPUT(double* work1, int maxeq, double* work2, int nwork2, int* iwork) {
  entry();
  runModule(Work{work1, maxeq, work2, nwork2, iwork});
  g_held.valid = false;
}

namespace {

void runModule(const Work& w) {
  VdData& d = VDDATA;
  VdState& s = VDSTATE;
  bool rematch = false;
  for (;;) {
    if (!rematch) {
      menuStart(kMenu);
      banner(g_vd.layer);
      IOLINES(1, 0);
      TOKENIZE();
    }
    rematch = false;
    const int L = g_vd.layer;
    switch (VDKWMATCH()) {
      case 0: break;
      case LAYE: g_vd.layer = std::clamp(moduleLayerCommand(g_vd.layer), 1, MAXVDLAY); break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_VARDENS);
        SHOWTEXTFILE(1);
        break;
      case RETU: checkAndReport(w); return;
      case RESE:
        if (isTrue(LFSURE())) {
          VDRESET();
          for (int k = 1; k <= MAXVDLAY; ++k) holdSettings(k);
        }
        break;
      case DENS: {
        double density = g_vd.density;
        GETDBLE(density, 2);
        if (refuseBeyond(density, kMaxDensity)) break;
        g_vd.density = density;
        if (!illegal()) g_vd.hasDensity = true;
        break;
      }
      case INPU: rematch = dataInput(L); break;
      case HSCA: setParameter(d.VDHSCALE, d.VDHSCALE2, L); break;
      case DELT: setParameter(d.VDDELTA, d.VDDELTA2, L); break;
      case MANU: manual(L); break;
      case CMAN: changeManual(L); break;
      case SAVE: save(); break;
      case READ:
        if (read()) return;
        break;
      case ACCU: readValue(d.VDACCURACY); break;
      case MAXI: {
        const std::int32_t v = TOKENINT(2);
        if (!illegal()) d.VDMAXITER = v;
        break;
      }
      case TIME:
        if (!tokenPresent(2)) {
          writeLines(2, {"STARTING TIME FOR CONVECTION OF DATA POINTS SET TO " +
                         fmtE(GETTIMEASR4(), 14, 6)});
        } else {
          double t = 0.0;
          if (readTime(t)) SETTIMER4(static_cast<float>(t));
        }
        break;
      case CONV: convect(L); break;
      case CVPL: onOff(s.LVDCONVPLOT); break;
      case SUSP: s.LVDSUSPEND = LTRUE; break;
      case DBLE: {
        // A negative tolerance becomes a distance in single precision at its first use.
        double v = 0.0;
        GETDBLE(v, 2);
        if (!missing() && fitsSingle(v)) d.VDDBLETOL = v;
        break;
      }
      case WRIT:
        if (!writeSwitch()) return;
        break;
      case CUBI: d.VDLINEAR = LFALSE; break;
      case LINE: d.VDLINEAR = LTRUE; break;
      case SOLV:
        if (solve(w)) return;
        break;
      case FARC: onOff(d.VDFARCOR); break;
      default: break;
    }
  }
}

}  // namespace

}  // namespace core
