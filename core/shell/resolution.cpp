/*
 * Works out how finely single precision holds coordinates at a place and writes a three-line
 * notice when a feature is too small for it. noticeShortSide tests an outline and hands a failing
 * side to resolutionNotice, which asks coordSpacing for the step there. Both share g_noticed,
 * which silences repeats of a kind until resetResolutionNotices zeroes it.
 */
#include "core/shell/resolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/shell/lines.h"

namespace core {

namespace {

// Largest spacing noticed so far for each kind.
std::array<double, kResCount> g_noticed{};

std::string num(double v, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// A round origin near the value: whole ten-thousands towards zero (whole units below 1e4).
double roundOrigin(double v) {
  // For example, 523456 gives 520000, -523456 gives -520000 and 9999.7 gives 9999.
  const double unit = std::fabs(v) >= 1e4 ? 1e4 : 1.0;
  return std::trunc(v / unit) * unit;
}

}  // namespace

double coordSpacing(double x, double y) {
  const float place = static_cast<float>(std::max(std::fabs(x), std::fabs(y)));
  // With an infinite spacing, a side of any finite length counts as too short.
  if (!std::isfinite(place)) return std::numeric_limits<double>::infinity();
  if (place == 0.0f) return std::numeric_limits<float>::denorm_min();
  return static_cast<double>(std::nextafter(place, std::numeric_limits<float>::infinity()) -
                             place);
}

std::string resolutionLine(double x, double y) {
  return "   COORDINATES NEAR (" + num(x, 10) + ", " + num(y, 10) + ") ARE HELD TO " +
         num(coordSpacing(x, y), 3);
}

std::string remedyLine(double x, double y) {
  return "   USE LOCAL COORDINATES: SUBTRACT AN ORIGIN SUCH AS (" + num(roundOrigin(x), 10) + ", " +
         num(roundOrigin(y), 10) + ")";
}

void resolutionNotice(int kind, std::string_view heading, double x, double y) {
  if (kind < 0 || kind >= kResCount) return;
  const double spacing = coordSpacing(x, y);
  // A kind starts at 0 and spacings are positive, so its first notice passes; later ones need a
  // coarser place.
  if (spacing <= g_noticed[static_cast<std::size_t>(kind)]) return;
  g_noticed[static_cast<std::size_t>(kind)] = spacing;
  writeLines(3, {heading, resolutionLine(x, y), remedyLine(x, y)});
}

void resetResolutionNotices() { g_noticed = {}; }

void noticeShortSide(int kind, std::string_view feature, const std::complex<double>* corners,
                     int n) {
  for (int k = 0; k < n; ++k) {
    const std::complex<double> a = corners[k];
    const std::complex<double> b = corners[(k + 1) % n];
    const double length = std::abs(b - a);
    // The end farther from zero has the coarser spacing; its sign is kept for the printed place. x
    // and y may come from different ends.
    const double x = std::fabs(a.real()) > std::fabs(b.real()) ? a.real() : b.real();
    const double y = std::fabs(a.imag()) > std::fabs(b.imag()) ? a.imag() : b.imag();
    // Near 5e5 the spacing is 0.03125, so a side under 3.125 is reported.
    if (length >= kSideSpacings * coordSpacing(x, y)) continue;
    resolutionNotice(kind,
                     "+++" + std::string(feature) + " SIDE OF " + num(length, 4) +
                         " BELOW " + num(kSideSpacings, 3) +
                         " TIMES WHAT COORDINATES HOLD THERE+++",
                     x, y);
    return;
  }
}

}  // namespace core
