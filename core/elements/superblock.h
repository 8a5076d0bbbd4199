// Superblocks: a box window cut into at most 10 by 10 square boxes. For every layer and box the
// wells, line-sinks and area elements far from the box are carried by a power series about the
// box centre; the near ones are listed per box by their families and summed directly. Slot
// NBOX + 1, the infinity box, serves every point outside the window with a far-field series
// about the window centre.
//
// Series of slot b in layer l, n = NTERMS, c = SBCENTRE[b], a_k = SBCOEF[l][b][k - 1]:
//   box:          Omega = sum_{k=1..n} a_k zeta^(k-1),               zeta = (z - c)/SBRNEAR
//   infinity box: Omega = a_1 log(z - c) + sum_{k=2..n} a_k eta^(k-2), eta = SBRFAR/(z - c)
// Boxes are numbered row by row from the lower-left corner: column i, row j -> i + (j-1) NXBOX.
// Window, centres and radii are single precision; coefficients and series arithmetic double.
#pragma once

#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXSBCOLS = 10;                   // boxes in x and in y
inline constexpr int MAXSBBOXES = MAXSBCOLS * MAXSBCOLS;
inline constexpr int MAXSBSLOTS = MAXSBBOXES + 1;      // with the infinity box
inline constexpr int MAXSBTERMS = 50;
inline constexpr int MINSBTERMS = 2;                   // a log term and a constant
inline constexpr int MAXSBLAYERS = 6;
inline constexpr int SBWORKLEN = MAXSBTERMS + 1;

struct SbCom {
  LOGICAL SBON;
  float SBX1, SBY1, SBX2, SBY2;
  std::int32_t NBOX;
  float SBTOL;                    // < 0: fraction of the plot window diagonal (next grid)
  std::int32_t NXBOX, NYBOX;
  float SBSIDE, SBHALF;
  cfloat SBCENTRE[MAXSBSLOTS + 1];  // 1-based; slot NBOX + 1 the window centre
  float SBRNEAR;                  // radius of the circle through a box's corners
  float SBRFAR;                   // half the window diagonal
  float SBXC[MAXSBCOLS + 1];      // 1-based column centres
  float SBYC[MAXSBCOLS + 1];      // 1-based row centres
  LOGICAL SBDRAW;
  std::int32_t NTERMS;

  SbCom();  // the start-up contents
};
// Written by SUPERBLOCK, SBSETUP, SBMAKEGRID, resets and files; read by the sums, layout and check.
extern SbCom SBCOM;

// SBCOEF[l][b][k - 1]: layer 1..6, slot 1..101, term k = 1..50 (index 0 of layer and slot unused).
// The families' set-up routines get SBWORK and the column SBCOEF[l][b] as spans.
using SbSpan = std::span<cdouble>;
// Written by the families' set-up through SBSETUP and by the files; read by SBDISCH and SBOMEGA.
extern cdouble SBCOEF[MAXSBLAYERS + 1][MAXSBSLOTS + 1][MAXSBTERMS];
// Lent by SBSETUP to the families' set-up routines, which write and read it.
extern cdouble SBWORK[SBWORKLEN];

// Builds the series and near lists of every slot in every layer in use.
void SBSETUP();
// Series value of slot b in layer l at z, and its -dOmega/dz.
void SBOMEGA(cfloat& out, int box, int layer, const cfloat& z);
void SBDISCH(cfloat& out, int box, int layer, const cfloat& z);
// Box of z, or NBOX + 1 when z lies in no box.
int SBBOXOF(const cfloat& z);
LOGICAL LFSBON();
void SBSETOFF();
void SBSETSWITCH(LOGICAL on);
int SBGETNBOX();
int SBGETNBOX1();
// Far tests of a point element of radius F r and of a segment (factor F, length L).
LOGICAL LFSBFARPT(int box, const cfloat& z, float factor, float size);
LOGICAL LFSBFARSEG(int box, const cfloat& z1, const cfloat& z2, float factor, float length);
// Relation of a polygon of n vertices to slot b: crossing (result), inside the box, box inside.
LOGICAL SBBOXPOLY(int box, int n, const cfloat* vertices, const cfloat& reference, float rin,
                  float rout, LOGICAL& inside, LOGICAL& contains);
// Box grid from the window and NXBOX: error 0 on success, -1 on failure (message written).
void SBMAKEGRID(int& error);
void SBLAYOUT();
void SBRESET();

}  // namespace core
