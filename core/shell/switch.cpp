#include "core/shell/switch.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "core/aquifer/aqinput.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/iochan.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {

constinit SwitchState SWITCHSTATE;

namespace {

using namespace keywords::switchmenu;

// Written by the SWITCH menu around its read of a command; read by switchMenuReads.
bool g_menuReads = false;

constexpr MenuSpec kMenu{"switch#", "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++",
                         "+++ILLEGAL COMMAND IN SWITCH+++", kTable};

// Slots of IOUNITS.LUNIT (1-based).
constexpr int kInputSlot = 1;
constexpr int kInputEchoSlot = 8;
constexpr int kLogSlot = 12;

// What follows an input switch: return to the caller, or go on in the SWITCH menu.
enum class Next { Return, Menu };

SwitchState& S() { return SWITCHSTATE; }
IoUnits& U() { return IOUNITS; }
std::int32_t& slotUnit(int slot) { return IOUNITS.LUNIT[slot - 1]; }

void clearFlags() {
  PARSERSTATE.LMISSING = LFALSE;
  PARSERSTATE.LILLEGAL = LFALSE;
  PARSERSTATE.LENDLINE = LFALSE;
}

// The GUI's own load command: typed on the console while the GUI loads a project. A SWIT line
// read from the project file itself names its file on the line.
bool loadingProject() {
  return isTrue(LFGUILOADING()) && !isTrue(S().SWNESTED) &&
         isTrue(LFCONSOLEUNIT(slotUnit(kInputSlot)));
}

void consoleNameIntoBuffer() {
  getconsolename(LINEBUF.FILENAME.data(), static_cast<int>(FILENAMELEN));
}

// The file named by the command, or by the GUI while it loads a project.
void nameStep() {
  if (loadingProject())
    GETGUILOADPATH();
  else
    TOKENFILENAME(2);
}

bool beginsWithNul(const FileNameText& name) {
  std::string_view first = name.view().substr(0, 3);
  return first == "NUL" || first == "nul";
}

std::string piece(const FileNameText& name, std::size_t from, std::size_t count) {
  return std::string(name.view().substr(from, count));
}

void banner() {
  std::string first = "\\\\\\  ROUTINE SWITCH";
  first.resize(62, ' ');
  first += "       ///";
  writeLines(2, {first, "<INPUT/OUTPUT/MESSAGES/ERROR>(FN)[LU]",
                 "<INPUT/OUTPUT/MESSAGES/ERROR ECHO ON/OFF/APPEND>(FN)[LU]",
                 "<LOG>(<ON>/<OFF>,FN)[LU]<LU><HELP><RETURN><END>",
                 "<OVERWRITEFILES>(<ON>/<OFF>)<CALL>(FILENAME)<BACK>",
                 "<PREFIX>[<INPUT>/<OUTPUT>/<READ>/<SAVE>/<HELP>][PREFIX]"});
}

void fileDoesNotExist(const FileNameText& name) {
  constexpr std::string_view last = "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME";
  if (name.lenTrim() <= 70)
    writeLines(2, {"FILE " + piece(name, 0, 70), last});
  else
    writeLines(2, {"FILE " + piece(name, 0, 70), piece(name, 70, 80), piece(name, 150, 80),
                   piece(name, 230, 26), last});
}

// Input from files: every line read is shown on the console (unless an input echo file is
// open), and MESSAGES on the console is off.
Next enterFileInput() {
  SwitchState& s = S();
  IoUnits& u = U();
  std::int32_t& echo = slotUnit(kInputEchoSlot);
  if (!fioIsOpen(echo)) {
    s.SWSAVEDECHO = echo;
    echo = u.LUCONOUT;
    int status = 0;
    IOOPENCONSOLE(echo, status);
    if (status == 0) u.LECHO[0] = LTRUE;
    s.SWAUTOECHO = LTRUE;
  }
  if (isTrue(LFCONSOLEUNIT(slotUnit(2)))) u.LCHANON[0] = LFALSE;
  return isTrue(s.SWRETURN) ? Next::Return : Next::Menu;
}

Next leaveFileInput() {
  SwitchState& s = S();
  IoUnits& u = U();
  if (isTrue(s.SWAUTOECHO)) {
    std::int32_t& echo = slotUnit(kInputEchoSlot);
    if (!isTrue(LFCONSOLEUNIT(echo))) fioClose(echo);
    echo = s.SWSAVEDECHO;
    u.LECHO[0] = LFALSE;
    s.SWAUTOECHO = LFALSE;
  }
  u.LCHANON[0] = LTRUE;
  return isTrue(s.SWRETURN) ? Next::Return : Next::Menu;
}

// Closes every command file of the nesting and puts input back on the outermost unit.
Next abandonNesting() {
  SwitchState& s = S();
  IoUnits& u = U();
  int top = u.NESTLEVEL - 1;
  if (top > MAXNESTLEVEL) top = MAXNESTLEVEL;
  for (int k = top; k >= 1; --k) {
    const int unit = u.LUNEST[k - 1];
    if (!isTrue(LFCONSOLEUNIT(unit))) fioClose(unit);
  }
  u.NESTLEVEL = 1;
  slotUnit(kInputSlot) = u.LUNEST[0];
  int status = 0;
  IOOPENCONSOLE(slotUnit(kInputSlot), status);
  s.SWNESTED = LFALSE;  // input is back at level 1
  s.SWRETURN = LTRUE;
  return leaveFileInput();
}

// The command files input was switched to at each nesting level since the console last gave a
// line: a plain switch to one of those of its level would read the same lines again without end
// (files that switch to each other), so it is refused. A CALL to a file read before is taken:
// the level ends with the file.
struct ChainEntry {
  dev_t device;
  ino_t inode;
  int level;
};
constexpr int kChainLength = 64;  // a longer chain forgets its first files
ChainEntry g_chain[kChainLength];
int g_chainCount = 0;
int g_chainNext = 0;  // the slot the next entry takes

// The files of levels above LEVEL are forgotten (their level has ended).
void forgetLevelsAbove(int level) {
  int kept = 0;
  ChainEntry left[kChainLength];
  for (int k = 0; k < g_chainCount; ++k) {
    const ChainEntry& e = g_chain[(g_chainNext - g_chainCount + k + kChainLength) % kChainLength];
    if (e.level <= level) left[kept++] = e;
  }
  std::copy(left, left + kept, g_chain);
  g_chainCount = kept;
  g_chainNext = kept % kChainLength;
}

// The file is in the chain of LEVEL; false when it cannot be told.
bool inChain(const struct stat& info, int level) {
  for (int k = 0; k < g_chainCount; ++k) {
    const ChainEntry& e = g_chain[k];
    if (e.level == level && e.device == info.st_dev && e.inode == info.st_ino) return true;
  }
  return false;
}

void addToChain(const struct stat& info, int level) {
  g_chain[g_chainNext] = {info.st_dev, info.st_ino, level};
  g_chainNext = (g_chainNext + 1) % kChainLength;
  g_chainCount = std::min(g_chainCount + 1, kChainLength);
}

// The unit holds a command file of the input: the input unit before this switch or one of the
// levels of the nesting.
bool readAsInput(int unit, int input) {
  if (unit == 0) return false;
  if (unit == input) return true;
  const IoUnits& u = U();
  const int levels = u.NESTLEVEL > MAXNESTLEVEL ? MAXNESTLEVEL : u.NESTLEVEL;
  for (int k = 0; k < levels; ++k)
    if (u.NESTLEVEL > 1 && u.LUNEST[k] == unit) return true;
  return false;
}

// Points INPUT at the file (or console) named in the file-name buffer.
Next inputSwitch() {
  SwitchState& s = S();
  IoUnits& u = U();
  s.SWNAME = LINEBUF.FILENAME;
  const bool console = isTrue(LFCONSOLENAME(s.SWNAME.view()));
  bool exists = true;
  if (console) {
    if (!isTrue(s.SWNEWUNIT) && u.LUCONIN != s.SWUNIT) {
      s.SWNEWUNIT = LTRUE;
      s.SWUNIT = u.LUCONIN;
    }
  } else {
    if (!loadingProject()) {
      if (!isTrue(IOPREFIXNAME(PREFIX_INPUT))) return Next::Menu;
      s.SWNAME = LINEBUF.FILENAME;
    }
    exists = fioExists(s.SWNAME.trimmed());
    if (!isTrue(s.SWNEWUNIT) && exists && slotUnit(kInputSlot) == u.LUCONIN) {
      s.SWNEWUNIT = LTRUE;
      s.SWUNIT = u.LUDEFAULT[0];
    }
  }
  IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, kInputSlot);

  const bool nested = isTrue(s.SWNESTED);
  if (!exists) {
    slotUnit(kInputSlot) = s.SWMARK;  // input stays where it was
    if (nested)
      writeLines(3, {"+++FILE DOES NOT EXIST+++"});
    else
      fileDoesNotExist(s.SWNAME);
    return Next::Menu;
  }
  // Refused, with input where it was: what may block or never end, and a file that is read as
  // input now (it would read itself again and again).
  if (!console) {
    const std::string_view name = s.SWNAME.trimmed();
    const char* refusal = nullptr;
    if (!fioIsNullDevice(name) && !fioIsRegular(name))
      refusal = "+++NOT A REGULAR FILE: ";
    else if (readAsInput(fioUnitOf(name), s.SWMARK))
      refusal = "+++ALREADY READ AS INPUT: ";
    struct stat info {};
    const bool known = !fioIsNullDevice(name) && ::stat(std::string(name).c_str(), &info) == 0;
    const int level = nested ? u.NESTLEVEL + 1 : u.NESTLEVEL;
    if (refusal == nullptr && known && !nested && inChain(info, level))
      refusal = "+++COMMAND FILES SWITCH IN A CYCLE; NOT READ AGAIN: ";
    if (refusal != nullptr) {
      slotUnit(kInputSlot) = s.SWMARK;
      writeFileNameError(refusal, name);
      return Next::Menu;
    }
    if (known) {
      if (nested) forgetLevelsAbove(u.NESTLEVEL);  // a new level begins
      addToChain(info, level);
    }
  }

  if (!nested || console) {
    if (fioIsOpen(s.SWMARK)) {
      if (isTrue(LFCONSOLEUNIT(s.SWMARK))) {
        IOCLOSECONSOLE(s.SWMARK);
      } else if (fioClose(s.SWMARK) != 0) {
        writeFileNameError("+++ERROR IN CLOSING FILE: ", s.SWNAME.view());
        return Next::Menu;
      }
    }
    if (console) {
      int status = 0;
      IOOPENCONSOLE(s.SWUNIT, status);
      if (status != 0) {
        writeFileNameError("+++ERROR IN OPENING FILE:", s.SWNAME.view());
        return Next::Menu;
      }
      return leaveFileInput();
    }
    if (fioOpen(s.SWUNIT, s.SWNAME.trimmed(), "OLD", FileForm::Formatted) != 0) {
      writeFileNameError("+++ERROR IN OPENING FILE:", s.SWNAME.view());
      if (fioIsOpen(s.SWMARK)) slotUnit(kInputSlot) = s.SWMARK;  // the console stays the input
      return Next::Menu;
    }
    AQINPUTNEWFILE();
    return enterFileInput();
  }

  // CALL: a new nesting level; the outer file stays open at its current line.
  if (u.NESTLEVEL == 1) u.LUNEST[0] = s.SWMARK;
  ++u.NESTLEVEL;
  if (u.NESTLEVEL > MAXNESTLEVEL) {
    writeLines(3, {"+++YOU HAVE REACHED THE MAX.LEVEL OF NESTING; NO FURTHER FILES READ+++"});
    return abandonNesting();
  }
  slotUnit(kInputSlot) = u.LUNEST[u.NESTLEVEL - 1];
  if (fioOpen(slotUnit(kInputSlot), s.SWNAME.trimmed(), "OLD", FileForm::Formatted) != 0) {
    writeFileNameError("+++ERROR IN OPENING FILE:", s.SWNAME.view());
    return abandonNesting();
  }
  return enterFileInput();
}

// Input to the console at level 1.
Next backToConsole() {
  SwitchState& s = S();
  s.SWNEWUNIT = LFALSE;
  IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, kInputSlot);
  s.SWNESTED = LFALSE;
  consoleNameIntoBuffer();
  return inputSwitch();
}

enum class Up { FileEnd, End, Back };

// Input one nesting level up (end of a file, END, BACK).
Next returnOneLevel(Up how) {
  SwitchState& s = S();
  IoUnits& u = U();
  const int level = u.NESTLEVEL;
  if (level <= 1) {
    if (how != Up::Back) return inputSwitch();  // the console name is in the buffer
    if (!isTrue(LFCONSOLEUNIT(u.LUNEST[0]))) fioClose(u.LUNEST[0]);
    writeLines(3, {"+++YOU ARE DOWN TO THE LOWEST LEVEL OF NESTING; NO ACTION TAKEN+++"});
    backToConsole();
    return Next::Menu;
  }
  const int n = level > MAXNESTLEVEL ? MAXNESTLEVEL : level;
  if (fioClose(u.LUNEST[n - 1]) != 0) {
    writeFileNameError("+++ERROR IN CLOSING FILE: ", s.SWNAME.view());
    return Next::Menu;
  }
  u.NESTLEVEL = n - 1;
  slotUnit(kInputSlot) = u.LUNEST[n - 2];
  if (u.NESTLEVEL == 1 && isTrue(LFCONSOLEUNIT(slotUnit(kInputSlot)))) return backToConsole();
  return Next::Menu;  // the outer file goes on after its CALL line
}

// The unit parameter at token index. False when the command must stop.
bool readUnitParameter(int index) {
  SwitchState& s = S();
  if (!tokenPresent(index)) {
    s.SWNEWUNIT = LFALSE;
    return true;
  }
  s.SWNEWUNIT = LTRUE;
  const std::int32_t unit = TOKENINT(index);
  if (paramFlagsSet()) return false;
  const IoUnits& u = U();
  const int reserved[8] = {u.LUNIT[4],  u.LUNIT[5],  u.LUNIT[6],  u.LUNIT[12],
                           u.LUNIT[13], u.LUNIT[14], u.LUNIT[15], u.LUNIT[16]};
  for (int r : reserved) {
    if (unit != r) continue;
    std::string list = "+++LOGICAL UNITS ";
    for (int k = 0; k < 8; ++k) list += (k ? "," : "") + fmtI(reserved[k], 3);
    writeLines(3, {list, "ARE RESERVED, PLEASE ENTER ALTERNATIVE+++"});
    return false;
  }
  s.SWUNIT = unit;
  return true;
}

// MESS, ERRO, OUTP with a file name (channel 2, 3 or 4).
void channelCommand(int channel) {
  SwitchState& s = S();
  IoUnits& u = U();
  TOKENFILENAME(2);
  if (PARSERSTATE.FNAMELEN == 0) return;
  const bool nul = beginsWithNul(LINEBUF.FILENAME);
  u.LCHANON[channel - 2] = LF(!nul);
  if (nul) return;  // the channel stays on its unit and writes nothing
  const int defunit = u.LUDEFAULT[channel - 1];
  s.SWSAVED = slotUnit(channel);
  IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, channel);
  IOCONSOLETARGET(LINEBUF.FILENAME.view(), s.SWNEWUNIT, s.SWUNIT);
  IOCHANDEFUNIT(s.SWNEWUNIT, defunit, s.SWMARK, s.SWUNIT, channel);
  if (!isTrue(IOATTACHFILE(LFALSE, 3, defunit, s.SWMARK, s.SWUNIT, PREFIX_OUTPUT)))
    slotUnit(channel) = s.SWSAVED;
}

// The echo of channel 1 to 4: ON, APP or OFF.
void echoCommand(int channel, int word) {
  SwitchState& s = S();
  IoUnits& u = U();
  const int slot = kInputEchoSlot + channel - 1;
  const int defunit = u.LUDEFAULT[4 + channel - 1];
  const bool off = word == OFF;
  if (!off) {
    TOKENFILENAME(4);
    if (PARSERSTATE.FNAMELEN == 0) return;
    if (channel != 1) {
      const bool nul = beginsWithNul(LINEBUF.FILENAME);
      u.LCHANON[channel - 2] = LF(!nul);
      if (nul) return;
    }
  }
  u.LECHO[channel - 1] = LFALSE;
  s.SWSAVED = slotUnit(slot);
  if (channel != 1) IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, slot);
  if (!off) {
    IOCONSOLETARGET(LINEBUF.FILENAME.view(), s.SWNEWUNIT, s.SWUNIT);
    IOCHANDEFUNIT(s.SWNEWUNIT, defunit, s.SWMARK, s.SWUNIT, slot);
    const int prefix = channel == 1 ? PREFIX_INPUT : PREFIX_OUTPUT;
    if (isTrue(IOATTACHFILE(s.SWAPPEND, 5, defunit, s.SWMARK, s.SWUNIT, prefix)))
      u.LECHO[channel - 1] = LTRUE;
    else
      slotUnit(slot) = s.SWSAVED;
    return;
  }
  IOCHANDEFUNIT(s.SWNEWUNIT, defunit, s.SWMARK, s.SWUNIT, slot);
  if (!isTrue(LFUNITINUSE(defunit, s.SWMARK)) && fioIsOpen(s.SWSAVED)) {
    if (isTrue(LFCONSOLEUNIT(s.SWMARK)))
      IOCLOSECONSOLE(s.SWMARK);
    else if (fioClose(s.SWMARK) != 0)
      writeFileNameError("+++ERROR IN CLOSING FILE: ", s.SWNAME.view());
  }
}

void logCommand() {
  SwitchState& s = S();
  IoUnits& u = U();
  int word = 0;
  KWMATCH(kSwitchWords, 2, word);
  if (paramFlagsSet()) return;
  const bool named = tokenPresent(3);
  if (!named) s.SWLOGNAME = "log.txt";
  if (!readUnitParameter(4)) return;
  if (word == ON) u.LLOG = LTRUE;
  if (word == OFF) u.LLOG = LFALSE;
  const int defunit = u.LUDEFAULT[8];
  if (isTrue(u.LLOG)) {
    u.LLOG = LFALSE;
    s.SWSAVED = slotUnit(kLogSlot);
    IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, kLogSlot);
    if (named) {
      if (isTrue(IOATTACHFILE(LFALSE, 4, defunit, s.SWMARK, s.SWUNIT, PREFIX_OUTPUT)))
        u.LLOG = LTRUE;
      else
        slotUnit(kLogSlot) = s.SWSAVED;
      return;
    }
    LINEBUF.FILENAME = s.SWLOGNAME;
    int status = 0;
    DELETEFILE(s.SWUNIT, FILE_TEXT, status);
    if (status != 0) return;
    if (fioOpen(s.SWUNIT, s.SWLOGNAME.trimmed(), "UNKNOWN", FileForm::Formatted) != 0) {
      writeFileNameError("+++ERROR IN OPENING FILE:", s.SWLOGNAME.view());
      return;
    }
    u.LLOG = LTRUE;
    return;
  }
  s.SWMARK = slotUnit(kLogSlot);
  if (isTrue(LFUNITINUSE(defunit, s.SWMARK)) || !fioIsOpen(s.SWMARK)) return;
  if (isTrue(LFCONSOLEUNIT(s.SWMARK)))
    IOCLOSECONSOLE(s.SWMARK);
  else if (fioClose(s.SWMARK) != 0)
    writeFileNameError("+++ERROR IN CLOSING FILE: ", s.SWNAME.view());
}

void listPrefixes() {
  static constexpr std::string_view labels[5] = {"INPUT  PREFIX: ", "OUTPUT PREFIX: ",
                                                 "READ   PREFIX: ", "SAVE   PREFIX: ",
                                                 "HELP   PREFIX: "};
  const IoSettings& io = IOSETTINGS;
  bool allShort = true;
  for (const FileNameText& p : io.PREFIX) allShort = allShort && p.lenTrim() < 56;
  if (allShort) {
    std::string lines[5];
    for (int k = 0; k < 5; ++k) lines[k] = std::string(labels[k]) + piece(io.PREFIX[k], 0, 55);
    writeLines(2, {lines[0], lines[1], lines[2], lines[3], lines[4]});
    return;
  }
  for (int k = 0; k < 5; ++k) {
    const FileNameText& p = io.PREFIX[k];
    writeLines(2, {labels[k], piece(p, 0, 70), piece(p, 70, 80), piece(p, 150, 80),
                   piece(p, 230, 26)});
  }
}

void prefixCommand() {
  if (!tokenPresent(2)) {
    listPrefixes();
    return;
  }
  int word = 0;
  KWMATCH(kSecondWords, 2, word);
  if (paramFlagsSet()) return;  // not a prefix name: nothing changes
  if (word == ECHO) {
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  IoSettings& io = IOSETTINGS;
  const int k = word - (ECHO + 1);  // 0..4, the channels after ECHO
  if (!tokenPresent(3)) {
    io.PREFIX[k].blank();
    io.LPREFIX[k] = 0;
    return;
  }
  TOKENFILENAME(3);
  if (paramFlagsSet()) return;
  io.PREFIX[k] = LINEBUF.FILENAME;
  io.LPREFIX[k] = PARSERSTATE.FNAMELEN;
}

// Label and unit, then the file the unit is open on.
void unitLine(std::string_view label, int unit) {
  const FileNameText name(fioNameView(unit));
  const std::string head = std::string(label) + fmtI(unit, 4);
  if (name.lenTrim() <= 32)
    writeLines(2, {head + " FILE= " + piece(name, 0, 32)});
  else
    writeLines(2, {head, " FILE= " + piece(name, 0, 70), piece(name, 70, 80),
                   piece(name, 150, 80), piece(name, 230, 26)});
}

void listUnits() {
  static constexpr std::string_view channels[4] = {
      "INPUT             ON LU ", "MESSAGES          ON LU ", "ERROR MESS.       ON LU ",
      "OUTPUT            ON LU "};
  static constexpr std::string_view echoOff[4] = {
      "INPUT ECHO DEFAULT   LU ", "MESSAGE ECHO DEFAULT LU ", "ERROR ECHO DEFAULT   LU ",
      "OUTPUT ECHO DEFAULT  LU "};
  static constexpr std::string_view echoOn[4] = {
      "INPUT ECHO        ON LU ", "MESSAGE ECHO      ON LU ", "ERROR ECHO        ON LU ",
      "OUTPUT ECHO       ON LU "};
  const IoUnits& u = U();
  for (int ch = 0; ch < 4; ++ch) unitLine(channels[ch], u.LUNIT[ch]);
  for (int e = 0; e < 4; ++e) {
    const int unit = u.LUNIT[7 + e];
    if (isTrue(u.LECHO[e]))
      unitLine(echoOn[e], unit);
    else
      writeLines(2, {std::string(echoOff[e]) + fmtI(unit, 4)});
  }
  if (isTrue(u.LLOG))
    unitLine("LOGGING           ON LU ", u.LUNIT[11]);
  else
    writeLines(2, {"LOGGING DEFAULT      LU " + fmtI(u.LUNIT[11], 4)});
  for (int k = 0; k < NTEMPUNITS; ++k)
    if (isTrue(u.LTEMPUSED[k])) writeLines(2, {"LU FOR TEMPORARY USE   " + fmtI(u.LUNIT[12 + k], 4)});
}

// Runs one menu command; false when SWITCH returns to its caller.
bool runCommand(int code) {
  SwitchState& s = S();
  switch (code) {
    case PREF: prefixCommand(); return true;
    case LU: listUnits(); return true;
    case LOG: logCommand(); return true;
    default: break;
  }
  const bool channel = code >= INPU && code <= OUTP;
  int word = 0;
  bool echo = false;
  int unitIndex = 3;
  if (channel) {
    int second = 0;
    KWMATCH(kSecondWords, 2, second);
    if (!paramFlagsSet()) {
      echo = true;
      unitIndex = 5;
      KWMATCH(kSwitchWords, 3, word);
      if (paramFlagsSet()) return true;  // reported by the next pass
      s.SWAPPEND = LF(word == APP);
    }
    clearFlags();
  }
  if (!readUnitParameter(unitIndex)) return true;

  switch (code) {
    case INPU:
      if (echo) {
        echoCommand(1, word);
        return true;
      }
      nameStep();
      if (paramFlagsSet()) return true;
      return inputSwitch() == Next::Menu;
    case MESS:
    case ERRO:
    case OUTP:
      if (echo)
        echoCommand(code, word);
      else
        channelCommand(code);
      return true;
    case HELP:
      LINEBUF.FILENAME = HELP_SWITCH;
      SHOWTEXTFILE(1);
      return true;
    case END:
      consoleNameIntoBuffer();
      s.SWRETURN = LTRUE;
      return returnOneLevel(Up::End) == Next::Menu;
    case CALL:
      s.SWNESTED = LTRUE;
      s.SWRETURN = LTRUE;
      nameStep();
      if (paramFlagsSet()) return true;
      return inputSwitch() == Next::Menu;
    case BACK: return returnOneLevel(Up::Back) == Next::Menu;
    case OVER: {
      int over = 0;
      KWMATCH(kSwitchWords, 2, over);
      if (paramFlagsSet()) return true;
      if (over == ON) IOSETTINGS.LOVERWRITE = LTRUE;
      else if (over == OFF) IOSETTINGS.LOVERWRITE = LFALSE;
      else PARSERSTATE.LILLEGAL = LTRUE;
      return true;
    }
    case RETU: return false;
    default: return true;  // Y
  }
}

void menu() {
  SwitchState& s = S();
  for (;;) {
    s.SWAPPEND = LFALSE;
    s.SWNESTED = LFALSE;
    menuStart(kMenu);
    s.SWRETURN = LFALSE;
    banner();
    g_menuReads = true;
    const int code = menuRead(kTable);
    g_menuReads = false;
    if (code == 0) continue;
    if (!runCommand(code)) return;
  }
}

}  // namespace

void SWITCH() {
  SwitchState& s = S();
  if (!tokenPresent(2)) {
    PARSERSTATE.LMISSING = LFALSE;
    PARSERSTATE.LILLEGAL = LFALSE;
    menu();
    return;
  }
  s.SWRETURN = LTRUE;
  s.SWNEWUNIT = LFALSE;
  nameStep();
  if (paramFlagsSet() || inputSwitch() == Next::Menu) menu();
}

void SWITCHINPUT(std::string_view name) {
  SwitchState& s = S();
  if (!fioExists(trimRight(name))) return;
  // Refused without the SWITCH menu, which would then read the console.
  if (!fioIsNullDevice(trimRight(name)) && !fioIsRegular(name)) {
    writeFileNameError("+++NOT A REGULAR FILE: ", trimRight(name));
    return;
  }
  s.SWNEWUNIT = LFALSE;
  IOSETCHANUNIT(s.SWNEWUNIT, s.SWMARK, s.SWUNIT, kInputSlot);
  LINEBUF.FILENAME = name;
  if (inputSwitch() == Next::Menu) menu();
}

void SWITCHCONSOLE() {
  SwitchState& s = S();
  const LineText line = LINEBUF.LINE;  // "RET" for the reader that met the end of its file
  consoleNameIntoBuffer();
  s.SWRETURN = LTRUE;
  s.SWNEWUNIT = LFALSE;
  if (returnOneLevel(Up::FileEnd) == Next::Menu) menu();
  LINEBUF.LINE = line;
}

bool switchMenuReads() { return g_menuReads; }

void switchChainRestart() {
  g_chainCount = 0;
  g_chainNext = 0;
}

int commandFileLine() {
  const int unit = slotUnit(kInputSlot);
  return isTrue(LFCONSOLEUNIT(unit)) ? 0 : fioLineNumber(unit);
}

int commandFileSerial() {
  const int unit = slotUnit(kInputSlot);
  return isTrue(LFCONSOLEUNIT(unit)) ? 0 : fioOpenSerial(unit);
}

std::string_view pathFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string projectLoadCommand(std::string_view path) {
  if (path.size() <= 72) return "switch " + std::string(path);
  return "switch [long path placeholder] " + std::string(pathFileName(path));
}

}  // namespace core
