// Layers chosen in the Layer panel in a two-layer model: each layer's head grid is stored under
// its own name ("C1L1B1.grd", "C1L2B2.grd") and the Plot dialog reports its layer; back on a
// layer, its grid is read from its file and its contours are shown again.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/output/gridstore.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

std::string fileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LayersHarness : public ViewHarness {
 protected:
  // A click on the Layer panel's button of the layer.
  void pressLayer(int layer) {
    const ImVec2 at = Access::layerPanel(view()).ButtonCenter(true, layer);
    ASSERT_GE(at.x, 0.0f) << "layer " << layer;
    play(EventScript().click(static_cast<int>(at.x), static_cast<int>(at.y)));
    step(3);
    ASSERT_EQ(aem::app().values->Layer(), layer);
  }
  // The head grid of the current layer from the Grid dialog, then its contours.
  void gridAndPlot() {
    const std::size_t stored = aem::GridDialog::Store().size();
    atNextUpdate([] {
      aem::GridDialog::SetSize(30);
      aem::GridDialog::CreateGrid();
    });
    ASSERT_TRUE(stepUntil([&] { return aem::GridDialog::Store().size() > stored ||
                                       !aem::GridDialog::Current().m_fileIdentifier.empty(); },
                          200));
    ASSERT_TRUE(stepUntil([] { return !aem::app().console->InsideCore(); }, 200));
    bool plotted = false;
    atNextUpdate([&] { plotted = Access::plotDialog(view())->PlotAndReport(); });
    step(3);
    ASSERT_TRUE(plotted);
  }
  // The pixels of the map that are not the background's black.
  int litPixels(const std::string& name) {
    const Frame f = screenshot(name);
    const ImVec2 a = canvasPoint(-150, 150), b = canvasPoint(150, -150);
    PixelRect r{static_cast<int>(a.x), f.height - 1 - static_cast<int>(b.y),
                static_cast<int>(b.x), f.height - 1 - static_cast<int>(a.y)};
    return area(r) - countNear(f, r, rgb(0, 0, 0), 40);
  }
};

}  // namespace

TEST_F(LayersHarness, EachLayerKeepsItsGridFileAndContours) {
  start();
  step(3);
  typeLines({"fitw off", "wind -200 -200 200 200", "aqui", "laye 1", "perm 10", "thic 10",
             "base 0", "laye 2", "perm 10", "thic 10", "base -20", "retu", "refe", "laye 1",
             "1000 0 20", "1000 0 20", "retu", "give", "unif 1 0", "retu", "well", "laye 2",
             "head", "0 0 15 0.3", "retu", "retu", "solv", "laye 1"});
  ASSERT_EQ(aem::app().values->Layer(), 1);
  play(EventScript().key(SDLK_F2));
  step(3);
  ASSERT_TRUE(view().IsResultsMode());
  Access::showConsole(view()) = false;
  aem::PlotDialog& plot = *Access::plotDialog(view());

  gridAndPlot();
  EXPECT_EQ(aem::GridDialog::Current().m_fileIdentifier, "C1L1B1.grd");
  EXPECT_EQ(plot.Current().m_grid.m_layer, 1);
  const auto layer1Contours = plot.Current().m_contourLayer;
  ASSERT_NE(layer1Contours, nullptr);
  const std::string layer1File = fileBytes("C1L1B1.grd");
  ASSERT_FALSE(layer1File.empty());
  const double layer1Max = core::GRIDWIN.GRMAX;
  EXPECT_GT(litPixels("layer1"), 0);

  // Layer 2: no grid until it is made, then its own file and its own report.
  pressLayer(2);
  EXPECT_EQ(aem::GridDialog::Current().m_layer, 2);
  EXPECT_NE(aem::CORElfgrnotset(), 0) << "layer 1's grid is not layer 2's";
  gridAndPlot();
  EXPECT_EQ(aem::GridDialog::Current().m_fileIdentifier, "C1L2B2.grd");
  EXPECT_TRUE(std::filesystem::exists("C1L2B2.grd"));
  EXPECT_TRUE(fileBytes("C1L1B1.grd") == layer1File) << "layer 1's file is left alone";
  EXPECT_EQ(plot.Current().m_grid.m_layer, 2);
  EXPECT_EQ(aem::GridDialog::Store().size(), 2u);
  EXPECT_EQ(plot.Stored().size(), 2u);
  EXPECT_NE(core::GRIDWIN.GRMAX, layer1Max);

  // Back on layer 1: its grid read from its file, its contours on the map again.
  pressLayer(1);
  EXPECT_EQ(aem::GridDialog::Current().m_fileIdentifier, "C1L1B1.grd");
  EXPECT_EQ(aem::CORElfgrnotset(), 0);
  EXPECT_EQ(core::GRIDWIN.GRMAX, layer1Max);
  EXPECT_EQ(plot.Current().m_grid.m_layer, 1);
  EXPECT_EQ(plot.Current().m_contourLayer, layer1Contours);
  ASSERT_FALSE(aem::app().graphics->ContourPlots().empty());
  EXPECT_EQ(aem::app().graphics->LastContourPlot(), layer1Contours);
  EXPECT_GT(litPixels("layer1-again"), 0);
}
