/*
 * Builds the small pieces the dialogs share: row and field widths, centred text, coordinate
 * fields, tool tips, Escape handling and the placing of windows. Widths are worked out from the
 * current font and style at each call, so they follow a change of font size. The placing functions
 * act on the next window to begin and so must run before its Begin. They take a reposition flag
 * from the caller, which asks for one placement and is then cleared. The Escape flag, the hover
 * delay and the menu bar's state come from the program-wide context.
 */
#include "gui/dialogs/ImGuiMisc.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/shell/format.h"
#include "gui/app/AppContext.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/OrvikView.h"
#include "sre/imgui_sre.h"

// The n buttons have n - 1 gaps between them, which come off the width before it is divided: 316
// wide with a spacing of 8 gives three buttons (316 - 16) / 3 = 100 each.
ImVec2 ImGuiButtonSize(int numButtonsAccross, float width) {
  AEM_ASSERT(numButtonsAccross > 0);
  const ImGuiStyle& style = ImGui::GetStyle();
  if (width == 0.0f) width = ImGuiInnerWidth();
  const float n = static_cast<float>(numButtonsAccross);
  return ImVec2((width - (n - 1.0f) * style.ItemSpacing.x) / n, 0.0f);
}

float ImGuiInputCoordinates(std::complex<double>& point, std::string_view label) {
  ImGuiCenteredText(label.empty() ? "Coordinates:" : label);
  const float field = ImGuiWidthInChars(24.0f);
  const float labelled = field + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize("x").x;
  const float pair = 2.0f * labelled + ImGui::GetStyle().ItemSpacing.x;
  // Both labelled fields and the gap between them are centred as one block. In a window narrower
  // than the pair the indent is negative and is not applied, so the fields begin at the left edge.
  const float indent = (ImGui::GetContentRegionAvail().x - pair) * 0.5f;
  double x = point.real(), y = point.imag();
  if (indent > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
  ImGui::PushItemWidth(field);
  // A field left alone keeps its value whatever it shows.
  bool changed = ImGui::InputDouble("x", &x, 0.0, 0.0, CoordinateFormat(x));
  ImGui::SameLine();
  changed |= ImGui::InputDouble("y", &y, 0.0, 0.0, CoordinateFormat(y));
  ImGui::PopItemWidth();
  // The point is written only after an edit, since the fields work on copies. Editing one field
  // writes the other coordinate back at its full value, not as rounded for display.
  if (changed) point = {x, y};
  return labelled;
}

// Starts from the decimals that make six significant digits and adds more until the printed text
// reads back close enough to the value. The result points to a string literal, so it stays valid
// after the call.
const char* CoordinateFormat(double value) {
  static const char* const kFormats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f"};
  int digits = 1;  // before the point
  // Values below 10, zero included, count as one digit, and the count stops at 6. So decimals
  // below runs from 5 down to 0 and is a valid index: 485.558 has 3 digits and starts with "%.3f".
  for (double a = std::fabs(value); a >= 10.0 && digits < 6; a /= 10.0) ++digits;
  int decimals = 6 - digits;
  // More where six digits do not hold the place (6000351.5 is not 6000352).
  if (std::isfinite(value)) {
    // Half a unit of the last decimal that matters for this value: with 2 such decimals the
    // tolerance is 0.005. Then 99999.94 starts at "%.1f", reads back as 99999.9, misses by 0.04
    // and goes on to "%.2f".
    const double tolerance = 0.5 * std::pow(10.0, -core::placeDecimals(value));
    // Stops at 5 decimals, the last entry of kFormats, even where the tolerance is not met.
    for (; decimals < 5; ++decimals) {
      char text[64];
      std::snprintf(text, sizeof text, kFormats[decimals], value);
      if (std::fabs(std::strtod(text, nullptr) - value) <= tolerance) break;
    }
  }
  return kFormats[decimals];
}

float ImGuiTextWithValue(std::string_view label, std::string_view value) {
  const std::string text = std::string(label) + std::string(value);
  ImGuiCenteredText(text);
  return ImGui::CalcTextSize(text.c_str()).x;
}

float ImGuiTextWithInt(std::string_view label, int n) {
  return ImGuiTextWithValue(label, std::to_string(n));
}

float ImGuiLabelWidth(std::string_view label) {
  const std::string text(label);
  ImGuiCenteredText(text);
  return ImGui::CalcTextSize(text.c_str()).x;
}

// Clearing the flag makes one key press close one window: a window asked later in the frame no
// longer sees it. Focus in a child window counts as focus in its parent. With a null open the
// press is still used up.
void ImGuiCloseOnEscape(bool* open) {
  aem::AppContext& a = aem::app();
  if (!a.escapePressed || !ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
  if (open != nullptr) *open = false;
  a.escapePressed = false;
}

bool ImGuiCancelButton(const ImVec2& size) {
  ImGui::SameLine();
  const bool pressed = ImGui::Button("Cancel", size);
  // A local flag stands in for a window's open flag, so that Escape is reported to the caller as a
  // press of "Cancel" and the caller decides what closes.
  bool open = true;
  ImGuiCloseOnEscape(&open);
  return pressed || !open;
}

bool ImGuiBeginDialogWindow(const char* title, bool* open, float maxColumns, float left,
                            bool& reposition) {
  // Only the width is really limited; the height limit of a million pixels leaves the window free
  // to grow with its content.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                      ImVec2(ImGuiWidthInChars(maxColumns), 1.0e6f));
  ImGuiPlaceNextWindow(ImVec2(ImGuiWidthInChars(left), ImGuiBelowMenuBar()), reposition,
                       ImVec2(0.0f, 0.0f));
  return ImGui::Begin(title, open, ImGuiWindowFlags_AlwaysAutoResize);
}

namespace {
// Turns the reposition flag into a condition and clears it, so a request is served once. A second
// call for the same window would find the flag cleared and get ImGuiCond_Once, so a caller that
// sets several properties must keep the answer.
ImGuiCond placement(bool& reposition) {
  const ImGuiCond cond = reposition ? ImGuiCond_Always : ImGuiCond_Once;
  reposition = false;
  return cond;
}
}  // namespace

void ImGuiCenterNextWindow(bool& reposition) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), placement(reposition),
                          ImVec2(0.5f, 0.5f));
}

bool ImGuiShownWindowRect(const char* name, ImVec2& min, ImVec2& max) {
  const ImGuiWindow* window = ImGui::FindWindowByName(name);
  // WasActive tells of the previous frame, so the answer does not depend on whether the window has
  // been drawn yet in this one. When the answer is false, min and max are left as they were.
  if (window == nullptr || !window->WasActive) return false;
  min = window->Pos;
  max = ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y);
  return true;
}

void ImGuiPlaceBesideToolkit(bool& reposition) {
  float x = ImGuiWidthInChars(11.0f);
  ImVec2 min, max;
  // With both windows shown the later name, "Result", decides; with neither, x stays at 11
  // character widths.
  for (const char* toolkit : {"Input", "Result"})
    if (ImGuiShownWindowRect(toolkit, min, max)) x = max.x + ImGui::GetStyle().ItemSpacing.x;
  ImGui::SetNextWindowPos(ImVec2(x, ImGuiBelowMenuBar()), placement(reposition),
                          ImVec2(0.0f, 0.0f));
}

// Runs before the window's Begin in each frame, and mostly returns early. When a placement is due,
// it tries a list of places in order of preference, drops those that cover the map's centre and
// takes the one that hides least of the docked panels.
void ImGuiPlaceClearOfMapCentre(const char* title, bool& reposition) {
  // The size each window was last placed with, while it may still be taking its size: an
  // auto-sized window is measured unseen in its first frame and may grow in the next few.
  static std::map<std::string, ImVec2, std::less<>> settling;
  // The windows the user moved (by their title bar): they stay where the user put them when the
  // windows lay themselves out again (kept on the display). A move of the toolkit's own (a window
  // kept on the display) is none.
  static std::set<std::string, std::less<>> movedByUser;
  const ImGuiWindow* window = ImGui::FindWindowByName(title);
  const ImGuiWindow* moving = GImGui->MovingWindow;
  if (window == nullptr)
    movedByUser.erase(std::string(title));  // a window new to the toolkit (a new context)
  else if (moving != nullptr && moving->RootWindow == window)
    movedByUser.insert(title);
  // A window not yet created counts as 0 by 0. If it then measures 400 by 300, that differs from
  // the recorded size and it is placed again; once the size repeats, the record is erased and
  // placing ends.
  const ImVec2 size = window != nullptr ? window->SizeFull : ImVec2(0.0f, 0.0f);
  const auto last = settling.find(std::string_view(title));
  const bool resized =
      last != settling.end() && (last->second.x != size.x || last->second.y != size.y);
  if (last != settling.end() && !resized) settling.erase(last);
  const bool moved = window != nullptr && movedByUser.contains(std::string_view(title));
  // A window that does not exist yet is placed in any case. The request is cleared below even when
  // a moved window ignores it, so it does not linger.
  const bool placing = ((reposition || resized) && !moved) || window == nullptr;
  reposition = false;
  if (!placing) return;
  settling[title] = size;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const aem::OrvikView* view = aem::app().view;
  const ImVec2 centre =
      view != nullptr ? view->MapCentre() : ImVec2(0.5f * display.x, 0.5f * display.y);
  // The centre and a little room around it, where the user clicks.
  const float room = ImGui::GetFrameHeight();
  const ImRect kept(centre.x - room, centre.y - room, centre.x + room, centre.y + room);
  const float gap = ImGui::GetStyle().ItemSpacing.x, top = ImGuiBelowMenuBar();
  constexpr const char* kDocked[] = {"Input", "Result", "Layer", "Command Console", "Shortcuts"};
  ImVec2 min, max;
  float toolkit = ImGuiWidthInChars(11.0f), left = 0.0f;
  for (const char* name : {"Input", "Result"})
    if (ImGuiShownWindowRect(name, min, max)) toolkit = max.x + gap;
  // A panel counts as docked at the left when its left edge lies in the left half of the display.
  // The lower places then start to the right of the widest reach of these panels.
  for (const char* name : {"Input", "Result", "Layer"})  // the layer panel may stand beside
    if (ImGuiShownWindowRect(name, min, max) && min.x < 0.5f * display.x)
      left = std::max(left, max.x + gap);
  // The usual place beside the toolkit; the display's corners; beside the centre on each side.
  const ImVec2 places[] = {{toolkit, top},
                           {left, display.y - size.y},
                           {display.x - size.x, top},
                           {display.x - size.x, display.y - size.y},
                           {kept.Max.x, top},
                           {kept.Min.x - size.x, top},
                           {left, kept.Max.y},
                           {left, kept.Min.y - size.y}};
  // How much of the docked panels a place covers: of the toolkit, where the user picks the
  // next tool, first.
  const auto covered = [&](const ImRect& r) {
    std::pair<float, float> area(0.0f, 0.0f);
    for (const char* name : kDocked) {
      if (!ImGuiShownWindowRect(name, min, max)) continue;
      ImRect panel(min, max);
      panel.ClipWithFull(r);
      // Where panel and place do not meet, the clipped width or height is not positive, and the
      // limit at 0 makes the area 0.
      const float a = std::max(panel.GetWidth(), 0.0f) * std::max(panel.GetHeight(), 0.0f);
      (name == kDocked[0] || name == kDocked[1] ? area.first : area.second) += a;
    }
    return area;
  };
  // Stays the answer when every place would cover the centre.
  ImVec2 place = places[0];
  std::optional<std::pair<float, float>> least;
  for (std::size_t k = 0; k < std::size(places); ++k) {
    ImVec2 p = places[k];  // within the display where it fits
    // The limit at 0 is applied last, so a window wider than the display starts at its left edge.
    // One 400 wide wanted at 900 on a display of 1200 moves to 800.
    p.x = std::max(std::min(p.x, display.x - size.x), 0.0f);
    p.y = std::max(std::min(p.y, display.y - size.y), top);
    const ImRect r(p, ImVec2(p.x + size.x, p.y + size.y));
    if (r.Overlaps(kept)) continue;
    const std::pair<float, float> area = covered(r);
    // Strictly less, so among equal places the earlier one wins.
    if (!least || area < *least) place = p, least = area;
    // The usual place is taken as soon as it leaves the centre free, whatever it covers. Later
    // places end the search only when they cover no docked panel.
    if (k == 0 || area == std::pair(0.0f, 0.0f)) break;  // the usual place, or one in the clear
  }
  ImGui::SetNextWindowPos(place, ImGuiCond_Always);
}

void ImGuiPlaceNextWindow(ImVec2 position, bool& reposition, ImVec2 pivot) {
  ImGui::SetNextWindowPos(position, placement(reposition), pivot);
}

void ImGuiPlaceNextWindowAndSize(ImVec2 position, ImVec2 size, bool& reposition, ImVec2 pivot) {
  // One condition for both calls: asking again would find the flag cleared, and the size would not
  // follow a reposition.
  const ImGuiCond cond = placement(reposition);
  ImGui::SetNextWindowPos(position, cond, pivot);
  ImGui::SetNextWindowSize(size, cond);
}

namespace {
// Moves only windows that fit: one 300 wide at 800 on a display of 1000 goes to 700, while one
// wider than the display keeps its x. The dragged window is skipped so as not to work against the
// pointer.
void keepOnDisplay(ImGuiContext* context, ImGuiContextHook*) {
  ImGuiContext& g = *context;
  const ImVec2 display = g.IO.DisplaySize;
  constexpr ImGuiWindowFlags kLeftAlone =
      ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_ChildMenu;
  for (ImGuiWindow* w : g.Windows) {
    if (!w->Active || (w->Flags & kLeftAlone) != 0 || w == g.MovingWindow) continue;
    ImVec2 pos = w->Pos;
    if (pos.x + w->Size.x > display.x && w->Size.x <= display.x) pos.x = display.x - w->Size.x;
    if (pos.y + w->Size.y > display.y && w->Size.y <= display.y) pos.y = display.y - w->Size.y;
    if (pos.x != w->Pos.x || pos.y != w->Pos.y) ImGui::SetWindowPos(w, pos, ImGuiCond_Always);
  }
}
}  // namespace

void ImGuiKeepWindowsOnDisplay() {
  ImGuiContext* context = ImGui::GetCurrentContext();
  if (context == nullptr) return;
  // The hooks belong to the context, so repeated calls add nothing, while a newly made context
  // gets its own hook.
  for (const ImGuiContextHook& hook : context->Hooks)
    if (hook.Callback == keepOnDisplay) return;
  ImGuiContextHook hook;
  hook.Type = ImGuiContextHookType_EndFramePre;
  hook.Callback = keepOnDisplay;
  ImGui::AddContextHook(context, &hook);
}

void ImGuiFocusOnAppear() {
  if (ImGui::IsWindowAppearing() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
}

float ImGuiStandardWidth() { return ImGuiWidthInChars(13.2f); }

float ImGuiFieldWidth(std::string_view widestText, bool steps) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The end pointer is passed because a string_view need not end in a zero character.
  float width = ImGui::CalcTextSize(widestText.data(), widestText.data() + widestText.size()).x +
                2.0f * style.FramePadding.x;
  if (steps) width += 2.0f * (ImGui::GetFrameHeight() + style.ItemInnerSpacing.x);
  // Rounded up so that the last character is not cut: text 42.3 wide with a padding of 4 gives
  // 50.3, hence 51.
  return std::ceil(width);
}
float ImGuiScaledWidth(float columns) { return ImGuiWidthInChars(columns); }

// A hover delay this long or longer stands for tool tips switched off: nothing is pending.
constexpr float kTooltipsOff = 60.0f;

void ImGuiDelayedTooltip(std::string_view text) {
  if (!ImGui::IsItemHovered()) return;
  const float delay = aem::app().hoverDelay;
  if (GImGui->HoveredIdTimer >= delay) {
    // The text goes in as an argument with its length, so a percent sign in it is shown as it is.
    ImGui::SetTooltip("%.*s", static_cast<int>(text.size()), text.data());
  } else if (delay < kTooltipsOff) {
    // The pointer rests: frames go on until the tip shows (and a few more, as after an input).
    aem::requestFrames();
  }
}

float ImGuiInnerWidth() {
  return ImGui::GetContentRegionAvail().x - 2.0f * ImGui::GetStyle().WindowPadding.x;
}

float ImGuiBelowMenuBar() {
  if (!aem::app().menuBarShown) return 0.0f;
  return ImGui::GetTextLineHeight() + 2.0f * ImGui::GetStyle().FramePadding.y;
}
