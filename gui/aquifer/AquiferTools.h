// The aquifer tools of the "Input" toolkit: "+AQ" opens the current layer's global aquifer when
// the click is outside every polygon and adds an inhomogeneity to the polygon that holds the
// click; "AQ" drags an inhomogeneity without letting it leave its polygon. The right button of
// both selects an inhomogeneity of the current layer, else a polygon.
#pragma once

#include "gui/tools/Toolkit.h"

namespace aem {

class PolyAquifer_c;

class AddPolyAQTool_c : public Tool_c {
 public:
  explicit AddPolyAQTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override { return true; }
  // Takes the properties in force at the click from the core: does nothing unless the core is
  // at rest.
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
};

class MovePolyAQTool_c : public Tool_c {
 public:
  explicit MovePolyAQTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  bool RightMouseDown(float x, float y) override;

  PolyAquifer_c* HeldAquifer() const { return m_polyAquifer; }

 private:
  int m_dragging = 0;
  PolyAquifer_c* m_polyAquifer = nullptr;
};

}  // namespace aem
