#include "core/curel/cucut.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/aquifer/aqsides.h"
#include "core/aquifer/strings.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cusetup.h"
#include "core/solver/solver.h"

namespace core {

namespace {

// A crossing nearer an element's end than this share of its length is at its node.
constexpr double kCutEnds = 1e-4;

// Where an element crosses a side: its parameter along the segment (0 to 1) and the point on
// the side.
struct Cut {
  double t;
  cdouble z;
};

struct Element {
  int dof = 0;
  double factor = 1.0;
};

struct DataPoint {
  cdouble z;
  CuBcValues v;
};

// What builds a string again: its polyline, type, layer and discharge, its elements' orders and
// factors, and its data points.
struct StringInput {
  int g = 0, type = 0, layer = 0;
  double q = 0.0;
  std::vector<Element> elements;
  std::vector<DataPoint> points;
};

StringInput inputOf(int n) {
  StringInput s;
  int nbc = 0, ncp = 0;
  CUSENDSTR(n, s.g, s.type, s.layer, s.q, nbc, ncp);
  for (int k = 1; k <= CUGETNELT(n); ++k) {
    Element e;
    CUSENDELEMENT(n, k, e.dof, e.factor);
    s.elements.push_back(e);
  }
  for (int b = CUGETFIRSTBC(n); b < CUGETFIRSTBC(n) + nbc; ++b)
    s.points.push_back({CUGETBCZ(b), cuBcValues(b)});
  return s;
}

// Builds s as the last string; its element j takes the values of element source[j] as typed
// (every element its own when source is empty). False when a step refuses it (it is removed).
bool build(const StringInput& s, const std::vector<int>& source) {
  if (!isTrue(LFCUSETSTR(s.g, s.type, s.layer, s.q))) return false;
  const Element first = s.elements.empty() ? Element{} : s.elements.front();
  bool ok = isTrue(LFCUGENERATEELEM(first.dof, first.factor));
  const int count = ok ? CUGETNELT(CUGETNSTR()) : 0;
  for (int j = 1; ok && j <= count; ++j) {
    const int from = source.empty() ? j : source[static_cast<std::size_t>(j - 1)];
    const Element& e = s.elements[static_cast<std::size_t>(std::clamp<int>(
        from, 1, static_cast<int>(s.elements.size())) - 1)];
    ok = isTrue(LFCUSETELEMENT(j, e.dof, e.factor));
  }
  ok = ok && isTrue(LFCUSETSTRENGTHFLAGS());
  for (const DataPoint& p : s.points) {
    if (!ok) break;
    cdouble z = p.z;
    ok = isTrue(LFCUSETBC(z, p.v.res1, p.v.res2, p.v.width, p.v.porosity, p.v.trans, p.v.q,
                          p.v.head, p.v.sephead));
  }
  // LFCUSETGIVEN removes the string itself when it fails.
  if (ok && s.type == CUTYPE_GIVEN) return isTrue(LFCUSETGIVEN());
  ok = ok && isTrue(LFCUGENERATECON());
  if (!ok) LFCUDELSTR();
  return ok;
}

}  // namespace

bool CUCUTATSIDES() {
  const int count = CUGETNSTR();
  // Crossings per polyline and segment, as parameters along the segment.
  std::map<int, std::map<int, std::vector<Cut>>> cuts;
  int firstCut = 0;
  for (int n = 1; n <= count; ++n) {
    if (CUGETSTRTYPE(n) != CUTYPE_HEAD) continue;
    const int g = CUGETSTRGEOM(n), first = CUGETFIRSTELT(n);
    // Elements and segments in step, or the string is left alone.
    if (CUGETNELT(n) != STRGETNSEGS(g)) continue;
    for (int k = 1; k <= CUGETNELT(n); ++k) {
      const int e = first + k - 1;
      if (!isTrue(LFCUSTRAIGHT(e)) && !isTrue(LFCUTIP(e))) continue;
      if (!isTrue(LFSTRSTRAIGHT(STRGETFIRSTNODE(g) + k - 1))) continue;
      std::vector<cdouble> points;
      const std::vector<double> at = aqSideCrossings(CUGETSTRLAYER(n), CUGETNODEZ(e),
                                                     CUGETNODEZ(e + 1), kCutEnds, &points);
      if (at.empty()) continue;
      std::vector<Cut>& list = cuts[g][k];
      for (std::size_t i = 0; i < at.size(); ++i) list.push_back({at[i], points[i]});
      if (firstCut == 0) firstCut = n;
    }
  }
  if (cuts.empty()) return false;
  // A crossing found on two strings of one polyline, or at a corner from both its sides, once.
  for (auto& [g, segments] : cuts)
    for (auto& [k, at] : segments) {
      std::sort(at.begin(), at.end(), [](const Cut& x, const Cut& y) { return x.t < y.t; });
      at.erase(std::unique(at.begin(), at.end(),
                           [](const Cut& x, const Cut& y) { return y.t - x.t <= kCutEnds; }),
               at.end());
    }
  // Every string on a cut polyline is built again, and the strings after the first of them.
  for (int n = 1; n < firstCut; ++n)
    if (cuts.count(CUGETSTRGEOM(n))) {
      firstCut = n;
      break;
    }
  std::vector<StringInput> inputs;
  for (int n = firstCut; n <= count; ++n) inputs.push_back(inputOf(n));
  const auto kept = std::make_unique<StrStore>(STRSTORE);
  // Each polyline's new segments, by the segment they came from.
  std::map<int, std::vector<int>> sources;
  bool split = true;
  for (auto& [g, segments] : cuts) {
    std::vector<int>& source = sources[g];
    for (int k = 1; k <= STRGETNSEGS(g); ++k) {
      const auto found = segments.find(k);
      source.insert(source.end(), found == segments.end() ? 1 : found->second.size() + 1, k);
    }
    // From the last segment back, and along each from its end, so that indices stay valid.
    for (auto it = segments.rbegin(); split && it != segments.rend(); ++it) {
      const int k = it->first;
      const std::vector<Cut>& at = it->second;
      for (auto c = at.rbegin(); split && c != at.rend(); ++c)
        split = isTrue(strSplitSegment(g, k, c->z));
    }
  }
  for (int n = count; n >= firstCut; --n) LFCUDELSTR();
  bool built = split;
  for (const StringInput& s : inputs) {
    if (!built) break;
    const auto found = sources.find(s.g);
    built = build(s, found == sources.end() ? std::vector<int>{} : found->second);
  }
  if (!built) {
    // No room: the strings as they were.
    while (CUGETNSTR() >= firstCut) LFCUDELSTR();
    STRSTORE = *kept;
    for (const StringInput& s : inputs) build(s, {});
    return false;
  }
  SOMARKNEW();
  SOCHANGED();
  return true;
}

}  // namespace core
