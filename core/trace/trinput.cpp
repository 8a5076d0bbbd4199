/*
 * Runs the level-1 command loop of TRACE: a pass reports old errors, prompts, reads a line and
 * hands its keyword to command. LAYO, PLOT and STAR draw and then call startRun, which prepares
 * the pathline file and passes control to the cursor menu; how that menu ends decides between
 * another prompt and a return to the caller. TRINPUT starts afresh, while the other two entries
 * pick up the state kept in TRRUN and fall into the same loop. Tracing borrows the grid array, so
 * TRINPUT writes the grid to a file and the end of a run reads it back.
 */
#include "core/trace/trinput.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/aquifer/aqdata.h"
#include "core/elements/family.h"
#include "core/elements/gridpoint.h"
#include "core/elements/superposition.h"
#include "core/output/conlevels.h"
#include "core/output/contour.h"
#include "core/output/gridfile.h"
#include "core/output/gridinput.h"
#include "core/output/gridstore.h"
#include "core/output/map.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/output/pset.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/iochan.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trread.h"
#include "core/trace/trwindows.h"

namespace core {

TrRun TRRUN;

namespace {

using namespace keywords::trinput;

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";
constexpr std::string_view kGridFile = "ORDFLT.GRD";
constexpr std::string_view kPathFile = "ORDFLT.PTH";

bool replaying() { return isTrue(LFGUIREPLAY()); }

using Work = TrWork;

void setFileName(std::string_view name) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(name);
}

// Both directions share this call, so the file name, block and sizes used for reading match those
// used for writing.
void transferGrid(const Work& w, int mode) {
  setFileName(kGridFile);
  int status = 0;
  IOBINFILE(IOGRIDBLOCK, w.grid, w.side, mode, status, 4);
}

// A unit of 0 means nothing is open, so this may be called for a file that was not opened, or
// twice in a row. The file is finished before its unit is given back.
void release(LOGICAL& flag, int& unit) {
  if (unit != 0) {
    FINISHFILE(unit, 0);  // a file written here takes its name, or its failure is reported
    int status = 0;
    FREETEMPUNIT(unit, 1, status);
  }
  unit = 0;
  flag = LFALSE;
}

// A section file that holds no section (none was saved, or the pathlines it needed could not be
// recorded) is dropped: an earlier file of its name stays as it was, and the user is told.
void releaseSection(LOGICAL& flag, int& unit) {
  if (unit != 0) {
    std::string name = fioName(unit);  // the full name: shown from the working folder on
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string() + "/";
    if (!ec && name.starts_with(here)) name.erase(0, here.size());
    writeFileNameError("+++NO SECTION SAVED IN: ", name);
    int status = 0;
    FREETEMPUNIT(unit, 2, status);
  }
  unit = 0;
  flag = LFALSE;
}

// Every file an earlier call left open, closed and its unit given back.
void releaseAll() {
  TrRun& r = TRRUN;
  // The writer is switched off first, so it does not go on saving to a unit that has been given
  // back.
  if (isTrue(r.LSAVE)) TRSETSAVING(LFALSE, r.SAVEUNIT);
  release(r.LSAVE, r.SAVEUNIT);
  release(r.LREAD, r.READUNIT);
  releaseSection(r.LSSAVE, r.SSAVEUNIT);
  release(r.LSREAD, r.SREADUNIT);
}

// With the default TOLFAC of 0.002 and a window 1000 wide, TOL is 20. Only the fraction is
// lasting; TOL is worked out again when the window changes.
void tolerance() { TRRUN.TOL = 10.0f * TRRUN.TOLFAC * (GRIDWIN.X2 - GRIDWIN.X1); }

void banner() {
  writeLines(2, {"\\\\\\  Module=TRACE; Layer=" + fmtI(TRRUN.LAYER, 4) +
                     "   Level=1    Routine=INPUT             ///",
                 "<START><LAYER><SWITCH><SET><CURSOR>(<ON>/<OFF>)<PSET><TOL>[TOLERANCE]",
                 "<TIME>[TIME]<TRANSPORT><READ><SREAD>[VFAC]<SAVE><SSAVE><RESET>",
                 "<WINDOW>(X1,Y1,X2,Y2)<VIEWPORT>(FACTOR)[X1,Y1]<RETURN><HELP>"});
}

// A file on a temporary unit: created (SAVE) or opened (READ). False when none.
bool openFile(LOGICAL& flag, int& unit, bool create) {
  // The flag goes up before the attempt; on failure release lowers it again and gives back a unit
  // that was obtained.
  flag = LTRUE;
  int status = 0;
  unit = GETTEMPUNIT(FILE_BINARY, status);
  if (unit != 0 && status == 0) {
    if (create) CRFILEDIR(unit, FILE_BINARY, status, 4);
    else OPFILUDIR(unit, FILE_BINARY, status, 3);
    if (status == 0) return true;
  }
  release(flag, unit);
  return false;
}

// The grid saved at entry back in the grid array, the plot window kept.
void restoreGrid(const Work& w) {
  PLSAVEWIN();
  transferGrid(w, BIN_READ);
  PLRESTWIN();
}

void endRun(const Work& w) {
  // A replayed line must leave the open files, the grid and the run state as they are.
  if (replaying()) return;
  TrRun& r = TRRUN;
  SETGUIINTRACE(LFALSE);
  PLENDPLOT();
  // The end code must go out while saving is on and the unit open, so it comes before TRSETSAVING
  // and release below.
  if (isTrue(r.LSAVE) && (!isTrue(SECTDATA.LTRACESECT) || isTrue(r.LSSAVE)))
    TRWRITEPATH(TRFILEEND);
  restoreGrid(w);
  if (isTrue(r.LSAVE)) TRSETSAVING(LFALSE, r.SAVEUNIT);
  release(r.LREAD, r.READUNIT);
  release(r.LSAVE, r.SAVEUNIT);
  releaseSection(r.LSSAVE, r.SSAVEUNIT);
  // The next run may then create the default pathline file again.
  r.LFIRSTRUN = LTRUE;
}

// After the cursor loop: true when TRACE returns to its caller.
bool afterCursor(const Work& w, TrExit exit) {
  // Leave and Return both hand control back to the caller; only EndRun closes the run here and
  // lets the level-1 menu follow.
  if (exit != TrExit::EndRun) return true;
  endRun(w);
  return false;
}

// A trace run after LAYO, PLOT or STAR has drawn; true when TRACE returns to its caller.
bool startRun(const Work& w) {
  TrRun& r = TRRUN;
  // A section file is only displayed: no storage is filled and no cursor menu follows, so level 1
  // prompts again.
  if (isTrue(r.LSREAD)) {
    trSectReadShow(w);
    return false;
  }
  if (isTrue(r.LREAD)) {
    // The pick distance serves this read alone; tolerance() below sets TOL from the window again.
    r.TOL = GETGUIPICKDIST();
    int count = 0;
    LOGICAL found = LFALSE;
    TRREADPATHS(w.grid, w.side, count, w.s1, w.s2, w.length / 2, r.READUNIT,
                cfloat(static_cast<float>(r.XC), static_cast<float>(r.YC)), r.TOL, found);
    r.LSAVE = LFALSE;
    r.LFIRSTRUN = LFALSE;
  } else {
    // A file opened with SAVE is used as it stands. Without one, the first run creates the default
    // pathline file and resets the writer, so an old failure does not block the new file.
    if (!isTrue(r.LSAVE) && isTrue(r.LFIRSTRUN)) {
      setFileName(kPathFile);
      int status = 0;
      r.SAVEUNIT = GETTEMPUNIT(FILE_BINARY, status);
      if (r.SAVEUNIT != 0 && status == 0) CRFILENAMEDIR(r.SAVEUNIT, FILE_BINARY, status, 4);
      if (r.SAVEUNIT == 0 || status != 0) {
        release(r.LSAVE, r.SAVEUNIT);
        return false;
      }
      r.LSAVE = LTRUE;
      TRRESETWRITER();
    }
    r.LFIRSTRUN = LFALSE;
    if (isTrue(r.LSAVE)) {
      int status = 0;
      // The stream start and the plot state must come first in the file, so saving is switched on
      // only after both have succeeded.
      IOBINSTART(BIN_WRITE, r.SAVEUNIT, status);
      if (status == 0) IOPLOTSTATE(BIN_WRITE, r.SAVEUNIT, status);
      if (status != 0) {
        // Finishing gets a status of its own, because the other one still holds the failure.
        int st = 0;
        IOBINFINISH(BIN_WRITE, r.SAVEUNIT, st);
        release(r.LSAVE, r.SAVEUNIT);
        return false;
      }
      TRSETSAVING(LTRUE, r.SAVEUNIT);
    }
  }
  int ierr = 0;
  TRFILL(ierr);
  if (ierr != 0) {
    writeLines(3, {"+++THERE IS NOT ENOUGH STORAGE AVAILBLE FOR PATHLINES FOR THIS PROBLEM;",
                   "A LARGER VERSION OF THE PROGRAM MUST BE USED+++"});
    endRun(w);
    return false;
  }
  PLSETPEN(2);
  PLSETLTYPE(2);
  // The current point moves to the window centre: X1 = 100 and X2 = 300 give XC = 200. This comes
  // after the READ branch, which still works with the earlier point.
  r.XC = 0.5f * (GRIDWIN.X1 + GRIDWIN.X2);
  r.YC = 0.5f * (GRIDWIN.Y1 + GRIDWIN.Y2);
  tolerance();
  TRCURSOR.LBANNER = LF(!replaying());
  // Parse errors of the level-1 line are cleared, or the cursor menu would start with them.
  PARSERSTATE.LILLEGAL = PARSERSTATE.LMISSING = LFALSE;
  return afterCursor(w, TRCURSORMENU(w, false));
}

void drawBase() {
  DRAWIN();
  MPPLOT();
  DRAWLAYOUT(TRRUN.LAYER);
}

// Leaving TRACE; nothing is done when the line is replayed.
void leave(const Work& w) {
  if (replaying()) return;
  TrRun& r = TRRUN;
  SETGUIINTRACE(LFALSE);
  restoreGrid(w);
  if (isTrue(r.LSAVE)) TRSETSAVING(LFALSE, r.SAVEUNIT);
  release(r.LREAD, r.READUNIT);
  release(r.LSAVE, r.SAVEUNIT);
  releaseSection(r.LSSAVE, r.SSAVEUNIT);
  // Leaving from the section view also takes the GUI back to plan: the plan window is restored
  // first, then applied, and only then does the GUI restore its own window.
  if (isTrue(LFGUISECTIONMODE())) {
    MARKGUITOOLPOINT();
    SETGUISECTIONMODE(LFALSE);
    CLEARGUISECTIONLINES();
    SHOWGUICONTOURS(LTRUE);
    CLEARGUITRACELINES();
    SHOWGUITRACELINES(LTRUE);
    TRRESTPWIN();
    PLAPPLYWIN();
    RESTOREGUIWINDOW();
  }
  // The start time read on entry, or typed with TIME since, is put back in force.
  SETTIMER4(r.TSTART);
  PLOTCOM.LTRACE = LFALSE;
  SENDGUIMENUPATH("ret#", 4);
}

// Scratch words that lie in WORK2 after a use of WORK2 as doubles: its words live again.
void reliveScratch(Work& w) {
  // The first half decides for both. The pointers must be taken anew because the storage may have
  // held doubles meanwhile; scratch that lies outside WORK2 is left alone.
  if (!WORK2.holds(w.s1)) return;
  w.s1 = WORK2.words(w.s1);
  w.s2 = WORK2.words(w.s2);
}

// Sets done only where TRACE goes back to its caller; otherwise the loop in level1 prompts again.
// Bad parameters leave their flags raised, and the next pass reports them.
void command(int code, Work& w, bool& done) {
  TrRun& r = TRRUN;
  int position = 0;
  switch (static_cast<Command>(code)) {
    case Command::SWIT: SWITCH(); break;
    case Command::HELP:
      setFileName(HELP_TRACE);
      SHOWTEXTFILE(1);
      break;
    case Command::LAYO:
      drawBase();
      done = startRun(w);
      break;
    case Command::PLOT: {
      COPYTRACEWORK();
      LOGICAL abort = LFALSE;
      PLCONLEVTR(w.grid, WORK2, abort);
      if (!isTrue(abort)) {
        drawBase();
        PLCONTOUR(w.grid, WORK2);
      }
      // Needed after an abort as well, since the level prompt has already been given WORK2, and
      // needed before startRun, which hands both halves to the pathline reader.
      reliveScratch(w);
      if (isTrue(abort)) break;
      done = startRun(w);
      break;
    }
    case Command::PAGE: PLPAGE(); break;
    case Command::CURS: {
      KWMATCH(kCursorTable, 2, position);
      // The switch keeps its old value when the word is missing or matches neither entry.
      if (!anyParamFlag()) TRDATA.LCURSOR = LF(position == cursor::ON);
      break;
    }
    case Command::TRAN: TRTRANSPORT(); break;
    case Command::SET: TRSETFACTORS(); break;
    case Command::WIND:
      PLWINDOW();
      tolerance();
      break;
    case Command::READ:
      if (openFile(r.LREAD, r.READUNIT, false)) r.LRECORDED = LTRUE;
      break;
    case Command::SAVE:
      // The earlier file is closed first, because openFile overwrites SAVEUNIT and the old unit
      // could no longer be released.
      if (isTrue(r.LSAVE)) {
        TRSETSAVING(LFALSE, r.SAVEUNIT);
        release(r.LSAVE, r.SAVEUNIT);
      }
      // Opening does not start the saving; startRun switches it on once the plot state is in the
      // file.
      if (openFile(r.LSAVE, r.SAVEUNIT, true)) TRRESETWRITER();
      break;
    case Command::SSAV: trSectSaveOpen(); break;
    case Command::SREA: trSectReadOpen(); break;
    case Command::PSET: DRAWSET(); break;
    case Command::VIEW: PLVIEW(); break;
    case Command::TOL:
      if (!tokenPresent(2)) {
        writeLines(2, {"THE CURRENT VALUE OF THE TOLERANCE IS : " + fmtG(r.TOL, 14, 6)});
      } else {
        float t = 0.0f;
        GETREAL(t, 2);
        const float width = GRIDWIN.X2 - GRIDWIN.X1;
        // The typed length is stored as a fraction: 20 in a window 1000 wide gives 0.002, and
        // tolerance() turns it back into 20 on the next pass. A window of no width is skipped, as
        // it would divide by zero.
        if (!anyParamFlag() && width != 0.0f) r.TOLFAC = t / (10.0f * width);
      }
      break;
    case Command::TIME:
      if (!tokenPresent(2)) {
        writeLines(2, {"STARTING TIME FOR ALL PATHLINES SET TO " + fmtG(GETTIMEASR4(), 14, 6)});
      } else {
        const float t = TOKENREAL(2);
        if (!anyParamFlag() && !refuseBeyond(t, kMaxTime)) {
          SETTIMER4B(t);
          // Read back from the timer, so that TSTART agrees with the time in force.
          r.TSTART = GETTIMEASR4();
        }
      }
      break;
    case Command::GRID: {
      int side = w.side;
      GRID(w.grid, side, w.side, GRHEAD, GRPOTE, GRPSI, GRSURF, GRBOTT, GRLEAK, GRRRES, GRLRES,
           GRFHEA);
      break;
    }
    case Command::STAR:
      DRAWIN();
      done = startRun(w);
      break;
    case Command::LAYE: {
      std::int32_t n = 0;
      GETINT(n, 2);
      if (anyParamFlag()) break;
      // The layer that the check returns is used, not the typed number, so TRRUN and the current
      // layer agree.
      r.LAYER = AQCHKLAYER(n);
      SETLAYER(r.LAYER);
      break;
    }
    case Command::RESE:
      if (isTrue(LFSURE())) TRRESET();
      break;
    case Command::LKUP: {
      const LOGICAL upper = LFONOFF(position, 2);
      if (!anyParamFlag()) SETLEAKBOUNDARY(upper);
      break;
    }
    case Command::RETU:
      leave(w);
      done = true;
      break;
  }
}

void level1(const Work& entry) {
  TrRun& r = TRRUN;
  // A working copy, because PLOT may renew the scratch pointers and later passes need the new
  // ones.
  Work w = entry;
  for (;;) {
    sendMenuPath("trace#");
    // endRun tests this flag, so one left from a section trace must not reach the next run.
    SECTDATA.LTRACESECT = LFALSE;
    tolerance();
    TRSAVEPWIN();
    if (isTrue(r.LREAD)) {
      // The next run then reads the pathlines from the start of the file, however far the last one
      // got.
      fioRewind(r.READUNIT);
    }
    reportFlags(kMissing, kIllegal);
    banner();
    IOLINES(1, 1);
    TOKENIZE();
    const int code = TRKWLEVEL1();
    // An unknown keyword goes back to the top, where reportFlags tells the user before the next
    // prompt.
    if (anyParamFlag()) continue;
    bool done = false;
    command(code, w, done);
    if (done) return;
  }
}

}  // namespace

LOGICAL LFTRCURSORON() { return TRDATA.LCURSOR; }

void TRMARKER(int i, const float point[2]) {
  PLSETMARK(i);
  PLSETMSIZE(i);
  PLMOVEDRAW(point, -1);
}

void TRSEGMENT(int i, const float p1[2], const float p2[2]) {
  PLSETPEN(i);
  PLSETLTYPE(i);
  // Mode 0 moves the pen to the first point and mode 1 draws from there to the second.
  PLMOVEDRAW(p1, 0);
  PLMOVEDRAW(p2, 1);
}

int TRKWLEVEL1() {
  return matchTables(kTables, kWidth);
}

int TRKWLEVEL1B() {
  int position = 0;
  KWMATCH(kTables[1], 1, position);
  return position;
}

void TRINPUT(float* grid, int side, float* scratch1, float* scratch2, int length) {
  const Work w{grid, side, scratch1, scratch2, length};
  TrRun& r = TRRUN;
  r.TSTART = GETTIMEASR4();
  r.LAYER = GETCURLAYER();
  TRSETDEFSTEPS();
  r.LRECORDED = LFALSE;
  PLOTCOM.LTRACE = LTRUE;
  r.LFIRSTRUN = LTRUE;
  // An earlier call may have returned in the middle of a run, so its files are closed before this
  // one starts.
  releaseAll();
  setFileName(kGridFile);
  DRAWIN();
  PLENDPLOT();
  r.SREADVFAC = -1.0f;
  // The grid has to be on file before a first run, since endRun and leave both read it back from
  // there.
  transferGrid(w, BIN_WRITE);
  PARSERSTATE.LILLEGAL = PARSERSTATE.LMISSING = LFALSE;
  level1(w);
}

// Relies on an earlier TRINPUT: the start time, open files and saved grid are taken as they were
// left, and only the layer is fetched again.
void TRINPUTRESUME(float* grid, int side, float* scratch1, float* scratch2, int length) {
  const Work w{grid, side, scratch1, scratch2, length};
  TRRUN.LAYER = GETCURLAYER();
  if (afterCursor(w, TRCURSORMENU(w, true))) return;
  level1(w);
}

void TRINPUTSECTION(float* grid, int side, float* scratch1, float* scratch2, int length) {
  const Work w{grid, side, scratch1, scratch2, length};
  // The layer is not fetched here, unlike in TRINPUTRESUME; the section resumes with what TRRUN
  // and TRCURSOR kept.
  if (afterCursor(w, trSectionResume(w))) return;
  level1(w);
}

// The helpers above are local to this file; these forwards let the cursor and section code end
// runs and release units in the same way.
void trEndRun(const TrWork& w) { endRun(w); }
void trLeave(const TrWork& w) { leave(w); }
void trRestoreGrid(const TrWork& w) { restoreGrid(w); }
void trRelease(LOGICAL& flag, int& unit) { release(flag, unit); }
bool trOpenFile(LOGICAL& flag, int& unit, bool create) { return openFile(flag, unit, create); }
void trReleaseSection(LOGICAL& flag, int& unit) { releaseSection(flag, unit); }

}  // namespace core
