/*
 * Keeps an object's text key both as characters and as integer codes, draws lines and markers, and
 * does the plane geometry of lines. Shapes are built from moveTo and lineTo on the application's
 * canvas, so the pen position carries from one call to the next and the order of calls matters.
 * Marker sizes in pixels become world lengths through unitsPerPixel. Only the styled line and the
 * projection go through core routines; intersections are computed here from slopes and intercepts.
 */
#include "gui/store/Geometry.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/util/FloatCompare.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/util/TextUtil.h"

namespace aem {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBlank = 32;

GraphicsWindow* canvas() { return app().graphics; }
// Without a canvas the scale falls back to 1, so the size arithmetic still works while moveTo and
// lineTo do nothing.
double unitsPerPixel() { return canvas() != nullptr ? canvas()->GetUnitsPerPixel() : 1.0; }

void moveTo(const std::complex<double>& p) {
  if (canvas() != nullptr) canvas()->MoveTo(p);
}
void lineTo(const std::complex<double>& p) {
  if (canvas() != nullptr) canvas()->LineTo(p);
}
// The angle is in radians, anticlockwise from the positive real axis.
std::complex<double> onCircle(const std::complex<double>& c, double r, double angle) {
  return c + r * std::complex<double>(std::cos(angle), std::sin(angle));
}
// Strokes from the centre to each offset.
template <std::size_t N>
void strokes(const std::complex<double>& c, const std::complex<double> (&offsets)[N]) {
  for (const auto& d : offsets) {
    moveTo(c);
    lineTo(c + d);
  }
}
// Segments of a circle of radius r for a pen of u units per pixel: one per 2 pixels of arc.
int segmentsFor(double r) { return static_cast<int>(r * 2.0 * kPi / (2.0 * unitsPerPixel())); }

}  // namespace

Geometry_c::Geometry_c() {
  // A new object has an empty m_key but a key length of 32, so its codes read as 32 blanks.
  for (std::int32_t& code : m_keyCodes) code = kBlank;
}

void Geometry_c::SetKey(const char* text) {
  std::string key(text != nullptr ? text : "");
  ToUpperString(key);
  // Cut before the comparison, so a longer text that agrees in its first 32 characters counts as
  // unchanged. The cut also leaves room for the terminator in the 33 characters of m_key.
  if (key.size() > static_cast<std::size_t>(kKeyLength)) key.resize(kKeyLength);
  if (key == m_key) return;
  std::memcpy(m_key, key.c_str(), key.size() + 1);
  m_keyLength = static_cast<std::int32_t>(key.size());
  // The cast keeps codes of characters above 127 positive where char is signed.
  for (int i = 0; i < m_keyLength; ++i) m_keyCodes[i] = static_cast<unsigned char>(m_key[i]);
  if (key != "AREL") m_modified = 1;
}

void Geometry_c::SetKeyFromCodes(const int* codes, int n) {
  m_keyLength = n < kKeyLength ? n : kKeyLength;
  if (n <= 0) return;
  const int len = m_keyLength;
  bool same = true;
  for (int i = 0; i < len && same; ++i) same = codes[i] == m_keyCodes[i];
  if (same) return;
  for (int i = 0; i < len; ++i) m_key[i] = static_cast<char>(codes[i]);
  m_key[len] = '\0';
  ToUpperChars(m_key);
  // Read back from m_key after the upper-casing, so that the codes and the text agree.
  for (int i = 0; i < len; ++i) m_keyCodes[i] = static_cast<unsigned char>(m_key[i]);
  if (std::strcmp(m_key, "AREL") != 0) m_modified = 1;
}

void Geometry_c::DrawLine(const std::complex<double>& p, const std::complex<double>& q) {
  moveTo(p);
  lineTo(q);
}

void Geometry_c::DrawStyledLine(const std::complex<double>& p, const std::complex<double>& q,
                                int style) {
  // The core's line style shows nothing while it runs, and it may not be entered then.
  const bool styled = coreGate().Call(GateUse::Model, [&] {
    COREplsetmarkersize(style);
    COREplmovedraw(p, 0);
    COREplmovedraw(q, 1);
  });
  // The gate reports whether the block ran; if it did not, nothing has been drawn yet and the
  // plain line takes its place.
  if (!styled) DrawLine(p, q);
}

void Geometry_c::DrawCircleWithSegments(const std::complex<double>& c, double r, int n) {
  if (AreDoublesNearlyEqual(r, 0.0)) return;
  // Fewer than three segments enclose no area, so tiny circles, for which segmentsFor may give 0,
  // become triangles.
  const int steps = n < 3 ? 3 : n;
  const double step = 2.0 * kPi / steps;
  moveTo(onCircle(c, r, 0.0));
  // Counted, so that rounding never adds a sliver before the closing segment.
  for (int k = 1; k < steps; ++k) lineTo(onCircle(c, r, k * step));
  lineTo(onCircle(c, r, 2.0 * kPi));
}

void Geometry_c::DrawCircle(const std::complex<double>& c, double r) {
  // A radius of 10 pixels gives 10 * 2 pi / 2 = 31.4, hence 31 segments at any zoom.
  DrawCircleWithSegments(c, r, segmentsFor(r));
}

void Geometry_c::DrawCircleMarker(const std::complex<double>& c, int size) {
  DrawCircle(c, unitsPerPixel() * size * 0.5);
}

void Geometry_c::DrawNodeCircle(const std::complex<double>& c) { DrawCircleMarker(c, 6); }

void Geometry_c::DrawDiskMarker(const std::complex<double>& c, int size) {
  const double u = unitsPerPixel();
  const double r = u * size * 0.5;
  if (AreDoublesNearlyEqual(r, 0.0) || canvas() == nullptr) return;
  const int width = canvas()->GetPenWidth();
  canvas()->SetPenWidth(4);
  // The scale cancels out, leaving size * pi / 4 rounded: size 6 gives k = 5, n = 10, and five
  // diameters 36 degrees apart. At least two diameters are drawn.
  const int k = static_cast<int>(std::lround(r * kPi / (2.0 * u)));
  const int n = 2 * k > 4 ? 2 * k : 4;
  const double m = 2.0 * kPi / n;
  // n/2 diameters spread over a half turn.
  for (int i = 0; i < n / 2; ++i) {
    moveTo(onCircle(c, r, i * m));
    lineTo(onCircle(c, r, i * m + kPi));
  }
  // The pen width belongs to the shared canvas, so the caller's value is put back.
  canvas()->SetPenWidth(width);
}

void Geometry_c::DrawPlusMarker(const std::complex<double>& c, int size) {
  const double h = unitsPerPixel() * size * 0.5;
  const std::complex<double> arms[] = {{h, 0}, {-h, 0}, {0, h}, {0, -h}};
  strokes(c, arms);
}

void Geometry_c::DrawStarMarker(const std::complex<double>& c, int size) {
  const double h = unitsPerPixel() * size * 0.5;
  const std::complex<double> arms[] = {{h, 0},   {h, h},   {0, h},  {-h, h},
                                       {-h, 0}, {-h, -h}, {0, -h}, {h, -h}};
  strokes(c, arms);
}

void Geometry_c::DrawSquare(const std::complex<double>& c, double s) {
  moveTo(c + std::complex<double>(s, s));
  lineTo(c + std::complex<double>(-s, s));
  lineTo(c + std::complex<double>(-s, -s));
  lineTo(c + std::complex<double>(s, -s));
  lineTo(c + std::complex<double>(s, s));
}

void Geometry_c::DrawSquareMarker(const std::complex<double>& c, int size) {
  DrawSquare(c, unitsPerPixel() * size * 0.5);
}

void Geometry_c::DrawFilledSquareMarker(const std::complex<double>& c, int size) {
  const double u = unitsPerPixel();
  // Nested outlines half a pixel apart fill the square: size 4 draws half-sides of 2, 1.5, 1 and
  // 0.5 pixels. The quarter-pixel limit ends the loop before a square of no extent, even with
  // rounding.
  for (double s = u * size * 0.5; s > u * 0.25; s -= u * 0.5) DrawSquare(c, s);
}

void Geometry_c::DrawTriangleMarker(const std::complex<double>& c, int size) {
  const double h = unitsPerPixel() * size * 0.5;
  // The corners lie at 90, 210 and -30 degrees on a circle of radius h, so the triangle points up
  // and size is that circle's diameter.
  moveTo(onCircle(c, h, kPi / 2.0));
  lineTo(onCircle(c, h, 7.0 * kPi / 6.0));
  lineTo(onCircle(c, h, -kPi / 6.0));
  lineTo(onCircle(c, h, kPi / 2.0));
}

void Geometry_c::DrawCrosshairMarker(const std::complex<double>& c, int size) {
  const double u = unitsPerPixel();
  const double h = u * size * 0.5;
  DrawCircle(c, h);
  // For size 4 the circle has a radius of 2 pixels, the square a half-side of 3.5, and the arms
  // run from 2 to 10 pixels from the centre.
  DrawSquare(c, u * (2.0 * size - 1.0) * 0.5);
  for (const std::complex<double> d : {std::complex<double>(1, 0), std::complex<double>(-1, 0),
                                       std::complex<double>(0, 1), std::complex<double>(0, -1)})
    DrawLine(c + h * d, c + 5.0 * h * d);
}

void Geometry_c::DrawMarkerBySymbol(const std::complex<double>& p, int size, char symbol) {
  // The markers halve their size again: size 10 passes 5, and a plus then reaches 2.5 pixels from
  // its centre. The circle ignores size and is always 5 pixels across.
  const int half = size / 2;
  switch (symbol) {
    case 'O':
    case 'o': DrawCircleMarker(p, 5); break;
    case '#': DrawSquareMarker(p, half); break;
    case '*':
    case 'x': DrawStarMarker(p, half); break;
    case '+': DrawPlusMarker(p, half); break;
    case 'Q': DrawFilledSquareMarker(p, half); break;
    case 'T': DrawTriangleMarker(p, half); break;
    default: break;
  }
}

namespace {
// Slope and intercept of a non-vertical line.
struct Line {
  bool vertical, horizontal;
  double x, s, t;
};
Line lineOf(const std::complex<double>& a, const std::complex<double>& b) {
  const double dx = b.real() - a.real();
  const double dy = b.imag() - a.imag();
  // Vertical and horizontal are exact tests. A vertical line is described by x alone; its s and t
  // stay 0 and must not be used.
  Line l{dx == 0.0, dy == 0.0, a.real(), 0.0, 0.0};
  if (!l.vertical) {
    l.s = dy / dx;
    l.t = a.imag() - a.real() * l.s;
  }
  return l;
}
// The intersection of two lines that are neither both vertical, both horizontal nor parallel.
bool meet(const Line& p, const Line& q, std::complex<double>& point) {
  if ((p.vertical && q.vertical) || (p.horizontal && q.horizontal)) return false;
  if (!p.vertical && !q.vertical) {
    if (p.s == q.s) return false;
    // Equates the two line equations: y = x and y = -x + 4 give x = (4 - 0) / (1 + 1) = 2, then y
    // = 2.
    const double x = (q.t - p.t) / (p.s - q.s);
    point = {x, x * q.s + q.t};
  } else if (q.vertical) {
    point = {q.x, p.t + q.x * p.s};
  } else {
    point = {p.x, p.x * q.s + q.t};
  }
  return true;
}
bool strictlyBetween(double v, double a, double b) {
  return v > std::min(a, b) && v < std::max(a, b);
}
}  // namespace

int Geometry_c::IntersectLines(const std::complex<double>& p1, const std::complex<double>& p2,
                               const std::complex<double>& q1, const std::complex<double>& q2,
                               std::complex<double>& point) {
  return meet(lineOf(p1, p2), lineOf(q1, q2), point) ? 1 : 0;
}

int Geometry_c::SegmentsCross(const std::complex<double>& a1, const std::complex<double>& a2,
                              const std::complex<double>& b1, const std::complex<double>& b2,
                              std::complex<double>& point) {
  const auto apart = [](double a1v, double a2v, double b1v, double b2v) {
    // Compares the extents along one axis; the equality also rejects boxes that merely touch.
    return std::max(a1v, a2v) <= std::min(b1v, b2v) || std::max(b1v, b2v) <= std::min(a1v, a2v);
  };
  if (apart(a1.real(), a2.real(), b1.real(), b2.real()) ||
      apart(a1.imag(), a2.imag(), b1.imag(), b2.imag()))
    return 0;
  const Line a = lineOf(a1, a2);
  const Line b = lineOf(b1, b2);
  // A local result, so the caller's point stays unchanged unless the segments cross.
  std::complex<double> p;
  if (!meet(a, b, p)) return 0;
  // A crossing at an end point does not count.
  if (!a.vertical && !strictlyBetween(p.real(), a1.real(), a2.real())) return 0;
  // A vertical segment has no width in x and a horizontal one no height in y, so a strict test on
  // that axis would always fail; it is skipped and the other axis decides.
  if (!b.vertical && !strictlyBetween(p.real(), b1.real(), b2.real())) return 0;
  if (!a.horizontal && !strictlyBetween(p.imag(), a1.imag(), a2.imag())) return 0;
  if (!b.horizontal && !strictlyBetween(p.imag(), b1.imag(), b2.imag())) return 0;
  point = p;
  return 1;
}

void Geometry_c::ProjectOntoLine(std::complex<double>& point, const std::complex<double>& a,
                                 const std::complex<double>& b) {
  // Coincident points give the line no direction, so this case must be settled before the change
  // to local coordinates.
  if (std::abs(a - b) == 0.0) {
    point = a;
    return;
  }
  std::complex<double> local = COREcxtolocal(point, a, b);
  // In local coordinates the line is the real axis, so dropping the imaginary part gives the foot
  // of the perpendicular.
  local.imag(0.0);
  point = COREcxfromlocal(local, a, b);
}

}  // namespace aem
