/*
 * Draws the panel of aquifer layers and boundaries as a column of toggle buttons and passes
 * presses on to the core. Show runs each frame: it settles a pending question, reads the current
 * layer and boundary from the core, places the window and draws the buttons, whose presses go to
 * PressBoundary and PressLayer. These change the core and refresh the view, ask a question, or
 * leave a message text that ShowBoxes displays until it is dismissed. The core holds the
 * selection; the panel's copies are renewed at the start of Show.
 */
#include "gui/dialogs/LayerPanel.h"

#include <imgui_internal.h>

#include <cmath>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

constexpr const char* kAddLayer = "Add New Layer?";
constexpr const char* kBoundaryError = "Boundary Error";
constexpr const char* kLayerError = "Layer Error";
constexpr const char* kLayerInformation = "Layer Information";

Values_c* values() { return app().values; }
// Without core values the panel still shows one layer.
int modelLayers() { return values() != nullptr ? values()->INumOfLayers() : 1; }

}  // namespace

void LayerPanel::SetLayersShown(int n) {
  // Only growth asks for a new placement: it puts the lower edge back on the display's bottom,
  // which a taller panel would otherwise pass.
  if (n > m_layersShown) m_reposition = true;
  m_layersShown = n;
}

// Hiding the bottom bar while it is the current boundary would leave the selection without a
// button, so the core is first moved to the top of its current layer. With 3 layers shown and
// layer 3 current, boundary 4 becomes 3.
void LayerPanel::SetShowBottomBoundary(bool show) {
  if (!show && m_showBottomBoundary && values() != nullptr &&
      values()->Boundary() == m_layersShown + 1) {
    // Refused while the core is not at rest: the panel shows the boundary again.
    if (coreGate().Call(GateUse::Model, [] { values()->PutBoundary(values()->Layer()); }) &&
        app().store != nullptr)
      app().store->Redraw();
  }
  if (show && !m_showBottomBoundary) m_reposition = true;
  m_showBottomBoundary = show;
}

// Boundary i is the top of layer i and the bottom of layer i - 1. With layer 2 current among 4
// shown, 2 and 3 can be set directly, 1 needs layer 1, 4 needs layer 3 or 4, and 5 needs layer 4.
// These last texts return early and so do not name the separating bed.
std::string LayerPanel::BoundaryTooltip(int i) const {
  std::string text;
  const std::string layer = std::to_string(m_currentLayer);
  if (i == m_currentBoundary)
    text = "Current aquifer boundary is " +
           std::string(i == m_currentLayer ? "top" : "bottom") + " of layer " + layer;
  else if (i == m_currentLayer)
    text = "Set aquifer boundary to top of layer " + layer;
  else if (i == m_currentLayer + 1)
    text = "Set aquifer boundary to bottom of layer " + layer;
  else if (i == 1)
    return "Set this boundary by switching to layer 1";
  else if (i == m_layersShown + 1)
    return "Set this boundary by switching to layer " + std::to_string(m_layersShown);
  else
    return "Set this boundary by switching to layer " + std::to_string(i - 1) + " or " +
           std::to_string(i);
  if (i > 1) text += "\n(separating bed " + std::to_string(i - 1) + ")";
  return text;
}

std::string LayerPanel::LayerTooltip(int layer) const {
  return (layer == m_currentLayer ? "Current aquifer layer is " : "Set aquifer layer to ") +
         std::to_string(layer);
}

// The centre as last drawn, in screen coordinates, or (-1, -1) for a button that was not drawn
// then.
ImVec2 LayerPanel::ButtonCenter(bool layer, int number) const {
  auto it = m_buttons.find({layer, number});
  return it == m_buttons.end() ? ImVec2(-1.0f, -1.0f) : it->second;
}

void LayerPanel::PressBoundary(int i, bool switchedOn) {
  // Pressing the top boundary when it is already current switches its button off and changes
  // nothing. The bottom boundary is set on either press, which at worst sets the same value again.
  if ((i == m_currentLayer && switchedOn) || i == m_currentLayer + 1) {
    if (values() != nullptr) values()->PutBoundary(i);
    if (app().view != nullptr) app().view->RefreshFromCore();
    return;
  }
  if (switchedOn)
    m_boundaryError =
        "The selected aquifer boundary must be in contact with the current aquifer layer.\n\n"
        "Please select the desired layer first, then select the boundary.";
}

// Layers are added one at a time at the bottom. In a model of 3 layers, 1 to 3 select, 4 asks
// whether to add it, and 5 or more gives an error naming layer 4.
void LayerPanel::PressLayer(int i) {
  const int layers = modelLayers();
  if (i == layers + 1) {
    m_layerToAdd = i;
    AskYesNo(kAddLayer,
             "This will add Layer " + std::to_string(i) + " to the model.\n\nAre you sure?");
  } else if (i <= layers) {
    if (values() != nullptr && i != values()->Layer()) {
      values()->PutILayer(i);
      // The grid store and the contours follow the layer.
      if (app().view != nullptr) app().view->RefreshFromCore();
    }
  } else {
    m_layerError = "Layer " + std::to_string(layers + 1) + " must be added before adding Layer " +
                   std::to_string(i) + ".";
  }
}

void LayerPanel::TakeAddLayerAnswer() {
  // The answer waits for the core at rest.
  if (m_layerToAdd == 0 || !coreGate().Allows(GateUse::Model)) return;
  const int answer = TakeQuestionAnswer(kAddLayer);
  // 2 means there is no answer yet: the request stays pending and is looked at again in the next
  // frame. 0 is yes, and anything else drops the request.
  if (answer == 2) return;
  const int n = m_layerToAdd;
  // Cleared before acting, so one answer adds one layer.
  m_layerToAdd = 0;
  if (answer != 0 || values() == nullptr) return;
  coreGate().Call(GateUse::Model, [n] {
    // The boundary goes with the layer: n is the top of layer n, so the two stay in contact.
    values()->PutILayer(n);
    values()->PutBoundary(n);
  });
  if (app().view != nullptr) app().view->RefreshFromCore();
  const std::string layer = "Layer " + std::to_string(n);
  m_layerInformation = layer + " has been added to the model.\n\nPlease set the aquifer " +
                       "properties and reference point for " + layer + " with the +AQ and " +
                       "+RF tools.";
}

// A text that is not empty is a box waiting to be shown. The popup is opened only when it is not
// already open, and the text is cleared once the box reports that it is done.
void LayerPanel::ShowBoxes() {
  const std::pair<const char*, std::string*> boxes[] = {{kBoundaryError, &m_boundaryError},
                                                        {kLayerError, &m_layerError},
                                                        {kLayerInformation, &m_layerInformation}};
  for (const auto& [name, text] : boxes) {
    if (text->empty()) continue;
    if (!ImGui::IsPopupOpen(name)) ImGuiOpenPopup(name);
    bool showOk = true, open = true;
    if (ImGuiMessageBox(name, *text, &showOk, &open)) text->clear();
  }
}

void LayerPanel::Show(bool* open) {
  // Comes before the core is read, so a layer added here is already current in this frame's
  // buttons.
  TakeAddLayerAnswer();
  if (values() != nullptr) {
    m_currentLayer = values()->Layer();
    m_currentBoundary = values()->Boundary();
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Docked at the left edge, the panel leaves the toolkit above it free: where the display is
  // too low for both (a large font), it goes beside the toolkit.
  ImVec2 min, max, toolMin, toolMax;
  // The rectangles are those of the last frame, and a left edge within 1 pixel counts as docked.
  // Once the panel stands beside the toolkit its own left edge is further in, so the test no
  // longer applies.
  if (!m_grown && ImGuiShownWindowRect("Layer", min, max) && min.x <= 1.0f) {
    for (const char* toolkit : {"Input", "Result"})
      if (ImGuiShownWindowRect(toolkit, toolMin, toolMax) && toolMin.x <= 1.0f &&
          toolMax.y > min.y && toolMin.y < max.y) {
        m_grown = true;
        m_grownPosition = ImVec2(toolMax.x, min.y);
      }
  }
  // A correction is used once and takes precedence; a reposition request stays set meanwhile and
  // is served in a later frame.
  if (m_grown) {
    ImGui::SetNextWindowPos(m_grownPosition, ImGuiCond_Always);
    m_grown = false;
  } else {
    // The pivot (0, 1) puts the panel's lower left corner at the display's, so its height need not
    // be known.
    ImGuiPlaceNextWindow(ImVec2(0.0f, display.y), m_reposition, ImVec2(0.0f, 1.0f));
  }
  // The window padding is read by Begin, so both styles are pushed before it; they are popped
  // after End.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImGuiSizeInChars(ImVec2(0.6f, 0.3f)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGuiSizeInChars(ImVec2(0.7f, 0.3f)));
  const bool consoleFocused = ImGui::GetIO().WantTextInput;
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
  // While a text field takes input, a panel that appears must not take the focus from it.
  if (consoleFocused) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("Layer", open, flags)) {
    const int layers = modelLayers();
    // The panel may show more layers than the model has, which is what lets a new one be pressed,
    // but not fewer.
    if (layers > m_layersShown) m_layersShown = layers;
    if (m_currentBoundary == m_layersShown + 1) m_showBottomBoundary = true;

    const float border = std::floor(ImGuiSeparatorTextBorderSize());
    const float width =
        2.0f * (ImGuiWidthInChars(4.44f) + 2.0f * border) + ImGui::GetStyle().ItemSpacing.x;
    const float layerHeight = ImGuiHeightInLines(1.54f) + 2.0f * border;
    const int bars = m_showBottomBoundary ? m_layersShown + 1 : m_layersShown;
    m_buttons.clear();
    auto remember = [this](bool layer, int i) {
      const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
      m_buttons[{layer, i}] = ImVec2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    };
    auto tooltip = [](const std::string& text) { ImGuiDelayedTooltip(text); };
    // The buttons set the core's layer and boundary: disabled while it is not at rest.
    {
      // Lives in a block of its own, so that it ends with the buttons and the message boxes below
      // are drawn outside it.
      CoreWidgets widgets;
      for (int i = 1; i <= bars; ++i) {
        // The toggle works on a copy, so a refused press does not stay lit: the next frame draws
        // the button from the core's values again.
        bool on = i == m_currentBoundary;
        const std::string bar = "##" + std::to_string(i);
        if (ImGuiToggleButton(bar, &on, ImVec2(width, layerHeight * 0.5f)) && widgets.allowed)
          PressBoundary(i, on);
        remember(false, i);
        tooltip(BoundaryTooltip(i));
        // The bottom boundary has no layer beneath it. With 3 layers and the bottom bar shown
        // there are 4 bars, and the fourth pass ends here.
        if (i > m_layersShown) break;
        bool current = i == m_currentLayer;
        // A press on the current layer switches its copy off and is ignored.
        if (ImGuiToggleButton(std::to_string(i), &current, ImVec2(width, layerHeight)) && current &&
            widgets.allowed)
          PressLayer(i);
        remember(true, i);
        tooltip(LayerTooltip(i));
      }
    }
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    // A panel whose bottom leaves the display (grown, or placed before its first full size was
    // known) is moved up in the next frame.
    if (pos.y + size.y > display.y + 0.5f) {
      m_grown = true;
      m_grownPosition = ImVec2(pos.x, display.y - size.y);
    }
    m_lastHeight = size.y;
    ShowBoxes();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace aem
