#include "gui/polygon/PolygonKeys.h"

#include <algorithm>
#include <cctype>
#include <sstream>


namespace aem {

namespace {

constexpr std::size_t kMaxKey = 32;

std::vector<std::string> tokens(const std::string& line) {
  std::string text = line;
  std::replace_if(text.begin(), text.end(),
                  [](char c) { return c == ',' || c == '\t' || c == '\r'; }, ' ');
  std::istringstream in(text);
  std::vector<std::string> list;
  for (std::string token; in >> token;) list.push_back(token);
  return list;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The token abbreviates the keyword (at least four letters, any case).
bool abbreviates(const std::string& token, std::string_view keyword) {
  const std::string t = lower(token);
  return t.size() >= 4 && keyword.substr(0, t.size()) == t;
}

}  // namespace

std::vector<std::string> ProjectPolygonKeys(std::istream& text) {
  // Outside the module; in it; in the nodes of a polygon (a line that begins with a letter ends
  // them and is read as the module's command).
  enum { Main, Module, Nodes } state = Main;
  std::vector<std::string> keys;
  for (std::string line; std::getline(text, line);) {
    const std::vector<std::string> t = tokens(line);
    if (t.empty()) continue;
    if (state == Nodes) {
      if (std::isalpha(static_cast<unsigned char>(t[0][0])) == 0) continue;
      state = Module;
    }
    if (state == Main) {
      if (t.size() == 1 && abbreviates(t[0], "polygon")) state = Module;
    } else if (abbreviates(t[0], "return")) {
      state = Main;
    } else if (abbreviates(t[0], "input")) {
      if (t.size() > 1) keys.push_back(t[1].substr(0, kMaxKey));
      state = Nodes;
    }
  }
  return keys;
}

}  // namespace aem
