#include "core/shell/iochan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {
namespace {

constexpr int kSlots = 17;

bool validSlot(int slot) { return slot >= 1 && slot <= kSlots; }
std::int32_t& slotUnit(int slot) { return IOUNITS.LUNIT[slot - 1]; }

// Characters [from, from + count) of a name blank-padded to 256 characters.
std::string piece(const FileNameText& name, std::size_t from, std::size_t count) {
  return std::string(name.view().substr(from, count));
}

// A name too long for one message line: pieces of 70, 80, 80 and 26 characters.
void namePieces(const FileNameText& name, LineText* lines) {
  lines[0] = piece(name, 0, 70);
  lines[1] = piece(name, 70, 80);
  lines[2] = piece(name, 150, 80);
  lines[3] = piece(name, 230, 26) + "+++";
}

void cannotCloseUnit(int unit) {
  writeLines(3, {"+++CANNOT CLOSE UNIT " + fmtI(unit, 3) +
                     " WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++",
                 ""});
}

void attachedElsewhere(const FileNameText& target, int unit) {
  const std::string last =
      "CANNOT BE ATTACHED TO MORE THAN ONE UNIT PLEASE ENTER UNIT AS " + fmtI(unit, 3) + "+++";
  if (target.lenTrim() <= 65)
    writeLines(3, {"+++FILE " + piece(target, 0, 65), last});
  else
    writeLines(3, {"+++FILE " + piece(target, 0, 70), piece(target, 70, 80),
                   piece(target, 150, 80), piece(target, 230, 26), last});
}

void appendError(const FileNameText& target) {
  constexpr std::string_view text = "+++ERROR IN APPENDING TO FILE: ";
  constexpr std::string_view nul = "+++ECHO IS BEING SENT TO THE NUL DEVICE+++";
  if (target.lenTrim() <= 40) {
    writeLines(3, {std::string(text) + piece(target, 0, 40) + "+++", nul});
    return;
  }
  LineText lines[4];
  namePieces(target, lines);
  writeLines(3, {text, lines[0].view(), lines[1].view(), lines[2].view(), lines[3].view(), nul});
}

// Same file named again: the shorter of the two names is the trailing part of the longer one,
// and in the longer one that part starts a path component.
bool sameFile(std::string_view full, std::string_view given) {
  full = trimRight(full);
  given = trimRight(given);
  const std::size_t k = full.size() < given.size() ? full.size() : given.size();
  if (k < 1) return false;
  if (full.substr(full.size() - k) != given.substr(given.size() - k)) return false;
  std::string_view longer = full.size() >= given.size() ? full : given;
  if (longer.size() == k) return true;
  const char before = longer[longer.size() - k - 1];
  return before == '/' || before == '\\';
}

// The regular file's last line has no line end.
bool lastLineOpen(std::string_view path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), ec)) return false;
  std::ifstream in(std::string(path), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(-1, std::ios::end);
  char c = '\n';
  in.get(c);
  return c != '\n';
}

// The channel, echo or LOG whose default unit is defunit.
std::string_view channelName(int defunit) {
  static constexpr std::string_view names[9] = {
      "INPUT",      "MESSAGES",      "ERROR",      "OUTPUT", "INPUT ECHO",
      "MESSAGES ECHO", "ERROR ECHO", "OUTPUT ECHO", "LOG"};
  for (int k = 0; k < 9; ++k)
    if (IOUNITS.LUDEFAULT[k] == defunit) return names[k];
  return "CHANNEL";
}

// The target file does not open: named, with the channel it was meant for.
void openingError(std::string_view path, int defunit) {
  writeFileNameError("+++ERROR IN OPENING FILE ", path);
  writeLines(3, {"   FOR " + std::string(channelName(defunit)) + "; NOTHING IS ATTACHED+++"});
}

// Closes a channel's file. A close that fails (the file took not all of its text: a full disk,
// say) is said with the file's name and cause; the unit is closed all the same, so the channel
// can move on.
void closeChannelFile(int unit) {
  const std::string name(fioNameView(unit));
  if (fioClose(unit) == 0) return;
  writeFileNameError("+++ERROR IN CLOSING FILE: ", name);
  std::string cause = fioLastCause();
  for (char& c : cause) c = CHUPPER(c);
  if (!cause.empty()) writeLines(3, {"   " + cause + "; ITS TEXT IS INCOMPLETE+++"});
}

bool characterDevice(std::string_view path) {
  struct stat info;
  return ::stat(std::string(path).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Closes the channel's previous file on mark when it differs from unit: false when mark is not
// open or is used by something else.
bool closeOtherMark(int defunit, int mark) {
  if (!fioIsOpen(mark) || isTrue(LFUNITINUSE(defunit, mark))) return false;
  if (isTrue(LFCONSOLEUNIT(mark)))
    IOCLOSECONSOLE(mark);
  else
    closeChannelFile(mark);
  return true;
}

// Closes the file on unit itself (the channel's previous file on the same unit).
bool closeOwnUnit(int unit) {
  if (fioIsOpen(unit) && !isTrue(LFCONSOLEUNIT(unit))) closeChannelFile(unit);
  return true;
}

// An append that cannot be made: the channel goes to the null device.
LOGICAL appendFailed(int unit, const FileNameText& target) {
  appendError(target);
  if (fioIsOpen(unit) && !isTrue(LFCONSOLEUNIT(unit)) && fioClose(unit) != 0) {
    writeFileNameError("+++ERROR IN CLOSING FILE: ", target.view());
    return LFALSE;
  }
  fioOpen(unit, "NUL", "UNKNOWN", FileForm::Formatted);
  return LTRUE;
}

}  // namespace

void writeFileNameError(std::string_view text, std::string_view name) {
  const FileNameText padded(name);
  if (padded.lenTrim() <= 45) {
    writeLines(3, {std::string(text) + piece(padded, 0, 45) + "+++"});
    return;
  }
  LineText lines[4];
  namePieces(padded, lines);
  writeLines(3, {text, lines[0].view(), lines[1].view(), lines[2].view(), lines[3].view()});
}

void IOSETCHANUNIT(LOGICAL newUnit, int& mark, int& unit, int slot) {
  if (!validSlot(slot)) return;
  mark = slotUnit(slot);
  if (isTrue(newUnit))
    slotUnit(slot) = unit;
  else
    unit = slotUnit(slot);
}

void IOCONSOLETARGET(std::string_view name, LOGICAL& newUnit, int& unit) {
  if (!isTrue(LFCONSOLENAME(name))) return;
  newUnit = LTRUE;
  unit = IOUNITS.LUCONOUT;
}

void IOCHANDEFUNIT(LOGICAL& newUnit, int defunit, int& mark, int& unit, int slot) {
  if (!validSlot(slot)) return;
  IOSETCHANUNIT(newUnit, mark, unit, slot);
  if (isTrue(newUnit) || !isTrue(LFCONSOLEUNIT(mark))) return;
  newUnit = LTRUE;
  unit = defunit;
  mark = slotUnit(slot);
  slotUnit(slot) = defunit;
}

LOGICAL IOATTACHFILE(LOGICAL append, int nameToken, int defunit, int mark, int unit,
                     int prefixCode) {
  FileNameText& name = LINEBUF.FILENAME;
  TOKENFILENAME(nameToken - 1);
  if (PARSERSTATE.FNAMELEN == 0) return LFALSE;
  const FileNameText given = name;

  if (mark == unit && fioIsOpen(unit) && sameFile(fioNameView(unit), given.view())) return LTRUE;

  // Device and console names; any other name gets the directory prefix.
  if ((name[0] == 'P' && name[1] == 'R' && name[2] == '1') ||
      (name[0] == 'p' && name[1] == 'r' && name[2] == '1'))
    name.put(0, "PRN ");  // the printer, named in either case
  else if (name.view().substr(0, 3) == "NUL" || name.view().substr(0, 3) == "nul")
    name.put(0, "NUL ");
  const std::string_view first4 = name.view().substr(0, 4);
  const bool console = isTrue(LFCONSOLENAME(name.view()));
  if (console) return LTRUE;  // the unit was set to the console output unit
  const bool device = first4 == "PRN " || first4 == "LPT1" || first4 == "NUL " || first4 == "    ";
  if (!device && !isTrue(IOPREFIXNAME(prefixCode))) return LFALSE;
  const FileNameText target = name;
  const std::string_view path = target.trimmed();

  const int openOn = fioUnitOf(path);

  if (openOn == 0) {
    if (isTrue(LFUNITINUSE(defunit, unit))) {
      cannotCloseUnit(unit);
      return LFALSE;
    }
    if (!device && fioIsFolder(path)) {
      writeFileNameError("+++NOT A REGULAR FILE: ", path);
      writeLines(3, {"   FOR " + std::string(channelName(defunit)) + "; NOTHING IS ATTACHED+++"});
      return LFALSE;
    }
    bool appendOld = false;
    // A device of the system (/dev/null, a terminal) is opened as it is: nothing to replace.
    if (!device && fioExists(path) && !characterDevice(path)) {
      if (isTrue(append)) {
        appendOld = true;
      } else {
        if (!isTrue(IOSETTINGS.LOVERWRITE)) {
          writeLines(2, {"FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO"});
          if (!isTrue(LFYES())) return LFALSE;
        }
        int status = 0;
        DELETEFILE(unit, FILE_TEXT, status);
        if (status != 0) return LFALSE;
      }
    }
    const bool closed = mark == unit ? closeOwnUnit(unit) : closeOtherMark(defunit, mark);
    if (!closed) {
      writeFileNameError("+++ERROR IN CLOSING FILE: ", path);
      return LFALSE;
    }
    if (appendOld) {
      // Written at the end of the file as it is; a last line without a line end gets one first.
      if (::access(std::string(path).c_str(), W_OK) != 0) return appendFailed(unit, target);
      const bool ends = lastLineOpen(path);
      int rc = fioOpen(unit, path, "OLD", FileForm::Formatted, true);
      if (rc == 0 && ends) rc = fioWriteLine(unit, "");
      if (rc != 0) return appendFailed(unit, target);
      return LTRUE;
    }
    if (fioOpen(unit, path, device ? "OLD" : "UNKNOWN", FileForm::Formatted) != 0) {
      openingError(path, defunit);
      return LFALSE;
    }
    return LTRUE;
  }

  if (openOn == unit) {
    if (mark == unit) return LTRUE;  // the channel's own file
    if (isTrue(LFUNITINUSE(defunit, mark)) || !fioIsOpen(mark)) return LFALSE;
    if (!isTrue(LFCONSOLEUNIT(mark))) closeChannelFile(mark);
    return LTRUE;
  }

  if (!device) {
    attachedElsewhere(target, openOn);
    return LFALSE;
  }
  // A device open on another unit: it is opened on this unit as well.
  if (!isTrue(LFCONSOLEUNIT(unit)) && isTrue(LFUNITINUSE(defunit, unit))) {
    cannotCloseUnit(unit);
    return LFALSE;
  }
  if (mark == unit) {
    closeOwnUnit(unit);
  } else if (!closeOtherMark(defunit, mark)) {
    return LFALSE;
  }
  if (fioOpen(unit, path, "OLD", FileForm::Formatted) != 0) {
    openingError(path, defunit);
    return LFALSE;
  }
  return LTRUE;
}

}  // namespace core
