/*
 * Records plots into a binary file: a header with the window and grid words, then a stream of
 * codes, some followed by values, closed by FPENDCODE. The FIPLOT menu switches recording on and
 * off, and FPRECORD and FPRECWIN append entries while LRECORD is set. FPCOM carries the unit, the
 * flag and the status between these calls, so the header has to be written before the flag goes
 * up. A failed entry ends the recording, and later calls then do nothing.
 */
#include "core/output/fiplot.h"

#include <cstring>

#include "core/output/keywords.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/helpfiles.h"
#include "core/shell/keywords.h"
#include "core/shell/lines.h"
#include "core/shell/linebuf.h"
#include "core/shell/module_loop.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {

FpCom FPCOM{};

namespace {

// The window block plus 5 and 4 definition words; this has to change together with the copies in
// writeHeader.
constexpr int kHeaderItems = 22;

// Header items: the window block, grid-definition words 1-5 and 9-12.
void writeHeader() {
  FpCom& f = FPCOM;
  std::int32_t items[kHeaderItems];
  std::int32_t def[GRIDDEFWORDS];
  // Copied as raw words, so real values keep their bit patterns.
  std::memcpy(items, &GRIDWIN, sizeof GRIDWIN);
  std::memcpy(def, &GRIDDEF, sizeof GRIDDEF);
  std::memcpy(items + GRIDWINWORDS, def, 5 * sizeof(std::int32_t));
  // Starts at word 9; words 6 to 8 are left out of the file.
  std::memcpy(items + GRIDWINWORDS + 5, def + 8, 4 * sizeof(std::int32_t));
  IOPLTITEMS(items, kHeaderItems, f.UNIT, BIN_WRITE, f.STATUS);
}

void releaseUnit() {
  int status = 0;
  // Works from any stage: unit 0 means none is held, and a unit whose file is not open is only
  // freed.
  if (FPCOM.UNIT != 0 && fioIsOpen(FPCOM.UNIT)) fioClose(FPCOM.UNIT, true);
  if (FPCOM.UNIT != 0) FREETEMPUNIT(FPCOM.UNIT, 1, status);
  FPCOM.UNIT = 0;
}

// Appends the end code, writes the last record and closes the file. A failure on the way is
// reported: the file is then incomplete.
void finishFile() {
  FpCom& f = FPCOM;
  f.CODE = FPENDCODE;
  IOPLTITEMS(&f.CODE, 1, f.UNIT, BIN_WRITE, f.STATUS);
  IOPLTFINISH(BIN_WRITE, f.UNIT, f.STATUS);
  FINISHFILE(f.UNIT, f.STATUS);
  // A status of its own, so freeing the unit does not overwrite the outcome of the writes in
  // f.STATUS.
  int status = 0;
  FREETEMPUNIT(f.UNIT, 1, status);
  f.UNIT = 0;
}

// Entry write failed: stop recording; the file is dropped (an earlier one stays).
void abortRecording() {
  releaseUnit();
  // From here on FPRECORD and FPRECWIN return at once, so the message appears once and not for
  // every further entry.
  FPCOM.LRECORD = LFALSE;
  writeLines(3, {"+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++"});
}

void recordOn() {
  FpCom& f = FPCOM;
  // A recording in progress is finished before the next one starts.
  if (isTrue(f.LRECORD)) {
    f.LRECORD = LFALSE;
    finishFile();
  }
  int status = 0;
  const int unit = GETTEMPUNIT(FILE_BINARY, status);
  if (status != 0) return;
  CRFILEDIR(unit, FILE_BINARY, status, PREFIX_SAVE);
  if (status != 0) {
    int st = 0;
    FREETEMPUNIT(unit, 1, st);
    return;
  }
  // Stored only after the file exists; on the failures above the unit is freed here and FPCOM
  // never refers to it.
  f.UNIT = unit;
  IOPLTSTART(BIN_WRITE, unit, f.STATUS);
  writeHeader();
  // The flag is raised last, so no entry can get into the file ahead of a complete header.
  if (f.STATUS == 0) {
    f.LRECORD = LTRUE;
  } else {
    writeLines(3, {"+++I/O ERROR IN SAVING PLOT+++"});
    releaseUnit();
  }
}

void recordOff() {
  FpCom& f = FPCOM;
  f.LRECORD = LFALSE;
  // The unit test makes OFF harmless when nothing is being recorded.
  if (f.UNIT != 0 && fioIsOpen(f.UNIT)) finishFile();
}

}  // namespace

void FIPLOT() {
  using namespace keywords::fiplot;
  const MenuSpec menu{"", "+++ILLEGAL OR MISSING PARAMETERS IN FIPLOT+++",
                      "+++ILLEGAL COMMAND IN FIPLOT+++", kTable, false};
  for (;;) {
    const int code = menuPass(menu, [] {
      writeLines(2, {"\\\\\\  Module=FIPLOT              Level=1    Routine=INPUT      "
                     "       ///",
                     "<RECORDING>(<ON>/<OFF>)<HELP><RETURN>"});
    });
    switch (code) {
      case RECO: {
        int position = 0;
        KWMATCH(keywords::onoff::kTable, 2, position);
        const ParserState& p = PARSERSTATE;
        // Leaves the switch only; the loop then shows the menu again with recording unchanged.
        if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) break;
        if (position == keywords::onoff::ON)
          recordOn();
        else
          recordOff();
        break;
      }
      case HELP:
        LINEBUF.FILENAME = HELP_FIPLOT;
        SHOWTEXTFILE(1);
        break;
      case RETU:
        return;
      default:
        break;
    }
  }
}

void FPRECORD(int code) {
  FpCom& f = FPCOM;
  if (!isTrue(f.LRECORD)) return;
  f.CODE = code;
  IOPLTITEMS(&f.CODE, 1, f.UNIT, BIN_WRITE, f.STATUS);
  if (f.STATUS != 0) abortRecording();
}

void FPRECWIN(int code) {
  FpCom& f = FPCOM;
  if (!isTrue(f.LRECORD)) return;
  const GridDef& d = GRIDDEF;
  f.CODE = code;
  // These four words follow the code directly, so a reader must take them in this order.
  f.VALUES[0] = d.IXVIEW;
  f.VALUES[1] = d.IYVIEW;
  f.VALUES[2] = d.IXDEVMAX;
  f.VALUES[3] = d.IYDEVMAX;
  IOPLTITEMS(&f.CODE, 1, f.UNIT, BIN_WRITE, f.STATUS);
  IOPLTITEMS(f.VALUES, 4, f.UNIT, BIN_WRITE, f.STATUS);
  if (f.STATUS != 0) abortRecording();
}

void FPCLOSE() {
  FpCom& f = FPCOM;
  if (!isTrue(f.LRECORD)) return;
  // With the flag down a second call returns early and cannot write another end code.
  f.LRECORD = LFALSE;
  finishFile();
}

}  // namespace core
