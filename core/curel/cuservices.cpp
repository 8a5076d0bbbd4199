/*
 * Counts the unknowns, traces element shapes for drawing and file records, resets the family and
 * works out resistance factors, all from the family's tables and CUSTATE. Layout, outline and
 * layout-file output share one route: the strings of a layer are taken in order, then their
 * elements, and cuElementPath hands each point with a pen code to a callback that plots or writes
 * it. A string's nodes are numbered from its first element on, so element e runs from node e to
 * node e + 1. The counts rely on free flags and DOFs having been set for each string beforehand.
 */
#include "core/curel/cuservices.h"

#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/solsections.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"

namespace core {

namespace {

int freeParams(int node) {
  // Gives 0, 1 or 2: a node carries two strength parameters, and each can be fixed on its own.
  return (isTrue(LFCUNODEFREE(1, node)) ? 1 : 0) + (isTrue(LFCUNODEFREE(2, node)) ? 1 : 0);
}

// Strings of a layer, in order.
template <class F>
void eachLayerString(int layer, F f) {
  for (int n = 1; n <= CUGETNSTR(); ++n)
    if (CUGETSTRLAYER(n) == layer) f(n);
}

template <class F>
void eachElement(int n, F f) {
  const int first = CUGETFIRSTELT(n);
  for (int e = first; e < first + CUGETNELT(n); ++e) f(e);
}

// Control points of string n when the control-point switch is set.
template <class F>
void eachDrawnControlPoint(int n, F f) {
  if (!isTrue(CUSTATE.LDRAWCP)) return;
  const int first = CUGETFIRSTCP(n);
  for (int c = first; c < first + CUGETNCP(n); ++c) f(c);
}

// Steps 2 to 4 of CUPOINTAT: the point of element i at a parameter left as it is.
cdouble curvePoint(const cdouble& t, int i) {
  // A straight element gets zero curvature terms whatever its table entries hold. The parameter is
  // not clamped here, so cuElementPath can use a last sample slightly above 1.
  const bool straight = isTrue(LFCUSTRAIGHT(i));
  cdouble z;
  cuArcPoint(z, t, straight ? cdouble{} : CUGETBIGG(i), straight ? 0.0 : CUGETDYMIMA(i),
             CUGETNODEZ(i), CUGETNODEZ(i + 1), CUNODETOL);
  return z;
}

std::string pointRecord(const cdouble& z) {
  return fmtE(z.real(), 23, 15) + fmtE(z.imag(), 23, 15);
}

}  // namespace

int CUNEQ() {
  int count = 0;
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    const int f = CUGETFIRSTELT(n);
    // Runs over nodes, one more than the elements. The last node of a closed string repeats the
    // first and has both flags clear, so nothing counts twice. An open leaky string of two
    // elements with DOF 6 gives 1 + 2 + 1 nodal and 12 element unknowns, 16 in all.
    for (int j = f; j < f + CUGETNNODE(n); ++j) count += freeParams(j);
    if (isTrue(LFCUSTRFREEQ(n))) ++count;
    for (int e = f; e < f + CUGETNELT(n); ++e) count += CUGETDOF(e);
  }
  return count;
}

int CUNUNK(int n, int j) {
  const int e = CUGETFIRSTELT(n) + j - 1;
  int count = freeParams(e);
  // Each element counts its start node, which leaves only the end node of an open string to be
  // added here.
  if (isTrue(LFCUSTROPEN(n)) && j == CUGETNELT(n)) count += freeParams(e + 1);
  count += CUGETDOF(e);
  if (j == 1) {
    if (isTrue(LFCUSTRFREEQ(n))) ++count;
    const int type = CUGETSTRTYPE(n);
    if (type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN) ++count;
  }
  return count;
}

double cuControlShare(int n, int j) {
  const int first = CUGETFIRSTELT(n), nelt = CUGETNELT(n), e = first + j - 1;
  const bool open = isTrue(LFCUSTROPEN(n));
  // A closed string's last element ends at its first node.
  const int end = !open && j == nelt ? first : e + 1;
  // A shared node gives half its free parameters to each neighbour. With DOF 6 and both parameters
  // free at both shared nodes, an element gets 6 + 1 + 1 = 8.
  auto node = [&](int p, bool alone) { return (alone ? 1.0 : 0.5) * freeParams(p); };
  double share = CUGETDOF(e) + node(e, open && j == 1) + node(end, open && j == nelt);
  const int type = CUGETSTRTYPE(n);
  const int extra = (isTrue(LFCUSTRFREEQ(n)) ? 1 : 0) +
                    (type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN ? 1 : 0);
  // The extras are split between the first and the last element. On a lone element both tests
  // hold, so one extra counts 0.5 * 1 * 2 = 1.
  return share + 0.5 * extra * ((j == 1 ? 1 : 0) + (j == nelt ? 1 : 0));
}

cdouble CUPOINTAT(cdouble& t, int i) {
  // Rounding within the tolerance passes unchanged: 1.00005 stays, while 1.2 becomes 1 and 0.3 +
  // 0.01i becomes 0.3.
  if (std::fabs(t.real()) > 1.0 + CUNODETOL || std::fabs(t.imag()) > CUNODETOL) {
    if (t.real() < -1.0)
      t = -1.0;
    else if (t.real() > 1.0)
      t = 1.0;
    else
      t = t.real();
  }
  return curvePoint(t, i);
}

void cuElementPath(int i, const std::function<void(int pen, const cdouble& z)>& visit) {
  if (isTrue(LFCUSTRAIGHT(i))) {
    visit(PLMOVE, CUGETNODEZ(i));
    visit(PLDRAW, CUGETNODEZ(i + 1));
    return;
  }
  // Starts one step early because x advances before each visit. The number of samples depends on
  // how the repeated 0.01 rounds, so a new start, step or end test can change it, and CUWRITEBNA
  // announces it in advance.
  double x = -1.01;
  int pen = PLMOVE;
  while (x < 1.0) {
    x += 0.01;
    visit(pen, curvePoint(x, i));
    pen = PLDRAW;
  }
}

void CULAYOUT(int layer) {
  PLSETMARK(5);
  auto plot = [](int mode, const cdouble& z) {
    const float p[2] = {static_cast<float>(z.real()), static_cast<float>(z.imag())};
    PLMOVEDRAW(p, mode);
  };
  eachLayerString(layer, [&](int n) {
    eachElement(n, [&](int e) { cuElementPath(e, plot); });
    eachDrawnControlPoint(n, [&](int c) { plot(PLMARK, CUGETCPZ(c)); });
  });
}

void CUWRITEBNA(int layer, int unit) {
  auto record = [unit](int, const cdouble& z) { fioWriteLine(unit, pointRecord(z)); };
  eachLayerString(layer, [&](int n) {
    eachElement(n, [&](int e) {
      // The header's count, written negative, must equal the number of points cuElementPath visits
      // next: 2 for a straight element, 201 for a curved one.
      if (isTrue(LFCUSTRAIGHT(e)))
        fioWriteLine(unit, "\"curvilinear element\" \"\" -2");
      else
        fioWriteLine(unit, "\"curvilinear element\" \"\"" + fmtI(-201, 8));
      cuElementPath(e, record);
    });
    // With the switch set, a string without control points still gets this header, with count 0.
    if (isTrue(CUSTATE.LDRAWCP))
      fioWriteLine(unit, "\" curvy control points \"" + fmtI(-CUGETNCP(n), 8));
    eachDrawnControlPoint(n, [&](int c) { record(PLMARK, CUGETCPZ(c)); });
  });
}

void CUIOLAY(int mode, int unit, int& status, int layer) {
  sol::Items io{mode, unit, status};
  eachLayerString(layer, [&](int n) {
    eachElement(n, [&](int e) {
      cuElementPath(e, [&](int pen, const cdouble& z) {
        // After a failed item the walk runs on but transfers nothing more. The items work on local
        // copies, so a transfer cannot change the node tables.
        if (!io.ok()) return;
        std::int32_t code = pen;
        cdouble point = z;
        io.i4(code);
        io.c16(point);
      });
    });
  });
}

void CURESETGUI() {
  LFCUPUTNSTR(0);
  LFCUPUTNREAL(0);
  LFCUPUTNCOMPLEX(0);
  // LFCUSETSTR derives a new string's place in its layer and type list from these counts, so they
  // have to fall to 0 together with the string count.
  for (int layer = 1; layer <= CUMAXLAYER; ++layer)
    for (int type = 1; type <= CUMAXTYPE; ++type) CUPUTNSTRLT(layer, type, 0);
  CUSTATE.LCALCHEAD = LFALSE;
  CUSTATE.CHKTYPE = 1;
  CUSTATE.CHKLAYER = 1;
  CUSTATE.CHKFIRST = 1;
  CUSTATE.CHKLAST = 0;
  ADVANCEMODELCOUNTER();  // element numbers are reused: the logarithm caches must miss
  SOCHANGED();
}

void CURESET() {
  CURESETGUI();
  CUSETCHANGED(LTRUE);
}

void CUBOXES(int, int, const std::complex<float>&, float, float, int,
             std::span<std::complex<double>>, std::span<std::complex<double>>, LOGICAL&) {}

void CUZEROSOL() {
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    // Given strengths are input rather than solution, so they survive.
    if (CUGETSTRTYPE(n) == CUTYPE_GIVEN) continue;
    const int f = CUGETFIRSTELT(n);
    for (int j = f; j < f + CUGETNNODE(n); ++j) {
      CUPUTSTRENGTH(1, j, 0.0);
      CUPUTSTRENGTH(2, j, 0.0);
    }
    if (isTrue(LFCUSTRFREEQ(n))) CUPUTQTOT(n, 0.0);
    for (int e = f; e < f + CUGETNELT(n); ++e)
      for (int k = 1; k <= CUGETDOF(e); ++k) CUPUTCHEB(k, e, 0.0);
    // Has to follow the zeroing, since the total blocks are rebuilt from the strengths.
    CUCOEFS(n);
  }
}

double CUCPRESIST(const cdouble& z, int layer, int type, int c, int mode) {
  const double H = CUGETCPHEAD(c), S = CUGETCPSEPHEAD(c);
  double R = 0.0;
  if (type == CUTYPE_RES) {
    R = CUGETCPRES(c, 1);
  } else if (type == CUTYPE_MRES) {
    const double Hc = isTrue(CUSTATE.LCALCHEAD) ? SPHEADD(layer, z) : H;
    // With separation head 12 and head 10 the first resistance applies; once the head exceeds 12,
    // the second does.
    R = S >= Hc ? CUGETCPRES(c, 1) : CUGETCPRES(c, 2);
  }
  if (SOGETCOINC() == -1) CUSTATE.LCALCHEAD = LTRUE;
  const double phi = SPPHID(layer, z);
  // Without a computed head, or with a potential at or below the zero level, the given head sets
  // the transmissivity.
  if (!isTrue(CUSTATE.LCALCHEAD) || phi <= SPPHIZEROD(layer, z)) {
    CUPUTCPHUSED(c, H);
    return R * AQTRANS(layer, H, z);
  }
  const double h = AQPOTTOHEAD(layer, phi, z);
  if (mode == 2) CUPUTCPHUSED(c, h);
  return R * AQTRANS(layer, h, z);
}

int CUGETMAXSTRINGS() { return CUMAXSTR; }
int CUGETMAXNODES() { return CUMAXNODE; }
int CUGETMAXDATAPTS() { return CUMAXBC; }
int CUGETMAXGEOMS() { return MAXSTR; }
int CUGETMAXGEONODES() { return MAXSTRNODES; }

}  // namespace core
