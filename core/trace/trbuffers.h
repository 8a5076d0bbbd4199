// Tracing element buffers: TRFILL copies every element that can stop, deflect or slow a
// pathline into three flat single-precision buffers (point, line and curvilinear elements; the
// strings' chord ends in double precision, where the strings lie), which the finders, moves and
// velocity of the tracer read. Entries are numbered from 1.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

inline constexpr int TRMAXPOINT = 2000;
inline constexpr int TRMAXLINE = 2000;
inline constexpr int TRMAXCURVE = 900;

// Tracing codes of line elements and kinds of curvilinear elements.
inline constexpr int TRSINK = 1;      // passes only where the flow crosses it on both sides
inline constexpr int TRPASS = 2;      // passable, elevation rescaled
inline constexpr int TRWALL = 3;      // passable like 2
inline constexpr int TRCRACK = 4;     // ends the pathline
inline constexpr int TRDRAIN = 5;     // ends the pathline

struct TrBuffers {
  // Point elements (wells).
  std::int32_t NPT;
  float PTX[TRMAXPOINT + 1];
  float PTY[TRMAXPOINT + 1];
  float PTZ[TRMAXPOINT + 1];  // top of the well's layer at the centre
  std::int32_t PTTYP[TRMAXPOINT + 1];
  std::int32_t PTLAY[TRMAXPOINT + 1];
  float PTRAD[TRMAXPOINT + 1];
  // Line elements (line-sinks, double-root elements, sides of aquifer polygons).
  std::int32_t NLN;
  float LNX1[TRMAXLINE + 1];
  float LNY1[TRMAXLINE + 1];
  float LNX2[TRMAXLINE + 1];
  float LNY2[TRMAXLINE + 1];
  float LNZ[TRMAXLINE + 1];
  std::int32_t LNTYP[TRMAXLINE + 1];
  std::int32_t LNLAY[TRMAXLINE + 1];
  float LNLEN[TRMAXLINE + 1];
  float LNARG[TRMAXLINE + 1];
  float LNWIDTH[TRMAXLINE + 1];
  float LNPORO[TRMAXLINE + 1];
  // Curvilinear elements.
  std::int32_t NCU;
  double CUX1[TRMAXCURVE + 1];  // chord ends as the string's nodes lie (double precision)
  double CUY1[TRMAXCURVE + 1];
  double CUX2[TRMAXCURVE + 1];
  double CUY2[TRMAXCURVE + 1];
  std::int32_t CUTYP[TRMAXCURVE + 1];
  std::int32_t CULAY[TRMAXCURVE + 1];
  float CUBIGG[TRMAXCURVE + 1][2];  // complex bend coefficient (re, im)
  float CUMAXY[TRMAXCURVE + 1];
  std::int32_t CUETYP[TRMAXCURVE + 1];  // 1 straight, 2 bent
  float CULEN[TRMAXCURVE + 1];
  float CUARG[TRMAXCURVE + 1];
  float CUSLOPE1[TRMAXCURVE + 1];
  float CUSLOPE2[TRMAXCURVE + 1];
  float CUWIDTH[TRMAXCURVE + 1][3];  // start, middle, end
  float CUPORO[TRMAXCURVE + 1][3];
};
// Written by TRFILL; read by the tracer's finders, moves and velocity and the trace check.
extern TrBuffers TRBUFFERS;

// Fills the three buffers: ierr 0 after a fill; 1 when a family exceeds a buffer (buffers left as
// they were) or a fill produced another count than its lists hold (error line).
void TRFILL(int& ierr);
// Counts over exactly the lists the fill steps walk.
int TRNDROOTS();
int TRNAQSIDES();
int TRCOUNTCURVES();
int trCountWells();

// Queries; an element is in the point's layer when AQFINDLAYER of the point equals its LAY.
LOGICAL TRPOINTDIST(int i, float x, float y, float z, float& d);
LOGICAL TRFINDPOINT(float x, float y, float z, int& i, float r);
float TRLINEPORO(int i);

// Raised by every TRFILL: the finders' caches compare it with the value of their last call.
std::uint32_t trFillGeneration();

}  // namespace core
