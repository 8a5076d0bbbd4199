// Saving and reading the model's solution file through the IO module, as the SAVE and READ
// commands do, for the tests of the solution file's sections and readers.
#pragma once

#include <filesystem>
#include <string>

#include "core/output/iomodule.h"
#include "core/shell/entry.h"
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
};
