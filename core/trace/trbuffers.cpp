/*
 * Copies wells, line-sinks, double-root elements, aquifer polygon sides and curvilinear strings
 * out of their own stores into flat arrays for tracing. A fill first counts what the stores hold,
 * builds the arrays in a private scratch set, compares the two tallies, and only then replaces the
 * shared buffers and raises the generation number. Each counter therefore has to walk the same
 * lists, with the same layer limits, as its fill step. The queries at the end read the shared
 * buffers alone, so they answer from the last sound fill even when the model has changed since.
 */
#include "core/trace/trbuffers.h"

#include <cmath>
#include <span>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/trace/module_state.h"

namespace core {

using namespace detail::trbuffers;

// Slot 0 of each array is left unused; entries 1 up to the matching count are valid, and slots
// beyond it may hold leftovers of an earlier, larger fill.
TrBuffers TRBUFFERS;

namespace {

TrBuffers scratch;  // a fill is built here and taken over only when it is sound
}  // namespace

namespace detail::trbuffers {
// Rises only when a fill is taken over, so a failed fill leaves both the buffers and this number
// as they were.
std::uint32_t generation = 0;
}  // namespace detail::trbuffers

namespace {

float lengthOf(float x1, float y1, float x2, float y2) {
  // Subtracting in double keeps the small difference of two large coordinates from being rounded
  // again before the root is taken.
  return static_cast<float>(std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1));
}

float angleOf(float x1, float y1, float x2, float y2) {
  // Radians from the first end to the second, between -pi and pi: (0,0) to (0,5) gives about
  // 1.571. Coinciding ends give 0.
  return static_cast<float>(std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1));
}

// Appends one line element to b.
void addLine(TrBuffers& b, const cfloat& z1, const cfloat& z2, float top, int typ, int layer,
             float width, float poro) {
  // The count goes up even when the buffer is full and nothing is stored, so that the tally
  // compared in TRFILL stays the true number of elements.
  const int k = ++b.NLN;
  if (k > TRMAXLINE) return;
  b.LNX1[k] = z1.real();
  b.LNY1[k] = z1.imag();
  b.LNX2[k] = z2.real();
  b.LNY2[k] = z2.imag();
  b.LNZ[k] = top;
  b.LNTYP[k] = typ;
  b.LNLAY[k] = layer;
  b.LNLEN[k] = lengthOf(z1.real(), z1.imag(), z2.real(), z2.imag());
  b.LNARG[k] = angleOf(z1.real(), z1.imag(), z2.real(), z2.imag());
  b.LNWIDTH[k] = width;
  b.LNPORO[k] = poro;
}

void fillWells(TrBuffers& b) {
  const WlData& d = WLDATA;
  if (d.NWELL == 0) return;
  // A well gets one entry for each layer list that names it, so a well listed in layers 1 and 2
  // takes two entries with different tops. trCountWells must keep these same bounds and four
  // lists.
  for (int layer = 1; layer <= AQGETNLAYERS() && layer <= MAXWLLAYERS; ++layer) {
    const std::pair<const std::int32_t*, int> lists[4] = {
        {d.LSTGIVEN[layer], d.NGIVEN[layer]},
        {d.LSTHEAD[layer], d.NHEAD[layer]},
        {d.LSTTRANS[layer], d.NTRANS[layer]},
        {d.LSTMAQPIECE[layer], d.NMAQPIECE[layer]}};
    for (const auto& [list, count] : lists) {
      for (int p = 1; p <= count; ++p) {
        const int n = list[p];
        const int k = ++b.NPT;
        // As with lines, counting goes on past the limit while storing stops.
        if (k > TRMAXPOINT) continue;
        b.PTX[k] = d.ZW[n].real();
        b.PTY[k] = d.ZW[n].imag();
        b.PTZ[k] = AQTOPR4(layer, d.ZW[n]);
        b.PTTYP[k] = 2;
        b.PTLAY[k] = layer;
        b.PTRAD[k] = d.RW[n];
      }
    }
  }
}

void fillLineSinks(TrBuffers& b) {
  // Runs first after NLN is zeroed; the double-root elements and polygon sides are then appended
  // behind the line-sinks.
  LSTRFILL(b.NLN, std::span(b.LNX1), std::span(b.LNY1), std::span(b.LNX2), std::span(b.LNY2),
           std::span(b.LNZ), std::span(b.LNTYP), std::span(b.LNLAY), std::span(b.LNLEN),
           std::span(b.LNARG), std::span(b.LNWIDTH), std::span(b.LNPORO));
}

// Tracing code of each double-root kind (crack, canal, leaky wall, drain, impermeable wall).
constexpr int DRTRCODE[NDRKINDS + 1] = {0, TRCRACK, TRSINK, TRPASS, TRDRAIN, TRWALL};

void fillDroots(TrBuffers& b) {
  const DrData& d = DRDATA;
  if (d.NDR == 0) return;
  for (int layer = 1; layer <= AQGETNLAYERS() && layer <= MAXDRLAYERS; ++layer) {
    for (int kind = 1; kind <= NDRKINDS; ++kind) {
      // Elements of one kind in one layer are stored consecutively: first 5 with count 3 gives
      // elements 5, 6 and 7.
      const int first = d.DRFIRST[kind][layer];
      for (int i = first; i < first + d.DRCOUNT[kind][layer]; ++i) {
        // Only cracks and leaky walls bring a width and porosity of their own; the other kinds are
        // entered with 0 for both.
        const bool own = kind == DRCRACK || kind == DRLEAKY;
        const cfloat mid = 0.5f * (d.DRZ1[i] + d.DRZ2[i]);
        addLine(b, d.DRZ1[i], d.DRZ2[i], AQTOPR4(layer, mid), DRTRCODE[kind], layer,
                own ? d.DRWIDTH[i] : 0.0f, own ? d.DRPOROS[i] : 0.0f);
      }
    }
  }
}

void fillAqSides(TrBuffers& b) {
  const AqData& d = AQDATA;
  for (int c = 1; c <= d.NAQPOLY; ++c) {
    const int p = d.AQPOLYBN[c], layer = d.AQPOLYLAYER[c];
    for (int j = 1; j <= BNNSIDES(p); ++j) {
      cdouble w1, w2;
      BNGETNODE(w1, j, p);
      // Side j runs from node j to node j + 1, so the last side of a four-sided polygon asks for
      // node 5. This relies on BNGETNODE accepting that number for the closing side.
      BNGETNODE(w2, j + 1, p);
      const cfloat z1(static_cast<cfloat>(w1)), z2(static_cast<cfloat>(w2));
      addLine(b, z1, z2, AQTOPR4(layer, 0.5f * (z1 + z2)), TRPASS, layer, 0.0f, 0.0f);
    }
  }
}

// Tracing kind of each curvilinear string type 1..10.
constexpr int CUTRKIND[11] = {0, TRPASS, TRWALL, TRCRACK, TRDRAIN, TRCRACK,
                              TRSINK, TRSINK, TRSINK, TRSINK, TRSINK};

double angleOfD(const cdouble& a, const cdouble& b) { return std::atan2(b.imag() - a.imag(), b.real() - a.real()); }

void fillCurves(TrBuffers& b) {
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    const int first = CUGETFIRSTELT(s), type = CUGETSTRTYPE(s), layer = CUGETSTRLAYER(s);
    // Width and porosity are read at the string's first control point and given to all its
    // elements, at start, middle and end alike.
    const int cp = CUGETFIRSTCP(s);
    const float width = static_cast<float>(CUGETCPWIDTH(cp));
    const float poro = static_cast<float>(CUGETCPPOROS(cp));
    for (int e = first; e < first + CUGETNELT(s); ++e) {
      const int k = ++b.NCU;
      if (k > TRMAXCURVE) continue;
      // Neighbouring elements share a node, so a string of n elements reads n + 1 nodes.
      const cdouble z1 = CUGETNODEZ(e), z2 = CUGETNODEZ(e + 1);
      b.CUX1[k] = z1.real();
      b.CUY1[k] = z1.imag();
      b.CUX2[k] = z2.real();
      b.CUY2[k] = z2.imag();
      if (type >= 1 && type <= 10) b.CUTYP[k] = CUTRKIND[type];
      b.CULAY[k] = layer;
      const cdouble g = CUGETBIGG(e);
      b.CUBIGG[k][0] = static_cast<float>(g.real());
      b.CUBIGG[k][1] = static_cast<float>(g.imag());
      b.CUMAXY[k] = static_cast<float>(CUGETDYMIMA(e));
      b.CULEN[k] = static_cast<float>(CUGETSTRAIGHTLEN(e));
      b.CUARG[k] = static_cast<float>(CUGETSLOPE(e));
      if (isTrue(LFCUSTRAIGHT(e))) {
        b.CUSLOPE1[k] = b.CUSLOPE2[k] = static_cast<float>(angleOfD(z1, z2));
        b.CUETYP[k] = 1;
      } else {
        // A bent element takes its end slopes from the two legs through the arc point: (0,0),
        // (1,1), (2,0) gives about 0.785 and -0.785.
        const cdouble arc = CUGETARCZ(e);
        b.CUSLOPE1[k] = static_cast<float>(angleOfD(z1, arc));
        b.CUSLOPE2[k] = static_cast<float>(angleOfD(arc, z2));
        b.CUETYP[k] = 2;
      }
      for (int m = 0; m < 3; ++m) {
        b.CUWIDTH[k][m] = width;
        b.CUPORO[k][m] = poro;
      }
    }
  }
}

// A fill count that differs from the lists' count: the family's text as an error line.
bool mismatch(int filled, int expected, const char* text) {
  // The callers are joined by ||, so only the first family that differs is reported.
  if (filled == expected) return false;
  OLINE(1) = text;
  IOLINES(3, 1);
  return true;
}

}  // namespace

int trCountWells() {
  const WlData& d = WLDATA;
  if (d.NWELL == 0) return 0;
  int n = 0;
  for (int layer = 1; layer <= AQGETNLAYERS() && layer <= MAXWLLAYERS; ++layer)
    n += d.NGIVEN[layer] + d.NHEAD[layer] + d.NTRANS[layer] + d.NMAQPIECE[layer];
  return n;
}

int TRNDROOTS() {
  const DrData& d = DRDATA;
  if (d.NDR == 0) return 0;
  int n = 0;
  for (int layer = 1; layer <= AQGETNLAYERS() && layer <= MAXDRLAYERS; ++layer)
    for (int kind = 1; kind <= NDRKINDS; ++kind) n += d.DRCOUNT[kind][layer];
  return n;
}

int TRNAQSIDES() {
  int n = 0;
  for (int c = 1; c <= AQDATA.NAQPOLY; ++c) n += BNNSIDES(AQDATA.AQPOLYBN[c]);
  return n;
}

int TRCOUNTCURVES() {
  int n = 0;
  for (int s = 1; s <= CUGETNSTR(); ++s) n += CUGETNELT(s);
  return n;
}

void TRFILL(int& ierr) {
  ierr = 0;
  const int nWells = trCountWells();
  const int nLines = LSNUMBER() + TRNDROOTS() + TRNAQSIDES();
  const int nCurves = TRCOUNTCURVES();
  // Tested before anything is built, so an oversized model costs only the counting. Exactly
  // TRMAXPOINT wells still fit, since the arrays have one slot more.
  if (nWells > TRMAXPOINT || nLines > TRMAXLINE || nCurves > TRMAXCURVE) {
    ierr = 1;
    return;
  }
  TrBuffers& b = scratch;
  b.NPT = 0;
  fillWells(b);
  b.NLN = 0;
  fillLineSinks(b);
  fillDroots(b);
  fillAqSides(b);
  b.NCU = 0;
  fillCurves(b);
  if (mismatch(b.NPT, nWells, "TRFILL: ERROR IN READING POINT ELEMENTS") ||
      mismatch(b.NLN, nLines, "TRFILL: ERROR IN READING LINE ELEMENTS") ||
      mismatch(b.NCU, nCurves, "TRFILL: ERROR IN READING CURVILINEAR ELEMENTS")) {
    ierr = 1;
    return;
  }
  // Copies the whole structure in one step, after all three tallies agree; readers never meet a
  // half-built fill.
  TRBUFFERS = b;
  ++generation;
}

std::uint32_t trFillGeneration() { return generation; }

LOGICAL TRPOINTDIST(int i, float x, float y, float z, float& d) {
  const TrBuffers& b = TRBUFFERS;
  // A false result leaves d at 0, so the return value must be tested before d is used, as
  // TRFINDPOINT does.
  d = 0.0f;
  if (i < 1 || i > b.NPT || AQFINDLAYER(x, y, z) != b.PTLAY[i]) return LFALSE;
  // Horizontal distance to the well's centre, not to its rim: offsets of 3 and 4 give 5 whatever
  // the radius.
  d = std::hypot(x - b.PTX[i], y - b.PTY[i]);
  return LTRUE;
}

LOGICAL TRFINDPOINT(float x, float y, float z, int& i, float r) {
  const TrBuffers& b = TRBUFFERS;
  for (int k = 1; k <= b.NPT; ++k) {
    float d;
    // The lowest-numbered match wins, not the nearest: with wells 3 and 7 both within r, the
    // answer is 3. No match sets i to 0.
    if (isTrue(TRPOINTDIST(k, x, y, z, d)) && d <= r) {
      i = k;
      return LTRUE;
    }
  }
  i = 0;
  return LFALSE;
}

// A result of 0 can mean a number outside the buffer as well as an element entered without
// porosity.
float TRLINEPORO(int i) { return i >= 1 && i <= TRBUFFERS.NLN ? TRBUFFERS.LNPORO[i] : 0.0f; }

}  // namespace core
