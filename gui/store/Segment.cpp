/*
 * Tests a segment against a polygon, finds whether a point lies near it or its ends, and draws it.
 * Both polygon questions go through one helper, which tries the two ends, the midpoint and then
 * the points that SamplePoints lays along the segment; they differ only in whether every tried
 * point must count or one is enough. What lies between the tried points is not looked at.
 */
#include <cmath>

#include "gui/store/ArrayContainer.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

constexpr double kInsideSpacing = 10.0;  // world units between sampled points
constexpr double kOnTolerance = 0.001;

// An end counts when inside, on a node or on a side; other points when inside or on a side.
bool counts(PolygonBase_c* polygon, const std::complex<double>& p, bool end) {
  if (polygon->IsInsideByCore(p) != 0) return true;
  if (end && polygon->IsNearNode(p, kOnTolerance) != 0) return true;
  return polygon->IsNearSide(p, kOnTolerance) != 0;
}

// 1 when all (every) or any of the tested points counts.
int test(const Segment_c& s, PolygonBase_c* polygon, bool every) {
  if (polygon == nullptr) return 0;
  const bool ends[] = {counts(polygon, s.m_start, true), counts(polygon, s.m_end, true),
                       counts(polygon, 0.5 * (s.m_start + s.m_end), false)};
  // One point can settle the answer: with every set, the first that does not count gives 0;
  // without it, the first that counts gives 1.
  for (bool c : ends)
    if (c != every) return every ? 0 : 1;
  for (const std::complex<double>& p : s.SamplePoints())
    if (counts(polygon, p, false) != every) return every ? 0 : 1;
  return every ? 1 : 0;
}

}  // namespace

void Segment_c::Draw() {
  GraphicsWindow* g = app().graphics;
  if (g != nullptr) {
    const int width = g->GetPenWidth();
    g->SetPenWidth(4);
    Geometry_c::DrawLine(m_start, m_end);
    g->SetPenWidth(width);
  }
  Geometry_c::DrawNodeCircle(m_start);
  Geometry_c::DrawNodeCircle(m_end);
}

std::vector<std::complex<double>> Segment_c::SamplePoints() const {
  std::vector<std::complex<double>> points;
  const double length = std::abs(m_end - m_start);
  if (length <= 0.0) return points;
  // The step is in the local coordinate, -1 at the start and 1 at the end. Length 25 gives 0.8, so
  // points at -0.2 and 0.6, which lie 10 and 20 units from the start. A length of 10 or less gives
  // no point, which leaves the midpoint as the only inner one tested.
  const double d = 2.0 / (length / kInsideSpacing);
  for (int k = 1; -1.0 + k * d < 1.0; ++k)
    points.push_back(COREcxfromlocal({-1.0 + k * d, 0.0}, m_start, m_end));
  return points;
}

int Segment_c::IsInsidePolygon(PolygonBase_c* polygon) { return test(*this, polygon, true); }

int Segment_c::TouchesPolygon(PolygonBase_c* polygon) { return test(*this, polygon, false); }

int Segment_c::DistanceTo(const std::complex<double>& point, double& distance,
                          double tolerance) {
  distance = std::abs(point - m_start);
  // A segment without length is settled as a point, before the core is asked for a place along it.
  if (m_start == m_end) return distance <= tolerance ? 1 : 0;
  std::complex<double> nearest;
  double along = 0.0;
  if (CORElfsegnear(point, m_start, m_end, nearest, along, tolerance) != 0) return 1;
  if (distance <= tolerance) return 1;
  distance = std::abs(point - m_end);
  return distance <= tolerance ? 1 : 0;
}

int Segment_c::SnapToEnd(std::complex<double>& point, double tolerance) {
  // The start is tried first and wins when both ends are within the tolerance; without a hit the
  // point stays as it was.
  for (const std::complex<double>& end : {m_start, m_end}) {
    if (std::abs(point - end) <= tolerance) {
      point = end;
      return 1;
    }
  }
  return 0;
}

}  // namespace aem
