// What single-precision coordinates resolve where a model lies, and the notice written when a
// feature is smaller than that: the feature, the spacing of coordinates there and the remedy
// (local coordinates: a round origin subtracted from every coordinate).
//
// The spacing at a place is that of single-precision values at the largest of |x| and |y|:
// 9.8e-4 at 1e4, 7.8e-3 at 1e5, 3.1e-2 at 5e5, 0.5 at 6e6.
#pragma once

#include <complex>
#include <string>
#include <string_view>

namespace core {

// Spacing of single-precision coordinates at the point (x, y).
double coordSpacing(double x, double y);

// The lines that follow a refusal or notice of a feature too small for where it lies: the
// spacing there and a round origin to subtract.
std::string resolutionLine(double x, double y);
std::string remedyLine(double x, double y);

// Notice (class 3: the heading naming the feature and what it measures, then the two lines
// above) once for each kind of feature as long as the place's spacing does not grow: a model
// with many such features at one place is told once. `kind` tells the kinds apart (wells,
// polygon sides, ...).
void resolutionNotice(int kind, std::string_view heading, double x, double y);
enum ResolutionKind {
  kResWellRadius = 0,
  kResPolygonSide,
  kResArelSide,
  kResCount
};

// Every kind noticed afresh (a new model in the same process).
void resetResolutionNotices();

// Spacings a side must span for its ends to be held to 1 % of its length.
inline constexpr double kSideSpacings = 100.0;

// The notice above for the shortest side of a closed outline of n corners when it spans fewer
// than kSideSpacings spacings at its place; `feature` names it ("POLYGON", "AREA ELEMENT").
void noticeShortSide(int kind, std::string_view feature, const std::complex<double>* corners, int n);

}  // namespace core
