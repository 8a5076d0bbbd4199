// Drawing of curvilinear elements, strings and string data points, counted in the canvas's
// core-layout layer at one world unit per pixel over (-200, -200)-(200, 200) (a line layer
// needs a context).
#include <cmath>
#include <vector>

#include "core/aquifer/strings.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikValues.h"
#include "support/canvas_access.h"
#include "support/gui_gpu_fixture.h"

using namespace aem;

namespace {

using P = std::complex<double>;

class CurviDrawing : public GuiGpuTest {
 protected:
  void SetUp() override {
    GuiGpuTest::SetUp();
    core::STRTOLABS();  // the straight-line tolerance made positive, as at the core's set-up
    app().graphics = &g_;
    g_.SetUnitsPerPixel(1.0);
    g_.BeginCoreLayout();
  }
  void TearDown() override {
    for (CurviString_c* s : strings_) delete s;
    GuiGpuTest::TearDown();
  }

  struct Segment {
    glm::vec3 a, b;
    sre::Color colour;
  };
  // The segments drawn since the last call.
  std::vector<Segment> drawn() {
    const sre::LineContainer& layer = Layers::coreLayout(g_);
    std::vector<Segment> all;
    for (std::size_t i = 0; i < Lines::colours(layer).size(); ++i) {
      const std::vector<glm::vec3>& v = Lines::slots(layer)[i];
      for (std::size_t k = 0; k + 1 < v.size(); k += 2)
        all.push_back({v[k], v[k + 1], Lines::colours(layer)[i]});
    }
    std::vector<Segment> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  // The pen colour of a code.
  sre::Color colourOf(int code) {
    g_.SetColorByType(code);
    Geometry_c::DrawLine({0, 0}, {1, 0});
    return drawn().back().colour;
  }
  CurviString_c* string(std::vector<CurviElement_c*> elements) {
    auto* s = new CurviString_c;
    for (CurviElement_c* e : elements) s->AddElement(e);
    strings_.push_back(s);
    return s;
  }
  static CurviElement_c* element(P start, P tip, P end) {
    auto* e = new CurviElement_c(start);
    e->SetGeometry(start, tip, end, 5.0);
    return e;
  }

  GraphicsWindow g_;
  std::size_t seen_ = 0;
  std::vector<CurviString_c*> strings_;
};

bool same(const sre::Color& a, const sre::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(CurviDrawing, StraightElementsAreTwoLinesThroughTheTip) {
  CurviElement_c* e = element({0, 0}, {50, 0}, {100, 0});
  string({e});
  e->Draw();
  std::vector<Segment> s = drawn();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].a, glm::vec3(0, 0, s[0].a.z));
  EXPECT_EQ(s[0].b.x, 50.0f);
  EXPECT_EQ(s[1].b.x, 100.0f);
  // While a curvilinear tool has the focus the middle marker follows: four strokes.
  Values_c values;
  app().values = &values;
  values.m_curviToolActive = 1;
  e->Draw();
  EXPECT_EQ(drawn().size(), 6u);
  app().values = nullptr;
  // Hidden: nothing; while the second point is placed: one rubber line.
  e->m_shown = 0;
  e->Draw();
  e->DrawNodes();
  EXPECT_TRUE(drawn().empty());
  CurviElement_c rubber({0, 0});
  rubber.SetRubberPoint({30, 40});
  rubber.Draw();
  s = drawn();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].b, glm::vec3(30, 40, s[0].b.z));
}

TEST_F(CurviDrawing, CurvesAreDrawnInStepsOfAHundredthOfTheViewOnTheCurve) {
  CurviElement_c* e = element({-100, 0}, {0, 50}, {100, 0});
  string({e});
  e->Draw();
  const std::vector<Segment> s = drawn();
  const double w = g_.Canvas().HalfDiagonal();
  ASSERT_GT(s.size(), 40u);
  EXPECT_LE(s.size(), 600u);
  for (const Segment& seg : s) {
    EXPECT_LE(std::hypot(seg.b.x - seg.a.x, seg.b.y - seg.a.y), 1.5 * w / 100.0);
    const P local = e->ToArcLocal({seg.b.x, seg.b.y});
    EXPECT_NEAR(local.imag(), 0.0, 1e-5);
  }
  // A gentle curve needs few.
  CurviElement_c* flat = element({-100, 0}, {0, 0.5}, {100, 0});
  string({flat});
  flat->Draw();
  EXPECT_LT(drawn().size(), s.size());
  // A curve coefficient above 0.5 has no middle point; the drawing still ends.
  CurviElement_c* wild = element({-10, 0}, {0, 12}, {10, 0});
  string({wild});
  wild->Draw();
  EXPECT_LE(drawn().size(), 4u);
}

TEST_F(CurviDrawing, StringNodeMarkersSkipNodesOnlyAHiddenElementShows) {
  CurviElement_c* a = element({0, 0}, {50, 0}, {100, 0});
  CurviElement_c* b = element({100, 0}, {150, 0}, {200, 0});
  CurviElement_c* c = element({200, 0}, {250, 0}, {300, 0});
  CurviString_c* s = string({a, b, c});
  const auto circles = [&] {
    s->DrawNodes();
    return drawn().size() / 9;  // a 6-pixel circle has 9 segments
  };
  EXPECT_EQ(circles(), 4u);
  b->m_shown = 0;
  EXPECT_EQ(circles(), 4u);
  a->m_shown = 0;
  EXPECT_EQ(circles(), 2u);  // the start of c, the end of c
}

TEST_F(CurviDrawing, DataPointColoursByStateTypeAndDrawMode) {
  CurviElement_c* e = element({0, 0}, {50, 0}, {100, 0});
  string({e});
  CU_c* head = CU_c::Create(6);
  head->m_position = {20, 0};
  e->AttachDataPoint(head);
  CU_c* leaky = CU_c::Create(1);
  leaky->m_position = {60, 0};
  e->AttachDataPoint(leaky);
  const sre::Color previous = colourOf(7);
  g_.SetColorByType(7);
  head->DrawInStateColor();
  std::vector<Segment> s = drawn();
  ASSERT_EQ(s.size(), 3u);  // the triangle
  EXPECT_TRUE(same(s[0].colour, previous)) << "mode 0 keeps the pen";
  leaky->DrawInStateColor();
  s = drawn();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(same(s[0].colour, colourOf(10)));
  head->m_selected = 1;
  head->DrawInStateColor();
  s = drawn();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(same(s[0].colour, colourOf(5)));
}

}  // namespace
