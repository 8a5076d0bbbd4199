// Aquitard data points: resistivities, heads and head tables at scattered points of the layer
// boundaries and separating beds, grouped by aquitard polygon entries.
#pragma once

#include <complex>
#include <cstdint>

#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXATPT = 1000;     // data points of all kinds together
inline constexpr int MAXATPOLY = 300;    // aquitard polygon entries
inline constexpr int MAXATNODES = 100;   // sides of a polygon used by an entry
inline constexpr int MAXATPAIRS = 5000;  // table pairs per table kind
inline constexpr int MAXATLAYER = 6;
inline constexpr int MAXATBED = 5;

// Point kinds.
inline constexpr int ATK_RRES = 1;
inline constexpr int ATK_LRES = 2;
inline constexpr int ATK_MRES = 3;
inline constexpr int ATK_FHEA = 4;
inline constexpr int ATK_MFHE = 5;

// One list of point numbers.
struct AtList {
  std::int32_t n = 0;
  std::int32_t pt[MAXATPT] = {};
};

struct AtData {
  double ATTOL = 0.0;
  std::int32_t NATPT = 0;
  std::int32_t NATRRES = 0, NATMRES = 0, NATMFHE = 0, NATLRES = 0, NATFHEA = 0;
  std::int32_t NATPOLY = 0;
  std::int32_t ATMRUSED = 0, ATMHUSED = 0;
  LOGICAL ATCHANGED = LFALSE;
  std::int32_t ATCHANGEDN = 0;

  // Lists per layer (index 1..6) and boundary (1 top, 2 bottom); LRES per bed 1..5.
  AtList ATPTRR[MAXATLAYER + 1][3];
  AtList ATPTRMR[MAXATLAYER + 1][3];
  AtList ATPTRH[MAXATLAYER + 1][3];
  AtList ATPTRMH[MAXATLAYER + 1][3];
  AtList ATPTRL[MAXATBED + 1];

  // Points 1..NATPT.
  std::int32_t ATKIND[MAXATPT + 1] = {};
  std::int32_t ATLAYER[MAXATPT + 1] = {};
  std::int32_t ATBOUND[MAXATPT + 1] = {};
  std::int32_t ATPOLY[MAXATPT + 1] = {};
  std::complex<double> ATZ[MAXATPT + 1] = {};
  std::complex<float> ATZ4[MAXATPT + 1] = {};
  double ATRES[MAXATPT + 1] = {};
  double ATHEAD[MAXATPT + 1] = {};
  double ATSPARE[MAXATPT + 1] = {};
  double ATW[MAXATPT + 1] = {};
  // Constant of the point's group as last solved: groups of different kinds or lists can share
  // an entry, so the entry's ATCONST alone cannot serve them all.
  double ATGCONST[MAXATPT + 1] = {};
  double ATDELTA[MAXATPT + 1] = {};
  SlotLabel ATLABEL[MAXATPT + 1];
  std::int32_t ATMRNLEV[MAXATPT + 1] = {}, ATMROFF[MAXATPT + 1] = {};
  std::int32_t ATMHNLEV[MAXATPT + 1] = {}, ATMHOFF[MAXATPT + 1] = {};

  // Entries 1..NATPOLY.
  std::int32_t ATPOLYBN[MAXATPOLY + 1] = {};
  std::int32_t ATPOLYLAYER[MAXATPOLY + 1] = {};
  double ATCONST[MAXATPOLY + 1] = {};
  std::int32_t ATNPTPOLY[MAXATPOLY + 1] = {};
  std::int32_t ATPOLYPTS[MAXATPOLY + 1][MAXATPT] = {};

  // Table pools: pair i (1-based) in [i][0] value, [i][1] separating head.
  double ATMRPOOL[MAXATPAIRS + 1][2] = {};
  double ATMHPOOL[MAXATPAIRS + 1][2] = {};
};
// Written by AQUITARD, the GUI, ATSOLVE, resets, files; read by the interpolation, check, layout.
extern AtData ATDATA;

// Switches of the AQUITARD module, which also govern the layout drawing and outline output.
struct AtSwitches {
  LOGICAL ATTOPSW = LTRUE;   // data go to the top boundary
  LOGICAL ATLKUP = LFALSE;   // LRES data go to the bed above the layer
  LOGICAL ATSUPP = LFALSE;   // leaving the module does not solve
  float ATDELT = 0.0f;
  std::int32_t ATLEVEL = 0;
  LOGICAL ATDRAWSW[6][3] = {};  // kind 1..5 (RRES LRES MRES FHEA MFHE), boundary 1..2
};
// Written by the AQUITARD command and ATRESET; read by its drawing and the aquitard check.
extern AtSwitches ATSWITCH;

// The list of a kind for (layer, boundary); for LRES boundary is the bed. nullptr when out of
// range.
AtList* atList(int kind, int layer, int boundary);

void ATRESET();
void ATRESETGUI();
// Appends an entry; its number, or 0 (nothing stored) when the 300 entries are in use.
int ATADDPOLY(int LAYER, int BNPOLY);
// Appends one point from the GUI. A point that would exceed the point limit or its table pool,
// or whose kind, layer, boundary, bed or entry is out of range, is refused with an error line
// and nothing is stored.
void ATPUT(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY, const std::complex<double>& Z,
           double DELTA, double VALUE, const double* TAB1, const double* TAB2, int NLEV,
           const int* LABEL);
// The K-th point of a kind (K in 1..total; outside it nothing is written). TAB1/TAB2 receive
// NLEV values for the table kinds. LABEL receives 16 character codes.
void ATGETPOINT(int KIND, int& LAYER, int& ITOP, int& K, std::complex<double>& Z, double& DELTA,
                double& VALUE, double* TAB1, double* TAB2, int& NLEV, int& BNPOLY, int* LABEL,
                int& LABELLEN);
int ATGETMRESNLEV(int K);
int ATGETMHEADNLEV(int K);
int ATGETNRES();
int ATGETNLEAKY();
int ATGETNHEAD();
int ATGETNMRES();
int ATGETNMHEAD();
int ATGETMAX();
int ATGETMAXPOLY();
int ATGETMAXNODES();
void ATSETCHANGED(LOGICAL FLAG);
LOGICAL LFATCHANGED();
LOGICAL LFATNOPOLY();
// Adds (ACTION 2 RRES, 4 LRES) or removes (-2, -4) points for the variable-strength area
// elements; LAST ends an addition run and solves it.
void ATVARELPOINT(const std::complex<double>& Z, double VALUE, int LAYER, int IBND, int BNPOLY,
                  int ACTION, LOGICAL FIRST, LOGICAL LAST);

// Appends a point with the fields ATPUT writes (no label, no table); its number, or 0 when
// refused. Shared by the entry paths.
int atAppendPoint(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY,
                  const std::complex<double>& Z, double DELTA, double VALUE, bool checkLayer);
// The limit message of the point table on the error channel.
void atPointLimitMessage();


// Number of points of one kind (ATK_RRES ... ATK_MFHE) in the store.
std::int32_t& atKindTotal(int kind);

}  // namespace core
