// The section view of a trace run: SECT picks a recorded pathline and shows it in a vertical
// section along its path; SSAV and SREA save a section view and show a saved one.
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/lines.h"
#include "core/shell/tokens.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trinput.h"
#include "core/trace/trread.h"
#include "core/shell/readers.h"
#include "core/trace/section.h"
#include "core/trace/trsection.h"
#include "core/trace/trwindows.h"

namespace core {

namespace {

constexpr std::string_view kNoStreamline =
    "+++ THERE IS NO STREAMLINE TO BE PLOTTED IN SECTION +++";

bool replaying() { return isTrue(LFGUIREPLAY()); }

// The section-view flags down and the trace pen back: the view stays in plan.
void stayInPlan() {
  SECTDATA.LTRACESECT = LFALSE;
  PLSETPEN(2);
  PLSETLTYPE(2);
}

// The pathline near point from the file on unit, its points kept in the grid array; the file
// is released when it was found. The recording file's lines go to the section line set.
bool pick(const TrWork& w, const cfloat& point, LOGICAL& flag, int& unit, bool recording) {
  TrRun& r = TRRUN;
  fioRewind(unit);
  r.TOL = GETGUIPICKDIST();
  LOGICAL found = LFALSE;
  if (recording)
    BEGINGUISECTIONLINES(3);
  else
    BEGINGUITRACELINES(3);
  TRCURSOR.KEPT = 0;
  TRPICKPATH(w.grid, w.side, TRCURSOR.KEPT, w.s1, w.s2, w.length / 2, unit, point, r.TOL, found);
  if (recording)
    ENDGUISECTIONLINES();
  else
    ENDGUITRACELINES();
  if (!isTrue(found)) return false;
  if (recording) TRSETSAVING(LFALSE, 0);
  trRelease(flag, unit);
  return true;
}

// The close of the submenu: the section drawn and saved, or TRACE left. True when the cursor
// loop ends, with exit set.
bool afterMenu(const TrWork& w, LOGICAL done, LOGICAL leave, TrExit& exit) {
  TrRun& r = TRRUN;
  TrCursor& c = TRCURSOR;
  if (!isTrue(done) && replaying()) {
    trCursorReturn(w);
    exit = TrExit::Leave;
    return true;
  }
  SETGUICURSOROFF(LFALSE);
  r.LSECTRETURN = LTRUE;
  if (!isTrue(leave)) {
    if (!replaying()) trSectBanner();
    BEGINGUISECTIONLINES(2);
    TRDRAWSTORED(w.grid, c.KEPT, c.LREVERSE);
    ENDGUISECTIONLINES();
    TRSECTSTATE.LSECTRANGE = LTRUE;
  }
  TRSAVESWIN();
  if (isTrue(r.LSSAVE) && r.SSAVEUNIT != 0 && !isTrue(leave)) {
    int status = 0;
    TRWRITESECTION(w.grid, c.KEPT, r.SSAVEUNIT, BIN_WRITE, status);
    // A recording file still open (the pathline came from a reading file) is closed: the
    // section file takes its place.
    if (isTrue(r.LSAVE)) {
      TRSETSAVING(LFALSE, 0);
      trRelease(r.LSAVE, r.SAVEUNIT);
    }
    if (status != 0) {
      writeLines(3, {"+++ I/O ERROR IN SAVING STREAMLINES IN SECTION +++"});
      trRelease(r.LSSAVE, r.SSAVEUNIT);
      exit = TrExit::EndRun;
      return true;
    }
    // The section file becomes the recording file; the section-save flag stays up so that the
    // end code is written when the run ends.
    r.LSAVE = LTRUE;
    r.SAVEUNIT = r.SSAVEUNIT;
    r.SSAVEUNIT = 0;
    TRSETSAVING(LTRUE, r.SAVEUNIT);
    TRRESETWRITER();
  }
  if (isTrue(leave)) {
    r.LSECTRETURN = LFALSE;
    trCursorReturn(w);
    exit = TrExit::Leave;
    return true;
  }
  return false;
}

bool runMenu(const TrWork& w, TrExit& exit) {
  const TrCursor& c = TRCURSOR;
  LOGICAL done = LFALSE, leave = LFALSE;
  TRSECTIONMENU(c.LAYFIRST, c.LAYLAST, c.LREVERSE, done, leave);
  return afterMenu(w, done, leave, exit);
}

}  // namespace

bool trSectCommand(const TrWork& w, const cfloat& point, TrExit& exit) {
  TrRun& r = TRRUN;
  TrCursor& c = TRCURSOR;
  if (isTrue(LFGUISECTIONMODE())) {
    writeLines(3, {kNoStreamline});
    return false;
  }
  if (!isTrue(r.LRECORDED) && !isTrue(LFTRWRITTEN())) {
    writeLines(3, {"+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++"});
    return false;
  }
  SETGUIMODELCHANGED();
  if (isTrue(r.LSAVE)) TRWRITEPATH(TRFILEEND);
  SECTDATA.LTRACESECT = LTRUE;
  bool found = false;
  if (isTrue(r.LREAD)) {
    found = pick(w, point, r.LREAD, r.READUNIT, false);
  } else if (isTrue(r.LSAVE)) {
    found = pick(w, point, r.LSAVE, r.SAVEUNIT, true);
  } else {
    writeLines(3, {kNoStreamline});
    stayInPlan();
    return false;
  }
  if (!found) {
    writeLines(3, {"+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++"});
    stayInPlan();
    return false;
  }
  PLENDPLOT();
  TRLAYERRANGE(w.grid, c.KEPT, c.LAYFIRST, c.LAYLAST);
  c.LREVERSE = LF(!isTrue(LFTRFORWARD()));
  SETGUICURSOROFF(LTRUE);
  return runMenu(w, exit);
}

TrExit trSectionResume(const TrWork& w) {
  TrExit exit = TrExit::EndRun;
  if (runMenu(w, exit)) return exit;
  return TRCURSORMENU(w, false);
}

bool trSectStart(const TrWork& w, const cfloat& point, float& x, float& y, float& z, float& s) {
  float along = point.real();
  if (!isTrue(LFTRFORWARD())) along = GRIDWIN.X2 - along;
  cfloat start(0.0f, 0.0f);
  float value = 0.0f;
  int status = 0;
  TRFINDSTART(start, w.s1, w.s2, w.length / 2, along, value, status);
  if (status != 0) return false;
  x = start.real();
  y = start.imag();
  z = point.imag();
  s = value;
  TRRESTPWIN();
  return true;
}

void trSectBanner() {
  writeLines(2, {isTrue(TRDATA.LCURSOR)
                     ? "\\\\\\  Module=TRACE (SECTION)     Level=1    Routine=INPUT             ///"
                     : "\\\\\\  Module=TRACE (SECTION - CURSOR OFF)   Level=1   Routine=INPUT   ///",
                 "<COOR><TRACE><MENU><COMMAND><RETURN>{TO BACKSPACE, PRESS < }"});
}

void trSectSaveOpen() {
  TrRun& r = TRRUN;
  trReleaseSection(r.LSSAVE, r.SSAVEUNIT);
  trOpenFile(r.LSSAVE, r.SSAVEUNIT, true);
}

void trSectReadOpen() {
  TrRun& r = TRRUN;
  float vfac = -1.0f;
  if (tokenPresent(2)) {
    vfac = TOKENREAL(2);
    if (isTrue(PARSERSTATE.LILLEGAL)) return;
    if (vfac > 0.0f && !(vfac >= SECMINVFAC && vfac <= SECMAXVFAC)) {  // as VFAC holds it
      PARSERSTATE.LILLEGAL = LTRUE;
      return;
    }
  }
  r.SREADVFAC = vfac;
  trRelease(r.LSREAD, r.SREADUNIT);
  trOpenFile(r.LSREAD, r.SREADUNIT, false);
}

void trSectReadShow(const TrWork& w) {
  TrRun& r = TRRUN;
  int status = 0;
  TRREADSECTION(w.grid, w.side, r.SREADUNIT, status, r.SREADVFAC);
  trRelease(r.LSREAD, r.SREADUNIT);
  SAVEGUIWINDOW();
  PLSAVEWIN();
  trRestoreGrid(w);
  IOLINES(1, 1);
  PLRESTWIN();
  PLENDPLOT();
}

}  // namespace core
