// The values the aquitard, area-element and string data-point dialogs store, against the bounds
// the core's commands read them with: a value beyond its bound is refused with the dialog's
// "Error" box, the dialog stays open and neither the element nor its family is marked changed;
// the same field at its bound is taken.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gui/aquitard/Aquitard.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/store/ElementCodes.h"
#include "gui/testhooks.h"
#include "support/headless_toolkit.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;
using Kind = ArrayContainer_c::Kind;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Brings together what the dialogs need to run without a screen: the core, a headless toolkit, two
// polygons and a string "S" with one element. Elements come from aquitard(), dataPoint() or the
// VAREL helpers; typeInto() and pressOk() then drive the dialog.
class DialogBoundsTest : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    startCore();
    app().graphics = &graphics_;
    ui_.emplace();
    polygon_ = add(square(0, 0, 100), "A");
    arel_ = add(square(500, 0, 10), "AREL");
    // The string is not handed to the store, so TearDown deletes it itself; element_ is a borrowed
    // pointer to its one element.
    string_ = new CurviString_c;
    string_->SetKey("S");
    auto* e = new CurviElement_c({-50, 0});
    e->SetGeometry({-50, 0}, {0, 0}, {50, 0}, 5.0);
    string_->AddElement(e);
    element_ = e;
  }
  // The order matters: the dialog queue goes first because it points at elements deleted further
  // down, and the toolkit goes before the base fixture is torn down. app().graphics is reset
  // because graphics_ dies with the fixture.
  void TearDown() override {
    clearDialogsForTest();
    ui_.reset();
    delete string_;
    for (Kind kind : {Kind::kResistanceAT, Kind::kHeadAT, Kind::kLeakyAT}) {
      // The list reads the live count, so the loop ends once each DeleteAquitard has taken the
      // last slot off.
      const ListRef all = store_.All(kind);
      while (all.Count() > 0) store_.DeleteAquitard(all[all.Count() - 1]);
    }
    store_.PickList().Clear();
    app().graphics = nullptr;
    VarelTest::TearDown();
  }
  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    ImGui::Render();
  }
  // The first two frames let the dialog's window appear and settle. ActivateItem takes effect in
  // the next frame, and the button's ID is built from the window and its label, so the title must
  // be the exact window name. A failed ASSERT leaves this helper, not the test that called it.
  void pressOk(const std::string& title) {
    frame();
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(title.c_str());
    ASSERT_NE(w, nullptr) << title;
    ImGui::ActivateItem(w->GetID("OK"));
    frame();
    frame();
  }
  // Keys into the dialog on the screen: `tabs` presses of Tab from the field that has the focus
  // when it opens (its label; Shift+Tab when negative), then the text over the field's own.
  void typeInto(int tabs, const char* text) {
    frame();
    frame();
    ImGuiIO& io = ImGui::GetIO();
    // Shift is held for the whole walk, so tabs = -2 gives two Shift+Tab presses and moves two
    // fields back.
    io.KeyShift = tabs < 0;
    for (int i = 0; i < (tabs < 0 ? -tabs : tabs); ++i) {
      // A press takes one frame with the key down and one with it up; without the release, the
      // next round would continue the same held key and not count as a new press.
      io.KeysDown[ImGuiKey_Tab] = true;
      frame();
      io.KeysDown[ImGuiKey_Tab] = false;
      frame();
    }
    io.KeyShift = false;
    // The characters are queued and read by the active field in the following frame. Tabbing into
    // a text field selects its contents, which is why the typed text replaces them.
    io.AddInputCharactersUTF8(text);
    frame();
  }
  void closeDialogs() {
    clearDialogsForTest();
    // ImGui's popup stack is separate from the dialog queue, so both are emptied; a refused dialog
    // can leave its error box there too. ClosePopupToLevel requires a level below the stack's
    // size, hence the check.
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
    frame();
  }

  // A point of the aquitard kind on polygon "A", in layer 1 on the top.
  AT_c* aquitard(Kind kind) {
    const ListRef all = store_.All(kind);
    // The new slot is the first one past the end: with two points in the list, i is 2 and slots 2
    // to 2 are allocated. The count is raised by hand afterwards.
    const int i = all.Count();
    EXPECT_EQ(store_.AllocateAquitardSlots(kind, i, i), 1);
    auto* point = static_cast<AT_c*>(all.slot[i]);
    ++*all.count;
    if (kind == Kind::kLeakyAT) {
      point->SetLayer(1);
    } else {
      point->m_layer = 1;
      point->m_boundary = 1;
    }
    point->AttachToPolygon(polygon_);
    point->m_position = {10, 10};
    point->SetDelta(1.0);
    return point;
  }
  // A data point of the type on the string's element.
  CU_c* dataPoint(int type) {
    // The type code must belong to the class the caller casts the result to.
    CU_c* point = CU_c::Create(type);
    point->m_layer = 1;
    point->m_position = {10, 0};
    point->m_width = 1.0;
    element_->AttachDataPoint(point);
    return point;
  }

  GraphicsWindow graphics_;
  std::optional<HeadlessToolkit> ui_;
  Polygon_c* polygon_ = nullptr;
  Polygon_c* arel_ = nullptr;
  CurviString_c* string_ = nullptr;
  CurviElement_c* element_ = nullptr;
};

// A field of a dialog: the text typed beyond its bound (the fields take digits, signs and
// exponents only: no "inf") and the refusal, the text typed at its bound and the value then
// stored.
struct Row {
  const char* field;
  const char* beyond;
  const char* message;
  const char* atBound;
  // Compared exactly. An f suffix in a row means the typed number is expected rounded to single
  // precision: 1e12 comes back as 999999995904. 1e9 and 0.5 are exact in both precisions, but 1e15
  // is not exact in a float, so the coordinates are expected at full double precision.
  double stored;
};

}  // namespace

// Every row makes a new element and uses it twice: first with the value beyond the bound, which
// must change nothing, then with the value at the bound. Because the refusal must leave the family
// unmarked, the mark seen at the end comes from the accepted value.
TEST_F(DialogBoundsTest, ValuesTypedBeyondTheCommandsBoundsAreRefusedAndValuesAtThemTaken) {
  // Each dialog: its element, made afresh for every typing with accepted values; its value
  // fields in the order Tab reaches them from the label (the coordinates come before the
  // label); the element's value of a field.
  struct Dialog {
    const char* title;
    int family;
    std::function<Element_c*()> make;
    // The index decides the number of Tab presses, so a field without a row of its own still has
    // to be listed in its place. These are also the values compared before and after a refusal.
    std::vector<std::string> fields;
    std::function<double(Element_c*, const std::string&)> get;
    std::vector<Row> rows;
  };
  // 1e20 is an ordinary double outside the range, whereas -1e309 exceeds the largest double (about
  // 1.8e308) in size and becomes infinite, which gives the other message.
  const Row x = {"x", "1e20", "The x coordinate must lie between -1e+15 and 1e+15.", "1e15", 1e15};
  const Row y = {"y", "-1e309", "The y coordinate must be a finite number.", "-1e15", -1e15};
  // The position is a member of three separate classes, so each cast is tried in turn; one that
  // does not match gives null and leaves z alone.
  const auto position = [](Element_c* e, const std::string& field) {
    std::complex<double> z;
    if (auto* at = dynamic_cast<AT_c*>(e)) z = at->m_position;
    if (auto* ml = dynamic_cast<ML_c*>(e)) z = ml->m_position;
    if (auto* cu = dynamic_cast<CU_c*>(e)) z = cu->m_position;
    return field == "x" ? z.real() : z.imag();
  };
  const Dialog dialogs[] = {
      {"Surface Head Aquitard", kChangeAquitard,
       [&] {
         auto* e = static_cast<ATHead_c*>(aquitard(Kind::kHeadAT));
         e->m_head = 5.0;
         return e;
       },
       {"delta", "head"},
       [&](Element_c* e, const std::string& f) {
         if (f == "head") return static_cast<ATHead_c*>(e)->m_head;
         if (f == "delta") return static_cast<AT_c*>(e)->m_delta;
         return position(e, f);
       },
       {x, y, {"head", "1e38", "The head must lie between -1e+09 and 1e+09.", "-1e9", -1e9},
        {"delta", "1e39", "The delta must be a finite number.", "1e30", 1e30f}}},
      {"Surface Resistance Aquitard", kChangeAquitard,
       [&] {
         auto* e = static_cast<ATRes_c*>(aquitard(Kind::kResistanceAT));
         // The two rows probe both limits of a resistance: 1e13 is too large, and 1e-13 is too
         // close to zero without being zero.
         e->m_resistance = 100.0;
         return e;
       },
       {"delta", "resistance"},
       [&](Element_c* e, const std::string& f) {
         return f == "delta" ? static_cast<AT_c*>(e)->m_delta
                             : static_cast<ATRes_c*>(e)->m_resistance;
       },
       {{"resistance", "1e13", "The resistance must lie between -1e+12 and 1e+12.", "1e12", 1e12f},
        {"resistance", "1e-13", "The resistance must be 0 or at least 1e-12 in size.", "2e-12",
         2e-12f}}},
      {"Given-Strength VAREL", kChangeVarel,
       [&] {
         auto* e = place<MLGiven_c>(polygon_, 1, 1, {10, 10});
         e->m_strength = 0.5;
         return e;
       },
       {"strength"},
       [&](Element_c* e, const std::string& f) {
         return f == "strength" ? static_cast<MLGiven_c*>(e)->m_strength : position(e, f);
       },
       {x, y,
        {"strength", "1e38", "The strength must lie between -1e+12 and 1e+12.", "-9.9e11",
         -9.9e11f}}},
      {"Resistance VAREL", kChangeVarel,
       [&] {
         auto* e = place<MLRes_c>(polygon_, 1, 1, {10, 10});
         e->m_thickness = 1.0;
         e->m_head = 5.0;
         e->m_resistance = 10.0;
         return e;
       },
       {"thickness", "head", "resistance"},
       [&](Element_c* e, const std::string& f) {
         auto* res = static_cast<MLRes_c*>(e);
         if (f == "head") return res->m_head;
         return f == "resistance" ? res->m_resistance : res->m_thickness;
       },
       {{"head", "-1e38", "The head must lie between -1e+09 and 1e+09.", "1e9", 1e9},
        {"resistance", "-1e13", "The resistance must lie between -1e+12 and 1e+12.", "1e12", 1e12f},
        {"thickness", "2e9", "The thickness must lie between -1e+09 and 1e+09.", "1e9", 1e9}}},
      {"Leakage AREL", kChangeVarel,
       [&] {
         auto* e = leaky(arel_, 1, {505, 5});
         e->m_porosity = 0.3;
         e->m_resistance = 10.0;
         return e;
       },
       {"porosity", "resistance"},
       [&](Element_c* e, const std::string& f) {
         auto* l = static_cast<MLLeaky_c*>(e);
         return f == "porosity" ? l->m_porosity : l->m_resistance;
       },
       {{"resistance", "1e13", "The resistance must lie between -1e+12 and 1e+12.", "1e12", 1e12f}}},
      {"Given Strength String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CUGiven_c*>(dataPoint(kTypeGivenCU));
         e->m_strength = 0.5;
         return e;
       },
       {"width", "strength"},
       [&](Element_c* e, const std::string& f) {
         if (f == "strength") return static_cast<CUGiven_c*>(e)->m_strength;
         if (f == "width") return static_cast<CU_c*>(e)->m_width;
         return position(e, f);
       },
       {x, y,
        {"strength", "1e38", "The strength must lie between -1e+12 and 1e+12.", "9.9e11", 9.9e11f},
        {"width", "2e9", "The width must lie between -1e+09 and 1e+09.", "1e9", 1e9}}},
      {"Head-Specified String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CUHead_c*>(dataPoint(kTypeHeadCU));
         e->m_head = 5.0;
         return e;
       },
       {"width", "head"},
       [&](Element_c* e, const std::string& f) {
         return f == "head" ? static_cast<CUHead_c*>(e)->m_head : static_cast<CU_c*>(e)->m_width;
       },
       {{"head", "1e38", "The head must lie between -1e+09 and 1e+09.", "1e9", 1e9}}},
      {"Left-Discharge String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CULDis_c*>(dataPoint(kTypeLDisCU));
         e->m_discharge = 0.5;
         return e;
       },
       {"width", "discharge"},
       [&](Element_c* e, const std::string& f) {
         return f == "discharge" ? static_cast<CULDis_c*>(e)->m_discharge
                                 : static_cast<CU_c*>(e)->m_width;
       },
       {{"discharge", "-1e13", "The discharge must lie between -1e+12 and 1e+12.", "-9.9e11",
         -9.9e11f}}},
      {"Discharge (Q) Drain String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CUQDrain_c*>(dataPoint(kTypeQDrainCU));
         e->m_totalDischarge = 0.5;
         return e;
       },
       {"width", "total discharge"},
       [&](Element_c* e, const std::string& f) {
         return f == "width" ? static_cast<CU_c*>(e)->m_width
                             : static_cast<CUQDrain_c*>(e)->m_totalDischarge;
       },
       {{"total discharge", "1e13", "The total discharge must lie between -1e+12 and 1e+12.",
         "1e12", 1e12f}}},
      {"Multi-Resistance String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CUMRes_c*>(dataPoint(kTypeMResCU));
         // Five fields in a row: the separating head has index 2 and takes three Tabs, resistance2
         // has index 4 and takes five.
         e->m_head = 5.0;
         e->m_separatingHead = 4.0;
         e->m_resistance1 = 10.0;
         e->m_resistance2 = 20.0;
         return e;
       },
       {"width", "head", "separating head", "resistance1", "resistance2"},
       [&](Element_c* e, const std::string& f) {
         auto* m = static_cast<CUMRes_c*>(e);
         if (f == "head") return m->m_head;
         if (f == "separating head") return m->m_separatingHead;
         if (f == "resistance1") return m->m_resistance1;
         if (f == "resistance2") return m->m_resistance2;
         return m->m_width;
       },
       {{"separating head", "2e9", "The separating head must lie between -1e+09 and 1e+09.",
         "-1e9", -1e9},
        {"resistance1", "1e-13", "The resistance1 must be 0 or at least 1e-12 in size.", "2e-12",
         2e-12f},
        {"resistance2", "1e39", "The resistance2 must be a finite number.", "-1e12", -1e12f}}},
      {"Crack String Data", kChangeCurvi,
       [&] {
         auto* e = static_cast<CUCrack_c*>(dataPoint(kTypeCrackCU));
         // The porosity row types 1e39, which is above the largest float (about 3.4e38) and gets
         // the finite-number message; 1e38 still fits a float, and the rows using it expect the
         // range message.
         e->m_porosity = 0.3;
         e->m_transmissivity = 10.0;
         return e;
       },
       {"width", "porosity", "transmissivity"},
       [&](Element_c* e, const std::string& f) {
         auto* c = static_cast<CUCrack_c*>(e);
         return f == "width" ? c->m_width : f == "porosity" ? c->m_porosity : c->m_transmissivity;
       },
       {{"transmissivity", "1e13", "The transmissivity must lie between -1e+12 and 1e+12.",
         "9.9e11", 9.9e11f},
        {"porosity", "1e39", "The porosity must be a finite number.", "0.5", 0.5}}},
  };
  for (const Dialog& dialog : dialogs) {
    for (const Row& row : dialog.rows) {
      SCOPED_TRACE(std::string(dialog.title) + ": " + row.field);
      const std::string field = row.field;
      // The coordinates come before the label, so x is two steps back and y one. In {"delta",
      // "head"}, head has index 1 and gets two Tabs. A name missing from the list keeps -1 and
      // would be typed into y, so names in rows and fields must match exactly.
      int tabs = field == "x" ? -2 : -1;
      for (std::size_t i = 0; i < dialog.fields.size(); ++i)
        if (dialog.fields[i] == field) tabs = static_cast<int>(i) + 1;
      Element_c* element = dialog.make();
      // Cleared after make(), because building the element may have marked it; the check for 0
      // below must speak of the dialog alone.
      element->m_modified = 0;
      std::vector<double> before;
      for (const std::string& f : dialog.fields) before.push_back(dialog.get(element, f));
      // The previous row ended with an accepted value, which left its family marked.
      values_.ClearChanged(dialog.family);
      app().messages.clear();
      element->OpenPropertiesDialog();
      typeInto(tabs, row.beyond);
      pressOk(dialog.title);
      // Stays empty when no box was posted, so the comparison below fails with a readable text
      // instead of reading from an empty list.
      std::string message;
      if (!app().messages.empty()) {
        EXPECT_EQ(app().messages.back().title, "Error");
        message = app().messages.back().text;
      }
      EXPECT_EQ(message, row.message);
      EXPECT_EQ(DialogManager::DialogCount(), 1u) << "the dialog stays open";
      std::vector<double> after;
      for (const std::string& f : dialog.fields) after.push_back(dialog.get(element, f));
      EXPECT_EQ(after, before) << "the element keeps its values";
      EXPECT_EQ(element->IsModified(), 0);
      EXPECT_FALSE(values_.IsChanged(dialog.family)) << "nothing reached the model";
      closeDialogs();

      // Typed at its bound, the field is taken.
      app().messages.clear();
      element->OpenPropertiesDialog();
      typeInto(tabs, row.atBound);
      pressOk(dialog.title);
      // The streamed text is evaluated only when the check fails, that is when a message exists,
      // so back() has something to return.
      EXPECT_TRUE(app().messages.empty()) << app().messages.back().text;
      EXPECT_EQ(DialogManager::DialogCount(), 0u) << "the dialog took the values";
      EXPECT_EQ(dialog.get(element, field), row.stored);
      EXPECT_TRUE(values_.IsChanged(dialog.family));
      closeDialogs();
    }
  }
}
