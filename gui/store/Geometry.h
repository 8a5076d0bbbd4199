// Shapes with a text key (polygons, curvilinear strings and their elements) and the drawing
// helpers every model object uses: lines, circles and the core's markers, drawn into the
// canvas's current layer with its current colour and pen width. Lengths called size are in
// pixels (u = units per pixel of the canvas), all others in world units.
#pragma once

#include <complex>
#include <cstdint>

#include "gui/store/AEMObject.h"

namespace aem {

class Geometry_c : public AEMObject_c {
 public:
  static constexpr int kKeyLength = 32;

  Geometry_c();

  int IsSelected() override { return m_selected; }
  void ToggleSelected() override {
    m_selected = m_selected != 0 ? 0 : 1;
    MarkModelDrawingChanged();
  }
  void PropertiesPopup() override {}
  // The node markers; all nodes removed.
  virtual void DrawNodes() = 0;
  virtual void Clear() = 0;

  // The key from a text: upper case, at most 32 characters. A new key marks the object
  // modified unless it is "AREL" (the polygon of an area element, no user change).
  void SetKey(const char* text);
  // The key from the core's codes (n of them, at most 32); n <= 0 sets the length only.
  void SetKeyFromCodes(const int* codes, int n);
  const char* GetKey() const { return m_key; }
  const std::int32_t* GetKeyCodes() const { return m_keyCodes; }
  int GetKeyLength() const { return m_keyLength; }

  static void DrawLine(const std::complex<double>& p, const std::complex<double>& q);
  // Through the core's plot kernel with its line style; a plain line while the core runs.
  static void DrawStyledLine(const std::complex<double>& p, const std::complex<double>& q,
                             int style);
  static void DrawCircleWithSegments(const std::complex<double>& centre, double radius, int n);
  static void DrawCircle(const std::complex<double>& centre, double radius);
  static void DrawCircleMarker(const std::complex<double>& centre, int size);
  static void DrawNodeCircle(const std::complex<double>& centre);
  static void DrawDiskMarker(const std::complex<double>& centre, int size);
  static void DrawPlusMarker(const std::complex<double>& centre, int size);
  static void DrawStarMarker(const std::complex<double>& centre, int size);
  static void DrawSquare(const std::complex<double>& centre, double halfSide);
  static void DrawSquareMarker(const std::complex<double>& centre, int size);
  static void DrawFilledSquareMarker(const std::complex<double>& centre, int size);
  static void DrawTriangleMarker(const std::complex<double>& centre, int size);
  static void DrawCrosshairMarker(const std::complex<double>& centre, int size);
  // The core's marker by its symbol character ("O", "#", "*", "x", "+", "Q", "T"); any other
  // draws nothing.
  static void DrawMarkerBySymbol(const std::complex<double>& centre, int size, char symbol);

  // Intersection of the infinite lines p1-p2 and q1-q2: 1, or 0 when they are parallel.
  static int IntersectLines(const std::complex<double>& p1, const std::complex<double>& p2,
                            const std::complex<double>& q1, const std::complex<double>& q2,
                            std::complex<double>& point);
  // 1 and the crossing point when the segments cross properly; touching ends and collinear
  // overlaps do not cross.
  static int SegmentsCross(const std::complex<double>& a1, const std::complex<double>& a2,
                           const std::complex<double>& b1, const std::complex<double>& b2,
                           std::complex<double>& point);
  // The point replaced by its orthogonal projection onto the line a-b (a when a = b).
  static void ProjectOntoLine(std::complex<double>& point, const std::complex<double>& a,
                              const std::complex<double>& b);

  char m_key[kKeyLength + 1] = {};
  std::int32_t m_keyCodes[kKeyLength + 1];
  std::int32_t m_keyLength = kKeyLength;
  std::int32_t m_selected = 0;
};

}  // namespace aem
