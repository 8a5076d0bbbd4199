// The well and reference-point tools of the "Input" toolkit: "+WL" creates head-specified or
// given-strength wells where the user clicks and opens the new well's dialog, "WL" drags a well,
// "+RF" places the reference point of the current layer and "RF" drags it. The right button of
// the well tools selects a well, else a polygon.
#pragma once

#include <complex>

#include "gui/store/ElementCodes.h"
#include "gui/tools/MovePointTool.h"
#include "gui/tools/Toolkit.h"

namespace aem {

class ReferencePoint;
class Well_c;

class AddWellTool_c : public Tool_c {
 public:
  // The kinds the tool adds, by their type ids.
  enum AddKind { kHead = kTypeHeadWell, kGiven = kTypeGivenWell, kWellArea = kTypeWarel };

  // The panel defaults, shared by every instance for the run (single precision). Written by the
  // tool's panel; read by its clicks (new wells).
  static float s_defaultRadius;
  static float s_defaultHead;
  static float s_defaultStrength;
  // The setting "Show '+WL' Tool Dialog": the panel opens when the tool becomes current. Written
  // by the Settings menu; read when the tool becomes current.
  static bool s_showToolDialog;

  explicit AddWellTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  // The "Add Wells" window.
  void OptionPanel() override;

  int Kind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

 private:
  int m_kind = kHead;
};

class MoveWellTool_c : public MovePointTool_c {
 public:
  explicit MoveWellTool_c(Toolkit_c* toolkit);

  bool RightMouseDown(float x, float y) override;

  Well_c* PickedWell() const;

 protected:
  // The well-area elements follow their wells.
  void Released(Point_c* dropped) override;
};

class AddRFTool_c : public Tool_c {
 public:
  explicit AddRFTool_c(Toolkit_c* toolkit);

  // Asks the core whether the layer's point is set: does nothing unless the core is at rest.
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
};

class MoveRFTool_c : public MovePointTool_c {
 public:
  explicit MoveRFTool_c(Toolkit_c* toolkit);

  ReferencePoint* HeldPoint() const;

 protected:
  // The current layer's reference point.
  Point_c* Pick(const std::complex<double>& p, double tolerance) override;
};

}  // namespace aem
