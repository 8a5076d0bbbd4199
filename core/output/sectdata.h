// The cross-section table shared by the SECTION module, the trace section and the section points
// block of pathline files: the section points, the section line and the curve tables.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

inline constexpr int MAXSECTPOINTS = 5000;  // section points (S, B, D)
inline constexpr int MAXSECTCURVE = MAXSECTPOINTS;  // points per layer of the curve tables
inline constexpr int MAXSECTLAYERS = 6;

struct SectData {
  std::int32_t N;       // number of section points
  std::int32_t NX, NY;  // two copies of N
  float VFAC;           // vertical factor
  float X1, Y1, X2, Y2; // section line in plan
  float L;              // its length
  float CX, CY;         // its unit direction
  LOGICAL LTRACESECT;   // the trace section is shown
  float S[MAXSECTPOINTS];  // position along the section
  float B[MAXSECTPOINTS];  // second value per point
  float D[MAXSECTPOINTS];  // distance along a traced path
  float V[MAXSECTLAYERS][MAXSECTCURVE];  // curve table, [layer - 1][point - 1]
  float W[MAXSECTLAYERS][MAXSECTCURVE];  // second curve table
};
// Written by SECTION, the trace section and the grid file; read by them, the tracer, AQSECTION.
extern constinit SectData SECTDATA;

// The counts, factor and line after the plot reset: N = NX = NY = 20, VFAC 1, the line from
// (-1, 0) to (1, 0). The table starts so.
constexpr void sectDefaults(SectData& s) {
  s.N = s.NX = s.NY = 20;
  s.VFAC = 1.0f;
  s.X1 = -1.0f;
  s.Y1 = 0.0f;
  s.X2 = 1.0f;
  s.Y2 = 0.0f;
  s.L = 2.0f;
  s.CX = 1.0f;
  s.CY = 0.0f;
}

}  // namespace core
