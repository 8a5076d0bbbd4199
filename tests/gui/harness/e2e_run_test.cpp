// The whole window in two program runs, as a hydrologist works. Run 1: the window typed, the
// aquifer, a reference point and a well placed with the tools and their dialogs, the well edited
// after a line typed into the core and solved from the Shortcuts window (closed-form heads), a
// polygon inhomogeneity and a typed river, solved again, contoured from the plot dialog, saved
// twice under one name. Run 2 opens the saved project in a new directory, solves it and saves it
// again. Every input is played as events and kept; the orvik binary then plays each kept run in
// a fresh directory and must end with status 0, with the same files and captures.
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "core/output/gridstore.h"
#include "core/shell/entry.h"
#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/Well.h"
#include "gui/harness/e2e_run.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;
using P = std::complex<double>;
namespace fs = std::filesystem;

namespace {

const char* const kSettings = R"({"testing": true})";

struct Grid {
  int nx = 0, ny = 0;
  std::vector<double> x, y, v;
  double at(int i, int j) const { return v[static_cast<std::size_t>(i + j * nx)]; }
  // Bilinear between the nodes around z.
  double interpolate(P z) const {
    int i = 0, j = 0;
    while (i + 2 < nx && x[i + 1] < z.real()) ++i;
    while (j + 2 < ny && y[j + 1] < z.imag()) ++j;
    const double s = (z.real() - x[i]) / (x[i + 1] - x[i]);
    const double t = (z.imag() - y[j]) / (y[j + 1] - y[j]);
    return (1 - s) * (1 - t) * at(i, j) + s * (1 - t) * at(i + 1, j) +
           (1 - s) * t * at(i, j + 1) + s * t * at(i + 1, j + 1);
  }
};

// The grid file as the core reads it back.
Grid readGrid(const std::string& file) {
  aem::COREgrclearminmax();
  aem::COREreadgridfile(file.c_str());
  Grid g;
  if (aem::CORElfgrnotset() != 0) return g;
  const core::GridWin& w = core::GRIDWIN;
  g.nx = w.NX;
  g.ny = w.NY;
  g.x.assign(core::GRIDXY.X, core::GRIDXY.X + w.NX);
  g.y.assign(core::GRIDXY.Y, core::GRIDXY.Y + w.NY);
  g.v.assign(core::GRIDVALUES, core::GRIDVALUES + static_cast<std::size_t>(w.NX) * w.NY);
  return g;
}

// The grid the headless core writes (nx ny, then x, y and the values).
Grid readTextGrid(const fs::path& file) {
  std::ifstream in(file);
  Grid g;
  in >> g.nx >> g.ny;
  if (!in || g.nx < 2 || g.ny < 2) return {};
  g.x.resize(static_cast<std::size_t>(g.nx));
  g.y.resize(static_cast<std::size_t>(g.ny));
  g.v.resize(static_cast<std::size_t>(g.nx) * g.ny);
  for (double& d : g.x) in >> d;
  for (double& d : g.y) in >> d;
  for (double& d : g.v) in >> d;
  return in ? g : Grid{};
}

void expectSameGrid(const Grid& a, const Grid& b, const char* what) {
  ASSERT_GT(a.nx, 1) << what;
  ASSERT_EQ(a.nx, b.nx) << what;
  ASSERT_EQ(a.ny, b.ny) << what;
  for (int i = 0; i < a.nx; ++i) ASSERT_NEAR(a.x[i], b.x[i], 1e-3) << what;
  for (int j = 0; j < a.ny; ++j) ASSERT_NEAR(a.y[j], b.y[j], 1e-3) << what;
  for (std::size_t k = 0; k < a.v.size(); ++k) ASSERT_NEAR(a.v[k], b.v[k], 1e-4) << what << k;
}

std::vector<std::string> fileLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Numbers of a line.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> out;
  for (std::string word; in >> word;) {
    char* end = nullptr;
    const double d = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') out.push_back(d);
  }
  return out;
}

// Run 1's project file: its blocks in the order the core reads them, the polygon's four nodes,
// the inhomogeneity and the edited well, no doublets, every line within 80 columns.
void checkSaved(const fs::path& file, const std::vector<P>& nodes) {
  const std::vector<std::string> lines = fileLines(file);
  const std::string text = joined(lines);
  ASSERT_FALSE(lines.empty()) << file;
  EXPECT_EQ(lines.front(), "  return") << text;
  EXPECT_EQ(lines.back(), "  end") << text;
  std::size_t at = 0;
  const auto next = [&](const std::string& start) {
    while (at < lines.size() && lines[at].rfind(start, 0) != 0) ++at;
    return at < lines.size();
  };
  for (const char* block :
       {"window ", "aquifer", "reference", "polygon", "aquifer", "  order 6", "  overspec 4",
        "  layer 1", "  polygon POLYGON_#1", "    perm", "well", "linesink", "switch", "  end"}) {
    ASSERT_TRUE(next(block)) << "\"" << block << "\" missing or out of order in\n" << text;
    if (std::string(block) == "    perm") {
      const std::vector<double> perm = numbers(lines[at]);
      ASSERT_FALSE(perm.empty()) << lines[at];
      EXPECT_EQ(perm.back(), 50) << lines[at];
    }
  }
  // The polygon's nodes as the store holds them, one line each after its header.
  const auto header = std::find(lines.begin(), lines.end(), "  input POLYGON_#1");
  ASSERT_LT(header + static_cast<long>(nodes.size()), lines.end()) << text;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const std::vector<double> xy = numbers(*(header + 1 + static_cast<long>(k)));
    ASSERT_EQ(xy.size(), 2u) << *(header + 1 + static_cast<long>(k));
    EXPECT_NEAR(xy[0], nodes[k].real(), 1e-3) << k;
    EXPECT_NEAR(xy[1], nodes[k].imag(), 1e-3) << k;
  }
  const std::size_t well = text.find("\nwell\n");
  ASSERT_NE(well, std::string::npos) << text;
  EXPECT_NE(text.find(" 150", well), std::string::npos) << text;
  EXPECT_NE(text.find("[river]", text.find("\nlinesink\n")), std::string::npos) << text;
  EXPECT_EQ(text.find("doublet"), std::string::npos) << text;
  bool coreBlock = false;  // the line-sinks' block, in the core's own number format
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line == "linesink") coreBlock = true;
    if (coreBlock) {
      coreBlock = line != "  return";
      continue;
    }
    // Shortest round-trip forms: no run of zeros left by a fixed precision.
    EXPECT_EQ(line.find("00000"), std::string::npos) << line;
  }
}

// e2e-2.dat as e2e.dat but its window line, whose numbers stay within 0.1 % of the width.
void expectSameProject(const fs::path& first, const fs::path& second) {
  const std::vector<std::string> a = fileLines(first), b = fileLines(second);
  ASSERT_EQ(a.size(), b.size()) << joined(a) << "----\n" << joined(b);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].rfind("window ", 0) == 0) {
      ASSERT_EQ(b[i].rfind("window ", 0), 0u) << b[i];
      const std::vector<double> u = numbers(a[i]), v = numbers(b[i]);
      ASSERT_EQ(u.size(), 4u) << a[i];
      ASSERT_EQ(v.size(), 4u) << b[i];
      const double width = u[2] - u[0];
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], u[k], 1e-3 * width) << a[i] << " / " << b[i];
      continue;
    }
    EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
  }
}

// A PNG as a frame (bottom row first); empty when it cannot be read.
Frame readPng(const fs::path& file) {
  Frame f;
  int n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &f.width, &f.height, &n, 4);
  if (data == nullptr) return {};
  f.pixels.resize(static_cast<std::size_t>(f.width) * f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const unsigned char* p = data + 4 * (static_cast<std::size_t>(f.height - 1 - y) * f.width + x);
      f.pixels[static_cast<std::size_t>(y) * f.width + x] = glm::u8vec4(p[0], p[1], p[2], 255);
    }
  stbi_image_free(data);
  return f;
}

// Pixels of the frame that differ from the background around a pixel, on a ring of radius r
// pixels and width 10.
int litOnRing(const Frame& f, int cx, int cy, int r, glm::u8vec4 background) {
  int lit = 0;
  for (int dy = -r - 10; dy <= r + 10; ++dy)
    for (int dx = -r - 10; dx <= r + 10; ++dx) {
      const double d = std::hypot(dx, dy);
      if (d < r || d >= r + 10) continue;
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
      if (!nearColour(f.at(x, y), background, 40)) ++lit;
    }
  return lit;
}

// Some pixel within one of (x, y) has the colour.
bool colourNear(const Frame& f, int x, int y, glm::u8vec4 colour, int tolerance = 8) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < f.width && v < f.height && nearColour(f.at(u, v), colour, tolerance))
        return true;
    }
  return false;
}

// Some pixel within one of (x, y) differs from the background.
bool drawnNear(const Frame& f, int x, int y, glm::u8vec4 background) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < f.width && v < f.height && !nearColour(f.at(u, v), background, 8))
        return true;
    }
  return false;
}

// Runs a shell command in a directory; its exit status, or -1.
int runIn(const fs::path& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Points of run 1's model that step 4's screenshot shows, and their colours there.
struct Landmarks {
  std::vector<P> points;
  std::vector<std::pair<int, int>> pixels;  // y from the bottom
  std::vector<glm::u8vec4> colours;
};

// The frame has run 1's colours at step 4's pixels (within one).
void expectLandmarks(const Frame& f, const Landmarks& marks, const std::string& what) {
  for (std::size_t k = 0; k < marks.points.size(); ++k) {
    const auto [x, y] = marks.pixels[k];
    EXPECT_TRUE(colourNear(f, x, y, marks.colours[k])) << what << ": not as in run 1 at "
                                                       << marks.points[k];
  }
}

class E2eRunTest : public E2eRun {
 protected:
  aem::ArrayContainer_c& store() { return *aem::app().store; }
  aem::OrvikConsole& console() { return *aem::app().console; }
  aem::Toolkit_c* input() { return view().InputToolkit(); }
  // The strength of the core's first given well.
  double coreStrength() {
    int layer = 0, index = 1, label[16], length = 0;
    P centre;
    double radius = 0, rate = 0;
    aem::COREwlgetgiven(layer, index, centre, radius, rate, label, length);
    return rate;
  }
  std::string logText() {
    std::string log = "state " + std::to_string(static_cast<int>(console().State())) + "\n";
    for (const std::string& line : consoleLog()) log += line + "\n";
    return log;
  }
  // The core is not computing: at rest, or waiting for the console's next line.
  bool atRest() { return console().State() != aem::CoreState::Running; }
  bool idle() { return console().State() == aem::CoreState::Idle; }
  // Frame pixel (y from the bottom) of a world point.
  std::pair<int, int> pixel(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return {x, f.height - 1 - y};
  }
  bool pressed(const char* popup) { return until([&] { return popupOpen(popup); }, 120); }
  // Leaves the focused field with Return and presses the dialog's OK.
  void okDialog(const char* popup) {
    ASSERT_TRUE(pressed(popup)) << popup;
    frame(3);
    if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
    clickWidget(popup, "OK");
    ASSERT_TRUE(until([&] { return !popupOpen(popup); }, 120)) << popup;
    frame(2);
  }
  // Fields of a dialog in their tab order, starting at the focused one.
  void fill(const std::vector<std::string>& values) {
    EventScript s;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) s.key(SDLK_TAB);
      s.key(SDLK_a, KMOD_LCTRL).type(values[i]);
    }
    s.key(SDLK_RETURN);
    act(s);
  }
  // "Solve" in the Shortcuts window; until the grid is made, plotted and the core rests.
  void solve() {
    ASSERT_TRUE(windowRect("Shortcuts"));
    clickWidget("Shortcuts", "Solve");
    ASSERT_TRUE(until([&] { return view().IsResultsMode() && aem::CORElfgrnotset() == 0 &&
                                   idle() && Access::storedCommands(view()).empty(); },
                      900))
        << logText();
    frame(5);
    // A solve's warnings (elements that miss their conditions between control points) come in
    // one box that waits for OK; the model's heads are checked against closed forms instead.
    if (until([&] { return popupOpen("Solve Warnings"); }, 10)) {
      clickWidget("Solve Warnings", "OK");
      ASSERT_TRUE(until([&] { return !popupOpen("Solve Warnings"); }, 120));
      frame(3);
    }
  }
  void projectMenu(const char* item) {
    clickWidget("##MainMenuBar", "Project", "##menubar");
    ASSERT_TRUE(popupOpen("##Menu_00"));
    clickWidget("##Menu_00", item);
  }
  // Project -> "Save As" with the name typed and Enter.
  void saveAs(const std::string& name) {
    projectMenu("Save As");
    const char* browser = "Save As##filebrowser_";
    ASSERT_TRUE(until([&] { return windowRect(browser).has_value(); }, 60));
    frame(3);
    clickWidget(browser, "##name");
    typeValue(name);  // Enter confirms the name, as " OK " does
    ASSERT_TRUE(until([&] { return !windowRect(browser).has_value(); }, 60));
    frame(3);
  }
  // Project -> "Open", the file chosen in the list, " OK ".
  void open(const std::string& name) {
    projectMenu("Open");
    const char* browser = "Open##filebrowser_";
    ASSERT_TRUE(until([&] { return windowRect(browser).has_value(); }, 60));
    frame(3);
    clickWidget("Open##filebrowser_/ch", ("[F] " + name).c_str());
    clickWidget(browser, " OK ");
    ASSERT_TRUE(until([&] { return !windowRect(browser).has_value(); }, 60));
    ASSERT_TRUE(until([&] { return idle() && store().GetNumPolyAquifers() > 0; }, 600))
        << logText();
    frame(5);
  }
  // 7: the window closed, the exit question answered.
  void exitProgram() {
    answer("Exit Orvik", 0);
    closeWindow();
    until([this] { return !loopRunning(); }, 400);
  }
  // The binary plays the kept run in dir; its exit status.
  int playByProgram(const fs::path& dir, const std::string& events) {
    std::ofstream(dir / "run.txt", std::ios::binary) << events;
    std::ofstream(dir / "settings.json") << R"({"testing": true, "play events file": "run.txt"})";
    return runIn(dir, "timeout -k 10 300 " ORVIK_PROGRAM " > out.txt 2> err.txt");
  }

  void runOne(Grid& g3, Grid& g5, Landmarks& marks);
  void runTwo(const Landmarks& marks, Grid& g);

  const std::vector<P> square_ = {{-600, -200}, {-300, -200}, {-300, 200}, {-600, 200}};
  std::vector<P> nodes_;       // the polygon's nodes in run 1's store
  float coreWindow_[4] = {};   // the core's window when run 1 grids
  float coreWindow2_[4] = {};  // the core's window when run 2 grids
};

}  // namespace

void E2eRunTest::runOne(Grid& g3, Grid& g5, Landmarks& marks) {
  // 1: the window typed into the console.
  typeLine("window -1000 -1000 1000 1000");
  ASSERT_TRUE(until([&] { return atRest(); })) << logText();
  float w[4] = {0, 0, 0, 0};
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  EXPECT_LE(w[0], -1000);
  EXPECT_LE(w[1], -1000);
  EXPECT_GE(w[2], 1000);
  EXPECT_GE(w[3], 1000);
  shot("window");
  // The console covers the middle of the canvas: F5 hides it between typed lines.
  act(EventScript().key(SDLK_F5));
  ASSERT_FALSE(windowRect("Command Console").has_value());

  // 2: the global aquifer, the reference point and a given-strength well.
  clickTool(input(), "+AQ");
  clickAt({-800, 800});
  ASSERT_TRUE(pressed("Global Aquifer Properties"));
  frame(3);
  fill({"0", "0.3", "10", "10"});
  okDialog("Global Aquifer Properties");
  ASSERT_NE(store().GetInfAquifer(1), nullptr);
  clickTool(input(), "+RF");
  clickAt({-800, 0});
  ASSERT_TRUE(pressed("Reference Point"));
  frame(3);
  fill({"20"});
  okDialog("Reference Point");
  aem::ReferencePoint* rf = store().GetReferencePoint(1);
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->m_initialized, 1);
  const double px = aem::app().graphics->GetUnitsPerPixel();
  EXPECT_LE(std::abs(rf->GetPosition() - P(-800, 0)), px);

  clickTool(input(), "+WL");
  ASSERT_TRUE(until([&] { return windowRect("Add Wells").has_value(); }, 60));
  frame(3);
  if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
  clickWidget("Add Wells", "Add Given-Strength Wells");
  clickWidget("Add Wells", "Default Strength");
  typeValue("100");
  clickWidget("Add Wells", "Close");
  EXPECT_FALSE(windowRect("Add Wells").has_value());
  clickAt({0, 0});
  okDialog("Given-Strength Well");
  const aem::ListRef given = store().All(aem::ArrayContainer_c::kGivenWell);
  ASSERT_EQ(given.Count(), 1);
  auto* well = static_cast<aem::GivenWell_c*>(given[0]);
  EXPECT_LE(std::abs(well->GetPosition()), px);

  // 3: the core waits for a line in WELL; the edit and the solve wait until it returns.
  act(EventScript().key(SDLK_F5));
  typeLine("well");
  ASSERT_TRUE(until([&] { return console().State() == aem::CoreState::WaitingForLine; }));
  EXPECT_EQ(console().MenuPath(), "well#");
  clickTool(input(), "E");
  act(EventScript().key(SDLK_F5));
  clickAt(well->GetPosition());
  ASSERT_TRUE(pressed("Given-Strength Well"));
  frame(3);
  fill({"W1", "0.3", "150"});
  okDialog("Given-Strength Well");
  EXPECT_EQ(well->m_strength, 150);
  ASSERT_TRUE(windowRect("Shortcuts"));
  clickWidget("Shortcuts", "Solve");
  act(EventScript().key(SDLK_F5));
  typeLine("return");
  act(EventScript().key(SDLK_F5));
  ASSERT_TRUE(until([&] { return aem::CORElfgrnotset() == 0 && atRest() &&
                                 Access::storedCommands(view()).empty(); }, 900))
      << logText();
  frame(5);
  EXPECT_EQ(aem::COREwlnumgiven(), 1);
  EXPECT_DOUBLE_EQ(coreStrength(), 150);
  EXPECT_TRUE(view().IsResultsMode());
  {
    const std::string log = logText();
    EXPECT_NE(log.find("iterate 0.05 3"), std::string::npos) << log;
    EXPECT_NE(log.find("grid 100"), std::string::npos) << log;
  }
  g3 = readGrid("C1L1B1.grd");
  ASSERT_GT(g3.nx, 1);
  {
    const double q = 150, t = 10 * 10;
    const double bigR = std::abs(rf->GetPosition() - well->GetPosition());
    int checked = 0;
    for (int j = 0; j < g3.ny; ++j)
      for (int i = 0; i < g3.nx; ++i) {
        const double r = std::abs(P(g3.x[i], g3.y[j]) - well->GetPosition());
        if (r < 1) continue;
        const double h = 20 + q / (2 * std::numbers::pi * t) * std::log(r / bigR);
        ASSERT_NEAR(g3.at(i, j), h, 1e-4) << "node " << i << ", " << j;
        ++checked;
      }
    EXPECT_GT(checked, 1000);
  }
  {
    const Frame f = shot("solved-well");
    const auto [cx, cy] = pixel(f, well->GetPosition());
    for (int r = 10; r <= 110; r += 20)
      EXPECT_GT(litOnRing(f, cx, cy, r, rgb(0, 0, 0)), 0) << "ring at " << r << " pixels";
  }

  // 4: a polygon inhomogeneity of permeability 50 and a typed river.
  act(EventScript().key(SDLK_F1));
  EXPECT_FALSE(view().IsResultsMode());
  clickTool(input(), "+P");
  {
    EventScript s;
    for (P z : square_) {
      const auto [x, y] = at(z);
      s.click(x, y);
    }
    const auto [x, y] = at(square_[0]);
    act(s.click(x, y));
    aem::Polygon_c* polygon = store().PolygonAt(0);
    ASSERT_NE(polygon, nullptr);
    EXPECT_STREQ(polygon->GetKey(), "POLYGON_#1");
    ASSERT_EQ(polygon->GetNodeCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const P node = polygon->GetNode(i);
      nodes_.push_back(node);
      const auto near = [&](P z) { return std::abs(node - z) <= px; };
      EXPECT_TRUE(std::any_of(square_.begin(), square_.end(), near)) << node;
    }
  }
  clickTool(input(), "+AQ");
  clickAt({-450, 0});
  ASSERT_TRUE(pressed("Aquifer Inhomogeneity"));
  frame(3);
  if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
  clickWidget("Aquifer Inhomogeneity", "Permeability");
  typeValue("50");
  okDialog("Aquifer Inhomogeneity");
  EXPECT_EQ(store().PolygonAt(0)->OwnedCount(), 1);
  EXPECT_EQ(store().GetNumPolyAquifers(), 1);

  act(EventScript().key(SDLK_F5));
  for (const char* line : {"linesink", "head", "600 -1000 600 1000 18 [river]", "return"}) {
    typeLine(line);
    ASSERT_TRUE(until([&] { return atRest(); })) << logText();
  }
  // Leaving the console ends the core's wait for the next line: the model is drawn from the
  // core at rest.
  act(EventScript().key(SDLK_F5));
  ASSERT_TRUE(until([&] { return idle(); }, 60)) << logText();
  EXPECT_EQ(aem::CORElsnumber(), 1);
  frame(3);
  {
    const Frame f = shot("model");
    const auto [bx, by] = pixel(f, {200, 600});
    const glm::u8vec4 background = f.at(bx, by);
    marks.points = {well->GetPosition(), P(-450, 0), rf->GetPosition()};
    for (P z : marks.points) {
      const auto [x, y] = pixel(f, z);
      EXPECT_TRUE(drawnNear(f, x, y, background)) << "nothing drawn at " << z;
      marks.pixels.emplace_back(x, y);
      marks.colours.push_back(f.at(x, y));
    }
    for (P z : {P(-450, -200), P(-300, 0), P(600, 0), P(600, 500)}) {
      const auto [x, y] = pixel(f, z);
      EXPECT_TRUE(drawnNear(f, x, y, background)) << "nothing drawn at " << z;
    }
  }

  // 5: solved again; contours from 17 by 0.2 through the plot dialog.
  solve();
  g5 = readGrid("C1L1B1.grd");
  ASSERT_GT(g5.nx, 1);
  aem::COREplgetwin(coreWindow_[0], coreWindow_[1], coreWindow_[2], coreWindow_[3]);
  EXPECT_NEAR(g5.interpolate(rf->GetPosition()), 20, 0.01);
  shot("solved-model");
  clickWidget("##MainMenuBar", "Utilities", "##menubar");
  ASSERT_TRUE(popupOpen("##Menu_00"));
  clickWidget("##Menu_00", "Plot Dialog");
  ASSERT_TRUE(until([&] { return windowRect("Plot Contours").has_value(); }, 30));
  frame(3);
  if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
  clickWidget("Plot Contours/##Given Levels", "Specify Contour Values");
  typeValue("17");
  aem::PlotDialog& plot = *Access::plotDialog(view());
  if (!plot.Current().m_incrementGiven)
    clickWidget("Plot Contours/##Given Levels", "Increment");
  else
    clickWidget("Plot Contours/##Given Levels", "##Increment");
  typeValue("0.2");
  EXPECT_EQ(plot.Current().m_start, 17.0f);
  EXPECT_EQ(plot.Current().m_increment, 0.2f);
  const std::size_t before = consoleLog().size();
  clickWidget("Plot Contours", "Apply");
  ASSERT_TRUE(until([&] { return idle() && consoleLog().size() >= before + 3; }, 300))
      << logText();
  {
    const std::vector<std::string> log = consoleLog();
    EXPECT_NE(log[log.size() - 3].find("Lowest level plotted was"), std::string::npos)
        << log[log.size() - 3];
    EXPECT_NE(log[log.size() - 2].find("Highest level plotted was"), std::string::npos)
        << log[log.size() - 2];
    EXPECT_NE(log.back().find("Number of contours plotted was"), std::string::npos)
        << log.back();
  }
  clickWidget("Plot Contours", "Close");
  shot("contours");

  // 6: the project saved under a typed name, then again over it.
  saveAs("e2e.dat");
  ASSERT_TRUE(until([&] { return fs::exists("e2e.dat"); }, 60)) << logText();
  const std::vector<std::string> first = fileLines("e2e.dat");
  const fs::file_time_type written = fs::last_write_time("e2e.dat");
  std::string question;
  eachUpdate([&] {
    const auto& names = Access::questionNames(view());
    if (names.empty() || names.front() != "Overwrite File?") return false;
    question = Access::questions(view()).front();
    return true;
  });
  answer("Overwrite File?", 0);
  saveAs("e2e.dat");
  ASSERT_TRUE(until([&] { return !popupOpen("Overwrite File?"); }, 120));
  frame(5);
  EXPECT_EQ(question, "The file already exists. Would you like to overwrite it?");
  EXPECT_GT(fs::last_write_time("e2e.dat"), written);
  EXPECT_EQ(fileLines("e2e.dat"), first);
  EXPECT_EQ(title(), "ORVIK (Results Mode) -- e2e.dat");

  // 7: the window closed, the question answered.
  exitProgram();
}

void E2eRunTest::runTwo(const Landmarks& marks, Grid& g) {
  // The console's input has the keyboard at start; a click on the empty canvas takes it, so
  // the menu bar answers the pointer.
  {
    const std::optional<ImRect> shortcuts = windowRect("Shortcuts");
    ASSERT_TRUE(shortcuts);
    act(EventScript().click(static_cast<int>(shortcuts->Min.x) / 2,
                            static_cast<int>(shortcuts->Max.y)));
  }
  open("e2e.dat");
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- e2e.dat");
  {
    const aem::ListRef given = store().All(aem::ArrayContainer_c::kGivenWell);
    ASSERT_EQ(given.Count(), 1);
    EXPECT_EQ(static_cast<aem::GivenWell_c*>(given[0])->m_strength, 150);
    ASSERT_NE(store().GetReferencePoint(1), nullptr);
    ASSERT_NE(store().PolygonAt(0), nullptr);
    EXPECT_EQ(store().PolygonAt(0)->GetNodeCount(), 4);
    EXPECT_EQ(store().PolygonAt(1), nullptr);
    EXPECT_EQ(store().GetNumPolyAquifers(), 1);
    EXPECT_GT(store().GetNumDoublets(), 0);
  }
  act(EventScript().key(SDLK_F5));
  ASSERT_TRUE(until([&] { return idle(); }, 60));
  {
    expectLandmarks(shot("opened"), marks, "run 2");
  }
  solve();
  g = readGrid("C1L1B1.grd");
  aem::COREplgetwin(coreWindow2_[0], coreWindow2_[1], coreWindow2_[2], coreWindow2_[3]);
  saveAs("e2e-2.dat");
  ASSERT_TRUE(until([&] { return fs::exists("e2e-2.dat"); }, 60)) << logText();
  exitProgram();
}

TEST_F(E2eRunTest, ModelBuiltSolvedSavedAndReopenedThenReplayedByTheProgram) {
  start(kSettings);
  step(5);
  Grid g3, g5;
  Landmarks marks;
  runScript([&] { runOne(g3, g5, marks); });
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(view().ExitStatus(), 0);
  ASSERT_GT(g5.nx, 1);
  checkSaved(dir_ / "e2e.dat", nodes_);
  const std::string events1 = runEvents();

  // The headless core computes the same grid from the saved file, with the GUI's answers on
  // automatic doublets, in the window run 1 gridded; in the file's own window its heads hold
  // the reference point's head.
  const fs::path headless = dir_ / "headless";
  fs::create_directory(headless);
  fs::copy_file(dir_ / "e2e.dat", headless / "e2e.dat");
  const auto numbers = [](const float (&w)[4]) {
    std::string text;
    for (float v : w) {
      char number[32];
      std::snprintf(number, sizeof number, " %.9g", static_cast<double>(v));
      text += number;
    }
    return text;
  };
  const std::string window = numbers(coreWindow_);
  ASSERT_EQ(runIn(headless, ORVIK_HEADLESS_GRID " e2e.dat one.txt" + window + " > one.log 2>&1"), 0);
  expectSameGrid(g5, readTextGrid(headless / "one.txt"), "headless in run 1's window ");
  ASSERT_EQ(runIn(headless, ORVIK_HEADLESS_GRID " e2e.dat two.txt > two.log 2>&1"), 0);
  const Grid saved = readTextGrid(headless / "two.txt");
  ASSERT_GT(saved.nx, 1);
  EXPECT_NEAR(saved.interpolate(P(-800, 0)), 20, 0.01);

  // Run 2 in a new directory that holds only the saved file.
  const fs::path two = dir_ / "two";
  fs::create_directory(two);
  fs::copy_file(dir_ / "e2e.dat", two / "e2e.dat");
  fs::current_path(two);
  newRun();
  restart(kSettings);
  step(5);
  Grid g2;
  runScript([&] { runTwo(marks, g2); });
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(view().ExitStatus(), 0);
  // The reopened project grids what its whole canvas shows around the file's window.
  const std::string window2 = numbers(coreWindow2_);
  ASSERT_EQ(runIn(headless, ORVIK_HEADLESS_GRID " e2e.dat three.txt" + window2 +
                                " > three.log 2>&1"),
            0);
  const Grid reopened = readTextGrid(headless / "three.txt");
  expectSameGrid(reopened, g2, "run 2 ");
  expectSameProject(two / "e2e.dat", two / "e2e-2.dat");
  const std::string events2 = runEvents();
  fs::current_path(dir_);

  // Stage 2: the binary plays each run in a fresh directory.
  const fs::path run1 = dir_ / "run1";
  fs::create_directory(run1);
  ASSERT_EQ(playByProgram(run1, events1), 0);
  expectSameGrid(g5, readGrid((run1 / "C1L1B1.grd").string()), "program run 1 ");
  checkSaved(run1 / "e2e.dat", nodes_);
  expectSameProject(dir_ / "e2e.dat", run1 / "e2e.dat");
  for (int k = 1; k <= 5; ++k) {
    const fs::path capture = run1 / ("capture" + std::to_string(k) + ".png");
    const Frame f = readPng(capture);
    ASSERT_GT(f.width, 0) << capture;
    // Step 4's capture shows the model where the harness saw it.
    if (k == 3) expectLandmarks(f, marks, capture.string());
  }

  const fs::path run2 = dir_ / "run2";
  fs::create_directory(run2);
  fs::copy_file(run1 / "e2e.dat", run2 / "e2e.dat");
  ASSERT_EQ(playByProgram(run2, events2), 0);
  expectSameGrid(reopened, readGrid((run2 / "C1L1B1.grd").string()), "program run 2 ");
  expectSameProject(run2 / "e2e.dat", run2 / "e2e-2.dat");
  const Frame opened = readPng(run2 / "capture1.png");
  ASSERT_GT(opened.width, 0);
  expectLandmarks(opened, marks, "program run 2");
}
