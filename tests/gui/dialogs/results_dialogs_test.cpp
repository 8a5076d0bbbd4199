// The Solve, Grid and Plot Contours dialogs with the real core: the commands they queue, the
// grid store and its files, and the contour levels the core draws for the dialog's settings.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/tools/Toolkit.h"
#include "gui/testhooks.h"
#include "support/core_calls.h"
#include "support/gui_fixture.h"
#include "support/view_access.h"

using namespace aem;
using Access = OrvikViewTestAccess;

namespace {

// A head well in uniform flow: k = 10, H = 10, base 0, UNIF 1 0, reference (1000, 0) head 20,
// head well at the origin, radius 0.3, head 15; the grid nodes 4 apart.
const char* kWellInUniformFlow =
    "fitw off\nwind -200 -200 200 200\naqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\n"
    "retu\ngive\nunif 1 0\nretu\nwell\nhead\n0 0 15 0.3\nretu\n";

class ResultsDialogs : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app().view = &view_;
    Access::console(view_) = &console_;
    Access::values(view_) = &values_;
    Access::initialized(view_) = true;
    // No window: the busy box's frames and the core's yields draw nothing.
    app().drawFrame = [] {};
    app().yieldFrame = [] {};
    resetGridDialogForTest();
    startCore();
    grid_ = std::make_shared<GridDialog>(plot_, 1, 1);
    Access::plotDialog(view_) = plot_;  // the core's levels reach it through the view
    gAutomaticallyGridAfterSolve = false;
    gAutoToggleResultsMode = false;
  }
  void TearDown() override {
    Access::console(view_) = nullptr;
    Access::values(view_) = nullptr;
    Access::inputToolkit(view_) = nullptr;
    Access::resultsToolkit(view_) = nullptr;
    Access::currentToolkit(view_) = nullptr;
    resetGridDialogForTest();
    gAutomaticallyGridAfterSolve = true;
    gAutoToggleResultsMode = true;
    GuiTest::TearDown();
  }

  void load(const std::string& text) {
    writeFile(dir_ / "model.dat", text);
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  }
  std::vector<std::string>& queued() { return Access::storedCommands(view_); }
  // The queued commands run one by one, as the view's next frame runs them.
  void runQueued() {
    const std::vector<std::string> commands = queued();
    queued().clear();
    Access::runNextPass(view_) = false;
    for (const std::string& command : commands) console_.RunCommand(command);
  }
  // The well model solved: a grid may be asked for.
  void solved() {
    load(kWellInUniformFlow);
    console_.RunCommand("iterate 0.05 3");
    app().messages.clear();
  }
  // The solved well model with the head grid of layer 1 made through the dialog.
  void headGrid() {
    // Loaded once: a second copy of the well would make the model unsolvable.
    if (!loaded_) load(kWellInUniformFlow);
    loaded_ = true;
    console_.RunCommand("iterate 0.05 3");
    ASSERT_TRUE(GridDialog::CreateGrid());
    runQueued();
    ASSERT_EQ(CORElfgrnotset(), 0);
  }
  static std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& m : app().messages) texts.push_back(m.text);
    return texts;
  }

  bool loaded_ = false;
  OrvikView view_;
  std::shared_ptr<PlotDialog> plot_ = std::make_shared<PlotDialog>();
  std::shared_ptr<GridDialog> grid_;
};

// ---------------------------------------------------------------------------------------------
// Solve

TEST_F(ResultsDialogs, SolveQueuesTheCommandOfItsSettings) {
  load(kWellInUniformFlow);
  struct Case {
    bool reset;
    float accuracy;
    int iterations;
    const char* line;
  } cases[] = {
      {false, 0.05f, 3, "iterate 0.05 3"},
      {true, 1e-6f, 10, "zsolve 1e-06 10"},
      {false, 2.5f, 1, "iterate 2.5 1"},
  };
  for (const Case& c : cases) {
    SolveDialog solve(grid_);
    solve.m_resetMatrix = c.reset;
    solve.m_accuracy = c.accuracy;
    solve.SetMaxIterations(c.iterations);
    queued().clear();
    EXPECT_TRUE(solve.Apply());
    EXPECT_EQ(queued(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(messages(), std::vector<std::string>{});
}

// ITERATE puts 0.05 in place of an accuracy of 0 or less: the dialog refuses it, and a count of
// iterations below 1, beside the field; nothing is queued and the dialog comes on the screen.
TEST_F(ResultsDialogs, SolveRefusesWhatIterateWouldNotTake) {
  load(kWellInUniformFlow);
  const std::string accuracy = "The solution accuracy must be greater than zero.";
  const std::string finite = "The solution accuracy must be a finite number.";
  const std::string count = "The maximum number of iterations must be at least 1.";
  struct Case {
    float accuracy;
    int iterations;
    std::string accuracyRefusal, iterationsRefusal;
  } cases[] = {
      {-1.0f, 1, accuracy, ""},
      {0.0f, 3, accuracy, ""},
      {-1e-30f, 3, accuracy, ""},
      {INFINITY, 3, finite, ""},
      {NAN, 3, finite, ""},
      {0.05f, 0, "", count},
      {0.05f, -7, "", count},
      {-1.0f, -1, accuracy, count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accuracy << " " << c.iterations);
    SolveDialog solve(grid_);
    solve.m_accuracy = c.accuracy;
    solve.SetMaxIterations(c.iterations);
    Access::showSolveDialog(view_) = false;
    queued().clear();
    EXPECT_EQ(solve.AccuracyRefusal(), c.accuracyRefusal);
    EXPECT_EQ(solve.IterationsRefusal(), c.iterationsRefusal);
    EXPECT_FALSE(solve.Apply());
    EXPECT_EQ(queued(), std::vector<std::string>{});
    EXPECT_TRUE(Access::showSolveDialog(view_));
  }
  EXPECT_EQ(messages(), std::vector<std::string>{}) << "the messages are beside the fields";

  // The smallest accuracy the float holds is taken, as the core reads it.
  SolveDialog solve(grid_);
  solve.m_accuracy = 1e-45f;
  EXPECT_EQ(solve.AccuracyRefusal(), "");
  EXPECT_TRUE(solve.Apply());
  ASSERT_EQ(queued().size(), 1u);
  console_.RunCommand(queued()[0]);
  EXPECT_EQ(console_.CoreErrorCount(), 0) << queued()[0];
}

TEST_F(ResultsDialogs, SolveNamesTheFirstLayerNotSetUpAndQueuesNothing) {
  load("aqui\nlaye 3\nperm 10\nthic 10\nbase 0\nlaye 2\nperm 10\nthic 10\nbase -20\nlaye 3\n"
       "perm 10\nthic 10\nbase -40\nretu\nrefe\nlaye 1\n1000 0 20\nlaye 3\n1000 0 20\nretu\n");
  SolveDialog solve(grid_);
  EXPECT_FALSE(solve.Apply());
  EXPECT_EQ(queued(), std::vector<std::string>{});
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Global Aquifer properties and/or reference point for layer 2 are "
                            "not set.\n\nUse the +AQ and/or +RF and/or Layer tools to set before "
                            "solving."});
  EXPECT_EQ(app().messages.at(0).title, "Error");
}

TEST_F(ResultsDialogs, SolveGridsAndSwitchesToResultsOnlyWhenTheSettingsSaySo) {
  load(kWellInUniformFlow);
  Toolkit_c input("Input"), result("Result");
  Access::inputToolkit(view_) = &input;
  Access::resultsToolkit(view_) = &result;
  SolveDialog solve(grid_);
  for (bool on : {false, true}) {
    Access::currentToolkit(view_) = &input;
    gAutomaticallyGridAfterSolve = on;
    gAutoToggleResultsMode = on;
    queued().clear();
    EXPECT_TRUE(solve.Apply());
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{"iterate 0.05 3", "grid 100"}
           : std::vector<std::string>{"iterate 0.05 3"};
    EXPECT_EQ(queued(), expected);
    EXPECT_EQ(view_.IsResultsMode(), on);
  }
}

// ---------------------------------------------------------------------------------------------
// Grid

TEST_F(ResultsDialogs, GridStoreNamesAndTypeInformation) {
  struct Case {
    GridType type;
    int layer, boundary;
    const char* file;
    const char* information;
  } cases[] = {
      {GridType::Head, 2, 2, "C1L2B2.grd", "(layer 2)"},
      {GridType::MultiHead, 2, 3, "C19L2B3.grd", "(layer 2, bottom)"},
      {GridType::RResistance, 2, 2, "C7L2B2.grd", "(layer 2, top)"},
      {GridType::Leakage, 1, 1, "C6L1B1.grd", "(invalid leakage boundary)"},
      {GridType::LResistance, 2, 3, "C8L2B3.grd", "(separating bed 2)"},
      {GridType::Density, 1, 1, "C13L1B1.grd", "(layer 1)"},
  };
  for (const Case& c : cases) {
    GridData data;
    data.m_type = c.type;
    data.m_layer = c.layer;
    data.m_boundary = c.boundary;
    EXPECT_EQ(GridDialog::StoreFileName(data), c.file);
    EXPECT_EQ(GridDialog::TypeInformation(data), c.information) << c.file;
  }
}

TEST_F(ResultsDialogs, CreateGridSetsTheKindAndQueuesTheSize) {
  solved();
  EXPECT_TRUE(GridDialog::CreateGrid());
  EXPECT_EQ(queued(), std::vector<std::string>{"grid 100"});
  // The core's kind comes back through its callback.
  EXPECT_EQ(GridDialog::LastReportedType(), GridType::Head);

  queued().clear();
  GridDialog::ChooseType(GridType::MultiHead);
  GridDialog::SetSize(7);
  EXPECT_TRUE(GridDialog::CreateGrid());
  EXPECT_EQ(queued(), std::vector<std::string>{"grid 7"});
  EXPECT_EQ(GridDialog::LastReportedType(), GridType::MultiHead);

  // The grid after a solve is of heads after any choice, in the layer chosen.
  for (const GridType chosen : {GridType::BaseElevation, GridType::StreamFunction}) {
    queued().clear();
    GridDialog::ChooseType(chosen);
    EXPECT_TRUE(GridDialog::CreateGrid(true));
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(GridDialog::LastReportedType(), GridType::Head);
  }

  queued().clear();
  console_.SetSectionMode(true);
  EXPECT_FALSE(GridDialog::CreateGrid());
  EXPECT_EQ(queued(), std::vector<std::string>{});
  EXPECT_EQ(messages(), std::vector<std::string>{"Cannot create a grid while in section mode."});
}

// A size the grid command would not grid sensibly is refused, with a note, and no grid is
// made until the field holds a size again; a size past the lattice's side is capped, with a note.
TEST_F(ResultsDialogs, GridSizesBelowTwoAreRefusedAndTooLargeOnesCappedWithANote) {
  using Entry = GridDialog::SizeEntry;
  struct Case {
    int entered;
    Entry entry;
    const char* queued;  // the command an Apply then queues, none when refused
    const char* note;    // part of the dialog's note, "" for none
  };
  const Case cases[] = {
      {0, Entry::Refused, nullptr, "at least 2"},   {1, Entry::Refused, nullptr, "at least 2"},
      {-5, Entry::Refused, nullptr, "-5 is refused"}, {2, Entry::Taken, "grid 2", ""},
      {9999, Entry::Taken, "grid 9999", ""},        {10000, Entry::Capped, "grid 9999", "capped at 9999"},
      {99999, Entry::Capped, "grid 9999", "99999 is capped"},
  };
  solved();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    GridDialog::SetSize(40);
    queued().clear();
    app().messages.clear();
    EXPECT_EQ(GridDialog::SetSize(c.entered), c.entry);
    if (c.note[0] == '\0')
      EXPECT_EQ(GridDialog::SizeNote(), "");
    else
      EXPECT_NE(GridDialog::SizeNote().find(c.note), std::string::npos) << GridDialog::SizeNote();
    if (c.queued == nullptr) {
      EXPECT_EQ(GridDialog::Current().m_size, 40);
      EXPECT_FALSE(GridDialog::CreateGrid());
      EXPECT_EQ(queued(), std::vector<std::string>{});
      EXPECT_EQ(messages(), std::vector<std::string>{GridDialog::SizeNote()});
    } else {
      EXPECT_TRUE(GridDialog::CreateGrid());
      EXPECT_EQ(queued(), std::vector<std::string>{c.queued});
      EXPECT_EQ(messages(), std::vector<std::string>{});
    }
  }
  // A size taken again ends the refusal.
  GridDialog::SetSize(0);
  GridDialog::SetSize(12);
  queued().clear();
  EXPECT_TRUE(GridDialog::CreateGrid());
  EXPECT_EQ(queued(), std::vector<std::string>{"grid 12"});
}

TEST_F(ResultsDialogs, ANewGridIsFiledAndReloadedInsteadOfComputedAgain) {
  headGrid();
  ASSERT_EQ(GridDialog::Store().size(), 1u);
  EXPECT_EQ(GridDialog::Store()[0].m_fileIdentifier, "C1L1B1.grd");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "C1L1B1.grd"));
  const float minimum = plot_->GridMin(), maximum = plot_->GridMax();
  EXPECT_LT(minimum, maximum);
  EXPECT_EQ(plot_->Current().m_grid.m_fileIdentifier, "C1L1B1.grd");

  GridDialog::ChooseType(GridType::Potential);
  EXPECT_NE(CORElfgrnotset(), 0) << "no potential grid stored: the core has none";
  EXPECT_EQ(plot_->GridMin(), 0.0f);
  EXPECT_EQ(plot_->GridMax(), 0.0f);

  // Read back from its file: the core holds the grid again and nothing is queued.
  GridDialog::ChooseType(GridType::Head);
  EXPECT_EQ(GridDialog::GetFileName(), "C1L1B1.grd");
  EXPECT_EQ(CORElfgrnotset(), 0);
  EXPECT_EQ(plot_->GridMin(), minimum);
  EXPECT_EQ(plot_->GridMax(), maximum);
  EXPECT_EQ(queued(), std::vector<std::string>{});

  // The same grid made again replaces its record.
  ASSERT_TRUE(GridDialog::CreateGrid());
  runQueued();
  EXPECT_EQ(GridDialog::Store().size(), 1u);

  GridDialog::Reset();
  EXPECT_EQ(GridDialog::Store().size(), 0u);
  EXPECT_TRUE(GridDialog::Current().m_fileIdentifier.empty());
}

TEST_F(ResultsDialogs, ABoundaryChangeReloadsOnlyGridsOfTheBoundary) {
  headGrid();
  resetCoreCalls();
  GridDialog::SetLayerAndBoundary(1, 2);
  EXPECT_EQ(coreCalls("COREreadgridfile"), 0);
  EXPECT_EQ(CORElfgrnotset(), 0) << "the head grid stays";

  // A grid of the other boundary, not stored, leaves the core without one.
  GridDialog::ChooseType(GridType::LResistance);
  COREreadgridfile("C1L1B1.grd");
  ASSERT_EQ(CORElfgrnotset(), 0);
  GridDialog::SetLayerAndBoundary(1, 1);
  EXPECT_NE(CORElfgrnotset(), 0);
  EXPECT_EQ(GridDialog::Current().m_boundary, 1);
}

TEST_F(ResultsDialogs, KindsFromTheCoreBecomeTypes) {
  struct Case {
    int kind;
    GridType type;
  } cases[] = {
      {13, GridType::Density},    {15, GridType::DischargeX},
      {19, GridType::MultiHead},  {1, GridType::Head},
      {12, GridType::HeadError},  {0, GridType::HeadError},  // 0 leaves the type
  };
  for (const Case& c : cases) {
    GridDialog::SetTypeFromCore(c.kind);
    EXPECT_EQ(GridDialog::Current().m_type, c.type) << c.kind;
  }
}

// ---------------------------------------------------------------------------------------------
// Plot

TEST_F(ResultsDialogs, GivenValuesReachTheCoreAsItsLevelOptions) {
  headGrid();
  const float low = std::ceil(plot_->GridMin()) + 1.0f;
  struct Case {
    bool increment, end;
    int count;
    float highest;
  } cases[] = {
      // start only: one level
      {false, false, 1, low},
      // start and increment: up to the grid's maximum
      {true, false, static_cast<int>(std::floor(plot_->GridMax() - low)) + 1,
       low + std::floor(plot_->GridMax() - low)},
      // start, increment and end
      {true, true, 3, low + 2.0f},
  };
  for (const Case& c : cases) {
    PlotData& p = plot_->Current();
    p.m_levelOption = 1;
    p.m_start = low;
    p.m_incrementGiven = c.increment;
    p.m_increment = 1.0f;
    p.m_endGiven = c.end;
    p.m_end = low + 2.0f;
    ASSERT_TRUE(plot_->Plot());
    EXPECT_EQ(plot_->LastCount(), c.count);
    EXPECT_EQ(plot_->LastLowest(), low);
    EXPECT_EQ(plot_->LastHighest(), c.highest);
  }
}

TEST_F(ResultsDialogs, DefaultLevelsWithNoContoursUseOne) {
  headGrid();
  plot_->SetNumberOfContours(0);
  EXPECT_EQ(plot_->Current().m_numContours, 1);
  ASSERT_TRUE(plot_->Plot());
  EXPECT_EQ(plot_->LastCount(), 1);
}

TEST_F(ResultsDialogs, APlotReportsExactlyThreeLines) {
  headGrid();
  PlotData& p = plot_->Current();
  p.m_levelOption = 1;
  p.m_start = 20.0f;
  p.m_incrementGiven = p.m_endGiven = true;
  p.m_increment = 1.0f;
  p.m_end = 22.0f;
  const std::size_t from = console_.Log().size();
  ASSERT_TRUE(plot_->PlotAndReport());
  EXPECT_EQ(logFrom(from), (std::vector<std::string>{"Lowest level plotted was 2.00000e+01",
                                                     "Highest level plotted was 2.20000e+01",
                                                     "Number of contours plotted was 3"}));
  ASSERT_EQ(plot_->Stored().size(), 1u);
  EXPECT_EQ(plot_->Stored()[0].m_grid.m_fileIdentifier, "C1L1B1.grd");
}

TEST_F(ResultsDialogs, ContoursOfATypedPlotCommandAreKeptWithTheirGrid) {
  headGrid();
  load("plot\nd 4\n");
  ASSERT_EQ(plot_->Stored().size(), 1u);
  const PlotData& p = plot_->Stored()[0];
  EXPECT_EQ(p.m_grid.m_type, GridType::Head);
  EXPECT_EQ(p.m_levelOption, 0);
  EXPECT_EQ(p.m_numContours, 4);
  EXPECT_FLOAT_EQ(p.m_start, 16.8f);
  EXPECT_FLOAT_EQ(p.m_increment, 3.6f);
  EXPECT_TRUE(p.m_incrementGiven);
}

TEST_F(ResultsDialogs, PlotRefusals) {
  struct Case {
    bool grid, section;
    int contours;
    const char* message;
  } cases[] = {
      {false, false, 50, "Missing grid parameters for attempted plot."},
      {true, false, 0, "The number of contours may not be less than 1."},
      {true, true, 50, "Contour plots cannot be generated while in section mode."},
  };
  for (const Case& c : cases) {
    if (c.grid)
      headGrid();
    else
      COREgrclearminmax();
    app().messages.clear();
    console_.SetSectionMode(c.section);
    plot_->Current().m_levelOption = 0;
    plot_->Current().m_numContours = c.contours;
    const std::size_t stored = plot_->Stored().size();
    EXPECT_FALSE(plot_->PlotAndReport());
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(plot_->Stored().size(), stored);
    console_.SetSectionMode(false);
  }
}

}  // namespace
