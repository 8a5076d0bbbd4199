// The line-sink table and the family's services outside the solver: the unit-strength influence
// functions, the layer sums of the superposition, the near sums of the superblock boxes, the
// resistance factor, layout drawing, outline records, reset, the tracer's line elements and the
// point-near-segment test.
//
// A line-sink is a straight segment z1 -> z2 in one layer that extracts sigma per unit length
// (negative: injects). Kinds: 1 given (sigma entered), 2 head (sigma solved so that the head at
// the centre is the entered head), 3 resistance (sigma solved; the flow crosses a bed of given
// resistance and width between the aquifer head and the entered head), 4 multi-resistance (as 3
// with one of two resistances, chosen by comparing the head with a separating head). Elements
// take the slots 1..NLS in the order of entry, all kinds and layers together; only a reset
// empties the table.
//
// With L = |z2 - z1| and Z = (2z - z1 - z2)/(z2 - z1) the unit potential is
//   Omega = (L/4 pi) [(Z+1) ln(Z+1) - (Z-1) ln(Z-1) + 2 ln((z2 - z1)/2) - 2]
// and the discharge W = Qx - iQy = L/(2 pi (z2 - z1)) [ln(Z-1) - ln(Z+1)]. The kernels compute in
// single precision; a segment of zero length contributes nothing. A point in double precision
// that single precision does not hold enters by its offset 2z - z1 - z2 formed in double
// precision, so the value beside an element does not depend on where the model lies; a
// single-precision point takes the single-precision path throughout.
#pragma once

#include <string_view>
#include <vector>

#include <cstdint>
#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXLS = 1500;
inline constexpr int MAXLSLAYERS = 6;
inline constexpr int MAXLSBOXES = 100;  // superblock boxes; one more slot for the infinity box
inline constexpr int MAXLSNEAR = 10;    // near line-sinks listed per box

inline constexpr int LSKIND_GIVEN = 1;
inline constexpr int LSKIND_HEAD = 2;
inline constexpr int LSKIND_RES = 3;
inline constexpr int LSKIND_MRES = 4;

using LsList = std::int32_t[MAXLSLAYERS + 1][MAXLS + 1];  // [layer][position], 1-based
using LsCount = std::int32_t[MAXLSLAYERS + 1];            // [layer]

// The table, in the order of its fields in the solution file. Per-element arrays are 1-based.
struct LsData {
  float LSTWOPIINV;             // 1/(2 pi)
  std::int32_t NLS;             // elements stored
  LsList LSGIVLIST;             // given line-sinks per layer, in entry order
  LsCount LSNGIV;
  LsList LSHEADLIST;
  LsCount LSNHEAD;
  LsList LSRESLIST;
  LsCount LSNRES;
  LsList LSMRESLIST;
  LsCount LSNMRES;
  cfloat LSZ1[MAXLS + 1];
  cfloat LSZ2[MAXLS + 1];
  cfloat LSZC[MAXLS + 1];       // centre, the control point
  float LSSIGMA[MAXLS + 1];     // extraction per unit length (entered or solved)
  float LSRES1[MAXLS + 1];
  float LSRES2[MAXLS + 1];
  float LSSEPHEAD[MAXLS + 1];
  float LSHEAD[MAXLS + 1];
  float LSHLIN[MAXLS + 1];      // head of the linearisation (resistance kinds)
  float LSWIDTH[MAXLS + 1];
  LOGICAL LSITFLAG;             // linearise about the current solution; never cleared
  LabelText LSLABEL[MAXLS + 1];
  float LSSBFAR;                // superblock distance factor
  std::int32_t LSLAYER[MAXLS + 1];
  float LSLENGTH[MAXLS + 1];
  // Near lists of the superblock boxes: LSBOXCNT[b][l] line-sinks of layer l near slot b
  // (l = 0: all layers), LSBOXLST[b][t] and LSINFLST[t] the line-sinks themselves, layer by layer.
  std::int32_t LSBOXCNT[MAXLSBOXES + 2][MAXLSLAYERS + 1];
  std::int32_t LSBOXLST[MAXLSBOXES + 1][MAXLSNEAR + 1];
  std::int32_t LSINFLST[MAXLS + 1];

  LsData();  // the start-up contents
  explicit constexpr LsData(ZeroStorage);  // the static table (core/shell/zerostart.h)
};
// Written by LINESINK, the GUI, the boxes, solver and files; read by the sums, layout and check.
extern constinit LsData LSDATA;

// Line-sink n's centre, its control point: the midpoint of its end points in double precision
// (at map coordinates the table's rounded centre lies off the element). Its condition's terms
// are formed in double precision wherever it lies: single precision holds a potential of some
// thousands to 1e-3, which moved a head line-sink's strength by 1e-5 of itself between a model
// near the origin and its twin at map coordinates.
struct LsCentre {
  cdouble z8;
  explicit LsCentre(int n);
};
// Potential, head from potential, potential from head and transmissivity at the centre.
double lsPhiAt(int layer, const LsCentre& c);
double lsPotToHead(int layer, double phi, const LsCentre& c);
double lsHeadToPot(int layer, double head, const LsCentre& c);
double lsTransAt(int layer, double head, const LsCentre& c);

// Unit-strength potential and discharge of the segment z1 -> z2 at z. The discharge moves a point
// closer than 1e-5 to an end point by 1e-5 in x (at most twice per end point) and writes it back.
void LSOMEGACOEF(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2);
void LSDISCHCOEF(cfloat& out, cfloat& z, const cfloat& z1, const cfloat& z2);
void LSDISCHCOEF(cfloat& out, cdouble& z, const cfloat& z1, const cfloat& z2);
// The real part of LSOMEGACOEF for the line-sink in the slot (the same value), with the
// element's own constants computed once while its end points stay.
float LSPHICOEF(const cdouble& z, int slot);
// The real parts of LSOMEGAGIVEN and LSOMEGADEP alone (the same values).
float LSPHIGIVEN(int layer, const cdouble& z);
float LSPHIDEP(int layer, const cdouble& z);

// The layer's given line-sinks, and its head, resistance and multi-resistance line-sinks (in this
// order) with their solved strengths. The discharge sums pass the (possibly moved) point on from
// element to element and return it moved.
void LSOMEGAGIVEN(cfloat& out, int layer, const cdouble& z);
void LSOMEGADEP(cfloat& out, int layer, const cdouble& z);
void LSDISCHGIVEN(cfloat& out, int layer, cfloat& z);
void LSDISCHGIVEN(cfloat& out, int layer, cdouble& z);
void LSDISCHDEP(cfloat& out, int layer, cfloat& z);
void LSDISCHDEP(cfloat& out, int layer, cdouble& z);

// Superblock mode: the line-sinks of the layer listed near box slot b (the infinity list for
// b = SBGETNBOX1()), summed directly.
void LSOMEGASB(cfloat& out, int box, int layer, const cdouble& z);
void LSDISCHSB(cfloat& out, int box, int layer, cfloat& z);
void LSDISCHSB(cfloat& out, int box, int layer, cdouble& z);

// Factor f coupling the strength of resistance line-sink n (kind 3 or 4) to its head condition:
// c T(head) about the entered head, or, once iterating and where the potential at the centre is
// positive, c times the secant of the potential-head relation between LSHLIN and the current
// head. Mode 2 stores the current head in LSHLIN when iterating; the other branch always stores
// the entered head there.
float LSRESFACTOR(int layer, int n, int kind, int mode);
// The same, also giving the slope of the potential-head relation that f is c times (what the
// condition needs where the resistance is 0).
float lsResFactor(int layer, int n, int kind, int mode, float& slope);

// One stroke per line-sink of the layer, kind by kind.
void LSLAYOUT(int layer);
// Open two-point outline records of the layer's line-sinks on a text unit.
void LSWRITEBNA(int layer, int unit);
// Empties the table (every layer); the solution is out of date.
void LSRESET();
int LSNUMBER();

// Appends every line-sink (layers 1..6, kinds in order) to the tracer's line-element buffers at
// positions count + 1, ...; the spans are indexed by that position and written only inside.
void LSTRFILL(int& count, std::span<float> X1, std::span<float> Y1, std::span<float> X2,
              std::span<float> Y2, std::span<float> TOP, std::span<std::int32_t> TYPE,
              std::span<std::int32_t> LAYER, std::span<float> LENGTH, std::span<float> ANGLE,
              std::span<float> WIDTH, std::span<float> PORO);

// True when z lies closer than tol to the segment z1 - z2 (znear: the foot of the perpendicular,
// or z1 for a segment of zero length; dist: the distance). Beyond either end it is false and
// dist is left alone.
LOGICAL LFSEGNEAR(const cdouble& z, const cdouble& z1, const cdouble& z2, cdouble& znear,
                  double& dist, double tol);

// Stores one line-sink (the values of its kind as the LINE-SINK module reads them: given rate;
// head; resistance, head, width; res1, res2, separating head, head, width). Returns its number,
// or 0 after the capacity message (nothing stored). The label is the stored 16 characters; a
// blank one leaves the slot's label as it is.
int lsStore(int layer, int kind, const cfloat& z1, const cfloat& z2, const float* values,
            const LabelText& label, bool hasLabel);
// The capacity message.
void lsCapacityMessage();
// A line-sink shorter than its coordinates resolve: below kMinLsLength, or below kLsResolution
// of the largest coordinate of its ends (zero length included). True, with a message naming it
// (what: the element's name in the message; the double roots take the same measure).
inline constexpr double kMinLsLength = 1e-3;
inline constexpr double kLsResolution = 1e-6;
bool lsRefuseShort(const cfloat& z1, const cfloat& z2, std::string_view what = "LINE-SINK");
// Keeps the cuts of a-b (parameters along it, in order) at whose pieces single-precision ends
// still resolve by that measure; false when it dropped one.
bool lsResolvedCuts(const cdouble& a, const cdouble& b, std::vector<double>& at);
// The values of a line-sink of the kind beyond their bounds (heads and widths within
// kMaxLevel, widths above 0, resistances as refuseResistance and not negative, a rate within
// kMaxStrength): true, with LILLEGAL raised.
bool lsValuesBeyond(int kind, const float* values);

}  // namespace core
