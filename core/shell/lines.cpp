#include "core/shell/lines.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/mainloop.h"
#include "core/shell/switch.h"
#include "core/shell/units.h"

namespace core {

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

int clampCount(int count) { return count < 0 ? 0 : count > 8 ? 8 : count; }

// Channel lines of class 2, 3 or 4: channel unit, echo, error box.
void writeBatch(int cls, int channel, int count) {
  IoUnits& u = IOUNITS;
  const bool replay = isTrue(LFGUIREPLAY());
  if (channel == 2) {
    if (isTrue(u.LCHANON[0]) && !replay) {
      for (int k = 1; k <= count; ++k) {
        put(cls, unitOf(2), OLINE(k));
        if (isTrue(u.LECHO[1])) put(cls, unitOf(9), OLINE(k));
      }
    }
  } else if (channel == 3) {
    if (isTrue(u.LCHANON[1])) {
      COUNTGUIERROR();
      const bool box = isTrue(LFGUIERRORBOX());
      if (box) std::memset(g_errorText, ' ', sizeof g_errorText);
      for (int k = 1; k <= count; ++k) {
        put(cls, unitOf(3), OLINE(k));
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
        put(cls, unitOf(4), OLINE(k));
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
  if (notice && !isTrue(LFGUIEXIT())) {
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

void READALINE() {
  IoUnits& u = IOUNITS;
  g_readLength = LINELEN;
  g_lineCut = false;
  const int unit = unitOf(1);
  const bool console = isTrue(LFCONSOLENAME(fioNameView(unit)));
  if (console) {
    READGUIALINE(LINEBUF.LINE, g_readLength);
    g_lineCut = g_readLength > static_cast<int>(LINELEN);
  } else if (int rc = fioReadLine(unit, LINEBUF.LINE); rc != 0) {
    // A line that is not text (a binary file) ends the file with its own message; the end of
    // the file and a file that cannot be read any further end it with the notice.
    if (rc == FIO_ERR_TEXT)
      writeLines(3, {"+++LINE " + std::to_string(fioLineNumber(unit)) +
                     " OF THE COMMAND FILE IS NOT TEXT; THE FILE IS NOT READ FURTHER+++"});
    endOfInput(rc != FIO_ERR_TEXT);
    return;
  } else {
    g_lineCut = fioLineCut(unit);
  }
  OLINE(1) = LINEBUF.LINE.view();
  if (!isTrue(LFGUIREPLAY())) {
    if (console) put(1, unitOf(2), OLINE(1));
    if (isTrue(u.LECHO[0])) put(1, unitOf(8), OLINE(1));
    if (isTrue(u.LLOG)) put(1, unitOf(12), OLINE(1));
  }
  blankMessages();
}

void IOLINES(int cls, int count) {
  if (cls == 2 || cls == 3 || cls == 4)
    writeBatch(cls, cls, clampCount(count));
  else
    READALINE();
}

void PAGEPAUSE() {}

void writeLines(int cls, std::initializer_list<std::string_view> lines) {
  int n = 0;
  for (std::string_view line : lines) {
    if (n == 8) break;
    OLINE(++n) = line;
  }
  IOLINES(cls, n);
}

}  // namespace core
