#include "core/arel/arinput.h"
#include "core/arel/atinput.h"
#include "core/check/condmiss.h"
#include "core/shell/mainloop.h"
#include "core/shell/paramflags.h"
#include "core/trace/trinput.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/aquifer/aqinput.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/aqsides.h"
#include "core/curel/cucut.h"
#include "core/check/check.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/strinput.h"
#include "core/output/conlevels.h"
#include "core/output/contour.h"
#include "core/output/fiplot.h"
#include "core/elements/givinput.h"
#include "core/elements/lsinput.h"
#include "core/elements/reference.h"
#include "core/elements/sbinput.h"
#include "core/elements/superblock.h"
#include "core/elements/wlinput.h"
#include "core/elements/gridpoint.h"
#include "core/output/gridinput.h"
#include "core/output/iomodule.h"
#include "core/output/map.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/output/solfile.h"
#include "core/output/pset.h"
#include "core/elements/doublets.h"
#include "core/elements/dbinput.h"
#include "core/elements/drinput.h"
#include "core/curel/cuinput.h"
#include "core/curel/cuservices.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/readers.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/solver/iterate.h"
#include "core/solver/socoin.h"
#include "core/solver/solver.h"
#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/trace/section.h"
#include "core/vardens/vdinput.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlreset.h"
#include "core/warel/wainput.h"

namespace core {

MainState MAINSTATE;

namespace {

using namespace keywords::mainloop;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN MAIN+++";

// Matches token 1 against the four tables in order; the code of the first table that matches.
int matchCommand() { return matchTables(kTables, kWidth); }

void showHelp(std::string_view page) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

// TRACE on the main grid and WORK2's words, two halves of NWORK2.
void trace() {
  float* words = WORK2.words();
  if (isTrue(LFGUIINTRACE()))
    TRINPUTRESUME(GRIDVALUES, MAXGRID, words, words + NWORK2, 2 * NWORK2);
  else
    TRINPUT(GRIDVALUES, MAXGRID, words, words + NWORK2, 2 * NWORK2);
}

void title() {
  writeLines(2, {"ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS",
                 "PRESS ENTER FOR DISPLAY OF CURRENT TITLE"});
  IOLINES(1, 1);
  int n = static_cast<int>(LINEBUF.LINE.lenTrim());
  if (n == 0) {
    SHOWTITLE(1);
    return;
  }
  if (n > 16) {
    writeLines(3, {"++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++"});
    n = 16;
  }
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(LINEBUF.LINE.view().substr(0, n));
  PUTTITLE(LINEBUF.FILENAME.view(), 16);
}

// TIME and TSTE (double) or NSTE (integer): store token 2 when present, then report.
void timeValue(Command code) {
  bool present = tokenPresent(2);
  if (code == Command::NSTE) {
    std::int32_t n = 0;
    if (present) {
      GETINT(n, 2);
      if (illegal()) n = 0;
      if (n < 1)  // a count below one step is refused, the old count kept
        PARSERSTATE.LMISSING = LTRUE;
      else if (n <= MAXNSTEPS)
        SETNSTEPS(n);
      else
        writeLines(3, {"+++NUMBER OF TIMESTEPS MAY NOT EXCEED " + std::to_string(MAXNSTEPS) +
                       "+++"});
    }
    writeLines(4, {"CURRENT NUMBER OF TIMESTEPS IS " + fmtI(GETNSTEPS(), 6)});
    return;
  }
  if (present) {
    double v = 0.0;
    GETDBLE(v, 2);
    if (illegal()) v = 0.0;
    // The model time is also read in single precision: beyond that range it is refused, and
    // a time or a step beyond the bound of times (TSOL adds up to 999 steps) is refused too.
    if (code == Command::TIME) {
      // Another time makes the solution that of the time before: the model is unsolved, and the
      // next solve starts afresh. The heads stay: the polygons' constants do not depend on time.
      if (fitsSingle(v) && !refuseBeyond(v, kMaxTime)) {
        if (v != GETTIME()) {
          const AqData& a = AQDATA;
          std::vector<double> constants(std::begin(a.AQPOLYCONST), std::end(a.AQPOLYCONST));
          SOCHANGED();
          std::copy(constants.begin(), constants.end(), std::begin(AQDATA.AQPOLYCONST));
          ADVANCEMODELCOUNTER();
        }
        SETTIME(v);
      }
    } else if (!refuseBeyond(v, kMaxTime)) {
      SETTSTEP(v);
    }
  }
  double v = code == Command::TIME ? GETTIME() : GETTSTEP();
  writeLines(4, {std::string(code == Command::TIME ? "CURRENT TIME IS " : "CURRENT TIMESTEP IS ") +
                 fmtE(v, 13, 5) + "  UNITS"});
}

void coin() {
  if (!tokenPresent(2)) {
    if (!isTrue(LFSOCOIN())) {
      writeLines(2, {"CHECKING OF COINCIDING CONTROL POINTS IS DISABLED"});
    } else if (SOGETCOINDIST() < 0.0) {
      writeLines(2, {"THE DISTANCE FOR CHECKING COINCIDING CONTROL POINTS WILL BE COMPUTED ",
                     "AS " + fmtE(SOGETCOINFACT(), 13, 5) +
                         " TIMES THE LENGTH OF THE DIAGONAL OF THE CURRENT WINDOW"});
    } else {
      writeLines(2, {"DISTANCE FOR CHECKING OF COINCIDING CONTROL POINTS IS " +
                     fmtE(SOGETCOINDIST(), 13, 5)});
    }
    return;
  }
  std::string_view t2 = tokenText(2);
  if (!t2.empty() && isTrue(LFLETTER(t2[0]))) {
    int pos = 0;
    KWMATCH(keywords::onoff::kTable, 2, pos);
    if (pos == keywords::onoff::ON) SOCOINON();
    else SOCOINOFF();
    return;
  }
  double d = SOGETCOINDIST();
  GETDBLE(d, 2);
  if (illegal()) return;
  SOSETCOINDIST(d);
  if (!tokenPresent(3)) return;
  int pos = 0;
  KWMATCH(keywords::coin::kCheckTable, 3, pos);
  if (paramFlagsSet()) return;
  SOMARKNEW();
  SoEquations& e = SOEQ;
  SOCOIN(e.ZCP, e.LAYCP1, e.FACCP1, e.AUXCPR1, e.ZCP2, e.LAYCP2, e.FACCP2, e.AUXCPR2, e.KINDCP,
         e.AUXCPI, e.BLKCP, e.BLKEQ);
}

enum class Solve { Solv, Iter, Reit, Zsol, Tsol };

void solveSequence(Solve kind) {
  MainState& m = MAINSTATE;
  if (!isTrue(LFSOLVECHECK(LTRUE))) return;
  // Before anything changes: a command refused for its parameters prints its refusal only. A
  // TSOL without steps solves nothing and reads nothing.
  const bool reads = kind != Solve::Solv && !(kind == Solve::Tsol && GETNSTEPS() <= 0);
  if (reads && !ITERREADPARAMETERS()) return;
  if (kind == Solve::Zsol) {
    // A ZSOL refused or failed leaves the model as it was: its strengths are kept before they
    // are zeroed, and its ITERATE keeps no later copy.
    solKeepModel();
    soKeepStrengths();
    SOSETCONTINUE(LFALSE);
    SORESET();
    DBZERO();
    CUZEROSOL();
    MLZEROSTRENGTH();
  }
  if (kind == Solve::Reit) SOSETCONTINUE(LTRUE);
  m.ITERFLAG = kind == Solve::Solv ? LTRUE : LFALSE;
  NOTIFYGUISOLVE();
  SYNCFROMGUI();
  // Head elements across property polygons' sides are cut there, and the doublets at them. A
  // solve that fails puts back the elements as typed and the doublets as they were, strengths
  // and all (a ZSOL puts back the whole model it kept).
  const bool cut = DRCUTATSIDES() | LSCUTATSIDES() | CUCUTATSIDES();
  bool regraded = false;
  const auto keep = [&regraded] {
    if (!regraded) dbKeepTables();
    regraded = true;
  };
  aqDoubletsAtHeadElements(cut, keep);
  aqRegradeDoublets(keep);
  // The doublets take the sides' properties as they are now (typed since, AUTO OFF included).
  if (kind != Solve::Reit) DBPREPARE();
  const auto undo = [&] {
    if (regraded) dbRestoreTables();
    drRestoreTyped();
    lsRestoreTyped();
    cuRestoreTyped();
  };
  SHOWGUIBUSY();
  m.SBSAVE = LFSBON();
  if (kind == Solve::Tsol) {
    int n = GETNSTEPS();
    for (m.ISTEP = 1; m.ISTEP <= n; ++m.ISTEP) {
      if (!(std::fabs(GETTIME() + GETTSTEP()) <= kMaxTime)) {  // TIME takes no more either
        writeLines(3, {"+++TIME STEP" + fmtI(m.ISTEP, 4) + " WOULD TAKE THE TIME BEYOND" +
                           fmtE(kMaxTime, 12, 5) + ";",
                       "   IT AND THE STEPS AFTER IT ARE NOT SOLVED+++"});
        break;
      }
      // A step refused or failed keeps the time and heads of the step before it, and ends
      // the sequence: the steps after it would start from heads of another time.
      const ModelState before = MODELSTATE;
      ADVANCETIME(m.ISTEP);
      SBSETOFF();
      SOSOLVE(m.ITERFLAG);
      if (!ITERATE(m.ITERFLAG)) {
        MODELSTATE.TIME = before.TIME;
        MODELSTATE.ISTEP = before.ISTEP;
        MODELSTATE.LSTEP = before.LSTEP;
        writeLines(3, {"+++TIME STEP" + fmtI(m.ISTEP, 4) + " NOT SOLVED; THE TIME STAYS AT" +
                       fmtE(before.TIME, 13, 5) + "+++"});
        // Before any step was solved the model as typed is the model's.
        if (m.ISTEP == 1) undo();
        break;
      }
      soReportConditionMisses();
    }
  } else {
    if (kind != Solve::Zsol) SETISTEP(0);
    SBSETOFF();
    SOSOLVE(m.ITERFLAG);
    if (!ITERATE(m.ITERFLAG, kind == Solve::Zsol)) {
      if (kind == Solve::Zsol) {
        // The whole model as ZSOL kept it, and what its cuts held as typed.
        solRestoreModel();
        drRestoreTyped(false);
        lsRestoreTyped(false);
        cuRestoreTyped(false);
      } else {
        undo();
      }
    }
  }
  drDropTyped();
  lsDropTyped();
  cuDropTyped();
  m.ITERFLAG = LFALSE;
  SBSETSWITCH(m.SBSAVE);
  if (isTrue(LFSBON())) SBSETUP();
  // After the boxes: with superblocks on, their series serve the check's heads.
  soReportConditionMisses();
  PLBELL();
  RESETRESULTS();
  GRCLEARMINMAX();
  ENDGUIBUSY();
  SETGUIMODELCHANGED();
}

// Runs one command. Returns false when MAIN must return (STOP).
bool run(int code, bool& rematch) {
  MainState& m = MAINSTATE;
  switch (static_cast<Command>(code)) {
    case Command::AQUI: AQINPUT(WORK1, NBASE, WORK2, NWORK2); break;
    case Command::GIVE: GIVEN(); break;
    case Command::HELP: showHelp(HELP_MAIN); break;
    case Command::WELL: WELL(); break;
    case Command::AREL: AREAELEMENT(); break;
    case Command::SAVE: IO(GRIDVALUES, MAXGRID, BIN_WRITE); break;
    case Command::WIND: PLWINDOW(); break;
    case Command::GRID:
      GRID(GRIDVALUES, m.MAINSHARED, MAXGRID, GRHEAD, GRPOTE, GRPSI, GRSURF, GRBOTT, GRLEAK, GRRRES,
           GRLRES, GRFHEA);
      break;
    case Command::PLOT:
      PLCONLEV(GRIDVALUES, WORK2);
      DRAWIN();
      PLCONTOUR(GRIDVALUES, WORK2);
      PLENDPLOT();
      break;
    case Command::READ: IO(GRIDVALUES, MAXGRID, BIN_READ); break;
    case Command::SOLV: solveSequence(Solve::Solv); break;
    case Command::VIEW: PLVIEW(); break;
    case Command::LAYO:
      DRAWIN();
      MPPLOT();
      DRAWLAYOUT(GETLAYER());
      READALINE();
      PLENDPLOT();
      break;
    case Command::CHEC: CHECKINPUT(); break;
    case Command::REFE: {
      LOGICAL back = LFALSE;
      REFERENCE(back);
      rematch = isTrue(back);
      break;
    }
    case Command::TITL: title(); break;
    case Command::SWIT: SWITCH(); break;
    case Command::ITER: solveSequence(Solve::Iter); break;
    case Command::LINE: LINESINK(); break;
    case Command::PAUS: SHOWGUIERROR("The pause command has been disabled"); break;
    case Command::PAGE: PLPAGE(); break;
    case Command::FIPL: FIPLOT(); break;
    case Command::ZSOL: solveSequence(Solve::Zsol); break;
    case Command::CURS: case Command::TRAC: case Command::RESU: trace(); break;
    case Command::MAP: MAP(); break;
    case Command::LAYE: {
      std::int32_t n = 0;
      GETINT(n, 2);
      if (!illegal() && n < 1) PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LTRUE;  // no layer 0
      if (!illegal()) SETLAYER(n);
      break;
    }
    case Command::DROO: DOUBLEROOT(); break;
    case Command::DOUB: DOUBLET(); break;
    case Command::PSET: DRAWSET(); break;
    case Command::SEC: SECINPUT(SPHEAD, SPPHI, SPPSI, SPSURF, AQBASER4, AQBASER4B); break;
    case Command::COMM: showHelp(HELP_COMMANDS); break;
    case Command::MATR: case Command::RETU: break;  // MATR: accepted; RETU: no level above
    case Command::COIN: coin(); break;
    case Command::REIT: solveSequence(Solve::Reit); break;
    case Command::RESE:
      if (isTrue(LFSURE())) {
        SETGUICANVASFLAG(0);
        RESETALL();
        PLAPPLYWIN();
        SETGUICANVASFLAG(-1);
      }
      break;
    case Command::FILE:
      TOKENFILENAME(2);
      if (!illegal()) SHOWTEXTFILE(0);
      break;
    case Command::CURE: case Command::SD: CUINPUT(); break;
    case Command::WARE: WAINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case Command::LKUP: case Command::UPPE: {
      int pos = 0;
      LOGICAL on = LFONOFF(pos, 2);
      SETLEAKBOUNDARY(on);
      break;
    }
    case Command::SUPE: SUPERBLOCK(); break;
    case Command::BOXS:
      if (isTrue(LFSBON())) {
        SHOWGUIBUSY();
        SBSETUP();
        ENDGUIBUSY();
      } else {
        writeLines(3, {"+++YOU MUST ENTER THE BOX PARAMETERS PRIOR TO ENTERING THIS COMMAND+++"});
      }
      break;
    case Command::MLAR: case Command::VARE: MLINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case Command::POLY: {
      int status = 0, selection = BNGETSELECTED();
      BNINPUT(1, 0, status, selection, 0);
      break;
    }
    case Command::ATAR: ATINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case Command::DELE: CLEARGUICONSOLE(); break;
    case Command::FONT: FONTNOTSUPPORTED(); break;
    case Command::STOP:
      FPCLOSE();
      IODELCONSOLE();
      STOPGUI();
      return false;
    case Command::STRI: STRINPUT(); break;
    case Command::LOGS:
      GETINT(m.MAINSHARED, 2);
      if (!illegal()) LOGSIZENOTNEEDED();
      break;
    case Command::VDEN: VDINPUT(WORK1, MAXEQ, WORK2, NWORK2, IWORK); break;
    case Command::USA: {
      int pos = 0;
      MODELSTATE.USA = isTrue(LFONOFF(pos, 2)) ? LTRUE : LFALSE;
      break;
    }
    case Command::TIME:
    case Command::TSTE:
    case Command::NSTE: timeValue(static_cast<Command>(code)); break;
    case Command::TSOL: solveSequence(Solve::Tsol); break;
    case Command::TSAV:
      TOKENFILENAME(2);
      SETTIMEFUNCNAME(PARSERSTATE.FNAMELEN, LINEBUF.FILENAME.view());
      break;
    case Command::FITW: {
      int pos = 0;
      LOGICAL on = LFONOFF(pos, 2);
      if (paramFlagsSet()) {
        PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
        GETGUIWINDOW();
        PLSHOWWIN();
      } else {
        GRSYNCWIN(on);
      }
      break;
    }
    case Command::DUMP: DUMPMODELANDSTOP(" Testing Dump Model from Core");
    default: break;
  }
  return true;
}

}  // namespace

void MAIN() {
  MainState& m = MAINSTATE;
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
  bool first = true;
  for (;;) {
    if (!isTrue(LFGUIREPLAY())) SENDGUIMENUPATH(std::string(80, ' '), 0);
    reportFlags(kMissing, kIllegal);
    if (!isTrue(LFGUIREPLAY()) && !first)
      writeLines(2, {"\\\\\\ Main Menu; Layer=" + fmtI(GETLAYER(), 4) +
                     " Level=0  Type <COMMAND> for Command Summary///"});
    {
      struct Reading {
        LOGICAL& flag;
        explicit Reading(LOGICAL& f) : flag(f) { flag = LTRUE; }
        ~Reading() { flag = LFALSE; }
      } reading(m.WAITING);
      IOLINES(1, 1);
    }
    if (isTrue(LFGUIREPLAY()) && !first) return;
    first = false;
    TOKENIZE();
    bool rematch = true;
    while (rematch) {
      rematch = false;
      m.CMDCODE = matchCommand();
      if (anyParamFlag()) break;
      const bool goOn = run(m.CMDCODE, rematch);
      settleNewLayers();
      if (!goOn) return;
    }
  }
}

LOGICAL LFMAINWAITS() { return MAINSTATE.WAITING; }

}  // namespace core
