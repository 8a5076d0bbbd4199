// The properties dialogs of the given, leaky and resistance elements, drawn by the GUI toolkit
// without a back end; buttons are pressed by their identifiers.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>

#include "gui/dialogs/DialogManager.h"
#include "support/core_calls.h"
#include "support/headless_toolkit.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

class VarelDialogTest : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    ui_.emplace();
    a_ = add(square(0, 0, 100), "A");
  }
  void TearDown() override {
    ui_.reset();
    VarelTest::TearDown();
  }
  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    ImGui::Render();
  }
  // The dialog of the element up, OK pressed: whether its window was shown.
  bool ok(ML_c* e, const char* title) {
    e->OpenPropertiesDialog();
    frame();  // an auto-sized window settles over two frames
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    if (w == nullptr || !w->Active) return false;
    ImGui::ActivateItem(w->GetID("OK"));
    frame();
    frame();
    return true;
  }

  std::optional<HeadlessToolkit> ui_;
  Polygon_c* a_ = nullptr;
};

}  // namespace

TEST_F(VarelDialogTest, OkWithoutAnEditLeavesTheElementAsItWas) {
  auto* given = place<MLGiven_c>(a_, 1, 1, {10, 10});
  given->m_strength = 0.1;  // not a float: the dialog's copy differs in the last digits
  given->m_modified = 0;
  values_.ClearChanged(4);
  given->OpenPropertiesDialog();
  frame();
  frame();
  EXPECT_TRUE(given->IsPicked()) << "picked while its dialog is up";
  EXPECT_TRUE(store_.IsInPickList(a_));
  ImGuiWindow* w = ImGui::FindWindowByName("Given-Strength VAREL");
  ASSERT_NE(w, nullptr);
  ImGui::ActivateItem(w->GetID("OK"));
  frame();
  frame();
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_FALSE(given->IsPicked());
  EXPECT_EQ(given->m_strength, 0.1);
  EXPECT_EQ(given->IsModified(), 0);
  EXPECT_EQ(given->IsMoved(), 0);
  EXPECT_FALSE(values_.IsChanged(4));

  auto* res = place<MLRes_c>(a_, 2, 0, {20, 20});
  res->m_resistance = 0.3;
  res->m_head = 10.7;
  res->m_modified = 0;
  ASSERT_TRUE(ok(res, "Resistance VAREL"));
  EXPECT_EQ(res->m_resistance, 0.3);
  EXPECT_EQ(res->m_head, 10.7);
  EXPECT_EQ(res->IsModified(), 0);
}

TEST_F(VarelDialogTest, AreaElementsHaveTheirOwnTitles) {
  Polygon_c* g = add(square(500, 0, 10), "AREL");
  Polygon_c* l = add(square(600, 0, 10), "AREL");
  Polygon_c* r = add(square(700, 0, 10), "AREL");
  const struct {
    const char* title;
    ML_c* e;
  } cases[] = {{"Given-Strength AREL", place<MLGiven_c>(g, 1, 1, {505, 5})},
               {"Leakage AREL", leaky(l, 1, {605, 5})},
               {"Resistance AREL", place<MLRes_c>(r, 1, 1, {705, 5})}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_TRUE(ok(c.e, c.title));
    EXPECT_EQ(DialogManager::DialogCount(), 0u);
    EXPECT_FALSE(c.e->IsPicked());
  }
}

TEST_F(VarelDialogTest, AnElementTakingMissingAquitardDataStaysPicked) {
  auto* res = place<MLRes_c>(a_, 1, 1, {10, 10});
  res->SetUseAquitardData(1);
  resetCoreCalls();
  ASSERT_TRUE(ok(res, "Resistance VAREL"));
  EXPECT_TRUE(res->IsPicked()) << "kept out of the core until its data exist";
  EXPECT_EQ(res->UsesAquitardData(), 1);
  // The values shown come from the aquitard data.
  EXPECT_GT(coreCalls("COREatrres4"), 0);
  EXPECT_GT(coreCalls("COREatfhead4"), 0);

  // With both kinds of points on its boundary it leaves the pick list.
  aquitard(a_, "Head AT", 1, 1);
  aquitard(a_, "Resistance AT", 1, 1);
  ASSERT_TRUE(ok(res, "Resistance VAREL"));
  EXPECT_FALSE(res->IsPicked());

  auto* bed = leaky(a_, 2, {20, 20});
  bed->SetUseAquitardData(1);
  ASSERT_TRUE(ok(bed, "Leakage VAREL"));
  EXPECT_TRUE(bed->IsPicked());
  EXPECT_GT(coreCalls("COREatlres4"), 0);
  aquitard(a_, "Leaky AT", 2, 0);
  ASSERT_TRUE(ok(bed, "Leakage VAREL"));
  EXPECT_FALSE(bed->IsPicked());
}
