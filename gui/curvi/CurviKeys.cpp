#include "gui/curvi/CurviKeys.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/shell/text.h"

namespace aem {

namespace {

std::vector<std::string> tokens(const std::string& line) {
  std::string text = line;
  std::replace_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '\t' || c == '\r'; },
                  ' ');
  std::istringstream in(text);
  std::vector<std::string> list;
  for (std::string token; in >> token;) list.push_back(token);
  return list;
}

// The token abbreviates the keyword (at least four letters, any case).
bool abbreviates(std::string token, std::string_view keyword) {
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return token.size() >= 4 && keyword.substr(0, token.size()) == token;
}

}  // namespace

std::vector<std::string> ProjectStringKeys(std::istream& text) {
  // Outside the module; in it; in the segments of a string.
  enum { Main, Module, Segments } state = Main;
  std::vector<std::string> keys;
  for (std::string line; std::getline(text, line);) {
    const std::vector<std::string> t = tokens(line);
    if (t.empty()) continue;
    switch (state) {
      case Main:
        // The main menu's command alone; "string KEY" is the curvilinear module's selection.
        if (t.size() == 1 && abbreviates(t[0], "string")) state = Module;
        break;
      case Module:
        if (abbreviates(t[0], "return")) {
          state = Main;
        } else if (abbreviates(t[0], "input")) {
          if (t.size() > 1) keys.push_back(t[1].substr(0, core::KeyText::size()));
          state = Segments;
        }
        break;
      case Segments:
        if (abbreviates(t[0], "return")) state = Module;
        break;
    }
  }
  return keys;
}

}  // namespace aem
