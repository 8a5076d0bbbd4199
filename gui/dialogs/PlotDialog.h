// The contour plot dialog: contours of the core's current grid with default levels (a number of
// contours) or given ones (a start, optionally an increment and an end). The core computes the
// levels and draws into the canvas's last contour-plot layer. Every grid keeps its own plot (its
// level settings and its layer of lines), so going back to a grid shows its contours again.
// One instance, made by the view and shared with the grid dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/GridDialog.h"

namespace sre {
class LineContainer;
}

namespace aem {

struct PlotData {
  GridData m_grid;
  int m_levelOption = 0;  // 0 default levels, 1 given values
  int m_numContours = 50;
  float m_start = 0.0f;
  bool m_incrementGiven = false;
  float m_increment = 0.0f;
  bool m_endGiven = false;
  float m_end = 0.0f;
  std::shared_ptr<sre::LineContainer> m_contourLayer;  // null until plotted
};

class PlotDialog {
 public:
  PlotDialog() = default;

  // The current plot's grid, then the grid's name, minimum and maximum from the core.
  void SetGridData(const GridData& grid);
  void RefreshGridInfo();
  // The stored plot of the current grid becomes current and its layer is shown; without one
  // the level settings start afresh on a new empty layer.
  void SelectPlotForGrid();
  // Contours with the current settings: true when drawn (else an "Error" box).
  bool Plot();
  // Plot, then the three console lines of the levels.
  bool PlotAndReport();
  // The core's report of the contours it has just drawn (also those of typed commands).
  void RecordLevels(bool useDefault, int count, float start, float increment, float end);
  // Fresh settings, no stored plots, a new contour-plot layer on the canvas.
  void Reset();
  // The "##Number of Contours" field's value; 0 or less becomes 1.
  void SetNumberOfContours(int n);

  // The window "Plot Contours", each frame while *open.
  void Show(bool* open);
  void RequestRelayout() { m_reposition = true; }

  PlotData& Current() { return m_current; }
  const std::vector<PlotData>& Stored() const { return m_stored; }
  float GridMin() const { return m_gridMin; }
  float GridMax() const { return m_gridMax; }
  int LastCount() const { return m_lastCount; }
  float LastLowest() const { return m_lastLowest; }
  float LastHighest() const { return m_lastHighest; }

 private:
  // The current plot replaces the stored one of its grid, or is appended.
  void StoreCurrent();
  // The canvas's last contour-plot layer (null without a canvas).
  static std::shared_ptr<sre::LineContainer> CanvasLayer();

  PlotData m_current;
  std::vector<PlotData> m_stored;
  std::string m_gridName = "None";
  float m_gridMin = 0.0f;
  float m_gridMax = 0.0f;
  int m_lastCount = 0;
  float m_lastLowest = 0.0f;
  float m_lastHighest = 0.0f;
  bool m_reposition = false;
  bool m_autoClearShown = false;  // the core's auto-clear switch as last read at rest
};

}  // namespace aem
