#include "core/shell/lines.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/linewords.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_state.h"
#include "core/shell/switch.h"
#include "core/shell/units.h"

namespace core {

namespace detail::lines {
bool g_held = false;        // holdLine handed back the line in g_heldLine
bool g_lineTyped = false;   // the last line read came from a person at a keyboard
bool g_fileEnded = false;   // the last read met the end of a command file
bool g_inQuestion = false;  // a question's answer is being read
}  // namespace detail::lines

namespace {

constexpr int kWidth = 78;         // columns of a line that reach a unit
int g_readLength = LINELEN;        // handed to READGUIALINE, which sets the line's length
bool g_lineCut = false;            // the last line read was longer than LINELEN
char g_errorText[ERRORTEXTLEN];    // lines of one error batch, for the "Error" box

// Units by slot of IOUNITS.LUNIT (1-based slots).
int unitOf(int slot) { return IOUNITS.LUNIT[slot - 1]; }

void blankMessages() {
  for (auto& line : LINEBUF.OLINE) line.blank();
}

void put(int cls, int unit, const LineText& line) { IOWRITELINE(cls, unit, line.view(), kWidth); }

// A channel's own lines: while its unit is not open (a file being attached to it failed to open,
// or a question about it is asked) they reach the console rather than nothing.
void putChannel(int cls, int unit, const LineText& line) {
  put(cls, fioIsOpen(unit) ? unit : IOUNITS.LUCONOUT, line);
}

// Slots of the units that carry channel text to files, and their names in messages.
struct TextSlot {
  int slot;
  int echo;  // index of the echo flag, -1 for a channel, 4 for the LOG
  std::string_view name;
};
constexpr TextSlot kTextSlots[] = {
    {2, -1, "MESSAGES"},     {3, -1, "ERROR"},       {4, -1, "OUTPUT"},
    {8, 0, "INPUT ECHO"},    {9, 1, "MESSAGES ECHO"}, {10, 2, "ERROR ECHO"},
    {11, 3, "OUTPUT ECHO"},  {12, 4, "LOG"}};

// Openings of channel files whose failed write has been reported (one report per file).
// Written and read by failureReported.
int g_reportedFailures[16];
int g_reportedCount = 0;

bool failureReported(int serial) {
  for (int k = 0; k < g_reportedCount; ++k)
    if (g_reportedFailures[k] == serial) return true;
  if (g_reportedCount < static_cast<int>(std::size(g_reportedFailures)))
    g_reportedFailures[g_reportedCount++] = serial;
  else
    g_reportedFailures[g_reportedCount - 1] = serial;
  return false;
}

// Puts the text of every file a channel, an echo or the LOG writes on disk, so that what a
// command wrote is there while the program waits for the next one (and when it is ended by a
// signal then). A file that no longer takes text is reported once, with its channel, on the
// console when it is the ERROR channel's own file.
void flushChannelFiles() {
  const IoUnits& u = IOUNITS;
  for (const TextSlot& t : kTextSlots) {
    const int unit = u.LUNIT[t.slot - 1];
    if (t.echo >= 0 && t.echo < 4 && !isTrue(u.LECHO[t.echo])) continue;
    if (t.echo == 4 && !isTrue(u.LLOG)) continue;
    if (!fioIsOpen(unit) || isTrue(LFCONSOLEUNIT(unit)) || fioFlush(unit) == 0) continue;
    if (failureReported(fioOpenSerial(unit))) continue;
    std::string cause = fioLastCause();
    if (cause.empty()) cause = "WRITE FAILED";
    for (char& c : cause) c = CHUPPER(c);
    const std::string text = "+++" + std::string(t.name) + ": ERROR IN WRITING FILE ";
    const std::string name(fioNameView(unit));
    const std::string tail = "   " + cause + "; ITS TEXT IS LOST+++";
    if (unit == u.LUNIT[2] || !fioIsOpen(u.LUNIT[2])) {
      IOWRITELINE(3, u.LUCONOUT, text + name, kWidth);
      IOWRITELINE(3, u.LUCONOUT, tail, kWidth);
    } else if (text.size() + name.size() <= kWidth) {
      writeLines(3, {text + name, tail});
    } else {
      writeLines(3, {text, std::string_view(name).substr(0, kWidth), tail});
    }
  }
}

int clampCount(int count) { return count < 0 ? 0 : count > 8 ? 8 : count; }

// Channel lines of class 2, 3 or 4: channel unit, echo, error box.
void writeBatch(int cls, int channel, int count) {
  IoUnits& u = IOUNITS;
  const bool replay = isTrue(LFGUIREPLAY());
  if (channel == 2) {
    if (isTrue(u.LCHANON[0]) && !replay) {
      for (int k = 1; k <= count; ++k) {
        putChannel(cls, unitOf(2), OLINE(k));
        if (isTrue(u.LECHO[1])) put(cls, unitOf(9), OLINE(k));
      }
    }
  } else if (channel == 3) {
    if (isTrue(u.LCHANON[1])) {
      COUNTGUIERROR();
      const bool box = isTrue(LFGUIERRORBOX());
      if (box) std::memset(g_errorText, ' ', sizeof g_errorText);
      for (int k = 1; k <= count; ++k) {
        putChannel(cls, unitOf(3), OLINE(k));
        if (isTrue(u.LECHO[2])) put(cls, unitOf(10), OLINE(k));
        if (box) APPENDTEXTLINE(g_errorText, OLINE(k).view(), ERRORTEXTLEN, LINELEN);
      }
      if (box) {
        std::string_view text(g_errorText, ERRORTEXTLEN);
        SHOWGUIERROR(text.substr(0, lenTrim(text)));
      }
    }
  } else {
    if (isTrue(u.LCHANON[2])) {
      for (int k = 1; k <= count; ++k) {
        putChannel(cls, unitOf(4), OLINE(k));
        if (isTrue(u.LECHO[3])) put(cls, unitOf(11), OLINE(k));
      }
    }
  }
  if (isTrue(u.LLOG) && !(channel == 2 && replay))
    for (int k = 1; k <= count; ++k) put(cls, unitOf(12), OLINE(k));
  blankMessages();
}

// The command file ended (or was given up): the reader finds "RET" and input returns one
// nesting level. The notice reaches the console; it is an error line (counted by the GUI) when
// the file ended inside a module, where a command was left unfinished, and not at the main
// menu's or the SWITCH menu's read of a command.
void endOfInput(bool notice) {
  blankMessages();
  detail::lines::g_fileEnded = true;
  // A question's read says itself that its answer is missing.
  if (notice && !isTrue(LFGUIEXIT()) && !detail::lines::g_inQuestion) {
    constexpr std::string_view kNotice[2] = {
        " +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++",
        "  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++"};
    if (!isTrue(LFMAINWAITS()) && !switchMenuReads())
      writeLines(3, {kNotice[0], kNotice[1]});
    else
      for (std::string_view line : kNotice) IOWRITELINE(2, IOUNITS.LUCONOUT, line, kWidth);
  }
  LINEBUF.LINE = "RET";
  SWITCHCONSOLE();
}

}  // namespace

bool LINECUT() { return g_lineCut; }

namespace {

using detail::lines::g_held;
using detail::lines::g_lineTyped;
LineText g_heldLine;

// A line whose first 80 columns open a comment ('*' or ';' where a word would begin, as the
// tokenizer reads it) or hold the COMM command loses only words that are not read: it is taken
// cut. A '*' or ';' inside a word opens nothing.
bool cutIsComment() {
  const std::string_view line = LINEBUF.LINE.view();
  if (commentColumn(line) > 0) return true;
  const int first = firstWordColumn(line);
  if (first == 0) return false;
  const std::string_view word = line.substr(static_cast<std::size_t>(first - 1), 4);
  if (word.size() < 4) return false;
  for (std::size_t k = 0; k < 4; ++k)
    if (CHUPPER(word[k]) != "COMM"[k]) return false;
  return true;
}

// What the echo and the LOG record of a line read: every column a line may have, so a recorded
// session replays the values read; a line refused for its length as typed, so the replay refuses
// it too. Where its columns past 80 are not known (the console hands over 80) a mark past
// column 80 stands for them.
std::string recordOf(std::string_view beyondText, int beyond) {
  std::string text(OLINE(1).view().substr(0, LINELEN));
  if (beyond <= 0 || cutIsComment()) return text;
  text.resize(LINELEN, ' ');
  if (beyondText.find_first_not_of(" \t\r") != std::string_view::npos)
    text += beyondText;
  else
    text += " +++REFUSED: TEXT RAN TO COLUMN " + std::to_string(beyond) + "+++";
  return text;
}

// One line into LINEBUF.LINE, echoed; false at the end of the input. A line with text past
// column LINELEN is refused: cut, it would be taken with other values than were written.
bool readOneLine(int& beyond) {
  IoUnits& u = IOUNITS;
  flushChannelFiles();
  g_readLength = LINELEN;
  g_lineCut = false;
  beyond = 0;
  detail::lines::g_fileEnded = false;
  if (g_held) {
    g_held = false;
    LINEBUF.LINE = g_heldLine;
    return true;
  }
  const int unit = unitOf(1);
  const bool console = isTrue(LFCONSOLENAME(fioNameView(unit)));
  g_lineTyped = false;
  std::string_view beyondText;
  if (console) {
    switchChainRestart();
    READGUIALINE(LINEBUF.LINE, g_readLength);
    g_lineTyped = isTrue(LFGUILINETYPED());
    g_lineCut = g_readLength > static_cast<int>(LINELEN);
    if (g_lineCut) beyond = g_readLength;
  } else if (int rc = fioReadLine(unit, LINEBUF.LINE); rc != 0) {
    // A line that is not text (a binary file) ends the file with its own message; the end of
    // the file and a file that cannot be read any further end it with the notice.
    if (rc == FIO_ERR_TEXT)
      writeLines(3, {"+++LINE " + std::to_string(fioLineNumber(unit)) +
                     " OF THE COMMAND FILE IS NOT TEXT; THE FILE IS NOT READ FURTHER+++"});
    endOfInput(rc != FIO_ERR_TEXT);
    return false;
  } else {
    g_lineCut = fioLineCut(unit);
    beyond = fioLineCutColumn(unit);
    beyondText = fioLineBeyond(unit);
  }
  // A tab (numbers pasted from a spreadsheet) separates words as a blank does.
  for (std::size_t k = 0; k < LINELEN; ++k)
    if (LINEBUF.LINE[k] == '\t') LINEBUF.LINE[k] = ' ';
  OLINE(1) = LINEBUF.LINE.view();
  if (!isTrue(LFGUIREPLAY())) {
    if (console) put(1, unitOf(2), OLINE(1));
    if (isTrue(u.LECHO[0]) || isTrue(u.LLOG)) {
      const std::string record = recordOf(beyondText, beyond);
      const auto copy = [&record](int unit) {
        IOWRITELINE(1, unit, record, static_cast<int>(record.size()));
      };
      if (isTrue(u.LECHO[0])) copy(unitOf(8));
      if (isTrue(u.LLOG)) copy(unitOf(12));
    }
  }
  blankMessages();
  return true;
}

}  // namespace

void READALINE() {
  int beyond = 0;
  while (readOneLine(beyond) && beyond > 0 && !cutIsComment()) {
    writeLines(3, {"+++LINE REFUSED: TEXT RUNS TO COLUMN " + std::to_string(beyond) +
                       "; A LINE HOLDS " + std::to_string(LINELEN) + " COLUMNS+++",
                   "   SPLIT IT OR WRITE ITS NUMBERS SHORTER; IT IS NOT READ"});
  }
}

void holdLine() {
  g_held = true;
  g_heldLine = LINEBUF.LINE;
}

bool lineTyped() { return g_lineTyped; }
bool lineEndedFile() { return detail::lines::g_fileEnded; }
void readingAnswer(bool on) { detail::lines::g_inQuestion = on; }

void IOLINES(int cls, int count) {
  if (cls == 3) noteLayerError();
  if (cls == 2 || cls == 3 || cls == 4)
    writeBatch(cls, cls, clampCount(count));
  else
    READALINE();
}

void PAGEPAUSE() {}

namespace {

template <typename Lines>
void putLines(int cls, const Lines& lines) {
  int n = 0;
  for (std::string_view line : lines) {
    if (n == 8) break;
    OLINE(++n) = line;
  }
  IOLINES(cls, n);
}

}  // namespace

void writeLines(int cls, std::initializer_list<std::string_view> lines) { putLines(cls, lines); }

void writeLines(int cls, const std::vector<std::string>& lines) { putLines(cls, lines); }

}  // namespace core
