// No window source names an element class by a string: code takes the class by its type id, and
// a class's display name or family name stands as a literal only in the class table and where it
// is a label (a family's name, a tool's button, a window's title).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gui/store/ElementCodes.h"

namespace {

namespace fs = std::filesystem;

struct Literal {
  int line;
  std::string before;  // the code before it on its line
  std::string text;    // its characters between the quotes, escapes as written
};

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The string literals of C++ source outside comments and character literals.
std::vector<Literal> literalsOf(const std::string& source) {
  std::vector<Literal> found;
  int line = 1;
  std::size_t lineStart = 0;
  const std::size_t n = source.size();
  std::size_t i = 0;
  const auto newline = [&](std::size_t at) {
    ++line;
    lineStart = at + 1;
  };
  while (i < n) {
    const char c = source[i];
    if (c == '\n') {
      newline(i);
      ++i;
    } else if (source.compare(i, 2, "//") == 0) {
      while (i < n && source[i] != '\n') ++i;
    } else if (source.compare(i, 2, "/*") == 0) {
      const std::size_t end = source.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? n : end + 2;
      for (; i < stop; ++i)
        if (source[i] == '\n') newline(i);
    } else if (c == 'R' && i + 1 < n && source[i + 1] == '"' &&
               (i == 0 || !isWordChar(source[i - 1]) ||
                std::string_view("8uUL").find(source[i - 1]) != std::string_view::npos)) {
      // A raw string (after no prefix or an encoding prefix).
      const std::size_t open = source.find('(', i + 2);
      const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = source.find(close, open);
      const std::size_t stop = end == std::string::npos ? n : end;
      found.push_back({line, source.substr(lineStart, i - lineStart),
                       source.substr(open + 1, stop - open - 1)});
      for (; i < stop + close.size() && i < n; ++i)
        if (source[i] == '\n') newline(i);
    } else if (c == '"') {
      std::size_t j = i + 1;
      while (j < n && source[j] != '"' && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
      found.push_back(
          {line, source.substr(lineStart, i - lineStart), source.substr(i + 1, j - i - 1)});
      i = j + 1;
    } else if (c == '\'' && !(i > 0 && i + 1 < n && isHexDigit(source[i - 1]) &&
                              isHexDigit(source[i + 1]))) {
      // A character literal (not a digit separator).
      std::size_t j = i + 1;
      while (j < n && source[j] != '\'' && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else {
      ++i;
    }
  }
  return found;
}

// The names code might take a class by: every display name of the table and every family name
// a class returns (GetFamilyName) in the sources.
std::set<std::string> classNames(const std::vector<std::string>& sources) {
  std::set<std::string> names;
  for (const aem::ElementClass& c : aem::kElementClasses) names.insert(c.name);
  static const std::regex family(R"re(GetFamilyName\(\)\s*override\s*\{\s*return\s*"([^"]*)")re");
  for (const std::string& source : sources)
    for (std::sregex_iterator m(source.begin(), source.end(), family), end; m != end; ++m)
      names.insert((*m)[1]);
  return names;
}

// Where a name is a label: a family's name, the first argument of a tool (its button) or of an
// ImGui call (a window's or popup's title).
bool isLabel(const std::string& before) {
  static const std::regex label(
      R"re((GetFamilyName\(\)\s*override\s*\{\s*return\s*|\b\w*Tool_c\(\s*|\bImGui::\w+\(\s*)$)re");
  return std::regex_search(before, label);
}

// The literals of a source that name a class where code means one: "file:line: literal".
std::vector<std::string> classLiterals(const std::string& file, const std::string& source,
                                       const std::set<std::string>& names) {
  // Names with another meaning in one place: the key file's module keyword.
  static const std::set<std::pair<std::string, std::string>> kOtherMeaning = {
      {"gui/curvi/CurviKeys.cpp", "string"}, {"gui/polygon/PolygonKeys.cpp", "polygon"}};
  std::vector<std::string> found;
  if (file == "gui/store/ElementCodes.h" || file == "gui/store/ElementCodes.cpp") return found;
  for (const Literal& l : literalsOf(source)) {
    if (names.count(l.text) == 0 || isLabel(l.before) || kOtherMeaning.count({file, l.text}) != 0)
      continue;
    found.push_back(file + ":" + std::to_string(l.line) + ": \"" + l.text + "\"");
  }
  return found;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ClassLiterals, TheLexerSeesOnlyStringLiteralsOfCode) {
  const std::string source =
      "int a = f(\"one\", 'x', '\"', 1'000);  // \"comment\"\n"
      "/* \"block\n"
      "   comment\" */ g(\"two \\\"q\\\"\");\n"
      "auto r = R\"x(raw \"three\")x\"; h(\"four\");\n";
  std::vector<std::string> seen;
  for (const Literal& l : literalsOf(source))
    seen.push_back(std::to_string(l.line) + " " + l.text + " | " + l.before);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 one | int a = f(",
                                            "3 two \\\"q\\\" |    comment\" */ g(",
                                            "4 raw \"three\" | auto r = ",
                                            "4 four | auto r = R\"x(raw \"three\")x\"; h("}));
}

TEST(ClassLiterals, NamesWhereCodeTakesAClassAreFoundAndLabelsAreNot) {
  const std::set<std::string> names = {"Head AT", "Given Const VA", "AT", "ML", "string"};
  const struct {
    const char* code;
    bool found;
  } cases[] = {
      // How the store once decided classes.
      {"CountByType(\"AT\", entries, unused, unused);", true},
      {"if (kind != \"ML\" && x) return;", true},
      {"const bool leaky = kind == \"Given Const VA\";", true},
      {"{\"Head AT\", true, kHeadAT},", true},
      {"if (AnyPolygonHit(\"Head AT\", point, layer, top) != 0) return 1;", true},
      {"const char* name = R\"(Head AT)\";", true},
      // Labels, comments and other text.
      {"const char* GetFamilyName() override { return \"AT\"; }", false},
      {"    : MovePointTool_c(\"AT\", toolkit,", false},
      {"ImGui::OpenPopup(\"Head AT\");", false},
      {"// CountByType(\"AT\") counts the entries", false},
      {"ShowUserMessage(\"No Head AT points.\", \"Error\");", false},
      {"f(\"head at\");", false},  // another name: exact case
  };
  for (const auto& c : cases)
    EXPECT_EQ(classLiterals("gui/x/X.cpp", c.code, names).size(), c.found ? 1u : 0u) << c.code;
  // The table itself, and a name with another meaning in its one place.
  const std::string keyword = "abbreviates(t, \"string\")";
  EXPECT_TRUE(classLiterals("gui/store/ElementCodes.h", "{1, 1, 6, \"Head AT\"},", names).empty());
  EXPECT_TRUE(classLiterals("gui/curvi/CurviKeys.cpp", keyword, names).empty());
  EXPECT_EQ(classLiterals("gui/curvi/CurviSave.cpp", keyword, names).size(), 1u);
}

TEST(ClassLiterals, NoWindowSourceTakesAClassByName) {
  const fs::path root = ORVIK_SOURCE_DIR;
  std::vector<std::string> files, sources;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / "gui")) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    files.push_back(fs::relative(e.path(), root).generic_string());
    sources.push_back(readAll(e.path()));
  }
  ASSERT_GT(files.size(), 100u) << "the window's sources are not under " << root;
  const std::set<std::string> names = classNames(sources);
  for (const char* family : {"AT", "ML", "CU", "Well", "polygon"})
    EXPECT_EQ(names.count(family), 1u) << family << " is no family name any more";
  std::string found;
  int count = 0;
  for (std::size_t i = 0; i < files.size(); ++i)
    for (const std::string& f : classLiterals(files[i], sources[i], names)) {
      found += f + "\n";
      ++count;
    }
  EXPECT_EQ(count, 0) << found << "take the class by its type id (ElementCodes.h)";
}

}  // namespace
