// The curvilinear tools "+S", "S", "+SD" and "SD" with the real core: each tool's clicks and drags
// on strings of the store, its refusals and messages, the shared settings and the option panels
// drawn by the GUI toolkit without a back end.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <vector>

#include "curvi_fixture.h"
#include "gui/curvi/CurviTools.h"
#include "gui/app/OrvikView.h"
#include "gui/tools/Toolkit.h"
#include "gui/testhooks.h"
#include "support/view_access.h"

using namespace aem;

namespace {

// The tests compare these texts in full with the messages and questions the application records,
// so rewording one in a tool fails its case until it is changed here too.
constexpr char kNoElement[] = "No curvilinear element was found.";
constexpr char kOtherType[] =
    "The curvilinear element clicked on is not of the same type as the current tool.";
constexpr char kQdrain[] =
    "This Qdrain data point is being added to an existing Qdrain string in this layer -- the "
    "discharge of the entire Qdrain will be set to this point's value.";
constexpr char kUnfinished[] =
    "The curvilinear element cannot end at this point: its end must lie ahead of the second "
    "point clicked, less than a right angle off the direction from the first point to the "
    "second, and apart from both points.\n\nYes deletes the unfinished element (a new first "
    "click starts another). No keeps it: click again where the element should end to finish "
    "the string.";

// Fixture holding the four tools on one toolkit. A test puts strings into the store, feeds mouse
// events straight to a tool and then reads the store, the tool's state and the recorded messages.
// The table tests run many cases within one fixture, so each loop has to undo by hand what its
// case left behind.
class CurviTools : public CurviDialogTest {
 protected:
  void SetUp() override {
    CurviDialogTest::SetUp();
    // Both modes are static members and outlive the fixture, so a mode set by one test would
    // otherwise still hold in the next.
    NewCurviTool_c::s_addMode = 0;
    MoveCurviTool_c::s_adjustMode = 0;
    tol_ = ToolPickDistance();
  }
  void TearDown() override {
    app().questions.clear();
    CurviDialogTest::TearDown();
  }

  // A string of the store through the nodes (straight elements).
  CurviString_c* stored(const std::vector<P>& nodes, const char* key) {
    // polyline() records the new string as the last entry of own_. Taking that entry off straight
    // away leaves the store as the holder, which is why the table tests delete the strings
    // themselves before they clear the array.
    CurviString_c* s = polyline(nodes, key);
    own_.pop_back();
    store_.CurviStrings().Append(s);
    return s;
  }
  CurviString_c* string(int i) { return static_cast<CurviString_c*>(store_.CurviStrings()[i]); }
  int count() { return store_.CurviStrings().Count(); }
  std::vector<std::string> keys() {
    std::vector<std::string> v;
    for (int i = 0; i < count(); ++i) v.emplace_back(string(i)->GetKey());
    return v;
  }
  // Each point gets a move without the button, a press and a release at the same spot, so the tool
  // sees the cursor arrive before the click, as it would with a real mouse.
  static void clicks(Tool_c& tool, const std::vector<P>& points) {
    for (const P& p : points) {
      tool.MouseMoved(static_cast<float>(p.real()), static_cast<float>(p.imag()), false);
      tool.MouseDown(static_cast<float>(p.real()), static_cast<float>(p.imag()));
      tool.MouseUp(static_cast<float>(p.real()), static_cast<float>(p.imag()));
    }
  }
  // Press at a, move through the points, release at the last.
  static void drag(Tool_c& tool, const P& a, const std::vector<P>& path) {
    tool.MouseDown(static_cast<float>(a.real()), static_cast<float>(a.imag()));
    for (const P& p : path)
      tool.MouseMoved(static_cast<float>(p.real()), static_cast<float>(p.imag()), true);
    // With an empty path the release happens at the press point, which gives a press without
    // motion.
    const P& b = path.empty() ? a : path.back();
    tool.MouseUp(static_cast<float>(b.real()), static_cast<float>(b.imag()));
  }
  std::vector<std::string> questions() {
    std::vector<std::string> v;
    for (const auto& q : app().questions) v.push_back(q.title + ": " + q.text);
    return v;
  }
  // One toolkit frame with the tool's option panel.
  void panelFrame(Tool_c& tool) {
    ImGui::NewFrame();
    tool.OptionPanel();
    ImGui::Render();
  }
  // The item by its label, inside the tab bar's tab when one is given.
  void pressInPanel(Tool_c& tool, const char* title, const char* item, const char* tab = nullptr) {
    panelFrame(tool);
    panelFrame(tool);
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    ASSERT_NE(w, nullptr) << title;
    ImGuiID id = w->GetID(item);
    // An item's ID is a hash seeded with the IDs that enclose it. Inside a tab the chain is
    // window, tab bar "String Data Types", tab, item; leave out a link and the ID matches nothing,
    // so the press has no effect.
    if (tab != nullptr)
      id = ImHashStr(item, 0, ImHashStr(tab, 0, w->GetID("String Data Types")));
    ImGui::ActivateItem(id);
    panelFrame(tool);
    panelFrame(tool);
  }

  double tol_ = 0.0;
  // Declared before the tools because their constructors take its address, and destroyed after
  // them because members go in reverse order.
  Toolkit_c kit_{"Input"};
  NewCurviTool_c add_{&kit_};
  MoveCurviTool_c move_{&kit_};
  AddCUTool_c addCU_{&kit_};
  MoveCUTool_c moveCU_{&kit_};
};

TEST_F(CurviTools, LabelsTooltipsOrderAndSharedFlags) {
  // The toolkit lists the tools in the order they were constructed, which is the order of the
  // fixture's members; reordering those breaks this check.
  EXPECT_EQ(kit_.Tools(), (std::vector<Tool_c*>{&add_, &move_, &addCU_, &moveCU_}));
  const struct {
    Tool_c* tool;
    const char *label, *tooltip;
  } tools[] = {
      {&add_, "+S",
       "Create a String of curvilinear elements\n - Right-click when active for dialog"},
      {&move_, "S", "Edit a String of curvilinear elements\n - Right-click when active for dialog"},
      {&addCU_, "+SD",
       "Add a curvilinear String Data (SD) point\n - Right-click when active for dialog"},
      {&moveCU_, "SD", "Move a curvilinear String Data (SD) point"},
  };
  // A local view stands in the application for this test only, so the pointer is set back to null
  // before the view goes out of scope.
  OrvikView view;
  app().view = &view;
  for (const auto& t : tools) {
    EXPECT_STREQ(t.tool->Label(), t.label);
    EXPECT_EQ(t.tool->Tooltip(), t.tooltip);
    ASSERT_TRUE(kit_.SelectToolByLabel(t.label));
    EXPECT_EQ(values_.m_curviToolActive, 1) << t.label;
    EXPECT_EQ(values_.m_curviToolFlag, 1) << t.label;
    // Selecting a tool opens its option panel, except for "SD", whose tooltip mentions no dialog
    // either.
    EXPECT_EQ(t.tool->m_optionPanelOpen, t.tool != &moveCU_) << t.label;
    kit_.DropCurrentTool();
    EXPECT_EQ(values_.m_curviToolActive, 0) << t.label;
    EXPECT_EQ(values_.m_curviToolFlag, 0) << t.label;
  }
  // The Settings menu's three settings keep the panels shut.
  OrvikViewTestAccess::showAddStringToolDialog(view) = false;
  OrvikViewTestAccess::showStringToolDialog(view) = false;
  OrvikViewTestAccess::showAddStringDataToolDialog(view) = false;
  for (const auto& t : tools) {
    // The first loop leaves panels marked open, so the mark is cleared here; otherwise the check
    // could not tell a panel opened now from one opened earlier.
    t.tool->m_optionPanelOpen = false;
    ASSERT_TRUE(kit_.SelectToolByLabel(t.label));
    EXPECT_FALSE(t.tool->m_optionPanelOpen) << t.label;
  }
  kit_.DropCurrentTool();
  app().view = nullptr;
}

// "+S": one case per way of drawing an element.
TEST_F(CurviTools, NewElementsJoinStringsAsTheAddingModeSays) {
  // The loop sets mode and answer, runs setup, plays the clicks and then runs check. The functions
  // capture by reference, so check sees the string that setup made.
  struct Case {
    const char* name;
    int mode;
    std::function<void()> setup;
    std::vector<P> clicks;
    // The answer given to a question: 0 is Yes and deletes the unfinished element, 1 is No and
    // keeps it, as the last two cases show. The other cases pass 2.
    int answer;
    std::function<void()> check;
  };
  CurviString_c* river = nullptr;
  const std::vector<Case> cases = {
      {"a curved element makes the first string", 0, [] {}, {{0, 0}, {50, 30}, {100, 0}}, 2,
       [&] {
         ASSERT_EQ(count(), 1);
         EXPECT_EQ(keys(), std::vector<std::string>{"STRING_#1"});
         ASSERT_EQ(string(0)->Count(), 1);
         CurviElement_c* e = string(0)->Element(0);
         EXPECT_EQ(e->m_start, P(0, 0));
         EXPECT_EQ(e->m_tip, P(50, 30));
         EXPECT_EQ(e->m_end, P(100, 0));
         EXPECT_FALSE(e->IsStraight());
         // A finished element belongs to its string, so both the tool and the store let go of it
         // and the tool is back at stage 0, ready for a first click.
         EXPECT_EQ(add_.Element(), nullptr);
         EXPECT_EQ(store_.GetCurrentCurviElement(), nullptr);
         EXPECT_EQ(add_.Stage(), 0);
         // The loop clears this flag between setup and clicks, so the clicks are what set it.
         EXPECT_TRUE(values_.IsChanged(6));
       }},
      {"a second click within the tolerance of the start is ignored", 0, [] {},
       {{0, 0}, {0.4 * 1, 0.0}}, 2,
       [&] {
         // The second click lies 0.4 from the start. The tool stays at stage 1 with the element
         // still in hand, and no string is made before an element is complete.
         ASSERT_NE(add_.Element(), nullptr);
         EXPECT_EQ(add_.Stage(), 1);
         EXPECT_EQ(store_.GetCurrentCurviElement(), add_.Element());
         EXPECT_EQ(count(), 0);
       }},
      {"mode 0 continues a selected string's free end along its tangent", 0,
       [&] {
         // The free end is (0, 0). The first click at (0.3, 0.3) is about 0.42 away and snaps to
         // it, and the last element runs along the x axis, so the tangent there is y = 0.
         river = stored({{-100, 0}, {-50, 0}, {0, 0}}, "RIVER");
         river->Element(1)->ToggleSelected();
       },
       {{0.3, 0.3}, {40, 20}, {80, 30}}, 2,
       [&] {
         ASSERT_EQ(count(), 1);
         ASSERT_EQ(river->Count(), 3);
         CurviElement_c* e = river->Element(2);
         EXPECT_EQ(e->m_start, P(0, 0));
         // The rubber point was pulled onto the line of the joined element.
         EXPECT_NEAR(e->m_tip.imag(), 0.0, 1e-9);
         // Only the middle point is bound to the tangent; the end stays where it was clicked.
         EXPECT_POINT_NEAR(e->m_end, P(80, 30), 1e-9);
       }},
      {"mode 1 appends without the tangent", 1,
       [&] { river = stored({{-100, 0}, {-50, 0}, {0, 0}}, "RIVER"); },
       {{0.3, 0.3}, {40, 20}, {80, 30}}, 2,
       [&] {
         // Nothing is selected in this case, yet the element still joins the string. Its middle
         // point stays at (40, 20), where mode 0 put it on y = 0.
         ASSERT_EQ(count(), 1);
         ASSERT_EQ(river->Count(), 3);
         EXPECT_EQ(river->Element(2)->m_start, P(0, 0));
         EXPECT_POINT_NEAR(river->Element(2)->m_tip, P(40, 20), 1e-9);
       }},
      {"mode 2 makes a string of every element", 2,
       [&] { river = stored({{-100, 0}, {-50, 0}, {0, 0}}, "RIVER"); },
       {{0.3, 0.3}, {40, 20}, {80, 30}, {200, 0}, {250, 10}, {300, 0}}, 2,
       [&] {
         // The number in a new key counts the strings including the new one: with RIVER in the
         // store the first new string is #2 and the next #3.
         EXPECT_EQ(keys(), (std::vector<std::string>{"RIVER", "STRING_#2", "STRING_#3"}));
         EXPECT_EQ(river->Count(), 2);
         EXPECT_EQ(string(1)->Element(0)->m_start, P(0, 0));  // snapped, not joined
       }},
      {"an end node at the first node closes the string", 1,
       [&] { river = stored({{0, 0}, {100, 0}, {100, 100}}, "RING"); },
       {{100, 100}, {50, 100}, {0.2, 0.2}}, 2,
       [&] {
         // The first click continues from the free end (100, 100). The last, about 0.28 from the
         // first node, takes that node's exact position, which makes three elements and a closed
         // string.
         ASSERT_EQ(count(), 1);
         EXPECT_EQ(river->Count(), 3);
         EXPECT_EQ(river->m_closed, 1);
         EXPECT_EQ(river->Element(2)->m_end, P(0, 0));
       }},
      {"a string without elements gives no join point", 0,
       [&] { river = store_.NewCurviString(); },
       {{0, 0}, {50, 30}, {100, 0}}, 2,
       [&] {
         // Not joined: the rubber point stays where clicked (the offer then lets the empty
         // string take the element).
         ASSERT_EQ(count(), 1);
         ASSERT_EQ(river->Count(), 1);
         EXPECT_EQ(river->Element(0)->m_start, P(0, 0));
         EXPECT_EQ(river->Element(0)->m_tip, P(50, 30));
       }},
      {"an invalid third click asks; No keeps the element at stage 2", 0, [] {},
       {{0, 0}, {50, 0}, {0.0, 100.0}}, 1,
       [&] {
         // From the second point (50, 0) the click at (0, 100) lies in direction (-50, 100).
         // Against the drawing direction (50, 0) the dot product is -2500, so the end would lie
         // behind a right angle and is refused.
         EXPECT_EQ(questions(), std::vector<std::string>{std::string("Information: ") + kUnfinished});
         ASSERT_NE(add_.Element(), nullptr);
         EXPECT_EQ(add_.Stage(), 2);
         EXPECT_EQ(count(), 0);
         // The next click tries the end node again.
         clicks(add_, {{100, 0}});
         // The point (100, 0) lies straight ahead of (50, 0), so the element kept by No is
         // completed with its first two points unchanged.
         EXPECT_EQ(count(), 1);
         EXPECT_EQ(add_.Element(), nullptr);
       }},
      {"Yes deletes the unfinished element", 0, [] {}, {{0, 0}, {50, 0}, {0.0, 100.0}}, 0,
       [&] {
         // Only the number of questions is checked here; the previous case compares the text.
         EXPECT_EQ(questions().size(), 1u);
         EXPECT_EQ(add_.Element(), nullptr);
         EXPECT_EQ(add_.Stage(), 0);
         EXPECT_EQ(store_.GetCurrentCurviElement(), nullptr);
         EXPECT_EQ(count(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCurviTool_c::s_addMode = c.mode;
    app().recordedAnswer = c.answer;
    c.setup();
    // Cleared after setup, so that nothing setup did can pass for a change made by the clicks.
    values_.ClearChanged(6);
    clicks(add_, c.clicks);
    c.check();
    // Clean slate for the next case.
    if (add_.Element() != nullptr) {
      app().recordedAnswer = 0;
      clicks(add_, {{0.0, 500.0}});
      if (add_.Element() != nullptr) clicks(add_, {{0.0, 500.0}});
    }
    // Strings left over would shift the numbers in the next case's keys and offer nodes to snap
    // to.
    for (int i = count() - 1; i >= 0; --i) delete string(i);
    store_.CurviStrings().Clear();
    app().questions.clear();
  }
}

TEST_F(CurviTools, RightButtonTogglesAnElementElsePicksAPolygon) {
  CurviString_c* river = stored({{0, 0}, {100, 0}}, "RIVER");
  add({{200, 200}, {300, 200}, {300, 300}, {200, 300}}, "A");
  for (Tool_c* tool : std::vector<Tool_c*>{&add_, &move_}) {
    // Two presses at one spot bring the element back to unselected, so the second tool starts from
    // the same state as the first.
    tool->RightMouseDown(50, 0.5f);
    EXPECT_EQ(river->Element(0)->IsSelected(), 1);
    tool->RightMouseDown(50, 0.5f);
    EXPECT_EQ(river->Element(0)->IsSelected(), 0);
  }
  // The point lies inside the square of polygon A and far from the river, so no element is in
  // reach and the polygon is picked instead.
  add_.RightMouseDown(250, 250);
  EXPECT_EQ(store_.Selected(ArrayContainer_c::kPolygon).Count(), 1);
}

// "S": one case per drag.
TEST_F(CurviTools, DragsMoveNodesAndMiddlesAndMergeOrSplitStrings) {
  // The mode goes into s_adjustMode before setup; the drag then presses at press, moves through
  // path with the button down and releases at its last point.
  struct Case {
    const char* name;
    int mode;
    std::function<void()> setup;
    P press;
    std::vector<P> path;
    std::function<void()> check;
  };
  CurviString_c *a = nullptr, *b = nullptr;
  const std::vector<Case> cases = {
      {"an inner node moves with both elements", 0,
       [&] { a = stored({{0, 0}, {100, 0}, {200, 0}}, "A"); },
       {100.3, 0.2}, {{101, 1}, {105, 10}, {110, 20}},
       [&] {
         // Mode 0 keeps the string smooth: the node slides along the tangent line.
         EXPECT_EQ(a->Element(0)->m_end, a->Element(1)->m_start);
         EXPECT_POINT_NEAR(a->Element(0)->m_end, P(110, 0), 1e-9);
         EXPECT_EQ(a->Element(0)->m_start, P(0, 0));
         EXPECT_EQ(a->Element(1)->m_end, P(200, 0));
         // The release has to empty the pick list and drop the tool's hold on the elements, or the
         // next drag would start with this one's.
         EXPECT_EQ(store_.PickList().Count(), 0);
         EXPECT_EQ(move_.Before(), nullptr);
         EXPECT_EQ(move_.After(), nullptr);
       }},
      {"a press without motion moves nothing", 0,
       [&] { a = stored({{0, 0}, {100, 0}, {200, 0}}, "A"); }, {100.3, 0.2}, {},
       [&] {
         // The press was about 0.36 off the node. The node keeps its exact place and does not jump
         // to the cursor.
         EXPECT_EQ(a->Element(0)->m_end, P(100, 0));
         EXPECT_EQ(store_.PickList().Count(), 0);
       }},
      {"a string end released on another string's end merges them", 0,
       [&] {
         a = stored({{0, 0}, {100, 0}}, "A");
         b = stored({{150, 0}, {250, 0}}, "B");
       },
       {100, 0}, {{110, 0}, {130, 0}, {149.8, 0.2}},
       [&] {
         // The release at (149.8, 0.2) is about 0.28 from B's first node, so A's end takes exactly
         // (150, 0). The result is read through the store, not through a or b, since one of two
         // strings is gone.
         ASSERT_EQ(count(), 1);
         EXPECT_EQ(string(0)->Count(), 2);
         EXPECT_EQ(string(0)->Element(0)->m_end, P(150, 0));
         EXPECT_EQ(std::string(string(0)->GetKey()).find("MERGED_"), 0u);
       }},
      {"mode 2 does not merge: the end snaps onto the other string", 2,
       [&] {
         a = stored({{0, 0}, {100, 0}}, "A");
         b = stored({{150, 0}, {250, 0}}, "B");
       },
       {100, 0}, {{110, 0}, {130, 0}, {149.8, 0.2}},
       [&] {
         EXPECT_EQ(count(), 2);
         // Detached into a new string (keyed with the three strings counted), the old one
         // purged as empty.
         EXPECT_EQ(keys(), (std::vector<std::string>{"B", "STRING_#3"}));
         // The end has the same coordinates as B's first node, although the strings stay separate.
         // The variable a is not used after the drag because its string was purged.
         EXPECT_EQ(string(1)->Element(0)->m_end, P(150, 0));
       }},
      {"a node between a selected and an unselected element splits the string", 0,
       [&] {
         // Element 1 runs from 100 to 200 and is selected, element 2 from 200 to 300 is not, so
         // the dragged node at (200, 0) belongs to one of each.
         a = stored({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, "A");
         a->Element(1)->ToggleSelected();
       },
       {200, 0}, {{201, 0}, {210, 30}, {220, 60}},
       [&] {
         // Only the selected element moved its end: it left the string and the rest split off.
         EXPECT_EQ(count(), 2);
         EXPECT_EQ(a->Count(), 2);
         // The end follows the cursor to (220, 60) even in mode 0, while the unselected element
         // keeps its start at (200, 0) as the first element of a new string.
         EXPECT_EQ(a->Element(1)->m_end, P(220, 60));
         EXPECT_EQ(string(1)->Element(0)->m_start, P(200, 0));
       }},
      {"a middle drag reshapes the element through the cursor", 0,
       [&] { a = stored({{0, 0}, {100, 0}}, "A"); }, {50, 0}, {{50, 5}, {50, 10}},
       [&] {
         // The press at (50, 0) is the middle of a straight element. Its two ends stay fixed and
         // the element bends until the middle of its arc is near the cursor, within 0.5.
         CurviElement_c* e = a->Element(0);
         EXPECT_FALSE(e->IsStraight());
         EXPECT_POINT_NEAR(e->ArcMidPoint(), P(50, 10), 0.5);
         EXPECT_EQ(e->m_start, P(0, 0));
         EXPECT_EQ(e->m_end, P(100, 0));
       }},
      {"a middle drag stops beyond five tolerances", 0,
       [&] { a = stored({{0, 0}, {100, 0}}, "A"); }, {50, 0}, {{50, 5}, {50, 80}},
       [&] { EXPECT_POINT_NEAR(a->Element(0)->ArcMidPoint(), P(50, 5), 0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveCurviTool_c::s_adjustMode = c.mode;
    c.setup();
    drag(move_, c.press, c.path);
    c.check();
    for (int i = count() - 1; i >= 0; --i) delete string(i);
    store_.CurviStrings().Clear();
    // The picks of one case must not reach the next, where the strings they came from no longer
    // exist.
    store_.PickList().Clear();
    app().messages.clear();
  }
}

// "+SD" opens the new point's dialog; its Cancel takes the point away again.
TEST_F(CurviTools, ANewDataPointCancelledGoesAgain) {
  CurviString_c* a = stored({{0, 0}, {100, 0}}, "A");
  addCU_.SetCurrentType(kTypeHeadCU);
  addCU_.MouseDown(50.0f, 0.2f);
  // The point is on its element while the dialog is still open, so Cancel has to remove it.
  // Without this check the zero below would also hold if no point had ever been added.
  ASSERT_EQ(a->CountDataPoints(), 1);
  press("Head-Specified String Data", "Cancel");
  EXPECT_EQ(a->CountDataPoints(), 0);
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
}

// "+SD": one case per click.
TEST_F(CurviTools, DataPointsAreAddedOnTheElementOrRefused) {
  struct Case {
    const char* name;
    // The type the tool adds: in these cases 6 is head, 1 is leaky and 5 is qdrain.
    int type;
    std::function<void()> setup;
    P click;
    // The complete list expected, so an empty one asserts that the click raised no message.
    std::vector<std::string> messages;
    std::function<void()> check;
  };
  CurviString_c* a = nullptr;
  const std::vector<Case> cases = {
      {"a head point on a string without data points", 6,
       [&] { a = stored({{0, 0}, {100, 0}, {200, 0}}, "A"); }, {150, 0.3}, {},
       [&] {
         // The click at (150, 0.3) falls on the second element, from 100 to 200. Its foot is (150,
         // 0), halfway along, hence the relative position 0.5.
         CurviElement_c* e = a->Element(1);
         ASSERT_EQ(e->DataPointCount(), 1);
         CU_c* cu = e->DataPoint(0);
         EXPECT_EQ(cu, addCU_.NewPoint());
         EXPECT_EQ(cu->GetTypeId(), 6);
         EXPECT_EQ(cu->GetLayer(), 1);
         EXPECT_POINT_NEAR(cu->GetPosition(), P(150, 0), 1e-9);
         EXPECT_NEAR(cu->GetRelativePosition(), 0.5, 1e-9);
         EXPECT_EQ(cu->GetElement(), e);
         EXPECT_STREQ(cu->LabelText(), "[#1]");
         EXPECT_EQ(a->GetType(1), 6);
         // The data point is its own dialog, so the click leaves the new point itself on top of
         // the dialogs.
         EXPECT_EQ(DialogManager::TopDialog(), cu);
       }},
      {"the head tool on a leaky string", 6,
       [&] {
         a = stored({{0, 0}, {100, 0}}, "A");
         // A leaky point already gives the string its type in this layer, so the head click is
         // refused and the count stays at one.
         point(a->Element(0), 1, {20, 0});
       },
       {50, 0}, {kOtherType}, [&] { EXPECT_EQ(a->CountDataPoints(), 1); }},
      {"nothing under the mouse", 6, [&] { a = stored({{0, 0}, {100, 0}}, "A"); }, {50, 60},
       {kNoElement}, [&] { EXPECT_EQ(a->CountDataPoints(), 0); }},
      {"the leaky tool on that string in layer 2", 1,
       [&] {
         // The string is of type 6 in layer 1 only. A string has its type per layer, so type 1 is
         // accepted once layer 2 is current.
         a = stored({{0, 0}, {100, 0}}, "A");
         point(a->Element(0), 6, {20, 0}, 1);
         values_.PutILayer(2);
       },
       {50, 0}, {},
       [&] {
         EXPECT_EQ(a->GetType(2), 1);
         EXPECT_EQ(a->Element(0)->DataPoint(1)->GetLayer(), 2);
         EXPECT_STREQ(a->Element(0)->DataPoint(1)->LabelText(), "[#2]");
         // The current layer belongs to the fixture, not to the case, so it is put back for the
         // cases that follow.
         values_.PutILayer(1);
       }},
      {"a qdrain point joining a qdrain string sets the whole string's discharge", 5,
       [&] {
         a = stored({{0, 0}, {100, 0}}, "A");
         static_cast<CUQDrain_c*>(point(a->Element(0), 5, {20, 0}))->m_totalDischarge = 3.0;
         a->SetTotalDischarge(3.0, 1);
         // The new point takes its discharge from these defaults. 7 differs from the string's 3,
         // so the check shows which of the two values wins.
         CUDefaults.qdrainDischarge = 7.0f;
       },
       {60, 0.2}, {kQdrain},
       [&] {
         // The string's total and both points must agree on 7, the older point included.
         EXPECT_EQ(a->GetTotalDischarge(1), 7.0);
         for (int i = 0; i < 2; ++i)
           EXPECT_EQ(static_cast<CUQDrain_c*>(a->Element(0)->DataPoint(i))->m_totalDischarge, 7.0);
       }},
      {"a click on a data point of the element takes its exact position", 6,
       [&] {
         a = stored({{0, 0}, {100, 0}}, "A");
         point(a->Element(0), 6, {33.333, 0});
       },
       {33.8, 0.4}, {},
       [&] {
         // The click is about 0.6 from the older point. Its plain foot on the element would be
         // (33.8, 0), so exact equality shows that the older point's position was taken over.
         ASSERT_EQ(a->Element(0)->DataPointCount(), 2);
         EXPECT_EQ(addCU_.NewPoint()->GetPosition(), a->Element(0)->DataPoint(0)->GetPosition());
       }},
      {"a click near a node lands on the node", 6,
       [&] { a = stored({{0, 0}, {100, 0}, {200, 0}}, "A"); }, {100.4, 0.4}, {},
       [&] { EXPECT_EQ(addCU_.NewPoint()->GetPosition(), P(100, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addCU_.SetCurrentType(c.type);
    c.setup();
    addCU_.MouseDown(static_cast<float>(c.click.real()), static_cast<float>(c.click.imag()));
    EXPECT_EQ(messages(), c.messages);
    c.check();
    // The open dialog is the data point itself, so it leaves the dialog manager while its string
    // still exists.
    clearDialogsForTest();
    store_.PickList().Clear();
    for (int i = count() - 1; i >= 0; --i) delete string(i);
    store_.CurviStrings().Clear();
    app().messages.clear();
  }
}

// "SD": one case per drag.
TEST_F(CurviTools, DataPointsSlideAlongTheirElement) {
  struct Case {
    const char* name;
    P press;
    std::vector<P> path;
    std::function<void()> check;
  };
  CurviString_c* a = nullptr;
  CU_c *first = nullptr, *second = nullptr;
  const std::vector<Case> cases = {
      {"the point stays on its element whatever the mouse does", {20.3, 0.3},
       {{30, 40}, {75, -70}},
       [&] {
         // The last mouse position (75, -70) has its foot at (75, 0), three quarters along the
         // element of length 100.
         EXPECT_POINT_NEAR(first->GetPosition(), P(75, 0), 1e-9);
         EXPECT_NEAR(first->GetRelativePosition(), 0.75, 1e-9);
         // Sorted again: it now follows the other point.
         EXPECT_EQ(a->Element(0)->DataPoint(1), first);
         // A point is in the pick list only while it is dragged; the release takes it out and
         // clears the tool's pick.
         EXPECT_FALSE(store_.IsInPickList(first));
         EXPECT_EQ(moveCU_.Picked(), nullptr);
       }},
      {"released near another data point it lands on its position", {20.3, 0.3},
       {{40, 3}, {49.7, 0.4}},
       [&] { EXPECT_EQ(first->GetPosition(), second->GetPosition()); }},
      {"released near a node it lands on the node", {20.3, 0.3}, {{60, 3}, {99.6, 0.3}},
       [&] { EXPECT_EQ(first->GetPosition(), P(100, 0)); }},
      {"a press on nothing picks nothing", {20, 30}, {{60, 0}},
       [&] {
         // The press is 30 away from the element, so nothing is picked and the moves that follow
         // have no effect.
         EXPECT_EQ(first->GetPosition(), P(20, 0));
         EXPECT_EQ(moveCU_.Picked(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first element lies on the x axis, so a foot is the cursor's x with y = 0. The second one
    // slopes away and shares the node (100, 0).
    a = stored({{0, 0}, {100, 0}, {200, 50}}, "A");
    first = point(a->Element(0), 6, {20, 0});
    second = point(a->Element(0), 6, {50, 0});
    moveCU_.MouseDown(static_cast<float>(c.press.real()), static_cast<float>(c.press.imag()));
    // The events are sent one by one instead of through drag(), because the pick can be seen only
    // between press and release. The case that presses on nothing has no pick to look up.
    if (moveCU_.Picked() != nullptr) {
      EXPECT_TRUE(store_.IsInPickList(moveCU_.Picked()));
    }
    for (const P& p : c.path)
      moveCU_.MouseMoved(static_cast<float>(p.real()), static_cast<float>(p.imag()), true);
    moveCU_.MouseUp(static_cast<float>(c.path.back().real()),
                    static_cast<float>(c.path.back().imag()));
    c.check();
    // Holds even when the point lands on the node shared with the second element: a drag never
    // hands a point to the neighbour.
    EXPECT_EQ(first->GetElement(), a->Element(0));
    store_.PickList().Clear();
    for (int i = count() - 1; i >= 0; --i) delete string(i);
    store_.CurviStrings().Clear();
  }
}

TEST_F(CurviTools, RightButtonTogglesADataPointElsePicksAPolygon) {
  CurviString_c* river = stored({{0, 0}, {100, 0}}, "RIVER");
  CU_c* cu = point(river->Element(0), 6, {50, 0});
  for (Tool_c* tool : std::vector<Tool_c*>{&addCU_, &moveCU_}) {
    tool->RightMouseDown(50, 0.5f);
    EXPECT_EQ(cu->IsSelected(), 1);
    tool->RightMouseDown(50, 0.5f);
    EXPECT_EQ(cu->IsSelected(), 0);
    // The data point lies on the river element, and only the point reacts; the element beneath
    // stays unselected.
    EXPECT_EQ(river->Element(0)->IsSelected(), 0);
  }
}

TEST_F(CurviTools, OptionPanelsSetTheModesTypeAndDefaults) {
  // The panel is marked open by hand because the tool is not selected through the toolkit here.
  add_.m_optionPanelOpen = true;
  pressInPanel(add_, "Add Curvilinear Element Options", "Create a new string for each element");
  EXPECT_EQ(NewCurviTool_c::s_addMode, 2);
  pressInPanel(add_, "Add Curvilinear Element Options", "Close");
  EXPECT_FALSE(add_.m_optionPanelOpen);

  move_.m_optionPanelOpen = true;
  pressInPanel(move_, "Adjust Curvilinear String Options",
               "Allow discontinuities in strings (do not merge)");
  EXPECT_EQ(MoveCurviTool_c::s_adjustMode, 2);

  addCU_.m_optionPanelOpen = true;
  // Drawn once so that the window exists. The assertion stands in the test body because the one in
  // pressInPanel would not end the test.
  panelFrame(addCU_);
  ImGuiWindow* w = ImGui::FindWindowByName("Add String Data Points (SDs)");
  ASSERT_NE(w, nullptr);
  // The "General" tab is open first: its given-strength button makes type 7 current.
  pressInPanel(addCU_, "Add String Data Points (SDs)", "Add Given-Strength SD Point", "General");
  // The button sits inside the tab, so the press has to name "General" to reach its ID; "Close"
  // lies outside the tab bar and needs no tab.
  EXPECT_EQ(addCU_.CurrentType(), 7);
  pressInPanel(addCU_, "Add String Data Points (SDs)", "Close");
  EXPECT_FALSE(addCU_.m_optionPanelOpen);
}

}  // namespace
