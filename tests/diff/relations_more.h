// Relations of the checker kept apart from diff.cpp: a grid file against CHECK at its nodes,
// and a model of two layers under an impermeable aquitard against each layer run alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/diff/model.h"

namespace diff {

// What a relation needs of the checker's context: runs, comparisons and reports.
struct Checker {
  virtual ~Checker() = default;
  virtual const std::string& family() const = 0;
  virtual int seed() const = 0;
  // A run in its own directory, or in SUB of the check's directory (runs there share files).
  virtual Run run(const std::vector<std::string>& script) = 0;
  virtual Run runIn(const std::string& sub, const std::vector<std::string>& script) = 0;
  virtual std::filesystem::path dir() const = 0;
  // Counts: points compared and points with no value in either form.
  virtual void counted(long comparisons, long skips) = 0;
  // True once a run of this check failed (reported already): its comparisons are void.
  virtual bool sick() const = 0;
  // A disagreement and the scripts that show it (the second may be empty).
  virtual void report(const std::string& what, const std::string& nameA,
                      const std::vector<std::string>& scriptA, const std::string& nameB = "",
                      const std::vector<std::string>& scriptB = {}) = 0;
};

// Families the two relations take: every element family.
extern const std::vector<std::string> kGridFamilies;
extern const std::vector<std::string> kLayerFamilies;

// A grid of heads written as an ArcInfo and a Surfer file, read back, against CHECK HEAD at the
// nodes the files' headers place.
void gridNodes(Checker& c, Rng& r);
// A model of the family in layer 1 over a layer 2 of wells and line-sinks, nothing between
// them: each layer's heads against that layer run alone.
void layers(Checker& c, Rng& r);

}  // namespace diff
