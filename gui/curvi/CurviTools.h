// The curvilinear tools of the "Input" toolkit: "+S" draws a new element click by click (start
// node, tip, end node) and attaches it to a string, "S" drags element nodes and element middles
// and merges or splits strings on release, "+SD" adds a string data point of the current type
// and layer to the element under the mouse, "SD" slides a data point along its element. The
// right button of "+S" and "S" toggles an element's selection, of "+SD" and "SD" a data point's,
// else it picks a polygon. The tolerance of every tool is 10 pixels in world units, taken at
// each click ("SD" also at each move and release).
#pragma once

#include <complex>

#include "gui/store/ElementCodes.h"
#include "gui/tools/Toolkit.h"

namespace aem {

class CU_c;
class CurviElement_c;
class CurviString_c;

// Sets or clears the two curvilinear-tool flags of the model values (the middle markers show
// while they are set).
void SetCurviToolFlags(bool on);

class NewCurviTool_c : public Tool_c {
 public:
  using P = std::complex<double>;

  // 0 continuous strings, 1 discontinuous strings, 2 a new string for each element; shared by
  // every instance for the run.
  // Written by the tool's panel; read by its clicks.
  static int s_addMode;

  explicit NewCurviTool_c(Toolkit_c* toolkit);
  // An unfinished element is destroyed.
  ~NewCurviTool_c() override;

  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  // "Add Curvilinear Element Options".
  void OptionPanel() override;

  CurviElement_c* Element() const { return m_element; }
  int Stage() const { return m_stage; }

 private:
  void FirstClick(P p);
  void SecondClick(P p);
  void ThirdClick(P p);
  // The complete element into a string (attached, merged or a new one).
  void JoinString(CurviElement_c* e, P p);
  void LetGo();

  double m_tolerance = 0.0;
  CurviElement_c* m_element = nullptr;  // owned until it joins a string
  P m_joinTip{0.0, 0.0};
  int m_startJoined = 0;
  int m_stage = 0;
};

class MoveCurviTool_c : public Tool_c {
 public:
  using P = std::complex<double>;

  // 0 make and keep strings continuous (merge if able), 1 allow discontinuities (merge if able),
  // 2 allow discontinuities (do not merge); shared by every instance for the run.
  // Written by the tool's panel; read by its drags.
  static int s_adjustMode;

  explicit MoveCurviTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  bool RightMouseDown(float x, float y) override;
  // "Adjust Curvilinear String Options".
  void OptionPanel() override;

  CurviElement_c* Before() const { return m_before; }
  CurviElement_c* After() const { return m_after; }

 private:
  // The grabbed element reshaped through p with its neighbours following (where kept).
  void Reshape(const P& p);
  // The grabbed node to p: the single element, or both with the adjusting mode's rule.
  void MoveNode(P p);
  // Each element of the drag re-places its data points.
  void Reposition();
  // Each element of the drag reports its change, re-places its data points and leaves the pick
  // list.
  void Finish(CurviElement_c* e);
  void ReleaseNode(const P& p);
  void ReleaseOneElement(CurviElement_c* e, bool atStart, P p);

  double m_tolerance = 0.0;
  CurviElement_c* m_before = nullptr;
  CurviElement_c* m_middle = nullptr;
  CurviElement_c* m_after = nullptr;
  P m_anchor{0.0, 0.0};
  int m_dragging = 0;
  int m_oneSideOnly = 0;
};

class AddCUTool_c : public Tool_c {
 public:
  explicit AddCUTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  // "Add String Data Points (SDs)".
  void OptionPanel() override;

  int CurrentType() const { return m_type; }
  void SetCurrentType(int type) { m_type = type; }
  CU_c* NewPoint() const { return m_newPoint; }

 private:
  double m_tolerance = 0.0;
  int m_type = kTypeHeadCU;
  CU_c* m_newPoint = nullptr;
};

class MoveCUTool_c : public Tool_c {
 public:
  explicit MoveCUTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  bool RightMouseDown(float x, float y) override;

  CU_c* Picked() const { return m_picked; }

 private:
  double m_tolerance = 0.0;
  CU_c* m_picked = nullptr;
};

}  // namespace aem
