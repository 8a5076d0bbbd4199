// Variable-strength area elements: the core half of the store. Counters, settings, the per-kind
// element lists by layer and boundary (leaky ones by bed), contours, constant given elements,
// parameter-estimation (PA) points, phreatic storage elements and the index tables that the
// generation builds. Integer and logical tables are fixed, 1-based and zero before first use;
// real and complex values live in the GUI-side storage (core/varel/mlvalues.h).
//
// Every routine of the family reaches the tables through the accessors below: MLGET<stem> reads
// (LFML<stem> for logicals), LFMLSET<stem> writes. Setters refuse an index outside the table and
// answer false, storing nothing; getters answer 0 there. The index tables named in
// MLINDEXTABLES refuse a value above 32767 through MAXSIZEWARN (a fatal stop).
//
// Writers: the GUI push (mlgui.h), the entry routine and module, the solution-file section, the
// generation, the solver's members and the family resets (mlreset.h). Readers: every routine
// of the family.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXMLELEM = 2000;      // elements (control points)
inline constexpr int MAXMLCONT = 300;       // contours
inline constexpr int MAXMLSIDES = 100;      // sides of one contour
inline constexpr int MAXMLTOTSIDES = 4500;  // sides of all contours
inline constexpr int MAXMLPROD = 45000;     // zm points: elements x sides, summed over contours
inline constexpr int MAXMLCONST = 300;      // constant given elements
inline constexpr int MAXMLPA = 500;         // PA points, in all and per contour
inline constexpr int MAXMLSTOR = 1000;      // storage elements
inline constexpr int MAXMLSTORLAYER = 2000; // storage elements of one layer
inline constexpr int MAXMLSTEP = 75;        // storage series hold steps 0..75
inline constexpr int MAXMLLAYER = 6;
inline constexpr int MAXMLBED = 5;
inline constexpr int MAXMLDRAW = 9;
// Largest value an index table holds.
inline constexpr int MAXMLINDEX = 32767;

// Element kinds (TYPE, CONTTYPE).
inline constexpr int MLK_GIVEN = 1;
inline constexpr int MLK_RES = 2;
inline constexpr int MLK_MRES = 3;
inline constexpr int MLK_LEAKY = 4;
inline constexpr int MLK_STOR = 5;
// The input's kind of a given constant (GIVE CONS): stored as a constant, not as an element.
inline constexpr int MLK_CONSTANT = -1;

// One list of element numbers per (layer, boundary) or per bed.
template <int N>
struct MlList {
  std::int32_t n = 0;
  std::int32_t e[N + 1] = {};  // 1..N
};

struct MlData {
  std::int32_t NELEM = 0, NGIVEN = 0, NHEADDEP = 0, NCONT = 0, NCONST = 0, NSTOR = 0;
  std::int32_t TOTPROD = 0;      // zm points entered so far, against MAXMLPROD
  std::int32_t LASTKEYPOLY = 0;  // polygon of the last entry by key

  MlList<MAXMLELEM> PTRS[MAXMLLAYER + 1][3];   // given, by layer and boundary 1 top / 2 bottom
  MlList<MAXMLELEM> PTRR[MAXMLLAYER + 1][3];   // resistance
  MlList<MAXMLELEM> PTRMR[MAXMLLAYER + 1][3];  // multi-resistance
  MlList<MAXMLELEM> PTRL[MAXMLBED + 1];        // leaky, by bed
  MlList<MAXMLCONST> PTRSC[MAXMLLAYER + 1][3]; // constant given elements

  // Elements 1..MAXMLELEM.
  std::int32_t TYPE[MAXMLELEM + 1] = {};
  std::int32_t CONT[MAXMLELEM + 1] = {};
  PackedLabel LABEL[MAXMLELEM + 1] = {};
  LOGICAL LKUP[MAXMLELEM + 1] = {};
  LOGICAL PAREST[MAXMLELEM + 1] = {};
  std::int32_t CONTROW[MAXMLELEM + 1] = {};
  LOGICAL ELINDEX[MAXMLELEM + 1] = {};
  std::int32_t ZMPTRPTR[MAXMLELEM + 1] = {};
  std::int32_t ADDELCONT[MAXMLELEM + 1] = {};

  // Contours 1..MAXMLCONT; entry 0 of the cumulative tables stays 0.
  std::int32_t BNPTRCONT[MAXMLCONT + 1] = {};
  std::int32_t CONTLAY[MAXMLCONT + 1] = {};
  std::int32_t CONTTYPE[MAXMLCONT + 1] = {};
  std::int32_t CONTBOUND[MAXMLCONT + 1] = {};
  // Word 0 is NPATOT, the number of PA points.
  LOGICAL CONTPAREST[MAXMLCONT + 1] = {};
  std::int32_t CONTAUXN[MAXMLCONT + 1] = {};
  std::int32_t NCONTPT[MAXMLCONT + 1] = {};
  std::int32_t NCONTSIDE[MAXMLCONT + 1] = {};
  std::int32_t CONTPROD[MAXMLCONT + 1] = {};
  std::int32_t SUMOFSIDES[MAXMLCONT + 1] = {};
  std::int32_t SUMOFPOINTS[MAXMLCONT + 1] = {};
  std::int32_t ADCONSTCONT[MAXMLCONT + 1] = {};
  std::int32_t PAIND[MAXMLCONT + 1] = {};

  // Constant given elements 1..MAXMLCONST.
  std::int32_t CONTC[MAXMLCONST + 1] = {};
  PackedLabel LABELC[MAXMLCONST + 1] = {};

  // Zm points 1..MAXMLPROD.
  std::int32_t SPLIT[MAXMLPROD + 1] = {};
  std::int32_t ROOTPLUS[MAXMLPROD + 1] = {};

  // PA points 1..MAXMLPA; PAPTR(n, contour).
  std::int32_t NPA[MAXMLLAYER + 1][3] = {};
  std::complex<double> ZPA[MAXMLPA + 1] = {};
  double PAHEAD[MAXMLPA + 1] = {};
  std::int32_t PALAYER[MAXMLPA + 1] = {};
  std::int32_t PACONT[MAXMLPA + 1] = {};
  std::int32_t PAPTR[MAXMLCONT + 1][MAXMLPA + 1] = {};

  // Integer words of the family's solver steps.
  std::int32_t SOLVERWORDS[4] = {};

  std::int32_t& NPATOT() { return CONTPAREST[0]; }
  std::int32_t NPATOT() const { return CONTPAREST[0]; }
};
// Written by VAREL, the GUI, the setters, resets, fits and files; read by the sums, solver, checks.
extern MlData MLDATA;

// Phreatic storage elements: per layer the element numbers and their storage indices, and per
// storage index four series over the time steps 0..MAXMLSTEP.
struct MlStorageData {
  std::int32_t NSTORL[MAXMLLAYER + 1] = {};
  std::int32_t STORELEM[MAXMLLAYER + 1][MAXMLSTORLAYER + 1] = {};
  std::int32_t STORINDEX[MAXMLLAYER + 1][MAXMLSTOR + 1] = {};
  double STORSY[MAXMLSTOR + 1][MAXMLSTEP + 1] = {};       // specific yield
  double STOREXTR[MAXMLSTOR + 1][MAXMLSTEP + 1] = {};     // extraction rate
  double STORSTRHIST[MAXMLSTOR + 1][MAXMLSTEP + 1] = {};  // strength at the end of each step
  double STORHEADHIST[MAXMLSTOR + 1][MAXMLSTEP + 1] = {}; // head at the end of each step
  double STORWEIGHT[MAXMLSTOR + 1] = {};                  // per storage index
  double STORCONST[MAXMLCONT + 1] = {};                   // per contour
  std::int32_t STORWORDS[2] = {};
};
// Written by the entries, the storage fit, solver and files; read by the sums, solver, checks.
extern MlStorageData MLSTOR;

// Settings of the VAREL ELEMENT module; the members hold the start values, MLRESET sets the
// reset values (THIC, PORO, DRAW and SBFA it keeps).
struct MlSettings {
  double RMLT = 1e-5;   // point-in-polygon tolerance
  double FAR = 1.5;     // far-field radius of a cone side
  double CFAR = 2.0;    // far-field radius of a constant side
  double ZMFA = 1.5;    // distance from which a zm point is distant
  double NODE = 1e-10;  // node tolerance as a fraction of the side length
  double ROOT1 = 1.0, ROOT2 = 5.0;  // band of the principal root
  std::int32_t TERM = 500;  // series term limit of the dilogarithm kernels
  std::int32_t FTER = 40;   // far-field terms of a side, at most 50
  std::int32_t FZMT = 40;   // terms of the polynomials of a distant zm point
  std::int32_t FCTE = 15;   // far-field terms of a constant side, at most 50
  std::int32_t M = 10;      // degree of the approximate side tables
  double OVERSPEC = 2.0;    // overspecification of their fits
  LOGICAL APPROX = LTRUE;   // approximate (true) or exact side forms
  LOGICAL LKUPSW = LFALSE;  // leaky entries on the upper boundary of the layer
  LOGICAL TOPSW = LTRUE;    // entries of kinds 1, 2, 3 on the top boundary
  double THIC[MAXMLBED + 1] = {0.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  double PORO[MAXMLBED + 1] = {0.0, 0.3, 0.3, 0.3, 0.3, 0.3};
  LOGICAL DRAW[MAXMLDRAW + 1] = {};
  double SBFA = 1.0;
  std::int32_t CURPOLY = 0;
  // Selection of VAREL-CHECK's CONT for the control-point report: layer, boundary (leaky: bed),
  // check kind, first and last list position.
  std::int32_t CHKLAYER = 0, CHKBOUND = 0, CHKKIND = 0, CHKFIRST = 0, CHKLAST = 0;
};
// Written by VAREL, the resets, the VAREL check and files; read by the sums, generation, solver.
extern MlSettings MLSET;

// Fixed tolerance of the family's inside test and of the side kernels' on-side test and lift,
// in the local coordinate of a side (a fraction of half its length): only points that rounding
// puts off a node or side count as there, so no disc about a node nor strip along a side that
// grows with the side length takes the inside's values. (A point near a node is taken at the
// node within NODE, the same disc for every side and the point sink: mlside.h.)
inline constexpr double ML_NODE_TOL = 1e-12;

// Family flags.
struct MlFlags {
  LOGICAL CHANGED = LFALSE;      // changed by the core; shared with the area elements
  std::int32_t CHANGEDN = 0;     // NELEM + NCONST when the flag was last set
  LOGICAL HEADITER = LFALSE;     // heads at control points come from the current solution
  LOGICAL REGEN = LFALSE;        // the approximate tables must be generated again
  LOGICAL FIRSTEXPORT = LTRUE;   // PUTA has not exported resistances since the aquitard reset
};
// Written by the GUI marks, resets, MLCPTRANS, solver and files; read by the solver, GUI's poll.
extern MlFlags MLFLAGS;

// Text +++Maximum size for variable "name" exceeded+++ to the fatal stop.
[[noreturn]] void MAXSIZEWARN(std::string_view name);

// Counters.
int MLGETNELEM();
int MLGETNHEADDEP();
int MLGETNCONT();
int MLGETNCONST();

// Element lists: (i, layer, boundary); counts (layer, boundary); leaky (i, bed), count (bed).
int MLGETPTRS(int i, int layer, int boundary);
int MLGETPTRR(int i, int layer, int boundary);
int MLGETPTRMR(int i, int layer, int boundary);
int MLGETPTRSC(int i, int layer, int boundary);
int MLGETPTRL(int i, int bed);
int MLGETNPTRS(int layer, int boundary);
int MLGETNPTRR(int layer, int boundary);
int MLGETNPTRMR(int layer, int boundary);
int MLGETNPTRSC(int layer, int boundary);
int MLGETNPTRL(int bed);

// Element tables (index e).
int MLGETTYPE(int e);
int MLGETCONT(int e);
int MLGETCONTROW(int e);
int MLGETZMPTRPTR(int e);
int MLGETADDELCONT(int n);
LOGICAL LFMLLKUP(int e);
LOGICAL LFMLPAREST(int e);
LOGICAL LFMLELINDEX(int e);
LOGICAL LFMLSETTYPE(int e, int value);
LOGICAL LFMLSETCONT(int e, int value);
LOGICAL LFMLSETCONTROW(int e, int value);
LOGICAL LFMLSETZMPTRPTR(int e, int value);
LOGICAL LFMLSETADDELCONT(int n, int value);
LOGICAL LFMLSETELINDEX(int e, LOGICAL value);

// Contour tables (index c; the cumulative ones read 0 at c = 0; CONTPAREST(0) is NPATOT).
int MLGETBNPTRCONT(int c);
int MLGETCONTLAY(int c);
int MLGETCONTTYPE(int c);
int MLGETCONTBOUND(int c);
LOGICAL LFMLCONTPAREST(int c);
int MLGETCONTAUXN(int c);
int MLGETNCONTPT(int c);
int MLGETNCONTSIDE(int c);
int MLGETCONTPROD(int c);
int MLGETSUMOFSIDES(int c);
int MLGETSUMOFPOINTS(int c);
int MLGETADCONSTCONT(int c);
int MLGETPAIND(int c);
LOGICAL LFMLSETBNPTRCONT(int c, int value);
LOGICAL LFMLSETCONTLAY(int c, int value);
LOGICAL LFMLSETCONTTYPE(int c, int value);
LOGICAL LFMLSETCONTBOUND(int c, int value);
LOGICAL LFMLSETCONTPAREST(int c, LOGICAL value);
LOGICAL LFMLSETCONTAUXN(int c, int value);
LOGICAL LFMLSETNCONTPT(int c, int value);
LOGICAL LFMLSETNCONTSIDE(int c, int value);
LOGICAL LFMLSETCONTPROD(int c, int value);
LOGICAL LFMLSETSUMOFSIDES(int c, int value);
LOGICAL LFMLSETSUMOFPOINTS(int c, int value);
LOGICAL LFMLSETADCONSTCONT(int c, int value);
LOGICAL LFMLSETPAIND(int value, int c);  // value first

// Constant given elements (index k).
int MLGETCONTC(int k);
LOGICAL LFMLSETCONTC(int k, int value);

// Zm points (index k).
int MLGETSPLIT(int k);
int MLGETROOTPLUS(int k);
LOGICAL LFMLSETSPLIT(int k, int value);
LOGICAL LFMLSETROOTPLUS(int k, int value);

// PA points (index j), counts NPA(layer, boundary), PAPTR(n, contour).
void MLGETZPA(std::complex<double>& result, int j);
double MLGETPAHEAD(int j);
int MLGETPALAYER(int j);
int MLGETPACONT(int j);
int MLGETPAPTR(int n, int c);
LOGICAL LFMLSETZPA(const std::complex<double>& value, int j);  // value first
LOGICAL LFMLSETPAHEAD(double value, int j);                    // value first
LOGICAL LFMLSETPALAYER(int value, int j);                      // value first
LOGICAL LFMLSETPACONT(int j, int value);
LOGICAL LFMLSETPAPTR(int n, int value, int c);

// Labels: packed words 1..4 of an element or constant element.
int MLGETLABELWORD(int w, int e);
int MLGETLABELCWORD(int w, int k);

// Tables that keep nothing: the value check only.
LOGICAL LFMLSETLAYER(int value);
LOGICAL LFMLSETBLSEP(int value);

// Number of strength unknowns of contour c: 1 for a contour of one element; otherwise its
// elements plus the constant, less its extra elements unless the contour is in
// parameter-estimation mode.
int MLGETCONTNEQ(int c);

}  // namespace core
