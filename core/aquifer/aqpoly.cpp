#include "core/aquifer/aqpoly.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "core/aquifer/aqarrange.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqgrade.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/bnintersect.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/aquifer/refpoint.h"
#include "core/output/plotwin.h"
#include "core/elements/doublets.h"
#include "core/numerics/cmap.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

bool validLayer(int layer) { return layer >= 1 && layer <= MAXAQLAYERS; }

// Empties polygons and data points and puts k, H and porosity of every layer back.
void clearTables() {
  AqData& a = AQDATA;
  a.NAQPOLY = 0;
  a.NAQDATA = 0;
  std::fill(std::begin(a.NAQDATAKIND), std::end(a.NAQDATAKIND), 0);
  for (auto& row : a.AQKINDCOUNT) std::fill(std::begin(row), std::end(row), 0);
  std::fill(std::begin(a.AQDATAPOLY), std::end(a.AQDATAPOLY), 1);
  for (auto& label : a.AQDATALABEL) label.blank();
  for (int j = 1; j <= MAXAQLAYERS; ++j) {
    a.KLAYER[j] = 1.0;
    a.HLAYER[j] = 10.0;
    a.PORLAYER[j] = 0.3;
  }
  std::fill(std::begin(a.SEPTHICK), std::end(a.SEPTHICK), 1.0);
  a.AQCHANGED = LTRUE;
  a.AQCHANGEDCOUNT = 0;
  ADVANCEMODELCOUNTER();
}

void reportNegativeSep(int j, bool lowerCase) {
  const AqData& a = AQDATA;
  const std::string b1 = fmtE(a.BLAYER[j], 13, 5);
  const std::string b2 = fmtE(a.BLAYER[j + 1], 13, 5);
  const std::string h2 = fmtE(a.HLAYER[j + 1], 13, 5);
  if (lowerCase)
    writeLines(3, {"Negative thickness of separating boundary found between",
                   "aquifer " + fmtI(j, 2) + " with base at " + b1 + " and",
                   "aquifer " + fmtI(j + 1, 2) + " with base at " + b2 + " and thickness " + h2 +
                       "."});
  else
    writeLines(3, {"NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN",
                   "AQUIFER " + fmtI(j, 2) + " WITH BASE AT " + b1 + " AND",
                   "AQUIFER " + fmtI(j + 1, 2) + " WITH BASE AT " + b2 + " AND THICKNESS " + h2});
}

// The data points of every polygon in data-point order.
void collectData() {
  AqData& a = AQDATA;
  std::fill(std::begin(a.AQPOLYNDATA), std::end(a.AQPOLYNDATA), 0);
  for (int d = 1; d <= a.NAQDATA; ++d) {
    const int c = a.AQDATAPOLY[d];
    if (c < 1 || c > a.NAQPOLY || a.AQPOLYNDATA[c] >= MAXAQDATA) continue;
    a.AQPOLYDATA[c][++a.AQPOLYNDATA[c]] = d;
  }
}

// Properties of polygon c from its own data points (the last of each kind), else its parent's,
// else its layer's.
void assignProperties(int c) {
  AqData& a = AQDATA;
  double* const prop[AQNKINDS + 1] = {nullptr, a.AQPOLYK, a.AQPOLYH, a.AQPOLYB, a.AQPOLYPOR};
  bool given[AQNKINDS + 1] = {};
  for (int i = 1; i <= a.AQPOLYNDATA[c]; ++i) {
    const int d = a.AQPOLYDATA[c][i];
    const int kind = a.AQDATAKIND[d];
    if (kind >= 1 && kind <= AQNKINDS) {
      prop[kind][c] = a.AQDATAVALUE[d];
      given[kind] = true;
    }
    a.AQPOLYREFPOS[c] = a.AQDATAPOS[d];
  }
  const int parent = a.AQPOLYPARENT[c];
  const int j = a.AQPOLYLAYER[c];
  const double layerValue[AQNKINDS + 1] = {0.0, a.KLAYER[j], a.HLAYER[j], a.BLAYER[j],
                                           a.PORLAYER[j]};
  for (int kind = 1; kind <= AQNKINDS; ++kind) {
    if (given[kind]) continue;
    prop[kind][c] = parent >= 1 ? prop[kind][parent] : layerValue[kind];
  }
}

// Potential of the reference head h with the properties of polygon c (the layer's for c = 0).
double referencePotential(int layer, int c, double h) {
  const AqData& a = AQDATA;
  double k, H, b;
  cdouble pos;
  if (c >= 1) {
    k = a.AQPOLYK[c];
    H = a.AQPOLYH[c];
    b = a.AQPOLYB[c];
    pos = a.AQPOLYREFPOS[c];
  } else {
    k = a.KLAYER[layer];
    H = a.HLAYER[layer];
    b = a.BLAYER[layer];
    double head;
    LOGICAL set;
    GetRfPoint(layer, head, pos, set);
  }
  if (isTrue(LFVDACTIVE(layer))) return VDPOTFROMHEAD(layer, pos.real(), pos.imag(), b + H, h, k, H, b);
  return AQHEADTOPOTKHB(h, k, H, b);
}

// The constants of polygon c and its parents: the jump from the layer to c (0 for c = 0).
double chainConstant(int c) {
  const AqData& a = AQDATA;
  double sum = 0.0;
  for (int depth = 0; c >= 1 && c <= a.NAQPOLY && depth < MAXAQPOLY; ++depth) {
    sum += a.AQPOLYCONST[c];
    c = a.AQPOLYPARENT[c];
  }
  return sum;
}

// [layer] sides of two of the layer's polygons cross (BNSEGINTERSECT: touching at a node or
// running along each other is no crossing); set with the nesting (markCrossingLayers).
bool g_crossingLayer[MAXAQLAYERS + 1];

bool layerCrosses(int layer) { return validLayer(layer) && g_crossingLayer[layer]; }
void markCrossingLayers();

// In a layer whose outlines cross, the property polygons either side of segment z1-z2 by the
// rule of a point's properties, the smallest holding it (the lowest number among equals): on
// each side, of those along whose side the segment runs on that side and those that hold the
// probe point beside it without the segment on their outline. 0 for none (the layer).
void crossingSides(int layer, const cdouble& z1, const cdouble& z2, const cdouble& zPlus,
                   const cdouble& zMinus, int& left, int& right) {
  const AqData& a = AQDATA;
  left = right = 0;
  double leftArea = 0.0, rightArea = 0.0;
  const auto take = [](int c, double area, int& best, double& bestArea) {
    if (best == 0 || area < bestArea) {
      best = c;
      bestArea = area;
    }
  };
  for (int c = 1; c <= a.NAQPOLY; ++c) {
    if (a.AQPOLYLAYER[c] != layer) continue;
    const int bn = a.AQPOLYBN[c];
    int side = 0;
    LOGICAL same = LFALSE, opposite = LFALSE;
    double overlap = 0.0, area = 0.0;
    if (isTrue(LFBNSEGALONGSIDE(z1, z2, side, bn, same, opposite, overlap, area))) {
      if (isTrue(same)) take(c, area, left, leftArea);
      else if (isTrue(opposite)) take(c, area, right, rightArea);
      continue;
    }
    area = BNGETAREA(bn);
    if (isTrue(LFBNINPOLY(zPlus, bn, a.AQTOL))) take(c, area, left, leftArea);
    if (isTrue(LFBNINPOLY(zMinus, bn, a.AQTOL))) take(c, area, right, rightArea);
  }
}

// The probe points either side of segment z1-z2.
void probes(const cdouble& z1, const cdouble& z2, cdouble& zPlus, cdouble& zMinus) {
  const double tol = AQDATA.AQTOL;
  CMAPGLOB(zPlus, cdouble(0.0, 10.0 * tol), z1, z2);
  CMAPGLOB(zMinus, cdouble(0.0, -10.0 * tol), z1, z2);
}

// k, H and base of polygon c, the layer's for c = 0.
void polygonValues(int layer, int c, double& k, double& h, double& b) {
  const AqData& a = AQDATA;
  k = c >= 1 ? a.AQPOLYK[c] : a.KLAYER[layer];
  h = c >= 1 ? a.AQPOLYH[c] : a.HLAYER[layer];
  b = c >= 1 ? a.AQPOLYB[c] : a.BLAYER[layer];
}

// The constants of the polygons of the layer that contain z. A point on a side or a vertex that
// several polygons share lies in all of them, but its properties are those of the innermost one
// (smallest area, lowest number among equals): a polygon that holds z only on its outline counts
// when that one is nested in it or is it, as just inside the innermost polygon.
double constantSum(int layer, const cdouble& z) {
  const AqData& a = AQDATA;
  const int n = std::min<int>(a.NAQPOLY, MAXAQPOLY);
  static bool inside[MAXAQPOLY + 1];  // working storage, as the evaluators keep theirs
  int innermost = 0;
  double smallest = 0.0;
  for (int c = 1; c <= n; ++c) {
    inside[c] = a.AQPOLYLAYER[c] == layer && aqInsidePoly(z, c);
    if (!inside[c]) continue;
    const double area = BNGETAREA(a.AQPOLYBN[c]);
    if (innermost == 0 || area < smallest) {
      innermost = c;
      smallest = area;
    }
  }
  // Where outlines cross, polygons that hold z need not be nested: only the innermost one's
  // line of parents adds up to its jump from the layer.
  if (layerCrosses(layer)) return chainConstant(innermost);
  double sum = 0.0;
  for (int c = 1; c <= n; ++c) {
    if (!inside[c]) continue;
    bool counts = c == innermost || !bnOnOutline(z, a.AQPOLYBN[c], a.AQTOL);
    for (int p = a.AQPOLYPARENT[innermost], depth = 0; !counts && p >= 1 && depth < n;
         p = a.AQPOLYPARENT[p], ++depth)
      counts = p == c;
    if (counts) sum += a.AQPOLYCONST[c];
  }
  return sum;
}

}  // namespace

// Adding.

int AQADDPOLY(int layer, int bnPoly) {
  AqData& a = AQDATA;
  if (a.NAQPOLY >= MAXAQPOLY) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXAQPOLY, 4) + " EXCEEDED+++"});
    return 0;
  }
  const int c = ++a.NAQPOLY;
  a.AQPOLYLAYER[c] = layer;
  a.AQPOLYBN[c] = bnPoly;
  // Until the next preparation the polygon carries its layer's values.
  const int j = std::clamp(layer, 1, MAXAQLAYERS);
  a.AQPOLYK[c] = a.KLAYER[j];
  a.AQPOLYH[c] = a.HLAYER[j];
  a.AQPOLYB[c] = a.BLAYER[j];
  a.AQPOLYPOR[c] = a.PORLAYER[j];
  a.AQPOLYPARENT[c] = 0;
  a.AQPOLYDEPTH[c] = 0;
  a.AQPOLYCONST[c] = 0.0;
  a.AQPOLYREFPOS[c] = {};
  a.AQPOLYNDATA[c] = 0;
  ADVANCEMODELCOUNTER();
  return c;
}

void AQADDDATA(int kind, int layer, int poly, double value, const cdouble& z) {
  AqData& a = AQDATA;
  if (!validLayer(layer)) {
    writeLines(3, {"+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++"});
    return;
  }
  if (!aqAcceptValue(kind, layer, value)) return;
  if (a.NAQDATA >= MAXAQDATA) {
    writeLines(3, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" + fmtI(MAXAQDATA, 4) +
                   "); LAST ENTRY VOID +++"});
    return;
  }
  const int d = ++a.NAQDATA;
  a.AQDATAPOS[d] = z;
  a.AQDATAKIND[d] = kind;
  a.AQDATAVALUE[d] = value;
  a.AQDATALAYER[d] = layer;
  a.AQDATAPOLY[d] = poly;
  if (kind >= 1 && kind <= AQNKINDS) {
    const int n = ++a.AQKINDCOUNT[layer][kind];
    ++a.NAQDATAKIND[kind];
    a.AQKINDLIST[layer][kind][n] = d;
  }
  ADVANCEMODELCOUNTER();
}

// Preparation.

LOGICAL AQPREPARE(LOGICAL entered, LOGICAL lowerCase) {
  AqData& a = AQDATA;
  ADVANCEMODELCOUNTER();
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  for (int j = 1; j < n; ++j) {
    a.SEPTHICK[j] = a.BLAYER[j] - a.BLAYER[j + 1] - a.HLAYER[j + 1];
    if (a.SEPTHICK[j] < 0.0) {
      a.SEPTHICK[j] = 1.0;
      if (isTrue(entered) || isTrue(lowerCase)) reportNegativeSep(j, isTrue(lowerCase));
      return LFALSE;
    }
  }
  collectData();
  a.AQTREESTALE = LTRUE;
  // Constants set by a solve follow the properties typed since: a solve that goes on from it
  // does not set them again.
  bool constantsSet = false;
  for (int c = 1; c <= a.NAQPOLY && !constantsSet; ++c) constantsSet = a.AQPOLYCONST[c] != 0.0;
  if (constantsSet) AQSETCONST();
  if (isTrue(LFGUIAUTODOUBLETS()) && a.NAQPOLY > 0)
    AQMAKEDOUBLETS(GETGUIDOUBLETORDER(), GETGUIOVERSPEC());
  if (isTrue(entered))
    for (int j = 1; j <= n; ++j) a.LAYERSET[j] = LTRUE;
  AQSETCHANGED(LTRUE);
  return LTRUE;
}

void AQCHECKSEP(LOGICAL sysFlag, double sysBase, LOGICAL& error, LOGICAL entered,
                LOGICAL lowerCase) {
  AqData& a = AQDATA;
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  if (isTrue(sysFlag) && n >= 1) {
    const double shift = sysBase - a.BLAYER[n];
    for (int j = 1; j <= n; ++j) a.BLAYER[j] += shift;
  }
  error = LF(!isTrue(AQPREPARE(entered, lowerCase)));
}

namespace {

// Polygon p (keyed) inside polygon q, or on its outline within tol: its nodes and the middles of
// its sides, for polygons whose sides do not cross. Nodes digitised a fraction of a millimetre
// off the larger polygon's side leave the smaller one nested.
bool insideWithin(int p, int q, double tol) {
  const int np = BNNSIDES(p), nq = BNNSIDES(q);
  std::vector<cdouble> outline(static_cast<std::size_t>(nq));
  for (int k = 1; k <= nq; ++k) BNGETNODE(outline[static_cast<std::size_t>(k - 1)], k, q);
  const auto onOutline = [&](const cdouble& z) {
    for (int k = 0; k < nq; ++k) {
      const cdouble a = outline[static_cast<std::size_t>(k)];
      const cdouble d = outline[static_cast<std::size_t>((k + 1) % nq)] - a;
      const double len2 = std::norm(d);
      const double t = len2 > 0.0 ? std::clamp(((z - a) * std::conj(d)).real() / len2, 0.0, 1.0) : 0.0;
      if (std::abs(z - a - t * d) <= tol) return true;
    }
    return false;
  };
  for (int k = 1; k <= np; ++k) {
    cdouble z, next;
    BNGETNODE(z, k, p);
    BNGETNODE(next, k + 1, p);
    for (const cdouble& w : {z, 0.5 * (z + next)})
      if (!onOutline(w) && !isTrue(LFBNINLIST(w, nq, outline.data()))) return false;
  }
  return true;
}

}  // namespace

void AQBUILDTREE() {
  AqData& a = AQDATA;
  ADVANCEMODELCOUNTER();
  a.AQTREESTALE = LFALSE;
  a.AQTOTALSIDES = 0;
  for (int c = 1; c <= a.NAQPOLY; ++c) {
    a.AQTOTALSIDES += BNNSIDES(a.AQPOLYBN[c]);
    a.AQPOLYDEPTH[c] = 0;
  }
  a.AQMAXDEPTH = 1;
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  const BnStore& b = BNSTORE;
  for (int j = 1; j <= n; ++j) {
    // Which polygons cross another comes from the arrangement; a polygon can lie inside only
    // one whose box holds its own.
    const AqArrangement& arr = aqArrangementOf(j);
    const double pad = arr.tol;
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != j) continue;
      const int bc = a.AQPOLYBN[c];
      int count = 1, candidate = 0;
      bool crossing = static_cast<std::size_t>(c) < arr.crosses.size() && arr.crosses[static_cast<std::size_t>(c)] != 0;
      double best = DHUGE();
      for (int m = 1; m <= a.NAQPOLY; ++m) {
        if (m == c || a.AQPOLYLAYER[m] != j) continue;
        const int bm = a.AQPOLYBN[m];
        if (b.RBNXMIN[bc] < b.RBNXMIN[bm] - pad || b.RBNXMAX[bc] > b.RBNXMAX[bm] + pad ||
            b.RBNYMIN[bc] < b.RBNYMIN[bm] - pad || b.RBNYMAX[bc] > b.RBNYMAX[bm] + pad)
          continue;
        LOGICAL crossed = LFALSE;
        const bool in = crossing ? isTrue(LFBNPOLYINPOLY(bc, bm, crossed))
                                 : insideWithin(bc, bm, arr.tol);
        if (in) {
          ++count;
          const double area = BNGETAREA(bm);
          if (area < best) {
            best = area;
            candidate = m;
          }
        }
      }
      a.AQPOLYDEPTH[c] = 1;
      if (crossing) {
        a.AQPOLYPARENT[c] = -1;
      } else if (candidate > 0) {
        a.AQPOLYPARENT[c] = candidate;
        a.AQPOLYDEPTH[c] = count;
        a.AQMAXDEPTH = std::max(a.AQMAXDEPTH, count);
      } else {
        a.AQPOLYPARENT[c] = 0;
      }
    }
  }
  for (int i = 1; i <= a.AQMAXDEPTH; ++i)
    for (int c = 1; c <= a.NAQPOLY; ++c)
      if (a.AQPOLYDEPTH[c] == i) assignProperties(c);
  markCrossingLayers();
}

void aqEnsureTree() {
  if (isTrue(AQDATA.AQTREESTALE)) AQBUILDTREE();
}

// Constants.

void AQSETCONST() {
  aqEnsureTree();
  AqData& a = AQDATA;
  ADVANCEMODELCOUNTER();
  for (int c = 1; c <= a.NAQPOLY; ++c) a.AQPOLYCONST[c] = 0.0;
  if (a.AQMAXDEPTH <= 0) return;
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  for (int i = 1; i <= a.AQMAXDEPTH; ++i) {
    for (int j = 1; j <= n; ++j) {
      const double h = static_cast<double>(GetRfHeadR4(j));
      for (int c = 1; c <= a.NAQPOLY; ++c) {
        if (a.AQPOLYLAYER[c] != j || a.AQPOLYDEPTH[c] != i) continue;
        const int parent = std::max(a.AQPOLYPARENT[c], 0);
        a.AQPOLYCONST[c] = referencePotential(j, c, h) - referencePotential(j, parent, h);
      }
    }
  }
}

void AQCLEARCONST() {
  AqData& a = AQDATA;
  for (int c = 1; c <= a.NAQPOLY; ++c) a.AQPOLYCONST[c] = 0.0;
  ADVANCEMODELCOUNTER();
}

LOGICAL LFAQCONSTACTIVE() { return AQDATA.AQCONSTON; }

void AQOMEGA(cdouble& omega, int layer, const cdouble& z) {
  omega = {isTrue(AQDATA.AQCONSTON) ? constantSum(layer, z) : 0.0, 0.0};
}

void AQSIDEPROPS(int layer, const cdouble& z1, const cdouble& z2, LOGICAL& none, double& kPlus,
                 double& hPlus, double& bPlus, double& kMinus, double& hMinus, double& bMinus,
                 double& constSum, double& constJump) {
  aqEnsureTree();
  const AqData& a = AQDATA;
  if (validLayer(layer) && layerCrosses(layer)) {
    cdouble zPlus, zMinus;
    probes(z1, z2, zPlus, zMinus);
    int left = 0, right = 0;
    // A piece of an edge of the arrangement takes its faces; another segment its probes.
    const AqArrangement& arr = aqArrangementOf(layer);
    if (const int e = arr.edgeHolding(z1, z2); e >= 0) {
      const AqArrangement::Edge& edge = arr.edges[static_cast<std::size_t>(e)];
      const bool forward = ((z2 - z1) * std::conj(edge.z2 - edge.z1)).real() >= 0.0;
      left = forward ? edge.left : edge.right;
      right = forward ? edge.right : edge.left;
    } else {
      crossingSides(layer, z1, z2, zPlus, zMinus, left, right);
    }
    none = LF(left == 0 && right == 0);
    if (isTrue(none)) return;
    polygonValues(layer, left, kPlus, hPlus, bPlus);
    polygonValues(layer, right, kMinus, hMinus, bMinus);
    constSum = constJump = 0.0;
    if (isTrue(a.AQCONSTON)) {
      constSum = chainConstant(left);
      constJump = constSum - chainConstant(right);
    }
    return;
  }
  int left = 0, right = 0;
  double leftOverlap = 1e50, leftArea = 1e50, rightOverlap = 1e50, rightArea = 1e50;
  for (int c = 1; c <= a.NAQPOLY; ++c) {
    if (a.AQPOLYLAYER[c] != layer) continue;
    int side = 0;
    LOGICAL same = LFALSE, opposite = LFALSE;
    double overlap = 0.0, area = 0.0;
    if (!isTrue(LFBNSEGALONGSIDE(z1, z2, side, a.AQPOLYBN[c], same, opposite, overlap, area)))
      continue;
    if (isTrue(same) && overlap <= leftOverlap + a.AQTOL && area < leftArea) {
      left = c;
      leftOverlap = overlap;
      leftArea = area;
    } else if (isTrue(opposite) && overlap <= rightOverlap + a.AQTOL && area < rightArea) {
      right = c;
      rightOverlap = overlap;
      rightArea = area;
    }
  }
  none = LF(left == 0 && right == 0);
  if (isTrue(none)) return;
  cdouble zPlus, zMinus;
  CMAPGLOB(zPlus, cdouble(0.0, 10.0 * a.AQTOL), z1, z2);
  CMAPGLOB(zMinus, cdouble(0.0, -10.0 * a.AQTOL), z1, z2);
  if (left > 0) {
    kPlus = a.AQPOLYK[left];
    hPlus = a.AQPOLYH[left];
    bPlus = a.AQPOLYB[left];
  } else {
    kPlus = AQCOND(layer, zPlus);
    hPlus = AQTHICK(layer, zPlus);
    bPlus = AQBASE(layer, zPlus);
  }
  if (right > 0) {
    kMinus = a.AQPOLYK[right];
    hMinus = a.AQPOLYH[right];
    bMinus = a.AQPOLYB[right];
  } else {
    kMinus = AQCOND(layer, zMinus);
    hMinus = AQTHICK(layer, zMinus);
    bMinus = AQBASE(layer, zMinus);
  }
  constSum = constJump = 0.0;
  if (isTrue(a.AQCONSTON)) {
    constSum = constantSum(layer, zPlus);
    constJump = constSum - constantSum(layer, zMinus);
  }
}

namespace {

// A layer is solved by its faces where two of its polygons' outlines meet or cross.
void markCrossingLayers() {
  const AqData& a = AQDATA;
  for (int j = 1; j <= MAXAQLAYERS; ++j) {
    g_crossingLayer[j] = false;
    int count = 0;
    for (int c = 1; c <= a.NAQPOLY && count < 2; ++c) count += a.AQPOLYLAYER[c] == j ? 1 : 0;
    if (count >= 2) g_crossingLayer[j] = aqArrangementOf(j).meets;
  }
}


struct AutoDoublet {
  cdouble z1, z2;
  int layer;
};

// Polygons left and right (0 the layer) have the same values.
bool sameValues(int layer, int left, int right) {
  if (left == right) return true;
  double k1, h1, b1, k2, h2, b2;
  polygonValues(layer, left, k1, h1, b1);
  polygonValues(layer, right, k2, h2, b2);
  // Under variable density the constants depend on where the polygons' values are given.
  return k1 == k2 && h1 == h2 && b1 == b2 && !isTrue(LFVDACTIVE(layer));
}

// The pieces each once: a piece is dropped where an earlier one of its layer has the same ends
// (==), either way round. Filed by a hash of the layer and the unordered ends, so each piece
// looks at its equals only.
std::vector<std::size_t> firstOfEach(const std::vector<AutoDoublet>& pieces) {
  const auto mix = [](double v) {
    std::uint64_t h = std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v);  // -0 == 0
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
  };
  const auto point = [&mix](const cdouble& z) { return mix(z.real()) * 31 + mix(z.imag()); };
  const auto same = [](const AutoDoublet& a, const AutoDoublet& b) {
    return a.layer == b.layer &&
           ((a.z1 == b.z1 && a.z2 == b.z2) || (a.z1 == b.z2 && a.z2 == b.z1));
  };
  std::size_t size = 16;
  while (size < 2 * pieces.size()) size *= 2;
  constexpr std::size_t kEmpty = ~std::size_t{0};
  std::vector<std::size_t> filed(size, kEmpty);  // open addressing: places of kept pieces
  std::vector<std::size_t> kept;
  kept.reserve(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const AutoDoublet& p = pieces[k];
    // The same either way round.
    const std::uint64_t h = point(p.z1) + point(p.z2) + mix(static_cast<double>(p.layer));
    std::size_t at = static_cast<std::size_t>(h ^ (h >> 29)) & (size - 1);
    bool again = false;
    for (; filed[at] != kEmpty; at = (at + 1) & (size - 1))
      if (same(pieces[filed[at]], p)) {
        again = true;
        break;
      }
    if (again) continue;
    filed[at] = k;
    kept.push_back(k);
  }
  return kept;
}

// The program's doublets in the table are the pieces, in order, each once (but those a doublet
// typed at the place stands for) and as DBADDAUTO would store them.
bool tableHolds(const std::vector<AutoDoublet>& pieces, int order, int overspec) {
  const DbData& d = DBDATA;
  const int m = std::clamp(order, 1, MAXDBORDER);
  const int n = std::clamp(order * overspec, m, MAXDBCP);
  const std::vector<std::size_t> kept = firstOfEach(pieces);
  const auto typedAt = [&d](const AutoDoublet& p) {
    for (int j = 1; j <= d.NDB; ++j)
      if (!isTrue(d.DBAUTO[j]) && d.DBLAYER[j] == p.layer &&
          ((d.DBZ1[j] == p.z1 && d.DBZ2[j] == p.z2) || (d.DBZ1[j] == p.z2 && d.DBZ2[j] == p.z1)))
        return true;
    return false;
  };
  const bool anyTyped = dbAutoCount() != d.NDB;
  int i = 0;
  for (const std::size_t k : kept) {
    const AutoDoublet& p = pieces[k];
    while (i < d.NDB && !isTrue(d.DBAUTO[i + 1])) ++i;
    if (i >= d.NDB) {
      if (anyTyped && typedAt(p)) continue;
      return false;
    }
    ++i;
    if (d.DBZ1[i] != p.z1 || d.DBZ2[i] != p.z2 || d.DBLAYER[i] != p.layer ||
        d.DBORDER[i] != m || d.DBOVER[i] != overspec || d.DBNCP[i] != n) {
      if (anyTyped && typedAt(p)) {
        --i;
        continue;
      }
      return false;
    }
  }
  while (i < d.NDB && !isTrue(d.DBAUTO[i + 1])) ++i;
  return i == d.NDB;
}

}  // namespace

namespace {

// The last automatic doublets made, and the elements they were graded towards.
struct LastAuto {
  bool made = false;
  std::vector<AutoDoublet> pieces;
  int order = 0, overspec = 0;
  std::uint64_t graded = 0;
  std::size_t room = 0;  // the most doublets the equations left room for
  AqGradeReport report;
};
constinit LastAuto g_lastAuto;  // written by AQMAKEDOUBLETS, AQRESET; read by aqRegradeDoublets
// The doublets a regrade replaced, which a failed solve puts back. Written by aqRegradeDoublets
// and AQRESET.
constinit LastAuto g_replacedAuto;

}  // namespace

void AQMAKEDOUBLETS(int order, int overspec) {
  if (isTrue(AQDATA.AQTREESTALE)) {
    markCrossingLayers();
    // Where polygons meet, the pieces take the faces' values from the nesting.
    for (int j = 1; j <= MAXAQLAYERS; ++j)
      if (layerCrosses(j)) {
        aqEnsureTree();
        break;
      }
  }
  const AqData& a = AQDATA;
  std::vector<AutoDoublet> pieces;
  AqGrading grading;
  grading.build();
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  for (int j = 1; j <= n; ++j) {
    const AqArrangement& arr = aqArrangementOf(j);
    const bool faces = layerCrosses(j);
    // Each side's edges in order, each edge once; an edge with one face, or faces of the same
    // values where polygons meet, holds no doublet.
    for (std::size_t side = 0; side + 1 < arr.sideStart.size(); ++side) {
      for (int e = arr.sideStart[side]; e < arr.sideStart[side + 1]; ++e) {
        const AqArrangement::Edge& edge = arr.edges[static_cast<std::size_t>(e)];
        if (edge.left == edge.right || (faces && sameValues(j, edge.left, edge.right))) continue;
        pieces.push_back({edge.z1, edge.z2, j});
      }
    }
  }
  // Graded as far as the equations leave room beside the other elements'.
  const int m = std::clamp(order, 1, MAXDBORDER);
  const std::size_t most = aqDoubletRoom(m);
  grading.grade(pieces, 0, most, m);
  aqSayGradingLimited();
  // Graded pieces that would not fit the table: the sides as they are.
  if (grading.cutAny() && pieces.size() > static_cast<std::size_t>(MAXDB) &&
      firstOfEach(pieces).size() > static_cast<std::size_t>(MAXDB))
    grading.ungrade(pieces);
  g_lastAuto = {true, pieces, order, overspec, grading.digest(), most, aqLastGrading()};
  g_replacedAuto = {};
  if (tableHolds(pieces, order, overspec)) {
    // The same doublets: they keep their solved strengths, and take the sides' properties as
    // they are now, as the end of a solve gives them.
    DBPREPARE();
    ADVANCEMODELCOUNTER();
    return;
  }
  SOCHANGED();
  // Only the program's own: doublets the user typed stay, with their values and the family's
  // settings.
  if (dbAutoCount() == DBDATA.NDB)
    DBRESET();
  else
    dbRemoveAuto();
  const DbLimitOnce oneMessage;  // a full table refuses the rest with one message
  for (const AutoDoublet& p : pieces)
    DBADDAUTO(p.z1, p.z2, p.layer, order, overspec, order * overspec);
  DBCOUNTLAYER();
  ADVANCEMODELCOUNTER();
}

void aqRegradeDoublets(const std::function<void()>& beforeRemaking) {
  LastAuto& last = g_lastAuto;
  if (!last.made || !isTrue(LFGUIAUTODOUBLETS()) || AQDATA.NAQPOLY == 0) return;
  // A failed solve put back the doublets its regrade replaced: they are graded again. When the
  // program's doublets were deleted or read since, they stay.
  if (!tableHolds(last.pieces, last.order, last.overspec)) {
    LastAuto& replaced = g_replacedAuto;
    if (!replaced.made || !tableHolds(replaced.pieces, replaced.order, replaced.overspec)) {
      last.made = false;
      return;
    }
    last = replaced;
  }
  AqGrading grading;
  grading.build();
  // The same points, and a room that neither stopped the grading nor now would.
  const std::size_t room = aqDoubletRoom(std::clamp(last.order, 1, MAXDBORDER));
  if (grading.digest() == last.graded &&
      (last.report.limited ? room == last.room : room >= last.report.made))
    return;
  const LOGICAL changed = LFDBCHANGED();
  if (beforeRemaking) beforeRemaking();
  LastAuto replaced = last;
  AQMAKEDOUBLETS(last.order, last.overspec);
  g_replacedAuto = std::move(replaced);
  if (!isTrue(changed)) DBSETCHANGED(LFALSE);
}

// Resets and the changed flag.

void AQRESET() {
  AqData& a = AQDATA;
  g_lastAuto = {};
  g_replacedAuto = {};
  a.NLAYERS = 1;
  a.AQTOL = 1e-5;
  a.AQCURPOLY = 0;
  a.AQPOLYCOUNT = 0;
  for (int j = 1; j <= MAXAQLAYERS; ++j) {
    a.BLAYER[j] = -11.0 * (j - 1) + 0.0;  // + 0.0: layer 1 gets 0, not -0
    a.LAYERSET[j] = LFALSE;
  }
  clearTables();
  std::fill(std::begin(g_crossingLayer), std::end(g_crossingLayer), false);
  aqForgetArrangements();
  SOCHANGED();
}

void AQRESETGUI() {
  clearTables();
  std::fill(std::begin(g_crossingLayer), std::end(g_crossingLayer), false);
  aqForgetArrangements();
  SOCHANGED();
}

LOGICAL AQSETCHANGED(LOGICAL flag) {
  AQDATA.AQCHANGED = flag;
  AQDATA.AQCHANGEDCOUNT = AQDATA.NAQDATA;
  return flag;
}

LOGICAL LFAQCHANGED() { return AQDATA.AQCHANGED; }

// Queries.

int AQGETNDATA() { return AQDATA.NAQDATA; }
int AQMAXDATA() { return MAXAQDATA; }
int AQMAXPOLY() { return MAXAQPOLY; }

int AQGETDATABNPOLY(int d) {
  const AqData& a = AQDATA;
  if (d < 1 || d > a.NAQDATA) return 0;
  const int c = a.AQDATAPOLY[d];
  return c >= 1 && c <= MAXAQPOLY ? a.AQPOLYBN[c] : 0;
}

void AQGETDATA(int& kind, int& layer, int& bnPoly, int d, double& value, cdouble& z) {
  const AqData& a = AQDATA;
  if (d < 1 || d > a.NAQDATA) {
    kind = layer = bnPoly = 0;
    value = 0.0;
    z = {};
    return;
  }
  kind = a.AQDATAKIND[d];
  layer = a.AQDATALAYER[d];
  bnPoly = AQGETDATABNPOLY(d);
  value = a.AQDATAVALUE[d];
  z = a.AQDATAPOS[d];
}

int AQGETDATALAYER(int d) {
  return d >= 1 && d <= AQDATA.NAQDATA ? AQDATA.AQDATALAYER[d] : 0;
}

int AQFINDPOLY(int bnPoly) {
  const AqData& a = AQDATA;
  for (int c = 1; c <= a.NAQPOLY; ++c)
    if (a.AQPOLYBN[c] == bnPoly) return c;
  return 0;
}

LOGICAL LFAQNOPOLY() { return LF(AQDATA.AQPOLYCOUNT == 0); }

}  // namespace core
