/*
 * Draws modal boxes, a centred text line and a two-state button on top of ImGui, and turns sizes
 * counted in characters into whole pixels. A modal box is opened once by name, then its function
 * is called each frame: it begins the popup, fits the text to the room the display leaves above
 * the buttons, draws the buttons and ends the popup. The answer comes back as the return value in
 * the frame it is given, and a neutral value comes back otherwise. Nothing is stored here between
 * frames: open popups, style and focus live in the current ImGui context, which must exist before
 * these calls.
 */
#include "sre/imgui_sre.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// ImGui rounds a text's width up to a whole pixel, so measuring four letters spreads that error: a
// 7.3 pixel letter gives 30 / 4 = 7.5 instead of 8.
ImVec2 charSize() {
  ImVec2 e = ImGui::CalcTextSize("EEEE");
  return {e.x / 4.0f, e.y};
}

float roundPixels(float v) { return std::round(v); }

// Steps shared by the three modal boxes: centred on appearing, auto-resized, no close button,
// kept inside the display. False when the popup is not open.
bool beginModalBox(std::string_view name) {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  std::string id(name);
  // ImGui wants EndPopup only after a true result, so callers return at once on false without
  // reaching endModalBox.
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return false;
  // A box moved or left outside by a smaller display comes back inside, its top first (once it
  // has its size: not while appearing).
  if (!ImGui::IsWindowAppearing()) {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    // On an 800 wide display, a 300 wide box at x = 600 moves to 500. For a box larger than the
    // display the limit is negative, and the outer max puts it at 0.
    const ImVec2 inside(std::max(std::min(pos.x, io.DisplaySize.x - size.x), 0.0f),
                        std::max(std::min(pos.y, io.DisplaySize.y - size.y), 0.0f));
    if (inside.x != pos.x || inside.y != pos.y) ImGui::SetWindowPos(inside);
  }
  return true;
}

}  // namespace

namespace {

// The text's lines one by one, at the height the whole text takes; the lines `isLink` accepts
// drawn in the link colour, underlined under the pointer. The index of the line clicked, or -1.
int linkedLines(std::string_view text, const std::function<bool(std::string_view)>& isLink) {
  int clicked = -1;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
  std::size_t start = 0;
  // The <= gives an empty text, or one ending in a newline, a last empty line: "a\n" yields "a"
  // and "". After the last line start is size + 1, which ends the loop.
  for (int index = 0; start <= text.size(); ++index) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const bool link = isLink(line);
    if (link) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.45f, 0.75f, 1.0f, 1.0f));
    ImGui::TextUnformatted(line.data(), line.data() + line.size());
    if (link) ImGui::PopStyleColor();
    if (!link || !ImGui::IsItemHovered()) continue;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // A link wrapped over several rows is a single item, so the line runs under its last row at
    // the width of the whole item.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y - 1.0f), ImVec2(max.x, max.y - 1.0f),
                                        ImGui::GetColorU32(ImVec4(0.45f, 0.75f, 1.0f, 1.0f)));
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // The index counts lines split at newlines, not the rows that wrapping makes of them.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) clicked = index;
  }
  ImGui::PopStyleVar();
  return clicked;
}

// The box's text as ImGuiBoxText draws it; with isLink, line by line (linkedLines) and the
// index of the line clicked, or -1.
int boxText(std::string_view text, float wrapChars, float reserveBelow,
            const std::function<bool(std::string_view)>* isLink) {
  // The display less the main menu bar: where a popup's size is bounded.
  const ImVec2 work = ImGui::GetMainViewport()->WorkSize;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float margin = charSize().y;
  const float scrollbar = style.ScrollbarSize;
  const float widest = work.x - 2 * margin - 2 * style.WindowPadding.x - scrollbar;
  // With 7.5 pixel characters, 54 of them ask for 405 pixels. If widest is 350.6 the wrap is 350;
  // if it is 60, the minimum of ten characters wins with 75.
  const float wrap =
      std::max(std::min(roundPixels(charSize().x * wrapChars), std::floor(widest)),
               roundPixels(charSize().x * 10));
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Measured at the same wrap width the text is drawn with, so the choice to scroll matches what
  // appears.
  const float height = ImGui::CalcTextSize(begin, end, false, wrap).y;
  const float titleBar = ImGui::GetFontSize() + 2 * style.FramePadding.y;
  const float room = work.y - 2 * margin - titleBar - 2 * style.WindowPadding.y -
                     style.ItemSpacing.y - reserveBelow;
  int clicked = -1;
  const bool scrolls = height > room;
  if (scrolls) {
    // The child is wider than the wrap by the scrollbar, so the bar does not narrow the text that
    // was measured. Its height never falls below one line.
    ImGui::BeginChild("##text", ImVec2(wrap + scrollbar, std::max(std::floor(room), margin)));
    ImGui::PushTextWrapPos(0.0f);
  } else {
    // Wrap positions count from the window's left edge, so the cursor's offset is added to get a
    // column of width wrap.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
  }
  if (isLink != nullptr)
    clicked = linkedLines(text, *isLink);
  else
    ImGui::TextUnformatted(begin, end);
  // The wrap position belongs to the window it was pushed in, so it is popped before the child
  // ends.
  ImGui::PopTextWrapPos();
  if (scrolls) ImGui::EndChild();
  return clicked;
}

}  // namespace

// reserveBelow is the height in pixels the caller still needs under the text. A text too tall for
// the rest scrolls, which keeps the buttons on the display.
void ImGuiBoxText(std::string_view text, float wrapChars, float reserveBelow) {
  boxText(text, wrapChars, reserveBelow, nullptr);
}

namespace {

// The height of a row of buttons below the text.
float buttonRow() { return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y; }

// Escape pressed while the box has the focus: a box with only OK closes as OK closes it.
bool escapePressed() {
  // Child windows count because a long text sits in a scrolling child that can hold the focus. Key
  // repeat is off, so holding Escape counts as one press.
  return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
}

void endModalBox() { ImGui::EndPopup(); }

}  // namespace

float ImGuiSeparatorTextBorderSize() {
  return ImGuiSeparatorTextBorderPixels * ImGui::GetIO().DisplayFramebufferScale.y;
}

bool ImGuiIsModalPopupOpen() { return ImGui::GetTopMostPopupModal() != nullptr; }

// The name must match the one given to the box function, and both calls must be made at the same
// level of ImGui's ID stack, which is hashed into the popup's ID.
void ImGuiOpenPopup(std::string_view name) { ImGui::OpenPopup(std::string(name).c_str()); }

// True only in the frame the box closes. Both flags are read anew each frame and never written:
// with showOk set, the button or Escape closes the box and open is ignored; without it, only open
// turning false does.
bool ImGuiMessageBox(std::string_view name, std::string_view text, bool* showOk, bool* open) {
  if (!beginModalBox(name)) return false;
  bool closed = false;
  if (*showOk) {
    ImGuiBoxText(text, 54, buttonRow());
    if (ImGui::Button("OK", ImVec2(roundPixels(charSize().x * 17), 0)) || escapePressed()) {
      ImGui::CloseCurrentPopup();
      closed = true;
    }
  } else {
    float side = std::trunc(ImGui::GetFrameHeight());
    ImGui::Dummy(ImVec2(side, side));
    // Reserves both empty squares, above and below the text, each with its spacing: a side of 19
    // and a spacing of 4 give 46.
    ImGuiBoxText(text, 54, 2 * (side + ImGui::GetStyle().ItemSpacing.y));
    ImGui::Dummy(ImVec2(side, side));
    if (!*open) {
      ImGui::CloseCurrentPopup();
      closed = true;
    }
  }
  endModalBox();
  return closed;
}

// Returns the index of the clicked link line, -1 for OK or Escape, and -2 while there is no answer
// or the box is not open.
int ImGuiMessageBoxWithLinks(std::string_view name, std::string_view text,
                             const std::function<bool(std::string_view)>& isLink,
                             std::string_view hint) {
  if (!beginModalBox(name)) return -2;
  const float hintRow = hint.empty() ? 0.0f : buttonRow();
  const int clicked = boxText(text, 54, buttonRow() + hintRow, &isLink);
  // The precision bounds the read, as a string_view need not end in a null, and the fixed format
  // keeps percent signs in the hint literal.
  if (!hint.empty()) ImGui::TextDisabled("%.*s", static_cast<int>(hint.size()), hint.data());
  int answer = clicked >= 0 ? clicked : -2;
  // Comes after the link result, so OK or Escape wins over a link clicked in the same frame.
  if (ImGui::Button("OK", ImVec2(roundPixels(charSize().x * 17), 0)) || escapePressed())
    answer = -1;
  if (answer != -2) ImGui::CloseCurrentPopup();
  endModalBox();
  return answer;
}

void ImGuiMessageBoxOK(std::string_view name, std::string_view text) {
  if (!beginModalBox(name)) return;
  ImGuiBoxText(text, 80, buttonRow());
  if (ImGui::Button("OK", ImVec2(roundPixels(charSize().x * 17), 0)) || escapePressed())
    ImGui::CloseCurrentPopup();
  endModalBox();
}

// Returns 0 for Yes, 1 for No, and 2 while unanswered or not open. Escape is not handled here, so
// the question needs a button.
int ImGuiQuestionYesNo(std::string_view name, std::string_view text) {
  if (!beginModalBox(name)) return 2;
  ImGuiBoxText(text, 54, buttonRow());
  int answer = 2;
  float cw = charSize().x;
  if (ImGui::Button("Yes", ImVec2(roundPixels(cw * 8.58f), 0))) {
    ImGui::CloseCurrentPopup();
    answer = 0;
  }
  ImGui::SameLine();
  // Button stands before the test so that No is still drawn in the frame Yes is pressed.
  if (ImGui::Button("No", ImVec2(roundPixels(cw * 8.56f), 0)) && answer == 2) {
    ImGui::CloseCurrentPopup();
    answer = 1;
  }
  endModalBox();
  return answer;
}

// With characters of 7.5 by 15 pixels, 10 columns and 2.5 lines give 75 by 38, as halves round
// away from zero.
ImVec2 ImGuiSizeInChars(ImVec2 columnsAndLines) {
  ImVec2 c = charSize();
  return {roundPixels(c.x * columnsAndLines.x), roundPixels(c.y * columnsAndLines.y)};
}

float ImGuiHeightInLines(float lines) { return roundPixels(charSize().y * lines); }

float ImGuiWidthInChars(float columns) { return roundPixels(charSize().x * columns); }

// Centres on the full window width, on one unwrapped row; a text wider than the window starts at a
// negative position.
void ImGuiCenteredText(std::string_view text) {
  const char* end = text.data() + text.size();
  float width = ImGui::CalcTextSize(text.data(), end).x;
  ImGui::SetCursorPosX((ImGui::GetWindowSize().x - width) / 2.0f);
  ImGui::TextUnformatted(text.data(), end);
}

// Draws a frame of four filled bars with an ImGui button inset by their thickness. A click flips
// value and returns true; the frame and fill show the new state from the next frame on.
bool ImGuiToggleButton(std::string_view label, bool* value, ImVec2 size) {
  ImGuiStyle& style = ImGui::GetStyle();
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, roundPixels(charSize().x * 0.15f));
  std::string id(label);
  ImVec2 p = ImGui::GetCursorScreenPos();
  float w = roundPixels(size.x);
  float h = roundPixels(size.y);
  float b = ImGuiSeparatorTextBorderSize();
  if (w == 0 && h == 0) {
    // The last argument leaves out anything after "##", as the button's own label does. A 40 by 15
    // label with padding 4 by 3 and bars of 2 gives 52 by 25, leaving 48 by 21 for the button.
    ImVec2 labelSize = ImGui::CalcTextSize(id.c_str(), nullptr, true);
    w = 2 * style.FramePadding.x + labelSize.x + 2 * b;
    h = 2 * style.FramePadding.y + labelSize.y + 2 * b;
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImU32 border = ImGui::GetColorU32(*value ? ImGuiCol_Border : ImGuiCol_Button);
  draw->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + w, p.y + b), border, 0.0f);
  draw->AddRectFilled(ImVec2(p.x, p.y + h), ImVec2(p.x + w, p.y + h - b), border, 0.0f);
  draw->AddRectFilled(ImVec2(p.x, p.y + b), ImVec2(p.x + b, p.y + h - b), border, 0.0f);
  draw->AddRectFilled(ImVec2(p.x + w - b, p.y + b), ImVec2(p.x + w, p.y + h - b), border, 0.0f);
  // Kept apart from value, which a click may flip before the colour is popped; pushes and pops
  // must match.
  bool pushedColor = *value;
  if (pushedColor) {
    ImVec4 c = style.Colors[ImGuiCol_Button];
    c.w -= 0.4f;
    ImGui::PushStyleColor(ImGuiCol_Button, c);
  }
  ImGui::SetCursorScreenPos(ImVec2(p.x + b, p.y + b));
  bool clicked = ImGui::Button(id.c_str(), ImVec2(w - 2 * b, h - 2 * b));
  if (clicked) *value = !*value;
  ImGui::PopStyleVar(2);
  if (pushedColor) ImGui::PopStyleColor();
  // Goes back and lays an item over the full rectangle, so layout and later item queries cover the
  // frame too, not just the inner button.
  ImGui::SetCursorScreenPos(p);
  ImGui::Dummy(ImVec2(w, h));
  return clicked;
}
