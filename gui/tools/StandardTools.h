// The tools of no element family: zoom ("Z", both toolkits), edit ("E", Input) which opens the
// properties dialogs of the objects under the mouse, cross ("CR") and trace ("TR") of the Result
// toolkit which hand the core's TRACE module a point, and the placeholder buttons.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "gui/tools/Toolkit.h"

namespace aem {

class AEMObject_c;

class ZoomTool : public Tool_c {
 public:
  explicit ZoomTool(Toolkit_c* toolkit);

  // Opens the "Zoom" panel and clears the accumulator.
  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  // Pans the camera while the left button is held.
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  // "-" and "+": held down, one zoom step every third frame.
  void OptionPanel() override;

  // One frame of the panel: held is 1 while "-" is down, -1 while "+" is, else 0. The camera
  // zooms by the whole steps accumulated once they pass one.
  static void Accumulate(int held);
  // Written and read by the zoom tools of both toolkits (held zoom keys between frames).
  static float s_accumulator;
};

class EditTool_c : public Tool_c {
 public:
  explicit EditTool_c(Toolkit_c* toolkit);

  // Opens the properties dialogs of what lies under the point, the nearest object's shown first
  // (the current layer's global aquifer when nothing lies there).
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  // Takes the well-area elements it picked out of the pick list again.
  bool MouseUp(float x, float y) override;

 private:
  // The searches in order; each answers true when the click ends there.
  bool SelectedObjects(const std::complex<double>& p, double d);
  bool SelectedStrings(const std::complex<double>& p, double d);
  bool SelectedOfLayer(const std::complex<double>& p, double d);
  bool VisibleObjects(const std::complex<double>& p, double d);
  bool WellAreaChains(const std::complex<double>& p, double d);
  void GlobalAquifer();

  std::vector<AEMObject_c*> m_picked;
};

// What the cross and trace tools share: the point they hold for the core and the checks against
// the TRACE module's state.
class PointTool_c : public Tool_c {
 public:
  PointTool_c(const char* label, Toolkit_c* toolkit, const char* toolName);

  bool LoseCurToolFocus() override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  // A plus in colour 12 at the point while it is valid.
  void DrawOverlay() override;
  std::complex<double> GetCoordinate() override { return m_point; }
  bool HasCoordinate() override { return m_valid; }
  // Valid: a plus in colour 23 into the section or trace layer.
  bool SetCoordinateValid(bool valid) override;

  std::complex<double> m_point{0.0, 0.0};
  bool m_valid = false;

 protected:
  // False with an "Error" box while the console runs SECTION input or the TRACE cursor is off
  // (the current tool is then dropped).
  bool TraceAllowsTool();
  // The point becomes the tool's when allowed.
  bool Pick(float x, float y);

 private:
  const char* m_toolName;
};

class CrossTool_c : public PointTool_c {
 public:
  explicit CrossTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  // Picks, then the last TRACE command runs again.
  bool RightMouseDown(float x, float y) override;
};

class TraceTool_c : public PointTool_c {
 public:
  explicit TraceTool_c(Toolkit_c* toolkit);

  // Also opens the "Trace Elevation" panel outside section mode.
  bool GainCurToolFocus() override;
  // Picks and restarts TRACE with "trace <elevation>" ("trace" in section mode).
  bool MouseDown(float x, float y) override;
  bool RightMouseDown(float x, float y) override;
  void OptionPanel() override;

  // The command a pick sends.
  std::string TraceCommand() const;

  float m_elevation = 0.0f;
};

class BlankTool_c : public Tool_c {
 public:
  BlankTool_c(const char* label, Toolkit_c* toolkit);

  bool MouseDown(float, float) override { return true; }
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
};

// The core asks the current tool to mark its point again (the trace and section layers).
void MarkToolPoint();

}  // namespace aem
