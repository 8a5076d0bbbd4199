#include "core/arel/arinput.h"
#include "core/arel/atinput.h"
#include "core/shell/mainloop.h"
#include "core/trace/trinput.h"

#include <string>

#include "core/aquifer/aqinput.h"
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
#include "core/output/pset.h"
#include "core/elements/doublets.h"
#include "core/elements/dbinput.h"
#include "core/elements/drinput.h"
#include "core/curel/cuinput.h"
#include "core/curel/cuservices.h"
#include "core/pending.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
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
#include "core/trace/vdinput.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlreset.h"
#include "core/warel/wainput.h"

namespace core {

MainState MAINSTATE;

namespace {

constexpr std::string_view kTables[4] = {
    "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $",
    "LINE PAUS PAGE FIPL ZSOL CURS MAP LAYE DROO TRAC DOUB PSET SEC COMM MATR RETU COIN REIT $",
    "RESE FILE CURE WARE LKUP SUPE BOXS MLAR POLY UPPE ATAR DELE FONT STOP VARE STRI RESU LOGS $",
    "VDEN USA TIME TSTE NSTE TSOL TSAV FITW SD DUMP $"};

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN MAIN+++";

ParserState& P() { return PARSERSTATE; }
bool anyFlag() {
  return isTrue(P().LMISSING) || isTrue(P().LILLEGAL) || isTrue(P().LENDLINE);
}

// Matches token 1 against the four tables in order; the code of the first table that matches.
int matchCommand() { return matchTables(kTables, 18); }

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
void timeValue(int code) {
  bool present = tokenPresent(2);
  if (code == 59) {
    std::int32_t n = 0;
    if (present) {
      GETINT(n, 2);
      if (isTrue(P().LILLEGAL)) n = 0;
      SETNSTEPS(n);
    }
    writeLines(4, {"CURRENT NUMBER OF TIMESTEPS IS " + fmtI(GETNSTEPS(), 6)});
    return;
  }
  if (present) {
    double v = 0.0;
    GETDBLE(v, 2);
    if (isTrue(P().LILLEGAL)) v = 0.0;
    if (code == 57) SETTIME(v);
    else SETTSTEP(v);
  }
  double v = code == 57 ? GETTIME() : GETTSTEP();
  writeLines(4, {std::string(code == 57 ? "CURRENT TIME IS " : "CURRENT TIMESTEP IS ") +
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
    KWMATCH("ON OFF $", 2, pos);
    if (pos == 1) SOCOINON();
    else SOCOINOFF();
    return;
  }
  double d = SOGETCOINDIST();
  GETDBLE(d, 2);
  if (isTrue(P().LILLEGAL)) return;
  SOSETCOINDIST(d);
  if (!tokenPresent(3)) return;
  int pos = 0;
  KWMATCH("CHEC $", 3, pos);
  if (isTrue(P().LILLEGAL) || isTrue(P().LMISSING)) return;
  SOMARKNEW();
  SoEquations& e = SOEQ;
  SOCOIN(e.ZCP, e.LAYCP1, e.FACCP1, e.AUXCPR1, e.ZCP2, e.LAYCP2, e.FACCP2, e.AUXCPR2, e.KINDCP,
         e.AUXCPI, e.BLKCP, e.BLKEQ);
}

enum class Solve { Solv, Iter, Reit, Zsol, Tsol };

void solveSequence(Solve kind) {
  MainState& m = MAINSTATE;
  if (!isTrue(LFSOLVECHECK(LTRUE))) return;
  if (kind == Solve::Zsol) {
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
  SHOWGUIBUSY();
  m.SBSAVE = LFSBON();
  if (kind == Solve::Tsol) {
    int n = GETNSTEPS();
    for (m.ISTEP = 1; m.ISTEP <= n; ++m.ISTEP) {
      ADVANCETIME(m.ISTEP);
      SBSETOFF();
      SOSOLVE(m.ITERFLAG);
      ITERATE(m.ITERFLAG);
    }
  } else {
    if (kind != Solve::Zsol) SETISTEP(0);
    SBSETOFF();
    SOSOLVE(m.ITERFLAG);
    ITERATE(m.ITERFLAG);
  }
  m.ITERFLAG = LFALSE;
  SBSETSWITCH(m.SBSAVE);
  if (isTrue(LFSBON())) SBSETUP();
  PLBELL();
  RESETRESULTS();
  GRCLEARMINMAX();
  ENDGUIBUSY();
  SETGUIMODELCHANGED();
}

// Runs one command. Returns false when MAIN must return (STOP).
bool run(int code, bool& rematch) {
  MainState& m = MAINSTATE;
  switch (code) {
    case 1: AQINPUT(WORK1, NBASE, WORK2, NWORK2); break;
    case 2: GIVEN(); break;
    case 3: showHelp(HELP_MAIN); break;
    case 4: WELL(); break;
    case 5: AREAELEMENT(); break;
    case 6: IO(GRIDVALUES, MAXGRID, 41); break;
    case 7: PLWINDOW(); break;
    case 8:
      GRID(GRIDVALUES, m.MAINSHARED, MAXGRID, GRHEAD, GRPOTE, GRPSI, GRSURF, GRBOTT, GRLEAK, GRRRES,
           GRLRES, GRFHEA);
      break;
    case 9:
      PLCONLEV(GRIDVALUES, WORK2);
      DRAWIN();
      PLCONTOUR(GRIDVALUES, WORK2);
      PLENDPLOT();
      break;
    case 10: IO(GRIDVALUES, MAXGRID, 73); break;
    case 11: solveSequence(Solve::Solv); break;
    case 12: PLVIEW(); break;
    case 13:
      DRAWIN();
      MPPLOT();
      DRAWLAYOUT(GETLAYER());
      READALINE();
      PLENDPLOT();
      break;
    case 14: CHECKINPUT(); break;
    case 15: {
      LOGICAL back = LFALSE;
      REFERENCE(back);
      rematch = isTrue(back);
      break;
    }
    case 16: title(); break;
    case 17: SWITCH(); break;
    case 18: solveSequence(Solve::Iter); break;
    case 19: LINESINK(); break;
    case 20: SHOWGUIERROR("The pause command has been disabled"); break;
    case 21: PLPAGE(); break;
    case 22: FIPLOT(); break;
    case 23: solveSequence(Solve::Zsol); break;
    case 24: case 28: case 53: trace(); break;
    case 25: MAP(); break;
    case 26: {
      std::int32_t n = 0;
      GETINT(n, 2);
      if (!isTrue(P().LILLEGAL) && n < 1) P().LMISSING = P().LILLEGAL = LTRUE;  // no layer 0
      if (!isTrue(P().LILLEGAL)) SETLAYER(n);
      break;
    }
    case 27: DOUBLEROOT(); break;
    case 29: DOUBLET(); break;
    case 30: DRAWSET(); break;
    case 31: SECINPUT(SPHEAD, SPPHI, SPPSI, SPSURF, AQBASER4, AQBASER4B); break;
    case 32: showHelp(HELP_COMMANDS); break;
    case 33: case 34: break;  // MATR: accepted; RETU: no level above
    case 35: coin(); break;
    case 36: solveSequence(Solve::Reit); break;
    case 37:
      if (isTrue(LFSURE())) {
        SETGUICANVASFLAG(0);
        RESETALL();
        PLAPPLYWIN();
        SETGUICANVASFLAG(-1);
      }
      break;
    case 38:
      TOKENFILENAME(2);
      if (!isTrue(P().LILLEGAL)) SHOWTEXTFILE(0);
      break;
    case 39: case 63: CUINPUT(); break;
    case 40: WAINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case 41: case 46: {
      int pos = 0;
      LOGICAL on = LFONOFF(pos, 2);
      SETLEAKBOUNDARY(on);
      break;
    }
    case 42: SUPERBLOCK(); break;
    case 43:
      if (isTrue(LFSBON())) {
        SHOWGUIBUSY();
        SBSETUP();
        ENDGUIBUSY();
      } else {
        writeLines(3, {"+++YOU MUST ENTER THE BOX PARAMETERS PRIOR TO ENTERING THIS COMMAND+++"});
      }
      break;
    case 44: case 51: MLINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case 45: {
      int status = 0, selection = BNGETSELECTED();
      BNINPUT(1, 0, status, selection, 0);
      break;
    }
    case 47: ATINPUT(WORK1, MAXEQ, WORK2, NWORK2); break;
    case 48: CLEARGUICONSOLE(); break;
    case 49: FONTNOTSUPPORTED(); break;
    case 50:
      FPCLOSE();
      IODELCONSOLE();
      STOPGUI();
      return false;
    case 52: STRINPUT(); break;
    case 54:
      GETINT(m.MAINSHARED, 2);
      if (!isTrue(P().LILLEGAL)) LOGSIZENOTNEEDED();
      break;
    case 55: VDINPUT(WORK1, MAXEQ, WORK2, NWORK2, IWORK); break;
    case 56: {
      int pos = 0;
      MODELSTATE.USA = isTrue(LFONOFF(pos, 2)) ? LTRUE : LFALSE;
      break;
    }
    case 57: case 58: case 59: timeValue(code); break;
    case 60: solveSequence(Solve::Tsol); break;
    case 61:
      TOKENFILENAME(2);
      SETTIMEFUNCNAME(P().FNAMELEN, LINEBUF.FILENAME.view());
      break;
    case 62: {
      int pos = 0;
      LOGICAL on = LFONOFF(pos, 2);
      if (isTrue(P().LMISSING) || isTrue(P().LILLEGAL)) {
        P().LMISSING = P().LILLEGAL = LFALSE;
        GETGUIWINDOW();
        PLSHOWWIN();
      } else {
        GRSYNCWIN(on);
      }
      break;
    }
    case 64: DUMPMODELANDSTOP(" Testing Dump Model from Core");
    default: break;
  }
  return true;
}

}  // namespace

void MAIN() {
  MainState& m = MAINSTATE;
  P().LMISSING = P().LILLEGAL = LFALSE;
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
      if (anyFlag()) break;
      if (!run(m.CMDCODE, rematch)) return;
    }
  }
}

LOGICAL LFMAINWAITS() { return MAINSTATE.WAITING; }

void resetMainForTest() { MAINSTATE = MainState{}; }

}  // namespace core
