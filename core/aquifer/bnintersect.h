// Intersection polygons of two stored polygons, and segments lying along a polygon's side.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXBNISECT = 100;  // nodes of an intersection polygon

// The intersection buffer. Entries are indexed from 1.
struct BnIsect {
  cdouble ZBNISECT[MAXBNISECT + 1];  // nodes of the intersection polygon found last
  std::int32_t NBNISECT;             // nodes in ZBNISECT (0..MAXBNISECT)
  LOGICAL LBNVISITED[MAXBNISECT + 1];  // per node of the first polygon: passed by a walk
};
// Written by BNINTERSECT and BNCLEARINTERSECT; read by the intersection's getters and drawing.
extern BnIsect BNISECT;

void BNCLEARINTERSECT();
// One intersection polygon of polygons a and b into the buffer. The caller clears the buffer,
// then calls with attempt = 1, 2, ... until done, reading each polygon that comes with found.
// attempt is set back to 1 when the search found no further crossing.
void BNINTERSECT(int& attempt, int a, int b, LOGICAL& found, LOGICAL& done);
int BNNINTERSECT();
// Node i of the buffer, cyclic.
void BNGETINTERSECTNODE(cdouble& z, int i);
void BNDRAWINTERSECT();

// Segment p-q lies along a side of b (over more than BNTOL in local units). side is left at the
// side examined last (n + 1 after the last); same/opposite: direction of p-q against that side;
// overlap: real length of the common part (local units when it is too short); area: BNAREA(b).
LOGICAL LFBNSEGALONGSIDE(const cdouble& p, const cdouble& q, int& side, int b, LOGICAL& same,
                         LOGICAL& opposite, double& overlap, double& area);

}  // namespace core
