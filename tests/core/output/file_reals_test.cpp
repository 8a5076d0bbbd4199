// Binary files with one real overwritten by a value that neither typed input nor the program's
// own computation gives (a coordinate beyond the point readers' bound, a double beyond any
// stored value, a window or spacing that is not finite): READ S, READ G and MAP READ refuse
// them with their messages and keep what they would have replaced. The files as written are
// read first, so the bounds refuse no valid file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/output/gridstore.h"
#include "core/output/iomodule.h"
#include "core/output/map.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/shell/mainloop.h"
#include "support/core_fixture.h"

namespace {

// A polygon with a vertex that is no corner of its box, a well, a window, a map; solved.
const std::vector<std::string> kModel = {
    "POLY", "INPUT A", "-50 -50", "50 -50", "50 50", "3.75 62.5", "-50 50", "RETU",
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "37.25 10.5 50 0.1", "RETU",
    "WIND -211.5 -103.25 187.75 121.5",
    "MAP", "CURV", "12.5 -7.75", "30.5 8.125", "SAVE", "m.map", "RETU",
    "SOLV"};

const core::cdouble kPoints[] = {{10, 5}, {-40, 30}, {250, -120}};

template <class T>
std::string bytesOf(T v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

enum class Reader { Solution, Grid, Map };

struct Case {
  const char* what;
  Reader reader;
  const char* file;
  std::string (*found)();  // the bytes of a value the file holds, from the model
  std::string absurd;      // what they are overwritten with
  const char* message;     // the reader's refusal
  bool first = false;      // the value's first place of several (else its only one)
};

const char* const kIoError = "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++";
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const Case kCases[] = {
    {"well x in single, 1e20", Reader::Solution, "a.sol",
     [] { return bytesOf(core::WLDATA.ZW[1].real()); }, bytesOf(1e20f), kIoError},
    {"polygon vertex x in double, 1e38", Reader::Solution, "a.sol", [] { return bytesOf(3.75); },
     bytesOf(1e38), kIoError},
    {"computed polygon area, 1e262", Reader::Solution, "a.sol",
     [] { return bytesOf(core::BNSTORE.RBNAREA[1]); }, bytesOf(1e262), kIoError},
    {"reference point x, 1e38", Reader::Solution, "a.sol", [] { return bytesOf(1000.0f); },
     bytesOf(1e38f), kIoError},
    {"plot window x1, NaN", Reader::Solution, "a.sol", [] { return bytesOf(-211.5f); },
     bytesOf(kNaN), kIoError},
    {"grid window x1, infinity", Reader::Grid, "a.grd", [] { return bytesOf(-211.5f); },
     bytesOf(-kInf), kIoError, true},  // the window block, before the column table
    {"grid spacing, NaN", Reader::Grid, "a.grd", [] { return bytesOf(core::GRIDDEF.GDX); },
     bytesOf(kNaN), kIoError},
    {"map coordinate, 1e20", Reader::Map, "m.map", [] { return bytesOf(30.5f); },
     bytesOf(1e20f), "+++I/O ERROR IN READING MAP+++"},
};

class FileRealsTest : public CoreTest {
 protected:
  // IO of the solution ('s') or grid ('g') file; the prompt shown again after a failure ends it.
  void io(const char* kind, const std::string& name, int direction) {
    host().script.assign({kind, name, "r"});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, direction);
    host().script.clear();
  }
  void read(Reader reader, const std::string& name) {
    if (reader == Reader::Map)
      runMain({"MAP", "READ", name, "RETU"});
    else
      io(reader == Reader::Solution ? "s" : "g", name, 73);
  }
  // What a read may replace: heads, the window and grid blocks, the grid and the map.
  static std::string state() {
    std::string s;
    for (const core::cdouble& z : kPoints) s += bytesOf(core::SPHEADD(1, z));
    s += bytesOf(core::GRIDWIN) + bytesOf(core::GRIDDEF);
    s.append(reinterpret_cast<const char*>(core::GRIDVALUES), 400 * sizeof(float));
    s += bytesOf(core::MPCOM.NCOORD);
    s.append(reinterpret_cast<const char*>(core::MPCOM.COORD), 8 * sizeof(float));
    return s;
  }
};

}  // namespace

TEST_F(FileRealsTest, AbsurdRealsAreRefusedAndTheModelKept) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  io("s", "a.sol", 41);
  runMain({"GRID 20"});
  io("g", "a.grd", 41);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::string> values;  // taken before any read changes the model
  for (const Case& c : kCases) values.push_back(c.found());
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const Case& c = kCases[k];
    SCOPED_TRACE(c.what);
    const std::string good = readFile(c.file);
    ASSERT_FALSE(good.empty());
    const std::string& value = values[k];
    const std::size_t at = good.find(value);
    ASSERT_NE(at, std::string::npos) << "the value is not in the file";
    if (!c.first) {
      EXPECT_EQ(good.find(value, at + 1), std::string::npos) << "the value is not unique";
    }
    std::string bad = good;
    bad.replace(at, value.size(), c.absurd);
    writeFile("bad.file", bad);

    // The file as written is read; then the damaged one is refused and changes nothing.
    host().clearOutput();
    read(c.reader, c.file);
    ASSERT_TRUE(host().errors.empty()) << console();
    const std::string before = state();
    host().clearOutput();
    read(c.reader, "bad.file");
    if (host().errors.empty()) {
      ADD_FAILURE() << "the damaged file was read";
      continue;
    }
    EXPECT_EQ(host().errors.back(), c.message);
    EXPECT_EQ(console().find("HAS BEEN READ"), std::string::npos);
    EXPECT_TRUE(state() == before) << "the refused read changed what it would replace";
  }
}
