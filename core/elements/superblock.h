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
// The box search's tolerance widens each box by it: at most this share of a box side (wider,
// boxes overlap and a point takes the series of a box whose near elements it lies among), or,
// typed negative, of the plot window's diagonal. It is above 0: a point on the edge between two
// boxes must fall in one.
inline constexpr float SBMAXTOLSHARE = 1e-3f;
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

  // The start-up contents.
  constexpr SbCom()
      : SBON(LFALSE), SBX1(0.0f), SBY1(0.0f), SBX2(0.0f), SBY2(0.0f), NBOX(0), SBTOL(-0.00001f),
        NXBOX(10), NYBOX(0), SBSIDE(1.0f), SBHALF(0.5f), SBCENTRE{}, SBRNEAR(0.0f), SBRFAR(0.0f),
        SBXC{}, SBYC{}, SBDRAW(LFALSE), NTERMS(10) {}
};
// Written by SUPERBLOCK, SBSETUP, SBMAKEGRID, resets and files; read by the sums, layout and check.
extern constinit SbCom SBCOM;

// SBCOEF[l][b][k - 1]: layer 1..6, slot 1..101, term k = 1..50 (index 0 of layer and slot unused).
// The families' set-up routines get SBWORK and the column SBCOEF[l][b] as spans.
using SbSpan = std::span<cdouble>;
// Written by the families' set-up through SBSETUP and by the files; read by SBDISCH and SBOMEGA.
extern cdouble SBCOEF[MAXSBLAYERS + 1][MAXSBSLOTS + 1][MAXSBTERMS];
// Lent by SBSETUP to the families' set-up routines, which write and read it.
extern cdouble SBWORK[SBWORKLEN];

// Covered elements: the wells, line-sinks and area-element terms that the window-centre series
// carries. That series converges only farther from the window centre than the farthest of them,
// and well only with a margin (SBCOVERMARGIN); at a point of the infinity box nearer than that,
// SBOMEGA and SBDISCH sum them box by box instead: each box's covered elements by a far-field
// series about the box centre (scale SBRNEAR) where that converges with the same margin, else
// directly through the families' cover sums (WLOMEGACOV, LSOMEGACOV, AROMEGACOV and their
// discharges). Built with the infinity box by SBSETUP; a new grid, a reset or a solution-file
// read marks it stale, and the next evaluation of the infinity box rebuilds it from the element
// tables (after a read the infinity box's series too, which the file does not carry).
struct SbCover {
  std::int32_t COUNT[MAXSBLAYERS + 1][MAXSBSLOTS + 1];  // covered elements of box b (NBOX + 1: all)
  float REACH[MAXSBLAYERS + 1][MAXSBSLOTS + 1];  // their farthest singular point from the centre
  cdouble COEF[MAXSBLAYERS + 1][MAXSBBOXES + 1][MAXSBTERMS];  // far-field form, about the box
  bool VALID;      // built for the present grid
  bool FARSERIES;  // the rebuild also makes the infinity box's series
};
// Written by SBSETUP, the families' set-up of the infinity box and the lazy rebuild; marked stale
// by SBMAKEGRID, SBRESET and the solution file; read by SBOMEGA and SBDISCH.
extern constinit SbCover SBCOVER;

// Box of the grid that holds a covered element whose anchor z lies in the window.
int SBCOVERBOX(const cfloat& z);
// Adds strength times work (the element's far-field series about the box centre, scale SBRNEAR)
// to the box's cover series; a and b bound the element's singular points (a point: a = b).
void SBCOVERADD(int layer, int box, double strength, std::span<const cdouble> work,
                const cfloat& a, const cfloat& b);
// Distance over reach beyond which a far-field series of NTERMS terms is taken (at least 2).
double SBCOVERMARGIN();
// Marks the cover stale (with farSeries, the infinity box's series too): the next evaluation
// of the infinity box rebuilds it.
void SBCOVERSTALE(bool farSeries);

// Builds the series and near lists of every slot in every layer in use.
void SBSETUP();
// Series value of slot b in layer l at z, and its -dOmega/dz (the offset from the centre in
// double precision).
void SBOMEGA(cfloat& out, int box, int layer, const cdouble& z);
void SBDISCH(cfloat& out, int box, int layer, const cdouble& z);
// Box of z, or NBOX + 1 when z lies in no box. The box bounds, widened by the tolerance, are
// taken in double precision: rounded to single precision at map coordinates, the tolerance
// vanishes and a point on the line between two boxes falls in neither.
int SBBOXOF(const cdouble& z);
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
// Whether nx columns fit the tables (1..10); false with the message written.
bool SBCOLUMNSOK(int nx);
// Box grid from the window and NXBOX: error 0 on success, -1 on failure (message written). A
// grid of more boxes than the tables hold, or whose boxes are more than ten times higher than
// the window, is refused: superblocks go off and NXBOX stays.
void SBMAKEGRID(int& error);
// The grid as a file gave it is the one its lower-left corner, box side and counts of boxes make
// (true without a grid).
bool SBGRIDMATCHES();
void SBLAYOUT();
void SBRESET();

}  // namespace core
