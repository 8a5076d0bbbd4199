#include "core/output/solfile.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"
#include "core/arel/aquitard.h"
#include "core/arel/arboxes.h"
#include "core/arel/arel.h"
#include "core/arel/ario.h"
#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/curel/cuiosol.h"
#include "core/elements/families.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/output/gridfile.h"
#include "core/elements/solelements.h"
#include "core/output/solsections.h"
#include "core/output/solstrat.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/solver/rfequations.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"
#include "core/varel/mliosol.h"
#include "core/warel/bessel.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

// The tables a read replaces, as they were before it: a read that fails puts them back. Made
// by copying the tables when the first read begins (never at start-up) and kept for the next.
struct SolSnapshot {
  SolSnapshot()
      : model(MODELSTATE), aq(AQDATA), mhead(AQMHEADDATA), at(ATDATA), ar(ARDATA), arSet(ARSET),
        arSb(ARSBDATA), bn(BNSTORE), bnState(BNSTATE), bnSides(BNSIDESTORE), sb(SBCOM),
        rf(RFDATA), gv(GVDATA), wl(WLDATA), wlWork(WLWORK), ls(LSDATA), dr(DRDATA), db(DBDATA),
        dbArrays(DBARRAYS), str(STRSTORE), strState(STRSTATE), waSettings(WASETTINGS),
        waElements(WAELEMENTS), waLists(WASIDELISTS), waKernel(WAKERNEL), waWork(WASIDEWORK),
        waSides(WASIDESTORE), wm(WMDATA), cu(CUDATA), cuState(CUSTATE), vd(VDDATA) {
    std::memcpy(sbCoef, SBCOEF, sizeof SBCOEF);
  }
  ModelState model;
  AqData aq;
  AqMheadData mhead;
  AtData at;
  ArData ar;
  ArSettings arSet;
  ArSbData arSb;
  BnStore bn;
  BnState bnState;
  BnSideStore bnSides;
  SbCom sb;
  RfData rf;
  GvData gv;
  WlData wl;
  WlWork wlWork;
  LsData ls;
  DrData dr;
  DbData db;
  DbArrays dbArrays;
  StrStore str;
  StrState strState;
  WaSettings waSettings;
  WaElements waElements;
  WaSideLists waLists;
  WaKernel waKernel;
  WaSideWork waWork;
  WaSideStore waSides;
  WmData wm;
  CuTables cu;
  CuState cuState;
  VdData vd;
  cdouble sbCoef[MAXSBLAYERS + 1][MAXSBSLOTS + 1][MAXSBTERMS];
};
// Written by keepModel before a read; read by solRestoreModel. Empty until the first read.
std::unique_ptr<SolSnapshot> g_before;

void keepModel() {
  if (!g_before) {
    g_before = std::make_unique<SolSnapshot>();
  } else {
    SolSnapshot& s = *g_before;
    s.model = MODELSTATE;
    s.aq = AQDATA;
    s.mhead = AQMHEADDATA;
    s.at = ATDATA;
    s.ar = ARDATA;
    s.arSet = ARSET;
    s.arSb = ARSBDATA;
    s.bn = BNSTORE;
    s.bnState = BNSTATE;
    s.bnSides = BNSIDESTORE;
    s.sb = SBCOM;
    std::memcpy(s.sbCoef, SBCOEF, sizeof SBCOEF);
    s.rf = RFDATA;
    s.gv = GVDATA;
    s.wl = WLDATA;
    s.wlWork = WLWORK;
    s.ls = LSDATA;
    s.dr = DRDATA;
    s.db = DBDATA;
    s.dbArrays = DBARRAYS;
    s.str = STRSTORE;
    s.strState = STRSTATE;
    s.waSettings = WASETTINGS;
    s.waElements = WAELEMENTS;
    s.waLists = WASIDELISTS;
    s.waKernel = WAKERNEL;
    s.waWork = WASIDEWORK;
    s.waSides = WASIDESTORE;
    s.wm = WMDATA;
    s.cu = CUDATA;
    s.cuState = CUSTATE;
    s.vd = VDDATA;
  }
  cuKeepStorage();
  mlKeepModel();
  dbSlotsUsed(MAXDB);  // the read may write any doublet slot
}

// The box grid a file holds must be the one its corner, side and counts make; the series and
// the families' near lists are then made again from the solved strengths the file holds, so that
// the heads the boxes give are those of the elements, whatever the file's series held.
void remakeSuperblocks(int& status) {
  if (SBCOM.NBOX == 0) return;
  if (!SBGRIDMATCHES()) {
    writeLines(3, {"+++SUPERBLOCK BOXES IN THE FILE DO NOT MATCH THEIR WINDOW; I/O ABORTED+++"});
    status = -2;
    return;
  }
  SBSETUP();
}

}  // namespace

void solKeepModel() { keepModel(); }

void solRestoreModel() {
  if (!g_before) return;  // no read has begun
  const SolSnapshot& s = *g_before;
  MODELSTATE = s.model;
  AQDATA = s.aq;
  AQMHEADDATA = s.mhead;
  ATDATA = s.at;
  ARDATA = s.ar;
  ARSET = s.arSet;
  ARSBDATA = s.arSb;
  BNSTORE = s.bn;
  BNSTATE = s.bnState;
  BNSIDESTORE = s.bnSides;
  SBCOM = s.sb;
  std::memcpy(SBCOEF, s.sbCoef, sizeof SBCOEF);
  RFDATA = s.rf;
  GVDATA = s.gv;
  WLDATA = s.wl;
  WLWORK = s.wlWork;
  LSDATA = s.ls;
  DRDATA = s.dr;
  DBDATA = s.db;
  DBARRAYS = s.dbArrays;
  STRSTORE = s.str;
  STRSTATE = s.strState;
  WASETTINGS = s.waSettings;
  WAELEMENTS = s.waElements;
  WASIDELISTS = s.waLists;
  WAKERNEL = s.waKernel;
  WASIDEWORK = s.waWork;
  WASIDESTORE = s.waSides;
  WMDATA = s.wm;
  CUDATA = s.cu;
  CUSTATE = s.cuState;
  VDDATA = s.vd;
  cuRestoreStorage();
  mlRestoreModel();
  ADVANCEMODELCOUNTER();
}

void IOSOLUTION(int mode, int unit, int& status) {
  if (mode == BIN_READ) keepModel();
  if (status == 0) {
    sol::Items io{mode, unit, status};
    ModelState& m = MODELSTATE;
    io.r8(m.TIME);
    io.r8(m.TIME2);
    io.field(&m.TIME, 1, kMaxTime, "TIME");
    io.field(&m.TIME2, 1, kMaxTime, "TIME");
    io.i4(m.NSTEPS);
    io.i4(m.ISTEP);
    if (io.reading() && io.ok() && !(m.NSTEPS <= MAXNSTEPS))
      io.refuse("NUMBER OF TIME STEPS", MAXNSTEPS);
    if (io.reading() && io.ok() && !(m.ISTEP >= 0 && m.ISTEP <= MAXNSTEPS + 1))
      io.refuse("TIME STEP NUMBER", MAXNSTEPS + 1);
    io.r8(m.TSTEP);
    io.field(&m.TSTEP, 1, kMaxTime, "TIME STEP");
    for (const Family* f : kSolutionFileOrder) {
      if (status != 0) break;
      f->iosol(mode, unit, status);
    }
  }
  if (mode != BIN_READ) return;
  if (status == 0) remakeSuperblocks(status);
  if (status != 0) {
    solRestoreModel();
    return;
  }
  ADVANCEMODELCOUNTER();  // every cache keyed on the model is stale now
  RfConstFromCondition();
  ADVANCEMODELCOUNTER();
  soMarkSolved(true);  // the file's solution is the model's
}

void ITSAVETRANSIENT() {
  if (!isTrue(GETSTEPFLAG())) return;
  char name[257];
  int n = 0;
  GETTIMEFUNCNAME(n, name, 256);
  if (n > 256) n = 256;
  std::string step = fmtI(GETISTEP(), 3);
  for (char& c : step)
    if (c == ' ') c = '_';
  const std::string file = std::string(name, static_cast<std::size_t>(n)) + "." + step;
  const char* failed = "+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++";
  TempUnit unit(FILE_BINARY);
  int status = unit.status();
  if (unit.ok()) {
    LINEBUF.FILENAME = file;
    CRFILENAMEDIR(unit.unit(), FILE_BINARY, status, 3);
  }
  if (!unit.ok() || status != 0) {
    writeLines(3, {failed});  // nothing is written to a file that is not open
    return;
  }
  SYNCFROMGUI();
  IOBINSTART(BIN_WRITE, unit.unit(), status);
  IOSOLUTION(BIN_WRITE, unit.unit(), status);
  IOPLOTSTATE(BIN_WRITE, unit.unit(), status);
  IOBINFINISH(BIN_WRITE, unit.unit(), status);
  FINISHFILE(unit.unit(), status);  // a failure is its one error line
}

}  // namespace core
