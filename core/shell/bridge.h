// The core's side of the bridge to the GUI. The core calls the GUI only through these routines;
// each calls one entry of the callback table that the host (GUI or headless host) installs.
#pragma once

#include <functional>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// Callback table. Integer character arrays carry one code per int; logicals towards the core are
// 1 or 0. An entry left empty behaves as a callback that does nothing and answers 0.
struct GuiCallbacks {
  // Console and lines.
  // EREADGUIALINE: at most 80 codes; a length above 80 tells that the line was longer.
  std::function<void(int* codes, int& length)> readALine;
  std::function<void(const int* codes, int n)> sendMenuPath;       // ESENDGUIMENUPATH
  std::function<int()> lfReplay;                                   // ELFGUIREPLAY
  // The last line readALine handed over was typed by a person (not a script, a project or the
  // window's own command).
  std::function<int()> lfLineTyped;                                // ELFGUILINETYPED
  std::function<void(const int* codes, int n)> showConsoleLine;    // ESHOWGUICONSOLELINE
  std::function<void(const int* codes, int n)> showConsoleError;   // ESHOWGUICONSOLEERROR
  std::function<void(int code)> putConsoleChar;                    // EPUTGUICONSOLECHAR
  std::function<void()> clearConsole;
  std::function<void()> countError;
  std::function<int()> lfErrorBox;                                 // running-stored-command flag
  std::function<void(const int* codes, int n)> showError;          // ESHOWGUIERROR
  std::function<int()> lfExit;                                     // ELFGUIEXIT
  std::function<int(const int* codes, int n, double& value)> readNumber;  // EREADGUINUMBER
  std::function<void()> fontNotSupported;
  std::function<void()> logSizeNotNeeded;
  // Files.
  std::function<int()> lfLoading;                                  // ELFGUILOADING
  std::function<void()> passLoadPath;                              // calls PUTFILENAME
  std::function<int()> platform;                                   // EGETGUIPLATFORM
  std::function<void(const int* codes, int n)> writeSaveLine;      // EWRITEGUISAVELINE
  // Drawing.
  std::function<void(int code)> setPenColor;
  std::function<void(double x, double y)> movePen;
  std::function<void(double x, double y)> drawLine;
  std::function<void(double x, double y, int size, char symbol)> drawMarker;
  std::function<void(float x, float y, float r)> drawCircle;
  std::function<void(int& width, int& height)> canvasSize;
  std::function<void(float x1, float y1, float x2, float y2)> setWindow;
  std::function<void()> handBackWindow;                            // calls PLSETWINDOW
  std::function<void()> saveDrawWindow, restoreDrawWindow, saveWindow, restoreWindow;
  std::function<void(int linetype)> beginContours, beginTraceLines, beginSectionLines;
  std::function<void()> endContours, endTraceLines, endSectionLines;
  std::function<void()> clearContours, clearTraceLines, clearSectionLines;
  std::function<void(int flag)> showContours, showTraceLines;
  std::function<void()> markToolPoint;
  std::function<void(int value)> setCanvasFlag;
  std::function<void()> flushPlot;
  // Modes, points and settings.
  std::function<void(int flag)> setSectionMode, setInTrace, setCursorOff;
  std::function<int()> lfSectionMode, lfInTrace, lfConsoleFlag, lfHasPoint, lfRunningStored;
  std::function<void(float& x, float& y)> getPoint;
  std::function<float()> pickDist;
  std::function<int()> lfAutoDoublets;
  std::function<void(int flag)> setAutoDoublets;
  std::function<int()> doubletOrder, overspec;
  std::function<void(int n)> setDoubletOrder, setOverspec;
  std::function<void(int code)> setGridKind, storeGrid;
  std::function<void()> gridCreated;                               // EGRIDCREATED
  std::function<void(int dflt, int n, float start, float incr, float limit)> plotLabel;  // EPLOTLABEL
  // Model refresh.
  std::function<void()> setModelChanged, refreshView, resetGuiResults, resetResults, pushModel;
  std::function<void()> reloadAquitards, reloadAreaElems, reloadStrings, reloadDensity, reloadWarels;
  // Progress and busy state.
  std::function<void()> showBusy, endBusy, yield;
  // Function keys.
  std::function<void()> toggleInputMode, toggleResultsMode, toggleLayerDialog, toggleConsole,
      toggleShortcuts, toggleDemoWindow, toggleBasemap, toggleMenuBar, redraw, hideWindows,
      hideAllWindows, stop;
  // Fatal stop: shows the text and ends the program. A test may throw from it instead.
  std::function<void(const int* codes, int n)> dumpModelAndStop;
};

void setGuiCallbacks(const GuiCallbacks& callbacks);
GuiCallbacks& guiCallbacks();

// Text conversions.
// count: in the capacity of codes, out the length up to the text's end (first blank followed
// by ten blanks, or the end of the string).
void CONVERTASTRINGTOISTRING(std::string_view text, int* codes, int& count);
void CONVERTISTRINGTOASTRING(const int* codes, int n, char* text, std::size_t width);
void COPYASTRINGTOISTRING(std::string_view text, int* codes, int n);
constexpr int LOGICALTOINT(LOGICAL v) { return isTrue(v) ? 1 : 0; }
constexpr LOGICAL INTTOLOGICAL(int v) { return v != 0 ? LTRUE : LFALSE; }

// Console and text.
// length: the line's length, above 80 for a line of which only the first 80 columns came.
void READGUIALINE(LineText& line, int& length);
void SENDGUIMENUPATH(std::string_view path, int n);
LOGICAL LFGUIREPLAY();
LOGICAL LFGUILINETYPED();
void SHOWGUICONSOLELINE(const int* codes, int n);
void SHOWGUICONSOLEERROR(const int* codes, int n);
void PUTGUICONSOLECHAR(int code);
void CLEARGUICONSOLE();
void COUNTGUIERROR();
LOGICAL LFGUIERRORBOX();
void SHOWGUIERROR(std::string_view text);
LOGICAL LFGUIEXIT();
LOGICAL LFGUIMODE();
LOGICAL READGUINUMBER(std::string_view token, double& value);
void FONTNOTSUPPORTED();
void LOGSIZENOTNEEDED();

// Files. SetaFileInMatchCmn refuses a name longer than 256 with an error line, leaves FILENAME
// blank and answers false.
LOGICAL SetaFileInMatchCmn(const int* codes, int n);
LOGICAL LFGUILOADING();
void GETGUILOADPATH();
int GETGUIPLATFORM();
// The line is handed over with only its trailing blanks trimmed (length: characters that count).
void WRITEGUISAVELINE(std::string_view text, int length);

// Drawing.
void SETGUIPENCOLOR(int code);
void MOVEGUIPEN(const double point[2]);
void DRAWGUILINE(const double point[2]);
void DRAWGUIMARKER(const double point[2], int size, char symbol);
void DRAWGUICIRCLE(const float centre[2], float radius);
void GETGUICANVASSIZE(int& width, int& height);
void SETGUIWINDOW(float x1, float y1, float x2, float y2);
void GETGUIWINDOW();
void SAVEGUIDRAWWINDOW();
void RESTOREGUIDRAWWINDOW();
void SAVEGUIWINDOW();
void RESTOREGUIWINDOW();
void BEGINGUICONTOURS(int linetype);
void ENDGUICONTOURS();
void CLEARGUICONTOURS();
void SHOWGUICONTOURS(LOGICAL flag);
void BEGINGUITRACELINES(int linetype);
void ENDGUITRACELINES();
void CLEARGUITRACELINES();
void SHOWGUITRACELINES(LOGICAL flag);
void BEGINGUISECTIONLINES(int linetype);
void ENDGUISECTIONLINES();
void CLEARGUISECTIONLINES();
void MARKGUITOOLPOINT();
void SETGUICANVASFLAG(int value);
void FLUSHGUIPLOT();
void GUIDEVICEHOOK1();
void GUIDEVICECLEAR();
void NOTIFYGUILAYOUT(int layer);

// Modes, points and settings.
void SETGUISECTIONMODE(LOGICAL flag);
LOGICAL LFGUISECTIONMODE();
void SETGUIINTRACE(LOGICAL flag);
LOGICAL LFGUIINTRACE();
void SETGUICURSOROFF(LOGICAL flag);
LOGICAL LFGUIHASPOINT();
void GETGUIPOINT(float point[2]);
float GETGUIPICKDIST();
float GETGUITOLERANCE();
LOGICAL LFGUIRUNNINGSTORED();
LOGICAL LFGUIAUTODOUBLETS();
void SETGUIAUTODOUBLETS(LOGICAL flag);
int GETGUIDOUBLETORDER();
void SETGUIDOUBLETORDER(int n);
int GETGUIOVERSPEC();
void SETGUIOVERSPEC(int n);
void SETGUIGRIDKIND(int code);
void STOREGUIGRID(int code);
// The GUI learns that a new grid exists (called by the core directly, under the GUI's name).
void EGRIDCREATED();
// The GUI's plot dialog keeps the levels of the contour plot just drawn (the GUI's name).
void EPLOTLABEL(LOGICAL dflt, int n, float start, float incr, float limit);

// Model refresh.
void SETGUIMODELCHANGED();
void NOTIFYGUISOLVE();
void REFRESHGUIVIEW();
void RESETGUIRESULTS();
void RESETRESULTS();
void PUSHGUIMODEL();
void RELOADGUIAQUITARDS();
void RELOADGUIAREAELEMS();
void RELOADGUISTRINGS();
void RELOADGUIDENSITY();
void RELOADGUIWARELS();
void GUISYNCHOOK1();
void GUISYNCHOOK2();

// Progress and busy state.
void SHOWGUIBUSY();
void ENDGUIBUSY();
void YIELDTONOTIFIER();
LOGICAL LFGUICANCELLED();

// Function-key commands.
void TOGGLEGUIINPUTMODE();
void TOGGLEGUIRESULTSMODE();
void TOGGLEGUILAYERDIALOG();
void TOGGLEGUICONSOLE();
void TOGGLEGUISHORTCUTS();
void TOGGLEGUIDEMOWINDOW();
void TOGGLEGUIBASEMAP();
void TOGGLEGUIMENUBAR();
void REDRAWGUI();
void HIDEGUIWINDOWS();
void HIDEGUIALLWINDOWS();
void STOPGUI();

// Comparisons by printed form.
LOGICAL LFSAMER4(float a, float b);
LOGICAL LFSAMER8(double a, double b);
LOGICAL LFSAMEPAIRR8(const double p[2], const double q[2]);

// Fatal stop: hands the text to the host and ends the process. Does not return.
[[noreturn]] void DUMPMODELANDSTOP(std::string_view text);

}  // namespace core
