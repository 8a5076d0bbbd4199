// Curvilinear elements: geometry, drawing and the data points on them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviCommon.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikValues.h"

namespace aem {

namespace {

// The parameter runs from -1 at the start node to 1 at the end node, so this step makes 200
// chords. Relative positions are ratios of lengths measured with it, so storing and restoring them
// must use the same step.
constexpr double kArcStep = 0.01;  // parameter step of lengths along a curved element
constexpr int kMaxArcSteps = 300;  // segments of half a curved element

}  // namespace

void CurviSetColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

int CurviDrawMode() {
  return app().graphics != nullptr ? app().graphics->GetBackgroundColorCode() : 0;
}

int CurviCurrentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// Works on the pick list itself and compares pointers without calling the object, so destructors
// can use it. Walking backwards keeps the remaining indices valid after a removal and also takes
// out duplicates.
void CurviLeavePickList(AEMObject_c* object) {
  if (app().store == nullptr) return;
  MarkModelDrawingChanged();
  InfArray<AEMObject_c*>& picked = app().store->PickList();
  for (int i = picked.Count() - 1; i >= 0; --i)
    if (picked[i] == object) picked.RemoveAt(i);
}

// Without a window the answer is 1.0 rather than 0, because drawArc divides by it.
double CurviViewScale() {
  return app().graphics != nullptr ? app().graphics->Canvas().HalfDiagonal() : 1.0;
}

CurviElement_c::CurviElement_c(const P& start)
    : m_start(start),
      m_dof(app().values != nullptr ? app().values->m_curviDof : 6),
      m_overspec(app().values != nullptr ? app().values->m_curviOverspec : 4.0) {}

CurviElement_c::~CurviElement_c() {
  CurviLeavePickList(this);
  MarkModified();
  for (int i = 0; i < m_dataPoints.Count(); ++i) {
    // The back pointer is cleared before the delete, so the point's destructor finds no element to
    // reach back into while this array is being walked.
    m_dataPoints[i]->m_element = nullptr;
    delete m_dataPoints[i];
  }
  m_dataPoints.Clear();
}

void CurviElement_c::LinkToOwner() {
  if (m_string != nullptr) m_string->LinkToOwner();
}

ArrayContainer_c* CurviElement_c::GetOwner() {
  return m_string != nullptr ? m_string->GetOwner() : nullptr;
}

void CurviElement_c::AddToPickList() {
  AEMObject_c::AddToPickList();
  if (app().store == nullptr) return;
  for (int i = 0; i < m_dataPoints.Count(); ++i) app().store->AddToPickList(m_dataPoints[i]);
}

void CurviElement_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  if (app().store == nullptr) return;
  for (int i = 0; i < m_dataPoints.Count(); ++i) app().store->RemoveFromPickList(m_dataPoints[i]);
}

// Returns to the stage where the start alone is placed and cuts the link to the string.
// Coordinates and data points are left as they are.
void CurviElement_c::Clear() {
  m_pointsPlaced = 1;
  m_selected = 0;
  m_drawable = 0;
  m_string = nullptr;
  m_overspec = 2.0;
  m_shown = 1;
  m_dof = 6;
  MarkModified();
}

// ---- geometry ------------------------------------------------------------------------------

CurviElement_c::P CurviElement_c::ArcPoint(double s) {
  return COREcxarctolocal(P(s, 0.0), m_G, m_bulge, m_start, m_end);
}

bool CurviElement_c::IsStraight() { return COREstrtiponline(m_start, m_tip, m_end) != 0; }

void CurviElement_c::SnapTipToChord() {
  if (IsStraight()) m_tip = 0.5 * (m_start + m_end);
}

// In local coordinates the nodes lie at -1 and 1, so half the chord times the imaginary part is
// the tip's distance from the chord line. With a chord of 10 and an imaginary part of 0.02 that is
// 0.1, nearly straight for a tolerance above 0.25. A tolerance of 0 leaves the decision to
// IsStraight.
bool CurviElement_c::IsNearlyStraight(double tol) {
  const double half = 0.5 * std::abs(m_start - m_end);
  const P Z = COREcxtolocal(m_tip, m_start, m_end);
  if (0.4 * tol > half * std::abs(Z.imag())) return true;
  return IsStraight();
}

// Must follow a change of start, tip or end: ArcPoint, ToArcLocal and ArcMidParameter read the
// stored m_G and m_bulge and would otherwise describe the former arc.
void CurviElement_c::ComputeArc() {
  COREcuarcparams(m_start, m_tip, m_end, m_G, m_bulge, m_firstAngle, m_secondAngle);
  LinkToOwner();
  m_modified = 1;
  MarkModelDrawingChanged();
}

CurviElement_c::P CurviElement_c::ToArcLocal(const P& p) {
  const P Z = COREcxtolocal(p, m_start, m_end);
  if (IsStraight()) return Z;
  // The correction vanishes at Z = -1 and Z = 1, so the nodes keep their parameters.
  return Z + m_G * (Z * Z - 1.0);
}

CurviElement_c::P CurviElement_c::ArcMidParameter() {
  if (IsStraight()) return COREcxtolocal(m_tip, m_start, m_end);
  const double b = std::abs(m_G);
  // Root of ToArcLocal's Z + G(Z * Z - 1) = 0 for an imaginary m_G, the place with arc parameter
  // 0. For m_G = 0.3i, f is 0.4 - 0.5 = -0.1 and the result is i/3. It needs an m_G other than 0,
  // hence the straight branch, and a magnitude of at most 0.5 for the square root.
  const double f = b * std::sqrt(1.0 / (4.0 * b * b) - 1.0) - 0.5;
  return P(f, 0.0) / m_G;
}

CurviElement_c::P CurviElement_c::ArcMidPoint() {
  if (IsStraight()) return m_tip;
  return COREcxfromlocal(ArcMidParameter(), m_start, m_end);
}

bool CurviElement_c::IsValidArc(double tol) {
  // An element still being drawn has no arc to judge yet, so it passes.
  if (m_pointsPlaced != 3) return true;
  return std::abs(m_start - m_tip) > tol && std::abs(m_end - m_tip) > 0.3 * tol &&
         CORElfcuargtest(m_end, m_start, m_tip, 1.6) != 0;
}

bool CurviElement_c::IsNear(const P& p, P& nearest, double tol) {
  if (IsNearlyStraight(tol)) {
    const P Z = COREcxtolocal(p, m_start, m_end);
    // Clamping keeps the nearest point on the element: a local 1.4 beyond the end becomes 1, the
    // end node.
    nearest = COREcxfromlocal(P(std::clamp(Z.real(), -1.0, 1.0), 0.0), m_start, m_end);
  } else {
    double distance = 0.0;
    COREcuarcpointat(p, m_start, m_end, m_G, m_bulge, nearest, distance, tol);
  }
  return std::abs(p - nearest) < tol;
}

// Adds up chords from the start until the next one would reach at least as far as p, then adds the
// straight rest. The point should therefore lie on the element; one that is not reached gives the
// whole length.
double CurviElement_c::ArcLengthTo(const P& p, double step) {
  if (IsStraight()) {
    P q = p;
    ProjectOntoLine(q, m_start, m_end);
    return std::abs(m_start - q);
  }
  double sum = 0.0;
  P previous = m_start;
  // Counted, so that a step of 0 or a not-a-number geometry cannot keep the walk going.
  const int steps = step > 0.0 ? static_cast<int>(std::ceil(2.0 / step)) : 0;
  for (int k = 1; k <= steps; ++k) {
    const P sample = ArcPoint(std::min(-1.0 + k * step, 1.0));
    const double chord = std::abs(sample - previous);
    const double rest = std::abs(p - previous);
    if (chord >= rest) return sum + rest;
    sum += chord;
    previous = sample;
  }
  return sum;
}

// Moves from the given parameter by distance d, towards the start when d is negative, and writes
// the new parameter back.
CurviElement_c::P CurviElement_c::PointAtDistance(double& parameter, double d, double step) {
  if (IsStraight()) {
    // Half the chord is the length of one parameter unit: on a chord of 10, going 2.5 from -1
    // gives -0.5.
    parameter += d / (0.5 * std::abs(m_start - m_end));
    return COREcxfromlocal(P(parameter, 0.0), m_start, m_end);
  }
  const double move = d >= 0.0 ? step : -step;
  double s = parameter;
  P previous = ArcPoint(s);
  double sum = 0.0;
  const int steps = step > 0.0 ? static_cast<int>(std::ceil(2.0 / step)) + 1 : 0;
  for (int k = 0; k < steps; ++k) {
    const double next = s + move;
    // Written as a negation so that a not-a-number parameter ends the walk too.
    if (!(next > -1.0 && next < 1.0)) break;
    const P sample = ArcPoint(next);
    sum += std::abs(sample - previous);
    // The sample that would reach d is not taken, so the result is the last one before it.
    if (sum >= std::abs(d)) break;
    previous = sample;
    s = next;
  }
  parameter = s;
  return previous;
}

// ---- drawing -------------------------------------------------------------------------------

void CurviElement_c::Draw() {
  if (m_shown == 0) return;
  // With two points placed, the tip is the moving end of a rubber line and no arc exists yet.
  if (m_pointsPlaced == 2) {
    DrawLine(m_start, m_tip);
    return;
  }
  if (m_drawable == 0) return;
  if (IsStraight()) {
    DrawLine(m_start, m_tip);
    DrawLine(m_tip, m_end);
  } else {
    const P middle = ArcMidPoint();
    DrawArcToStart(middle);
    DrawArcToEnd(middle);
  }
  if (app().values != nullptr && app().values->m_curviToolActive != 0) DrawMidMarker();
}

namespace {

// From parameter c on to the node at parameter `node` (-1 or 1): about W / 100 per segment,
// closer near the node, at most 300. A not-a-number parameter draws the last line only.
template <class Point>
void drawArc(double c, double node, const std::complex<double>& nodePoint, Point point) {
  std::complex<double> previous = point(c);
  double h = std::abs(nodePoint - previous);
  // Close to the node the segment count grows: at node * c = 0.9 the factor is about 3.2, while
  // just above 0.7 it is about 0.93, so the change of rule hardly shows.
  if (node * c > 0.7) h *= -1.0 / (3.0 * std::log(node * c));
  // A distance of 5 at a view scale of 100 gives 5 segments, so from c = 0 the step is 0.2. Below
  // one segment the first step passes the node and the closing line alone is drawn.
  const double n = std::min(static_cast<double>(kMaxArcSteps), h / (CurviViewScale() / 100.0));
  const double step = (node - c) / n;
  for (int k = 0; k <= kMaxArcSteps; ++k) {
    c += step;
    if (!(node * c <= 1.0)) break;
    const std::complex<double> next = point(c);
    Geometry_c::DrawLine(previous, next);
    previous = next;
  }
  Geometry_c::DrawLine(previous, nodePoint);
}

}  // namespace

void CurviElement_c::DrawArcToStart(const P& from) {
  // ArcMidPoint has arc parameter 0, so from there the two halves cover -1 to 0 and 0 to 1.
  drawArc(ToArcLocal(from).real(), -1.0, m_start, [this](double s) { return ArcPoint(s); });
}

void CurviElement_c::DrawArcToEnd(const P& from) {
  drawArc(ToArcLocal(from).real(), 1.0, m_end, [this](double s) { return ArcPoint(s); });
}

int CurviElement_c::StateColor() {
  // Selection wins over picking, and a picked string colours its elements as if they were picked
  // themselves.
  if (m_selected != 0) return 5;
  return IsPicked() || (m_string != nullptr && m_string->IsPicked()) ? 12 : 0;
}

void CurviElement_c::DrawInStateColor() {
  CurviSetColor(StateColor());
  Draw();
  DrawNodes();
}

void CurviElement_c::DrawNodes() {
  if (m_shown == 0) return;
  if (m_pointsPlaced >= 1) DrawDiskMarker(m_start, 6);
  if (m_pointsPlaced > 2) DrawDiskMarker(m_end, 6);
}

void CurviElement_c::DrawDataPoints() {
  const int layer = CurviCurrentLayer();
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->GetLayer() == layer) m_dataPoints[i]->Draw();
}

void CurviElement_c::DrawDataPointsInStateColor() {
  const int layer = CurviCurrentLayer();
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->GetLayer() == layer) m_dataPoints[i]->DrawInStateColor();
}

// Goes by selection alone, so points of other layers are drawn as well.
void CurviElement_c::DrawSelectedDataPoints() {
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->IsSelected() != 0) m_dataPoints[i]->Draw();
}

void CurviElement_c::DrawMidMarker() {
  if (m_shown != 0 && m_pointsPlaced > 2) DrawPlusMarker(ArcMidPoint(), 9);
}

// ---- data points ---------------------------------------------------------------------------

void CurviElement_c::PrintDataPoints(std::FILE* file, int layer) {
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->GetLayer() == layer) m_dataPoints[i]->Print(file);
}

int CurviElement_c::CountDataPointsOfType(int type, int layer) {
  int n = 0;
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->GetTypeId() == type && m_dataPoints[i]->GetLayer() == layer) ++n;
  return n;
}

// The first point found in the layer answers for it; 0 means the layer has none, as the types
// start at 1.
int CurviElement_c::TypeInLayer(int layer) {
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->GetLayer() == layer) return m_dataPoints[i]->GetTypeId();
  return 0;
}

void CurviElement_c::SetRubberPoint(const P& p) {
  m_tip = p;
  // Raises the stage but does not lower it, so moving the tip of a finished element keeps its
  // three points.
  if (m_pointsPlaced < 2) m_pointsPlaced = 2;
}

// Takes ownership. A point already held is ignored, since a second entry would be deleted twice by
// the destructor. The order matters: the snapped position gives the relative position, and that
// gives the place in the sorted array.
void CurviElement_c::AttachDataPoint(CU_c* point) {
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i] == point) return;
  m_modified = 1;
  MarkModelDrawingChanged();
  P nearest = point->GetPosition();
  // Called for the nearest point; with a tolerance of 0 the answer itself is always false.
  IsNear(point->GetPosition(), nearest, 0.0);
  point->SetPosition(nearest);
  UpdateRelativePosition(point);
  m_dataPoints.Append(point);
  SortDataPoints();
  point->SetElement(this);
  // The type check also makes the cast below valid. The newly attached point's discharge then
  // becomes that of the whole string in this layer.
  if (point->GetTypeId() != kTypeQDrainCU || m_string == nullptr) return;
  const int layer = point->GetLayer();
  if (m_string->GetType(layer) == 5)
    m_string->SetTotalDischarge(static_cast<CUQDrain_c*>(point)->m_totalDischarge, layer);
}

// The point is not deleted: ownership passes to the caller, or stays where it was when the answer
// is false.
bool CurviElement_c::DetachDataPoint(CU_c* point) {
  for (int i = 0; i < m_dataPoints.Count(); ++i) {
    if (m_dataPoints[i] != point) continue;
    m_dataPoints.RemoveAt(i);
    point->SetElement(nullptr);
    m_modified = 1;
    MarkModelDrawingChanged();
    return true;
  }
  return false;
}

// Stores the fraction of the element's length, so a point 2.5 along a length of 10 gets 0.25.
void CurviElement_c::UpdateRelativePosition(CU_c* point) {
  point->SetRelativePosition(ArcLengthTo(point->GetPosition(), kArcStep) /
                             ArcLengthTo(m_end, kArcStep));
}

// Puts the points back at their stored fractions after the geometry changed: 0.25 of a new length
// of 12 is 3 from the start. The fractions are not recomputed, so repeated changes add up no
// rounding.
void CurviElement_c::RepositionDataPoints() {
  m_modified = 1;
  MarkModelDrawingChanged();
  if (m_dataPoints.Count() == 0) return;
  m_length = ArcLengthTo(m_end, kArcStep);
  for (int i = 0; i < m_dataPoints.Count(); ++i) {
    CU_c* point = m_dataPoints[i];
    // Reset for every point, because PointAtDistance moves it on.
    double parameter = -1.0;
    point->SetPosition(PointAtDistance(parameter, point->GetRelativePosition() * m_length,
                                       kArcStep));
  }
}

void CurviElement_c::SortDataPoints() {
  std::vector<CU_c*> points;
  for (int i = 0; i < m_dataPoints.Count(); ++i) points.push_back(m_dataPoints[i]);
  // The stable sort keeps points at equal positions in their existing order.
  std::stable_sort(points.begin(), points.end(), [](CU_c* a, CU_c* b) {
    return a->GetRelativePosition() < b->GetRelativePosition();
  });
  for (std::size_t i = 0; i < points.size(); ++i) m_dataPoints[static_cast<int>(i)] = points[i];
}

}  // namespace aem
