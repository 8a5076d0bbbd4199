/*
 * Keeps the table that maps the shell's channels, echoes, log and nested input to unit numbers,
 * and writes lines to those units. SETLU fills the table and opens the console units on
 * pseudo-files, whose names later tell LFCONSOLEUNIT that a unit is the console. IOWRITELINE
 * relies on that test to send text either to the GUI console or to the file layer. The directory
 * prefixes in IOSETTINGS are put before file names here too, for the shell in LINEBUF.FILENAME and
 * for the GUI as character codes.
 */
#include "core/shell/units.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

// MESSAGES, ERROR and OUTPUT start on the same unit, 46, while input has 45. In LUNIT, indices 0
// to 3 are the channels, 7 to 10 their echoes, 11 the log and 12 to 16 the units paired with
// LTEMPUSED; LFUNITINUSE depends on this layout.
constexpr IoUnits IOUNITS_INITIAL = {
    0,                                                                  // NTEMPUSED
    {45, 46, 46, 46, 8, 9, 10, 11, 12, 13, 14, 17, 21, 22, 23, 24, 25},  // LUNIT
    {LFALSE, LFALSE, LFALSE, LFALSE},                                   // LECHO
    LFALSE,                                                             // LLOG
    {LFALSE, LFALSE, LFALSE, LFALSE, LFALSE},                           // LTEMPUSED
    1,                                                                  // NESTLEVEL
    {31, 32, 33, 34, 35},                                               // LUNEST
    {LTRUE, LTRUE, LTRUE},                                              // LCHANON
    {1, 2, 3, 4, 11, 12, 13, 14, 17},                                   // LUDEFAULT
    45,                                                                 // LUCONIN
    46,                                                                 // LUCONOUT
};

// Constant initialisation makes the table valid before any dynamic initialiser runs.
constinit IoUnits IOUNITS = IOUNITS_INITIAL;
constinit IoSettings IOSETTINGS{};

namespace {

constexpr int kSlots = 17;

// The last SETLU found no console pseudo-file to open. Written by SETLU; read by
// consoleFilesMissing.
bool g_consoleMissing = false;

// Why no console pseudo-file could be made in the current folder, from the last name tried.
std::string consoleFileCause() {
  // The folder case is tested first because it can occur in a writable directory as well, where
  // the access test would not reveal it.
  struct stat info;
  if (::stat("CONtmp9", &info) == 0 && S_ISDIR(info.st_mode)) return "CONtmp9 is a folder";
  if (::access(".", W_OK) != 0) return std::strerror(errno);
  return "no file of these names opens";
}

}  // namespace

// A negative entry ends the list early and the remaining slots keep their units. The first four
// slots are then opened as console units; a unit shared by several slots is opened once, since
// IOOPENCONSOLE returns at once for an open unit.
void SETLU(const int* list, int n) {
  for (int k = 0; k < n && k < kSlots; ++k) {
    if (list[k] < 0) break;
    IOUNITS.LUNIT[k] = list[k];
  }
  // Remembered across calls so that repeated failures print to standard error once; a call that
  // succeeds rearms the message.
  const bool saidBefore = g_consoleMissing;
  g_consoleMissing = false;
  for (int k = 0; k < 4; ++k) {
    int status = 0;
    IOOPENCONSOLE(IOUNITS.LUNIT[k], status);
    if (status != 0) {
      // Without a console unit no line can be read or shown: said once on standard error, and
      // the host ends the program.
      if (!saidBefore) {
        // The error_code overload does not throw when the current folder cannot be read; the name
        // is then empty.
        std::error_code ec;
        const std::string folder = std::filesystem::current_path(ec).string();
        std::fprintf(stderr,
                     "+++CANNOT MAKE A CONSOLE FILE (CONtmp1 TO CONtmp9) IN THE FOLDER %s: "
                     "%s; THE PROGRAM ENDS+++\n",
                     folder.c_str(), consoleFileCause().c_str());
        std::fflush(stderr);
      }
      g_consoleMissing = true;
      OLINE(1) = "ERROR IN OPENING FILE IN SETLU; ERROR NR=" + fmtI(status, 6);
      IOLINES(3, 1);
      return;
    }
  }
}

bool consoleFilesMissing() { return g_consoleMissing; }

// Tries CONtmp1 to CONtmp9 until one opens and leaves the last failure in status. For a unit
// already open status is not written, so the caller must set it to 0 beforehand.
void IOOPENCONSOLE(int unit, int& status) {
  if (fioIsOpen(unit)) return;
  char name[] = "CONtmp1";
  for (char digit = '1'; digit <= '9'; ++digit) {
    name[6] = digit;
    status = 0;
    status = fioOpen(unit, name, "unknown", FileForm::Formatted);
    if (status == 0) return;
  }
}

// Fills exactly length characters, blank-padded and without a terminating NUL; at least 7 are
// needed.
void getconsolename(char* name, int length) {
  for (int i = 0; i < length; ++i) name[i] = ' ';
  if (length > 6) {
    padCopy(name, 7, "CONtmpX");
  } else {
    std::fputs(" getconsolename failed -- passed string too small\n", stdout);
  }
}

// Names of 3 to 6 characters must be a beginning of CONtmpX, such as CON. Longer ones are judged
// by the six characters before the last, so a path may precede them: in dir/CONtmp3 (11
// characters) the six from offset 4 are CONtmp.
LOGICAL LFCONSOLENAME(std::string_view name) {
  name = trimRight(name);
  std::size_t len = name.size();
  if (len < 3) return LFALSE;
  if (len <= 6)
    return LF(name == std::string_view("CONtmpX").substr(0, len) ||
              name == std::string_view("contmpx").substr(0, len));
  std::string_view six = name.substr(len - 7, 6);
  return LF(six == "CONtmp" || six == "contmp");
}

LOGICAL LFCONSOLEUNIT(int unit) {
  if (!fioIsOpen(unit)) return LFALSE;
  return LFCONSOLENAME(fioNameView(unit));
}

LOGICAL LFOUTCONSOLE() { return LFCONSOLEUNIT(IOUNITS.LUNIT[3]); }

void IOCLOSECONSOLE(int /*unit*/) {}

// Acts on the console units themselves, not on LUNIT, so channels switched to other files are left
// alone.
void IODELCONSOLE() {
  fioClose(IOUNITS.LUCONIN, true);
  fioClose(IOUNITS.LUCONOUT, true);
}

// The console may be shared and never counts as in use. defunit names the channel, echo or log
// that is asking by its default unit, and that one is left out of the test: with defunit 2,
// MESSAGES does not block its own current unit. Echo, log and LTEMPUSED units count only while
// their flag is on.
LOGICAL LFUNITINUSE(int defunit, int unit) {
  if (isTrue(LFCONSOLEUNIT(unit))) return LFALSE;
  const IoUnits& u = IOUNITS;
  if (unit == u.LUNIT[0]) return LTRUE;
  for (int ch = 1; ch < 4; ++ch)  // MESSAGES, ERROR, OUTPUT
    if (unit == u.LUNIT[ch] && defunit != u.LUDEFAULT[ch]) return LTRUE;
  for (int e = 0; e < 4; ++e)  // echoes of INPUT .. OUTPUT
    if (unit == u.LUNIT[7 + e] && isTrue(u.LECHO[e]) && defunit != u.LUDEFAULT[4 + e])
      return LTRUE;
  if (unit == u.LUNIT[11] && isTrue(u.LLOG) && defunit != u.LUDEFAULT[8]) return LTRUE;
  for (int k = 0; k < 5; ++k)
    if (unit == u.LUNIT[12 + k] && isTrue(u.LTEMPUSED[k])) return LTRUE;
  return LFALSE;
}

// Line writers.

void IOWRITELINE(int cls, int unit, std::string_view line, int width) {
  // Static buffer, so the codes are overwritten by the next call.
  static int codes[LINELEN];
  std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string_view text = trimRight(line.substr(0, w < line.size() ? w : line.size()));
  bool console = isTrue(LFCONSOLEUNIT(unit)) && isTrue(LFGUIMODE());
  if (text.empty()) {
    // A blank line is sent as one blank, so the GUI receives a length of 1 rather than 0.
    if (console) {
      codes[0] = ' ';
      SHOWGUICONSOLELINE(codes, 1);
    } else {
      fioWriteLine(unit, " ");
    }
    return;
  }
  if (console) {
    int n = static_cast<int>(text.size() < LINELEN ? text.size() : LINELEN);
    for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(text[i]);
    if (cls == 3)
      SHOWGUICONSOLEERROR(codes, n);
    else
      SHOWGUICONSOLELINE(codes, n);
    return;
  }
  if (isTrue(LFDEVICEUNIT(unit)))
    fioWriteLine(unit, " " + std::string(text));
  else
    fioWriteLine(unit, text);
}

// Compares only the beginning of the name, in upper case: LPT1.TXT also counts as a device.
LOGICAL LFDEVICEUNIT(int unit) {
  if (!fioIsOpen(unit)) return LFALSE;
  std::string_view name = fioNameView(unit);
  for (std::string_view d : {"AUX", "PRN", "COM1", "COM2", "LPT1", "LPT2", "LPT3"})
    if (name.substr(0, d.size()) == d) return LTRUE;
  return LFALSE;
}

// Directory prefixes.

namespace {

char separator() { return GETGUIPLATFORM() == 1 ? '\\' : '/'; }

// The stored length decides where the prefix ends, cut to FILENAMELEN; a code outside 1 to 5 or a
// length below 1 means no prefix.
std::string_view prefixOf(int code) {
  if (code < 1 || code > 5) return {};
  int len = IOSETTINGS.LPREFIX[code - 1];
  if (len < 1) return {};
  std::size_t n = static_cast<std::size_t>(len) < FILENAMELEN ? static_cast<std::size_t>(len)
                                                               : FILENAMELEN;
  return IOSETTINGS.PREFIX[code - 1].view().substr(0, n);
}

}  // namespace

// A name with a drive letter or a leading slash stays as it is. Otherwise prefix data and name
// a.txt become data/a.txt, or data\a.txt where the separator is a backslash. When the result
// exceeds 256 characters the name is left unchanged and LFALSE returned.
LOGICAL IOPREFIXNAME(int code) {
  FileNameText& name = LINEBUF.FILENAME;
  if (name[1] == ':' || name[0] == '/') return LTRUE;
  std::string_view prefix = prefixOf(code);
  if (prefix.empty()) return LTRUE;
  char sep = separator();
  char last = prefix.back();
  std::string joined(prefix);
  if (last != sep && last != ':') joined += sep;
  joined += name.trimmed();
  if (joined.size() > FILENAMELEN) {
    OLINE(1) = "+++FILE NAME TOO LONG+++";
    IOLINES(3, 1);
    return LFALSE;
  }
  name = joined;
  return LTRUE;
}

// The separator is returned even when there is no prefix and outlength is 0. out needs room for
// 257 codes: a full prefix of 256 and the separator added after it.
char IOPREFIXNAMEGUI(int* out, int code, int& outlength) {
  char sep = separator();
  std::string_view prefix = prefixOf(code);
  outlength = 0;
  if (prefix.empty()) return sep;
  if (prefix == "..") {
    out[0] = '.';
    out[1] = '.';
    out[2] = sep;
    outlength = 3;
    return sep;
  }
  int n = static_cast<int>(prefix.size());
  for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(prefix[i]);
  outlength = n;
  char last = prefix.back();
  if (last != sep && last != ':') out[outlength++] = sep;
  return sep;
}

}  // namespace core
