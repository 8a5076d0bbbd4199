/*
 * Runs the dialogue that saves or reads a solution, grid or layout as a binary file. IO prompts in
 * a loop: an accepted choice takes a temporary unit, creates or opens the file, passes through
 * transfer and, on success, confirm, which reports the result and after a read signals the changed
 * grid or model. The difference grid bypasses both helpers. A failed transfer leads back to the
 * prompt, whereas a failure to create or open the file ends the command.
 */
#include "core/output/iomodule.h"

#include <cctype>

#include "core/output/gridfile.h"
#include "core/output/layfile.h"
#include "core/output/plotopen.h"
#include "core/output/solfile.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

// The module block: nothing in it outlives one command.
struct IoState {
  char choice = ' ';
  int header = 0;  // 1 solution, 2 both
  int unit = 0;
  int status = 0;
  LOGICAL changed = LFALSE;
};
// Written and read by the IO module alone.
IoState IOSTATE;

// Reads command lines until one holds a token; its first character.
char GETANSWERCHAR() {
  // A line without a token draws the error and is asked for again, so the caller can rely on
  // getting a character. Only the first one counts: "SOLUTION" and "S" are the same answer.
  for (;;) {
    IOLINES(1, 1);
    TOKENIZE();
    if (tokenPresent(1)) return tokenText(1)[0];
    writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS+++"});
  }
}

// Moves the chosen blocks; the stream's status.
int transfer(char choice, float* values, int side, int mode, int unit) {
  int st = 0;
  // A grid alone goes through IOGRID without the start and finish calls that bracket the other
  // choices here.
  if (choice == 'G') {
    IOGRID(values, side, mode, unit, st);
    return st;
  }
  IOBINSTART(mode, unit, st);
  if (choice == 'S' || choice == 'B') {
    IOSTATE.header = choice == 'S' ? 1 : 2;
    IOSOLUTION(mode, unit, st);
  } else {
    IOLAYOUT(mode, unit, st);
  }
  // The second block depends on the choice: S and L add the plot state, B and P the grid. It is
  // skipped once the first block has failed, since the stream's position is then unknown.
  if (st == 0) {
    if (choice == 'S' || choice == 'L')
      IOPLOTSTATE(mode, unit, st);
    else
      IOGRIDBLOCK(values, side, mode, unit, st);
    // The model of a read whose last block failed goes back to the one before it.
    if (st != 0 && mode == BIN_READ) solRestoreModel();
  }
  // Reached after a failure too, so a started stream is always finished; st carries the earlier
  // status in.
  IOBINFINISH(mode, unit, st);
  return st;
}

void confirm(char choice, bool save) {
  if (save) {
    switch (choice) {
      case 'G': writeLines(2, {"GRIDFILE HAS BEEN WRITTEN"}); break;
      case 'S': writeLines(2, {"SOLUTION FILE HAS BEEN WRITTEN"}); break;
      case 'B': writeLines(2, {"BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE"}); break;
      case 'L': writeLines(2, {"LAYOUT HAS BEEN WRITTEN TO FILE"}); break;
      default: writeLines(2, {"LAYOUT AND GRID HAVE BEEN WRITTEN TO FILE"}); break;
    }
    SHOWTITLE(1);
    return;
  }
  switch (choice) {
    case 'G':
      writeLines(2, {"GRIDFILE HAS BEEN READ"});
      WRITEGRIDSCRATCH();
      if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
      EGRIDCREATED();
      SHOWTITLE(1);
      break;
    case 'S':
      writeLines(2, {"SOLUTION FILE HAS BEEN READ"});
      SHOWTITLE(1);
      IOSTATE.changed = LTRUE;
      SETALLCHANGED(IOSTATE.changed);
      break;
    // Only B arrives here on a read: IO handles D itself and turns L and P away before the
    // transfer.
    default:
      writeLines(2, {"BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE"});
      WRITEGRIDSCRATCH();
      EGRIDCREATED();
      SHOWTITLE(1);
      IOSTATE.changed = LTRUE;
      SETALLCHANGED(IOSTATE.changed);
      break;
  }
}

}  // namespace

void IO(float* values, int side, int direction) {
  // Clears what an earlier command left behind, as the block is static.
  IOSTATE = IoState{};
  const bool save = direction != BIN_READ;
  for (;;) {
    writeLines(2, {save ? "<SOLUTION><GRID><BOTH><RETURN>"
                        : "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>"});
    // The cast keeps toupper defined for characters with a negative char value.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(GETANSWERCHAR())));
    if (c == 'R') return;
    if (c != 'S' && c != 'G' && c != 'B' && c != 'D' && c != 'L' && c != 'P') {
      writeLines(3, {"+++ ILLEGAL COMMAND IN IO +++"});
      continue;
    }
    if (c == 'D' && save) {
      writeLines(3, {"+++DIFGRID ALLOWED ONLY IN READ+++"});
      return;
    }
    IOSTATE.choice = c;
    // Declared inside the loop, so each pass gets its own unit and every continue or return gives
    // it up.
    TempUnit unit(FILE_BINARY);
    if (!unit.ok()) return;
    IOSTATE.unit = unit.unit();
    int st = 0;
    if (save)
      CRFILEDIR(IOSTATE.unit, FILE_BINARY, st, 4);
    else
      OPFILUDIR(IOSTATE.unit, FILE_BINARY, st, 3);
    if (st != 0) return;
    if (c == 'D') {
      if (isTrue(LFPLAUTOCLEAR())) CLEARGUICONTOURS();
      IODIFGRID(values, side, IOSTATE.unit, st);
      if (st != 0) {
        writeLines(3, {"SUBTRACTION OF GRIDFILES ABANDONED"});
        return;
      }
      writeLines(2, {"GRIDFILE HAS BEEN SUBTRACTED FROM CURRENT GRID"});
      WRITEGRIDSCRATCH();
      EGRIDCREATED();
      return;
    }
    if (!save && (c == 'L' || c == 'P')) {
      writeLines(3, {"+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++"});
      continue;  // the unit goes back to the pool here
    }
    IOSTATE.status = transfer(c, values, side, direction, IOSTATE.unit);
    if (save) {
      // The transfer's status goes along, so a failed write is not confirmed and the prompt comes
      // back.
      if (!FINISHFILE(IOSTATE.unit, IOSTATE.status)) continue;  // the earlier file stays
    } else if (IOSTATE.status != 0) {
      writeLines(3, {"+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"});
      continue;
    }
    confirm(c, save);
    return;
  }
}

}  // namespace core
