// The GUI utilities on a toolkit context without back ends: default font ("EEEE" is 28 x 13),
// the mouse driven through io.MousePos and io.MouseDown.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <vector>

#include "sre/imgui_sre.h"
#include "support/headless_toolkit.h"

namespace {

class GuiUtilities : public ::testing::Test {
 protected:
  void SetUp() override { toolkit_.emplace(); }
  void TearDown() override { toolkit_.reset(); }

  // One toolkit frame with body inside a fixed window at the origin.
  void frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoTitleBar);
    body();
    ImGui::End();
    ImGui::Render();
  }

  void mouse(ImVec2 at, bool down) {
    ImGui::GetIO().MousePos = at;
    ImGui::GetIO().MouseDown[0] = down;
  }

  // Hover, press and release at a point: the three frames of a click.
  template <class Body>
  void click(ImVec2 at, Body&& body) {
    mouse(at, false);
    frame(body);
    mouse(at, true);
    frame(body);
    mouse(at, false);
    frame(body);
  }

  std::optional<HeadlessToolkit> toolkit_;
};

TEST_F(GuiUtilities, SizesInCharactersAndLines) {
  frame([] {
    ImVec2 e = ImGui::CalcTextSize("EEEE");
    ASSERT_EQ(e.x, 28);
    ASSERT_EQ(e.y, 13);
    ImVec2 s = ImGuiSizeInChars(ImVec2(10, 2));
    EXPECT_EQ(s.x, 70);
    EXPECT_EQ(s.y, 26);
    EXPECT_EQ(ImGuiWidthInChars(17), 119);
    EXPECT_EQ(ImGuiWidthInChars(8.58f), 60);  // 60.06 rounded
    EXPECT_EQ(ImGuiHeightInLines(1.5f), 20);  // 19.5 rounded half away from zero
  });
}

TEST_F(GuiUtilities, ToggleButtonSizesToItsLabelAndFlipsOnClick) {
  bool value = false;
  ImVec2 origin, occupied, next;
  std::vector<bool> answers;
  auto body = [&] {
    origin = ImGui::GetCursorScreenPos();
    answers.push_back(ImGuiToggleButton("Tool", &value, ImVec2(0, 0)));
    occupied = ImGui::GetItemRectSize();
    next = ImGui::GetCursorScreenPos();
  };
  frame(body);
  EXPECT_EQ(occupied.x, 42);
  EXPECT_EQ(occupied.y, 25);
  EXPECT_EQ(next.y, origin.y + 25 + ImGui::GetStyle().ItemSpacing.y);

  click(ImVec2(origin.x + 20, origin.y + 12), body);
  frame(body);
  EXPECT_TRUE(value);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false}));

  // A click on the 3-pixel border is not a click of the button.
  click(ImVec2(origin.x + 1, origin.y + 1), body);
  EXPECT_TRUE(value);
}

TEST_F(GuiUtilities, QuestionAnswersTwoUntilYesIsClicked) {
  std::vector<int> answers;
  bool open = true;
  auto body = [&] {
    if (open) ImGuiOpenPopup("Question");
    open = false;
    answers.push_back(ImGuiQuestionYesNo("Question", "Save the model?"));
  };
  for (int i = 0; i < 3; ++i) frame(body);
  EXPECT_TRUE(ImGuiIsModalPopupOpen());
  ImGuiWindow* box = ImGui::FindWindowByName("Question");
  ASSERT_NE(box, nullptr);
  // "Yes" is the first button of the last row.
  ImVec2 pad = ImGui::GetStyle().WindowPadding;
  ImVec2 yes(box->Pos.x + pad.x + 5, box->Pos.y + box->Size.y - pad.y - 5);
  click(yes, body);
  frame(body);
  EXPECT_EQ(answers, (std::vector<int>{2, 2, 2, 2, 2, 0, 2}));
  EXPECT_FALSE(ImGuiIsModalPopupOpen());
}

TEST_F(GuiUtilities, MessageBoxWithoutOkClosesWhenItsFlagFalls) {
  bool showOk = false;
  bool open = true;
  bool opened = false;
  std::vector<bool> answers;
  auto body = [&] {
    if (!opened) ImGuiOpenPopup("Busy");
    opened = true;
    answers.push_back(ImGuiMessageBox("Busy", "Please Wait", &showOk, &open));
  };
  for (int i = 0; i < 4; ++i) frame(body);
  EXPECT_TRUE(ImGuiIsModalPopupOpen());
  open = false;
  frame(body);
  frame(body);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_FALSE(ImGuiIsModalPopupOpen());
}

}  // namespace
