// A well-area element in the running program: drawn as a circle around its well on the boundary
// it lies on, not on the other boundary of the layer, and in the pick colour once marked.
#include <complex>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/warel/Warel.h"
#include "gui/well/Well.h"
#include "tests/gui/harness/view_harness.h"
#include "tests/support/test_elements.h"

namespace {

using P = std::complex<double>;

const P kNodes[] = {{-250, -50}, {-50, -50}, {-50, 100}, {-250, 100}};
const P kWell(-150, 25);
const glm::u8vec4 kGreen(20, 100, 20, 255);  // colour 10
const glm::u8vec4 kRed(255, 0, 0, 255);      // colour 12

class WarelHarness : public ViewHarness {
 protected:
  // Pixels of the colour within 6 pixels of the well.
  int countAround(const Frame& f, glm::u8vec4 colour) {
    const auto [x, y] = at(kWell);
    const int row = f.height - 1 - y;
    return countNear(f, PixelRect{x - 6, row - 6, x + 6, row + 6}, colour, 8);
  }
};

}  // namespace

TEST_F(WarelHarness, CircleOnItsBoundaryInTheStateColour) {
  start();
  step(3);
  aem::ArrayContainer_c& store = *aem::app().store;
  aem::Polygon_c* polygon = store.NewPolygon(kNodes, 4, "A");
  // The aquitard data a head on the top of layer 1 needs, so the chain is sound.
  for (const char* kind : {"Resistance AT", "Head AT"}) {
    auto* point = new TestPolyElement;
    point->displayName = kind;
    point->m_layer = 1;
    point->AttachToPolygon(polygon);
    polygon->AddOwned(point);
  }
  auto* well = new aem::GivenWell_c;
  well->m_layer = 1;
  well->m_position = kWell;
  well->m_radius = 0.3;
  store.All(aem::ArrayContainer_c::kGivenWell).Append(well);
  store.BuildVisibleLists();
  step(3);
  const int wellOnly = countAround(screenshot("warel-none"), kGreen);
  ASSERT_GT(wellOnly, 0);

  aem::Warel_c* warel = store.NewWarel();
  warel->SetLayer(1);
  warel->SetTopFlag(1);
  warel->AttachToPolygon(polygon);
  ASSERT_EQ(well->AttachWarel(warel, 1), 1);
  step(3);
  EXPECT_EQ(store.CheckWarels(0), 0);
  Frame f = screenshot("warel-top");
  EXPECT_GT(countAround(f, kGreen), wellOnly + 4);
  EXPECT_EQ(countAround(f, kRed), 0);

  aem::app().values->PutBoundary(2);
  store.BuildVisibleLists();
  step(3);
  EXPECT_EQ(countAround(screenshot("warel-bottom"), kGreen), wellOnly);

  aem::app().values->PutBoundary(1);
  store.BuildVisibleLists();
  warel->AEMObject_c::AddToPickList();
  step(3);
  EXPECT_GT(countAround(screenshot("warel-marked"), kRed), 4);
}
