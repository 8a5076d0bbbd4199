// Models written on one line, as the issues write them, and what a console shows.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The command lines of MODEL: one a line where " / " separates them, each without the spaces
// round it.
inline std::vector<std::string> commandLines(const std::string& model) {
  std::vector<std::string> out;
  std::stringstream in(model);
  std::string line;
  while (std::getline(in, line, '/')) {
    const auto a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? std::string() : line.substr(a, b - a + 1));
  }
  return out;
}

// How often WHAT stands in TEXT (a console's messages, say), overlapping ones counted.
inline int countIn(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
