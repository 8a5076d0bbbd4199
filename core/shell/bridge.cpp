/*
 * Passes the core's requests to the host through one shared table of callbacks and turns the
 * answers into the core's types. Text crosses as integer codes, one per character, and logicals
 * cross as 1 or 0. Routines that use the table test an entry before calling it, so they also work
 * with a host that fills in only part of it; until setGuiCallbacks runs, every entry is empty.
 * DUMPMODELANDSTOP is the way out on a fatal error and ends the process once its callback returns.
 * The comparisons by printed form stand apart and do not touch the table.
 */
#include "core/shell/bridge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {
namespace {

// Written by the host (setGuiCallbacks); read by every bridge routine.
GuiCallbacks g_callbacks;

// Calling an empty std::function throws, so the test is what makes an unset entry harmless.
// Forwarding keeps a variable a reference: canvasSize and getPoint write their results straight
// into the caller's variables.
template <class F, class... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
// The 0 for an unset entry becomes LFALSE in the routines that pass it through INTTOLOGICAL.
template <class F>
int ask(const F& f) {
  return f ? f() : 0;
}

}  // namespace

// Replaces the whole table: an entry left empty in the new one is empty afterwards, even if it was
// set before.
void setGuiCallbacks(const GuiCallbacks& callbacks) { g_callbacks = callbacks; }
// Hands out the live table itself, so a change made through the reference takes effect at the next
// bridge call.
GuiCallbacks& guiCallbacks() { return g_callbacks; }

// The first blank of the ending run is counted as part of the text: "AB" followed by twenty blanks
// gives count 3, while "AB" alone gives 2. Inner runs of up to ten blanks survive; a run of eleven
// ends the text.
void CONVERTASTRINGTOISTRING(std::string_view text, int* codes, int& count) {
  int len = static_cast<int>(text.size());
  // A text longer than the capacity is reported but still converted, cut to the codes that fit.
  if (count < len) {
    SHOWGUIERROR("+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++");
    len = count;
  }
  // The text ends at its first blank followed only by blanks for the next ten characters.
  int end = len;
  for (int i = 0; i < len; ++i) {
    if (text[i] != ' ') continue;
    // The look-ahead stops at the last character, so near the end fewer than ten blanks are
    // enough. A blank in the very last column has nothing after it and ends the text by itself.
    int last = i + 10 < len - 1 ? i + 10 : len - 1;
    bool allBlank = true;
    for (int j = i + 1; j <= last; ++j)
      if (text[j] != ' ') { allBlank = false; break; }
    if (allBlank) { end = i + 1; break; }
  }
  count = end;
  for (int i = 0; i < count; ++i) codes[i] = static_cast<unsigned char>(text[i]);
}

// Fills exactly width characters and adds no terminating zero. A negative n counts as 0 and gives
// an all-blank text; codes beyond width are dropped, and only the low byte of each code is kept.
void CONVERTISTRINGTOASTRING(const int* codes, int n, char* text, std::size_t width) {
  std::size_t k = 0;
  for (; k < static_cast<std::size_t>(n > 0 ? n : 0) && k < width; ++k)
    text[k] = static_cast<char>(codes[k] & 0xFF);
  for (; k < width; ++k) text[k] = ' ';
}

// Does not check n against the text, so the caller must keep n within text.size(). Going through
// unsigned char keeps characters above 127 as codes 128 to 255 instead of negative numbers.
void COPYASTRINGTOISTRING(std::string_view text, int* codes, int n) {
  for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(text[i]);
}

// Console and text.
void READGUIALINE(LineText& line, int& length) {
  // On entry length must be the line's fixed width of 80; another value counts as a fatal mismatch
  // and ends the program here.
  if (length != 80) {
    char buf[201];
    std::snprintf(buf, sizeof buf,
                  "ALINE length not consistent with ILINE in READGUIALINE: ILINE length = %3d"
                  " and ALINE length = %3d",
                  80, length);
    DUMPMODELANDSTOP(buf);
  }
  int codes[80];
  int n = 80;
  // Without a callback the caller gets a blank line and length 0.
  if (g_callbacks.readALine) g_callbacks.readALine(codes, n);
  else n = 0;
  if (n < 0) n = 0;
  length = n;  // above 80 when the line was longer: its first 80 codes came
  if (n > 80) n = 80;
  CONVERTISTRINGTOASTRING(codes, n, line.data(), 80);
}

// The codes lie in a static array that the next call overwrites, so a receiver that needs them
// longer must copy them. n is cut to both the array and the path before copying, because the copy
// itself checks neither.
void SENDGUIMENUPATH(std::string_view path, int n) {
  static int codes[1000];
  if (n > 1000) n = 1000;
  if (n > static_cast<int>(path.size())) n = static_cast<int>(path.size());
  COPYASTRINGTOISTRING(path, codes, n);
  call(g_callbacks.sendMenuPath, codes, n);
}

LOGICAL LFGUIREPLAY() { return INTTOLOGICAL(ask(g_callbacks.lfReplay)); }
LOGICAL LFGUILINETYPED() { return INTTOLOGICAL(ask(g_callbacks.lfLineTyped)); }
void SHOWGUICONSOLELINE(const int* codes, int n) { call(g_callbacks.showConsoleLine, codes, n); }
void SHOWGUICONSOLEERROR(const int* codes, int n) { call(g_callbacks.showConsoleError, codes, n); }
// A carriage return (13) goes out as a line feed (10); other codes pass unchanged.
void PUTGUICONSOLECHAR(int code) { call(g_callbacks.putConsoleChar, code == 13 ? 10 : code); }
void CLEARGUICONSOLE() { call(g_callbacks.clearConsole); }
void COUNTGUIERROR() { call(g_callbacks.countError); }
LOGICAL LFGUIERRORBOX() { return INTTOLOGICAL(ask(g_callbacks.lfErrorBox)); }
// The box text keeps inner runs of blanks; only trailing blanks go.
void SHOWGUIERROR(std::string_view text) {
  static int codes[1000];
  std::size_t n = lenTrim(text);
  // Text beyond 1000 characters is dropped so that it fits the static array.
  if (n > 1000) n = 1000;
  for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(text[i]);
  call(g_callbacks.showError, codes, static_cast<int>(n));
}
LOGICAL LFGUIEXIT() { return INTTOLOGICAL(ask(g_callbacks.lfExit)); }
// Answers true without asking the host, so a host without a window gets the same answer.
LOGICAL LFGUIMODE() { return LTRUE; }

LOGICAL READGUINUMBER(std::string_view token, double& value) {
  int codes[80];
  int n = static_cast<int>(token.size() < 80 ? token.size() : 80);
  for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(token[i]);
  if (!g_callbacks.readNumber) return LFALSE;
  // The callback works on a copy, so a refused token leaves the caller's value as it was, even if
  // the callback has already written to its argument.
  double v = value;
  int ok = g_callbacks.readNumber(codes, n, v);
  if (ok) value = v;
  return INTTOLOGICAL(ok);
}

void FONTNOTSUPPORTED() { call(g_callbacks.fontNotSupported); }
void LOGSIZENOTNEEDED() { call(g_callbacks.logSizeNotNeeded); }

// Files.
LOGICAL SetaFileInMatchCmn(const int* codes, int n) {
  // The length is tested before FILENAME is filled, because the conversion would silently cut a
  // name that is too long. A name of exactly FILENAMELEN characters is still accepted; shorter
  // ones are padded with blanks.
  if (n > static_cast<int>(FILENAMELEN) || n < 0) {
    LINEBUF.FILENAME.blank();
    OLINE(1) = LONGNAMEERROR;
    IOLINES(3, 1);
    return LFALSE;
  }
  CONVERTISTRINGTOASTRING(codes, n, LINEBUF.FILENAME.data(), FILENAMELEN);
  return LTRUE;
}

LOGICAL LFGUILOADING() { return INTTOLOGICAL(ask(g_callbacks.lfLoading)); }
void GETGUILOADPATH() { call(g_callbacks.passLoadPath); }
int GETGUIPLATFORM() { return ask(g_callbacks.platform); }

void WRITEGUISAVELINE(std::string_view text, int length) {
  static int codes[FILENAMELEN];
  if (length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
  if (length > static_cast<int>(FILENAMELEN)) length = static_cast<int>(FILENAMELEN);
  // A negative length would become a huge unsigned count in substr and select the whole text,
  // which could then overrun codes.
  if (length < 0) length = 0;
  int n = static_cast<int>(lenTrim(text.substr(0, length)));
  for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(text[i]);
  call(g_callbacks.writeSaveLine, codes, n);
}

// Drawing.
void SETGUIPENCOLOR(int code) { call(g_callbacks.setPenColor, code); }
void MOVEGUIPEN(const double p[2]) { call(g_callbacks.movePen, p[0], p[1]); }
void DRAWGUILINE(const double p[2]) { call(g_callbacks.drawLine, p[0], p[1]); }
void DRAWGUIMARKER(const double p[2], int size, char symbol) {
  call(g_callbacks.drawMarker, p[0], p[1], size, symbol);
}
void DRAWGUICIRCLE(const float c[2], float r) { call(g_callbacks.drawCircle, c[0], c[1], r); }
void GETGUICANVASSIZE(int& width, int& height) {
  // Set before the call, so that without a callback the caller sees a 1 by 1 canvas rather than
  // undefined sizes.
  width = 1;
  height = 1;
  call(g_callbacks.canvasSize, width, height);
}
void SETGUIWINDOW(float x1, float y1, float x2, float y2) {
  call(g_callbacks.setWindow, x1, y1, x2, y2);
}
void GETGUIWINDOW() { call(g_callbacks.handBackWindow); }
void SAVEGUIDRAWWINDOW() { call(g_callbacks.saveDrawWindow); }
void RESTOREGUIDRAWWINDOW() { call(g_callbacks.restoreDrawWindow); }
void SAVEGUIWINDOW() { call(g_callbacks.saveWindow); }
void RESTOREGUIWINDOW() { call(g_callbacks.restoreWindow); }
void BEGINGUICONTOURS(int t) { call(g_callbacks.beginContours, t); }
void ENDGUICONTOURS() { call(g_callbacks.endContours); }
void CLEARGUICONTOURS() { call(g_callbacks.clearContours); }
void SHOWGUICONTOURS(LOGICAL f) { call(g_callbacks.showContours, LOGICALTOINT(f)); }
void BEGINGUITRACELINES(int t) { call(g_callbacks.beginTraceLines, t); }
void ENDGUITRACELINES() { call(g_callbacks.endTraceLines); }
void CLEARGUITRACELINES() { call(g_callbacks.clearTraceLines); }
void SHOWGUITRACELINES(LOGICAL f) { call(g_callbacks.showTraceLines, LOGICALTOINT(f)); }
void BEGINGUISECTIONLINES(int t) { call(g_callbacks.beginSectionLines, t); }
void ENDGUISECTIONLINES() { call(g_callbacks.endSectionLines); }
void CLEARGUISECTIONLINES() { call(g_callbacks.clearSectionLines); }
void MARKGUITOOLPOINT() { call(g_callbacks.markToolPoint); }
void SETGUICANVASFLAG(int value) { call(g_callbacks.setCanvasFlag, value); }
void FLUSHGUIPLOT() { call(g_callbacks.flushPlot); }
void GUIDEVICEHOOK1() {}
void GUIDEVICECLEAR() {}
void NOTIFYGUILAYOUT(int) {}

// Modes, points and settings.
void SETGUISECTIONMODE(LOGICAL f) { call(g_callbacks.setSectionMode, LOGICALTOINT(f)); }
LOGICAL LFGUISECTIONMODE() { return INTTOLOGICAL(ask(g_callbacks.lfSectionMode)); }
void SETGUIINTRACE(LOGICAL f) { call(g_callbacks.setInTrace, LOGICALTOINT(f)); }
LOGICAL LFGUIINTRACE() { return INTTOLOGICAL(ask(g_callbacks.lfInTrace)); }
void SETGUICURSOROFF(LOGICAL f) { call(g_callbacks.setCursorOff, LOGICALTOINT(f)); }
LOGICAL LFGUIHASPOINT() { return INTTOLOGICAL(ask(g_callbacks.lfHasPoint)); }
// Without a callback, point keeps the values the caller put in.
void GETGUIPOINT(float point[2]) { call(g_callbacks.getPoint, point[0], point[1]); }
// Tested by hand because ask returns int and would cut off the fraction of the distance.
float GETGUIPICKDIST() { return g_callbacks.pickDist ? g_callbacks.pickDist() : 0.0f; }
float GETGUITOLERANCE() { return 0.0f; }
LOGICAL LFGUIRUNNINGSTORED() { return INTTOLOGICAL(ask(g_callbacks.lfRunningStored)); }
LOGICAL LFGUIAUTODOUBLETS() { return INTTOLOGICAL(ask(g_callbacks.lfAutoDoublets)); }
void SETGUIAUTODOUBLETS(LOGICAL f) { call(g_callbacks.setAutoDoublets, LOGICALTOINT(f)); }
int GETGUIDOUBLETORDER() { return ask(g_callbacks.doubletOrder); }
void SETGUIDOUBLETORDER(int n) { call(g_callbacks.setDoubletOrder, n); }
int GETGUIOVERSPEC() { return ask(g_callbacks.overspec); }
void SETGUIOVERSPEC(int n) { call(g_callbacks.setOverspec, n); }
void SETGUIGRIDKIND(int code) { call(g_callbacks.setGridKind, code); }
void STOREGUIGRID(int code) { call(g_callbacks.storeGrid, code); }
void EGRIDCREATED() { call(g_callbacks.gridCreated); }
void EPLOTLABEL(LOGICAL dflt, int n, float start, float incr, float limit) {
  call(g_callbacks.plotLabel, LOGICALTOINT(dflt), n, start, incr, limit);
}

// Model refresh.
void SETGUIMODELCHANGED() { call(g_callbacks.setModelChanged); }
void NOTIFYGUISOLVE() {}
void REFRESHGUIVIEW() { call(g_callbacks.refreshView); }
void RESETGUIRESULTS() { call(g_callbacks.resetGuiResults); }
void RESETRESULTS() { call(g_callbacks.resetResults); }
void PUSHGUIMODEL() { call(g_callbacks.pushModel); }
void RELOADGUIAQUITARDS() { call(g_callbacks.reloadAquitards); }
void RELOADGUIAREAELEMS() { call(g_callbacks.reloadAreaElems); }
void RELOADGUISTRINGS() { call(g_callbacks.reloadStrings); }
void RELOADGUIDENSITY() { call(g_callbacks.reloadDensity); }
void RELOADGUIWARELS() { call(g_callbacks.reloadWarels); }
void GUISYNCHOOK1() {}
void GUISYNCHOOK2() {}

// Progress and busy state.
void SHOWGUIBUSY() { call(g_callbacks.showBusy); }
void ENDGUIBUSY() { call(g_callbacks.endBusy); }
void YIELDTONOTIFIER() { call(g_callbacks.yield); }
LOGICAL LFGUICANCELLED() { return LFALSE; }

// Function-key commands.
void TOGGLEGUIINPUTMODE() { call(g_callbacks.toggleInputMode); }
void TOGGLEGUIRESULTSMODE() { call(g_callbacks.toggleResultsMode); }
void TOGGLEGUILAYERDIALOG() { call(g_callbacks.toggleLayerDialog); }
void TOGGLEGUICONSOLE() { call(g_callbacks.toggleConsole); }
void TOGGLEGUISHORTCUTS() { call(g_callbacks.toggleShortcuts); }
void TOGGLEGUIDEMOWINDOW() { call(g_callbacks.toggleDemoWindow); }
void TOGGLEGUIBASEMAP() { call(g_callbacks.toggleBasemap); }
void TOGGLEGUIMENUBAR() { call(g_callbacks.toggleMenuBar); }
void REDRAWGUI() { call(g_callbacks.redraw); }
void HIDEGUIWINDOWS() { call(g_callbacks.hideWindows); }
void HIDEGUIALLWINDOWS() { call(g_callbacks.hideAllWindows); }
void STOPGUI() { call(g_callbacks.stop); }

// Comparisons by printed form.
LOGICAL LFSAMER4(float a, float b) {
  char sa[64], sb[64];
  std::snprintf(sa, sizeof sa, "%.5le", static_cast<double>(a));
  std::snprintf(sb, sizeof sb, "%.5le", static_cast<double>(b));
  return LF(std::strcmp(sa, sb) == 0);
}
LOGICAL LFSAMER8(double a, double b) {
  char sa[64], sb[64];
  std::snprintf(sa, sizeof sa, "%.15le", a);
  std::snprintf(sb, sizeof sb, "%.15le", b);
  return LF(std::strcmp(sa, sb) == 0);
}
LOGICAL LFSAMEPAIRR8(const double p[2], const double q[2]) {
  return LF(isTrue(LFSAMER8(p[0], q[0])) && isTrue(LFSAMER8(p[1], q[1])));
}

// A text over 1000 characters first raises the conversion's error message and is then handed over
// cut. An exception thrown by the callback leaves here before the process is ended.
void DUMPMODELANDSTOP(std::string_view text) {
  static int codes[1000];
  int n = 1000;
  CONVERTASTRINGTOISTRING(text, codes, n);
  call(g_callbacks.dumpModelAndStop, codes, n);
  // The window's callback does not return; a host without a window has written the text. The
  // program ends here with the fatal stop's status, its output flushed.
  std::fputs("Stopping program.\n", stderr);
  // Has to come before _Exit, which runs no exit handlers or static destructors and need not write
  // out buffered streams.
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace core
