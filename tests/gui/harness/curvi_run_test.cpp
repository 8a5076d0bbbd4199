// Curvilinear strings in the window, as a hydrologist works: a project with an aquifer, a
// reference point, uniform flow and a pumping well is opened; a curved head-specified river of
// two elements is drawn with "+S" across the well's capture zone, two head data points are added
// with "+SD", one is slid along the river with "SD" and the river's end node is moved with "S";
// the model is solved from the Shortcuts window and the heads at the data points are the given
// heads; the project is saved, opened in a new directory, and the river and its data points are
// drawn in Input mode at the pixels where they were placed.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/e2e_run.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;
using P = std::complex<double>;
namespace fs = std::filesystem;

namespace {

const char* const kSettings = R"({"testing": true})";

// The starting project: one layer, the reference point, uniform flow toward -x and a well.
const char* const kStart =
    "aquifer\n  permeability 10\n  thickness 10\n  base 0\n  return\n"
    "reference\n  -800 0 20\n  return\n"
    "given\n  uniform 1 180\n  return\n"
    "well\n  given\n  0 0 100 0.3 [W1]\n  return\n"
    "window -1000 -1000 1000 1000\n"
    "switch\n  end\n";

// Some pixel within one of (x, y) (y from the bottom) has the colour.
bool colourNear(const Frame& f, int x, int y, glm::u8vec4 colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < f.width && v < f.height && nearColour(f.at(u, v), colour, 8))
        return true;
    }
  return false;
}

class CurviRunTest : public E2eRun {
 protected:
  aem::ArrayContainer_c& store() { return *aem::app().store; }
  aem::OrvikConsole& console() { return *aem::app().console; }
  aem::Toolkit_c* input() { return view().InputToolkit(); }
  bool idle() { return console().State() == aem::CoreState::Idle; }
  std::string logText() {
    std::string log;
    for (const std::string& line : consoleLog()) log += line + "\n";
    return log;
  }
  aem::CurviString_c* river() {
    return store().GetNumCurviStrings() > 0
               ? static_cast<aem::CurviString_c*>(store().CurviStrings()[0])
               : nullptr;
  }
  std::vector<aem::CU_c*> dataPoints() {
    std::vector<aem::CU_c*> v;
    aem::CurviString_c* s = river();
    for (int i = 0; s != nullptr && i < s->Count(); ++i)
      for (int k = 0; k < s->Element(i)->DataPointCount(); ++k)
        v.push_back(s->Element(i)->DataPoint(k));
    return v;
  }
  // Frame pixel (y from the bottom) of a world point.
  std::pair<int, int> pixel(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return {x, f.height - 1 - y};
  }
  bool shown(const char* popup) { return until([&] { return popupOpen(popup); }, 120); }
  void closePanel(const char* panel) {
    ASSERT_TRUE(until([&] { return windowRect(panel).has_value(); }, 60)) << panel;
    frame(3);
    if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
    clickWidget(panel, "Close");
    ASSERT_FALSE(windowRect(panel).has_value()) << panel;
  }
  // A head data point's dialog: the head typed, then OK.
  void headDialog(const std::string& head) {
    const char* popup = "Head-Specified String Data";
    ASSERT_TRUE(shown(popup));
    frame(3);
    if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
    clickWidget(popup, "Head");
    typeValue(head);
    clickWidget(popup, "OK");
    ASSERT_TRUE(until([&] { return !popupOpen(popup); }, 120));
    frame(2);
  }
  void drag(P from, P to) {
    const auto [x0, y0] = at(from);
    const auto [x1, y1] = at(to);
    act(EventScript().drag(x0, y0, x1, y1));
    frame(3);
  }
  void projectMenu(const char* item) {
    // The console's input may hold the keyboard (it takes it at start); a click on the empty
    // canvas left of the Shortcuts window releases it, so the menu bar answers the pointer.
    if (GImGui->ActiveId != 0) {
      const std::optional<ImRect> shortcuts = windowRect("Shortcuts");
      ASSERT_TRUE(shortcuts);
      act(EventScript().click(static_cast<int>(shortcuts->Min.x) / 2,
                              static_cast<int>(shortcuts->Max.y)));
    }
    clickWidget("##MainMenuBar", "Project", "##menubar");
    ASSERT_TRUE(popupOpen("##Menu_00"));
    clickWidget("##Menu_00", item);
  }
  void saveAs(const std::string& name) {
    projectMenu("Save As");
    const char* browser = "Save As##filebrowser_";
    ASSERT_TRUE(until([&] { return windowRect(browser).has_value(); }, 60));
    frame(3);
    clickWidget(browser, "##name");
    typeValue(name);  // Enter confirms the name, as " OK " does
    ASSERT_TRUE(until([&] { return !windowRect(browser).has_value(); }, 60));
    ASSERT_TRUE(until([&] { return fs::exists(name); }, 60)) << logText();
    frame(3);
  }
  void open(const std::string& name, int strings) {
    projectMenu("Open");
    const char* browser = "Open##filebrowser_";
    ASSERT_TRUE(until([&] { return windowRect(browser).has_value(); }, 60));
    frame(3);
    clickWidget("Open##filebrowser_/ch", ("[F] " + name).c_str());
    clickWidget(browser, " OK ");
    ASSERT_TRUE(until([&] { return !windowRect(browser).has_value(); }, 60));
    ASSERT_TRUE(until([&] { return idle() && store().GetNumCurviStrings() == strings &&
                                   aem::COREwlnumgiven() == 1; }, 600))
        << logText();
    frame(5);
    // The console covers the middle of the canvas.
    if (windowRect("Command Console").has_value()) act(EventScript().key(SDLK_F5));
    frame(3);
  }
  void solve() {
    ASSERT_TRUE(windowRect("Shortcuts"));
    clickWidget("Shortcuts", "Solve");
    ASSERT_TRUE(until([&] { return view().IsResultsMode() && aem::CORElfgrnotset() == 0 &&
                                   idle() && Access::storedCommands(view()).empty(); },
                      900))
        << logText();
    frame(5);
    // The coarse river misses its heads near its start between control points: the solve says
    // so in its warnings box, which is closed as a user would.
    if (until([&] { return popupOpen("Solve Warnings"); }, 10)) {
      clickWidget("Solve Warnings", "OK");
      ASSERT_TRUE(until([&] { return !popupOpen("Solve Warnings"); }, 120));
    }
  }

  void runOne();
  void runTwo();

  // The river's clicks: start, tip, end of the first element; the second starts on its end.
  const P start_{400, -700}, tip_{200, -300}, joint_{300, 100}, rubber_{400, 500},
      end_{300, 900}, moved_{350, 850};
  // What run 1 placed (world points) and where they were drawn.
  std::vector<P> landmarks_;
  std::vector<glm::u8vec4> colours_;
  std::vector<std::pair<int, int>> pixels_;
  std::vector<double> heads_;
};

void CurviRunTest::runOne() {
  open("start.dat", 0);
  const double px = aem::app().graphics->GetUnitsPerPixel();

  // The river, two curved elements: the second continues the first along its tangent.
  clickTool(input(), "+S");
  closePanel("Add Curvilinear Element Options");
  for (P z : {start_, tip_, joint_, joint_, rubber_, end_}) {
    clickAt(z);
    frame(2);
  }
  ASSERT_EQ(store().GetNumCurviStrings(), 1);
  aem::CurviString_c* s = river();
  EXPECT_STREQ(s->GetKey(), "STRING_#1");
  ASSERT_EQ(s->Count(), 2);
  EXPECT_EQ(s->Element(0)->m_end, s->Element(1)->m_start);
  EXPECT_LE(std::abs(s->Element(1)->m_start - joint_), px);
  EXPECT_LE(std::abs(s->Element(1)->m_end - end_), px);
  EXPECT_FALSE(s->Element(0)->IsStraight());
  EXPECT_FALSE(s->Element(1)->IsStraight());

  // Two head data points in the middles of the elements.
  clickTool(input(), "+SD");
  closePanel("Add String Data Points (SDs)");
  clickAt(s->Element(0)->ArcMidPoint());
  headDialog("19.5");
  clickAt(s->Element(1)->ArcMidPoint());
  headDialog("18.5");
  ASSERT_EQ(dataPoints().size(), 2u);
  EXPECT_EQ(s->GetType(1), 6);

  // The second slid toward the river's end, the end node moved.
  clickTool(input(), "SD");
  const P slideFrom = dataPoints()[1]->GetPosition();
  const P slideTo = s->Element(1)->ArcPoint(0.6);
  drag(slideFrom, slideTo);
  EXPECT_LE(std::abs(dataPoints()[1]->GetPosition() - slideTo), 2 * px);
  EXPECT_GT(dataPoints()[1]->GetRelativePosition(), 0.6);

  clickTool(input(), "S");
  closePanel("Adjust Curvilinear String Options");
  drag(s->Element(1)->m_end, moved_);
  EXPECT_LE(std::abs(s->Element(1)->m_end - moved_), 2 * px);
  ASSERT_TRUE(until([&] { return idle(); }, 60));
  frame(3);

  // Input mode: where the river and its points are drawn.
  {
    const Frame f = shot("curvi-drawn");
    const glm::u8vec4 background = f.at(pixel(f, {-500, 500}).first, pixel(f, {-500, 500}).second);
    landmarks_ = {s->Element(0)->m_start, s->Element(0)->ArcPoint(0.3), s->Element(1)->m_start,
                  s->Element(1)->ArcPoint(-0.4), s->Element(1)->m_end};
    for (aem::CU_c* cu : dataPoints()) landmarks_.push_back(cu->GetPosition());
    for (P z : landmarks_) {
      const auto [x, y] = pixel(f, z);
      pixels_.push_back({x, y});
      colours_.push_back(f.at(x, y));
      EXPECT_FALSE(nearColour(f.at(x, y), background, 8)) << "nothing drawn at " << z;
    }
  }

  // Solved from the Shortcuts window: the heads at the data points are the given heads (the
  // control points between them meet the interpolated heads in the least-squares sense; the
  // heads differ by 1 along the river).
  solve();
  for (aem::CU_c* cu : dataPoints()) {
    const double given = static_cast<aem::CUHead_c*>(cu)->m_head;
    heads_.push_back(given);
    EXPECT_NEAR(core::SPHEADD(1, cu->GetPosition()), given, 0.05) << cu->GetPosition();
  }
  EXPECT_EQ(heads_, (std::vector<double>{19.5, 18.5}));
  act(EventScript().key(SDLK_F1));
  EXPECT_FALSE(view().IsResultsMode());
  saveAs("river.dat");
}

void CurviRunTest::runTwo() {
  open("river.dat", 1);
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- river.dat");
  ASSERT_EQ(river()->Count(), 2);
  ASSERT_EQ(dataPoints().size(), 2u);
  const Frame f = shot("curvi-reopened");
  for (std::size_t k = 0; k < landmarks_.size(); ++k) {
    const auto [x, y] = pixels_[k];
    EXPECT_EQ(pixel(f, landmarks_[k]), pixels_[k]) << landmarks_[k];
    EXPECT_TRUE(colourNear(f, x, y, colours_[k])) << "not as in run 1 at " << landmarks_[k];
  }
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_LE(std::abs(dataPoints()[k]->GetPosition() - landmarks_[5 + k]), 1e-6);
}

}  // namespace

TEST_F(CurviRunTest, RiverDrawnWithTheToolsSolvedSavedAndReopened) {
  std::ofstream("start.dat") << kStart;
  start(kSettings);
  step(5);
  runScript([&] { runOne(); });
  ASSERT_TRUE(fs::exists(dir_ / "river.dat"));

  const fs::path two = dir_ / "two";
  fs::create_directory(two);
  fs::copy_file(dir_ / "river.dat", two / "river.dat");
  fs::current_path(two);
  newRun();
  restart(kSettings);
  step(5);
  runScript([&] { runTwo(); });
  fs::current_path(dir_);
}
