// The polygon benchmarks' model: SQUARES squares of 100 nodes sharing sides, 8 a row, each with
// a permeability of its own, as command lines (automatic doublets on or off); with wells, a well
// 2 m inside each square's south side, typed first, that its doublets are graded towards.
#pragma once

#include <string>
#include <deque>

namespace bench {

inline std::deque<std::string> squaresScript(int squares, bool autoOn, bool wells = false) {
  std::deque<std::string> lines;
  if (wells) {
    lines.push_back("WELL");
    lines.push_back("GIVE");
    for (int p = 0; p < squares; ++p)
      lines.push_back(std::to_string(100 * (p % 8) + 37) + " " + std::to_string(100 * (p / 8) + 2) +
                      " 500 0.2");
    lines.push_back("RETU");
  }
  for (int p = 0; p < squares; ++p) {
    const int x0 = 100 * (p % 8), y0 = 100 * (p / 8);
    lines.push_back("POLY");
    lines.push_back("INPUT P" + std::to_string(p));
    auto node = [&](int x, int y) { lines.push_back(std::to_string(x) + " " + std::to_string(y)); };
    for (int k = 0; k < 25; ++k) node(x0 + 4 * k, y0);
    for (int k = 0; k < 25; ++k) node(x0 + 100, y0 + 4 * k);
    for (int k = 0; k < 25; ++k) node(x0 + 100 - 4 * k, y0 + 100);
    for (int k = 0; k < 25; ++k) node(x0, y0 + 100 - 4 * k);
    for (const std::string& line :
         {std::string("RETU"), std::string("AQUI"), std::string("ORDE 2"), std::string("OVER 1"),
          std::string(autoOn ? "AUTO ON" : "AUTO OFF"), "POLY P" + std::to_string(p),
          "PERM " + std::to_string(x0 + 50) + " " + std::to_string(y0 + 50) + " " +
              std::to_string(1 + p % 7),
          std::string("RETU")})
      lines.push_back(line);
  }
  return lines;
}

}  // namespace bench
