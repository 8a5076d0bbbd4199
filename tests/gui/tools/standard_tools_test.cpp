// The zoom, edit, cross and trace tools with the real core and the GUI toolkit without a back
// end: the dialogs the edit tool queues, the TRACE checks of the point tools, the trace command
// and the zoom panel's held buttons.
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/trace/trdata.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/app/OrvikView.h"
#include "gui/tools/StandardTools.h"
#include "gui/well/Well.h"
#include "gui/testhooks.h"
#include "sre/imgui_sre.h"
#include "support/headless_toolkit.h"
#include "support/polygon_fixture.h"
#include "support/view_access.h"

using namespace aem;
using Access = OrvikViewTestAccess;

namespace {

using Kind = ArrayContainer_c::Kind;

// Fixture for tools that act on real model objects. The tools are locals of the test bodies while
// kit_ is a member, so the toolkit outlives the tools pointing to it. Wells and aquifers are raw
// pointers in the store's lists, which TearDown empties by hand.
class StandardTools : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    app().toolkit = &kit_;
    startCore();
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    // These are the two kinds the tests add through addWell; a test that adds another kind must
    // extend this list or its objects leak into the next test.
    for (Kind kind : {Kind::kHeadWell, Kind::kTheissWell}) {
      const ListRef all = store_.All(kind);
      for (int i = 0; i < all.Count(); ++i) delete all[i];
      // Nulling runs to the capacity and not just to Count, so that no slot past the end keeps a
      // pointer to a deleted well.
      for (int i = 0; i < all.capacity; ++i) all.slot[i] = nullptr;
      all.Clear();
      // The visible list is cleared without deleting, because its wells were already deleted
      // through the full list.
      store_.Visible(kind).Clear();
    }
    for (int i = 0; i < store_.InfAquifers().Count(); ++i) delete store_.InfAquifers()[i];
    store_.InfAquifers().Clear();
    clearDialogsForTest();
    // The cursor flag is a core global that one test switches off; without this the later tests
    // would start with the point tools refusing.
    core::TRDATA.LCURSOR = core::LTRUE;
    PolygonTest::TearDown();
  }

  // Allocates a well in layer 1 and hands it to the store; the returned pointer is borrowed, since
  // TearDown deletes the well. W and kind are passed separately and nothing checks that they
  // match, so the caller must keep them in step.
  template <class W>
  W* addWell(Kind kind, P at) {
    auto* well = new W;
    well->m_layer = 1;
    well->m_position = at;
    well->m_radius = 0.3;
    store_.All(kind).Append(well);
    // The visible lists are derived from the full ones, so they are rebuilt after the append.
    store_.BuildVisibleLists();
    return well;
  }
  // Sends press and release straight to the tool, past the toolkit, so the tool need not be the
  // current one.
  void click(Tool_c& tool, P at) {
    tool.MouseDown(static_cast<float>(at.real()), static_cast<float>(at.imag()));
    tool.MouseUp(static_cast<float>(at.real()), static_cast<float>(at.imag()));
  }
  // One toolkit frame with the top properties dialog (and a tool's panel).
  void frame(Tool_c* panel = nullptr) {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    if (panel != nullptr && panel->m_optionPanelOpen) panel->OptionPanel();
    ImGui::Render();
  }
  // The window's "OK" pressed once it has settled.
  void pressOK(const char* window) {
    // ActivateItem takes effect in the next frame and finds the button by an ID hashed from the
    // window's own, so "OK" must stand directly in the window and not inside a pushed ID or a
    // child. The frame after the call presses it, and the second lets the dialogs settle again. A
    // failed ASSERT here leaves this helper but not the calling test.
    frame();
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr) << window;
    ASSERT_TRUE(w->Active) << window;
    ImGui::ActivateItem(w->GetID("OK"));
    frame();
    frame();
  }

  Toolkit_c kit_{"Input"};
  std::optional<HeadlessToolkit> ui_;
};

// ---------------------------------------------------------------------------------------------
// Edit

TEST_F(StandardTools, EditOnEmptyCanvasOpensTheLayersGlobalAquifer) {
  EditTool_c edit(&kit_);
  // A layer without one gets it (the one made at start-up gone).
  for (int i = 0; i < store_.InfAquifers().Count(); ++i) delete store_.InfAquifers()[i];
  store_.InfAquifers().Clear();
  click(edit, {50, 50});
  ASSERT_EQ(store_.GetNumInfAquifers(), 1);
  InfAquifer_c* made = store_.GetInfAquifer(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DialogManager::TopDialog(), made);
  EXPECT_EQ(made->m_dialogOpen, 1);

  clearDialogsForTest();
  // The open flag lives on the aquifer and not in the dialog queue, so both are reset before the
  // second click, which lands elsewhere on the same empty canvas.
  made->m_dialogOpen = 0;
  click(edit, {-70, 20});
  EXPECT_EQ(store_.GetNumInfAquifers(), 1) << "the layer's aquifer is reused";
  EXPECT_EQ(DialogManager::TopDialog(), made);
}

TEST_F(StandardTools, EditOnTwoWellsShowsTheirDialogsNearestFirst) {
  EditTool_c edit(&kit_);
  HeadWell_c* first = addWell<HeadWell_c>(Kind::kHeadWell, {0, 0});
  HeadWell_c* second = addWell<HeadWell_c>(Kind::kHeadWell, {3, 0});
  const int aquifers = store_.GetNumInfAquifers();
  // With the wells 3 apart, a click at x = 1 is 1 from the first and 2 from the second, and a
  // click at x = 2 the reverse. Both wells are hit either way; the order of the dialogs is what
  // changes.
  for (const auto& [at, nearer, farther] :
       {std::tuple{P(1, 0), first, second}, std::tuple{P(2, 0), second, first}}) {
    click(edit, at);
    EXPECT_EQ(DialogManager::DialogCount(), 2u);
    // An unchanged count shows that a click which hits wells does not also create an aquifer.
    EXPECT_EQ(store_.GetNumInfAquifers(), aquifers);
    EXPECT_EQ(DialogManager::TopDialog(), nearer);
    // Both wells use the same window title, so the name cannot tell which dialog is closed; the
    // TopDialog checks around the press do.
    pressOK("Head-Specified Well");
    EXPECT_EQ(DialogManager::DialogCount(), 1u);
    EXPECT_EQ(DialogManager::TopDialog(), farther);
    pressOK("Head-Specified Well");
    EXPECT_EQ(DialogManager::DialogCount(), 0u);
  }
}

// A well 7 units inside a polygon's side (the tolerance is 8): clicked on the well, its dialog
// comes first, the polygon's key after it; clicked on the side, the key first.
TEST_F(StandardTools, EditShowsTheNearerOfAWellAndAPolygonSideFirst) {
  EditTool_c edit(&kit_);
  Polygon_c* polygon = add(square(0, 0, 100), "A");
  HeadWell_c* well = addWell<HeadWell_c>(Kind::kHeadWell, {7, 50});
  // The side runs along x = 0 and the well stands at x = 7. At x = 6 the well is 1 away and the
  // side 6, at x = 1 the distances swap; both stay under 8, so two dialogs are queued each time.
  for (const auto& [at, top] : {std::pair<P, AEMObject_c*>{{7, 50}, well}, {{6, 50}, well},
                                {{1, 50}, polygon}}) {
    click(edit, at);
    EXPECT_EQ(DialogManager::DialogCount(), 2u);
    EXPECT_EQ(DialogManager::TopDialog(), top) << at;
    clearDialogsForTest();
    well->m_dialogOpen = polygon->m_dialogOpen = 0;
  }
}

TEST_F(StandardTools, EditLeavesOutTheisWellsWhichHaveNoDialog) {
  EditTool_c edit(&kit_);
  TheissWell_c* theis = addWell<TheissWell_c>(Kind::kTheissWell, {0, 0});
  // Placed 100 units away, far beyond the pick tolerance, so that the second click cannot reach
  // the Theis well.
  HeadWell_c* head = addWell<HeadWell_c>(Kind::kHeadWell, {100, 0});
  click(edit, {0, 0});
  EXPECT_EQ(theis->m_dialogOpen, 0);
  click(edit, {100, 0});
  EXPECT_EQ(DialogManager::TopDialog(), head);
  frame();
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("Head-Specified Well");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Active);
}

// ---------------------------------------------------------------------------------------------
// Cross and trace

TEST_F(StandardTools, PointToolsRefuseWhileTraceCannotTakeAPoint) {
  // The two tools are found through their labels "CR" and "TR", so they must exist here even where
  // the test does not name them.
  CrossTool_c cross(&kit_);
  TraceTool_c trace(&kit_);
  struct Case {
    const char* label;
    bool sectionInput, cursorOn;
    const char* message;
  } cases[] = {
      {"CR", false, false,
       "The cursor has been turned off in the TRACE module. Please turn it back on before using "
       "this tool."},
      {"TR", false, false,
       "The cursor has been turned off in the TRACE module. Please turn it back on before using "
       "this tool."},
      {"CR", true, true,
       "Please complete SECTION INPUT in the Command Console before using the Cross Tool."},
      {"TR", true, true,
       "Please complete SECTION INPUT in the Command Console before using the Trace Tool."},
  };
  // Each case trips one check and leaves the other satisfied, so the message shows which check
  // refused. The message list is emptied first, and comparing it whole also catches a second box.
  for (const Case& c : cases) {
    app().messages.clear();
    console_.SetCursorOff(c.sectionInput);
    core::TRDATA.LCURSOR = c.cursorOn ? core::LTRUE : 0;
    // True means the label was found, not that the tool took the focus; the null current tool
    // shows the refusal.
    EXPECT_TRUE(kit_.SelectToolByLabel(c.label));
    EXPECT_EQ(kit_.CurrentTool(), nullptr) << c.label;
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(app().messages.at(0).title, "Error");
  }
  // A pick while refused leaves no point.
  EXPECT_FALSE(cross.MouseDown(1, 2));
  EXPECT_FALSE(cross.HasCoordinate());
}

TEST_F(StandardTools, TraceCommandCarriesTheElevationOutsideSectionMode) {
  TraceTool_c trace(&kit_);
  ASSERT_TRUE(kit_.SelectToolByLabel("TR"));
  EXPECT_TRUE(trace.m_optionPanelOpen);
  trace.m_elevation = 12.5f;
  EXPECT_EQ(trace.TraceCommand(), "trace 12.5");
  // In section mode the command drops the elevation, although m_elevation still holds 12.5.
  console_.SetSectionMode(true);
  EXPECT_EQ(trace.TraceCommand(), "trace");
  console_.SetSectionMode(false);

  // The right button only picks (the left one also restarts TRACE: the harness runs it).
  ASSERT_TRUE(trace.RightMouseDown(40, -30));
  EXPECT_TRUE(trace.HasCoordinate());
  EXPECT_EQ(trace.GetCoordinate(), P(40, -30));
  EXPECT_FALSE(console_.InTrace());
  // Losing the tool forgets the point.
  kit_.DropCurrentTool();
  EXPECT_FALSE(trace.HasCoordinate());
}

// ---------------------------------------------------------------------------------------------
// Zoom

TEST_F(StandardTools, HoldingMinusFor30FramesZoomsTenSteps) {
  OrvikView view;
  // The application now points to a local, so the pointer is cleared at the end of the test,
  // before the view goes.
  app().view = &view;
  Access::camera(view) = sre::FPS_Camera::create()
                             .withPosition({0.0f, 0.0f, 4.0f})
                             .withWorldUpDirection({0.0f, 1.0f, 0.0f})
                             .withWorldHalfHeight(100.0f)
                             .build();
  ZoomTool zoom(&kit_);
  ASSERT_TRUE(kit_.SelectToolByLabel("Z"));
  ASSERT_TRUE(zoom.m_optionPanelOpen);
  frame(&zoom);
  frame(&zoom);
  ImGuiWindow* w = ImGui::FindWindowByName("Zoom");
  ASSERT_NE(w, nullptr);
  ImGuiIO& io = ImGui::GetIO();
  // Font-based sizes need an open frame, so an empty one is run just to measure the button.
  ImGui::NewFrame();
  const float side = ImGuiHeightInLines(1.9f);
  ImGui::Render();
  // Aims at the middle of a square button, 1.9 lines a side, at the start of the panel's content.
  // The minus button must therefore stay the panel's first item.
  io.MousePos = ImVec2(w->DC.CursorStartPos.x + side / 2, w->DC.CursorStartPos.y + side / 2);
  // A frame with the mouse resting on the button comes before the press, so the button is hovered
  // when the press arrives.
  frame(&zoom);
  const float before = Access::halfHeight(view);
  io.MouseDown[0] = true;
  for (int i = 0; i < 30; ++i) frame(&zoom);
  io.MouseDown[0] = false;
  frame(&zoom);
  frame(&zoom);
  // A step multiplies the half height by 1.06, so ten steps take 100 to about 179.1. It is read
  // after the release frames, so a further step on release would fail the check too.
  EXPECT_NEAR(Access::halfHeight(view) / before, std::pow(1.06, 10), 1e-4);
  app().view = nullptr;
}

}  // namespace
