/*
 * Feeds text lines to the tokenizer and checks the keyword, word list, number and file name
 * readers that work on the result. TOKENIZE splits the line in LINEBUF, and the readers then take
 * tokens by number, from 1, and report through the global flags in PARSERSTATE. A failed number
 * read blocks the later reads on that line until a new line is tokenized, so the tests set the
 * line again before they try a second reader. The last test ties keyword codes fixed at compile
 * time to what the matcher finds at run time.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/bridge.h"
#include "core/shell/linebuf.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/number.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

void setLine(const std::string& text) {
  LINEBUF.LINE = text;
  TOKENIZE();
}

// Stops at the first token that is absent, so it relies on tokens being numbered from 1 without
// gaps.
std::vector<std::string> tokens() {
  std::vector<std::string> t;
  for (int n = 1; tokenPresent(n); ++n) t.emplace_back(tokenText(n));
  return t;
}

// A reader asked for a token that is not there sets LMISSING, mostly together with LILLEGAL. A
// token it cannot use sets LILLEGAL alone, and LENDLINE marks a line with nothing to act on.
bool missing() { return isTrue(PARSERSTATE.LMISSING); }
bool illegal() { return isTrue(PARSERSTATE.LILLEGAL); }
bool endline() { return isTrue(PARSERSTATE.LENDLINE); }

// The main menu's four tables, matched in order as the main loop does; the command code.
int mainCode(const std::string& line) {
  static const char* const tables[4] = {
      "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $",
      "LINE PAUS PAGE FIPL ZSOL CURS MAP LAYE DROO TRAC DOUB PSET SEC COMM MATR RETU COIN REIT $",
      "RESE FILE CURE WARE LKUP SUPE BOXS MLAR POLY UPPE ATAR DELE FONT STOP VARE STRI RESU LOGS $",
      "VDEN USA TIME TSTE NSTE TSOL TSAV FITW SD DUMP $"};
  setLine(line);
  int position = 0, code = 0;
  for (int t = 0; t < 4; ++t) {
    // The flags are cleared before each table so that illegal() speaks for this table only and a
    // miss in an earlier one does not hide a later match.
    PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = PARSERSTATE.LENDLINE = LFALSE;
    KWMATCH(tables[t], 1, position);
    // The first three tables have 18 entries each, so a code is the position plus 18 for every
    // table before it: USA is entry 2 of the fourth table, 2 + 54 = 56.
    code = position + 18 * t;
    if (!illegal()) break;
  }
  return code;
}

}  // namespace

class TokensTest : public CoreTest {};

TEST_F(TokensTest, TokenizerSeparatorsCommentsAndPacking) {
  struct Case { std::string line; bool usa; std::vector<std::string> tokens; bool endline; };
  const std::string forty = [] {
    std::string s;
    // Forty letters with a blank after each make a line of 80 characters, as long as the single
    // token of 80 in the last case. After Z the letters start again at A.
    for (int i = 0; i < 40; ++i) s += std::string(1, static_cast<char>('A' + i % 26)) + " ";
    return s;
  }();
  std::vector<std::string> fortyTokens;
  for (int i = 0; i < 40; ++i) fortyTokens.emplace_back(1, static_cast<char>('A' + i % 26));
  // A comma separates tokens only with USA on, while the equals sign does so either way. A star
  // starts a comment at the head of a line but not inside a word. The empty line leaves LENDLINE
  // off here; KWMATCH is what raises it later.
  const Case cases[] = {
      {"A=B,C", true, {"A", "B", "C"}, false},
      {"A=B,C", false, {"A", "B,C"}, false},
      {"LAYE(2)", true, {"LAYE", "2"}, false},
      {"  *word", true, {}, true},
      {"; note", true, {}, true},
      {"AB*C", true, {"AB*C"}, false},
      {"well 1 2 ;comment 3", true, {"well", "1", "2"}, false},
      {"", true, {}, false},
      {forty, true, fortyTokens, false},
      {std::string(80, 'x'), true, {std::string(80, 'x')}, false},
  };
  for (const auto& c : cases) {
    MODELSTATE.USA = LF(c.usa);
    setLine(c.line);
    EXPECT_EQ(tokens(), c.tokens) << '"' << c.line << '"';
    EXPECT_EQ(endline(), c.endline) << '"' << c.line << '"';
  }
  // Packed in place; the columns after the packed text keep the line's old characters.
  MODELSTATE.USA = LTRUE;
  setLine("LAYE (2)");
  EXPECT_EQ(LINEBUF.LINE.str(), "LAYE2(2)");
  // LAYE takes columns 1 to 4 and the 2 moves up to column 5. Start 6 is no token but the end mark
  // of the last one, and 0 follows it. An empty line has just the end mark, at column 1.
  EXPECT_EQ(tokenStart(1), 1);
  EXPECT_EQ(tokenStart(2), 5);
  EXPECT_EQ(tokenStart(3), 6);
  EXPECT_EQ(tokenStart(4), 0);
  setLine("");
  EXPECT_EQ(tokenStart(1), 1);
  EXPECT_EQ(tokenStart(2), 0);
}

TEST_F(TokensTest, MainTablesResolveAbbreviationsToTheFirstEntry) {
  struct Case { std::string token; int code; };
  // The order of the entries decides: "s" is SAVE because it stands before SOLV and SWIT, and "st"
  // is STOP before STRI. A longer word such as "solver" matches on the four letters of the entry.
  // Code 0 is no real code but marks a token that must be refused.
  const Case cases[] = {
      {"s", 6},   {"so", 11},  {"sol", 11},  {"solver", 11}, {"SOLV", 11}, {"res", 37},
      {"st", 50}, {"sto", 50}, {"t", 16},    {"re", 10},     {"sd", 63},   {"Aqui", 1},
      {"map", 25}, {"usa", 56}, {"f4", 0},
  };
  for (const auto& c : cases) {
    int code = mainCode(c.token);
    if (c.code == 0) {
      EXPECT_TRUE(illegal()) << c.token;
    } else {
      EXPECT_EQ(code, c.code) << c.token;
      EXPECT_FALSE(illegal() || missing() || endline()) << c.token;
    }
  }
  // A token found in no table leaves position 2 in the last one, which is also the code of USA.
  // Only LILLEGAL tells the two apart, so it has to be checked before the code is used.
  EXPECT_EQ(mainCode("x"), 2 + 54);
  EXPECT_TRUE(illegal());
  EXPECT_FALSE(missing());
}

TEST_F(TokensTest, OneLetterEntryMatchesOnlyAOneCharacterToken) {
  const char* table = "INPU MESS ERRO OUTP HELP LU LOG END PREF Y CALL BACK OVER RETU $";
  int position = 0;
  setLine("y");
  KWMATCH(table, 1, position);
  EXPECT_EQ(position, 10);
  // Longer entries accept words that go on after them, as SOLV does "solver", but Y must not
  // accept "yes". The miss leaves position 2, which is also the place of MESS.
  setLine("yes");
  KWMATCH(table, 1, position);
  EXPECT_EQ(position, 2);
  EXPECT_TRUE(illegal());
}

TEST_F(TokensTest, AbsentTokenIsMissingUnlessTheLineIsEmpty) {
  int position = 0;
  setLine("LAYE");
  KWMATCH("ON OFF $", 2, position);
  // Position 1 is also the place of ON, so a caller that does not look at the flags would take a
  // missing word for ON.
  EXPECT_EQ(position, 1);
  EXPECT_TRUE(missing() && illegal());
  EXPECT_FALSE(endline());
  for (const char* line : {"", "   * all comment"}) {
    setLine(line);
    KWMATCH("ON OFF $", 1, position);
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(endline());
    EXPECT_FALSE(missing() || illegal());
  }
}

TEST_F(TokensTest, StopAndFunctionKeyLinesAreInterceptedInEveryMenu) {
  std::vector<std::string> calls;
  auto note = [&calls](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
  GuiCallbacks& cb = guiCallbacks();
  cb.stop = note("stop");
  cb.toggleInputMode = note("input");
  cb.toggleResultsMode = note("results");
  cb.toggleLayerDialog = note("layers");
  cb.toggleConsole = note("console");
  cb.toggleShortcuts = note("shortcuts");
  cb.toggleDemoWindow = note("demo");
  cb.toggleBasemap = note("basemap");
  cb.toggleMenuBar = note("menubar");
  cb.redraw = note("redraw");
  cb.hideWindows = note("hide");
  cb.hideAllWindows = note("hideall");

  struct Case { std::string line; std::string call; };
  // STOP needs its four letters but may go on, as in "Stopping now". The +S part may be joined to
  // the key or stand apart as its own token. F10 and F11 are taken from the menus too, though no
  // callback runs for them.
  const Case cases[] = {
      {"stop", "stop"},      {"Stopping now", "stop"}, {"F1", "input"},   {"f13", "input"},
      {"F2", "results"},     {"F3", "layers"},         {"F5", "console"}, {"F6", "shortcuts"},
      {"f6+s", "demo"},      {"F6 +S", "demo"},        {"F7", "basemap"}, {"F7+S", "menubar"},
      {"F8", "redraw"},      {"F12", "hide"},          {"F12+s", "hideall"},
      {"F10", ""},           {"f11 whatever", ""},
  };
  for (const auto& c : cases) {
    calls.clear();
    PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
    setLine(c.line);
    // Starts at 99 so that the 1 checked below must have been written by KWMATCH. With LENDLINE
    // set and no error flag, the menu sees the line as an empty one.
    int position = 99;
    KWMATCH("AQUI GIVE $", 1, position);
    EXPECT_EQ(position, 1) << c.line;
    EXPECT_TRUE(endline()) << c.line;
    EXPECT_FALSE(missing() || illegal()) << c.line;
    EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << c.line;
  }
  // F0, F4, F9 and "sto" are ordinary tokens.
  for (const char* line : {"F0", "F4", "f9", "sto"}) {
    calls.clear();
    setLine(line);
    int position = 0;
    KWMATCH("AQUI GIVE $", 1, position);
    EXPECT_EQ(position, 2) << line;
    EXPECT_TRUE(illegal()) << line;
    EXPECT_TRUE(calls.empty()) << line;
  }
}

TEST_F(TokensTest, WordListMatchesWholeWordsOnly) {
  // No abbreviations here: "rive" is refused. Case works one way only: "lake2" finds LAKE2, but
  // "RIVER" does not find river. A miss again gives 2, the same position as river, so the flag
  // decides.
  const std::string pool = "lake river LAKE2 ";
  struct Case { std::string token; int position; bool illegal; };
  const Case cases[] = {
      {"river", 2, false}, {"lake", 1, false}, {"lake2", 3, false},  // lower case matches upper
      {"rive", 2, true},   {"RIVER", 2, true}, {"pond", 2, true},
  };
  for (const auto& c : cases) {
    setLine("SELE " + c.token);
    int position = 0;
    KWMATCHLIST(32, static_cast<int>(pool.size()), pool, 2, position);
    EXPECT_EQ(position, c.position) << c.token;
    EXPECT_EQ(illegal(), c.illegal) << c.token;
  }
  setLine("SELE");
  int position = 0;
  KWMATCHLIST(32, static_cast<int>(pool.size()), pool, 2, position);
  EXPECT_EQ(position, 1);
  EXPECT_TRUE(missing() && illegal());
}

TEST_F(TokensTest, NumberTokens) {
  // 21 zeros and nine digits make 30 characters with the value 123456789, so the length of a token
  // alone must not get it refused or cut.
  const std::string thirty = std::string(21, '0') + "12" + "3456789";  // read whole
  struct IntCase { std::string token; int value; bool illegal; };
  // Numbers with a fraction or an exponent are refused, not rounded. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int and the minus sign is applied only
  // afterwards.
  const IntCase ints[] = {
      {"-7", -7, false},        {"+15", 15, false},      {thirty, 123456789, false},
      {"12.5", 0, true},        {"1e3", 0, true},        {"-", 0, true},
      {"2O", 0, true},          {"1x", 0, true},         {"+-1", 0, true},
      {"2147483647", 2147483647, false}, {"-2147483648", -2147483647 - 1, false},
      {"2147483648", 0, true},
  };
  for (const auto& c : ints) {
    setLine("X " + c.token);
    EXPECT_EQ(TOKENINT(2), c.value) << c.token;
    EXPECT_EQ(illegal(), c.illegal) << c.token;
    EXPECT_FALSE(missing()) << c.token;
  }
  struct RealCase { std::string token; double value; bool illegal; };
  const RealCase reals[] = {
      {"2.5x", 0.0, true},  {"abc", 0.0, true},     {"-.5E-1", -0.05, false},
      {"1e3", 1000.0, false}, {"7.", 7.0, false}, {"+3e", 0.0, true},
      {"1e999", 0.0, true}, {".", 0.0, true},     {"e5", 0.0, true},
      {"2O", 0.0, true},    {"1.5.5", 0.0, true}, {"1.5D3", 1500.0, false},
      {std::string(30, '0') + "1.25", 1.25, false},
  };
  for (const auto& c : reals) {
    setLine("X " + c.token);
    EXPECT_EQ(TOKENDBLE(2), c.value) << c.token;
    EXPECT_EQ(illegal(), c.illegal) << c.token;
    // The line is set again because a refused token in the first read would make the second return
    // 0 whatever it holds.
    setLine("X " + c.token);
    EXPECT_EQ(TOKENREAL(2), static_cast<float>(c.value)) << c.token;
  }
  setLine("X 0.1");
  // 0.1 differs between the two precisions, so this fails if the double reader goes through a
  // float.
  EXPECT_EQ(TOKENDBLE(2), 0.1);
  EXPECT_EQ(TOKENREAL(2), 0.1f);

  // A missing token gives both flags; after a failure nothing more is read on the line.
  setLine("X 1 bad 3");
  EXPECT_EQ(TOKENINT(5), 0);
  EXPECT_TRUE(missing() && illegal());
  setLine("X 1 bad 3");
  // Token 2 is read as 1, "bad" sets the flag, and the valid 3 behind it then gives 0.
  EXPECT_EQ(TOKENREAL(2), 1.0f);
  EXPECT_EQ(TOKENREAL(3), 0.0f);
  EXPECT_EQ(TOKENREAL(4), 0.0f);
  EXPECT_TRUE(illegal());
}

// A single-precision reader refuses what single precision cannot hold as it refuses a missing
// number: 0 with both flags; the double reader takes the same token.
TEST_F(TokensTest, SingleReaderRefusesValuesBeyondItsRange) {
  struct Case { std::string token; float value; bool refused; };
  // The largest float is about 3.4028e38, so 3.4e38 passes and 3.5e38 does not. 1e-50 is too small
  // for a float but becomes 0 without a flag: only values that are too large are refused.
  const Case cases[] = {
      {"1e39", 0.0f, true},         {"-1e39", 0.0f, true},     {"1e308", 0.0f, true},
      {"3.5e38", 0.0f, true},       {"3.4e38", 3.4e38f, false}, {"-3.4e38", -3.4e38f, false},
      {"1e-50", 0.0f, false},       {"2.5", 2.5f, false},
  };
  for (const auto& c : cases) {
    setLine("X " + c.token);
    EXPECT_EQ(TOKENREAL(2), c.value) << c.token;
    EXPECT_EQ(missing(), c.refused) << c.token;
    EXPECT_EQ(illegal(), c.refused) << c.token;
    setLine("X " + c.token);
    TOKENDBLE(2);
    EXPECT_FALSE(missing() || illegal()) << c.token;
  }
  // Nothing after the refused value is read.
  setLine("X 1e39 4");
  TOKENREAL(2);
  EXPECT_EQ(TOKENREAL(3), 0.0f);
}

TEST(NumberTest, GrammarSharedWithTheGui) {
  struct Case { std::string text; bool ok; double value; };
  // Blanks are allowed around a number but not inside it, and D works as an exponent letter like
  // E. The words inf and nan and the form 0x10 are refused although the C library's strtod reads
  // them. Too small a value, 1e-400, is accepted as 0, while 1e400 is refused.
  const Case cases[] = {
      {"   42 ", true, 42.0},    {"-1.25e+2", true, -125.0},  {"3.E2", true, 300.0},
      {".5", true, 0.5},        {"1e-400", true, 0.0},        {"1E", false, 0.0},
      {"", false, 0.0},         {"  ", false, 0.0},           {"+", false, 0.0},
      {"inf", false, 0.0},      {"nan", false, 0.0},          {"0x10", false, 0.0},
      {"1,5", false, 0.0},      {"-1.25e+2 m", false, 0.0},   {"1.5.5", false, 0.0},
      {"2O", false, 0.0},       {"1.5d-1", true, 0.15},       {"2D+2", true, 200.0},
      {"1e+", false, 0.0},      {"1e400", false, 0.0},        {"1 2", false, 0.0},
  };
  for (const auto& c : cases) {
    // The value -99 shows that a refused text leaves the caller's variable untouched.
    double v = -99.0;
    EXPECT_EQ(parseNumber(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -99.0) << '"' << c.text << '"';
  }
}

TEST_F(TokensTest, FileNameTokens) {
  setLine("FILE data/run1.dat");
  TOKENFILENAME(2);
  EXPECT_EQ(LINEBUF.FILENAME.str(), "data/run1.dat");
  EXPECT_EQ(PARSERSTATE.FNAMELEN, 13);
  setLine("FILE");
  TOKENFILENAME(2);
  EXPECT_TRUE(LINEBUF.FILENAME.isBlank());
  EXPECT_EQ(PARSERSTATE.FNAMELEN, 0);
  // Unlike the keyword and number readers, this one sets only LMISSING when the token is absent.
  EXPECT_TRUE(missing());
  EXPECT_FALSE(illegal());

  // 256 codes just fit. With 300 the whole name is dropped, since a shortened name could point to
  // a different file, and a negative count gives an empty name.
  std::vector<int> codes(300, 'n');
  PUTFILENAME(codes.data(), 256);
  EXPECT_EQ(LINEBUF.FILENAME.lenTrim(), 256u);
  EXPECT_EQ(PARSERSTATE.FNAMELEN, 256);
  PUTFILENAME(codes.data(), 300);  // refused, never cut
  EXPECT_TRUE(LINEBUF.FILENAME.isBlank());
  EXPECT_EQ(PARSERSTATE.FNAMELEN, 0);
  ASSERT_FALSE(host().errors.empty());
  EXPECT_EQ(host().errors.back(), "+++FILE NAME LONGER THAN 256 CHARACTERS+++");
  PUTFILENAME(codes.data(), -3);
  EXPECT_TRUE(LINEBUF.FILENAME.isBlank());
  EXPECT_EQ(PARSERSTATE.FNAMELEN, 0);
}

// Named command codes come from keywordCode at compile time; every whole keyword typed must
// reach the same code through the run-time matcher, repeated keywords included (TRACE's
// cursor tables hold BASE and LKUP twice: the first entry wins in both).
TEST_F(TokensTest, KeywordCodesAgreeWithTheMatcher) {
  // These repeat the tables in mainCode as constants that keywordCode can use while compiling, so
  // a change to one copy has to be made in the other.
  static constexpr std::string_view main[4] = {
      "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $",
      "LINE PAUS PAGE FIPL ZSOL CURS MAP LAYE DROO TRAC DOUB PSET SEC COMM MATR RETU COIN REIT $",
      "RESE FILE CURE WARE LKUP SUPE BOXS MLAR POLY UPPE ATAR DELE FONT STOP VARE STRI RESU LOGS $",
      "VDEN USA TIME TSTE NSTE TSOL TSAV FITW SD DUMP $"};
  // The width is the number of codes set aside for each table, and it must be the same for both
  // lookups or the codes drift apart from the second table on.
  struct Tables { std::span<const std::string_view> tables; int width; };
  const Tables sets[] = {{main, 18}, {core::keywords::trcursor::kTables, 20}};
  for (const Tables& set : sets) {
    for (std::string_view table : set.tables) {
      // Cuts the table at its blanks: AQUI is found from 0 to 4 and the next word starts at 5. The
      // blank before the closing $ ends the last word, so find always has a result.
      for (std::size_t b = 0; b < table.size() && table[b] != '$';) {
        const std::size_t e = table.find(' ', b);
        const std::string word(table.substr(b, e - b));
        b = e + 1;
        setLine(word);
        const int code = matchTables(set.tables, set.width);
        if (endline()) continue;  // STOP: intercepted before any table
        EXPECT_EQ(code, keywordCode(set.tables, set.width, word)) << word;
      }
    }
  }
  // MLAR is entry 8 and VARE entry 15 of the third table: 36 + 8 = 44 and 36 + 15 = 51. LKUP below
  // is 20 + 2, its first place in the cursor tables.
  static_assert(keywordCode(main, 18, "MLAR") == 44 && keywordCode(main, 18, "VARE") == 51);
  static_assert(keywordCode(core::keywords::trcursor::kTables, 20, "LKUP") == 22);
  static_assert(keywordCode("RECO HELP RETU $", "RETU") == 3);
}
