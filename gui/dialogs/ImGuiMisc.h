// Helpers of the GUI toolkit shared by the GUI's windows: button sizes, coordinate inputs,
// centred texts, window placement and Escape handling. Sizes are in the character widths and
// line heights of the engine's helpers (sre/imgui_sre.h).
#pragma once

#include <imgui.h>

#include <complex>
#include <string_view>

// Width of one of n buttons sharing a row of the given width (0: the available width less twice
// the window padding), height 0 (automatic). n must be above 0.
ImVec2 ImGuiButtonSize(int numButtonsAccross, float width = 0.0f);
// The label centred ("Coordinates:" when empty), then the inputs "x" and "y" of the point, each
// 24 character widths, in CoordinateFormat; answers the width of one labelled field.
float ImGuiInputCoordinates(std::complex<double>& point, std::string_view label = "");
// The printf form a coordinate is shown in: fixed notation, six significant digits from 1 up
// (-485.558, 0.50000), no decimals from 100000 up (123457), and more where those do not hold
// the place to the millimetre or the spacing of single precision there (6000351.5, 99999.94).
const char* CoordinateFormat(double value);
// label and value joined and centred; the text's width.
float ImGuiTextWithValue(std::string_view label, std::string_view value);
float ImGuiTextWithInt(std::string_view label, int n);
// The label centred; its width.
float ImGuiLabelWidth(std::string_view label);
// With the view's Escape flag set and the current window focused: clears open and the flag.
void ImGuiCloseOnEscape(bool* open);
// A "Cancel" button of this size beside the last item; whether it, or Escape in this window,
// was pressed.
bool ImGuiCancelButton(const ImVec2& size);
// The results dialogs' window: at most maxColumns wide, left columns from the left just below
// the menu bar (first time or on reposition), sized to its content; Begin's answer (End is the
// caller's either way).
bool ImGuiBeginDialogWindow(const char* title, bool* open, float maxColumns, float left,
                            bool& reposition);
// "Apply", "OK" and "Close", a third of the row each: apply runs on "Apply" and "OK"; "OK" closes
// when it answered true, "Close" and Escape close. Without applyEnabled "Apply" and "OK" are
// drawn disabled and apply never runs (an activation by navigation included).
template <class Apply>
void ImGuiApplyOkClose(bool* open, Apply&& apply, bool applyEnabled = true) {
  const ImVec2 button = ImGuiButtonSize(3);
  if (!applyEnabled) ImGui::BeginDisabled();
  if (ImGui::Button("Apply", button) && applyEnabled) apply();
  ImGui::SameLine();
  if (ImGui::Button("OK", button) && applyEnabled && apply()) *open = false;
  if (!applyEnabled) ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) *open = false;
  ImGuiCloseOnEscape(open);
}
// The next window centred on the display / at position with pivot, the first time or when
// reposition is set (which is then cleared).
void ImGuiCenterNextWindow(bool& reposition);
// Places the next window beside the map: just right of the toolkit window, below the main menu
// bar, the first time or when reposition is set (then cleared).
void ImGuiPlaceBesideToolkit(bool& reposition);
// Places the window of this title, the next to begin, clear of the map's centre: beside the
// toolkit below the menu bar when that leaves the centre free, else at the display's lower edge
// (right of the panels docked at the left), in its top or bottom right corner or beside the
// centre on a side, wherever that covers least of the docked panels. The first time or when
// reposition is set (then cleared), and again while its size settles; a window the user moved
// stays where the user put it.
void ImGuiPlaceClearOfMapCentre(const char* title, bool& reposition);
// The screen rectangle of a window drawn in the last frame; false when it was not drawn.
bool ImGuiShownWindowRect(const char* name, ImVec2& min, ImVec2& max);
void ImGuiPlaceNextWindow(ImVec2 position, bool& reposition, ImVec2 pivot);
void ImGuiPlaceNextWindowAndSize(ImVec2 position, ImVec2 size, bool& reposition, ImVec2 pivot);
// From the end of each frame of the current context on, a window that passes the display's right
// or bottom edge and would fit on it is moved back onto it (tool tips, menus and a window the
// user is dragging left alone): a dialog placed beside a panel stays wholly shown at a large font.
void ImGuiKeepWindowsOnDisplay();
// The next item takes the keyboard focus when the current window appears and no item is active.
void ImGuiFocusOnAppear();
float ImGuiStandardWidth();  // 13.2 character widths
// Width of a field that shows this text whole at the current font: the text, the frame's
// padding and, with steps, the two step buttons of an integer field.
float ImGuiFieldWidth(std::string_view widestText, bool steps = false);
float ImGuiScaledWidth(float columns);
// The last item's tool tip, once the pointer has rested on it for the program-wide hover delay
// (the Settings menu's "Show Tool Tips" makes it 0.3 s or, off, 1000 s).
void ImGuiDelayedTooltip(std::string_view text);
// Available width of the current window less twice the window padding.
float ImGuiInnerWidth();
// Just below the main menu bar: a line height plus twice the frame padding when it is shown.
float ImGuiBelowMenuBar();
