// The layer panel: a column of toggle buttons through which the user picks the current aquifer
// layer and boundary and adds layers. Boundary bars (half height) and layer buttons alternate
// from the top boundary down; boundary k is the top of layer k and the bottom of layer k - 1.
#pragma once

#include <imgui.h>

#include <map>
#include <string>
#include <utility>

namespace aem {

class LayerPanel {
 public:
  // The window "Layer", each frame while the view shows it.
  void Show(bool* open);
  // Layer rows shown (raised to the model's layers when drawn); a grown panel is placed again.
  void SetLayersShown(int n);
  // Switching it off while the current boundary is the bottom of the last shown layer moves the
  // boundary to the top of the current layer.
  void SetShowBottomBoundary(bool show);
  // Docked again in the next frame (a new window size or display scale).
  void RequestReposition() { m_reposition = true; }
  std::string BoundaryTooltip(int boundary) const;
  std::string LayerTooltip(int layer) const;

  int LayersShown() const { return m_layersShown; }
  bool ShowBottomBoundary() const { return m_showBottomBoundary; }
  // Texts of the pending "Boundary Error", "Layer Error" and "Layer Information" boxes.
  const std::string& BoundaryError() const { return m_boundaryError; }
  const std::string& LayerError() const { return m_layerError; }
  const std::string& LayerInformation() const { return m_layerInformation; }
  // Centre of a button as last drawn (tests press it there); (-1, -1) when not drawn.
  ImVec2 ButtonCenter(bool layer, int number) const;

 private:
  void PressBoundary(int boundary, bool switchedOn);
  void PressLayer(int layer);
  void TakeAddLayerAnswer();
  void ShowBoxes();

  int m_layersShown = 1;
  bool m_showBottomBoundary = false;
  int m_currentLayer = 1;
  int m_currentBoundary = 1;
  int m_layerToAdd = 0;  // waiting for the "Add New Layer?" answer
  std::string m_boundaryError;
  std::string m_layerError;
  std::string m_layerInformation;
  bool m_grown = false;
  ImVec2 m_grownPosition{0.0f, 0.0f};
  float m_lastHeight = 0.0f;
  bool m_reposition = true;
  std::map<std::pair<bool, int>, ImVec2> m_buttons;
};

}  // namespace aem
