// Canvas tools and the toolkits that group them. A tool receives the canvas's mouse events while
// it is the current tool of the current toolkit, draws an overlay each frame, may show an option
// panel and may hold a point the core asks for. A toolkit is a small window of toggle buttons, one
// per tool, at most one of them on. The view owns the "Input" and "Result" toolkits and keeps the
// current one in the application context (`app().toolkit`).
#pragma once

#include <imgui.h>

#include <complex>
#include <string>
#include <string_view>
#include <vector>

namespace aem {

class Toolkit_c;

class Tool_c {
 public:
  static constexpr int kLabelSize = 64;

  // Copies at most 64 characters of the label and appends the tool to the toolkit, which does
  // not delete it.
  Tool_c(const char* label, Toolkit_c* toolkit);
  virtual ~Tool_c();
  Tool_c(const Tool_c&) = delete;
  Tool_c& operator=(const Tool_c&) = delete;

  // False refuses to become current (usually after an "Error" box).
  virtual bool GainCurToolFocus();
  virtual bool LoseCurToolFocus();
  // Canvas events in world coordinates.
  virtual bool MouseDown(float x, float y) = 0;
  virtual bool MouseMoved(float x, float y, bool leftHeld) = 0;
  virtual bool MouseUp(float x, float y) = 0;
  virtual bool RightMouseDown(float x, float y);
  virtual bool RightMouseUp(float x, float y);
  // Drawn with the canvas pen each frame while the tool is current.
  virtual void DrawOverlay();
  // The option window, each frame while the panel is open and the tool current.
  virtual void OptionPanel();
  // The point the tool holds for the core; the base shows an "Error" box and answers (0, 0).
  virtual std::complex<double> GetCoordinate();
  virtual bool HasCoordinate();
  virtual bool SetCoordinateValid(bool valid);

  const char* Label() const { return m_label; }
  const std::string& Tooltip() const { return m_tooltip; }

  char m_label[kLabelSize + 1];  // "##..." shows no text on the button
  Toolkit_c* m_toolkit;
  bool m_optionPanelOpen = false;
  std::string m_tooltip = "MISSING TOOLTIP";
  bool m_reposition = false;  // the option panel places itself anew, then clears it
};

// The world length of 10 pixels, the tools' pick distance (10 units without a canvas).
double ToolPickDistance();

class Toolkit_c {
 public:
  static constexpr int kNameSize = 64;

  explicit Toolkit_c(const char* name);
  virtual ~Toolkit_c() = default;
  Toolkit_c(const Toolkit_c&) = delete;
  Toolkit_c& operator=(const Toolkit_c&) = delete;

  // The toolkit window, each frame while *open; closing the window clears *open. Handles the
  // buttons, the right click that opens the current tool's option panel and the view's Escape.
  void Draw(bool* open);
  // The current tool loses its focus; none is current afterwards.
  void DropCurrentTool();
  // Makes the last tool with exactly this label current if it accepts; false when none has it.
  bool SelectToolByLabel(std::string_view label);
  // The window and every tool's option panel are placed anew.
  void RequestReposition();
  // The current tool's option panel, when it is open.
  void ShowOptionPanel();
  // The current tool's point; without a tool an "Error" box and (0, 0).
  std::complex<double> GetCoordinate();
  bool HasCoordinate();
  // The current tool's handler and its answer; false without a current tool.
  bool MouseDown(float x, float y);
  bool MouseMoved(float x, float y, bool leftHeld);
  bool MouseUp(float x, float y);
  bool RightMouseDown(float x, float y);
  bool RightMouseUp(float x, float y);

  void AddTool(Tool_c* tool);
  Tool_c* CurrentTool() const { return m_currentTool; }
  const std::vector<Tool_c*>& Tools() const { return m_tools; }
  const char* Name() const { return m_name; }
  // Centre of tool i's button as last drawn (tests press it there); (-1, -1) when not drawn.
  ImVec2 ButtonCenter(std::size_t i) const;

  Tool_c* m_currentTool = nullptr;
  std::vector<Tool_c*> m_tools;
  char m_name[kNameSize + 1];
  bool m_reposition = false;

 private:
  // A button switched on or off by the user.
  void PressButton(Tool_c* tool, bool on);
  std::vector<ImVec2> m_buttonCenters;
};

// The current toolkit's current tool draws its overlay (the canvas sets the drawing level).
void DrawCurrentToolOverlay();

}  // namespace aem
