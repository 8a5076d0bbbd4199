// Curvilinear elements: moving nodes and tip while the element stays a valid curve.
//
// Straightening rule: with d the tip's distance from the chord line before a node moves and l
// its distance from the new chord line, the element is made exactly straight when l < 0.44 x
// (d below W * 1e-5) or l < 0.4 x (otherwise), unless l is exactly 0.
#include <cmath>
#include <numbers>

#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviString.h"

namespace aem {

namespace {

using P = std::complex<double>;

double coincidence() { return CurviViewScale() * 1e-5; }

// Distance of p from the line a-b.
double lineDistance(const P& p, const P& a, const P& b) {
  P q = p;
  Geometry_c::ProjectOntoLine(q, a, b);
  return std::abs(p - q);
}

bool straightens(double before, double after, double x) {
  if (after == 0.0) return false;
  return before < coincidence() ? after < 0.44 * x : after < 0.4 * x;
}

bool isAlong(int sector) { return sector == 1 || sector == 2 || sector == 5 || sector == 6; }

}  // namespace

// p goes onto the line tip-other when the node at p would leave the tip within the rule.
void CurviElement_c::MoveNodeStraightening(bool atStart, P& p, double x) {
  const P& other = atStart ? m_end : m_start;
  const double before = lineDistance(m_tip, m_start, m_end);
  if (straightens(before, lineDistance(m_tip, p, other), x)) ProjectOntoLine(p, m_tip, other);
}

int CurviElement_c::CanSetNode(bool atStart, P& p, double x) {
  const P& other = atStart ? m_end : m_start;
  if (Element_c::IsWithinDistance(p, other, coincidence()) != 0) return 0;
  MoveNodeStraightening(atStart, p, x);
  P& node = atStart ? m_start : m_end;
  const P saved = node;
  node = p;
  const int valid = IsValidArc(x) ? 1 : 0;
  node = saved;
  return valid;
}

int CurviElement_c::CanSetStart(P& p, double x) {
  if (m_pointsPlaced != 3) return 0;
  return CanSetNode(true, p, x);
}

int CurviElement_c::CanSetEnd(P& p, double x) {
  if (m_pointsPlaced < 2) return 0;
  const int placed = m_pointsPlaced;
  m_pointsPlaced = 3;
  const int valid = CanSetNode(false, p, x);
  m_pointsPlaced = placed;
  return valid;
}

void CurviElement_c::TryMoveStart(P& p, double x) {
  MoveNodeStraightening(true, p, x);
  m_start = p;
  if (m_pointsPlaced != 3) return;
  SnapTipToChord();
  ComputeArc();
}

void CurviElement_c::TryMoveEnd(P& p, double x) {
  MoveNodeStraightening(false, p, x);
  m_end = p;
  if (m_pointsPlaced < 2) return;
  m_pointsPlaced = 3;
  m_drawable = 1;
  SnapTipToChord();
  ComputeArc();
}

void CurviElement_c::SetGeometry(const P& s, const P& t, const P& e, double) {
  m_pointsPlaced = 3;
  m_drawable = 1;
  m_start = s;
  m_tip = t;
  m_end = e;
  SnapTipToChord();
  ComputeArc();
}

int CurviElement_c::TestGeometry(const P& s, const P& t, const P& e, double x) {
  const P saved[3] = {m_start, m_tip, m_end};
  m_pointsPlaced = 3;
  m_start = s;
  m_tip = t;
  m_end = e;
  const int valid = IsValidArc(x) ? 1 : 0;
  m_start = saved[0];
  m_tip = saved[1];
  m_end = saved[2];
  return valid;
}

void CurviElement_c::Reverse() {
  std::swap(m_start, m_end);
  SnapTipToChord();
  ComputeArc();
}

int CurviElement_c::MoveSharedNode(CurviElement_c* next, P& p, double x) {
  P a = p;
  P b = p;
  for (int pass = 0; pass < 20; ++pass) {
    if (next->CanSetStart(a, x) == 0 || CanSetEnd(b, x) == 0) continue;
    if (a == p && b == p) return 1;
    p = b != p ? b : a;
    a = p;
    b = p;
  }
  return 0;
}

bool CurviElement_c::MoveNodeAlong(bool atStart, const P& a, P b, const P& r, bool keepOnLine) {
  P& node = atStart ? m_start : m_end;
  const P& other = atStart ? m_end : m_start;
  if (isAlong(COREcudirection(node, m_tip, a, b))) {
    if (keepOnLine) ProjectOntoLine(b, m_tip, r);
    node = b;
    return true;
  }
  // Across: the tangent at the moved node keeps its direction, the other stays on its line.
  const P oldNode = node;
  const P c = COREcxtolocal(b, oldNode, m_tip);
  const P q = COREcxfromlocal(P(1.0, c.imag()), oldNode, m_tip);
  P tip;
  if (IntersectLines(other, m_tip, b, q, tip) == 0) return false;
  node = b;
  m_tip = tip;
  return true;
}

void CurviElement_c::MoveStartAlong(const P& a, const P& b, const P& r, bool keepOnLine,
                                    double) {
  MoveNodeAlong(true, a, b, r, keepOnLine);
  m_pointsPlaced = 3;
  SnapTipToChord();
  ComputeArc();
}

void CurviElement_c::MoveEndAlong(const P& a, const P& b, const P& r, bool keepOnLine, double) {
  if (!MoveNodeAlong(false, a, b, r, keepOnLine)) return;
  m_pointsPlaced = 3;
  SnapTipToChord();
  ComputeArc();
}

int CurviElement_c::TestMoveAlong(bool atStart, const P& a, const P& b, const P& r,
                                  bool keepOnLine, double x) {
  const P& node = atStart ? m_start : m_end;
  if (keepOnLine && isAlong(COREcudirection(node, m_tip, a, b))) {
    // b must project well inside the segment tip-r.
    const P Z = COREcxtolocal(b, m_tip, r);
    const double m = 0.6 * x / std::abs(m_tip - r);
    if (Z.real() < m - 1.0 || Z.real() > 1.0 - m) return 0;
  }
  const P saved[3] = {m_start, m_tip, m_end};
  const int placed = m_pointsPlaced;
  int valid = 0;
  if (MoveNodeAlong(atStart, a, b, r, keepOnLine)) {
    m_pointsPlaced = 3;
    SnapTipToChord();
    valid = IsValidArc(x) ? 1 : 0;
  }
  m_start = saved[0];
  m_tip = saved[1];
  m_end = saved[2];
  m_pointsPlaced = placed;
  return valid;
}

int CurviElement_c::TestMoveStartAlong(const P& a, const P& b, const P& r, bool keepOnLine,
                                       double x) {
  return TestMoveAlong(true, a, b, r, keepOnLine, x);
}

int CurviElement_c::TestMoveEndAlong(const P& a, const P& b, const P& r, bool keepOnLine,
                                     double x) {
  return TestMoveAlong(false, a, b, r, keepOnLine, x);
}

void CurviElement_c::ContinueRubberPoint(P& p, const P& q, double x) {
  if (m_pointsPlaced != 2) return;
  P projection;
  if (CORElfcupastend(p, q, m_start, projection) != 0) {
    p = projection;
    return;
  }
  p = COREcxfromlocal(P(1.0 + 2.0 * x / std::abs(m_start - q), 0.0), q, m_start);
}

CurviElement_c::P CurviElement_c::TipFromCursor(const P& p) {
  const P Z = COREcxtolocal(p, m_start, m_end);
  const double u = Z.real();
  const double v = Z.imag();
  const double t1 = std::atan(2.0 * v / ((u + 1.0) * (u + 1.0) + v * v));
  const double t2 = std::numbers::pi - std::atan(2.0 * v / ((u - 1.0) * (u - 1.0) + v * v));
  const P A = COREcxfromlocal(std::polar(1.0, t1) - 1.0, m_start, m_end);
  const P B = COREcxfromlocal(std::polar(1.0, t2) + 1.0, m_start, m_end);
  P tip(0.0, 0.0);
  if (IntersectLines(m_start, A, m_end, B, tip) == 0) return P(0.0, 0.0);
  return tip;
}

namespace {

// One pass's fit of a node kept on the line from its neighbour's point n through the tip; when
// n lies close to the line node-r, the node goes onto the line n-r instead and the tip onto the
// line node-n. True when the node or the tip moved.
bool fitNode(P& node, P& tip, const P& saved, const P& n, const P& r, double tolerance) {
  const P before[2] = {node, tip};
  Geometry_c::ProjectOntoLine(node, n, tip);
  const double off = lineDistance(n, node, r);
  if (off > coincidence() && off < tolerance) {
    node = saved;
    Geometry_c::ProjectOntoLine(node, n, r);
    Geometry_c::ProjectOntoLine(tip, node, n);
  }
  return node != before[0] || tip != before[1];
}

}  // namespace

int CurviElement_c::FitTip(const P& c, const P& a, const P& b, bool fixStart, P& s, P& t, P& e,
                           const P& d, bool fixEnd, const P& f, double x) {
  if (m_pointsPlaced != 3) return 0;
  const double w = coincidence();
  const P saved[3] = {m_start, m_tip, m_end};
  const double ts = fixStart && lineDistance(b, m_start, a) <= w ? 0.44 * x : 0.4 * x;
  const double te = fixEnd && lineDistance(d, m_end, f) <= w ? 0.44 * x : 0.4 * x;
  const bool straight = lineDistance(m_tip, m_start, m_end) <= w;
  m_tip = TipFromCursor(c);
  bool madeStraight = false;
  bool again = false;
  for (int pass = 0;; ++pass) {
    bool changed = false;
    const double chord = lineDistance(m_tip, m_start, m_end);
    if (chord > w && chord < (straight ? 0.48 * x : 0.4 * x)) {
      ProjectOntoLine(m_tip, m_start, m_end);
      madeStraight = true;
      changed = true;
    }
    if (fixStart && fitNode(m_start, m_tip, saved[0], b, a, ts)) changed = true;
    if (fixEnd && fitNode(m_end, m_tip, saved[2], d, f, te)) changed = true;
    if (!changed && !madeStraight && !again && std::abs(m_tip - c) > 0.3 * x) {
      m_tip = TipFromCursor(c);
      again = true;
      changed = true;
    }
    if (pass >= 4) {
      if (fixStart) ProjectOntoLine(m_start, b, m_tip);
      if (fixEnd) ProjectOntoLine(m_end, d, m_tip);
      break;
    }
    if (!changed) break;
  }
  const int valid = IsValidArc(x) ? 1 : 0;
  if (valid != 0) {
    s = m_start;
    t = m_tip;
    e = m_end;
  }
  m_start = saved[0];
  m_tip = saved[1];
  m_end = saved[2];
  return valid;
}

}  // namespace aem
