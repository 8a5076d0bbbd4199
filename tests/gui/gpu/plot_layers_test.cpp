// Every grid keeps its contour plot: going back to a grid shows its layer of lines again, alone
// when the core clears before plotting. Line layers need a context.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "core/shell/units.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/testhooks.h"
#include "support/canvas_access.h"
#include "support/gui_gpu_fixture.h"
#include "support/view_access.h"

using namespace aem;
using Access = OrvikViewTestAccess;

namespace {

class PlotLayers : public GuiGpuTest {
 protected:
  void SetUp() override {
    GuiGpuTest::SetUp();
    app().view = &view_;
    Access::console(view_) = &console_;
    Access::values(view_) = &values_;
    Access::initialized(view_) = true;
    app().console = &console_;
    app().values = &values_;
    app().graphics = &g_;
    resetGridDialogForTest();
    console_.Initialize();
    grid_ = std::make_shared<GridDialog>(plot_, 1, 1);
  }
  void TearDown() override {
    resetGridDialogForTest();
    Access::console(view_) = nullptr;
    Access::values(view_) = nullptr;
    GuiGpuTest::TearDown();
  }
  // The layer's head grid through the dialog, then its contours.
  std::shared_ptr<sre::LineContainer> plotLayer(int layer) {
    values_.PutILayer(layer);
    GridDialog::SetLayerAndBoundary(layer, layer);
    EXPECT_TRUE(GridDialog::CreateGrid());
    console_.RunCommand("grid 20");
    EXPECT_TRUE(plot_->Plot());
    EXPECT_FALSE(verticesOf(*g_.LastContourPlot()).empty());
    return plot_->Current().m_contourLayer;
  }

  OrvikView view_;
  OrvikConsole console_;
  Values_c values_;
  GraphicsWindow g_;
  std::shared_ptr<PlotDialog> plot_ = std::make_shared<PlotDialog>();
  std::shared_ptr<GridDialog> grid_;
};

TEST_F(PlotLayers, BackToAGridShowsItsContoursAgain) {
  std::ofstream("model.dat") <<
      "fitw off\nwind -200 -200 200 200\naqui\nlaye 2\nperm 10\nthic 10\nbase -20\nlaye 1\n"
            "perm 10\nthic 10\nbase 0\nretu\nrefe\nlaye 1\n1000 0 20\nlaye 2\n1000 0 18\nretu\n"
            "give\nunif 1 0\nretu\nwell\nlaye 1\nhead\n0 0 15 0.3\nretu\niterate 0.05 3\n";
  console_.LoadFileIntoORVIK("model.dat");
  COREplsetautoclear(true);
  const auto first = plotLayer(1);
  const auto second = plotLayer(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(g_.ContourPlots().size(), 1u);

  values_.PutILayer(1);
  GridDialog::SetLayerAndBoundary(1, 1);
  EXPECT_EQ(GridDialog::GetFileName(), "C1L1B1.grd");
  EXPECT_EQ(plot_->Current().m_contourLayer, first);
  ASSERT_EQ(g_.ContourPlots().size(), 1u);
  EXPECT_EQ(g_.ContourPlots()[0], first);

  // Without the clear-first switch the layer joins those on the canvas.
  COREplsetautoclear(false);
  values_.PutILayer(2);
  GridDialog::SetLayerAndBoundary(2, 2);
  ASSERT_EQ(g_.ContourPlots().size(), 2u);
  EXPECT_EQ(g_.ContourPlots()[0], first);
  EXPECT_EQ(g_.ContourPlots()[1], second);
}

// The core's calls around a section (entered from the plan, left by TRACE's RETU): the plan's
// pathline is back after it, the section's own lines are not; the core's later clear (TRACE's
// CLEA) clears it.
TEST_F(PlotLayers, LeavingASectionKeepsThePlansPathline) {
  const auto line = [](float y) {
    return std::vector<glm::vec3>{{0.0f, y, 0.0f}, {10.0f, y, 0.0f}};
  };
  sre::LineContainer& trace = GraphicsWindowTestAccess::trace(g_);
  trace.add(line(1.0f), sre::Color(1, 0, 0), 1.0f, sre::MeshTopology::Lines);
  core::SHOWGUITRACELINES(core::LFALSE);
  core::SETGUISECTIONMODE(core::LTRUE);
  EXPECT_TRUE(trace.empty());
  trace.add(line(2.0f), sre::Color(0, 1, 0), 1.0f, sre::MeshTopology::Lines);
  core::SETGUISECTIONMODE(core::LFALSE);
  core::CLEARGUISECTIONLINES();
  core::CLEARGUITRACELINES();
  core::SHOWGUITRACELINES(core::LTRUE);
  const auto& colours = sre::LineContainerTestAccess::colours(trace);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].r, 1.0f);
  core::CLEARGUITRACELINES();
  EXPECT_TRUE(trace.empty());
}

}  // namespace
