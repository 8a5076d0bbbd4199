// The application context: the one place that holds the GUI's global objects (view, console,
// model store, model values, graphics window, current toolkit) and the program-wide flags the
// core's callbacks read. Messages and questions go through it to the view; until a view installs
// its handlers they are recorded (tests read them back).
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aem {

class OrvikView;
class OrvikConsole;
class ArrayContainer_c;
class Values_c;
class GraphicsWindow;
class Toolkit_c;

struct UserMessageRecord {
  std::string text;
  std::string title;
  bool atFront = false;
  bool waitForUser = true;
  bool showOk = true;
  bool* keepOpen = nullptr;
};

struct QuestionRecord {
  std::string text;
  std::string title;
};

struct AppContext {
  OrvikView* view = nullptr;
  OrvikConsole* console = nullptr;
  ArrayContainer_c* store = nullptr;
  Values_c* values = nullptr;
  GraphicsWindow* graphics = nullptr;
  Toolkit_c* toolkit = nullptr;  // the current toolkit, "Input" or "Result"

  bool setupDone = false;              // the view has finished its set-up
  bool hidden = false;                 // the view's hidden setting: no boxes for the fatal stop
  bool dumpTest = false;               // a dump test runs: the fatal stop shows its box anyway
  bool exitRequested = false;          // the user asked to exit
  // SIGTERM or SIGINT arrived (0: none): the next quit event ends the program without a
  // question. Written by the program's signal handler, read by the view's quit.
  volatile std::sig_atomic_t endSignal = 0;
  bool escapePressed = false;          // Escape was pressed; the focused window closes
  bool menuBarShown = true;            // the main menu bar is on the screen
  float hoverDelay = 0.3f;             // seconds a pointer rests before a tool tip shows

  // Replace the engine's nested event loop and frames (tests); unset, the engine's renderer
  // serves them, and without a renderer a wait returns at once and no frame is drawn.
  std::function<void()> startEventSubLoop;
  std::function<void()> stopEventSubLoop;
  std::function<void()> drawFrame;
  std::function<void()> yieldFrame;
  std::function<void()> requestFrames;
  // Seconds of a steady clock for the pacing of the core's progress frames (tests give their
  // own); unset, the steady clock.
  std::function<double()> clock;

  // Installed by the view; without them messages and questions are recorded and a question
  // answers `recordedAnswer`.
  std::function<void(const UserMessageRecord&)> userMessage;
  std::function<int(std::string_view text, std::string_view title)> yesNoQuestion;
  // The answer of a question asked from inside a frame render, collected later by its title.
  std::function<int(std::string_view title)> takeQuestionAnswer;
  std::vector<UserMessageRecord> messages;
  std::vector<QuestionRecord> questions;
  int recordedAnswer = 2;
};

AppContext& app();

// The engine services the GUI's waits and callbacks use (see the hooks above).
void startEventSubLoop();
void stopEventSubLoop();
void drawFrame();
// A progress point of the core: processes the pending events and marks the application
// updated at every point; draws a whole frame only when the time since the last frame ended is
// at least progressFrameGap of its cost, so that frames drawn at these points take at most a
// ninth of a long command's time (a short one, within the gap, draws none).
void yieldFrame();
// The pacing rule: the next progress frame waits kProgressFrameGapShare times the last frame's
// cost (seconds), and at least a tenth of a second: the frames compete with the core for the
// processor (the software renderer's threads), and ten a second keep a busy box and a progress
// text alive.
constexpr double kProgressFrameGapShare = 8.0;
constexpr double kMinProgressFrameGap = 0.1;
double progressFrameGap(double frameCost);
// Progress points and the frames drawn at them, since the start (tests).
struct YieldCounts {
  long points = 0;
  long frames = 0;
};
YieldCounts yieldCounts();
// The pacing's clock (seconds), and a frame drawn from start to end outside yieldFrame (the
// loop's, a wait's): the next progress frame waits as after one of its own.
double frameClock();
void noteFrameDrawn(double start, double end);
namespace detail {
// The pacing of yieldFrame.
struct YieldPacing {
  double lastFrameEnd = -1.0e300;
  double frameCost = 0.0;
  YieldCounts counts;
};
// Written by yieldFrame and noteFrameDrawn; read by yieldFrame and yieldCounts.
extern YieldPacing yieldPacing;
}  // namespace detail
// Minimal rendering draws the next frames too: something on the screen needs them (a focus
// being taken, a tool tip, a box opening or closing).
void requestFrames();

}  // namespace aem
