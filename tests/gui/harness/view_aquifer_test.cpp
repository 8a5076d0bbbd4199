// The aquifer tools in the running program: "+AQ" outside every polygon opens the layer's global
// aquifer, whose typed values reach the core; inside a polygon it adds an inhomogeneity drawn as
// a black square, whose push leaves the core's automatic doublets out of the store; a project
// with it, loaded through the console, brings those doublets in along the polygon's sides.
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using P = std::complex<double>;

// Left of the console window.
const P kNodes[] = {{-250, -50}, {-50, -50}, {-50, 100}, {-250, 100}};
const P kInside(-150, 25);

class AquiferHarness : public ViewHarness {
 protected:
  // Replaces the text of the input that has the keyboard.
  static EventScript& retype(EventScript& s, const char* text) {
    return s.key(SDLK_a, KMOD_CTRL).type(text);
  }
  void loadModel(const std::string& text) {
    std::ofstream("model.dat") << text;
    aem::app().console->LoadFileIntoORVIK("model.dat");
    step(3);
  }
  aem::PolyAquifer_c* inhomogeneity() {
    aem::ArrayContainer_c& store = *aem::app().store;
    return store.GetNumPolyAquifers() > 0
               ? static_cast<aem::PolyAquifer_c*>(store.PolyAquifers()[0])
               : nullptr;
  }
  glm::u8vec4 pixelAt(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return f.at(x, f.height - 1 - y);
  }
  // Black pixels in a band of 7 pixels around the polygon's lower side.
  int blackAlongLowerSide(const Frame& f) {
    const auto [x0, y0] = at(kNodes[0] + P(20, 0));
    const auto [x1, y1] = at(kNodes[1] - P(20, 0));
    const int row = f.height - 1 - y0;
    return countNear(f, PixelRect{x0, row - 3, x1, row + 3}, glm::u8vec4(0, 0, 0, 255), 8);
  }
  double pixel() { return aem::app().graphics->GetUnitsPerPixel(); }
  // The polygon of kNodes with an inhomogeneity of permeability 50 added with "+AQ".
  void addInhomogeneity() {
    loadModel("aqui\nperm 10\nthic 10\nbase 0\nretu\n");
    aem::app().store->NewPolygon(kNodes, 4, "A");
    aem::app().values->SetChanged(2);
    step(3);
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+AQ"));
    clickAt(kInside);
    ASSERT_TRUE(stepUntil([&] { return popupOpen("Aquifer Inhomogeneity"); }, 60));
    step(3);
    ImGuiWindow* dialog = ImGui::FindWindowByName("Aquifer Inhomogeneity");
    ASSERT_NE(dialog, nullptr);
    ImGui::ActivateItem(dialog->GetID("Permeability"));  // the box gives its input the keyboard
    step(3);
    EventScript typed;
    play(retype(typed, "50"));
    step(2);
    pressFirstOfLastRow("Aquifer Inhomogeneity");
    step(3);
  }
  // The project as the program writes it: aquifers, polygons and inhomogeneities.
  std::string projectText() {
    aem::ArrayContainer_c& store = *aem::app().store;
    std::string project;
    std::FILE* file = std::tmpfile();
    store.SaveInfAquifers(file, 1);
    store.WritePolygonBlock(file);
    store.SavePolyAquifers(file, 1);
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) project += static_cast<char>(c);
    std::fclose(file);
    return project;
  }
};

}  // namespace

TEST_F(AquiferHarness, GlobalAquiferTypedWithTabsReachesTheCore) {
  start();
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+AQ"));
  clickAt({-150, 0});
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Global Aquifer Properties"); }, 60));
  step(3);
  EventScript s;
  retype(s, "-5").key(SDLK_TAB);
  retype(s, "0.25").key(SDLK_TAB);
  retype(s, "20").key(SDLK_TAB);
  retype(s, "5");
  play(s);
  step(2);
  pressFirstOfLastRow("Global Aquifer Properties");
  double base = 1, k = 0, H = 0, por = 0;
  core::LOGICAL set = 0;
  aem::COREaqgetlayer(1, base, k, H, por, set);
  EXPECT_DOUBLE_EQ(base, -5);
  EXPECT_DOUBLE_EQ(por, 0.25);
  EXPECT_DOUBLE_EQ(H, 20);
  EXPECT_DOUBLE_EQ(k, 5);
  EXPECT_NE(set, 0);
  EXPECT_EQ(aem::app().store->GetInfAquifer(1)->m_initialised, 1);
  EXPECT_EQ(aem::app().store->GetNumPolyAquifers(), 0);
}

TEST_F(AquiferHarness, InhomogeneityAddedDrawnAndItsDoubletsLoadedWithTheProject) {
  start();
  step(3);
  loadModel("aqui\nperm 10\nthic 10\nbase 0\nretu\n");
  aem::ArrayContainer_c& store = *aem::app().store;
  store.NewPolygon(kNodes, 4, "A");
  aem::app().values->SetChanged(2);
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+AQ"));
  clickAt(kInside);
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Aquifer Inhomogeneity"); }, 60));
  step(3);
  ImGuiWindow* dialog = ImGui::FindWindowByName("Aquifer Inhomogeneity");
  ASSERT_NE(dialog, nullptr);
  ImGui::ActivateItem(dialog->GetID("Permeability"));  // the box gives its input the keyboard
  step(3);
  EventScript typed;
  play(retype(typed, "50"));
  step(2);
  pressFirstOfLastRow("Aquifer Inhomogeneity");
  step(3);

  aem::PolyAquifer_c* aquifer = inhomogeneity();
  ASSERT_NE(aquifer, nullptr);
  EXPECT_EQ(aquifer->m_conductivitySet, 1);
  EXPECT_DOUBLE_EQ(aquifer->m_conductivity, 50);
  EXPECT_EQ(aquifer->CountSet(), 1);
  EXPECT_LE(std::abs(aquifer->GetPosition() - kInside), pixel());
  ASSERT_EQ(aem::COREaqgetndata(), 1);
  EXPECT_GT(aem::COREdbgetnumber(), 0) << "the core placed its doublets";
  EXPECT_EQ(store.GetNumDoublets(), 0) << "and they were not imported";

  Frame f = screenshot("inhomogeneity");
  const glm::u8vec4 black(0, 0, 0, 255);
  EXPECT_TRUE(nearColour(pixelAt(f, aquifer->GetPosition()), black, 8));
  EXPECT_TRUE(nearColour(pixelAt(f, aquifer->GetPosition() + P(2 * pixel(), 2 * pixel())),
                         black, 8));
  EXPECT_FALSE(nearColour(pixelAt(f, aquifer->GetPosition() + P(5 * pixel(), 0)), black, 8));

  // The project as the program writes it, loaded into a fresh program.
  std::string project;
  {
    std::FILE* file = std::tmpfile();
    store.SaveInfAquifers(file, 1);
    store.WritePolygonBlock(file);
    store.SavePolyAquifers(file, 1);
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) project += static_cast<char>(c);
    std::fclose(file);
  }
  TearDown();
  SetUp();
  start();
  step(3);
  loadModel(project);
  aem::ArrayContainer_c& loaded = *aem::app().store;
  ASSERT_EQ(loaded.PolygonCount(), 1);
  ASSERT_EQ(loaded.GetNumPolyAquifers(), 1);
  EXPECT_DOUBLE_EQ(inhomogeneity()->m_conductivity, 50);
  const int doublets = loaded.GetNumDoublets();
  ASSERT_GT(doublets, 0);
  EXPECT_EQ(doublets, aem::COREdbgetnumber());
  for (int i = 0; i < doublets; ++i) {
    aem::Segment_c* segment = aem::DoubletSegment(loaded.Doublets()[i]);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(loaded.PolygonAt(0)->SegmentOnBoundary(*segment, 1e-3), 1) << i;
  }
  const int withDoublets = blackAlongLowerSide(screenshot("automatic-doublets"));
  while (loaded.GetNumDoublets() > 0) loaded.DeleteDoublet(loaded.Doublets()[0]);
  step(2);
  const int sidesOnly = blackAlongLowerSide(screenshot("sides-only"));
  EXPECT_GT(withDoublets, sidesOnly);
}

// A corner of a polygon with an inhomogeneity dragged with "P" in a loaded project: the
// automatic doublets along the old sides go with them, none stays off the outline, and the old
// corner shows the canvas at once.
TEST_F(AquiferHarness, ADraggedCornerLeavesNoDoubletOnTheOldOutline) {
  start();
  step(3);
  ASSERT_NO_FATAL_FAILURE(addInhomogeneity());
  const std::string project = projectText();
  TearDown();
  SetUp();
  start();
  step(3);
  loadModel(project);
  aem::ArrayContainer_c& store = *aem::app().store;
  ASSERT_EQ(store.PolygonCount(), 1);
  ASSERT_GT(store.GetNumDoublets(), 0);
  const P oldSide = kNodes[1] - P(15, 0);  // on the lower side, near the corner
  const Frame before = screenshot("before-drag");
  ASSERT_TRUE(nearColour(pixelAt(before, oldSide), glm::u8vec4(0, 0, 0, 255), 8));
  const glm::u8vec4 canvas = pixelAt(before, kInside + P(0, 40));

  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("P"));
  const auto [x0, y0] = at(kNodes[1]);
  const auto [x1, y1] = at(kNodes[1] + P(30, -60));
  play(EventScript().drag(x0, y0, x1, y1));
  step(3);
  ASSERT_LE(std::abs(store.PolygonAt(0)->GetNode(1) - (kNodes[1] + P(30, -60))), 2 * pixel());
  const double tolerance = aem::DoubletTolerance();
  for (int i = 0; i < store.GetNumDoublets(); ++i)
    EXPECT_TRUE(aem::DoubletOnItsAquifer(store, store.Doublets()[i], tolerance)) << i;
  const Frame after = screenshot("after-drag");
  EXPECT_TRUE(nearColour(pixelAt(after, oldSide), canvas, 8));
}
