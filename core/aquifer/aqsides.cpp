/*
 * Finds where line elements meet the sides of a layer's property polygons, and has the automatic
 * doublets made again when a head element ends on a side. The geometric tests run through
 * eachSide, which hands them each side as a start and an end point. The snapping length sets what
 * lies on a side by default and, through aqSnapShare, how near an end a crossing is left out.
 * aqDoubletsAtHeadElements joins the pieces: it gathers the element ends layer by layer and tests
 * them with aqOnSide.
 */
#include "core/aquifer/aqsides.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/aqsidewalk.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/bnstore.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/numerics/precision.h"
#include "core/shell/bridge.h"

namespace core {

namespace {

// Calls f(start, end) for each side of the layer's property polygons.
template <class F>
void eachSide(int layer, F&& f) {
  aqEachSide(layer, [&f](int, int, const cdouble& p, const cdouble& q) { f(p, q); });
}

// ux * vy - uy * vx: zero for parallel vectors, positive when v points to the left of u.
double cross(const cdouble& u, const cdouble& v) { return (std::conj(u) * v).imag(); }

}  // namespace

std::vector<double> aqSideCrossings(int layer, const cdouble& a, const cdouble& b, double ends,
                                    std::vector<cdouble>* points) {
  std::vector<std::pair<double, cdouble>> found;
  const cdouble d = b - a;
  const double len = std::abs(d);
  if (len > 0.0)
    eachSide(layer, [&](const cdouble& p, const cdouble& q) {
      const cdouble e = q - p;
      const double elen = std::abs(e);
      if (!(elen > 0.0)) return;
      const double den = cross(d, e);
      // Parallel within rounding: along the side or beside it, never across.
      if (std::fabs(den) <= 1e-9 * len * elen) return;
      // With a = 0, b = 4 and a side from 1 - i to 1 + i, den is 8, t = 2 / 8 = 0.25 and s = 4 / 8
      // = 0.5: the crossing is at 1.
      const double t = cross(p - a, e) / den, s = cross(p - a, d) / den;
      // Without the slack on s, a segment through a node could miss both sides there by rounding.
      const double slack = 1e-9;
      if (t > ends && t < 1.0 - ends && s >= -slack && s <= 1.0 + slack)
        found.push_back({t, p + std::clamp(s, 0.0, 1.0) * e});
    });
  std::sort(found.begin(), found.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  // A crossing at a node comes from both its sides.
  const double same = std::max(ends, 1e-9);
  // Each crossing is compared with the last one kept, so the first of a close group stays; this
  // needs the sorted order.
  found.erase(std::unique(found.begin(), found.end(),
                          [same](const auto& x, const auto& y) { return y.first - x.first <= same; }),
              found.end());
  std::vector<double> at;
  if (points) points->clear();
  for (const auto& [t, z] : found) {
    at.push_back(t);
    if (points) points->push_back(z);
  }
  return at;
}

double aqSnapShare(const cdouble& a, const cdouble& b) {
  const double len = std::abs(b - a);
  // A length of 10 with a tolerance of 0.005 gives 0.0005. From a share of 0.5 upwards
  // aqSideCrossings finds nothing, since no t lies between the two ends.
  return len > 0.0 ? std::min(aqSnapTolerance() / len, 1.0) : 1.0;
}

bool aqSidesNear(int layer, const cdouble& lo, const cdouble& hi) {
  bool near = false;
  eachSide(layer, [&](const cdouble& p, const cdouble& q) {
    // Compares the side's own bounding box with lo-hi, so a slanted side that only passes near a
    // corner may count too.
    near = near || (std::max(p.real(), q.real()) >= lo.real() &&
                    std::min(p.real(), q.real()) <= hi.real() &&
                    std::max(p.imag(), q.imag()) >= lo.imag() &&
                    std::min(p.imag(), q.imag()) <= hi.imag());
  });
  return near;
}

bool aqOnSide(int layer, const cdouble& z, double dist, cdouble* along) {
  bool on = false;
  eachSide(layer, [&](const cdouble& p, const cdouble& q) {
    // The first side within dist wins: at a node shared by two sides, along takes the direction of
    // the earlier one. It is left alone when no side is near.
    if (on) return;
    const cdouble e = q - p;
    const double elen = std::abs(e);
    if (!(elen > 0.0)) return;
    const double s = ((z - p) * std::conj(e)).real() / (elen * elen);
    const cdouble nearest = p + std::clamp(s, 0.0, 1.0) * e;
    if (std::abs(z - nearest) <= dist) {
      on = true;
      if (along) *along = e / elen;
    }
  });
  return on;
}

bool aqOnSide(int layer, const cdouble& z) { return aqOnSide(layer, z, aqSnapTolerance()); }

// The ends come in pairs, start then end of one element; aqDoubletsAtHeadElements steps through
// them two at a time.
std::vector<cdouble> aqHeadElementEnds(int layer) {
  std::vector<cdouble> ends;
  const DrData& d = DRDATA;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i)
    if (d.DRKIND[i] == DRCANAL && d.DRLAYER[i] == layer)
      ends.insert(ends.end(), {wide(d.DRZ1[i]), wide(d.DRZ2[i])});
  const LsData& s = LSDATA;
  if (layer >= 1 && layer <= MAXLSLAYERS)
    for (int k = 1; k <= s.LSNHEAD[layer] && k <= MAXLS; ++k) {
      const int n = s.LSHEADLIST[layer][k];
      if (n >= 1 && n <= MAXLS) ends.insert(ends.end(), {wide(s.LSZ1[n]), wide(s.LSZ2[n])});
    }
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    if (CUGETSTRTYPE(n) != CUTYPE_HEAD || CUGETSTRLAYER(n) != layer) continue;
    for (int e = CUGETFIRSTELT(n); e < CUGETFIRSTELT(n) + CUGETNELT(n); ++e)
      ends.insert(ends.end(), {CUGETNODEZ(e), CUGETNODEZ(e + 1)});
  }
  return ends;
}

void aqDoubletsAtHeadElements(bool cut, const std::function<void()>& beforeRemaking) {
  const AqData& a = AQDATA;
  // Even with cut set, nothing is remade while the automatic doublets are off or there are no
  // polygons.
  if (!isTrue(LFGUIAUTODOUBLETS()) || a.NAQPOLY <= 0) return;
  // The search is skipped when cut is already true and stops at the first end found on a side, as
  // one is enough to remake them all.
  for (int L = 1; L <= a.NLAYERS && L <= MAXAQLAYERS && !cut; ++L) {
    const std::vector<cdouble> ends = aqHeadElementEnds(L);
    for (std::size_t k = 0; k + 1 < ends.size() && !cut; k += 2)
      cut = aqOnSide(L, ends[k]) || aqOnSide(L, ends[k + 1]);
  }
  if (!cut) return;
  if (beforeRemaking) beforeRemaking();
  AQMAKEDOUBLETS(GETGUIDOUBLETORDER(), GETGUIOVERSPEC());
}

}  // namespace core
