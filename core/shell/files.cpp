/*
 * Creates, opens, closes and deletes files on numbered units, and prints text files line by line.
 * The name travels in the shared buffer LINEBUF.FILENAME: a prompt fills it, IOPREFIXNAME may
 * extend it, and the later checks and the open call read it again. Creation comes in two steps,
 * CRFILEDIR or CRFILENAMEDIR first and FINISHFILE after the writer is done. Temporary units come
 * from a pool in IOUNITS, kept as a count and a set of flags that must agree.
 */
#include "core/shell/files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/iochan.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {
namespace {

// Flag k of LTEMPUSED belongs to LUNIT[12 + k], so the five temporary units sit at indexes 12 to
// 16.
constexpr int kFirstTempSlot = 12;  // LUNIT index of temporary unit 1

std::string_view fileName() { return LINEBUF.FILENAME.trimmed(); }

// Columns from..to (1-based) of the blank-padded file-name buffer.
std::string nameCols(std::size_t from, std::size_t to) {
  // The end is inclusive: columns 71 to 150 start at offset 70 and give 80 characters.
  return std::string(LINEBUF.FILENAME.view().substr(from - 1, to - from + 1));
}

// A file called just R or RET, in either case, cannot be entered at a prompt, because the answer
// is taken as giving up.
bool isAbortAnswer(std::string_view token) {
  return token == "R" || token == "r" || equalNoCase(token, "RET");
}

bool validKind(int kind) { return kind == FILE_BINARY || kind == FILE_TEXT; }
// Any kind other than FILE_BINARY comes out as Formatted, so callers check validKind first.
FileForm formOf(int kind) { return kind == FILE_BINARY ? FileForm::Unformatted : FileForm::Formatted; }

enum class Asker { Create, Open };

// Takes the name typed at the prompt into FILENAME. False with status -10 when the user gave up.
bool askName(Asker who, int& status) {
  for (;;) {
    // A bad answer is reported here, on the pass after it was typed. Callers clear the flags
    // before the first prompt, which therefore appears without an error line.
    if (paramFlagsSet()) {
      writeLines(3, {who == Asker::Create ? "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++"
                                          : "+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++"});
      clearParamFlags();
    }
    writeLines(2, {who == Asker::Create ? "<FILENAME><R>{to abort}"
                                        : "PLEASE ENTER FILENAME; <R> TO ABORT"});
    IOLINES(1, 1);
    TOKENIZE();
    TOKENFILENAME(1);
    // Tested ahead of the flags, so the user can give up even if reading the answer as a file name
    // raised one.
    if (isAbortAnswer(tokenText(1))) {
      clearParamFlags();
      status = FILE_ABORTED;
      return false;
    }
    if (who == Asker::Create && tokenPresent(2)) TOKENINT(2);  // read and not used
    if (!paramFlagsSet()) return true;
  }
}

// True when FILENAME already begins with the prefix of code as IOPREFIXNAME joins it.
bool carriesPrefix(int code) {
  if (code < 1 || code > 5) return false;
  int len = IOSETTINGS.LPREFIX[code - 1];
  // The prefix must have at least one character, since joined.back() below is undefined on an
  // empty string.
  if (len < 1) return false;
  std::string_view prefix =
      IOSETTINGS.PREFIX[code - 1].view().substr(0, std::min<std::size_t>(len, FILENAMELEN));
  std::string joined(prefix);
  char sep = GETGUIPLATFORM() == 1 ? '\\' : '/';
  // The separator keeps a mere common beginning from counting: with prefix "out" the name
  // "out/a.dat" matches "out/", but "output.dat" does not.
  if (joined.back() != sep && joined.back() != ':') joined += sep;
  return fileName().substr(0, joined.size()) == joined;
}

// Opens the file named in FILENAME on unit for writing; it replaces an earlier file when closed.
void createFile(int unit, int kind, int& status) {
  // Success returns without touching status, so the caller must have set it to 0.
  switch (fioOpenReplace(unit, fileName(), formOf(kind))) {
    case 0: return;
    case FIO_ERR_IN_USE:
      writeLines(3, {"+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"});
      status = FILE_DELETE_FAILED;
      return;
    case FIO_ERR_NOT_REGULAR:
      writeFileNameError("+++NOT A REGULAR FILE: ", fileName());
      status = FILE_CREATE_FAILED;
      return;
    default:
      writeLines(3, {"+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++"});
      status = FILE_CREATE_FAILED;
  }
}

// Replaces (or creates) the file named in FILENAME on unit.
void replaceFile(int unit, int kind, int& status) {
  // An existing file reaches this point from CRFILEDIR with its kind still unchecked, and so does
  // any name from CRFILENAMEDIR.
  if (!validKind(kind)) {
    writeLines(3, {"+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++"});
    status = FILE_BAD_KIND;
    return;
  }
  createFile(unit, kind, status);
}

// Asks whether the existing file may be replaced.
bool confirmReplace() {
  if (fileName().size() <= 70) {
    writeLines(2, {"FILE " + nameCols(1, 70),
                   "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO"});
  } else {
    // The 256 columns are split into pieces of 70, 80, 80 and 26; the first is shorter to leave
    // room for "FILE ".
    writeLines(2, {"FILE " + nameCols(1, 70), nameCols(71, 150), nameCols(151, 230),
                   nameCols(231, 256) + "ALREADY EXISTS;",
                   "DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO"});
  }
  return isTrue(LFYES());
}

void reportMissing() {
  if (fileName().size() <= 70) {
    writeLines(3, {"FILE " + nameCols(1, 70), "DOES NOT EXIST; PLEASE ENTER NEW NAME"});
  } else {
    writeLines(2, {"FILE " + nameCols(1, 70), nameCols(71, 150), nameCols(151, 230),
                   nameCols(231, 256) + "DOES NOT EXIST; PLEASE ENTER NEW NAME"});
  }
}

void openExisting(int unit, int kind, int& status, int prefix) {
  status = 0;
  clearParamFlags();
  // Leaves the loop when a file opens, the user gives up or the kind is unsupported; a new name
  // could not cure the last. Other failures prompt again.
  for (;;) {
    if (!askName(Asker::Open, status)) return;

    int st = 0;
    bool named = true;  // false when the prefixed name does not fit
    if (kind == FILE_BINARY && refuseConsoleName(fileName())) {
      continue;  // no binary file is read from the console
    } else if (validKind(kind)) {
      // When the prefixed name does not fit, st stays 0. That is why both tests after the open
      // also look at named: the attempt counts neither as opened nor as a missing file, and the
      // prompt returns.
      named = isTrue(IOPREFIXNAME(prefix));
      // A name that does not exist passes this test on purpose and goes on to fioOpen, whose
      // failure leads to the request for a new name.
      if (named && fioExists(fileName()) && !fioIsNullDevice(fileName()) &&
          !fioIsRegular(fileName())) {
        writeFileNameError("+++NOT A REGULAR FILE: ", fileName());
        continue;
      }
      if (named) st = fioOpen(unit, fileName(), "OLD", formOf(kind));
    } else {
      writeLines(3, {"+++ FILE TYPE NOT SUPPORTED FOR OPENING FILE +++", ""});
      status = FILE_BAD_KIND;
      return;
    }
    if (named && st == 0) {
      status = FILE_OK;
      return;
    }
    if (named) reportMissing();
  }
}

// Looks for the file part of FILENAME in its directory in any case of letters; on a match
// FILENAME takes the name as it is on disk.
void findAnyCase() {
  namespace fs = std::filesystem;
  std::string full(fileName());
  std::size_t slash = full.rfind('/');
  // The directory part keeps its slash, so it can be joined to the match directly:
  // "help/Intro.txt" splits into "help/" and "Intro.txt". Only the second part is compared without
  // regard to case.
  std::string dirPart = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
  if (base.empty()) return;
  std::error_code ec;
  fs::directory_iterator it(dirPart.empty() ? fs::path(".") : fs::path(dirPart), ec);
  // A directory that cannot be read leaves FILENAME as it was, and the caller then reports the
  // file as not on line.
  if (ec) return;
  std::string found;
  for (const fs::directory_entry& e : it) {
    std::string name = e.path().filename().string();
    if (!equalNoCase(name, base) || !e.is_regular_file(ec)) continue;
    // Directory order is unspecified, so among several matches the smallest name wins and the
    // choice is repeatable: "README" is taken before "Readme", as capitals sort first in ASCII.
    if (found.empty() || name < found) found = name;
  }
  if (!found.empty()) LINEBUF.FILENAME = dirPart + found;
}

}  // namespace

bool refuseConsoleName(std::string_view name) {
  if (!isTrue(LFCONSOLENAME(name))) return false;
  writeFileNameError("+++RESERVED NAME (CONSOLE): ", trimRight(name));
  return true;
}

void CRFILEDIR(int unit, int kind, int& status, int prefix) {
  status = 0;
  clearParamFlags();
  // Only a no to the replacement question brings the prompt back; each other outcome returns.
  for (;;) {
    if (!askName(Asker::Create, status)) return;
    // The prefix goes on first, so the console test sees the full name. When prefixing fails, the
    // console test is skipped.
    if (!isTrue(IOPREFIXNAME(prefix)) || refuseConsoleName(fileName())) {
      status = FILE_CREATE_FAILED;
      return;
    }
    if (fioIsFolder(fileName())) {  // nothing to ask about: a folder is not replaced
      writeFileNameError("+++NOT A REGULAR FILE: ", fileName());
      status = FILE_CREATE_FAILED;
      return;
    }
    if (!fioExists(fileName())) {
      if (!validKind(kind)) {
        writeLines(3, {"+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++"});
        status = FILE_BAD_KIND;
        return;
      }
      createFile(unit, kind, status);
      return;
    }
    // With LOVERWRITE on, the question is not asked at all.
    if (isTrue(IOSETTINGS.LOVERWRITE) || confirmReplace()) {
      replaceFile(unit, kind, status);
      return;
    }
  }
}

void CRFILENAMEDIR(int unit, int kind, int& status, int prefix) {
  status = 0;
  // A name that already carries the prefix is left alone; otherwise "out/a.dat" with prefix "out"
  // would become "out/out/a.dat".
  if ((!carriesPrefix(prefix) && !isTrue(IOPREFIXNAME(prefix))) ||
      refuseConsoleName(fileName())) {
    status = FILE_CREATE_FAILED;
    return;
  }
  replaceFile(unit, kind, status);
}

bool FINISHFILE(int unit, int status) {
  // With nothing to close here, the result rests on the writer's status alone.
  if (!fioIsOpen(unit) || isTrue(LFCONSOLEUNIT(unit))) return status == 0;
  // Fetched before the close, while the unit still has its file. FILENAME may have moved on to
  // another file by now, and then the unit's own name is used for the message.
  const std::string name = fioUnitOf(fileName()) == unit ? std::string(fileName()) : fioName(unit);
  // A nonzero writer status asks for the file to be discarded instead of kept.
  const int closed = fioClose(unit, status != 0);
  if (status == 0 && closed == 0) return true;
  std::string cause = fioLastCause();
  if (cause.empty()) cause = "WRITE FAILED";
  for (char& c : cause) c = CHUPPER(c);
  const std::string tail = "   " + cause + "; THE FILE IS NOT WRITTEN+++";
  const std::string head = "+++ERROR IN WRITING FILE: ";
  if (name.size() + head.size() <= LINELEN) {
    writeLines(3, {head + name, tail});
  } else {
    const std::string_view n(name);
    // The bounds test is needed because substr throws when the start lies past the end. For a name
    // of 100 characters cut(80) gives the last 20, and cut(160) and cut(240) give empty lines.
    auto cut = [&](std::size_t from) { return from < n.size() ? n.substr(from, LINELEN) : ""; };
    writeLines(3, {head, cut(0), cut(80), cut(160), cut(240), tail});
  }
  return false;
}

void OPFILUDIR(int unit, int kind, int& status, int prefix) {
  openExisting(unit, kind, status, prefix);
}

void DELETEFILE(int unit, int kind, int& status) {
  if (!validKind(kind)) {
    status = FILE_BAD_KIND;
    return;
  }
  // Deletion works by opening the file on unit and then closing it with the delete flag set.
  if (fioOpen(unit, fileName(), "UNKNOWN", formOf(kind)) != 0) {
    writeLines(3, {"+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"});
    status = FILE_DELETE_FAILED;
    return;
  }
  status = fioClose(unit, true);
  if (status != 0) writeFileNameError("+++ERROR IN DELETING FILE: ", fileName());
}

int GETTEMPUNIT(int /*kind*/, int& status) {
  IoUnits& u = IOUNITS;
  status = 0;
  if (u.NTEMPUSED >= NTEMPUNITS) {
    writeLines(3, {"+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++"});
    status = FILE_ABORTED;
    return 0;
  }
  // Counting the new loan first bounds the search: with n units lent before, the first n + 1 flags
  // must include a free one. If slots 0 and 2 are lent, the count goes from 2 to 3 and the loop
  // finds slot 1, which is LUNIT[13].
  ++u.NTEMPUSED;
  for (int k = 0; k < u.NTEMPUSED; ++k) {
    if (isTrue(u.LTEMPUSED[k])) continue;
    u.LTEMPUSED[k] = LTRUE;
    return u.LUNIT[kFirstTempSlot + k];
  }
  // Reached only when the count and the flags disagree, which no retry could settle.
  writeLines(3, {"+++ERROR IN CREATING TEMPORARY UNIT+++"});
  DUMPMODELANDSTOP("+++ERROR IN CREATING TEMPORARY UNIT+++");
}

void FREETEMPUNIT(int unit, int mode, int& status) {
  IoUnits& u = IOUNITS;
  int k = 0;
  while (k < NTEMPUNITS && u.LUNIT[kFirstTempSlot + k] != unit) ++k;
  if (k == NTEMPUNITS) {
    status = FILE_NOT_TEMP;
    return;
  }
  // A unit that was not lent leaves the count alone, so the count and the flags stay in step.
  if (isTrue(u.LTEMPUSED[k]) && u.NTEMPUSED > 0) --u.NTEMPUSED;
  // The slot goes back to the pool before the unit is examined, so it is free again even when the
  // status reports that the unit was not open or that its close failed.
  u.LTEMPUSED[k] = LFALSE;
  status = 0;
  if (!fioIsOpen(unit)) {
    status = FILE_NOT_OPEN;
    return;
  }
  if (mode == 1 || mode == 2) status = fioClose(unit, mode == 2);
}

void SHOWTEXTFILE(int mode) {
  if (mode == 1) {
    if (!isTrue(IOPREFIXNAME(PREFIX_HELP))) return;
    // The exact name has priority; the search in any case of letters is only a fallback.
    if (!fioExists(fileName())) findAnyCase();
  }
  if (!fioExists(fileName())) {
    if (fileName().size() <= 60) {
      writeLines(2, {"FILE " + nameCols(1, 60) + " NOT ON LINE"});
    } else {
      writeLines(2, {"FILE " + nameCols(1, 70), nameCols(71, 150), nameCols(151, 230),
                     nameCols(231, 256) + " NOT ON LINE"});
    }
    return;
  }
  if (!fioIsNullDevice(fileName()) && !fioIsRegular(fileName())) {
    writeFileNameError("+++NOT A REGULAR FILE: ", fileName());
    return;
  }
  // The destructor closes the file and returns the unit on each return below, including the one
  // after a failed open.
  TempUnit temp(FILE_TEXT);
  // No message is needed here, as GETTEMPUNIT has already written one.
  if (!temp.ok()) return;
  if (fioOpen(temp.unit(), fileName(), "OLD", FileForm::Formatted) != 0) {
    writeLines(2, {"ERROR OCCURRED IN OPENING FILE"});
    return;
  }
  LineText line;
  int rc = 0;
  // Any nonzero result ends the loop, but only FIO_ERR_TEXT is reported afterwards. The lines
  // before the bad one have been shown by then.
  while ((rc = fioReadLine(temp.unit(), line)) == 0) {
    OLINE(1) = line;
    IOLINES(2, 1);
  }
  if (rc == FIO_ERR_TEXT)
    writeLines(3, {"+++LINE " + std::to_string(fioLineNumber(temp.unit())) +
                   " IS NOT TEXT; THE FILE IS NOT SHOWN FURTHER+++"});
}

}  // namespace core
