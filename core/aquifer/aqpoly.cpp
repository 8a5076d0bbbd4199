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

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqgrade.h"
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
  for (int j = 1; j <= n; ++j) {
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != j) continue;
      int count = 1, candidate = 0;
      bool crossing = false;
      double best = DHUGE();
      for (int m = 1; m <= a.NAQPOLY; ++m) {
        if (m == c || a.AQPOLYLAYER[m] != j) continue;
        LOGICAL crossed = LFALSE;
        if (isTrue(LFBNPOLYINPOLY(a.AQPOLYBN[c], a.AQPOLYBN[m], crossed))) {
          ++count;
          const double area = BNGETAREA(a.AQPOLYBN[m]);
          if (area < best) {
            best = area;
            candidate = m;
          }
        }
        if (isTrue(crossed)) crossing = true;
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
    crossingSides(layer, z1, z2, zPlus, zMinus, left, right);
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

// The nodes of one layer's property polygons, in polygon then node order, and the ends of its
// head elements (aqHeadElementEnds), filed in a lattice of cells over their box so that a side
// looks only at the nodes near it.
class LayerNodes {
 public:
  struct Node {
    cdouble z;
    int poly;
  };

  void build(int layer) {
    const AqData& a = AQDATA;
    nodes_.clear();
    crossStart_.clear();
    crossings_.clear();
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != layer) continue;
      const int bn = a.AQPOLYBN[c];
      const int count = BNNSIDES(bn);
      for (int k = 1; k <= count; ++k) {
        cdouble z;
        BNGETNODE(z, k, bn);
        nodes_.push_back({z, c});
      }
    }
    for (const cdouble& z : aqHeadElementEnds(layer)) nodes_.push_back({z, 0});
    lo_ = hi_ = {};
    bool first = true;
    for (const Node& n : nodes_) {
      if (!std::isfinite(n.z.real()) || !std::isfinite(n.z.imag())) continue;
      if (first) lo_ = hi_ = n.z;
      lo_ = {std::min(lo_.real(), n.z.real()), std::min(lo_.imag(), n.z.imag())};
      hi_ = {std::max(hi_.real(), n.z.real()), std::max(hi_.imag(), n.z.imag())};
      first = false;
    }
    // About one node a cell, the cells as square as the box allows.
    const double w = hi_.real() - lo_.real(), h = hi_.imag() - lo_.imag();
    const double count = std::max<double>(static_cast<double>(nodes_.size()), 1.0);
    const double side = w > 0.0 && h > 0.0 ? std::sqrt(w * h / count) : std::max(w, h) / count;
    nx_ = side > 0.0 ? static_cast<int>(std::clamp(w / side, 1.0, count)) : 1;
    ny_ = side > 0.0 ? static_cast<int>(std::clamp(h / side, 1.0, count)) : 1;
    // Counting sort by cell: each cell's list keeps the nodes' order.
    start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    for (const Node& n : nodes_) ++start_[cellOf(n.z) + 1];
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    filed_.resize(nodes_.size());
    std::vector<int> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      filed_[static_cast<std::size_t>(next[cellOf(nodes_[i].z)]++)] = static_cast<int>(i);
  }

  const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }

  // The points where the sides of the layer's polygons cross those of other polygons (as
  // BNSEGINTERSECT finds them), kept per side; the sides are numbered in polygon then side
  // order from 0, as the nodes they start at (the head elements' ends make no sides). Each pair's point is found once, the side of the
  // lower number first, so that both sides are cut at one point. Sides are filed in the cells
  // their boxes cover.
  void findCrossings() {
    const std::size_t count = nodes_.size();
    ends_.assign(count, {});
    crossStart_.assign(count + 1, 0);
    crossings_.clear();
    for (std::size_t i = 0, first = 0; i < count; ++i) {
      if (nodes_[i].poly != nodes_[first].poly) first = i;
      const bool last = i + 1 == count || nodes_[i + 1].poly != nodes_[i].poly;
      ends_[i] = last ? nodes_[first].z : nodes_[i + 1].z;
    }
    std::vector<int> sideStart(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    const auto cellsOf = [this](std::size_t i, int& i0, int& i1, int& j0, int& j1) {
      const cdouble& a = nodes_[i].z;
      const cdouble& b = ends_[i];
      i0 = column(std::min(a.real(), b.real()));
      i1 = column(std::max(a.real(), b.real()));
      j0 = row(std::min(a.imag(), b.imag()));
      j1 = row(std::max(a.imag(), b.imag()));
    };
    for (std::size_t i = 0; i < count; ++i) {
      int i0, i1, j0, j1;
      cellsOf(i, i0, i1, j0, j1);
      for (int j = j0; j <= j1; ++j)
        for (int c = i0; c <= i1; ++c) ++sideStart[static_cast<std::size_t>(j) * nx_ + c + 1];
    }
    for (std::size_t i = 1; i < sideStart.size(); ++i) sideStart[i] += sideStart[i - 1];
    std::vector<int> filed(static_cast<std::size_t>(sideStart.back()));
    std::vector<int> next(sideStart.begin(), sideStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      int i0, i1, j0, j1;
      cellsOf(i, i0, i1, j0, j1);
      for (int j = j0; j <= j1; ++j)
        for (int c = i0; c <= i1; ++c)
          filed[static_cast<std::size_t>(next[static_cast<std::size_t>(j) * nx_ + c]++)] =
              static_cast<int>(i);
    }
    // Each side against the later sides of other polygons that share a cell with it.
    std::vector<std::pair<int, cdouble>> found;  // (side, point), both sides of each crossing
    std::vector<int> candidates;
    for (std::size_t i = 0; i < count; ++i) {
      if (nodes_[i].poly == 0) continue;
      int i0, i1, j0, j1;
      cellsOf(i, i0, i1, j0, j1);
      candidates.clear();
      for (int j = j0; j <= j1; ++j)
        for (int c = i0; c <= i1; ++c) {
          const std::size_t cell = static_cast<std::size_t>(j) * nx_ + c;
          for (int f = sideStart[cell]; f < sideStart[cell + 1]; ++f) {
            const int m = filed[static_cast<std::size_t>(f)];
            const int other = nodes_[static_cast<std::size_t>(m)].poly;
            if (m > static_cast<int>(i) && other != nodes_[i].poly && other != 0)
              candidates.push_back(m);
          }
        }
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      for (const int m : candidates) {
        const std::size_t k = static_cast<std::size_t>(m);
        cdouble at;
        if (!isTrue(BNSEGINTERSECT(nodes_[i].z, ends_[i], nodes_[k].z, ends_[k], at))) continue;
        found.push_back({static_cast<int>(i), at});
        found.push_back({m, at});
      }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    crossings_.reserve(found.size());
    for (const auto& [side, at] : found) {
      ++crossStart_[static_cast<std::size_t>(side) + 1];
      crossings_.push_back(at);
    }
    for (std::size_t i = 1; i < crossStart_.size(); ++i) crossStart_[i] += crossStart_[i - 1];
  }

  bool anyCrossing() const { return !crossings_.empty(); }

  // The crossing points on side i (after findCrossings; none before).
  std::span<const cdouble> crossingsOf(int i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    if (k + 1 >= crossStart_.size()) return {};
    return std::span<const cdouble>(crossings_).subspan(
        static_cast<std::size_t>(crossStart_[k]),
        static_cast<std::size_t>(crossStart_[k + 1] - crossStart_[k]));
  }

  // The nodes of polygons other than c in the box from a to b (a below and left of b), in
  // polygon then node order.
  void inBox(const cdouble& a, const cdouble& b, int c, std::vector<int>& found) const {
    found.clear();
    const int i0 = column(a.real()), i1 = column(b.real());
    const int j0 = row(a.imag()), j1 = row(b.imag());
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const std::size_t cell = static_cast<std::size_t>(j) * nx_ + i;
        for (int f = start_[cell]; f < start_[cell + 1]; ++f) {
          const int n = filed_[static_cast<std::size_t>(f)];
          const cdouble& z = nodes_[static_cast<std::size_t>(n)].z;
          if (nodes_[static_cast<std::size_t>(n)].poly != c && z.real() >= a.real() &&
              z.real() <= b.real() && z.imag() >= a.imag() && z.imag() <= b.imag())
            found.push_back(n);
        }
      }
    std::sort(found.begin(), found.end());
  }

 private:
  // Monotone in v, so a box's nodes lie in the cells between those of its corners.
  static int slot(double v, double lo, double hi, int n) {
    if (!(v > lo) || !(hi > lo)) return 0;
    if (!(v < hi)) return n - 1;
    return std::min(static_cast<int>((v - lo) / (hi - lo) * n), n - 1);
  }
  int column(double x) const { return slot(x, lo_.real(), hi_.real(), nx_); }
  int row(double y) const { return slot(y, lo_.imag(), hi_.imag(), ny_); }
  std::size_t cellOf(const cdouble& z) const {
    return static_cast<std::size_t>(row(z.imag())) * nx_ + column(z.real());
  }

  std::vector<Node> nodes_;
  std::vector<int> start_;  // [cell] first place in filed_, one past the end last
  std::vector<int> filed_;  // node numbers by cell
  std::vector<cdouble> ends_;        // [side] its end node
  std::vector<int> crossStart_;      // [side] first place in crossings_, one past the end last
  std::vector<cdouble> crossings_;   // crossing points by side
  cdouble lo_, hi_;
  int nx_ = 1, ny_ = 1;
};

void markCrossingLayers() {
  const AqData& a = AQDATA;
  LayerNodes nodes;
  for (int j = 1; j <= MAXAQLAYERS; ++j) {
    g_crossingLayer[j] = false;
    bool any = false;  // a polygon other than one in the layer
    for (int c = 1, first = 0; c <= a.NAQPOLY && !any; ++c) {
      if (a.AQPOLYLAYER[c] != j) continue;
      any = first != 0;
      first = c;
    }
    if (!any) continue;
    nodes.build(j);
    nodes.findCrossings();
    g_crossingLayer[j] = nodes.anyCrossing();
  }
}

struct AutoDoublet {
  cdouble z1, z2;
  int layer;
};

// Segment z1-z2 has one polygon, or polygons of the same values, either side, as a layer whose
// outlines cross gives them (crossingSides).
bool sameEitherSide(int layer, const cdouble& z1, const cdouble& z2) {
  cdouble zPlus, zMinus;
  probes(z1, z2, zPlus, zMinus);
  int left = 0, right = 0;
  crossingSides(layer, z1, z2, zPlus, zMinus, left, right);
  if (left == right) return true;
  double k1, h1, b1, k2, h2, b2;
  polygonValues(layer, left, k1, h1, b1);
  polygonValues(layer, right, k2, h2, b2);
  // Under variable density the constants depend on where the polygons' values are given.
  return k1 == k2 && h1 == h2 && b1 == b2 && !isTrue(LFVDACTIVE(layer));
}

// Doublets along side start-end of property polygon c, cut at the nodes of the layer's other
// polygons that lie within it: a polygon that shares part of the side then gets doublets that
// coincide with the pieces, which are stored once, instead of overlapping ones. The cuts are the
// nodes themselves, so the pieces' ends print as the other polygon's do. Nodes past kMaxCuts on
// one side, in polygon then node order, are not cut at. In a layer whose outlines cross
// (crossing), the side is cut at the points where other polygons' sides cross it as well (all
// of them), and a piece with the same values either side gets no doublet.
void sideDoublets(const cdouble& start, const cdouble& end, int c, int layer,
                  const LayerNodes& nodes, std::vector<int>& near, std::vector<AutoDoublet>& out,
                  bool crossing = false, std::span<const cdouble> crossings = {}) {
  constexpr std::size_t kMaxCuts = 64;
  struct Cut {
    double at;  // local position along the side, -1 .. 1
    cdouble z;
  };
  const double tol = AQDATA.AQTOL;
  // A node within tol of the side in local units lies within tol times half the side's length
  // of it; the box is wider by a margin for rounding.
  const double length = std::abs(end - start);
  const double scale = std::max({std::fabs(start.real()), std::fabs(start.imag()),
                                 std::fabs(end.real()), std::fabs(end.imag()), length});
  const double pad = tol * length + 1e-9 * scale;
  nodes.inBox({std::min(start.real(), end.real()) - pad, std::min(start.imag(), end.imag()) - pad},
              {std::max(start.real(), end.real()) + pad, std::max(start.imag(), end.imag()) + pad},
              c, near);
  static std::vector<Cut> cuts;  // working storage, kept from side to side
  cuts.clear();
  cuts.push_back({-1.0, start});
  for (std::size_t i = 0; i < near.size() && cuts.size() <= kMaxCuts; ++i) {
    const cdouble node = nodes.node(near[i]).z;
    cdouble local;
    CMAPLOC(local, node, start, end);
    if (std::fabs(local.imag()) <= tol && local.real() > -1.0 + tol && local.real() < 1.0 - tol)
      cuts.push_back({local.real(), node});
  }
  for (const cdouble& z : crossings) {
    cdouble local;
    CMAPLOC(local, z, start, end);
    if (local.real() > -1.0 + tol && local.real() < 1.0 - tol) cuts.push_back({local.real(), z});
  }
  std::sort(cuts.begin() + 1, cuts.end(), [](const Cut& x, const Cut& y) { return x.at < y.at; });
  cuts.push_back({1.0, end});
  const int n = static_cast<int>(cuts.size());
  int from = 0;
  for (int k = 1; k < n; ++k) {
    if (k + 1 < n && cuts[k].at - cuts[from].at <= tol) continue;  // a node given twice
    if (!crossing || !sameEitherSide(layer, cuts[from].z, cuts[k].z))
      out.push_back({cuts[from].z, cuts[k].z, layer});
    from = k;
  }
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
  // Which layers' sides cross. The nesting, which an exit per polygon would make each time over
  // all pairs of polygons, is made only where they do: their pieces take its properties.
  if (isTrue(AQDATA.AQTREESTALE)) {
    markCrossingLayers();
    for (int j = 1; j <= MAXAQLAYERS; ++j)
      if (layerCrosses(j)) {
        aqEnsureTree();
        break;
      }
  }
  const AqData& a = AQDATA;
  LayerNodes nodes;
  std::vector<int> near;
  std::vector<AutoDoublet> pieces;
  AqGrading grading;
  grading.build();
  const int n = std::min<int>(a.NLAYERS, MAXAQLAYERS);
  for (int j = 1; j <= n; ++j) {
    nodes.build(j);
    const bool crossing = layerCrosses(j);
    if (crossing) nodes.findCrossings();
    int number = 0;  // the side's number in the layer, as LayerNodes counts them
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != j) continue;
      const int bn = a.AQPOLYBN[c];
      const int sides = BNNSIDES(bn);
      for (int s = 1; s <= sides; ++s, ++number) {
        cdouble start, end;
        BNGETNODE(start, s, bn);
        BNGETNODE(end, s + 1, bn);
        sideDoublets(start, end, c, j, nodes, near, pieces, crossing, nodes.crossingsOf(number));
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

namespace {

// A polygon's nodes and sides, each side with its box and half its length, and the polygon's
// box.
struct Outline {
  struct Side {
    cdouble a, b;
    double x0, y0, x1, y1, half;
  };
  std::vector<cdouble> nodes;  // n + 1: the first again last
  std::vector<Side> sides;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;

  // The box only (no nodes or sides).
  void readBox(int poly) {
    const BnStore& b = BNSTORE;
    const int n = BNNSIDES(poly);
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (int k = 1; k <= n; ++k) {
      const cdouble& z = b.ZBNNODE[b.IBNNODE[poly][k]];
      x0 = std::min(x0, z.real()), y0 = std::min(y0, z.imag());
      x1 = std::max(x1, z.real()), y1 = std::max(y1, z.imag());
    }
  }
  void read(int poly) {
    const BnStore& b = BNSTORE;
    const int n = BNNSIDES(poly);
    nodes.clear();
    sides.clear();
    for (int k = 1; k <= n; ++k) nodes.push_back(b.ZBNNODE[b.IBNNODE[poly][k]]);
    if (n >= 1) nodes.push_back(nodes.front());
    readBox(poly);
    for (int k = 0; k < n; ++k) {
      const cdouble a = nodes[static_cast<std::size_t>(k)];
      const cdouble z = nodes[static_cast<std::size_t>(k) + 1];
      sides.push_back({a, z, std::min(a.real(), z.real()), std::min(a.imag(), z.imag()),
                       std::max(a.real(), z.real()), std::max(a.imag(), z.imag()),
                       0.5 * std::abs(z - a)});
    }
  }
  bool meets(double bx0, double by0, double bx1, double by1, double pad) const {
    return !(x0 > bx1 + pad || x1 < bx0 - pad || y0 > by1 + pad || y1 < by0 - pad);
  }
  bool meets(const Outline& o, double pad) const { return meets(o.x0, o.y0, o.x1, o.y1, pad); }
  // The sides whose boxes, widened by pad and by tol times half their length, meet o's box.
  void sidesNear(const Outline& o, double pad, double tol, std::vector<const Side*>& out) const {
    out.clear();
    for (const Side& s : sides) {
      const double w = pad + tol * s.half;
      if (!(s.x0 > o.x1 + w || s.x1 < o.x0 - w || s.y0 > o.y1 + w || s.y1 < o.y0 - w))
        out.push_back(&s);
    }
  }
};

// A side of one outline crosses a side of the other (BNSEGINTERSECT). Sides that cross meet in
// both boxes: only the sides near the other outline, and of those the pairs whose boxes meet,
// are compared.
bool outlinesCross(const Outline& p, const Outline& q, double pad) {
  static std::vector<const Outline::Side*> ps, qs;  // working storage
  p.sidesNear(q, pad, 0.0, ps);
  if (ps.empty()) return false;
  q.sidesNear(p, pad, 0.0, qs);
  for (const Outline::Side* s : ps)
    for (const Outline::Side* t : qs) {
      if (s->x0 > t->x1 + pad || s->x1 < t->x0 - pad || s->y0 > t->y1 + pad ||
          s->y1 < t->y0 - pad)
        continue;
      cdouble out;
      if (isTrue(BNSEGINTERSECT(s->a, s->b, t->a, t->b, out))) return true;
    }
  return false;
}

// The nodes and side midpoints of from, in order: all inside or on polygon to (within), or one
// inside to off its outline, the first such (at). A point off to's box by more than pad is
// outside it; one within tol (local units of a side) of one of to's sides near from is on its
// outline; the others take the point-in-polygon test.
bool pointsInside(const Outline& from, const Outline& to, int toPoly, double pad, double tol,
                  bool& within, cdouble& at) {
  static std::vector<const Outline::Side*> near;  // working storage
  to.sidesNear(from, pad, tol, near);
  within = true;
  bool found = false;
  const std::size_t n = from.sides.size();
  for (std::size_t k = 0; k < n && !(found && !within); ++k) {
    cdouble z = from.nodes[k];
    for (int half = 0; half < 2; ++half, z = 0.5 * (from.nodes[k] + from.nodes[k + 1])) {
      if (!to.meets(z.real(), z.imag(), z.real(), z.imag(), pad)) {
        within = false;
        continue;
      }
      bool on = false;
      for (std::size_t i = 0; i < near.size() && !on; ++i) {
        const Outline::Side& s = *near[i];
        const double w = pad + tol * s.half;
        if (z.real() < s.x0 - w || z.real() > s.x1 + w || z.imag() < s.y0 - w ||
            z.imag() > s.y1 + w || s.a == s.b)
          continue;
        cdouble local;
        CMAPLOC(local, z, s.a, s.b);
        on = std::abs(local.imag()) <= tol && std::abs(local.real()) <= 1.0 + tol;
      }
      if (on) continue;
      if (!isTrue(LFBNINPOLY(z, toPoly, tol))) {
        within = false;
      } else if (!found) {
        found = true;
        at = z;
      }
    }
  }
  return found;
}

}  // namespace

bool aqOverlapUncrossed(int layer, int p, int& c, cdouble& at) {
  const AqData& a = AQDATA;
  const double tol = a.AQTOL;
  c = 0;
  at = {};
  static Outline own, other;  // working storage
  own.read(p);
  if (own.sides.empty()) return false;
  // Beyond the reach of the tests' tolerances (tol times a side) and of rounding.
  const auto padOf = [tol](const Outline& x, const Outline& y) {
    const double size = std::max({x.x1 - x.x0, x.y1 - x.y0, y.x1 - y.x0, y.y1 - y.y0, 1.0});
    const double scale = std::max({std::fabs(x.x0), std::fabs(x.x1), std::fabs(x.y0),
                                   std::fabs(x.y1), std::fabs(y.x0), std::fabs(y.x1),
                                   std::fabs(y.y0), std::fabs(y.y1), size});
    return tol * size + 1e-9 * scale;
  };
  // Polygons whose boxes lie apart neither cross nor overlap: only the few near p are compared,
  // and of them only the sides near each other.
  std::vector<int> near;
  for (int m = 1; m <= a.NAQPOLY; ++m) {
    if (a.AQPOLYLAYER[m] != layer || a.AQPOLYBN[m] == p || BNNSIDES(a.AQPOLYBN[m]) < 1) continue;
    other.readBox(a.AQPOLYBN[m]);
    if (!own.meets(other, padOf(own, other))) continue;
    other.read(a.AQPOLYBN[m]);
    const double pad = padOf(own, other);
    near.push_back(m);
    if (outlinesCross(own, other, pad)) return false;
  }
  for (const int m : near) {
    const int q = a.AQPOLYBN[m];
    other.read(q);
    const double pad = padOf(own, other);
    bool pWithin = false, qWithin = false;
    cdouble pAt, qAt;
    const bool pIn = pointsInside(own, other, q, pad, tol, pWithin, pAt);
    const bool qIn = pointsInside(other, own, p, pad, tol, qWithin, qAt);
    if (pWithin || qWithin) continue;  // nested, perhaps on shared sides
    if (pIn || qIn) {
      // Where other sides of the layer cross, the crossings' doublets hold the overlap too.
      // Looked at only here, and from the sides as they are now (polygons entered since the
      // last nesting count).
      LayerNodes nodes;
      nodes.build(layer);
      nodes.findCrossings();
      if (nodes.anyCrossing()) break;
      c = m;
      at = qIn ? qAt : pAt;
      return true;
    }
  }
  return false;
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
  SOCHANGED();
}

void AQRESETGUI() {
  clearTables();
  std::fill(std::begin(g_crossingLayer), std::end(g_crossingLayer), false);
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
