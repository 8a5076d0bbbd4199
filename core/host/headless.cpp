#include "core/host/headless.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/curel/cubridge.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/number.h"
#include "core/numerics/chebyshev.h"
#include "core/numerics/dilog.h"
#include "core/shell/entry.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/varel/mlvalues.h"
#include "gui/storage/custorage.h"
#include "gui/storage/mlstorage.h"

namespace host {
namespace {

// Written by the host's callbacks and by its callers through headless(); read by both.
Headless g_host;
bool g_charsOpen = false;  // characters appended on standard output without a line end yet

std::string toText(const int* codes, int n) {
  std::string s;
  s.reserve(n > 0 ? n : 0);
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(codes[i] & 0xFF));
  return s;
}

// Standard output shows every console line whole; characters appended to the last line (progress
// dots) are printed as they come and closed by the next line end or line.
void closeChars() {
  if (g_charsOpen) std::fputc('\n', stdout);
  g_charsOpen = false;
}

void printLine(const std::string& text) {
  if (!g_host.toStdout) return;
  closeChars();
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
}

void addLine(const std::string& text, bool error) {
  g_host.console.push_back(text);
  if (error) g_host.errors.push_back(text);
  printLine(text);
}

void record(DrawOp::Kind kind, double x = 0, double y = 0, int i = 0) {
  DrawOp op;
  op.kind = kind;
  op.x = x;
  op.y = y;
  op.i = i;
  if (!g_host.keepDrawing) g_host.drawing.clear();
  g_host.drawing.push_back(op);
}

// A "#host" control line of the script: true when it was one (and has been carried out).
bool hostControl(const std::string& line) {
  constexpr std::string_view prefix = "#host ";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(line).substr(prefix.size());
  bool* flag = nullptr;
  std::string_view value;
  for (auto [name, target] : {std::pair{std::string_view("replay "), &g_host.replay},
                              std::pair{std::string_view("intrace "), &g_host.inTrace}}) {
    if (rest.substr(0, name.size()) == name) {
      flag = target;
      value = rest.substr(name.size());
    }
  }
  if (flag == nullptr || (value != "on" && value != "off"))
    throw std::invalid_argument("host control line not known: " + line);
  *flag = value == "on";
  return true;
}

// Written by readInputLine: the last line ended at a CR, so a line feed right after it belongs
// to that line end.
bool g_afterCr = false;

// A line of the input stream: it ends at a line feed, CR LF or a CR alone, as in command files.
// The line feed of a CR LF is taken with the next line, so a CR typed last does not wait for
// more input.
bool readInputLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  using Traits = std::char_traits<char>;
  int c = buf->sbumpc();
  if (g_afterCr && c == '\n') c = buf->sbumpc();
  g_afterCr = false;
  if (c == Traits::eof()) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  for (; c != Traits::eof(); c = buf->sbumpc()) {
    if (c == '\n') return true;
    if (c == '\r') {
      g_afterCr = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  return true;  // the last line without a line end
}

bool nextLine(std::string& line) {
  g_host.lastLineTyped = false;
  while (!g_host.script.empty()) {
    line = g_host.script.front();
    g_host.script.pop_front();
    if (!hostControl(line)) {
      g_host.lastLineTyped = g_host.scriptTyped;
      return true;
    }
  }
  if (g_host.input == nullptr || !readInputLine(*g_host.input, line)) return false;
  g_host.lastLineTyped = g_host.inputTyped;
  return true;
}

// The real GUI-side storages, created once and kept across installs as the view keeps them; a
// failed growth of one of their arrays is the core's fatal stop.
void installStorages() {
  aem::setInfArrayFatalStop(
      [](const char* text, int length) { core::DUMPMODELANDSTOP(std::string_view(text, length)); });
  if (!aem::TheCUStorage) aem::TheCUStorage = new aem::CUStorage_c(10);
  core::setCUStorageCallbacks(aem::cuStorageCallbacks());
  if (!aem::TheMLStorage) aem::TheMLStorage = new aem::MLStorage_c(10);
  aem::setMLCoreRoutines({core::CXSERIES, core::CXSERIESINV, core::LOGEXPCOEF,
                          core::DILOGSERIESA, core::DILOGSERIESB});
  core::setMLStorageCallbacks(aem::mlStorageCallbacks());
}

}  // namespace

Headless& headless() { return g_host; }

void Headless::clearOutput() {
  console.clear();
  errors.clear();
  errorBoxes.clear();
  saveLines.clear();
  drawing.clear();
  menuPaths.clear();
}

std::string consoleText() {
  std::string s;
  for (std::size_t i = 0; i < g_host.console.size(); ++i) {
    if (i) s += '\n';
    s += g_host.console[i];
  }
  return s;
}

void installHeadless(bool toStdout) {
  g_host = Headless{};
  g_host.toStdout = toStdout;
  g_charsOpen = false;
  g_afterCr = false;

  core::GuiCallbacks cb;
  cb.readALine = [](int* codes, int& length) {
    std::string line;
    if (g_host.stopRequested || !nextLine(line)) {
      if (g_host.toStdout) closeChars();
      throw EndOfInput();
    }
    ++g_host.linesRead;
    if (g_host.echoInput) printLine("> " + line);
    int n = static_cast<int>(line.size() < 80 ? line.size() : 80);
    for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(line[i]);
    // A longer line (blanks aside) says so by its length; its first 80 codes are given.
    const std::size_t used = line.find_last_not_of(" \t") + 1;
    length = used > 80 ? static_cast<int>(std::min<std::size_t>(used, 1 << 20)) : n;
  };
  cb.sendMenuPath = [](const int* codes, int n) {
    g_host.menuPath = toText(codes, n);
    g_host.menuPaths.push_back(g_host.menuPath);
  };
  cb.lfReplay = [] { return g_host.replay ? 1 : 0; };
  cb.lfLineTyped = [] { return g_host.lastLineTyped ? 1 : 0; };
  cb.showConsoleLine = [](const int* codes, int n) { addLine(toText(codes, n), false); };
  cb.showConsoleError = [](const int* codes, int n) { addLine(toText(codes, n), true); };
  cb.putConsoleChar = [](int code) {
    if (g_host.console.empty()) g_host.console.emplace_back();
    if (code == 10) {
      g_host.console.emplace_back();
      if (g_host.toStdout) { std::fputc('\n', stdout); g_charsOpen = false; }
      return;
    }
    g_host.console.back().push_back(static_cast<char>(code));
    if (g_host.toStdout) { std::fputc(code, stdout); g_charsOpen = true; }
  };
  cb.clearConsole = [] { g_host.console.clear(); };
  cb.lfErrorBox = [] { return g_host.errorBox ? 1 : 0; };
  cb.showError = [](const int* codes, int n) {
    std::string text = toText(codes, n);
    g_host.errorBoxes.push_back(text);
    printLine("[Error] " + text);
  };
  cb.lfExit = [] { return g_host.exitRequested ? 1 : 0; };
  cb.readNumber = [](const int* codes, int n, double& value) {
    return core::parseNumber(toText(codes, n), value) ? 1 : 0;
  };
  cb.fontNotSupported = [] {
    g_host.errorBoxes.push_back("The command <FONT> is no longer supported");
    printLine("[Error] The command <FONT> is no longer supported");
  };
  cb.logSizeNotNeeded = [] {
    g_host.errorBoxes.push_back("It is no longer necessary to set the text log size.");
    printLine("[Error] It is no longer necessary to set the text log size.");
  };
  cb.lfLoading = [] { return g_host.loading ? 1 : 0; };
  cb.platform = [] { return 2; };  // Linux: slash separator
  cb.writeSaveLine = [](const int* codes, int n) { g_host.saveLines.push_back(toText(codes, n)); };

  cb.setPenColor = [](int code) { record(DrawOp::Color, 0, 0, code); };
  cb.movePen = [](double x, double y) { record(DrawOp::Move, x, y); };
  cb.drawLine = [](double x, double y) { record(DrawOp::Draw, x, y); };
  cb.drawMarker = [](double x, double y, int size, char symbol) {
    record(DrawOp::Marker, x, y, size);
    g_host.drawing.back().symbol = symbol;
  };
  cb.drawCircle = [](float x, float y, float r) {
    record(DrawOp::Circle, x, y);
    g_host.drawing.back().r = r;
  };
  cb.canvasSize = [](int& w, int& h) { w = g_host.canvasWidth; h = g_host.canvasHeight; };
  cb.setWindow = [](float x1, float y1, float x2, float y2) {
    g_host.window[0] = x1; g_host.window[1] = y1; g_host.window[2] = x2; g_host.window[3] = y2;
    record(DrawOp::Window, x1, y1);
    g_host.drawing.back().x2 = x2;
    g_host.drawing.back().y2 = y2;
  };
  cb.handBackWindow = [] {
    float w[4] = {g_host.window[0], g_host.window[1], g_host.window[2], g_host.window[3]};
    core::PLSETWINDOW(w[0], w[1], w[2], w[3]);
  };
  cb.beginContours = [](int t) { record(DrawOp::BeginContours, 0, 0, t); };
  cb.endContours = [] { record(DrawOp::EndContours); };
  cb.clearContours = [] { record(DrawOp::ClearContours); };
  cb.beginTraceLines = [](int t) { record(DrawOp::BeginTrace, 0, 0, t); };
  cb.endTraceLines = [] { record(DrawOp::EndTrace); };
  cb.clearTraceLines = [] { record(DrawOp::ClearTrace); };
  cb.beginSectionLines = [](int t) { record(DrawOp::BeginSection, 0, 0, t); };
  cb.endSectionLines = [] { record(DrawOp::EndSection); };
  cb.clearSectionLines = [] { record(DrawOp::ClearSection); };

  cb.setSectionMode = [](int f) { g_host.sectionMode = f != 0; };
  cb.lfSectionMode = [] { return g_host.sectionMode ? 1 : 0; };
  cb.setInTrace = [](int f) { g_host.inTrace = f != 0; };
  cb.lfInTrace = [] { return g_host.inTrace ? 1 : 0; };
  cb.setCursorOff = [](int f) { g_host.cursorOff = f != 0; };
  cb.lfConsoleFlag = [] { return 0; };
  cb.lfHasPoint = [] { return g_host.hasPoint ? 1 : 0; };
  cb.getPoint = [](float& x, float& y) { x = g_host.point[0]; y = g_host.point[1]; };
  cb.pickDist = [] {
    return 7.0f * (g_host.window[2] - g_host.window[0]) / static_cast<float>(g_host.canvasWidth);
  };
  cb.lfRunningStored = [] { return g_host.errorBox ? 1 : 0; };
  cb.lfAutoDoublets = [] { return g_host.autoDoublets ? 1 : 0; };
  cb.setAutoDoublets = [](int f) { g_host.autoDoublets = f != 0; };
  cb.doubletOrder = [] { return g_host.doubletOrder; };
  cb.setDoubletOrder = [](int n) { g_host.doubletOrder = n; };
  cb.overspec = [] { return g_host.overspec; };
  cb.setOverspec = [](int n) { g_host.overspec = n; };
  cb.setGridKind = [](int code) { g_host.gridKind = code; };
  cb.storeGrid = [](int code) { g_host.storedGrid = code; };
  cb.gridCreated = [] { ++g_host.gridsCreated; };
  cb.plotLabel = [](int dflt, int n, float start, float incr, float limit) {
    g_host.labelDefault = dflt;
    g_host.labelCount = n;
    g_host.labelLevels[0] = start;
    g_host.labelLevels[1] = incr;
    g_host.labelLevels[2] = limit;
  };

  cb.showBusy = [] { ++g_host.busy; };
  cb.endBusy = [] { --g_host.busy; };
  cb.yield = [] { ++g_host.yields; };
  cb.stop = [] { g_host.stopRequested = true; };

  cb.dumpModelAndStop = [](const int* codes, int n) {
    std::string text = toText(codes, n);
    if (g_host.throwOnFatal) throw FatalStop(text);
    printLine("[Error] Stopping program. " + text);
    std::fflush(stdout);
  };
  core::setGuiCallbacks(cb);
  installStorages();
}

namespace {
std::deque<std::string> g_projects;  // project files still to load
std::string g_loadPath;              // path of the project being loaded
}  // namespace

void installProjectLoading(std::vector<std::string> projects) {
  g_projects.assign(projects.begin(), projects.end());
  core::GuiCallbacks& cb = core::guiCallbacks();
  auto readLine = cb.readALine;
  cb.readALine = [readLine](int* codes, int& length) {
    g_host.loading = false;  // the console is asked for a line: a project being loaded has been read
    if (g_projects.empty() || g_host.stopRequested) {
      readLine(codes, length);
      return;
    }
    g_loadPath = g_projects.front();
    g_projects.pop_front();
    g_host.lastLineTyped = false;
    const std::string command = core::projectLoadCommand(g_loadPath);
    const int n = static_cast<int>(command.size() < 80 ? command.size() : 80);
    for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(command[i]);
    length = n;
    g_host.loading = true;
  };
  cb.passLoadPath = [] {
    std::vector<int> codes(g_loadPath.begin(), g_loadPath.end());
    for (int& c : codes) c &= 0xFF;
    core::PUTFILENAME(codes.data(), static_cast<int>(codes.size()));
  };
}

bool runCore() {
  try {
    core::GUISETUP(1);
    if (core::consoleFilesMissing()) return false;  // said on standard error
    core::INITGRIDSCRATCH();  // as the GUI does after set-up
    core::GUISETUP(2);
    while (!g_host.stopRequested) core::GUISETUP(0);
  } catch (const EndOfInput&) {
  }
  core::IODELCONSOLE();  // however the input ended
  return true;
}

}  // namespace host
