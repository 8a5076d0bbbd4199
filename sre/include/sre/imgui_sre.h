// Small GUI-toolkit helpers shared by the dialogs: the modal-popup test, centred modal boxes and
// a yes/no question, sizes in character widths and line heights of the current font, centred
// text and a framed toggle button. Immediate-mode: called every frame while shown, inside the
// frame-render callback. A character is a quarter of the width of "EEEE"; a line is its height.
#pragma once

#include <imgui.h>

#include <functional>
#include <string_view>

// Border of framed buttons: 3 pixels at display scale 1 (the toolkit's display framebuffer
// scale); the GUI's tool and layer buttons use it too.
inline constexpr float ImGuiSeparatorTextBorderPixels = 3.0f;
float ImGuiSeparatorTextBorderSize();

// The toolkit has a modal popup open.
bool ImGuiIsModalPopupOpen();
void ImGuiOpenPopup(std::string_view name);
// A centred modal box. With *showOk an "OK" button closes it; without, it closes once *open has
// become false. True on the frame in which it closes.
bool ImGuiMessageBox(std::string_view name, std::string_view text, bool* showOk, bool* open);
void ImGuiMessageBoxOK(std::string_view name, std::string_view text);
// A centred modal box with "OK" whose lines that isLink accepts are links, with a hint below the
// text when one is given: a click on a link closes the box and answers its line's index (from
// 0); OK or Escape closes it and answers -1; -2 while it stays open (or is not open).
int ImGuiMessageBoxWithLinks(std::string_view name, std::string_view text,
                             const std::function<bool(std::string_view)>& isLink,
                             std::string_view hint);
// A modal box's text, wrapped at wrapChars character widths (less on a narrow display); a text
// too tall to leave reserveBelow pixels (the rows below it) inside the display scrolls in a
// region of its own, so that the box and its buttons fit the display.
void ImGuiBoxText(std::string_view text, float wrapChars, float reserveBelow);
// Message boxes with OK also close on Escape while they have the focus.
// 0 "Yes", 1 "No", 2 no answer this frame (or not open).
int ImGuiQuestionYesNo(std::string_view name, std::string_view text);

ImVec2 ImGuiSizeInChars(ImVec2 columnsAndLines);
float ImGuiHeightInLines(float lines);
float ImGuiWidthInChars(float columns);
void ImGuiCenteredText(std::string_view text);
// A button framed in the border colour while *value is true; a click flips *value and answers
// true. Size (0, 0) fits the label.
bool ImGuiToggleButton(std::string_view label, bool* value, ImVec2 size);
