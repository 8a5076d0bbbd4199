/*
 * Answers the core's callbacks: the handlers turn integer-coded text, flags and coordinates into
 * calls on the console, view, graphics window, toolkit or model store, and turn the answers back
 * into core values. installCoreCallbacks puts the handlers into one table and gives it to the
 * core. The GUI objects are found through app() and may be null, in which case a handler typically
 * does nothing or gives a neutral answer. Data that goes back into the core passes through a
 * FromCore gate entry, so it does not count as a user's change. Reloads also set the view's
 * model-changed mark before the push and clear it afterwards.
 */
#include "gui/bridge/External.h"

#include <cstdio>
#include <string>

#include "core/shell/bridge.h"
#include "core/shell/number.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreStrings.h"
#include "gui/util/FloatCompare.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/bridge/SolveState.h"
#include "gui/tools/Toolkit.h"
#include "gui/app/OrvikView.h"
#include "gui/tools/StandardTools.h"

namespace aem {

namespace {

// These accessors read app() at every call and keep nothing, so a handler works with the object
// that exists at that moment, or with null before it is created.
OrvikConsole* console() { return app().console; }
OrvikView* view() { return app().view; }
GraphicsWindow* graphics() { return app().graphics; }
Toolkit_c* toolkit() { return app().toolkit; }
ArrayContainer_c* store() { return app().store; }
// The view exists and has finished its set-up.
OrvikView* readyView() { return app().setupDone ? app().view : nullptr; }
// The model store, once the view has finished its set-up.
ArrayContainer_c* readyStore() { return app().setupDone ? app().store : nullptr; }

std::string text(const int* codes, int n) { return CoreToGuiString(codes, n); }

// What the core's own callbacks change, the core knows already: a FromCore entry of the gate,
// so no family is marked for a push.
template <class F>
void asCore(F&& f) {
  // The entry has to be a named local: it then lives until f has returned, while an unnamed
  // temporary would be destroyed before f is called.
  CoreGate::Entry fromCore(coreGate(), GateUse::FromCore);
  f();
}

// The variant for a call whose result is needed. The auto return type gives the result by value,
// so it does not depend on anything that ends with the gate entry.
template <class F>
auto asCoreAnswer(F&& f) {
  CoreGate::Entry fromCore(coreGate(), GateUse::FromCore);
  return f();
}

// A push between the view's model-changed marks.
template <class F>
void markedPush(F&& f) {
  // The gate entry encloses the marks as well as the push. The view is tested separately before
  // and after, so the push itself also runs when there is no view.
  asCore([&] {
    if (view() != nullptr) view()->SetModelChanged();
    f();
    if (view() != nullptr) view()->ClearModelChanged();
  });
}

// A setting of the aquifers the core gives: stored without marking the aquifers for a push.
template <class T>
void setAquiferSetting(T value, T (*get)(), void (*set)(T)) {
  // An unchanged value returns before any gate entry is opened, so a core that repeats a setting
  // causes no call of the setter.
  if (get() == value) return;
  asCore([&] { set(value); });
}

}  // namespace

// Pens 1 to 7 move up by two to levels 3 to 9, so pen 4 gives level 6. Levels 0 and 1 belong to
// pens -2 and -1, and every other pen, such as 0 or 8, shares level 2.
int MapPenToDrawLevel(int pen) {
  if (pen == -2) return 0;
  if (pen == -1) return 1;
  if (pen >= 1 && pen <= 7) return pen + 2;
  return 2;
}

void eDumpModelAndStop(const std::string& message) {
  std::fputs(message.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed before the box and the assertion, either of which may hold up or end the program, so
  // that the message is already out by then.
  std::fflush(stdout);
  AppContext& a = app();
  // A hidden run shows no box, because nobody could close it; dumpTest asks for the box even then.
  if (!a.hidden || a.dumpTest) ShowUserMessage(message + "\n\nStopping program.", "Error");
  // Set before the assertion: should execution continue past it, ELFGUIEXIT already answers 1 and
  // the core can see that the program is to end.
  a.exitRequested = true;
  AEM_ASSERT(false && "Called DumpModelAndStop");
}

// Console and text.
void EREADGUIALINE(int* codes, int& length) {
  std::string line = console() != nullptr ? console()->PullAndPrepareCommand() : "";
  // A longer line keeps its length (trailing blanks aside): the core takes its first columns
  // and refuses a file name that the cut would shorten, as for lines from standard input.
  line.erase(line.find_last_not_of(" \t") + 1);
  // length comes in as the capacity of codes and goes out as the length of the trimmed line, which
  // may be larger than the number of codes written. A line of blanks gives 0: the search above
  // then finds nothing, and npos + 1 wraps to 0, so the whole line is erased.
  length = GuiToCoreCodes(line, codes, length);
}
void ESENDGUIMENUPATH(const int* codes, int n) {
  if (console() != nullptr) console()->SetMenuPath(text(codes, n));
}
int ELFGUIREPLAY() { return console() != nullptr && console()->Replaying() ? 1 : 0; }
int ELFGUILINETYPED() { return console() != nullptr && console()->LineTyped() ? 1 : 0; }
void ESHOWGUICONSOLELINE(const int* codes, int n) {
  const std::string line = text(codes, n);
  if (view() != nullptr) view()->NoteConsoleLine(line);
  if (console() != nullptr) console()->AddUserLine(line);
}
void ESHOWGUICONSOLEERROR(const int* codes, int n) {
  if (console() != nullptr) console()->AddErrorMessage(text(codes, n));
}
// A carriage return (13) is appended as a line feed (10), so both codes end a console line in the
// same way.
void EPUTGUICONSOLECHAR(int code) {
  if (console() != nullptr) console()->AppendChar(static_cast<char>(code == 13 ? 10 : code));
}
void ESETGUIINTRACE(int flag) {
  if (console() != nullptr) console()->SetInTrace(flag != 0);
}
int ELFGUIINTRACE() { return console() != nullptr && console()->InTrace() ? 1 : 0; }
void ESETGUISECTIONMODE(int flag) {
  if (console() == nullptr) return;
  // The old mode is read before the new one is stored, because the graphics window is told of a
  // change only. A second call with the same flag sets the console's mode again but calls neither
  // SectionEntered nor SectionLeft.
  const bool was = console()->SectionMode();
  console()->SetSectionMode(flag != 0);
  if (graphics() == nullptr || was == (flag != 0)) return;
  if (flag != 0) graphics()->SectionEntered();
  else graphics()->SectionLeft();
}
int ELFGUISECTIONMODE() { return console() != nullptr && console()->SectionMode() ? 1 : 0; }
void ESETGUICURSOROFF(int flag) {
  if (console() != nullptr) console()->SetCursorOff(flag != 0);
}
int ELFGUICONSOLEFLAG() { return 0; }
int ELFGUILOADING() { return console() != nullptr && console()->Loading() ? 1 : 0; }
// The program's own number grammar, as everywhere in the core.
int EREADGUINUMBER(const int* codes, int n, double& value) {
  if (core::parseNumber(text(codes, n), value)) return 1;
  // A refused text leaves a defined 0.0 in value; the answer 0 is what distinguishes it from a
  // typed zero, which answers 1.
  value = 0.0;
  return 0;
}
void ESHOWGUIERROR(const int* codes, int n) {
  // Before the set-up is finished the message is dropped here, with no box.
  if (app().setupDone) ShowUserMessage(text(codes, n), "Error");
}
// The core's busy phases have progress points: their paced frames show the box.
void ESHOWGUIBUSY() {
  if (OrvikView* v = readyView()) v->ShowProcessDialog("        Calculating...        ", false);
}
void EFONTNOTSUPPORTED() { ShowUserMessage("The command <FONT> is no longer supported", "Error"); }
void ETEXTLOGSIZENOTNEEDED() {
  ShowUserMessage("It is no longer necessary to set the text log size.", "Error");
}
// Linux: the core builds paths with '/'.
void EGETGUIPLATFORM(int& platform) { platform = 2; }
int ELFGUIEXIT() { return app().exitRequested ? 1 : 0; }
// Fills two slots of the callback table, lfErrorBox and lfRunningStored, so both questions of the
// core get the same answer from the gate.
int EISRUNNINGSTOREDCOMMAND() { return coreGate().RunsQueuedCommands() ? 1 : 0; }

// Drawing.
void EMOVEGUIPEN(double x, double y) {
  if (graphics() != nullptr) graphics()->MoveTo({x, y});
}
void EDRAWGUILINE(double x, double y) {
  if (graphics() != nullptr) graphics()->LineTo({x, y});
}
void EDRAWGUICIRCLE(float x, float y, float radius) {
  Geometry_c::DrawCircle({static_cast<double>(x), static_cast<double>(y)}, radius);
}
void EDRAWGUIMARKER(double x, double y, int size, char symbol) {
  Geometry_c::DrawMarkerBySymbol({x, y}, size, symbol);
}
// The three begin handlers share MapPenToDrawLevel, so a pen starts from the same level for
// contours, section lines and trace lines. The window may answer with another level; without a
// window the mapped one is returned.
int EBEGINGUICONTOURS(int pen) {
  const int level = MapPenToDrawLevel(pen);
  return graphics() != nullptr ? graphics()->BeginContourLines(level) : level;
}
int EBEGINGUISECTIONLINES(int pen) {
  const int level = MapPenToDrawLevel(pen);
  return graphics() != nullptr ? graphics()->BeginSectionLines(level) : level;
}
int EBEGINGUITRACELINES(int pen) {
  const int level = MapPenToDrawLevel(pen);
  return graphics() != nullptr ? graphics()->BeginTraceLines(level) : level;
}
void ECLEARGUICONTOURS() {
  if (graphics() != nullptr) graphics()->ClearContourPlot(false);
}
void ESHOWGUICONTOURS(int flag) {
  if (graphics() != nullptr) graphics()->SetShowContourPlot(flag != 0);
}
void ESHOWGUITRACELINES(int flag) {
  if (graphics() != nullptr) graphics()->SetShowTraceLines(flag != 0);
}
void ESETGUIWINDOW(float x1, float y1, float x2, float y2) {
  if (graphics() != nullptr) graphics()->Canvas().SetByORVIK(x1, y1, x2, y2);
}
// The size is a fixed 1 by 1 whatever the window measures. Where the real scale matters,
// EGETGUIPICKDIST and EWORLDTOPIXEL ask the graphics window for it.
int EGETGUICANVASSIZE(int& width, int& height) {
  width = 1;
  height = 1;
  return 1;
}
float EGETGUIPICKDIST() {
  // Seven pixels expressed in world units: the distance stays the same on the screen and its world
  // length follows the scale of the window.
  return graphics() != nullptr ? static_cast<float>(graphics()->PixelsToWorld(7)) : 0.0f;
}
// The current toolkit's tool; without a toolkit there is no point: (0, 0).
void EGETGUIPOINT(float& x, float& y) {
  const std::complex<double> p = toolkit() != nullptr ? toolkit()->GetCoordinate() : 0.0;
  // Single precision keeps about seven digits, so large world coordinates are rounded here:
  // 1234567.8 reaches the core as 1234567.75.
  x = static_cast<float>(p.real());
  y = static_cast<float>(p.imag());
}
// Tells a missing point from a real one at the origin, since EGETGUIPOINT gives (0, 0) in both
// cases.
int ELFGUIHASPOINT() { return toolkit() != nullptr && toolkit()->HasCoordinate() ? 1 : 0; }
void EREDRAWGUI() {
  drawFrame();
  // The request is made between two frames: the first draws the present state, and the second is
  // the one that finds the capture pending.
  if (view() != nullptr) view()->RequestFrameCapture();
  drawFrame();
}
void EFLUSHPLOT() {}

// Model and results.
void EPUSHGUIMODEL() {
  if (readyStore() != nullptr) markedPush([] { store()->ToORVIK(); });
  // The core's state is read after the push, so what is recorded is the state the push has left.
  // This also runs when the store is not ready and nothing was pushed.
  solveState().Pushed(SolveState::CoreState());
}
void ERELOADGUIAQUITARDS() {
  if (readyStore() == nullptr) return;
  // The aquitards go first and without the view's marks. The well-area elements put last may take
  // their resistances from the aquitard data, so the core must hold that data by then.
  asCore([] { store()->RePutAquitardsToCore(); });
  markedPush([] {
    store()->PushVarels();
    store()->PutWarelsToCore();
  });
}
void ERELOADGUIAREAELEMS() {
  if (readyStore() == nullptr) return;
  asCore([] { store()->RePutAquitardsToCore(); });
  markedPush([] { store()->PushVarels(); });
}
void ERELOADGUISTRINGS() {
  if (readyStore() == nullptr) return;
  markedPush([] {
    // The limits are checked before the strings are put, within the same marked push, so whatever
    // the check changes in the core also counts as coming from the core.
    store()->CheckCurviLimits(1);
    store()->PutCurviStrings();
  });
}
void ERELOADGUIDENSITY() {
  if (readyStore() == nullptr) return;
  markedPush([] { store()->PushDensity(); });
}
void ERELOADGUIWARELS() {
  if (readyStore() == nullptr) return;
  // The wells and aquitards are put before the elements that build on them, and outside the view's
  // marks; only the last step is a marked push.
  asCore([] {
    store()->PutWells();
    store()->RePutAquitardsToCore();
  });
  markedPush([] { store()->PutWarelsToCore(); });
}
void ESETGUIMODELCHANGED() {
  // The mark is left set here, while markedPush clears its own once the push is done.
  if (OrvikView* v = readyView()) v->SetModelChanged();
}
void ESETGUIAUTODOUBLETS(int flag) {
  // The comparison with zero comes first, so any nonzero flag, 2 as well as 1, compares equal to a
  // setting that is already on.
  setAquiferSetting<bool>(flag != 0, GetPolyAquiferAutoDoublets, SetPolyAquiferAutoDoublets);
}
int ELFGUIAUTODOUBLETS() { return GetPolyAquiferAutoDoublets() ? 1 : 0; }
// An order outside the doublets' 1 to 6 is not taken: a notice names the order in use.
void ESETGUIDOUBLETORDER(int order) {
  if (order < kMinDoubletOrder || order > kMaxDoubletOrder) {
    ShowUserMessage("The order of the automatic doublets must lie between 1 and 6: order " +
                        std::to_string(order) + " is not taken; order " +
                        std::to_string(GetPolyAquiferDoubletOrder()) + " is used.",
                    "Notice");
    return;
  }
  setAquiferSetting<int>(order, GetPolyAquiferDoubletOrder, SetPolyAquiferDoubletOrder);
}
int EGETGUIDOUBLETORDER() { return GetPolyAquiferDoubletOrder(); }
void ESETGUIOVERSPEC(int overspec) {
  setAquiferSetting<int>(overspec, GetPolyAquiferOverspec, SetPolyAquiferOverspec);
}
int EGETGUIOVERSPEC() { return GetPolyAquiferOverspec(); }
// The core's reset, a new model: the plot and grid dialogs read the core's grid again (a
// FromCore entry), and the view shows the model as a new window does.
void ERESETGUIRESULTS() {
  if (view() == nullptr) return;
  asCore([] { view()->ResetResults(); });
  // The mode changes after the results are reset and outside the FromCore entry, so whatever the
  // new mode does is not treated as coming from the core.
  view()->EnterNewModelMode();
}
// A solve command has ended.
void ERESETRESULTS() {
  // Recorded before the view is tested, so the end of the solve is noted even when there is no
  // view. Without a store the second argument is false; otherwise the store is asked within a
  // FromCore entry that ends before SolveEnded is called.
  solveState().SolveEnded(SolveState::CoreState(),
                          store() != nullptr && asCoreAnswer([] { return store()->CoreChanged(); }));
  if (view() == nullptr) return;
  asCore([] { view()->ResetResults(); });
  // Comes last, so a switch to the results mode finds results that have already been reset.
  view()->AutoEnterResultsMode();
}
void EGRIDCREATED() {
  if (view() != nullptr) view()->SetGridCreated();
}
void EPLOTLABEL(int dflt, int n, float start, float incr, float limit) {
  if (view() != nullptr) view()->PlotLabel(dflt != 0, n, start, incr, limit);
}
// At most 256 characters; a zero code ends the line; length becomes what was written.
void EWRITEGUISAVELINE(const int* codes, int& length) {
  // A length of 300 is cut to 256. The five codes A, B, 0, C, D stop the loop at index 2, so "AB"
  // is written and length becomes 2.
  int n = length < 256 ? length : 256;
  for (int i = 0; i < n; ++i)
    if (codes[i] == 0) {
      n = i;
      break;
    }
  // A negative length skips the loop and is raised to 0 here; the store then still writes an empty
  // line.
  if (n < 0) n = 0;
  length = n;
  if (store() != nullptr) store()->WriteSaveLine(text(codes, n));
}
int ELFSAMEPAIRR8(const double p[2], const double q[2]) {
  return ArePointsEqual({p[0], p[1]}, {q[0], q[1]}) ? 1 : 0;
}

// Yield and fatal stop.
void EYIELDTONOTIFIER() {
  // A yield during the rendering of a frame would start another frame inside it, so the request is
  // dropped then, as it is before the set-up has finished.
  if (!app().setupDone || coreGate().InFrameRender()) return;
  yieldFrame();
}
void EDUMPMODELANDSTOP(const int* codes, int n) { eDumpModelAndStop(text(codes, n)); }

// Callbacks that no core routine calls.
void EDEBUGPRINT(const int* codes, int n) {
  std::fputs(text(codes, n).c_str(), stderr);
  std::fputc('\n', stderr);
}
int EGETPROMPTBLOCK() { return console() != nullptr && console()->PromptBlock() ? 1 : 0; }
void ESETPROMPTBLOCK(int flag) {
  if (console() != nullptr) console()->SetPromptBlock(flag != 0);
}
int ELFGUICURSOROFF() { return console() != nullptr && console()->CursorOff() ? 1 : 0; }
void ERELOADGUIALL() {
  if (readyStore() == nullptr) return;
  // All steps share one pair of marks, the aquitards included, unlike in the partial reloads. The
  // order matters: the aquitards precede the well-area elements, which may take resistances from
  // them, and the wells are put before those elements too.
  markedPush([] {
    ArrayContainer_c* s = store();
    s->PushPolygonsToCore();
    s->RePutAquitardsToCore();
    s->PushVarels();
    s->PushPolygonsAndAquifers();
    s->PutDoubletsToCore();
    s->PutWells();
    s->PutWarelsToCore();
  });
}
void EWORLDTOPIXEL(double x, double y, double& px, double& py) {
  // Zeroed first, so the caller gets defined values when there is no graphics window.
  px = py = 0.0;
  GraphicsWindow* g = graphics();
  if (g == nullptr) return;
  const double upp = g->GetUnitsPerPixel();
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  g->Canvas().GetStoredWindow(x1, y1, x2, y2);
  // Pixels count from the left edge x1 and downwards from the top edge y2, so y is turned round.
  // With a stored window from (100, 200) to (300, 400) and 2 units per pixel, the point (150, 380)
  // gives px 25 and py 10.
  px = (x - x1) / upp;
  py = (y2 - y) / upp;
}

// The lambdas put into the table capture no GUI object, and the handlers look theirs up when
// called. The table can therefore be installed before the console, view or window exists, and an
// object created later is found without installing it again.
void installCoreCallbacks() {
  core::GuiCallbacks cb;
  // Console and lines.
  cb.readALine = EREADGUIALINE;                                    // EREADGUIALINE
  cb.sendMenuPath = ESENDGUIMENUPATH;                              // ESENDGUIMENUPATH
  cb.lfReplay = ELFGUIREPLAY;                                      // ELFGUIREPLAY
  cb.lfLineTyped = ELFGUILINETYPED;                                // ELFGUILINETYPED
  cb.showConsoleLine = ESHOWGUICONSOLELINE;                        // ESHOWGUICONSOLELINE
  cb.showConsoleError = ESHOWGUICONSOLEERROR;                      // ESHOWGUICONSOLEERROR
  cb.putConsoleChar = EPUTGUICONSOLECHAR;                          // EPUTGUICONSOLECHAR
  cb.clearConsole = [] {                                           // CLEARGUICONSOLE
    if (console() != nullptr) console()->ClearAll();
  };
  cb.countError = [] {                                             // COUNTGUIERROR
    if (console() != nullptr) console()->CountError();
  };
  cb.lfErrorBox = EISRUNNINGSTOREDCOMMAND;                         // LFGUIERRORBOX
  cb.showError = ESHOWGUIERROR;                                    // ESHOWGUIERROR
  cb.lfExit = ELFGUIEXIT;                                          // ELFGUIEXIT
  cb.readNumber = EREADGUINUMBER;                                  // EREADGUINUMBER
  cb.fontNotSupported = EFONTNOTSUPPORTED;                         // EFONTNOTSUPPORTED
  cb.logSizeNotNeeded = ETEXTLOGSIZENOTNEEDED;                     // ETEXTLOGSIZENOTNEEDED
  // Files.
  cb.lfLoading = ELFGUILOADING;                                    // ELFGUILOADING
  cb.passLoadPath = [] {                                           // GETGUILOADPATH
    if (console() != nullptr) console()->PassLongPath();
  };
  // Wraps the handler's output parameter, because this slot returns the platform as its result.
  cb.platform = [] {                                               // EGETGUIPLATFORM
    int platform = 0;
    EGETGUIPLATFORM(platform);
    return platform;
  };
  // n is the lambda's own copy, so the shortened length that EWRITEGUISAVELINE writes back ends
  // here and does not reach the core.
  cb.writeSaveLine = [](const int* codes, int n) {                 // EWRITEGUISAVELINE
    EWRITEGUISAVELINE(codes, n);
  };
  // Drawing.
  cb.setPenColor = [](int code) {                                  // SETGUIPENCOLOR
    if (graphics() != nullptr) graphics()->SetColorByType(code);
  };
  cb.movePen = EMOVEGUIPEN;                                        // EMOVEGUIPEN
  cb.drawLine = EDRAWGUILINE;                                      // EDRAWGUILINE
  cb.drawMarker = EDRAWGUIMARKER;                                  // EDRAWGUIMARKER
  cb.drawCircle = EDRAWGUICIRCLE;                                  // EDRAWGUICIRCLE
  cb.canvasSize = [](int& w, int& h) { EGETGUICANVASSIZE(w, h); }; // EGETGUICANVASSIZE
  cb.setWindow = ESETGUIWINDOW;                                    // ESETGUIWINDOW
  // The slot returns nothing: the canvas answers by calling into the core in its turn. That call
  // needs the FromCore entry, or the window would be pushed like a change made in the GUI.
  cb.handBackWindow = [] {                                         // GETGUIWINDOW
    if (graphics() != nullptr) asCore([] { graphics()->Canvas().PushWindowToCore(); });
  };
  // The draw window is saved under 1 and the other window under 2, so the two save and restore
  // pairs do not overwrite each other. A restore must use the number of its save.
  cb.saveDrawWindow = [] {                                         // SAVEGUIDRAWWINDOW
    if (graphics() != nullptr) graphics()->Canvas().SaveWindow(1);
  };
  cb.restoreDrawWindow = [] {                                      // RESTOREGUIDRAWWINDOW
    if (graphics() != nullptr) graphics()->Canvas().RestoreWindow(1);
  };
  cb.saveWindow = [] {                                             // SAVEGUIWINDOW
    if (graphics() != nullptr) graphics()->Canvas().SaveWindow(2);
  };
  cb.restoreWindow = [] {                                          // RESTOREGUIWINDOW
    if (graphics() != nullptr) graphics()->Canvas().RestoreWindow(2);
  };
  // The begin handlers return a draw level, but these slots have no result, so the lambdas drop
  // it.
  cb.beginContours = [](int pen) { EBEGINGUICONTOURS(pen); };      // EBEGINGUICONTOURS
  cb.beginTraceLines = [](int pen) { EBEGINGUITRACELINES(pen); };  // EBEGINGUITRACELINES
  cb.beginSectionLines = [](int pen) { EBEGINGUISECTIONLINES(pen); };  // EBEGINGUISECTIONLINES
  cb.endContours = [] {                                            // ENDGUICONTOURS
    if (graphics() != nullptr) graphics()->EndContourLines();
  };
  cb.endTraceLines = [] {                                          // ENDGUITRACELINES
    if (graphics() != nullptr) graphics()->EndTraceLines();
  };
  cb.endSectionLines = [] {                                        // ENDGUISECTIONLINES
    if (graphics() != nullptr) graphics()->EndSectionLines();
  };
  cb.clearContours = ECLEARGUICONTOURS;                            // ECLEARGUICONTOURS
  cb.clearTraceLines = [] {                                        // CLEARGUITRACELINES
    if (graphics() != nullptr) graphics()->ClearTraceLinesOfCore();
  };
  cb.clearSectionLines = [] {                                      // CLEARGUISECTIONLINES
    if (graphics() != nullptr) graphics()->ClearSectionLines();
  };
  cb.showContours = ESHOWGUICONTOURS;                              // ESHOWGUICONTOURS
  cb.showTraceLines = ESHOWGUITRACELINES;                          // ESHOWGUITRACELINES
  cb.markToolPoint = MarkToolPoint;                                // MARKGUITOOLPOINT
  cb.setCanvasFlag = [](int value) {                               // SETGUICANVASFLAG
    if (graphics() != nullptr) graphics()->SetCanvasFlag(value);
  };
  cb.flushPlot = EFLUSHPLOT;                                       // EFLUSHPLOT
  // Modes, points and settings.
  cb.setSectionMode = ESETGUISECTIONMODE;                          // ESETGUISECTIONMODE
  cb.setInTrace = ESETGUIINTRACE;                                  // ESETGUIINTRACE
  cb.setCursorOff = ESETGUICURSOROFF;                              // ESETGUICURSOROFF
  cb.lfSectionMode = ELFGUISECTIONMODE;                            // ELFGUISECTIONMODE
  cb.lfInTrace = ELFGUIINTRACE;                                    // ELFGUIINTRACE
  cb.lfConsoleFlag = ELFGUICONSOLEFLAG;                            // ELFGUICONSOLEFLAG
  cb.lfHasPoint = ELFGUIHASPOINT;                                  // ELFGUIHASPOINT
  cb.lfRunningStored = EISRUNNINGSTOREDCOMMAND;                    // EISRUNNINGSTOREDCOMMAND
  cb.getPoint = EGETGUIPOINT;                                      // EGETGUIPOINT
  cb.pickDist = EGETGUIPICKDIST;                                   // EGETGUIPICKDIST
  cb.lfAutoDoublets = ELFGUIAUTODOUBLETS;                          // ELFGUIAUTODOUBLETS
  cb.setAutoDoublets = ESETGUIAUTODOUBLETS;                        // ESETGUIAUTODOUBLETS
  cb.doubletOrder = EGETGUIDOUBLETORDER;                           // GETGUIDOUBLETORDER
  cb.setDoubletOrder = ESETGUIDOUBLETORDER;                        // SETGUIDOUBLETORDER
  cb.overspec = EGETGUIOVERSPEC;                                   // GETGUIOVERSPEC
  cb.setOverspec = ESETGUIOVERSPEC;                                // SETGUIOVERSPEC
  // The kind comes from the core, so the dialog takes it within a FromCore entry; storeGrid below
  // does the same with the size of a new grid.
  cb.setGridKind = [](int kind) {                                  // SETGUIGRIDKIND
    asCore([kind] { GridDialog::SetTypeFromCore(kind); });
  };
  cb.storeGrid = [](int size) {                                    // STOREGUIGRID
    asCore([size] { GridDialog::GridCreated(size); });
  };
  cb.gridCreated = EGRIDCREATED;                                   // EGRIDCREATED
  cb.plotLabel = EPLOTLABEL;                                       // EPLOTLABEL
  // Model refresh.
  cb.setModelChanged = ESETGUIMODELCHANGED;                        // ESETGUIMODELCHANGED
  cb.refreshView = [] {                                            // REFRESHGUIVIEW
    if (view() != nullptr) view()->RefreshFromCore();
  };
  cb.resetGuiResults = ERESETGUIRESULTS;                           // ERESETGUIRESULTS
  cb.resetResults = ERESETRESULTS;                                 // ERESETRESULTS
  cb.pushModel = EPUSHGUIMODEL;                                    // EPUSHGUIMODEL
  cb.reloadAquitards = ERELOADGUIAQUITARDS;                        // ERELOADGUIAQUITARDS
  cb.reloadAreaElems = ERELOADGUIAREAELEMS;                        // ERELOADGUIAREAELEMS
  cb.reloadStrings = ERELOADGUISTRINGS;                            // ERELOADGUISTRINGS
  cb.reloadDensity = ERELOADGUIDENSITY;                            // ERELOADGUIDENSITY
  cb.reloadWarels = ERELOADGUIWARELS;                              // ERELOADGUIWARELS
  // Progress and busy state.
  cb.showBusy = ESHOWGUIBUSY;                                      // ESHOWGUIBUSY
  // Needs only a view, while ESHOWGUIBUSY also waits for the end of the set-up; an end without a
  // shown box can therefore reach the view.
  cb.endBusy = [] {                                                // ENDGUIBUSY
    if (view() != nullptr) view()->ResumeAfterCore();
  };
  cb.yield = EYIELDTONOTIFIER;                                     // EYIELDTONOTIFIER
  // Function keys.
  cb.toggleInputMode = [] { if (view()) view()->ToggleInputMode(); };      // TOGGLEGUIINPUTMODE
  cb.toggleResultsMode = [] { if (view()) view()->ToggleResultsMode(); };  // TOGGLEGUIRESULTSMODE
  cb.toggleLayerDialog = [] { if (view()) view()->ToggleLayerDialog(); };  // TOGGLEGUILAYERDIALOG
  cb.toggleConsole = [] { if (view()) view()->ToggleConsole(); };          // TOGGLEGUICONSOLE
  cb.toggleShortcuts = [] { if (view()) view()->ToggleShortcuts(); };      // TOGGLEGUISHORTCUTS
  cb.toggleDemoWindow = [] { if (view()) view()->ToggleDemoWindow(); };    // TOGGLEGUIDEMOWINDOW
  cb.toggleBasemap = [] { if (view()) view()->ToggleBasemap(); };          // TOGGLEGUIBASEMAP
  cb.toggleMenuBar = [] { if (view()) view()->ToggleMenuBar(); };          // TOGGLEGUIMENUBAR
  cb.redraw = EREDRAWGUI;                                                  // EREDRAWGUI
  cb.hideWindows = [] { if (view()) view()->HideWindows(false); };         // HIDEGUIWINDOWS
  cb.hideAllWindows = [] { if (view()) view()->HideWindows(true); };       // HIDEGUIALLWINDOWS
  cb.stop = [] { if (view()) view()->RequestExit(); };                     // STOPGUI
  // Fatal stop.
  cb.dumpModelAndStop = EDUMPMODELANDSTOP;                         // EDUMPMODELANDSTOP
  // Handed over last, when the slots above are filled, so the core is not given a table that is
  // still incomplete.
  core::setGuiCallbacks(cb);
}

}  // namespace aem
