// Relations of the checker kept apart from diff.cpp: a grid file against CHECK at its nodes, a
// model of two layers under an impermeable aquitard against each layer run alone, pathlines
// traced back to their starts, and the SECTION module's ranges against CHECK along its line.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/diff/model.h"

namespace diff {

// What a relation needs of the checker's context: runs, comparisons and reports.
struct Checker {
  virtual ~Checker() = default;
  virtual const std::string& family() const = 0;
  virtual int seed() const = 0;
  // True on one seed in N for WHAT, by a hash of the seed, the relation and WHAT: a part run on
  // some seeds only meets the families alike (a share of the seed by its remainder would meet
  // those of one remainder only).
  virtual bool oneIn(const char* what, int n) const = 0;
  // A run in its own directory, or in SUB of the check's directory (runs there share files).
  virtual Run run(const std::vector<std::string>& script) = 0;
  virtual Run runIn(const std::string& sub, const std::vector<std::string>& script) = 0;
  // A run whose health the relation judges itself (a refusal it expects is no failure).
  virtual Run runUnchecked(const std::vector<std::string>& script) = 0;
  virtual Run runUncheckedIn(const std::string& sub, const std::vector<std::string>& script) = 0;
  // N points or cases the relation could not compare (counted against its skip allowance).
  virtual void skip(long n) = 0;
  virtual std::filesystem::path dir() const = 0;
  // Values A against B at PTS, each within its BOUND (a point with no value in either form is
  // a skip): the worst point beyond is reported with the scripts SHOW gives for it. False when
  // one was, or when a run of this check failed before.
  using Show = std::function<std::pair<std::vector<std::string>, std::vector<std::string>>(std::size_t)>;
  virtual bool compare(const std::vector<Pt>& pts, const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<double>& bound, const std::string& nameA, const std::string& nameB,
                       const Show& show) = 0;
  // True once a run of this check failed (reported already): its comparisons are void.
  virtual bool sick() const = 0;
  // A disagreement and the scripts that show it (the second may be empty).
  virtual void report(const std::string& what, const std::string& nameA,
                      const std::vector<std::string>& scriptA, const std::string& nameB = "",
                      const std::vector<std::string>& scriptB = {}) = 0;
};

// The most uniform flow the model may add to what it holds and stay wet over the window.
double wetUniformFlow(const Model& m);

// Families the relations take: every element family.
extern const std::vector<std::string> kGridFamilies;
extern const std::vector<std::string> kLayerFamilies;
extern const std::vector<std::string> kBackFamilies;
extern const std::vector<std::string> kSectionFamilies;

// A grid of heads written as an ArcInfo and a Surfer file, read back, against CHECK HEAD at the
// nodes the files' headers place.
void gridNodes(Checker& c, Rng& r);
// A model of the family in layer 1 over a layer 2 of wells and line-sinks, nothing between
// them: each layer's heads against that layer run alone.
void layers(Checker& c, Rng& r);
// A pathline traced forward from P over a length ends at Q; traced backward from Q over that
// length it ends at P after the same time, superblocks on or off.
void backTrace(Checker& c, Rng& r);
// The lowest and highest head and potential SECTION finds along a line (COMP) against CHECK HEAD
// and OMEG at the same points, in every layer of its range.
void sections(Checker& c, Rng& r);

}  // namespace diff
