#include "tests/fuzz/cases.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines that enter, from MAIN, the module whose keyword tables live in a file of this stem.
const std::map<std::string, std::vector<std::string>>& moduleEntries() {
  static const std::map<std::string, std::vector<std::string>> entries = {
      {"aqinput", {"AQUI"}}, {"aqmhead", {"AQUI", "MHEA"}}, {"bninput", {"POLY"}},
      {"strinput", {"STRI"}}, {"wlinput", {"WELL"}}, {"lsinput", {"LINE"}},
      {"givinput", {"GIVE"}}, {"reference", {"REFE"}}, {"sbinput", {"SUPE"}},
      {"dbinput", {"DOUB"}}, {"drinput", {"DROO"}}, {"atinput", {"ATAR"}},
      {"arinput", {"AREL"}}, {"switch", {"SWIT"}}, {"pset", {"PSET"}},
      {"gridinput", {"GRID"}}, {"fiplot", {"FIPL"}}, {"map", {"MAP"}}, {"gridout", {"GRID"}},
      {"cuinput", {"CURE"}}, {"mlinput", {"VARE"}}, {"wainput", {"WARE"}},
      {"wminput", {"WARE", "MANU"}}, {"trinput", {"TRAC"}}, {"trinput_menus", {"TRAC", "SET"}},
      {"trcursor", {"TRAC", "STAR"}}, {"trcursor_cmds", {"TRAC", "STAR"}},
      {"trsection", {"TRAC", "CURS OFF", "STAR", "-90 30 TRAC", "-90 30.5 SECT"}},
      {"section", {"SEC"}}, {"vdinput", {"VDEN"}}, {"check", {"CHEC"}},
      {"aqcheck", {"CHEC", "AQUI"}}, {"archeck", {"CHEC", "AREL"}},
      {"atcheck", {"CHEC", "ATAR"}}, {"bncheck", {"CHEC", "POLY"}},
      {"cucheckmod", {"CHEC", "CURE"}}, {"dbcheck", {"CHEC", "DOUB"}},
      {"drcheck", {"CHEC", "DROO"}}, {"gvcheck", {"CHEC", "GIVE"}},
      {"lscheck", {"CHEC", "LINE"}}, {"mlcheck", {"CHEC", "VARE"}},
      {"refcheck", {"CHEC", "REFE"}}, {"sbcheck", {"CHEC", "SUPE"}},
      {"strcheck", {"CHEC", "STRI"}}, {"trcheck", {"CHEC", "TRAC"}},
      {"vdcheck", {"CHEC", "VDEN"}}, {"wacheck", {"CHEC", "WARE"}},
      {"wlcheck", {"CHEC", "WELL"}}, {"wmcheck", {"CHEC", "WARE", "EXAC"}}};
  return entries;
}

// A small solved model with a variable-strength element, so that the modules that work on a
// model (checks, tracing, sections) have one.
const std::vector<std::string>& smallModel() {
  static const std::vector<std::string> lines = {
      "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
      "POLY", "INPUT /V", "0 0", "100 0", "100 100", "0 100", "RETU",
      "VARE", "POLY /V", "GIVE", "20 20 0.001", "80 20 0.002", "50 80 0.003", "RETU",
      "WELL", "GIVE", "-90 30 20 0.1", "RETU", "SOLV"};
  return lines;
}

// The words of a keyword table text ("GIVE HEAD ... $").
std::vector<std::string> tableWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    if (w != "$") words.push_back(w);
  return words;
}

// Keyword tables are string literals (adjacent literals joined) of upper-case words ending in
// " $".
bool isTable(const std::string& text) {
  if (text.size() < 3 || text.compare(text.size() - 2, 2, " $") != 0) return false;
  bool wordStart = true;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (wordStart) return false;
      wordStart = true;
    } else if ((c >= 'A' && c <= 'Z') || (!wordStart && c >= '0' && c <= '9')) {
      wordStart = false;
    } else {
      return false;
    }
  }
  return !wordStart;
}

std::vector<std::string> keywordTables(const std::string& source) {
  std::vector<std::string> tables;
  std::string joined;
  std::size_t i = 0;
  while ((i = source.find('"', i)) != std::string::npos) {
    std::string text;
    std::size_t j = i + 1;
    for (; j < source.size() && source[j] != '"' && source[j] != '\n'; ++j) {
      if (source[j] == '\\') ++j;
      if (j < source.size()) text += source[j];
    }
    joined += text;
    // Another literal after blanks and a line end continues this one.
    std::size_t k = j + 1;
    while (k < source.size() && (source[k] == ' ' || source[k] == '\n')) ++k;
    const bool continued = k < source.size() && source[k] == '"' &&
                           source.find('\n', j + 1) < k;
    if (!continued) {
      if (isTable(joined)) tables.push_back(joined);
      joined.clear();
    }
    i = j + 1;
  }
  return tables;
}

using Rng = std::mt19937_64;

std::size_t pick(Rng& r, std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(r); }
bool chance(Rng& r, double p) { return std::uniform_real_distribution<double>(0, 1)(r) < p; }

template <class T>
const T& oneOf(Rng& r, const std::vector<T>& v) {
  return v[pick(r, v.size())];
}

// Printable bytes other than a path separator, so that no name leaves the case's directory.
std::string randomBytes(Rng& r, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(r));
    if (c == '/' || c == '\\' || c == '\n' || c == '\r') c = '#';
    s.push_back(c);
  }
  return s;
}

// A number as a user may type it, often a hostile one.
std::string number(Rng& r) {
  static const std::vector<std::string> hostile = {
      "nan", "inf", "-inf", "1e309", "-1e309", "1e-320", "2147483648", "-2147483649",
      "2147483647", "-2147483648", "123456789012345678901234567890123456789012345678901234567890",
      "1.5.5", "1d300", "--1", "[label]", "0", "-0", "1e38", "3e38", "-3e38", "1e-38", "1e39",
      "1e-45", "1e-25", "65536", "32768", "1e10", "-1", "0.0", "1e5", "100000", "x"};
  const int kind = static_cast<int>(pick(r, 10));
  if (kind < 4) return oneOf(r, hostile);
  if (kind < 6) return std::to_string(std::uniform_int_distribution<int>(-3, 12)(r));
  if (kind < 7) return randomBytes(r, 1 + pick(r, 6));
  std::ostringstream s;
  s << std::uniform_real_distribution<double>(-200.0, 200.0)(r);
  return s.str();
}

std::string argumentsLine(Rng& r, const std::string& head) {
  std::string line = head;
  const std::size_t n = pick(r, 7);
  for (std::size_t i = 0; i < n; ++i) line += " " + number(r);
  if (chance(r, 0.02)) line += std::string(300, '9');
  return line;
}

// A few module blocks: the entry lines, keyword lines with arguments, data lines, and RETU
// (sometimes missing), between lines of MAIN; often after a small model. The first block uses
// the table first when it is given (not past the end).
Case moduleBlocks(const Material& m, Rng& r, std::size_t first) {
  Case c;
  c.origin = "module blocks";
  const bool withModel = chance(r, 0.4);
  if (withModel) c.lines = smallModel();
  const std::size_t blocks = 1 + pick(r, 6);
  for (std::size_t b = 0; b < blocks; ++b) {
    const bool given = b == 0 && first < m.tables.size();
    if (!given && (chance(r, 0.3) || m.tables.empty())) {
      std::string word = oneOf(r, m.mainKeywords);
      c.lines.push_back(argumentsLine(r, word));
      continue;
    }
    const auto& [entry, words] = given ? m.tables[first] : oneOf(r, m.tables);
    if (entry.empty())
      c.lines.push_back(oneOf(r, m.mainKeywords));
    else
      c.lines.insert(c.lines.end(), entry.begin(), entry.end());
    const std::size_t n = 1 + pick(r, 12);
    for (std::size_t i = 0; i < n; ++i) {
      if (chance(r, 0.4)) {
        c.lines.push_back(argumentsLine(r, ""));  // a data line
      } else {
        c.lines.push_back(argumentsLine(r, oneOf(r, words)));
      }
      if (chance(r, 0.02)) c.lines.push_back(randomBytes(r, 1 + pick(r, 80)));
    }
    for (std::size_t k = 1; k < std::max<std::size_t>(entry.size(), 1); ++k)
      if (!chance(r, 0.1)) c.lines.push_back("RETU");
    if (!chance(r, 0.1)) c.lines.push_back("RETU");
  }
  for (const char* tail : {"SOLV", "GRID 3", "PLOT"})
    if (chance(r, 0.5)) c.lines.push_back(tail);
  // Over a model a grid of thousands of points a side takes minutes, not a hang: grids of the
  // model's cases keep to 20 points a side.
  if (withModel)
    for (std::string& line : c.lines)
      if (line.size() >= 4 && line.compare(0, 4, "GRID") == 0 &&
          (line.size() == 4 || line[4] == ' '))
        line = "GRID " + std::to_string(1 + pick(r, 20));
  return c;
}

// A transcript's model makes a grid of thousands of points a side, or a transient solve of
// thousands of steps, take minutes, not a hang: a grid or step-count line whose count is above
// 100 (or no number) asks for 100.
void holdGrids(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    if (line.size() < 5 || line[4] != ' ') continue;
    std::string head = line.substr(0, 4);
    for (char& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (head != "GRID" && head != "NSTE") continue;
    const char* text = line.c_str() + 5;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !(v <= 100.0)) line = head == "GRID" ? "grid 100" : "nste 100";
  }
}

// A transcript of the tests with numbers replaced, lines deleted, duplicated or spliced in from
// another transcript.
Case mutatedTranscript(const Material& m, Rng& r) {
  const Material::Transcript& t = oneOf(r, m.transcripts);
  Case c;
  c.origin = "transcript " + t.name;
  c.lines = t.lines;
  c.files = t.files;
  const std::size_t mutations = 1 + pick(r, 4);
  for (std::size_t k = 0; k < mutations && !c.lines.empty(); ++k) {
    const std::size_t at = pick(r, c.lines.size());
    switch (pick(r, 4)) {
      case 0: {
        std::string& line = c.lines[at];
        std::vector<std::pair<std::size_t, std::size_t>> spans;  // the number tokens
        for (std::size_t p = 0; p < line.size();) {
          const std::size_t end = std::min(line.find(' ', p), line.size());
          const std::string token = line.substr(p, end - p);
          if (!token.empty() && token.find_first_of("0123456789") != std::string::npos &&
              token.find_first_not_of("0123456789+-.eEdD") == std::string::npos)
            spans.emplace_back(p, end - p);
          p = end + 1;
        }
        if (spans.empty()) break;
        const auto [pos, len] = oneOf(r, spans);
        line.replace(pos, len, number(r));
        break;
      }
      case 1: c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 2: c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(at), c.lines[at]); break;
      default: {
        const Material::Transcript& other = oneOf(r, m.transcripts);
        if (other.lines.empty()) break;
        const std::size_t from = pick(r, other.lines.size());
        const std::size_t n = std::min<std::size_t>(1 + pick(r, 8), other.lines.size() - from);
        c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(at), other.lines.begin() +
                       static_cast<std::ptrdiff_t>(from), other.lines.begin() +
                       static_cast<std::ptrdiff_t>(from + n));
        for (const auto& f : other.files) c.files.insert(f);
        break;
      }
    }
  }
  holdGrids(c.lines);
  return c;
}

// A saved file with bits flipped, integer fields set to extremes, reals made infinite or not a
// number, truncated or with garbage appended; read back, then solved, gridded, plotted and saved.
Case corruptedFile(const Material& m, Rng& r) {
  const auto& [name, readLines] = oneOf(r, savedFiles());
  Case c;
  c.origin = "corrupted " + name;
  const auto found = m.saved.find(name);
  std::string bytes = found == m.saved.end() ? std::string() : found->second;
  const std::size_t changes = 1 + pick(r, 4);
  for (std::size_t k = 0; k < changes && !bytes.empty(); ++k) {
    const std::size_t at = pick(r, bytes.size());
    switch (pick(r, 6)) {
      case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(r, 8))); break;
      case 4: {
        // A real that is not finite: a double's or a float's bit pattern at a place aligned in
        // the records (each begins 4 bytes after a multiple of 8).
        static const std::uint64_t doubles[] = {0x7ff8000000000000u, 0x7ff0000000000000u,
                                                0xfff0000000000000u};
        static const std::uint32_t floats[] = {0x7fc00000u, 0x7f800000u, 0xff800000u};
        const bool wide = chance(r, 0.5);
        const std::size_t n = wide ? 8 : 4;
        const std::size_t p = at < 4 ? 4 : ((at - 4) & ~(n - 1)) + 4;
        const std::uint64_t v = wide ? doubles[pick(r, 3)] : floats[pick(r, 3)];
        for (std::size_t i = 0; i < n && p + i < bytes.size(); ++i)
          bytes[p + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        break;
      }
      case 1: case 2: {
        static const std::uint32_t extremes[] = {0x7fffffffu, 0x80000000u, 0xffffffffu, 100000u};
        const std::uint32_t v = extremes[pick(r, 4)];
        const std::size_t p = chance(r, 0.7) ? at & ~std::size_t{3} : at;
        for (std::size_t i = 0; i < 4 && p + i < bytes.size(); ++i)
          bytes[p + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        break;
      }
      case 3: bytes.resize(at); break;
      default: bytes += randomBytes(r, 1 + pick(r, 64)); break;
    }
  }
  c.files[name] = bytes;
  c.lines = readLines;
  for (const char* tail : {"SOLV", "CHEC", "CONT", "RETU", "GRID 3", "PLOT", "SAVE", "S",
                           "again.sol", "STOP"})
    c.lines.push_back(tail);
  return c;
}

// The part of the folder's keywords.h that holds the tables of the module in this source: the
// namespace named after the file's stem (SWITCH's is switchmenu, the MHEAD level reads the
// AQUIFER menu's words). Read before the source, the tables come in the order they had when
// each module held its own.
std::string keywordBlock(const fs::path& source) {
  static const std::map<std::string, std::string> renamed = {{"switch", "switchmenu"},
                                                             {"aqmhead", "aqinput"}};
  const std::string stem = source.stem().string();
  const auto r = renamed.find(stem);
  const std::string name = r == renamed.end() ? stem : r->second;
  const std::string header = slurp(source.parent_path() / "keywords.h");
  const std::size_t begin = header.find("\nnamespace " + name + " {\n");
  if (begin == std::string::npos) return "";
  const std::size_t end = header.find("\n}  // namespace " + name + "\n", begin);
  return header.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

Material gatherSources(const fs::path& sourceDir) {
  Material m;
  std::set<std::string> mainWords;
  // In path order, so that a seed makes the same cases wherever the tree lies.
  std::vector<fs::path> sources;
  for (const auto& e : fs::recursive_directory_iterator(sourceDir / "core"))
    if (e.path().extension() == ".cpp") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  for (const fs::path& path : sources) {
    const std::string stem = path.stem().string();
    for (const std::string& text : keywordTables(keywordBlock(path) + slurp(path))) {
      std::vector<std::string> words = tableWords(text);
      if (stem == "mainloop") {
        if (words.size() > 4) mainWords.insert(words.begin(), words.end());
        continue;
      }
      const auto entry = moduleEntries().find(stem);
      m.tables.emplace_back(
          entry == moduleEntries().end() ? std::vector<std::string>{} : entry->second,
          std::move(words));
    }
  }
  mainWords.erase("DUMP");  // the deliberate fatal stop of the design
  m.mainKeywords.assign(mainWords.begin(), mainWords.end());
  for (const auto& e : fs::recursive_directory_iterator(sourceDir / "tests")) {
    if (e.path().extension() != ".in" || e.path().parent_path().filename() == "corpus") continue;
    Material::Transcript t;
    t.name = fs::relative(e.path(), sourceDir).string();
    t.lines = splitLines(slurp(e.path()));
    fs::path files = e.path();
    files.replace_extension(".files");
    if (fs::is_directory(files))
      for (const auto& f : fs::directory_iterator(files))
        if (f.is_regular_file()) t.files[f.path().filename().string()] = slurp(f.path());
    m.transcripts.push_back(std::move(t));
  }
  std::sort(m.transcripts.begin(), m.transcripts.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return m;
}

std::vector<std::string> savingScript() {
  return {"aqui", "perm 1", "thic 10", "base 0", "poly", "input A", "-50 -50", "50 -50", "50 50",
          "-50 50", "retu", "perm 0 0 4", "retu",
          "refe", "1000 0 20", "retu",
          "give", "unif 0.5 0", "pond", "0 0 5 0.1", "retu",
          "doub", "elem", "-50 -50", "50 -50", "50 -50", "50 50", "retu",
          "well", "give", "20 10 50 0.1", "head", "70 -60 18 0.2", "retu",
          "line", "give", "-20 -80 20 -70 0.05", "head", "-90 60 -60 90 15", "retu",
          "droo", "crack", "60 0 80 10 5 0.1 0.3", "retu",
          // The newer families: variable-strength, area, well-area and curvilinear elements,
          // density points.
          "poly", "input /V", "100 -100", "160 -100", "160 -40", "100 -40", "retu",
          "poly", "input C", "-300 -300", "300 -300", "300 300", "-300 300", "retu",
          "vare", "appr", "poly /V", "give", "110 -90 0.001", "150 -90 0.002", "130 -50 0.003",
          "retu",
          "arel", "give", "200 0 210 0 210 10 200 10 0.001", "retu",
          "ware", "poly C", "well", "-150 150 100", "resi 100", "boun 1", "retu", "retu", "retu",
          "stri", "inpu open", "cu", "-100 0", "-95 0", "-90 0", "cu", "-85 0", "-80 0", "return",
          "retu",
          "cure", "stri open", "head", "element 1 3 1.5", "boundary condition", "-99 0 12 1",
          "-81 0 12 1", "return", "retu",
          "vden", "inpu", "0 0 5 1025", "30 0 5 1030", "save", "dens.vd", "retu",
          "solv",
          "supe", "bwin -100 -100 100 100", "xbox 4", "solv", "retu",
          "wind -100 -100 100 100", "grid 5",
          // A pathline file and a section file.
          "trac", "save", "path.pth", "star", "curs off", "-90 30 trac", "-90 -30 trac", "retu",
          "retu",
          "trac", "ssav", "sect.sec", "curs off", "star", "-90 30 trac", "-90 30.5 sect", "plot",
          "-60 5 trac", "retu",
          "save", "s", "sol.sol", "save", "g", "grid.grd", "save", "l", "lay.lay",
          "save", "p", "plot.pl",
          "map", "curv", "0 0", "10 0", "10 10", "poin", "5 5", "save", "map.map", "retu",
          "stop"};
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& savedFiles() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
      {"sol.sol", {"read", "s", "sol.sol"}},
      {"grid.grd", {"read", "g", "grid.grd"}},
      {"lay.lay", {"read", "l", "lay.lay"}},
      {"plot.pl", {"read", "p", "plot.pl"}},
      {"map.map", {"map", "read", "map.map", "plot on", "retu"}},
      {"path.pth", {"trac", "read", "path.pth", "star", "curs off", "-90 30 trac", "retu", "retu"}},
      {"sect.sec", {"trac", "srea", "sect.sec", "star", "retu", "retu"}},
      {"dens.vd", {"vden", "read", "dens.vd", "retu"}}};
  return files;
}

namespace {

Case makeLines(const Material& m, Rng& r, std::uint64_t n) {
  switch (n % 3) {
    case 0: return moduleBlocks(m, r, static_cast<std::size_t>(n / 3));
    case 1: return m.transcripts.empty() ? moduleBlocks(m, r, m.tables.size()) : mutatedTranscript(m, r);
    default: return m.saved.empty() ? moduleBlocks(m, r, m.tables.size()) : corruptedFile(m, r);
  }
}

// A quarter of the cases write under a file-size limit (a full disk); a fifth find a FIFO or a
// folder where a file they read, or the file a corrupted case saves, would be.
void hostileFiles(Case& c, Rng& r) {
  if (chance(r, 0.25)) {
    static const std::vector<std::uint64_t> limits = {100, 20000, 30000};
    c.fileLimit = oneOf(r, limits);
    c.origin += ", file size limit " + std::to_string(c.fileLimit);
  }
  if (!chance(r, 0.2)) return;
  std::vector<std::string> names = {"again.sol"};
  for (const auto& f : c.files) names.push_back(f.first);
  const std::string name = oneOf(r, names);
  c.files.erase(name);
  const bool fifo = chance(r, 0.5);
  (fifo ? c.fifos : c.folders).push_back(name);
  c.origin += std::string(fifo ? ", FIFO " : ", folder ") + name;
}

}  // namespace

Case makeCase(const Material& m, std::uint64_t seed, std::uint64_t n) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                    static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
  Rng r(seq);
  Case c = makeLines(m, r, n);
  // Drawn apart, so that the lines of a case stay what they were.
  std::seed_seq hostileSeq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(n),
                           0x46494c45u};
  Rng h(hostileSeq);
  hostileFiles(c, h);
  return c;
}

}  // namespace fuzz
