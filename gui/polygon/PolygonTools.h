// The polygon tools of the "Input" toolkit: "+P" draws a new polygon click by click, "P" drags
// nodes, inserts a node by dragging a side and deletes a node dropped on its neighbour. The
// right button selects polygons with either tool.
#pragma once

#include <complex>

#include "gui/tools/Toolkit.h"

namespace aem {

class Polygon_c;

class NewPolygonTool_c : public Tool_c {
 public:
  explicit NewPolygonTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override { return true; }
  bool LoseCurToolFocus() override { return true; }
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float x, float y) override;
  bool RightMouseUp(float, float) override { return true; }
  // The rubber band from the last node to the pointer.
  void DrawOverlay() override;
  void OptionPanel() override {}
  bool HasCoordinate() override { return false; }
  bool SetCoordinateValid(bool) override { return false; }

  bool IsDrawing() const { return m_rubberBand; }

 private:
  double m_tolerance = 0.0;
  Polygon_c* m_polygon = nullptr;  // in the store's slot beyond the polygon count
  bool m_rubberBand = false;
  std::complex<double> m_pointer{0.0, 0.0};
  std::complex<double> m_lastNode{0.0, 0.0};
};

class PolygonJointTool_c : public Tool_c {
 public:
  static constexpr int kMaxHits = 10;

  explicit PolygonJointTool_c(Toolkit_c* toolkit);

  bool GainCurToolFocus() override;
  // A drag under way (the tool dropped by Escape, another tool or a mode) ends where its last
  // sound move left it, which the model takes, as a release there would.
  bool LoseCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;
  bool RightMouseDown(float x, float y) override;
  bool RightMouseUp(float, float) override { return true; }
  void DrawOverlay() override {}
  void OptionPanel() override {}
  bool HasCoordinate() override { return false; }
  bool SetCoordinateValid(bool) override { return false; }

  bool IsDragging() const { return m_dragActive; }

 private:
  struct Hit {
    int polygon;
    int index;  // node or side
  };

  void ClearDrag();
  // Polygons 0 .. count - 1 (only the selected ones): the first node within the tolerance of
  // each, moved to z and kept when the ring stays sound. True when any node was near.
  bool GrabNodes(const std::complex<double>& z, bool selectedOnly);
  // The sides within the tolerance; -1 when an insertion is refused, else whether any was near.
  int GrabSides(const std::complex<double>& z, bool selectedOnly);
  // Every dragged node to z: false at the first unsound ring (messages when show).
  bool MoveDraggedTo(const std::complex<double>& z, bool show, bool askRemoval);
  void MoveDraggedBack();
  bool RingsSound(bool toleratesCrossing);
  // A move that failed: the nodes at the last good position, the drag over.
  bool AbandonDrag();
  void FinishDrag();
  void RunFamilyChecks();
  bool IsDraggedPolygon(int polygon) const;
  bool SnapTarget(std::complex<double>& z, bool& ownNode);

  double m_tolerance = 0.0;
  Hit m_nodes[kMaxHits] = {};
  int m_nodeCount = 0;
  Hit m_sides[kMaxHits] = {};
  int m_sideCount = 0;
  bool m_dragActive = false;
  std::complex<double> m_lastGood{0.0, 0.0};
};

}  // namespace aem
