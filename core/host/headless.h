// The headless host: a complete callback table for the core without any window.
// Console and error lines go to a buffer and, when asked, to standard output; command lines come
// from a script (a queue of lines) and then from an input stream; drawing calls are recorded.
#pragma once

#include <deque>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

struct DrawOp {
  enum Kind { Color, Move, Draw, Marker, Circle, Window, BeginContours, EndContours, ClearContours,
              BeginTrace, EndTrace, ClearTrace, BeginSection, EndSection, ClearSection };
  Kind kind;
  double x = 0, y = 0;   // point, or x1 y1 of a window
  double x2 = 0, y2 = 0; // x2 y2 of a window
  double r = 0;          // circle radius
  int i = 0;             // colour code, marker size or line type
  char symbol = ' ';
};

// Thrown by the line reader when script and input are exhausted; the host ends the run.
struct EndOfInput : std::runtime_error {
  EndOfInput() : std::runtime_error("end of input") {}
};
// Thrown by the fatal stop when a test asked for it (see Headless::throwOnFatal).
struct FatalStop : std::runtime_error {
  explicit FatalStop(const std::string& text) : std::runtime_error(text) {}
};

struct Headless {
  // Output.
  std::vector<std::string> console;     // every console line (ordinary and error), in order
  std::vector<std::string> errors;      // error lines only
  std::vector<std::string> errorBoxes;  // texts of "Error" boxes
  std::vector<std::string> saveLines;   // lines written by WRITEGUISAVELINE
  std::vector<DrawOp> drawing;
  std::string menuPath;                 // the last menu path sent
  std::vector<std::string> menuPaths;   // every menu path sent, in order
  bool toStdout = false;                // also print console lines and boxes on standard output
  bool echoInput = false;               // also print each line handed to the core as "> line"
  // Input. Script lines come first. A script line "#host replay on" (or off, or "#host intrace
  // on"/off) is never handed to the core: the host sets its replay or in-TRACE flag and reads on,
  // so the flag changes within the read of the next line, as when the GUI console begins or ends
  // a replay. Any other "#host" line is a fault of the script and throws std::invalid_argument.
  std::deque<std::string> script;
  std::istream* input = nullptr;
  bool inputTyped = false;   // input is a person's terminal: its lines answer questions
  bool scriptTyped = false;  // script lines count as typed there (tests of the console)
  bool lastLineTyped = false;  // the last line handed to the core came from there
  int linesRead = 0;
  // GUI state that the core queries.
  float window[4] = {-200.0f, -200.0f, 200.0f, 200.0f};
  int canvasWidth = 800, canvasHeight = 800;
  bool replay = false, errorBox = false, loading = false, exitRequested = false;
  bool sectionMode = false, inTrace = false;
  bool cursorOff = false;                 // the section submenu of TRACE runs
  // Automatic doublets along property polygons' sides: on, order 6, overspecification 4 at
  // start, as in the window, so one command script gives one model in both programs.
  bool autoDoublets = true;
  int doubletOrder = 6, overspec = 4;
  int gridKind = 0;
  bool hasPoint = false;
  float point[2] = {0, 0};
  int yields = 0, busy = 0, gridsCreated = 0, storedGrid = 0;
  bool stopRequested = false;
  // Levels of the last contour plot handed to the GUI: default flag, n, start, increment, limit.
  int labelDefault = 0, labelCount = 0;
  float labelLevels[3] = {0, 0, 0};
  bool throwOnFatal = false;            // tests: the fatal stop throws FatalStop
  // False in programs that never look at the drawing: only the last drawing call is kept, so a
  // plot of any size needs no memory.
  bool keepDrawing = true;

  void clearOutput();
};

Headless& headless();

// Installs the headless callback table in the core and resets the host state.
void installHeadless(bool toStdout);

// Console text as one string, lines joined by '\n'.
std::string consoleText();

// Loads these project files, in order, as the GUI loads a project: when the core first asks for
// a line, the host sends "switch " with the path while its loading flag is set and hands the full
// path over when the core asks for it, so the core reads the file as command lines. Call after
// installHeadless.
void installProjectLoading(std::vector<std::string> projects);

// Runs the core as a program does: set-up, initialisation, then its command loop until the input
// ends or a stop is asked for. False when the core could not start (no console pseudo-file could
// be made; the core said why on standard error).
bool runCore();

}  // namespace host
