// Logical units of the channels, console pseudo-files, line writers and directory prefixes.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// Unit table, in field order.
struct IoUnits {
  std::int32_t NTEMPUSED;
  std::int32_t LUNIT[17];     // slots 1..17 at index 0..16
  LOGICAL LECHO[4];           // INPUT, MESSAGES, ERROR, OUTPUT
  LOGICAL LLOG;
  LOGICAL LTEMPUSED[5];
  std::int32_t NESTLEVEL;
  std::int32_t LUNEST[5];
  LOGICAL LCHANON[3];         // MESSAGES, ERROR, OUTPUT
  std::int32_t LUDEFAULT[9];
  std::int32_t LUCONIN;
  std::int32_t LUCONOUT;
};
// Written by SETLU, the line reader and the temporary units; read by the channels and files.
extern IoUnits IOUNITS;
extern const IoUnits IOUNITS_INITIAL;

struct IoSettings {
  FileNameText PREFIX[5];     // INPUT, OUTPUT, READ, SAVE, HELP
  std::int32_t LPREFIX[5];
  LOGICAL LOVERWRITE;
};
// Written by the SWITCH prefixes and IOSETOVERWRITE; read by the file routines.
extern IoSettings IOSETTINGS;

// Prefix codes.
inline constexpr int PREFIX_INPUT = 1, PREFIX_OUTPUT = 2, PREFIX_READ = 3, PREFIX_SAVE = 4,
                     PREFIX_HELP = 5;

// A console unit that cannot be opened (no CONtmp1..CONtmp9 can be made in the current folder)
// is said once on standard error, with the folder and the cause; consoleFilesMissing then
// answers true and the core reads no command (its hosts end the program).
void SETLU(const int* list, int n);
bool consoleFilesMissing();
void IOOPENCONSOLE(int unit, int& status);
void getconsolename(char* name, int length);
LOGICAL LFCONSOLENAME(std::string_view name);
LOGICAL LFCONSOLEUNIT(int unit);
LOGICAL LFOUTCONSOLE();
void IOCLOSECONSOLE(int unit);
void IODELCONSOLE();
LOGICAL LFUNITINUSE(int defunit, int unit);

// Line writers. width: the columns of line that count (IOLINES and READALINE pass 78).
void IOWRITELINE(int cls, int unit, std::string_view line, int width);
LOGICAL LFDEVICEUNIT(int unit);
// Joins the prefix of code to LINEBUF.FILENAME in place; a name with a drive letter or an
// absolute path ('/' first) is left alone. Returns false (name unchanged, error line written)
// when prefix and name together exceed 256 characters.
LOGICAL IOPREFIXNAME(int code);
char IOPREFIXNAMEGUI(int* out, int code, int& outlength);

}  // namespace core
