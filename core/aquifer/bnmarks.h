// Point marks and side groups of the polygon store.
//
// Marks remember, per polygon, that a point lies at one of its nodes or on one of its sides; the
// solver sets and locks them for each control point (BNMARKPOINT) and clears them afterwards
// (BNCLEARMARKS); while locked, the kernels' own clearing does nothing. The mark tables are in
// BNSTATE (core/aquifer/bnstore.h).
//
// Side groups collect unique sides per group (one group per layer). Groups are filled in
// increasing order: the sides of group g occupy the store indices after those of groups 1..g-1.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXBNGROUPS = 6;
inline constexpr int MAXBNGSIDES = 5000;  // sides in all groups

// Entries are indexed from 1.
struct BnSideStore {
  std::int32_t NBNGROUPS{};                              // groups in use
  std::int32_t NBNGSIDES[MAXBNGROUPS + 1]{};             // [g] sides of group g
  cdouble ZBNSSTART[MAXBNGSIDES + 1]{};                  // [t] start of stored side t
  cdouble ZBNSEND[MAXBNGSIDES + 1]{};                    // [t] end of stored side t
  std::int32_t IBNGSIDE[MAXBNGROUPS + 1][MAXBNGSIDES + 1]{};  // [g][i] store index of side i
};
// Written by BNINITSIDES, BNADDSIDE and the solution file; read by the side lookups and the files.
extern BnSideStore BNSIDESTORE;

// Marks.
void BNMARKPOINT(const cdouble& z);
void BNCLEARMARKS();
void BNCLEARATNODE();
void BNCLEARONSIDE();
void BNSETATNODE(const cdouble& z, LOGICAL mark, int i, int p);
void BNSETONSIDE(const cdouble& z, int j, int p);
LOGICAL LFBNATNODE(const cdouble& z, int i, int p);
LOGICAL LFBNANYNODE(const cdouble& z, int p);
LOGICAL LFBNONSIDE(const cdouble& z, int j, int p);
LOGICAL LFBNANYSIDE(const cdouble& z, int p);
// The first polygon p (in number order) with a side j (node j -> node j + 1) whose start lies
// within d of a and whose end within d of b; p = NBNPOLY + 1 and j = 0 when there is none. The
// first marks z on that side; the second answers whether z is marked on a side of p.
void BNSETONSIDEBYENDS(const cdouble& z, const cdouble& a, const cdouble& b, int& j, int& p,
                       double d);
LOGICAL LFBNONSIDEBYENDS(const cdouble& z, const cdouble& a, const cdouble& b, int& j, int& p,
                         double d);

// Side groups.
void BNINITSIDES(int groups);
// Adds side p -> q to group g unless it is there (the reverse side counts as another side):
// isNew, and i its number in the group. More than 5000 sides are refused with an error line:
// isNew false and i = 0.
void BNADDSIDE(const cdouble& p, const cdouble& q, LOGICAL& isNew, int& i, int g);
void BNSIDESTART(cdouble& z, int i, int g);
void BNSIDEEND(cdouble& z, int i, int g);
int BNSIDEINDEX(int i, int g);
int BNNSIDESTOTAL();
void BNDRAWSIDE(int i, int g);
// Side i of group g as three lines of the boundary file: "side" "" with 2 in I8, start, end.
void BNWRITESIDES(int i, int g, int unit);

// The six side counts back to 0 (the polygon resets).
void bnClearSideCounts();

}  // namespace core
