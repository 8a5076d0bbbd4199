// Creating, opening and deleting the core's files, the pool of temporary units, and text files
// (above all the help pages) shown on the MESSAGES channel.
//
// The file name is LINEBUF.FILENAME. Prompts and questions are message lines; the answer is the
// next command line. A name prompt is given up with "R" or "RET" in any case (status -10).
// File kinds: 1 unformatted, 2 text. Prefix codes as for IOPREFIXNAME: 0 none, 1 INPUT, 2 OUTPUT,
// 3 READ, 4 SAVE, 5 HELP.
#pragma once

#include <string_view>

#include "core/shell/fileio.h"
#include "core/shell/helpfiles.h"

namespace core {

inline constexpr int FILE_BINARY = 1;
inline constexpr int FILE_TEXT = 2;

// Status values of this module (besides the file layer's numbers of a failed close or delete).
inline constexpr int FILE_OK = 0;
inline constexpr int FILE_ABORTED = -10;       // name prompt given up; also the pool is exhausted
inline constexpr int FILE_CREATE_FAILED = 1;
inline constexpr int FILE_DELETE_FAILED = 2;
inline constexpr int FILE_BAD_KIND = 3;
inline constexpr int FILE_NOT_TEMP = -1;       // FREETEMPUNIT: not a temporary unit
inline constexpr int FILE_NOT_OPEN = -2;       // FREETEMPUNIT: the unit was not open

inline constexpr int NTEMPUNITS = 5;

// A name the file layer takes for a console pseudo-file ("CON", "con", any name ending in
// "CONtmp" and one character): no file of it could be read back, so the writers refuse it with
// "+++RESERVED NAME (CONSOLE): " and the name. True when refused.
bool refuseConsoleName(std::string_view name);
// Prompts for a name and creates the file on unit; an existing file is replaced after a yes to the
// question (or at once when LOVERWRITE is on).
void CRFILEDIR(int unit, int kind, int& status, int prefix);
// Creates the file named in FILENAME without prompting, replacing an existing one.
void CRFILENAMEDIR(int unit, int kind, int& status, int prefix);
// Both write to a temporary file that takes the name at FINISHFILE (an earlier file stays until
// then); a FIFO, socket or block device is refused ("NOT A REGULAR FILE"), and so is a console
// name (refuseConsoleName; status 1).
//
// Closes a file that CRFILEDIR or CRFILENAMEDIR created on unit, status being its writer's
// result: true when the file took its name. A writer's failure, a failed write, flush or close
// leaves an earlier file of the name as it was and writes one error line naming the file and the
// cause; the writer then prints no success line. A console unit stays open.
bool FINISHFILE(int unit, int status);
// Prompts for the name of an existing file until one opens on unit or the user gives up. A name
// that is not a regular file (nor a null device) is refused as SWITCH refuses it, and so is a
// console name for a binary file; the name is asked again.
void OPFILUDIR(int unit, int kind, int& status, int prefix);
// Deletes the file named in FILENAME, using unit for the moment.
void DELETEFILE(int unit, int kind, int& status);

// The pool of five temporary units. GETTEMPUNIT answers 0 with status -10 when all are lent.
int GETTEMPUNIT(int kind, int& status);
// mode 1 closes the file, 2 closes and deletes it, any other mode leaves it open.
void FREETEMPUNIT(int unit, int mode, int& status);

// Shows the text file named in FILENAME on the MESSAGES channel; mode 1 first applies the HELP
// prefix and, when the exact name does not exist, looks for it in any case of letters.
void SHOWTEXTFILE(int mode);

// A temporary unit lent for one scope: returned to the pool (FREETEMPUNIT with the given mode) on
// every way out of the scope.
class TempUnit {
 public:
  explicit TempUnit(int kind, int freeMode = 1) : freeMode_(freeMode) {
    unit_ = GETTEMPUNIT(kind, status_);
    fioWholeOnly(unit_, true);
  }
  ~TempUnit() { release(); }
  TempUnit(const TempUnit&) = delete;
  TempUnit& operator=(const TempUnit&) = delete;

  int unit() const { return unit_; }
  int status() const { return status_; }  // GETTEMPUNIT's status
  bool ok() const { return unit_ != 0; }
  // Returns the unit now; FREETEMPUNIT's status (0 when nothing was lent).
  int release() {
    int st = 0;
    fioWholeOnly(unit_, false);
    if (unit_ != 0) FREETEMPUNIT(unit_, freeMode_, st);
    unit_ = 0;
    return st;
  }

 private:
  int unit_ = 0;
  int status_ = 0;
  int freeMode_;
};

}  // namespace core
