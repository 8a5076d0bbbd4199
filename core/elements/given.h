// Given flows: a uniform flow per layer, one area of rain on the top of layer 1 and up to 20
// circular ponds in layer 1 that extract water at a rate per unit area. Their strengths are
// prescribed, so the family is wholly given. Values and arithmetic are single precision, but
// for GVOMEGAD's uniform flow.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXGVLAYERS = 6;
inline constexpr int MAXPONDS = 20;
inline constexpr float GVDEGREE = 0.0174532924f;  // pi/180 as the module converts angles

struct GvData {
  // Rain.
  float RAINN;        // rate; 0 switches the rain off
  cfloat RAINZC;      // centre
  float RAINA2;       // A^2
  float RAINB2;       // B^2
  float RAINALPHA;    // direction of the A axis, radians
  float RAINCOS;      // cos and sin of RAINALPHA, kept with it
  float RAINSIN;
  // Uniform flow per layer (index 1..6).
  float UNIFANGLE[MAXGVLAYERS + 1];   // degrees as typed
  cfloat UNIFFACTOR[MAXGVLAYERS + 1]; // e^(-i angle)
  float UNIFQ0[MAXGVLAYERS + 1];      // discharge per unit width
  // Ponds (index 1..20).
  cfloat PONDZC[MAXPONDS + 1];
  float PONDR[MAXPONDS + 1];
  float PONDN[MAXPONDS + 1];          // extraction rate per unit area
  std::int32_t NPOND;

  GvData();  // as after GVRESET, all pond slots zero
  explicit constexpr GvData(ZeroStorage);  // the static table, the same contents as a constant
};
// Written by GIVEN, the GUI, the resets and the files; read by the given sums, layout and check.
extern constinit GvData GVDATA;

// Contributions at z in the layer.
void GVOMEGA(cfloat& omega, int layer, const cfloat& z);
// The potential from a point in double precision: ponds and rain from offsets formed in double
// precision, and the uniform flow, which grows with the distance from the origin (single
// precision holds it to 0.5 at 6e6), in double precision.
void GVOMEGAD(cdouble& omega, int layer, const cdouble& z);
// The size of the layer's uniform flow potential at z, |Q0| |z|, which single precision holds
// only to its spacing there (0.5 at some millions).
double GVUNIFSIZE(int layer, const cdouble& z);
void GVDISCH(cfloat& w, int layer, const cdouble& z);
// Vertical flux through the boundary; only boundary 1 of layer 1 carries any. The elevation is
// not read.
float GVLEAK(int layer, int boundary, const cdouble& z, float elevation);

// Draws the ponds as circles when the layer is 1 or lower.
void GVLAYOUT(int layer);
// No rain, no uniform flow, no ponds (pond centres and radii stay but no longer count).
void GVRESET();

// Setters used by the GIVEN module.
void GVSETUNIFORM(int layer, float q0, float angleDegrees);
void GVSETRAIN(float n, const cfloat& centre, float a, float b, float angleDegrees);
// Appends a pond; false when 20 are stored already.
bool GVADDPOND(const cfloat& centre, float radius, float rate);

// GUI getters. Pond i outside 1..20 answers zeros.
void GVGETPOND(int i, cdouble& centre, double& radius, double& rate);
int GVGETNPOND();
void GVGETUNIFORM(int layer, double& q0, double& angleDegrees);
void GVGETRAINAREA(double& n, cdouble& centre, double& a, double& b, double& angleDegrees);

}  // namespace core
