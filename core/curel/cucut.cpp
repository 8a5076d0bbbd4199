#include "core/curel/cucut.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/strings.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cusetup.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/solver.h"

namespace core {

namespace {

// Where an element crosses a side: its parameter along the segment (0 to 1) and the point on
// the side.
struct Cut {
  double t;
  cdouble z;
};
using CutMap = std::map<int, std::map<int, std::vector<Cut>>>;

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

// Where arc segment i (its first node's index) crosses a side of the layer's property polygons:
// found on the chords between 64 points of the arc, each refined on ever shorter chords about it,
// as a share of the arc's parameter and a point of the side.
std::vector<Cut> arcCrossings(int layer, int i) {
  constexpr int kSamples = 64;
  const auto arc = [i](double t) {
    cdouble z;
    STRARCPOINT(z, t, i);
    return z;
  };
  std::vector<cdouble> samples;
  cdouble lo = arc(-1.0), hi = lo;
  for (int k = 0; k <= kSamples; ++k) {
    samples.push_back(arc(-1.0 + 2.0 * k / kSamples));
    const cdouble& z = samples.back();
    lo = {std::min(lo.real(), z.real()), std::min(lo.imag(), z.imag())};
    hi = {std::max(hi.real(), z.real()), std::max(hi.imag(), z.imag())};
  }
  std::vector<Cut> out;
  if (!aqSidesNear(layer, lo, hi)) return out;
  const double tol = aqSnapTolerance();
  // Crossings at a sample are taken on both its chords, and once after the sort.
  constexpr double kAtSample = -1e-9;
  for (int k = 0; k < kSamples; ++k) {
    const double t0 = -1.0 + 2.0 * k / kSamples, t1 = -1.0 + 2.0 * (k + 1) / kSamples;
    std::vector<cdouble> points;
    const std::vector<double> at = aqSideCrossings(
        layer, samples[static_cast<std::size_t>(k)], samples[static_cast<std::size_t>(k) + 1],
        kAtSample, &points);
    for (std::size_t c = 0; c < at.size(); ++c) {
      double t = t0 + at[c] * (t1 - t0);
      cdouble z = points[c];
      for (double h = (t1 - t0) / 8.0; h > 1e-12; h /= 16.0) {
        const double a = std::max(t - h, -1.0), b = std::min(t + h, 1.0);
        std::vector<cdouble> near;
        const std::vector<double> u = aqSideCrossings(layer, arc(a), arc(b), kAtSample, &near);
        if (u.empty()) break;
        std::size_t best = 0;
        for (std::size_t m = 1; m < u.size(); ++m)
          if (std::fabs(a + u[m] * (b - a) - t) < std::fabs(a + u[best] * (b - a) - t)) best = m;
        t = a + u[best] * (b - a);
        z = near[best];
      }
      // One within the snapping length of an end node lies at that node.
      if (std::abs(z - samples.front()) > tol && std::abs(z - samples.back()) > tol)
        out.push_back({0.5 * (t + 1.0), z});
    }
  }
  return out;
}

// The strings before the last cut, until its solve has ended: the first string built again,
// the typed input of it and of those after it, and the polylines. Written by CUCUTATSIDES, read
// by cuRestoreTyped, emptied by cuDropTyped.
struct Typed {
  int first = 0;
  LOGICAL cuChanged = LFALSE, strChanged = LFALSE;  // the window's change flags before the cut
  std::vector<StringInput> inputs;
  std::unique_ptr<StrStore> strings;
};
std::unique_ptr<Typed> g_typed;

}  // namespace

namespace {

// Where the given-head strings' elements cross the sides, by polyline and segment (each
// crossing once); firstCut takes the first string on a cut polyline. inStep: only strings whose
// elements are their polyline's segments (the polylines as they are, not as typed).
CutMap findCuts(bool inStep, int& firstCut) {
  const int count = CUGETNSTR();
  CutMap cuts;
  firstCut = 0;
  for (int n = 1; n <= count; ++n) {
    if (CUGETSTRTYPE(n) != CUTYPE_HEAD) continue;
    const int g = CUGETSTRGEOM(n);
    // Elements and segments in step, or the string is left alone.
    if (inStep && CUGETNELT(n) != STRGETNSEGS(g)) continue;
    for (int k = 1; k <= STRGETNSEGS(g); ++k) {
      const int i = STRGETFIRSTNODE(g) + k - 1;
      std::vector<Cut> found;
      if (isTrue(LFSTRSTRAIGHT(i))) {
        cdouble a, b;
        STRGETNODE(a, i);
        STRGETNODE(b, i + 1);
        std::vector<cdouble> points;
        const std::vector<double> at = aqSideCrossings(CUGETSTRLAYER(n), a, b, aqSnapShare(a, b),
                                                          &points);
        for (std::size_t c = 0; c < at.size(); ++c) found.push_back({at[c], points[c]});
      } else {
        found = arcCrossings(CUGETSTRLAYER(n), i);
      }
      if (found.empty()) continue;
      std::vector<Cut>& list = cuts[g][k];
      list.insert(list.end(), found.begin(), found.end());
      if (firstCut == 0) firstCut = n;
    }
  }
  // A crossing found on two strings of one polyline, or at a corner from both its sides, once.
  const double tol = aqSnapTolerance();
  for (auto& [g, segments] : cuts)
    for (auto& [k, at] : segments) {
      std::sort(at.begin(), at.end(), [](const Cut& x, const Cut& y) { return x.t < y.t; });
      at.erase(std::unique(at.begin(), at.end(),
                           [tol](const Cut& x, const Cut& y) { return std::abs(y.z - x.z) <= tol; }),
               at.end());
    }
  return cuts;
}

bool sameCuts(const CutMap& a, const CutMap& b) {
  const auto same = [](const std::vector<Cut>& x, const std::vector<Cut>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const Cut& p, const Cut& q) { return p.t == q.t && p.z == q.z; });
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&same](const auto& p, const auto& q) {
    return p.first == q.first &&
           std::equal(p.second.begin(), p.second.end(), q.second.begin(), q.second.end(),
                      [&same](const auto& u, const auto& v) {
                        return u.first == v.first && same(u.second, v.second);
                      });
  });
}

// The strings' polylines and elements as they stand, to tell whether they changed.
std::vector<double> fingerprint() {
  std::vector<double> f;
  const int polylines = STRGETNSTR();
  f.push_back(polylines);
  for (int g = 1; g <= polylines; ++g) {
    const int segments = STRGETNSEGS(g), first = STRGETFIRSTNODE(g);
    f.push_back(segments);
    for (int i = first; i <= first + segments; ++i) {
      cdouble z;
      STRGETNODE(z, i);
      f.insert(f.end(), {z.real(), z.imag()});
      if (i < first + segments && !isTrue(LFSTRSTRAIGHT(i))) {
        STRGETARCC(z, i);
        f.insert(f.end(), {z.real(), z.imag()});
      }
    }
  }
  const int strings = CUGETNSTR();
  f.push_back(strings);
  for (int n = 1; n <= strings; ++n)
    f.insert(f.end(), {double(CUGETSTRGEOM(n)), double(CUGETSTRTYPE(n)),
                       double(CUGETSTRLAYER(n)), double(CUGETNELT(n)), double(CUGETNBC(n))});
  return f;
}

// The strings as typed while the tables hold the nodes a solve put into them: what built them,
// where they were cut, and the tables after. Written by CUCUTATSIDES and cuRestoreTyped.
struct View {
  Typed typed;
  CutMap cuts;
  std::vector<double> after;
};
std::unique_ptr<View> g_view;

// Builds the strings of t again as typed.
void rebuild(const Typed& t) {
  while (CUGETNSTR() >= t.first && CUGETNSTR() > 0) LFCUDELSTR();
  STRSTORE = *t.strings;
  for (const StringInput& s : t.inputs) build(s, {});
}

}  // namespace

void cuRestoreTyped(bool strings) {
  if (!g_typed) return;
  g_view.reset();
  if (!strings) {
    g_typed.reset();
    return;
  }
  const std::unique_ptr<Typed> t = std::move(g_typed);
  while (CUGETNSTR() >= t->first && CUGETNSTR() > 0) LFCUDELSTR();
  STRSTORE = *t->strings;
  for (const StringInput& s : t->inputs) build(s, {});
  CUSETCHANGED(t->cuChanged);
  STRSETCHANGED(t->strChanged);
  SOMARKNEW();
  SOCHANGED();
}

void cuDropTyped() { g_typed.reset(); }

bool CUCUTATSIDES() {
  // The nodes of the last solve are derived again from the strings as typed: where these would
  // be cut as they were, the strings stay as that solve left them, strengths and all.
  const LOGICAL cuFlag = LFCUCHANGED(), strFlag = LFSTRCHANGED();
  bool rebuilt = false;
  if (g_view && fingerprint() == g_view->after) {
    const auto current = std::make_unique<StrStore>(STRSTORE);
    STRSTORE = *g_view->typed.strings;
    int first = 0;
    const CutMap now = findCuts(false, first);
    STRSTORE = *current;
    if (sameCuts(now, g_view->cuts)) return false;
    if (!g_typed) {
      // A solve that fails builds the strings as typed.
      auto t = std::make_unique<Typed>();
      t->first = g_view->typed.first;
      t->inputs = g_view->typed.inputs;
      t->strings = std::make_unique<StrStore>(*g_view->typed.strings);
      t->cuChanged = cuFlag;
      t->strChanged = strFlag;
      g_typed = std::move(t);
    }
    rebuild(g_view->typed);
    CUSETCHANGED(cuFlag);
    STRSETCHANGED(strFlag);
    rebuilt = true;
  }
  g_view.reset();
  const int count = CUGETNSTR();
  int firstCut = 0;
  // Crossings per polyline and segment, as parameters along the segment.
  const CutMap cuts = findCuts(true, firstCut);
  if (cuts.empty()) {
    if (rebuilt) {
      SOMARKNEW();
      SOCHANGED();
    }
    return rebuilt;
  }
  // Every string on a cut polyline is built again, and the strings after the first of them.
  for (int n = 1; n < firstCut; ++n)
    if (cuts.count(CUGETSTRGEOM(n))) {
      firstCut = n;
      break;
    }
  std::vector<StringInput> inputs;
  for (int n = firstCut; n <= count; ++n) inputs.push_back(inputOf(n));
  // The window's strings are the typed ones: what the solve derives does not mark them changed.
  const LOGICAL cuChanged = LFCUCHANGED(), strChanged = LFSTRCHANGED();
  const auto keepFlags = [cuChanged, strChanged] {
    CUSETCHANGED(cuChanged);
    STRSETCHANGED(strChanged);
  };
  const auto kept = std::make_unique<StrStore>(STRSTORE);
  // Each polyline's new segments, by the segment they came from.
  std::map<int, std::vector<int>> sources;
  bool split = true;
  for (const auto& [g, segments] : cuts) {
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
    // No room: the strings as they were, and which table is full.
    writeLines(3, {"+++NO NODE PUT WHERE A HEAD STRING CROSSES A PROPERTY POLYGON'S SIDE:",
                   split ? "   THE CURVILINEAR ELEMENTS HOLD AT MOST" + fmtI(CUMAXNODE, 5) +
                               " NODES AND" + fmtI(CUMAXCP, 7) + " CONTROL POINTS+++"
                         : "   THE STRINGS HOLD AT MOST" + fmtI(MAXSTRNODES, 5) + " NODES+++"});
    while (CUGETNSTR() >= firstCut) LFCUDELSTR();
    STRSTORE = *kept;
    for (const StringInput& s : inputs) build(s, {});
    keepFlags();
    return false;
  }
  keepFlags();
  auto view = std::make_unique<View>();
  view->typed.first = firstCut;
  view->typed.inputs = inputs;
  view->typed.strings = std::make_unique<StrStore>(*kept);
  view->cuts = cuts;
  view->after = fingerprint();
  g_view = std::move(view);
  if (!g_typed) {
    auto t = std::make_unique<Typed>();
    t->first = firstCut;
    t->cuChanged = cuChanged;
    t->strChanged = strChanged;
    t->inputs = std::move(inputs);
    t->strings = std::make_unique<StrStore>(*kept);
    g_typed = std::move(t);
  }
  SOMARKNEW();
  SOCHANGED();
  return true;
}

}  // namespace core
