// Area elements: quadrilaterals of uniform strength on the top or bottom boundary of a layer
// (given, resistance, multi-resistance) or on a separating bed (leaky). The store, the corner
// ordering, the derived geometry the influence functions read, the resets and the equation
// count. Data and geometry are single precision.
#pragma once

#include <complex>
#include <cstdint>

#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXAREL = 3000;
inline constexpr int MAXARLAYER = 6;
inline constexpr int MAXARBED = 5;

// Element kinds.
inline constexpr int ARK_GIVEN = 1;
inline constexpr int ARK_RES = 2;
inline constexpr int ARK_MRES = 3;
inline constexpr int ARK_LEAKY = 4;

// Value columns of ARVAL.
inline constexpr int ARV_SIGMA = 1;
inline constexpr int ARV_SCALE = 2;
inline constexpr int ARV_RES1 = 3;
inline constexpr int ARV_RES2 = 4;
inline constexpr int ARV_SEPHEAD = 5;
inline constexpr int ARV_HEAD1 = 6;
inline constexpr int ARV_HEAD2 = 7;
inline constexpr int ARV_HUSED1 = 8;  // control-point head (leaky: layer above the bed)
inline constexpr int ARV_HUSED2 = 9;  // leaky: layer below the bed
inline constexpr int ARV_THICK = 10;
inline constexpr int ARV_POROSITY = 11;

struct ArData {
  std::int32_t NAREL = 0;
  // Elements 1..NAREL.
  std::int32_t ARTYPE[MAXAREL + 1] = {};
  std::int32_t ARLAYER[MAXAREL + 1] = {};
  std::int32_t ARBOUND[MAXAREL + 1] = {};     // kinds 1-3: 1 top, 2 bottom; kind 4: the bed
  std::complex<float> ARZ[MAXAREL + 1][6] = {};  // [e][1] control point, [e][2..5] corners
  float ARVAL[MAXAREL + 1][12] = {};             // [e][ARV_...]
  PackedLabel ARLABEL[MAXAREL + 1] = {};
  float ARSIDE[MAXAREL + 1][5] = {};  // [e][1..4] side lengths
  LOGICAL ARCONVEX[MAXAREL + 1] = {};

  // Lists per layer 1..6 and boundary 1..2 (kinds 1-3) and per bed 1..5 (kind 4).
  std::int32_t ARPTRG[MAXARLAYER + 1][3][MAXAREL + 1] = {};
  std::int32_t ARNPTRG[MAXARLAYER + 1][3] = {};
  std::int32_t ARPTRR[MAXARLAYER + 1][3][MAXAREL + 1] = {};
  std::int32_t ARNPTRR[MAXARLAYER + 1][3] = {};
  std::int32_t ARPTRMR[MAXARLAYER + 1][3][MAXAREL + 1] = {};
  std::int32_t ARNPTRMR[MAXARLAYER + 1][3] = {};
  std::int32_t ARPTRL[MAXARBED + 1][MAXAREL + 1] = {};
  std::int32_t ARNPTRL[MAXARBED + 1] = {};

  // Derived geometry (ARSETGEOM), in the frame zeta = (z - z1)/(z2 - z1).
  std::complex<float> ARZETA[MAXAREL + 1][7] = {};  // [e][1] zetac, [2] zeta3, [3] zeta4,
                                                    // [4..6] side ratios Re(D)/D
  float ARAREAPART[MAXAREL + 1][3] = {};            // [e][1..2]
  std::complex<float> ARFARCOEF[MAXAREL + 1][10] = {};  // [e][k - 1] = P_k, k = 1..10
};
// Written by ARPUT, ARSETGEOM, boxes, control heads, solver, files; read by sums, checks, layout.
extern ArData ARDATA;

struct ArSettings {
  float ARVERTTOL = 0.001f;  // convexity tolerance (local units), near-corner distance (world)
  float ARFARRAD = 1.5f;     // far-field radius in the normalised frame
  LOGICAL ARTOPSW = LTRUE;
  LOGICAL ARLEAKUPSW = LFALSE;
  LOGICAL ARITERFLAG = LFALSE;  // control-point heads from the current solution
  LOGICAL ARDRAWSW[5][3] = {};  // [kind 1..4][boundary 1..2]; kept by both resets
};
// Written by AREA ELEMENT, resets, the solver, the area check, files; read by the sums, layout.
extern ArSettings ARSET;

// Single-precision constants of the influence functions.
inline constexpr float AR_R2PI = 0.15915494f;  // 1/(2 pi)
inline constexpr float AR_PI = 3.14159265f;

// The list of a kind at (layer, boundary), or at bed `boundary` for kind 4, with its count;
// nullptr when out of range.
struct ArList {
  std::int32_t* e = nullptr;  // e[1..*n]
  std::int32_t* n = nullptr;
};
ArList arList(int kind, int layer, int boundary);

// Adds one element from the GUI (or the module). Refused with the family's messages, nothing
// stored: a 3001st element, a kind, layer, boundary or bed out of range, and a quadrilateral
// with a side of zero length or zero area. Returns the element number, or 0 when refused.
int ARPUT(int KIND, int LAYER, int IBOUND, int IBED, const std::complex<double>& ZC,
          const std::complex<double>& Z1, const std::complex<double>& Z2,
          const std::complex<double>& Z3, const std::complex<double>& Z4, double P10, double P11,
          double P12, double P13, double P14, double P15, double P16, double P17,
          const int* LABEL);
// The N-th element of a kind over its lists (layers 1..6, top then bottom; beds 1..5). N
// returns the position in its own list. An N outside 1..count leaves every output alone.
void ARGETELEM(int KIND, int& LAYER, int& TOP, int& BED, int& N, std::complex<double>& ZC,
               std::complex<double>& Z1, std::complex<double>& Z2, std::complex<double>& Z3,
               std::complex<double>& Z4, double& POROSITY, double& THICKNESS, double& RES,
               double& RES2, double& SHEAD, double& HEAD, double& HD2, double& SIGMA, int* LABEL,
               int& LABLEN);
// True (ZC = mean of the corners) for a convex quadrilateral or one whose corner mean lies
// inside it; false for a degenerate one (a side of zero length or zero area).
LOGICAL ARCHECKPOLY(const std::complex<double>& Z1, const std::complex<double>& Z2,
                    const std::complex<double>& Z3, const std::complex<double>& Z4,
                    std::complex<double>& ZC);
int ARGETMAX();
int ARGETN();
int ARGETNGIVEN();
int ARGETNRES();
int ARGETNMRES();
int ARGETNLEAKY();
// Counter-clockwise order starting at the corner that begins the longest side.
void ARQUADORDER(std::complex<float>& C1, std::complex<float>& C2, std::complex<float>& C3,
                 std::complex<float>& C4);
LOGICAL LFARCONVEX(const std::complex<float>& C1, const std::complex<float>& C2,
                   const std::complex<float>& C3, const std::complex<float>& C4);
// The shortest distance between two of the four corners (sides and diagonals). The kernels
// take a point within ARVERTTOL of a corner by that corner's form, which is singular at the
// other corners: an element whose corners lie that close gives no value at them.
double arCornerGap(const std::complex<float> (&c)[4]);
// Derived geometry of elements NFIRST..NAREL; the control point becomes the corner mean.
void ARSETGEOM(int NFIRST);
// Element e's control point, the mean of its corners, in double precision: at map coordinates
// ARZ[e][1] holds it rounded, up to a quarter metre off at a northing of 6e6.
std::complex<double> arControlPoint(int e);
void ARRESET();
void ARRESETGUI();
// Variables of the family: resistance and multi-resistance elements of the layers in use,
// leaky elements of the beds between them.
int ARNEQ();

// The limit message of the element table on the error channel.
void arElementLimitMessage();

}  // namespace core
