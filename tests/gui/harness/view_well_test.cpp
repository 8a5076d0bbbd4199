// The well and reference-point tools in the running program: "+WL" places a head well and its
// dialog puts it into the core, the right button selects it, "WL" drags it; "+RF" and its dialog
// set the layer's reference point.
#include <cmath>
#include <complex>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/Well.h"
#include "gui/well/WellTools.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using P = std::complex<double>;

// Each test here compares two holders of the same well or point: the object in the store, which
// the window draws, and the core's own record read through the CORE routines. The helpers give one
// reading of each.
class WellHarness : public ViewHarness {
 protected:
  void SetUp() override {
    ViewHarness::SetUp();
    // The panel would cover the canvas.
    aem::AddWellTool_c::s_showToolDialog = false;
  }
  void TearDown() override {
    // The flag is static and outlives the test, so without this a later test in the same process
    // would start with the panel hidden.
    aem::AddWellTool_c::s_showToolDialog = true;
    ViewHarness::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
  // after the failure is recorded.
  void pressOK(const char* popup) {
    ASSERT_TRUE(stepUntil([&] { return popupOpen(popup); }, 60)) << popup;
    step(3);
    const ImVec2 ok = okButton(popup);
    play(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
    ASSERT_TRUE(stepUntil([&] { return !popupOpen(popup); }, 60)) << popup;
    step(2);
  }
  // Frame rows run opposite to window rows: in a frame 600 high, window row 0 is read from row
  // 599.
  glm::u8vec4 pixelAt(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return f.at(x, f.height - 1 - y);
  }
  // Gives the first head well, or null while the store has none.
  aem::HeadWell_c* headWell() {
    aem::ArrayContainer_c& store = *aem::app().store;
    const aem::ListRef head = store.All(aem::ArrayContainer_c::kHeadWell);
    return head.Count() > 0 ? static_cast<aem::HeadWell_c*>(head[0]) : nullptr;
  }
  // Only the centre is used; the other arguments just complete the call. Check COREwlnumhead
  // first, as the index asks for well 1.
  P coreHeadWell() {
    int layer = 0, index = 1, label[16], length = 0;
    P centre;
    double radius = 0, head = 0;
    aem::COREwlgethead(layer, index, centre, radius, head, label, length);
    return centre;
  }
  // Serves as the tolerance, in model units, for positions set with the mouse.
  double pixel() { return aem::app().graphics->GetUnitsPerPixel(); }
};

const glm::u8vec4 kBlue(40, 40, 200, 255);
const glm::u8vec4 kMagenta(255, 0, 255, 255);
const glm::u8vec4 kWhite(255, 255, 255, 255);

}  // namespace

TEST_F(WellHarness, HeadWellPlacedSelectedAndMoved) {
  start();
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+WL"));
  const P point(-150, 0);
  clickAt(point);
  aem::HeadWell_c* well = headWell();
  ASSERT_NE(well, nullptr);
  EXPECT_LE(std::abs(well->GetPosition() - point), pixel());
  pressOK("Head-Specified Well");
  step(2);
  ASSERT_EQ(aem::COREwlnumhead(), 1);
  EXPECT_LE(std::abs(coreHeadWell() - point), pixel());

  const int background = aem::app().graphics->GetBackgroundColorCode();
  ASSERT_TRUE(background == 9 || background == 17) << background;
  Frame f = screenshot("head-well");
  EXPECT_TRUE(nearColour(pixelAt(f, well->GetPosition()), kBlue, 8));
  // These two samples bracket the dot's size: still blue 1.5 pixels from the centre, no longer
  // blue at 5.
  EXPECT_TRUE(nearColour(pixelAt(f, well->GetPosition() + P(1.5 * pixel(), 0)), kBlue, 8));
  EXPECT_FALSE(nearColour(pixelAt(f, well->GetPosition() + P(5 * pixel(), 0)), kBlue, 8));

  // Taken before the right click and used again as the start of the drag, which holds only while
  // the view and the well stay put.
  const auto [x, y] = at(well->GetPosition());
  play(EventScript().rightClick(x, y));
  step(3);
  EXPECT_EQ(well->IsSelected(), 1);
  f = screenshot("head-well-selected");
  EXPECT_TRUE(nearColour(pixelAt(f, well->GetPosition()), kMagenta, 8));

  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("WL"));
  const P target(-100, 50);
  const auto [tx, ty] = at(target);
  play(EventScript().drag(x, y, tx, ty));
  step(3);
  EXPECT_LE(std::abs(well->GetPosition() - target), pixel());
  // Tighter than a pixel, because store and core should hold the same position whatever the mouse
  // rounded.
  EXPECT_LE(std::abs(coreHeadWell() - well->GetPosition()), 1e-3);
}

// The well dialog's Cancel: a well the click has just added goes, in the store and the core; an
// existing well's dialog cancelled keeps the well as it was.
TEST_F(WellHarness, CancelTakesAwayTheNewWellAndKeepsAnExistingOne) {
  start();
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+WL"));
  // Fetched once, before any well exists; the counts below rely on it following the store as wells
  // come and go.
  const aem::ListRef heads = aem::app().store->All(aem::ArrayContainer_c::kHeadWell);
  const auto cancel = [&] {
    ASSERT_TRUE(stepUntil([&] { return popupOpen("Head-Specified Well"); }, 60));
    step(3);
    const ImVec2 c = cancelButton("Head-Specified Well");
    play(EventScript().click(static_cast<int>(c.x), static_cast<int>(c.y)));
    ASSERT_TRUE(stepUntil([&] { return !popupOpen("Head-Specified Well"); }, 60));
    step(3);
  };
  clickAt({-150, 0});
  // The well is in the store while its dialog is still open, so Cancel has to remove it.
  EXPECT_EQ(heads.Count(), 1);
  cancel();
  EXPECT_EQ(heads.Count(), 0);
  EXPECT_EQ(aem::COREwlnumhead(), 0);

  // "+WL" is still the current tool, so a click at the same place adds again.
  clickAt({-150, 0});
  pressOK("Head-Specified Well");
  ASSERT_EQ(heads.Count(), 1);
  aem::HeadWell_c* well = headWell();
  const P placed = well->GetPosition();
  atNextUpdate([well] { well->OpenPropertiesDialog(); });
  cancel();
  ASSERT_EQ(heads.Count(), 1);
  // Compared exactly, since a cancelled dialog should not touch the position.
  EXPECT_EQ(well->GetPosition(), placed);
  EXPECT_EQ(aem::COREwlnumhead(), 1);
}

TEST_F(WellHarness, ReferencePointSetThroughItsDialog) {
  start();
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+RF"));
  const P point(-150, 0);
  clickAt(point);
  pressOK("Reference Point");
  step(2);
  aem::ReferencePoint* rf = aem::app().store->GetReferencePoint(1);
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->m_initialized, 1);
  EXPECT_NE(aem::CORElfrfset(1), 0);
  double head = -1;
  // Hides the harness's at() for the rest of this test; pixelAt still reaches it.
  P at;
  core::LOGICAL set = 0;
  aem::COREgetrfpoint(1, head, at, set);
  EXPECT_LE(std::abs(at - point), pixel());
  const Frame f = screenshot("reference-point");
  EXPECT_TRUE(nearColour(pixelAt(f, rf->GetPosition() + P(3 * pixel(), 0)), kWhite, 8));
}
