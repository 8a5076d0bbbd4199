// Every properties dialog a tool opens, left by OK, Cancel and Escape, drawn by the GUI toolkit
// without a back end over a model read by the real core: Cancel and Escape leave the saved file,
// the store and the pick list as they were (an element added for the dialog goes); OK keeps what
// the dialog was opened for.
#include <imgui.h>
#include <imgui_internal.h>

#include <complex>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/aquifer/AquiferTools.h"
#include "gui/aquitard/AquitardTools.h"
#include "gui/dialogs/DialogManager.h"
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

class ToolDialogTest : public VarelTest,
                       public ::testing::WithParamInterface<std::tuple<int, Leave>> {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    startCore();
    ui_.emplace();
    AddMLTool_c::s_useSurfaceAquitardData = false;
    writeFile(dir_ / "model.dat",
              "aquifer\n  layer 1\n  global\n  base 0\n  perm 10\n  thick 10\n  por 0.3\n"
              "  ret\npolygon\n  input A\n  0 0\n  100 0\n  100 100\n  0 100\n  return\n"
              "switch\n  end\n");
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
    store_.FromORVIK();
  }
  void TearDown() override {
    clearDialogsForTest();
    for (Kind kind : {Kind::kGivenWell, Kind::kHeadWell}) {
      const ListRef all = store_.All(kind);
      for (int i = 0; i < all.capacity && all.slot[i] != nullptr; ++i) {
        delete all.slot[i];
        all.slot[i] = nullptr;
      }
      all.Clear();
      store_.Visible(kind).Clear();
      store_.Selected(kind).Clear();
    }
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

TEST_P(ToolDialogTest, CancelAndEscapeLeaveTheModelOkKeepsIt) {
  const Row& row = kRows[std::get<0>(GetParam())];
  const Leave leave = std::get<1>(GetParam());
  const std::string before = saved("before.dat");
  const int picked = store_.PickList().Count();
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
  if (leave == Leave::OK) EXPECT_EQ(after != before, row.okChanges) << after;
  else EXPECT_EQ(after, before);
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
