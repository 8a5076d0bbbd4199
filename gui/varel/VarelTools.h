// The variable-strength area element tools of the "Input" toolkit: "+VA" adds a resistance,
// leaky or given VAREL where the user clicks inside a polygon (at the centre of an "AREL"
// polygon) and opens its dialog; "VA" drags a VAREL without letting it leave its polygon. The
// right button of both selects a VAREL, else a polygon.
#pragma once

#include <complex>

#include "gui/store/ElementCodes.h"
#include "gui/tools/MovePointTool.h"
#include "gui/tools/Toolkit.h"

namespace aem {

class AEMObject_c;

class AddMLTool_c : public Tool_c {
 public:
  // The kinds the tool adds, by their type ids.
  static constexpr int kResistance = kTypeResistanceVA;
  static constexpr int kLeaky = kTypeLeakyVA;
  static constexpr int kGiven = kTypeGivenVA;

  // New resistance (surface leakage) and leaky (layer leakage) elements take their values from
  // aquitard data; shared by every instance for the run.
  // Written by the tool's panel; read by its clicks (new elements).
  static bool s_useSurfaceAquitardData;
  static bool s_useLayerAquitardData;

  explicit AddMLTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  // The "Add VARELs" window.
  void OptionPanel() override;

  int KindToAdd() const { return m_kind; }
  void SetKindToAdd(int kind) { m_kind = kind; }
  int IsActive() const { return m_active; }

 private:
  int m_kind = kResistance;
  int m_active = 0;
};

// A VAREL point moves only within its polygon; the control points of ARELs do not move.
class MoveMLTool_c : public MovePointTool_c {
 public:
  explicit MoveMLTool_c(Toolkit_c* toolkit);

  bool RightMouseDown(float x, float y) override;

  AEMObject_c* Grabbed() const { return Dragged(); }

 protected:
  bool MayMove(Point_c* element) override;
  void DragRefused(Point_c* element) override;
  void Place(Point_c* element, const std::complex<double>& p) override;
  // The polygon's node storages and the aquitard defaults follow the moved point.
  void Released(Point_c* dropped) override;
};

}  // namespace aem
