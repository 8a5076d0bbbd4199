// The aquifer tools of the "Input" toolkit: "+AQ" opens the current layer's global aquifer when
// the click is outside every polygon and adds an inhomogeneity to the polygon that holds the
// click; "AQ" drags an inhomogeneity without letting it leave its polygon. The right button of
// both selects an inhomogeneity of the current layer, else a polygon.
#pragma once

#include "gui/tools/MovePointTool.h"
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

class MovePolyAQTool_c : public MovePointTool_c {
 public:
  explicit MovePolyAQTool_c(Toolkit_c* toolkit);

  // No inhomogeneity may be held then.
  bool GainCurToolFocus() override;
  bool RightMouseDown(float x, float y) override;

  PolyAquifer_c* HeldAquifer() const;

 protected:
  // The current layer's inhomogeneity.
  Point_c* Pick(const std::complex<double>& p, double tolerance) override;
  // The element never leaves its polygon: a point outside is not followed.
  void Place(Point_c* element, const std::complex<double>& p) override;
};

}  // namespace aem
