/*
 * Answers what the aquifer is at a point and keeps the layers' own values. A point query tests the
 * layer's property polygons through one shared inside cache, takes the smallest polygon or
 * data-point polygon that holds the point, and falls back on the layer's value. The layer setters
 * check a conductivity or thickness against what it can be paired with before storing it, then
 * advance the model counter. That counter is the stamp on the caches here, so a change to the
 * tables that does not advance it leaves old answers in use.
 */
#include "core/aquifer/aqdata.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/aquifer/aqarrange.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/aqsidewalk.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/module_state.h"
#include "core/aquifer/tablestart.h"
#include "core/arel/arcontrib.h"
#include "core/aquifer/bntests.h"
#include "core/shell/format.h"
#include "core/varel/mlcontrib.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/readers.h"
#include "core/warel/wmdata.h"

namespace core {

using namespace detail::aqdata;

namespace detail::aqdata {

// In place: the block is too large for a temporary. Every other field starts at zero.
void startValues(AqData& a) {
  // The cast to void* tells the compiler that overwriting a class with constructors is meant. The
  // non-zero defaults must follow, as the fill would wipe them.
  std::memset(static_cast<void*>(&a), 0, sizeof a);
  startNonZero(a);
}
// Holds the answers for one point at a time: callers that alternate between two points gain
// nothing from it.
InsideCache g_inside;
}  // namespace detail::aqdata

// Constant-initialized, so the table is ready before the dynamic initializers of other globals
// run.
constinit AqData AQDATA{kZeroStorage};

namespace {

// Brings a layer number into the tables' range: 0 gives 1, 9 gives 6.
int layerIndex(int layer) { return std::clamp(layer, 1, MAXAQLAYERS); }

double layerValue(int kind, int layer) {
  const AqData& a = AQDATA;
  const int j = layerIndex(layer);
  switch (kind) {
    case AQKIND_COND: return a.KLAYER[j];
    case AQKIND_THICK: return a.HLAYER[j];
    case AQKIND_BASE: return a.BLAYER[j];
    // Porosity, and also whatever kind is not one of the three above.
    default: return a.PORLAYER[j];
  }
}

// The per-kind rule: the data point of that kind whose polygon is the smallest containing z;
// of several in that polygon the last typed, as the polygon's own properties take it.
double kindValue(int kind, int layer, const cdouble& z) {
  const AqData& a = AQDATA;
  const int j = layerIndex(layer);
  // The answer when no data point's polygon holds z.
  double value = layerValue(kind, j);
  int bestPoly = 0;
  double best = 0.0;
  const int n = a.AQKINDCOUNT[j][kind];
  for (int i = 1; i <= n; ++i) {
    const int d = a.AQKINDLIST[j][kind][i];
    const int c = a.AQDATAPOLY[d];
    if (!aqInsidePoly(z, c)) continue;
    const double area = BNGETAREA(a.AQPOLYBN[c]);
    // With points typed in polygons of area 100, 40 and 40 (the last two in the same polygon), the
    // third point's value wins. A different polygon of equal area does not replace the one met
    // first.
    if (bestPoly == 0 || area < best || c == bestPoly) {
      bestPoly = c;
      best = area;
      value = a.AQDATAVALUE[d];
    }
  }
  return value;
}

void sendError(std::initializer_list<std::string_view> lines) { writeLines(3, lines); }

}  // namespace

AqData::AqData() { startValues(*this); }

bool aqInsidePoly(const cdouble& z, int c) {
  const AqData& a = AQDATA;
  if (c < 1 || c > a.NAQPOLY) return false;
  // A head asks every polygon at one point, for the properties and for the constants.
  InsideCache& k = g_inside;
  const std::uint64_t now = MODELCOUNTER();
  // Compared exactly, with no tolerance: the slightest move of z is a new point. A NaN coordinate
  // never equals itself, so it starts a new pass at each call.
  if (!(k.stamp == now && z.real() == k.z.real() && z.imag() == k.z.imag())) {
    k.z = z;
    k.stamp = now;
    // Raising the pass makes every stored answer stale without clearing the table. When the number
    // wraps to 0, old marks could match again, so the marks are set to 0 and the pass goes on from
    // 1.
    if (++k.pass == 0) std::fill(std::begin(k.known), std::end(k.known), k.pass++);
  }
  if (k.known[c] != k.pass) {
    bool in = isTrue(LFBNINPOLY(z, a.AQPOLYBN[c], a.AQTOL));
    // Where the arrangement drew the outline through points beside it, a point takes the
    // outline its doublets lie on.
    const int layer = a.AQPOLYLAYER[c];
    if (layer >= 1 && layer <= MAXAQLAYERS) {
      const AqArrangement& arr = aqArrangementOf(layer);
      const std::size_t i = static_cast<std::size_t>(c);
      const int bn = a.AQPOLYBN[c];
      const BnStore& b = BNSTORE;
      // The polygon's box, widened by the snapping length, spares the outline test for points far
      // away; for those the first answer stands.
      if (i < arr.moved.size() && arr.moved[i] != 0 && z.real() >= b.RBNXMIN[bn] - arr.tol &&
          z.real() <= b.RBNXMAX[bn] + arr.tol && z.imag() >= b.RBNYMIN[bn] - arr.tol &&
          z.imag() <= b.RBNYMAX[bn] + arr.tol)
        in = arr.holds(c, z);
    }
    k.answer[c] = in;
    k.known[c] = k.pass;
  }
  return k.answer[c];
}

// Polygons are visited by rising number and replaced only by a strictly smaller one, which is what
// gives equal areas to the lowest number. The layer is not clamped here.
int aqInnermostPoly(int layer, const cdouble& z) {
  const AqData& a = AQDATA;
  int best = 0;
  double bestArea = 0.0;
  for (int c = 1; c <= a.NAQPOLY; ++c) {
    if (a.AQPOLYLAYER[c] != layer || !aqInsidePoly(z, c)) continue;
    const double area = BNGETAREA(a.AQPOLYBN[c]);
    if (best == 0 || area < bestArea) {
      best = c;
      bestArea = area;
    }
  }
  return best;
}

double aqNodeReach(int layer, const cdouble& v) {
  double reach = 0.0;
  aqEachSide(layer, [&](int, int, const cdouble& p, const cdouble& q) {
    // The node must match v exactly. With a tolerance of 0.01 and sides of 200 and 50 meeting at
    // v, the reach is 0.01 * 200 / 2 = 1.
    if (p == v || q == v) reach = std::max(reach, AQDATA.AQTOL * std::abs(q - p) / 2.0);
  });
  return reach;
}

double aqLongestNodeReach(int layer) {
  static bool known = false;
  static std::uint64_t stamp = 0;
  static double reach[MAXAQLAYERS + 1];
  // The flag is needed beside the stamp, because a counter still at 0 would match the initial
  // stamp and the unfilled table would be taken as known. One pass fills all layers.
  if (!known || stamp != MODELCOUNTER()) {
    const AqData& a = AQDATA;
    std::fill(std::begin(reach), std::end(reach), 0.0);
    for (int c = 1; c <= a.NAQPOLY; ++c) {
      const int j = layerIndex(a.AQPOLYLAYER[c]), bn = a.AQPOLYBN[c];
      for (int s = 1; s <= BNNSIDES(bn); ++s) {
        cdouble p, q;
        BNGETNODE(p, s, bn);
        BNGETNODE(q, s + 1, bn);
        reach[j] = std::max(reach[j], a.AQTOL * std::abs(q - p) / 2.0);
      }
    }
    stamp = MODELCOUNTER();
    known = true;
  }
  return layer >= 1 && layer <= MAXAQLAYERS ? reach[layer] : 0.0;
}

void AQPROPERTIES(int layer, const cdouble& z, double& k, double& H, double& base, double& por) {
  // A pending rebuild of the nesting tree comes before the polygon tables are read.
  aqEnsureTree();
  const AqData& a = AQDATA;
  const int c = aqInnermostPoly(layer, z);
  // All four values come from the one polygon, unlike the per-kind evaluators, which may take each
  // value from a different one.
  if (c > 0) {
    k = a.AQPOLYK[c];
    H = a.AQPOLYH[c];
    base = a.AQPOLYB[c];
    por = a.AQPOLYPOR[c];
    return;
  }
  const int j = layerIndex(layer);
  k = a.KLAYER[j];
  H = a.HLAYER[j];
  base = a.BLAYER[j];
  por = a.PORLAYER[j];
}

double AQCOND(int layer, const cdouble& z) { return kindValue(AQKIND_COND, layer, z); }
float AQCONDR4(int layer, const cfloat& z) {
  return static_cast<float>(AQCOND(layer, cdouble(z)));
}
double AQTHICK(int layer, const cdouble& z) { return kindValue(AQKIND_THICK, layer, z); }
double AQBASE(int layer, const cdouble& z) { return kindValue(AQKIND_BASE, layer, z); }
float AQBASER4(int layer, const cfloat& z) {
  return static_cast<float>(AQBASE(layer, cdouble(z)));
}
float AQBASER4B(int layer, const cfloat& z) { return AQBASER4(layer, z); }
double AQPORO(int layer, const cdouble& z) { return kindValue(AQKIND_PORO, layer, z); }

double AQTHICKSEP(int layer, const cdouble& z) {
  if (layer >= 1) return AQTHICK(layer, z);
  const int j = -layer;
  // Layer 1 has no layer above it, so 0, -1 and numbers beyond the last layer give 1.
  if (j < 2 || j > MAXAQLAYERS) return 1.0;
  double k, H, b, por;
  AQPROPERTIES(j, z, k, H, b, por);
  // Base of the layer above less the top of layer j: with a base of 10 above, and thickness 5 on
  // base 3 below, the boundary is 10 - 5 - 3 = 2 thick.
  return AQBASE(j - 1, z) - H - b;
}
float AQTHICKR4(int layer, const cfloat& z) {
  return static_cast<float>(AQTHICKSEP(layer, cdouble(z)));
}

float AQPOROR4(int layer, const cfloat& z) {
  if (layer >= 1) return static_cast<float>(AQPORO(layer, cdouble(z)));
  // Each source is asked only while the answer is still 0, which stands for no porosity from that
  // source. The order decides which one wins where several apply; the common value comes last.
  float n = ARLEAKYAT(layer, z);
  if (n == 0.0f) n = MLPOROSITYATR4(layer, z);
  if (n == 0.0f) n = WMPOROR4(layer, z);
  if (n == 0.0f) n = static_cast<float>(AQDATA.SEPPOROSITY);
  return n;
}

double AQTOP(int layer, const cdouble& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, z, k, H, b, por);
  return b + H;
}
float AQTOPR4(int layer, const cfloat& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, cdouble(z), k, H, b, por);
  // Each term is rounded to single precision before the sum, so the result can differ in the last
  // digit from AQTOP rounded once.
  return static_cast<float>(b) + static_cast<float>(H);
}

// Layers.

int AQGETNLAYERS() { return AQDATA.NLAYERS; }
int AQGETNSEPBOUND() { return AQDATA.NLAYERS - 1; }
int AQMAXLAYERS() { return MAXAQLAYERS; }

int AQCHKLAYER(int n) {
  int result = n;
  if (n <= 0) {
    sendError({"+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"});
    result = 1;
  } else if (n > MAXAQLAYERS) {
    sendError({"+++LAYER NUMBER MUST BE LESS THAN " + fmtI(MAXAQLAYERS + 1, 2),
               ": IT IS SET TO " + fmtI(MAXAQLAYERS, 2) + " NOW+++"});
    result = MAXAQLAYERS;
  }
  AQDATA.NLAYERS = std::max(AQDATA.NLAYERS, result);
  return result;
}

int AQCHKSEPBOUND(int n) {
  if (n <= 0) {
    sendError({"+++seperating boundary number must be greater than 1; it is set to 1 now+++"});
    return 1;
  }
  if (n >= MAXAQLAYERS) {
    sendError({"+++seperating boundary number must be less than " + fmtI(MAXAQLAYERS, 3) +
               "  ;it is set to " + fmtI(MAXAQSEP, 3) + " now+++"});
    return MAXAQSEP;
  }
  // Boundary n lies between layers n and n + 1, so boundary 3 needs at least 4 layers.
  AQDATA.NLAYERS = std::max(AQDATA.NLAYERS, n + 1);
  return n;
}

// Unlike AQCHKLAYER, leaves the number of layers as it is.
int AQCHKLAYERNR(int n) {
  if (n <= 0) {
    sendError({"+++layer number must be greater than 1; it is set to 1now+++"});
    return 1;
  }
  if (n > MAXAQLAYERS) {
    sendError({"+++layer number must be less than " + fmtI(MAXAQLAYERS + 1, 3) +
               "; it is set to " + fmtI(MAXAQLAYERS, 3) + " now+++"});
    return MAXAQLAYERS;
  }
  return n;
}

void AQSTACKLAYERS() {
  AqData& a = AQDATA;
  // Must run downward, since each base hangs from the one just set: base 10, separation 2 and
  // thickness 5 put the next base at 3. All layers are stacked, not just the first NLAYERS.
  for (int j = 1; j <= MAXAQSEP; ++j)
    a.BLAYER[j + 1] = a.BLAYER[j] - a.HLAYER[j + 1] - a.SEPTHICK[j];
  ADVANCEMODELCOUNTER();
}

float AQTHICKLAYER(int layer) { return static_cast<float>(layerValue(AQKIND_THICK, layer)); }
float AQBASELAYER(int layer) { return static_cast<float>(layerValue(AQKIND_BASE, layer)); }

LOGICAL LFAQLAYERSET(int layer) {
  if (layer < 1 || layer > MAXAQLAYERS) return LFALSE;
  return AQDATA.LAYERSET[layer];
}

bool aqScaleNormal(double k, double H) {
  const float kf = static_cast<float>(k), hf = static_cast<float>(H);
  const float c = 0.5f * kf * hf * hf;  // as the single-precision head conversion forms it
  // isnormal refuses zero, subnormal, infinite and NaN products alike. k = 1e-20 with H = 1e-10
  // gives 5e-41, fine in double but subnormal in single precision, so the pair is refused.
  return k > 0.0 && H > 0.0 && std::isnormal(c) && std::isnormal(0.5 * k * H * H);
}

namespace {

// A conductivity (kind 1) or thickness (kind 2) of the layer against every value of the other
// kind that it may meet at a point: the layer's own (partner) and the layer's data points.
bool meetsEveryPartner(int kind, int layer, double value, double partner) {
  const auto pairOk = [kind, value](double other) {
    return kind == AQKIND_COND ? aqScaleNormal(value, other) : aqScaleNormal(other, value);
  };
  if (!pairOk(partner)) return false;
  const AqData& a = AQDATA;
  // The kinds are 1 and 2, so their sum less one of them is the other.
  const int other = AQKIND_COND + AQKIND_THICK - kind;
  for (int d = 1; d <= a.NAQDATA && d <= MAXAQDATA; ++d)
    if (a.AQDATALAYER[d] == layer && a.AQDATAKIND[d] == other && !pairOk(a.AQDATAVALUE[d]))
      return false;
  return true;
}

bool acceptPaired(int kind, int layer, double value, double partner) {
  // A base beyond the bound of levels would overflow the heads (a thickness is bounded with
  // its conductivity below).
  const bool level = kind == AQKIND_BASE && !(std::fabs(value) <= kMaxLevel);
  const bool paired = kind == AQKIND_COND || kind == AQKIND_THICK;
  if (level || (paired && !(value > 0.0 && meetsEveryPartner(kind, layer, value, partner)))) {
    sendError({"+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++"});
    return false;
  }
  return true;
}

}  // namespace

bool aqAcceptValue(int kind, int layer, double value) {
  const int j = std::clamp(layer, 1, MAXAQLAYERS);
  const AqData& a = AQDATA;
  // For a base or porosity the partner is passed but not looked at.
  return acceptPaired(kind, j, value, kind == AQKIND_COND ? a.HLAYER[j] : a.KLAYER[j]);
}

bool aqSetLayerValue(int kind, int layer, double value) {
  // With the kind checked here, the default case below can only be porosity.
  if (layer < 1 || layer > MAXAQLAYERS || kind < 1 || kind > AQNKINDS) return false;
  if (!aqAcceptValue(kind, layer, value)) return false;
  AqData& a = AQDATA;
  switch (kind) {
    case AQKIND_COND: a.KLAYER[layer] = value; break;
    case AQKIND_THICK: a.HLAYER[layer] = value; break;
    case AQKIND_BASE: a.BLAYER[layer] = value; break;
    default: a.PORLAYER[layer] = value; break;
  }
  ADVANCEMODELCOUNTER();
  return true;
}

void AQPUTLAYER(int layer, double base, double k, double H, double por, LOGICAL set) {
  // Called for its message and for raising NLAYERS; the clamped number is not used, so an
  // out-of-range push is not stored in a neighbouring layer.
  AQCHKLAYER(layer);
  if (layer < 1 || layer > MAXAQLAYERS) return;
  // The two new values are checked against each other, not against the old ones they replace, and
  // each against the layer's data points of the other kind. Both checks come before the first
  // store, so a refusal leaves the layer whole.
  if (!acceptPaired(1, layer, k, H) || !acceptPaired(2, layer, H, k)) return;
  AqData& a = AQDATA;
  a.BLAYER[layer] = base;
  a.KLAYER[layer] = k;
  a.HLAYER[layer] = H;
  a.PORLAYER[layer] = por;
  a.LAYERSET[layer] = set;
  ADVANCEMODELCOUNTER();
}

void AQGETLAYER(int layer, double& base, double& k, double& H, double& por, LOGICAL& set) {
  // Reading clamps where AQPUTLAYER refuses: asking for layer 9 returns layer 6.
  const int j = layerIndex(layer);
  const AqData& a = AQDATA;
  base = a.BLAYER[j];
  k = a.KLAYER[j];
  H = a.HLAYER[j];
  por = a.PORLAYER[j];
  set = a.LAYERSET[j];
}

}  // namespace core
