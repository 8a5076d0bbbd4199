// The aquitard tools of the "Input" toolkit: "+AT" places a new resistance, head or leaky data
// point on the polygon the click chooses (the point may lie outside it) and opens its dialog;
// "AT" drags a point of any kind. The right button of both selects a point, else a polygon.
#pragma once

#include <complex>

#include "gui/store/ElementCodes.h"
#include "gui/tools/MovePointTool.h"
#include "gui/tools/Toolkit.h"

namespace aem {

class AT_c;

class AddATTool_c : public Tool_c {
 public:
  // The kinds to add, by their type ids.
  enum AddKind { kResistance = kTypeResistanceAT, kLeaky = kTypeLeakyAT, kHead = kTypeHeadAT };

  explicit AddATTool_c(Toolkit_c* toolkit);

  // Opens the option panel.
  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  // The "Add Aquitard Elements" window.
  void OptionPanel() override;

  int Kind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

 private:
  double m_tolerance = 0.0;
  int m_kind = kHead;
};

class MoveATTool_c : public MovePointTool_c {
 public:
  explicit MoveATTool_c(Toolkit_c* toolkit);

  bool RightMouseDown(float x, float y) override;

  AT_c* DraggedPoint() const;
};

}  // namespace aem
