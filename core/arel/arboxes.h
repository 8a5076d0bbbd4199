// Area elements in superblock mode. The unit potential of an element is split into four side
// terms and an area term (plus x'^2/2 inside, never expanded):
//   T_h = (-i/2pi) [P_h(Z) log((Z - 1)/(Z + 1)) + Q_h(Z)],  Z = (2z - za - zb)/(zb - za),
//   T_5 = (A/2pi) [log(z - z1) - log(z2 - z1)],
// P_h the boundary function -x'^2/2 - i A(z') along side h, x' measured in the frame of side 1
// about the control point (the frame of the interior term). ARBOXES puts the terms far from a
// box into its series and lists the elements with near terms; AROMEGASB and ARDISCHSB give a
// listed element's value by its own functions less its terms in the series, the offsets from a
// point single precision does not hold formed in double precision.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

#include "core/arel/arel.h"
#include "core/elements/superblock.h"
#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int ARMAXSIDESER = 9;   // side-series terms kept (index 0 unused)
inline constexpr int ARMAXBOXNEAR = 10;  // near entries of a real box over all layers

// One entry of a slot's near list.
struct ArNearEntry {
  std::int32_t ARNEAR;         // sign * element
  std::int32_t ARNEARNT;       // number of near terms
  std::int32_t ARNEARTERM[6];  // [1..ARNEARNT]: 1-4 sides, 5 the area term
  LOGICAL ARNEARCUT;           // a box edge crosses the element, or the element is in the box
  LOGICAL ARNEARIN;            // the box lies inside the element (real boxes)
};

struct ArSbData {
  float ARSBFAR = 1.0f;
  std::int32_t ARNSIDESER = ARMAXSIDESER;
  std::complex<float> ARSIDEPQ[MAXAREL + 1][5][6] = {};  // [e][h][1..5] p0 p1 p2 2p2 2p1
  std::complex<float> ARSIDESER[MAXAREL + 1][5][ARMAXSIDESER] = {};  // [e][h][k], 1/Z^k
  float ARRIN[MAXAREL + 1] = {};
  float ARROUT[MAXAREL + 1] = {};
  std::int32_t ARSIGN[MAXAREL + 1] = {};
  std::int32_t ARNTOT[MAXSBSLOTS + 1] = {};
  std::int32_t ARNNEAR[MAXSBSLOTS + 1][MAXSBLAYERS + 1] = {};
  ArNearEntry ARBOXNEAR[MAXSBBOXES + 1][ARMAXBOXNEAR + 1] = {};  // real boxes
  ArNearEntry ARFARNEAR[MAXAREL + 1] = {};                       // the far slot
};
// Written by ARBOXES, ARBOXPREP, AREA ELEMENT and the files; read by the superblock sums and check.
extern ArSbData ARSBDATA;

// Near entry i (1-based) of slot b; nullptr outside the slot's capacity.
ArNearEntry* arNearEntry(int box, int i);
// Capacity of slot b's near list: 10 for a box, 3000 for the far slot.
int arNearCapacity(int box);

void ARBOXPREP();
void ARBOXES(int LAYER, int IBOX, const cfloat& ZC, float R1, float R2, int NTERM,
             std::span<cdouble> TMP, std::span<cdouble> COEF, LOGICAL& ERROR);
// Series of term H of element E of unit strength about slot IBOX into TMP (box: N Taylor
// coefficients; far slot: log and constant coefficient, then N powers, as the span permits).
void ARBOXADD(int E, int H, int IBOX, const cfloat& ZC, float R1, float R2, std::span<cdouble> TMP,
              int N);

// Near parts of the family's potential and discharge at z in the layer, slot IBOX.
cfloat AROMEGASB(int IBOX, int LAYER, const cdouble& z);
cfloat ARDISCHSB(int IBOX, int LAYER, const cdouble& z);
// The same of the covered terms of the layer (core/elements/superblock.h) held by the boxes
// flagged in direct, summed directly; the interior term never enters (the points lie outside).
cfloat AROMEGACOV(int LAYER, const cdouble& z, std::span<const bool> direct);
cfloat ARDISCHCOV(int LAYER, const cdouble& z, std::span<const bool> direct);

// Unit-strength value of side h of element e by its closed form (the reference of the series).
cfloat arSideTerm(int e, int h, const cfloat& z);

}  // namespace core
