// The fields that the aquifer, well and reference dialogs share with the core's commands: a value
// the command refuses is refused by the dialog with its message, the dialog stays open and the
// element keeps its values; the same value typed into the command is refused by the core.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/well/Well.h"
#include "gui/testhooks.h"
#include "tests/gui/aquifer/aquifer_fixture.h"
#include "support/headless_toolkit.h"

using namespace aem;
using Kind = ArrayContainer_c::Kind;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The aquifer fixture with a headless toolkit on top. No typing is simulated here: the tests put
// values straight into an element before its dialog opens, and pressOk() sends them through the
// dialog's checks.
class DialogFieldsTest : public AquiferFixture {
 protected:
  void SetUp() override {
    AquiferFixture::SetUp();
    ui_.emplace();
  }
  void TearDown() override {
    // The queue points at wells deleted below, so it is emptied first. The loops look the list up
    // again on each pass and rely on the delete taking the first slot away.
    clearDialogsForTest();
    ui_.reset();
    while (store_.All(Kind::kHeadWell).Count() > 0)
      store_.DeleteHeadWell(static_cast<HeadWell_c*>(store_.All(Kind::kHeadWell)[0]));
    while (store_.All(Kind::kGivenWell).Count() > 0)
      store_.DeleteGivenWell(static_cast<GivenWell_c*>(store_.All(Kind::kGivenWell)[0]));
    AquiferFixture::TearDown();
  }
  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    ImGui::Render();
  }
  // Two frames let the window appear and settle before it is looked up. ActivateItem only takes
  // effect in the next frame, so two more follow for the dialog to act on the button.
  void pressOk(const char* window) {
    frame();
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr) << window;
    ImGui::ActivateItem(w->GetID("OK"));
    frame();
    frame();
  }
  std::optional<HeadlessToolkit> ui_;
};

// One shared field: the dialog and its element with the bad value typed in, the message, and the
// command lines that carry the same value to the core.
struct Row {
  const char* dialog;
  // "value" stands for the head of a head-specified well or reference point and for the strength
  // of a given-strength well; the other names are the same for each dialog that has them.
  const char* field;
  double bad;
  const char* message;
  // Every menu that is entered needs its own "retu": "well" and "head" take two, "aqui" takes one.
  // A missing one would leave the core inside a menu when the next row starts.
  std::vector<std::string> command;
};

}  // namespace

TEST_F(DialogFieldsTest, DialogsRefuseWhatTheCommandsRefuse) {
  // Two kinds of excess are told apart: 1e39 does not fit a float (largest about 3.4e38) and is
  // reported as not finite, while 1e38 fits and is reported as outside the range. For wells the
  // command line reads x, y, head or strength, radius.
  const Row rows[] = {
      {"Global Aquifer Properties", "thickness", -5, "The thickness must be greater than zero.",
       {"aqui", "thic -5", "retu"}},
      {"Global Aquifer Properties", "thickness", 1e39, "The thickness must be a finite number.",
       {"aqui", "thic 1e39", "retu"}},
      {"Global Aquifer Properties", "conductivity", 0,
       "The hydraulic conductivity must be greater than zero.", {"aqui", "perm 0", "retu"}},
      {"Global Aquifer Properties", "conductivity", 1e-40,
       "The hydraulic conductivity and thickness are out of the range the model computes with.",
       {"aqui", "thic 10", "perm 1e-40", "retu"}},
      {"Global Aquifer Properties", "base", kInf, "The base must be a finite number.",
       {"aqui", "base inf", "retu"}},
      {"Global Aquifer Properties", "porosity", kNan, "The porosity must be a finite number.",
       {"aqui", "poro nan", "retu"}},
      {"Head-Specified Well", "radius", 0, "The well radius must be greater than zero.",
       {"well", "head", "0 0 15 0", "retu", "retu"}},
      {"Head-Specified Well", "radius", -0.3, "The well radius must be greater than zero.",
       {"well", "head", "0 0 15 -0.3", "retu", "retu"}},
      {"Head-Specified Well", "value", kInf, "The head must be a finite number.",
       {"well", "head", "0 0 inf 0.3", "retu", "retu"}},
      {"Head-Specified Well", "x", kInf, "The x coordinate must be a finite number.",
       {"well", "head", "inf 0 15 0.3", "retu", "retu"}},
      {"Given-Strength Well", "value", kNan, "The strength must be a finite number.",
       {"well", "give", "0 0 nan 0.3", "retu", "retu"}},
      {"Given-Strength Well", "y", kNan, "The y coordinate must be a finite number.",
       {"well", "give", "0 nan 100 0.3", "retu", "retu"}},
      {"Reference Point", "value", kInf, "The reference head must be a finite number.",
       {"refe", "0 0 inf", "retu"}},
      {"Reference Point", "x", kNan, "The x coordinate must be a finite number.",
       {"refe", "nan 0 20", "retu"}},
      // Beyond the bounds the commands read values with.
      {"Reference Point", "x", 1e20, "The x coordinate must lie between -1e+15 and 1e+15.",
       {"refe", "1e20 0 20", "retu"}},
      {"Head-Specified Well", "value", 1e38, "The head must lie between -1e+09 and 1e+09.",
       {"well", "head", "0 0 1e38 0.3", "retu", "retu"}},
      {"Given-Strength Well", "value", -1e38,
       "The strength must lie between -1e+12 and 1e+12.",
       {"well", "give", "0 0 -1e38 0.3", "retu", "retu"}},
      {"Global Aquifer Properties", "base", -1e38, "The base must lie between -1e+09 and 1e+09.",
       {"aqui", "base -1e38", "retu"}},
  };
  // One core and one store serve all the rows, so each row has to clear the messages and marks it
  // checks and take its dialog down again.
  startCore();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.dialog) + ": " + row.field);
    app().messages.clear();
    values_.ClearChanged(3);
    values_.ClearChanged(8);
    const std::string dialog = row.dialog;
    const std::string field = row.field;
    // The element's values are the dialog's fields when it opens: the bad value as if typed.
    std::function<std::string()> errorText = [] { return std::string(); };
    // Stays null unless this row makes a reference point, and so decides whether one is deleted at
    // the end of the row.
    ReferencePoint* reference = nullptr;
    Well_c* well = nullptr;
    if (dialog == "Global Aquifer Properties") {
      // Begins with values the dialog accepts and then replaces one member, so a refusal can be
      // traced to that field.
      InfAquifer_c* a = global(1, 0, 10, 10, 0.3);
      if (field == "base") a->m_base = row.bad;
      if (field == "porosity") a->m_porosity = row.bad;
      if (field == "thickness") a->m_thickness = row.bad;
      if (field == "conductivity") a->m_conductivity = row.bad;
      a->OpenPropertiesDialog();
      // The aquifer dialog's refusal is read from the element and not from app().messages. The
      // pointer is captured by value because the function is called after this block has ended.
      errorText = [a] { return a->ErrorText(); };
    } else if (dialog == "Reference Point") {
      reference = store_.NewReferencePoint();
      reference->m_layer = 1;
      reference->m_head = field == "value" ? row.bad : 20.0;
      reference->m_position = {field == "x" ? row.bad : 0.0, 0.0};
      reference->OpenPropertiesDialog();
    } else {
      const bool head = dialog == "Head-Specified Well";
      // The casts give both branches of the conditional the common type Well_c*. The well goes
      // into the store's list, and the fixture deletes it in TearDown.
      well = head ? static_cast<Well_c*>(new HeadWell_c) : static_cast<Well_c*>(new GivenWell_c);
      store_.All(head ? Kind::kHeadWell : Kind::kGivenWell).Append(well);
      well->m_layer = 1;
      well->m_radius = field == "radius" ? row.bad : 0.3;
      well->m_position = {field == "x" ? row.bad : 0.0, field == "y" ? row.bad : 0.0};
      if (field == "value") {
        if (head) static_cast<HeadWell_c*>(well)->m_head = row.bad;
        else static_cast<GivenWell_c*>(well)->m_strength = row.bad;
      }
      well->OpenPropertiesDialog();
    }
    pressOk(row.dialog);
    // Empty for the well and reference dialogs, which report through an "Error" box instead; the
    // box is consulted only then.
    std::string message = errorText();
    if (message.empty() && !app().messages.empty()) {
      EXPECT_EQ(app().messages.back().title, "Error");
      message = app().messages.back().text;
    }
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(DialogManager::DialogCount(), 1u) << "the dialog stays open";
    EXPECT_FALSE(values_.IsChanged(3) || values_.IsChanged(8)) << "nothing reached the model";
    // The dialog must leave the queue before the reference point is deleted below, since the queue
    // points at it. ImGui's popup stack is closed separately, or the next row's dialog would meet
    // the leftovers of this one.
    clearDialogsForTest();
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
    frame();
    if (reference != nullptr) store_.DeleteReferencePoint(reference);

    // The core's command refuses the same value.
    const std::size_t from = console_.Log().size();
    // The log's length was noted just before, so errors from earlier rows are not counted for this
    // one.
    for (const std::string& line : row.command) type(line);
    EXPECT_FALSE(errorLines(from).empty()) << "the command takes it";
  }
}

// A model entered through the dialogs (values at the edges of what they take), pushed to the
// core and saved, reopens in a fresh core without an error line and saves to the same file, for
// every kind the dialogs make together with the other kinds the store saves.
TEST_F(DialogFieldsTest, ProjectSavedFromDialogsReopensWithoutAnError) {
  startCore();
  // The polygon, line-sink and crack are entered as commands, and FromORVIK then brings them into
  // the store before the dialogs add their elements to it.
  type("poly");
  for (const char* line : {"input SQ", "-50 -50", "50 -50", "50 50", "-50 50", "retu"}) type(line);
  for (const char* line : {"linesink", "layer 1", "head", "100 10 140 10 12.5 [ls]", "retu",
                           "droot", "layer 1", "crack", "0 0 10 0 100 0.5 0.25", "retu"})
    type(line);
  store_.FromORVIK();
  struct Entered {
    const char* dialog;
    std::function<Element_c*()> make;
  };
  // Order matters here: the aquifers of layers 1 and 2 are entered before the well that is placed
  // in layer 2.
  const Entered entered[] = {
      {"Global Aquifer Properties", [this] { return global(1, 0, 1e-3, 1e-3, -0.5); }},
      {"Global Aquifer Properties", [this] { return global(2, -30, 1e4, 2.5, 0.3); }},
      {"Reference Point",
       [this] {
         ReferencePoint* r = store_.NewReferencePoint();
         r->m_layer = 1;
         // Both ends of the coordinate range, -1e15 and 1e15, in one point.
         r->m_position = {1e15, -1e15};
         r->m_head = -1e-6;
         return r;
       }},
      {"Head-Specified Well",
       [this] {
         auto* w = new HeadWell_c;
         store_.All(Kind::kHeadWell).Append(w);
         w->m_layer = 1;
         w->m_position = {-12.5, 7.25};
         w->m_radius = 1e-3;  // the smallest radius the well commands take
         w->m_head = -3.5e3;
         w->SetLabel("a b");
         return w;
       }},
      {"Given-Strength Well",
       [this] {
         auto* w = new GivenWell_c;
         store_.All(Kind::kGivenWell).Append(w);
         w->m_layer = 2;
         w->m_position = {3e5, -4e5};
         w->m_radius = 1e15;  // and the largest
         // Negative zero compares equal to 0 but can print as -0, which makes it an edge case for
         // files compared as text.
         w->m_strength = -0.0;
         return w;
       }},
  };
  for (const Entered& e : entered) {
    SCOPED_TRACE(e.dialog);
    app().messages.clear();
    e.make()->OpenPropertiesDialog();
    pressOk(e.dialog);
    EXPECT_EQ(DialogManager::DialogCount(), 0u) << "the dialog took the values";
    EXPECT_TRUE(app().messages.empty());
  }
  // A thickness of -5 typed first is refused; the layer's corrected values are taken.
  InfAquifer_c* second = store_.GetInfAquifer(2);
  ASSERT_NE(second, nullptr);
  // The element itself holds -5 from here on, not just the dialog's field, which is why a good
  // thickness is assigned again after the dialog has been cancelled.
  second->m_thickness = -5;
  second->OpenPropertiesDialog();
  pressOk("Global Aquifer Properties");
  EXPECT_EQ(second->ErrorText(), "The thickness must be greater than zero.");
  ASSERT_EQ(DialogManager::DialogCount(), 1u);
  frame();
  ImGuiWindow* dialog = ImGui::FindWindowByName("Global Aquifer Properties");
  ASSERT_NE(dialog, nullptr);
  // Closing to one less than the stack's size removes the topmost popup alone: with the dialog and
  // its error box open the size is 2, and level 1 keeps the dialog so that its Cancel button can
  // be pressed.
  ImGui::ClosePopupToLevel(static_cast<int>(ImGui::GetCurrentContext()->OpenPopupStack.Size) - 1,
                           false);  // the error box
  frame();
  ImGui::ActivateItem(dialog->GetID("Cancel"));
  frame();
  frame();
  ASSERT_EQ(DialogManager::DialogCount(), 0u);
  second->m_thickness = 2.5;
  second->OpenPropertiesDialog();
  pressOk("Global Aquifer Properties");
  ASSERT_EQ(DialogManager::DialogCount(), 0u);

  std::size_t from = console_.Log().size();
  // The store's model has to reach the core without an error line before it is saved; the length
  // noted above limits the check to lines from this push.
  store_.ToORVIK();
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  const std::string path = (dir_ / "first.dat").string();
  ASSERT_TRUE(store_.Save(path));
  const std::string first = readFile(path);
  EXPECT_NE(first.find("  layer 2\n"), std::string::npos);
  // The refused thickness must not have found its way into the file.
  EXPECT_EQ(first.find("thick -5"), std::string::npos) << first;

  // A second, empty store with a restarted core, so that what is read back can come only from the
  // file.
  ArrayContainer_c fresh;
  restartCore(fresh);
  from = console_.Log().size();
  console_.LoadFileIntoORVIK(path);
  EXPECT_EQ(errorLines(from), std::vector<std::string>{}) << first;
  EXPECT_EQ(console_.CoreErrorCount(), 0);
  fresh.FromORVIK();
  ASSERT_TRUE(fresh.Save((dir_ / "second.dat").string()));
  // The two files must match character for character, so a value that changes its printed form on
  // the way through the core is caught as well.
  EXPECT_EQ(readFile(dir_ / "second.dat"), first);
  // fresh is a local, so app().store has to point at the fixture's store again before fresh goes
  // out of scope.
  app().store = &store_;
  while (fresh.PolygonCount() > 0) fresh.DeletePolygon(fresh.PolygonAt(0));
}
