// A project file means one model wherever it is read: the file the window saves solves alike in
// the core program, an Add gives the file's strings and polygons under keys the model has keys
// of their own, an Add keeps the model's aquifer, reference point and view, a file that only met
// notices opens as the project, and a label the file could not carry back is refused by its
// dialog.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/curel/cudata.h"
#include "core/elements/superposition.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/Well.h"
#include "gui/well/WellTools.h"
#include "support/two_layer_project.h"
#include "support/view_access.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using Access = aem::OrvikViewTestAccess;
using P = std::complex<double>;

class ProjectFileHarness : public ViewHarness {
 protected:
  void SetUp() override {
    ViewHarness::SetUp();
    aem::AddWellTool_c::s_showToolDialog = false;  // the panel would cover the canvas
  }
  void TearDown() override {
    aem::AddWellTool_c::s_showToolDialog = true;
    ViewHarness::TearDown();
  }
  std::vector<double> heads(const std::vector<P>& points) {
    std::vector<double> h;
    for (const P& z : points) h.push_back(core::SPHEADD(1, z));
    return h;
  }
  aem::HeadWell_c* headWell() {
    const aem::ListRef list = aem::app().store->All(aem::ArrayContainer_c::kHeadWell);
    return list.Count() > 0 ? static_cast<aem::HeadWell_c*>(list[0]) : nullptr;
  }
  static constexpr const char* kWellDialog = "Head-Specified Well";
  // A new head well placed with the +WL tool, its dialog open with the label typed.
  void newWellLabelled(const char* label) {
    start();
    step(3);
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+WL"));
    clickAt(P(-150, 0));
    ASSERT_NE(headWell(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return popupOpen(kWellDialog); }, 60));
    step(3);
    play(EventScript().key(SDLK_a, KMOD_CTRL).type(label));
  }
  void pressWellOk() {
    const ImVec2 ok = okButton(kWellDialog);
    play(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
  }
};

std::string fileText(const std::string& name) {
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A lake (a property polygon with a higher conductivity) beside a head well in a uniform flow,
// as an earlier window wrote it: no "auto" line.
const char* const kLakeModel =
    "  return\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 10\n    por 0.2\n  ret\n"
    "reference\n  layer 1\n  1000 0 20\n  return\n"
    "given\n  layer 1\n  uniflow 1 0\n return\n"
    "polygon\n  input POLYGON_#1\n  -60 -40\n  40 -40\n  40 30\n  -60 30\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  layer 1\n  polygon POLYGON_#1\n    perm -10 0 50\n"
    "  return\n"
    "well\n  layer 1\n  head\n  100 60 14 0.3\n  return\n"
    "switch\n  end\n";

// A second project made in the window beside the two-layer one, a thousand metres north: the
// same aquifer and reference points, and a polygon and a string under the same first keys; the
// well-area element's well is among the given wells, as the window writes it.
const char* const kSecondProject =
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "aquifer\n  layer 2\n  global\n    base -40\n    perm 5\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\nreference\n  layer 2\n  1000 0 25\n  return\n"
    "polygon\n  input POLYGON_#1\n  169.36542 1226.69585\n  344.42014 1226.69585\n"
    "  475.71115 1096.28008\n  169.36542 1051.641155\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon POLYGON_#1\n"
    "    perm 256.8928 1139.16849 40\n  return\n"
    "atard\n  layer 1\n  lkup off\n  polygon POLYGON_#1\n  lresistivity\n  delta 0\n"
    "  339.47205 1112.280136 800 [#2]\n  return\n"
    "atard\n  layer 2\n  top\n  polygon POLYGON_#1\n  fhead\n  delta 0\n"
    "  269.29697 1156.13959 21 [#1]\n  return\n"
    "well\n  layer 1\n  given\n  180 1140 500 0.3 [WA1]\n  return\n"
    "ware\n  appr\n  poly POLYGON_#1\n  well\n  180 1140 500 0.3 [WA1]\n  resi auto\n  boun 2\n"
    "  retu\n  retu\n  retu\n"
    "string\n  open\n  input STRING_#1\n  cu\n    -381.6 946.61\n    -276.6 902.84\n"
    "    -162.8 867.83\n  cu\n    -67.47 838.5\n    38.51 824.07\n    return\n  return\n"
    "curel\n  layer 1\n  string STRING_#1\n  head\n  element 1 6 4.000000\n"
    "  element 2 6 4.000000\n  boundary condition\n"
    "    -329.14 925.5 21 1\n    38.51 824.07 19 1\n    return\n  return\n"
    "switch\n  end\n";

// The "DROOTS,DOUBLETS,CURELS" line's doublet count of the program's last solve; -1 without.
int solvedDoublets(const std::string& output) {
  int count = -1;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("DROOTS,DOUBLETS,CURELS", 0) != 0) continue;
    std::istringstream numbers(line.substr(22));
    int droots = 0;
    numbers >> droots >> count;
  }
  return count;
}

// A model of a hydrologist's session: porosity 0.25, the reference point at (1500, 0), two wells,
// the second under the window's own label "#2".
const char* const kSessionModel =
    "  return\n"
    "window -500 -674.8189 500 674.8189\nfitwindow\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.25\n  ret\n"
    "reference\n  layer 1\n  1500 0 25\n  return\n"
    "well\n  layer 1\n  given\n  0 0 500 0.3 [PW1]\n  300 300 500 0.3 [#2]\n  return\n"
    "switch\n  end\n";

// Two wells saved from another model: its own aquifer, reference point and window.
const char* const kTwoWells =
    "  return\n"
    "window -200 -253.82935 200 253.82933\nfitwindow\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\n"
    "well\n  layer 1\n  given\n  81.83808 139.16849 200 0.03 [#1]\n"
    "  -93.21663 69.14659 200 0.03 [#2]\n  return\n"
    "switch\n  end\n";

// A model at map coordinates whose well is finer than single precision holds there: read with
// a notice, and solved with the condition check's warning about the river.
const char* const kMapModel =
    "aquifer\n  perm 10\n  thic 20\n  base 0\n  por 0.3\n  ret\n"
    "reference\n  501500 6001500 25\n  return\n"
    "well\n  given\n  500000 6000000 300 0.3 [W1]\n  return\n"
    "line\n  head\n  499500 5999500 499500 6000500 20 [river]\n  return\n"
    "window 499300 5999300 500700 6000700\n"
    "switch\n  end\n";

// The lines of the text that begin with the prefix.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// The labels of the wells the text writes ("[PW1]" -> "PW1"), in order.
std::vector<std::string> wellLabels(const std::string& text) {
  std::vector<std::string> labels;
  const std::size_t well = text.find("well\n");
  if (well == std::string::npos) return labels;
  const std::string block = text.substr(well, text.find("  return\n", well) - well);
  for (std::size_t at = block.find('['); at != std::string::npos; at = block.find('[', at + 1))
    labels.push_back(block.substr(at + 1, block.find(']', at) - at - 1));
  return labels;
}

}  // namespace

// The window saves the model it solved; the core program reading that file makes the same
// automatic doublets along the lake and the same heads.
TEST_F(ProjectFileHarness, WindowSavedProjectSolvesAlikeInTheCoreProgram) {
  std::ofstream("lake.dat") << kLakeModel;
  start();
  step(3);
  openProject("lake.dat");
  typeLines({"solv"});
  std::string log;
  for (const std::string& line : consoleLog()) log += line + "\n";
  const int windowDoublets = solvedDoublets(log);
  ASSERT_GT(windowDoublets, 0) << "the window places doublets along the lake";
  atNextUpdate([this] { view().SaveProject((dir_ / "saved.dat").string(), false); });
  ASSERT_TRUE(stepUntil([] { return std::filesystem::exists("saved.dat"); }, 60));
  step(2);

  // The core program: its doublet count, and its heads on a grid through the headless core with
  // the core's own answers (no window's setting).
  std::ofstream("core.in") << "switch saved.dat\nsolv\nstop\n";
  ASSERT_EQ(std::system(ORVIK_CORE_EXE " < core.in > core.out 2>&1"), 0);
  EXPECT_EQ(solvedDoublets(fileText("core.out")), windowDoublets) << fileText("saved.dat");
  expectHeadsOfCoreGrid("switch saved.dat\nwindow -150 -100 150 100\nsolv\ngrid 20\nstop\n");
}

// Add of a project made in the window onto another: both have a string STRING_#1 and a polygon
// POLYGON_#1 (with the polygon's conductivity, aquitard points and a well-area element, the
// string's head data). The file's string and polygon take new keys, everything of theirs follows
// them, the Notice names them, and the combined model solves as the core program reading both
// files (the second with those keys) does.
TEST_F(ProjectFileHarness, AddRenamesTheFilesTakenStringAndPolygonKeys) {
  std::ofstream("first.dat") << kTwoLayerProject;
  std::ofstream("second.dat") << kSecondProject;
  std::string renamed = kSecondProject;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"STRING_#1", "STRING_#2"},
                                 {"POLYGON_#1", "POLYGON_#2"}})
    for (std::size_t at = renamed.find(from); at != std::string::npos; at = renamed.find(from, at))
      renamed.replace(at, from.size(), to);
  std::ofstream("second_renamed.dat") << renamed;
  start();
  step(3);
  openProject("first.dat");
  closeMessages();
  const std::string notice = openProject("second.dat", 1) + closeMessages();
  EXPECT_EQ(notice.find("Error"), std::string::npos) << notice;
  for (const char* line : {"the file's string STRING_#1 is now STRING_#2",
                           "the file's polygon POLYGON_#1 is now POLYGON_#2"})
    EXPECT_NE(notice.find(line), std::string::npos) << line << " in " << notice;
  ASSERT_EQ(core::CUGETNSTR(), 2);
  EXPECT_EQ(aem::COREwagetwells(), 1);

  // The heads of the window's combined model and of the core program reading both files.
  okWhenShown("Solve Warnings");
  typeLines({"solv"});
  expectHeadsOfCoreGrid("switch first.dat\nswitch second_renamed.dat\n"
                        "window -450 -550 550 1300\nsolv\ngrid 16\nstop\n");
}

// A label with the project file's delimiters is refused by the dialog with a message, and the
// dialog stays open.
TEST_F(ProjectFileHarness, WellLabelWithBracketsIsRefused) {
  std::string box;
  recordMessage("Error", box);
  okWhenShown("Error");
  ASSERT_NO_FATAL_FAILURE(newWellLabelled("PW north] x [y"));
  pressWellOk();
  ASSERT_TRUE(stepUntil([&] { return !box.empty() && !popupOpen("Error"); }, 300));
  EXPECT_NE(box.find("label"), std::string::npos) << box;
  ASSERT_TRUE(stepUntil([&] { return popupOpen(kWellDialog); }, 60)) << "the dialog stays open";
  step(3);
  EXPECT_NE(headWell()->GetLabel(), "PW north] x [y");
}

// A label with blanks, typed into the dialog, reads back from the saved file as typed.
TEST_F(ProjectFileHarness, WellLabelWithBlanksRoundTrips) {
  ASSERT_NO_FATAL_FAILURE(newWellLabelled("PW north x"));
  pressWellOk();
  ASSERT_TRUE(stepUntil([&] { return !popupOpen(kWellDialog); }, 60));
  ASSERT_EQ(headWell()->GetLabel(), "PW north x");

  atNextUpdate([this] {
    Access::pendingPath(view()) = std::filesystem::absolute("labels.dat");
    Access::pendingFileAction(view()) = aem::FileAction::Save;
  });
  ASSERT_TRUE(stepUntil([] { return std::filesystem::exists("labels.dat"); }, 120));
  step(3);
  EXPECT_NE(fileText("labels.dat").find("[PW_north_x]"), std::string::npos) << fileText("labels.dat");
  openProject("labels.dat", 0);
  ASSERT_NE(headWell(), nullptr);
  EXPECT_EQ(headWell()->GetLabel(), "PW north x");
}

// Add brings the file's wells and nothing else: the saved model keeps its porosity, its reference
// point and its window, one box names what the file gave otherwise, and the added well "#2"
// gets a label of its own.
TEST_F(ProjectFileHarness, AddKeepsTheModelsAquiferReferenceAndView) {
  std::ofstream("session.dat") << kSessionModel;
  std::ofstream("two_wells.dat") << kTwoWells;
  start();
  step(3);
  openProject("session.dat");
  const std::vector<std::string> window =
      linesStarting(aem::app().store->ProjectText(), "window ");
  ASSERT_EQ(window.size(), 1u);

  std::string notice, error;
  recordMessage("Notice", notice);
  recordMessage("Error", error);
  okWhenShown("Notice");
  openProject("two_wells.dat", 1);
  ASSERT_TRUE(stepUntil([&] { return !notice.empty() && !popupOpen("Notice"); }, 300));
  for (const char* named : {"porosity", "0.25", "0.3", "(1500, 0)", "(1000, 0)", "window",
                            "#2"})
    EXPECT_NE(notice.find(named), std::string::npos) << named << " in " << notice;
  EXPECT_NE(title().find("two_wells.dat added"), std::string::npos) << title();

  atNextUpdate([this] { view().SaveProject((dir_ / "saved.dat").string(), false); });
  ASSERT_TRUE(stepUntil([] { return std::filesystem::exists("saved.dat"); }, 120));
  step(3);
  const std::string saved = fileText("saved.dat");
  EXPECT_NE(saved.find("    por 0.25\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("reference\n  layer 1\n  1500 0 25\n"), std::string::npos) << saved;
  EXPECT_EQ(linesStarting(saved, "window "), window);
  std::vector<std::string> labels = wellLabels(saved);
  ASSERT_EQ(labels.size(), 4u) << saved;
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << saved;
  EXPECT_TRUE(error.empty()) << error;
}

// A file that only met notices (a well finer than coordinates hold at (5e5, 6e6)) opens as the
// project: a notice box and no error box, its title and project file kept; solved, the condition
// check's warning names a place on the river to the metre.
TEST_F(ProjectFileHarness, OpenWithOnlyANoticeKeepsTitleAndProjectFile) {
  std::ofstream("proj.dat") << kMapModel;
  start();
  step(3);
  std::string notice, error;
  recordMessage("Notice", notice);
  recordMessage("Error", error);
  okWhenShown("Notice");
  openProject("proj.dat");
  ASSERT_TRUE(stepUntil([&] { return !notice.empty() && !popupOpen("Notice"); }, 300));
  EXPECT_NE(notice.find("WELL RADIUS 0.3 BELOW WHAT COORDINATES HOLD"), std::string::npos)
      << notice;
  const std::string path = std::filesystem::absolute("proj.dat").string();
  EXPECT_EQ(Access::currentProjectFile(view()), path);
  EXPECT_EQ(Access::titleFile(view()), path);
  EXPECT_EQ(title().find("read with errors"), std::string::npos) << title();

  std::string warnings;
  recordMessage("Solve Warnings", warnings);
  okWhenShown("Solve Warnings");
  atNextUpdate([this] { view().QueueCommand("solv"); });
  ASSERT_TRUE(stepUntil([&] { return !warnings.empty() && !popupOpen("Solve Warnings"); }, 600));
  const std::size_t at = warnings.find("LINE-SINK 1");
  ASSERT_NE(at, std::string::npos) << warnings;
  const std::size_t open = warnings.find(" AT (", at);
  ASSERT_NE(open, std::string::npos) << warnings;
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(warnings.c_str() + open, " AT (%lf, %lf)", &x, &y), 2) << warnings;
  EXPECT_NEAR(x, 499500.0, 1.0) << warnings;
  EXPECT_GE(y, 5999500.0 - 1.0) << warnings;
  EXPECT_LE(y, 6000500.0 + 1.0) << warnings;
  EXPECT_TRUE(error.empty()) << error;
}
