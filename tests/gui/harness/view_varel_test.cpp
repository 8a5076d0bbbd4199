// The variable-strength area element tools in the running program: "+VA" adds a given element
// inside a polygon, its dialog's OK sends it to the core and it is drawn in the given colour;
// "VA" drags it inside its polygon and the move reaches the core, a drag out of the polygon
// leaves it at the last inside point.
#include <cmath>
#include <complex>
#include <fstream>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "gui/varel/Varel.h"
#include "gui/varel/VarelTools.h"
#include "tests/gui/harness/view_harness.h"
#include "tests/support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

using P = std::complex<double>;

// Left of the console window.
const P kNodes[] = {{-250, -50}, {-50, -50}, {-50, 100}, {-250, 100}};
const P kInside(-150, 25);
const glm::u8vec4 kGreen(20, 100, 20, 255);

class VarelHarness : public ViewHarness {
 protected:
  glm::u8vec4 pixelAt(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return f.at(x, f.height - 1 - y);
  }
  // The core's point of its first given element (constant or not).
  static P coreGivenPoint() {
    int layer = 0, top = 0, index = 1, extra = 0, polygon = 0, label[16], length = 0;
    P point;
    double strength = 0;
    aem::COREmlgetgivenelement(layer, top, index, point, extra, strength, polygon, label, length);
    return point;
  }
  bool pushed() { return !aem::app().values->IsChanged(4); }
  double pixel() { return aem::app().graphics->GetUnitsPerPixel(); }
  // The program with an aquifer and polygon "A".
  void startWithPolygon() {
    start();
    step(3);
    std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\n";
    aem::app().console->LoadFileIntoORVIK("model.dat");
    step(3);
    aem::app().store->NewPolygon(kNodes, 4, "A");
    aem::app().values->SetChanged(2);
    step(3);
  }
};

}  // namespace

TEST_F(VarelHarness, GivenElementAddedDrawnAndDraggedInsideItsPolygon) {
  startWithPolygon();
  aem::ArrayContainer_c& store = *aem::app().store;

  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+VA"));
  auto* add = dynamic_cast<aem::AddMLTool_c*>(view().InputToolkit()->CurrentTool());
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->m_optionPanelOpen);
  add->m_optionPanelOpen = false;  // the panel would cover the canvas
  add->SetKindToAdd(aem::AddMLTool_c::kGiven);
  step(2);
  clickAt(kInside);
  const aem::ListRef given = store.All(aem::ArrayContainer_c::kGivenVA);
  ASSERT_EQ(given.Count(), 1);
  auto* element = dynamic_cast<aem::MLGiven_c*>(given[0]);
  ASSERT_NE(element, nullptr);
  EXPECT_LE(std::abs(element->GetPosition() - kInside), pixel());
  EXPECT_EQ(aem::COREmlcountconst(), 0) << "not before its dialog closes";
  pressFirstOfLastRow("Given-Strength VAREL");
  ASSERT_TRUE(stepUntil([&] { return pushed(); }, 120));
  step(2);
  ASSERT_EQ(aem::COREmlcountconst(), 1);
  EXPECT_LE(std::abs(coreGivenPoint() - element->GetPosition()), 1e-3);

  Frame f = screenshot("varel-given");
  EXPECT_TRUE(nearColour(pixelAt(f, element->GetPosition()), kGreen, 8));
  EXPECT_FALSE(nearColour(pixelAt(f, element->GetPosition() + P(12 * pixel(), 0)), kGreen, 8));

  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("VA"));
  const auto [x, y] = at(element->GetPosition());
  const P target(-100, 60);
  const auto [tx, ty] = at(target);
  play(EventScript().drag(x, y, tx, ty));
  ASSERT_TRUE(stepUntil([&] { return pushed(); }, 120));
  step(3);
  EXPECT_LE(std::abs(element->GetPosition() - target), pixel());
  EXPECT_LE(std::abs(coreGivenPoint() - element->GetPosition()), 1e-3);
  f = screenshot("varel-given-moved");
  EXPECT_TRUE(nearColour(pixelAt(f, element->GetPosition()), kGreen, 8));

  // Out of the polygon: it stays inside.
  const auto [ox, oy] = at(P(50, 60));
  const auto [mx, my] = at(element->GetPosition());
  play(EventScript().drag(mx, my, ox, oy));
  step(3);
  EXPECT_TRUE(store.PolygonAt(0)->IsInsideByCore(element->GetPosition()) != 0);
  EXPECT_FALSE(store.IsInPickList(element));
}

// Resistance elements added with the option to use aquitard data in a polygon that holds none:
// the first says that the option has been turned off, and it is; the second adds without a word.
TEST_F(VarelHarness, MissingAquitardDataIsSaidOnceAndTheOptionTurnedOff) {
  startWithPolygon();
  aem::ArrayContainer_c& store = *aem::app().store;
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+VA"));
  auto* add = dynamic_cast<aem::AddMLTool_c*>(view().InputToolkit()->CurrentTool());
  ASSERT_NE(add, nullptr);
  add->m_optionPanelOpen = false;
  add->SetKindToAdd(aem::AddMLTool_c::kResistance);
  aem::AddMLTool_c::s_useSurfaceAquitardData = true;
  step(2);
  // Each notice that comes to the front is counted and answered with OK (from inside the wait
  // of the click that showed it).
  int notices = 0, shownFrames = 0;
  bool showing = false, done = false;
  eachUpdate([&] {
    if (done) return true;
    const auto& texts = Access::messages(view());
    const bool notice = !texts.empty() && texts.front().find("No Aquitard (AT)") != std::string::npos;
    if (notice && !showing) ++notices, shownFrames = 0;
    showing = notice;
    const char* name = notice ? Access::messageNames(view()).front().c_str() : "";
    if (notice && popupOpen(name) && ++shownFrames == 4 && !playing()) {
      const ImVec2 ok = okButton(name);
      startPlaying(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
    }
    return false;
  });
  for (const P point : {kInside, kInside + P(30, 20)}) {
    clickAt(point);
    pressFirstOfLastRow("Resistance VAREL");
    step(2);
  }
  done = true;
  step(2);
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(aem::AddMLTool_c::s_useSurfaceAquitardData);
  const aem::ListRef added = store.All(aem::ArrayContainer_c::kResistanceVA);
  ASSERT_EQ(added.Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(dynamic_cast<aem::ML_c*>(added[i])->UsesAquitardData(), 0) << i;
  aem::AddMLTool_c::s_useSurfaceAquitardData = true;
}
