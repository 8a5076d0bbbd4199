// Every properties dialog a tool opens, left by OK, Cancel and Escape, drawn by the GUI toolkit
// without a back end over a model read by the real core: Cancel and Escape leave the saved file,
// the store, the pick list and the label counters as they were (an element added for the dialog
// goes, its number free for the next); OK keeps what the dialog was opened for.
#include <imgui.h>
#include <imgui_internal.h>

#include <complex>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/aquifer/AquiferTools.h"
#include "gui/aquitard/AquitardTools.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/polygon/PolygonTools.h"
#include "gui/tools/StandardTools.h"
#include "gui/varel/VarelTools.h"
#include "gui/well/WellTools.h"
#include "support/headless_toolkit.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

enum class Leave { OK, Cancel, Escape };

struct Row {
  const char* name;
  const char* title;  // the dialog's window
  // The tool, made and set up on the kit.
  std::function<Tool_c*(Toolkit_c&)> tool;
  std::complex<double> click;
  const char* tick;  // an item pressed before OK (nullptr: none)
  bool okChanges;    // OK changes the saved file
};

const Row kRows[] = {
    {"HeadWell", "Head-Specified Well",
     [](Toolkit_c& kit) {
       auto* t = new AddWellTool_c(&kit);
       t->SetKind(AddWellTool_c::kHead);
       return t;
     },
     {150, 150}, nullptr, true},
    {"GivenWell", "Given-Strength Well",
     [](Toolkit_c& kit) {
       auto* t = new AddWellTool_c(&kit);
       t->SetKind(AddWellTool_c::kGiven);
       return t;
     },
     {150, 150}, nullptr, true},
    {"ResistanceVarel", "Resistance VAREL",
     [](Toolkit_c& kit) {
       auto* t = new AddMLTool_c(&kit);
       t->SetKindToAdd(AddMLTool_c::kResistance);
       return t;
     },
     {40, 60}, nullptr, true},
    {"GivenVarel", "Given-Strength VAREL",
     [](Toolkit_c& kit) {
       auto* t = new AddMLTool_c(&kit);
       t->SetKindToAdd(AddMLTool_c::kGiven);
       return t;
     },
     {40, 60}, nullptr, true},
    {"HeadAquitard", "Surface Head Aquitard",
     [](Toolkit_c& kit) {
       auto* t = new AddATTool_c(&kit);
       t->SetKind(AddATTool_c::kHead);
       return t;
     },
     {30, 30}, nullptr, true},
    {"Inhomogeneity", "Aquifer Inhomogeneity",
     [](Toolkit_c& kit) { return new AddPolyAQTool_c(&kit); }, {50, 50}, "Permeability", true},
    {"GlobalAquifer", "Global Aquifer Properties",
     [](Toolkit_c& kit) { return new AddPolyAQTool_c(&kit); }, {300, 300}, nullptr, false},
    {"ReferencePoint", "Reference Point",
     [](Toolkit_c& kit) { return new AddRFTool_c(&kit); }, {400, 0}, nullptr, true},
    {"PolygonKey", "Polygon Key", [](Toolkit_c& kit) { return new EditTool_c(&kit); },
     {100, 50}, nullptr, false},
};

constexpr char kModel[] =
    "aquifer\n  layer 1\n  global\n  base 0\n  perm 10\n  thick 10\n  por 0.3\n  ret\n"
    "polygon\n  input A\n  0 0\n  100 0\n  100 100\n  0 100\n  return\n";

class ToolDialogFixture : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    startCore();
    ui_.emplace();
    AddMLTool_c::s_useSurfaceAquitardData = false;
    load(kModel);
  }
  // The commands read into the core, then into the store.
  void load(const std::string& commands) {
    writeFile(dir_ / "model.dat", commands + "switch\n  end\n");
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
    store_.FromORVIK();
  }
  void TearDown() override {
    clearDialogsForTest();
    for (Kind kind : {Kind::kGivenWell, Kind::kHeadWell}) deleteElements(kind);
    while (store_.ReferencePoints().Count() > 0)
      store_.DeleteReferencePoint(store_.ReferencePoints()[0]);
    ui_.reset();
    AddMLTool_c::s_useSurfaceAquitardData = true;
    VarelTest::TearDown();
  }
  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    ImGui::Render();
  }
  std::string saved(const char* name) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(store_.Save(path)) << name;
    return readFile(path);
  }
  Toolkit_c kit_{"Input"};
  std::optional<HeadlessToolkit> ui_;
};

class ToolDialogTest : public ToolDialogFixture,
                       public ::testing::WithParamInterface<std::tuple<int, Leave>> {};

TEST_P(ToolDialogTest, CancelAndEscapeLeaveTheModelOkKeepsIt) {
  const Row& row = kRows[std::get<0>(GetParam())];
  const Leave leave = std::get<1>(GetParam());
  const std::string before = saved("before.dat");
  const int picked = store_.PickList().Count();
  const auto counters = [this] {
    return std::vector<int>{store_.WellCounter(), store_.NextAreaElementNumber(),
                            store_.AquitardCounter()};
  };
  const std::vector<int> numbered = counters();
  std::unique_ptr<Tool_c> tool(row.tool(kit_));
  tool->MouseDown(static_cast<float>(row.click.real()), static_cast<float>(row.click.imag()));
  tool->MouseUp(static_cast<float>(row.click.real()), static_cast<float>(row.click.imag()));
  frame();  // an auto-sized window settles over two frames
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName(row.title);
  ASSERT_TRUE(w != nullptr && w->Active) << row.title;
  switch (leave) {
    case Leave::OK:
      if (row.tick != nullptr) {
        ImGui::ActivateItem(w->GetID(row.tick));
        frame();
        frame();
      }
      ImGui::ActivateItem(w->GetID("OK"));
      break;
    case Leave::Cancel: ImGui::ActivateItem(w->GetID("Cancel")); break;
    case Leave::Escape: app().escapePressed = true; break;
  }
  frame();
  frame();
  frame();
  EXPECT_EQ(DialogManager::DialogCount(), 0u) << row.title;
  EXPECT_FALSE(toolkitWindowShown(row.title));
  EXPECT_EQ(store_.PickList().Count(), picked);
  const std::string after = saved("after.dat");
  if (leave == Leave::OK) {
    EXPECT_EQ(after != before, row.okChanges) << after;
  } else {
    EXPECT_EQ(after, before);
    EXPECT_EQ(counters(), numbered) << "a cancelled element's label number is given back";
  }
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<int, Leave>>& info) {
  static const char* const kLeave[] = {"OK", "Cancel", "Escape"};
  return std::string(kRows[std::get<0>(info.param)].name) +
         kLeave[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryToolDialog, ToolDialogTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kRows))),
                                            ::testing::Values(Leave::OK, Leave::Cancel,
                                                              Leave::Escape)),
                         rowName);

}  // namespace

// The Escape of the inhomogeneity's dialog after a property was unticked (which the dialog
// applies at once): the element's flags and values as they were.
TEST_F(ToolDialogFixture, EscapeAfterAnUntickKeepsTheInhomogeneitysProperties) {
  load("aquifer\n  layer 1\n  polygon A\n  perm 50 50 5\n  return\n");
  ASSERT_EQ(store_.GetNumPolyAquifers(), 1);
  auto* aquifer = static_cast<PolyAquifer_c*>(store_.PolyAquifers()[0]);
  const std::string before = saved("before.dat");
  aquifer->OpenPropertiesDialog();
  frame();
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("Aquifer Inhomogeneity");
  ASSERT_NE(w, nullptr);
  ImGui::ActivateItem(w->GetID("Permeability"));
  frame();
  frame();
  app().escapePressed = true;
  frame();
  frame();
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(aquifer->m_conductivitySet, 1);
  EXPECT_EQ(aquifer->m_conductivity, 5.0);
  EXPECT_EQ(saved("after.dat"), before);
}

// The settings dialog: the order field stays within 1 to 6 and the overspecification at 1 or
// more, pressed past either end (to 0 and beyond); Cancel keeps the values in use.
TEST_F(ToolDialogFixture, SettingsOrderStaysWithinOneToSix) {
  const auto draw = [] { ShowPolyAquiferSettings(); };
  struct Case {
    int order, overspec;
    const char* button;  // each field's "+" or "-", pressed PRESSES times
    int presses;
    bool ok;
    int order2, overspec2;  // the values after OK or Cancel
  };
  const Case cases[] = {
      {5, 2, "+", 4, true, 6, 6},  {3, 2, "+", 4, false, 3, 2}, {2, 3, "-", 3, true, 1, 1},
      {2, 4, "-", 5, true, 1, 1},  {1, 1, "-", 1, true, 1, 1},  {2, 3, "-", 3, false, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses) + (c.ok ? " OK" : " Cancel") +
                 " from order " + std::to_string(c.order) + ", overspecification " +
                 std::to_string(c.overspec));
    SetPolyAquiferDoubletOrder(c.order);
    SetPolyAquiferOverspec(c.overspec);
    OpenPolyAquiferSettings();
    toolkitFrame(draw);
    toolkitFrame(draw);
    ImGuiWindow* w = ImGui::FindWindowByName("Aquifer Inhomogeneity Settings");
    ASSERT_NE(w, nullptr);
    for (const char* field : {"Polynomial Order", "Overspecification"})
      for (int i = 0; i < c.presses; ++i) {
        ImGui::ActivateItem(ImGui::GetIDWithSeed(c.button, nullptr, w->GetID(field)));
        toolkitFrame(draw);
      }
    ASSERT_TRUE(pressToolkitItem("Aquifer Inhomogeneity Settings", c.ok ? "OK" : "Cancel", draw));
    EXPECT_FALSE(toolkitWindowShown("Aquifer Inhomogeneity Settings"));
    EXPECT_EQ(GetPolyAquiferDoubletOrder(), c.order2);
    EXPECT_EQ(GetPolyAquiferOverspec(), c.overspec2);
  }
  ResetPolyAquiferSettings();
}

// A file's order outside 1 to 6: the order in use stays, the read says it is refused, and a
// notice names the order the doublets keep.
TEST_F(ToolDialogFixture, FileOrderOutsideTheLimitIsNotTakenAndTheOrderUsedNamed) {
  SetPolyAquiferDoubletOrder(4);
  app().messages.clear();
  load("aquifer\n  order 12\n  return\n");
  EXPECT_EQ(GetPolyAquiferDoubletOrder(), 4);
  std::string errors, notices;
  for (const auto& m : app().messages) (m.title == "Notice" ? notices : errors) += m.text + "\n";
  EXPECT_NE(errors.find("THE ORDER MUST LIE BETWEEN  1 AND  6"), std::string::npos) << errors;
  EXPECT_NE(notices.find("line 2: +++NOTE: THE AUTOMATIC DOUBLETS KEEP ORDER 4+++"),
            std::string::npos)
      << notices;
  EXPECT_EQ(saved("order.dat").find("order 12"), std::string::npos);
  load("aquifer\n  order 5\n  return\n");
  EXPECT_EQ(GetPolyAquiferDoubletOrder(), 5);
  SetPolyAquiferDoubletOrder(6);
}

// A module's entry refused in a new layer, nothing else entered there: the core drops the layer,
// and the window's layers, global aquifers and file stay as they were.
TEST_F(ToolDialogFixture, RefusedEntryInANewLayerLeavesTheLayersAsBefore) {
  const std::string before = saved("before.dat");
  ASSERT_EQ(values_.INumOfLayers(), 1);
  load("line\n  layer 2\n  sbfar x\n  return\n");
  EXPECT_EQ(values_.INumOfLayers(), 1);
  EXPECT_EQ(values_.Layer(), 1);
  EXPECT_EQ(store_.GetNumInfAquifers(), 1);
  EXPECT_EQ(saved("after.dat"), before);
}

// Delete with a polygon selected names the elements it bounds, which go with it; the well of a
// well-area element stays.
TEST_F(ToolDialogFixture, DeleteNamesTheElementsThePolygonTakes) {
  load("aquifer\n  layer 1\n  polygon A\n  perm 50 50 5\n  return\n"
       "well\n  layer 1\n  given\n  60 40 200 0.3 [WA1]\n  return\n"
       "warel\n  layer 1\n  polygon A\n  well\n  60 40 200 0.3 [WA1]\n  polygon A\n"
       "  resistance 500\n  boundary 1\n  return\n  return\n");
  store_.PickPolygonAt({50, 0.5});
  store_.PropagateSelection();
  const std::string question = store_.DeleteSelectedQuestion();
  EXPECT_NE(question.find("With polygon A go the elements it bounds:"), std::string::npos)
      << question;
  EXPECT_NE(question.find("aquifer inhomogeneity (layer 1)"), std::string::npos) << question;
  EXPECT_NE(question.find("well-area element"), std::string::npos) << question;
  EXPECT_NE(question.find("its well WA1 stays"), std::string::npos) << question;
  store_.DeleteSelected();
  const std::string after = saved("after.dat");
  EXPECT_EQ(after.find("warel"), std::string::npos) << after;
  EXPECT_NE(after.find("[WA1]"), std::string::npos) << after;
}

// "+AQ" in a polygon with the outline of another property polygon of the layer: refused in the
// core's words, nothing added; in a layer without one it is taken.
TEST_F(ToolDialogFixture, InhomogeneityOnAnotherPropertyPolygonsOutlineIsRefused) {
  load("polygon\n  input B\n  0 0\n  100 0\n  100 100\n  0 100\n  return\n"
       "aquifer\n  layer 1\n  polygon A\n  perm 50 50 5\n  return\n");
  app().messages.clear();
  AddPolyAQTool_c tool(&kit_);
  Polygon_c* a = nullptr;
  Polygon_c* b = nullptr;
  for (int i = 0; i < store_.PolygonCount(); ++i)
    (std::string(store_.PolygonAt(i)->GetKey()) == "A" ? a : b) = store_.PolygonAt(i);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  // B selected (with the right button), as the tool asks where two polygons hold the click.
  b->ToggleSelected();
  store_.Selected(Kind::kPolygon).Append(b);
  tool.MouseDown(50, 50);
  EXPECT_EQ(store_.GetNumPolyAquifers(), 1);
  ASSERT_EQ(messages(), std::vector<std::string>{
                            "+++POLYGON B HAS THE OUTLINE OF POLYGON A,\n   PROPERTY POLYGON OF "
                            "LAYER   1; REFUSED: ITS VALUES GO UNDER A+++"});
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
}

// "+AQ" in polygon B beside A (0..100 square, an inhomogeneity of layer 1): refused in the core's
// words where B overlaps A with no sides crossing, nothing added and the file as before; taken
// where the sides cross, where A lies inside B or apart, and where A's inhomogeneity was
// deleted in the window since the core last had it.
struct OverlapRow {
  const char* name;
  const char* outline;  // B's nodes
  std::complex<double> click;
  bool deleteA;          // A's inhomogeneity deleted first
  const char* refusal;   // nullptr: taken
};
const OverlapRow kOverlapRows[] = {
    {"OverlapsUncrossed", "0 0\n100 100\n200 0\n", {150, 20}, false,
     "+++POLYGON B OVERLAPS POLYGON A, PROPERTY POLYGON OF LAYER   1,\n   AT  1.00000D+02  "
     "5.00000D+01 WITHOUT CROSSING ITS SIDES; REFUSED+++"},
    {"SidesCross", "50 50\n150 50\n150 150\n50 150\n", {120, 120}, false, nullptr},
    {"HoldsA", "-50 -50\n150 -50\n150 150\n-50 150\n", {120, 120}, false, nullptr},
    {"Apart", "200 0\n300 0\n300 100\n200 100\n", {250, 50}, false, nullptr},
    {"AGoneInTheWindow", "0 0\n100 100\n200 0\n", {150, 20}, true, nullptr},
};

class OverlapTest : public ToolDialogFixture, public ::testing::WithParamInterface<OverlapRow> {};

TEST_P(OverlapTest, InhomogeneityOverlappingAnotherWithoutCrossingIsRefused) {
  const OverlapRow& row = GetParam();
  load(std::string("polygon\n  input B\n") + row.outline +
       "  return\naquifer\n  layer 1\n  polygon A\n  perm 50 50 5\n  return\n");
  ASSERT_EQ(store_.GetNumPolyAquifers(), 1);
  if (row.deleteA) store_.DeletePolyAquifer(store_.PolyAquifers()[0]);
  const int before = store_.GetNumPolyAquifers();
  const std::string file = saved("before.dat");
  app().messages.clear();
  AddPolyAQTool_c tool(&kit_);
  tool.MouseDown(static_cast<float>(row.click.real()), static_cast<float>(row.click.imag()));
  if (row.refusal != nullptr) {
    EXPECT_EQ(messages(), std::vector<std::string>{row.refusal});
    EXPECT_EQ(store_.GetNumPolyAquifers(), before);
    EXPECT_EQ(DialogManager::DialogCount(), 0u);
    EXPECT_EQ(saved("after.dat"), file);
  } else {
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(store_.GetNumPolyAquifers(), before + 1);
    EXPECT_EQ(DialogManager::DialogCount(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Outlines, OverlapTest, ::testing::ValuesIn(kOverlapRows),
                         [](const ::testing::TestParamInfo<OverlapRow>& info) {
                           return std::string(info.param.name);
                         });

// The P tool: a node dragged across the opposite side is refused with the place where the
// outline would cross itself, and the node stays at its last sound place.
TEST_F(ToolDialogFixture, DragThatMakesABowTieIsRefusedWithTheCrossing) {
  PolygonJointTool_c tool(&kit_);
  Polygon_c* a = store_.PolygonAt(0);
  std::vector<P> nodes = nodesOf(a);
  nodes[2] = P(100, 60);  // the last sound place of the dragged node
  app().messages.clear();
  tool.MouseDown(100, 100);
  tool.MouseMoved(100, 60, true);
  tool.MouseMoved(50, -50, true);  // the side to (0, 100) crosses the bottom at (33.3, 0)
  tool.MouseUp(50, -50);
  EXPECT_EQ(nodesOf(a), nodes);
  ASSERT_EQ(app().messages.size(), 1u);
  const std::string text = app().messages[0].text;
  EXPECT_EQ(text.rfind("+++POLYGON A CROSSES ITSELF AT  3.33333D+01", 0), 0u) << text;
  EXPECT_NE(text.find("; NOT STORED+++"), std::string::npos) << text;
}
