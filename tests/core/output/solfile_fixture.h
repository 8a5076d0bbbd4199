// Saving and reading the model's solution file through the IO module, as the SAVE and READ
// commands do, for the tests of the solution file's sections and readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/families.h"
#include "core/elements/superposition.h"
#include "core/output/gridfile.h"
#include "core/output/iomodule.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/linebuf.h"
#include "core/shell/testhooks.h"
#include "support/core_fixture.h"

class SolFileTest : public CoreTest {
 protected:
  // The file is removed first, so that the core writes it without asking.
  void save(const std::string& name) {
    std::filesystem::remove(name);
    script({"s", name});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 41);
    host().script.clear();
  }
  // True when the read was taken.
  bool read(const std::string& name) {
    const std::size_t mark = console().size();
    script({"s", name, "r"});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 73);
    host().script.clear();
    return console().find("SOLUTION FILE HAS BEEN READ", mark) != std::string::npos;
  }
  // The items the model's file holds from the curvilinear section on, section by section (the
  // plot state last): the numbers of 32-bit integers and of 64-bit reals of each.
  static std::vector<std::pair<std::size_t, std::size_t>> tailSections() {
    std::vector<std::int64_t> ints, reals;
    std::vector<std::pair<std::size_t, std::size_t>> counts;
    core::TempUnit unit(core::FILE_BINARY);
    int status = unit.status();
    EXPECT_TRUE(unit.ok());
    core::LINEBUF.FILENAME = "tail.sol";
    core::CRFILENAMEDIR(unit.unit(), core::FILE_BINARY, status, 3);
    core::traceIntegersForTest(&ints);
    core::traceRealsForTest(&reals);
    core::IOBINSTART(core::BIN_WRITE, unit.unit(), status);
    const auto section = [&](auto write) {
      const std::size_t i0 = ints.size(), r0 = reals.size();
      write();
      counts.emplace_back((ints.size() - i0) / 2, (reals.size() - r0) / 4);
    };
    bool tail = false;
    for (const core::Family* f : core::kSolutionFileOrder) {
      tail = tail || f == &core::CURVILINEAR;
      if (tail) section([&] { f->iosol(core::BIN_WRITE, unit.unit(), status); });
    }
    section([&] { core::IOPLOTSTATE(core::BIN_WRITE, unit.unit(), status); });
    core::IOBINFINISH(core::BIN_WRITE, unit.unit(), status);
    core::traceIntegersForTest(nullptr);
    core::traceRealsForTest(nullptr);
    EXPECT_EQ(status, 0);
    return counts;
  }
  // The heads of layers 1 and 2 at the points.
  static std::vector<double> heads(std::span<const core::cdouble> points) {
    std::vector<double> h;
    for (int layer = 1; layer <= 2; ++layer)
      for (const core::cdouble& z : points) h.push_back(core::SPHEADD(layer, z));
    return h;
  }
};
