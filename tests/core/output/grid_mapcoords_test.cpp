// The grid files of a solved model at map coordinates against those of the same model at the
// origin: the ArcInfo, Surfer and text grids carry the same places, moved back, and the same heads.
// The lattice (spacing 83.33 m) does not fall on places single precision holds at a northing of
// 6e6, where it rounds a row by up to a quarter of a metre.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "support/core_fixture.h"

namespace {

using Numbers = std::vector<std::vector<double>>;  // the numbers of each line

// A well beside the grid's window, the model moved by (dx, dy).
std::vector<std::string> model(double dx, double dy) {
  const auto at = [&](double x, double y) {
    std::ostringstream s;
    s.precision(12);
    s << x + dx << ' ' << y + dy;
    return s.str();
  };
  return {"AQUI", "PERM 20", "THIC 50", "BASE -10", "PORO 0.25", "AUTO OFF", "ORDE 2", "OVER 0",
          "RETU", "REFE", at(5000, 0) + " 25", "RETU", "WELL", "GIVE", at(100, 0) + " 300 0.2",
          "RETU", "SOLV", "GRID", "WIND " + at(-500, -400) + " " + at(500, 450), "GRID 12", "GRID",
          "AWRI", "GRID", "g.asc", "RETU", "SWRI", "GRID", "g.grd", "RETU", "WRIT",
          "g.txt", "RETU", "STOP"};
}

Numbers numbers(const std::string& path) {
  std::ifstream in(path);
  Numbers out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<double> row;
    for (std::string w; words >> w;) {
      char* end = nullptr;
      const double v = std::strtod(w.c_str(), &end);
      if (end != w.c_str() && *end == '\0') row.push_back(v);
    }
    out.push_back(row);
  }
  return out;
}

// Half the last decimal the place formatter keeps for v.
double placeBound(double v) { return 0.5 * std::pow(10.0, -core::placeDecimals(v)) + 1e-9; }

}  // namespace

class GridMapCoordsTest : public CoreTest {
 protected:
  // The model's lines through the window's start-up, as the window runs the core, in a fresh
  // program; the files it wrote, by name.
  std::map<std::string, Numbers> run(const std::vector<std::string>& lines) {
    TearDown();
    SetUp();
    for (const std::string& l : lines) host().script.push_back(l);
    try {
      core::GUISETUP(1);
      core::INITGRIDSCRATCH();
      core::GUISETUP(0);
    } catch (const host::EndOfInput&) {
    }
    EXPECT_EQ(console().find("NOT SPACED"), std::string::npos);
    std::map<std::string, Numbers> files;
    for (const char* name : {"g.asc", "g.grd", "g.txt"}) files[name] = numbers(name);
    return files;
  }
};

TEST_F(GridMapCoordsTest, FilesAtMapCoordinatesAreThoseOfTheOriginTwin) {
  constexpr double kX = 500000.0, kY = 6000000.0, kCell = 1000.0 / 12.0;
  auto origin = run(model(0, 0));
  auto moved = run(model(kX, kY));

  // A number of a file: its line, its place on the line, and the shift it carries (a place) or
  // none (a head, a count, a spacing).
  enum class Kind { Count, Place, Head };
  struct Writer {
    const char* file;
    std::size_t header;  // lines before the heads
    // The kind of word k of header line l; the heads' lines hold heads (the text grid: x, y, head).
    Kind (*kind)(std::size_t l, std::size_t k);
    double (*shift)(std::size_t l, std::size_t k);
  };
  const Writer writers[] = {
      {"g.asc", 6, [](std::size_t l, std::size_t) { return l == 2 || l == 3 ? Kind::Place : Kind::Count; },
       [](std::size_t l, std::size_t) { return l == 2 ? kX : l == 3 ? kY : 0.0; }},
      {"g.grd", 5,
       [](std::size_t l, std::size_t) {
         return l == 2 || l == 3 ? Kind::Place : l == 4 ? Kind::Head : Kind::Count;
       },
       [](std::size_t l, std::size_t) { return l == 2 ? kX : l == 3 ? kY : 0.0; }},
      {"g.txt", 0, nullptr, [](std::size_t, std::size_t k) { return k == 0 ? kX : k == 1 ? kY : 0.0; }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.file);
    const Numbers &o = origin[w.file], &m = moved[w.file];
    if (o.size() <= w.header || m.size() != o.size()) {
      ADD_FAILURE() << m.size() << " lines, at the origin " << o.size();
      continue;
    }
    for (std::size_t l = 0; l < o.size(); ++l) {
      EXPECT_EQ(m[l].size(), o[l].size()) << "line " << l + 1;
      if (m[l].size() != o[l].size()) break;
      for (std::size_t k = 0; k < o[l].size(); ++k) {
        const Kind kind = l < w.header ? w.kind(l, k) : w.kind == nullptr && k < 2 ? Kind::Place : Kind::Head;
        const double moved = m[l][k] - w.shift(l, k);
        // Header places within the writers' tolerance (1e-4 of a cell), a text grid's place to
        // the last decimal its formatter keeps there, heads to their last printed digit.
        const double bound = kind == Kind::Count  ? 1e-9 * std::fabs(o[l][k])
                             : kind == Kind::Head ? 1.01e-4
                             : l < w.header       ? 2e-4 * kCell
                                                  : placeBound(m[l][k]) + placeBound(o[l][k]);
        EXPECT_NEAR(moved, o[l][k], bound) << "line " << l + 1 << " word " << k + 1;
      }
    }
  }
}
