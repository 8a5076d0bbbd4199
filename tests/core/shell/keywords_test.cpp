// Every command module's keyword tables against the matcher its dispatch runs. The modules name
// their codes with keywordCode at compile time; these cases check what that relies on: each
// keyword typed as written reaches its own place through the run-time matcher (an earlier entry
// that it abbreviates or repeats would take it), so the code named after it is the one the
// dispatch sees, and each table fits the row width its dispatch reads it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/aquifer/keywords.h"
#include "core/arel/keywords.h"
#include "core/check/keywords.h"
#include "core/curel/keywords.h"
#include "core/elements/keywords.h"
#include "core/output/keywords.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/module_loop.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "core/trace/keywords.h"
#include "core/vardens/keywords.h"
#include "core/varel/keywords.h"
#include "core/warel/keywords.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

namespace kw = core::keywords;

// One command module's keyword tables as its dispatch reads them. The struct holds only views, so
// the tables it names must outlive it. Codes count from 1 and run on from row to row: with a width
// of 20, the third word of the second table has code 3 + 20 = 23.
struct Case {
  std::string_view module;
  std::span<const std::string_view> tables;
  // With width 0 a code is just the word's place in the single table, since there is no row to
  // work out from it.
  int width;  // the dispatch's row width; 0 for a module of one table
  // Keywords whose later entry no typed word reaches (the first one wins).
  std::vector<std::string_view> repeats = {};
};

// Lets a lone table pass where a span of tables is wanted. The span points at the argument itself,
// not at a copy, so the argument must be a named table that lives as long as the case list; a
// temporary would leave the span dangling.
std::span<const std::string_view> one(const std::string_view& table) { return {&table, 1}; }

// The list the test walks. A module's further menus have entries of their own, because each is
// matched separately and its codes start again from 1. A new keyword table is checked only once it
// has an entry here.
const std::vector<Case>& cases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Case> all = {
      {"MAIN", kw::mainloop::kTables, kw::mainloop::kWidth},
      {"SWITCH", one(kw::switchmenu::kTable), 0},
      {"SWITCH channel word", one(kw::switchmenu::kSecondWords), 0},
      {"SWITCH on/off", one(kw::switchmenu::kSwitchWords), 0},
      {"ON/OFF switches", one(kw::onoff::kTable), 0},
      {"DRAW sides", one(kw::drawside::kTable), 0},
      {"COIN check", one(kw::coin::kCheckTable), 0},
      {"AQUIFER", one(kw::aqinput::kTable), 0},
      {"POLYGON", one(kw::bninput::kTable), 0},
      {"STRING", one(kw::strinput::kTable), 0},
      {"STRING segments", one(kw::strinput::kSegmentTable), 0},
      {"WELL", one(kw::wlinput::kTable), 0},
      {"LINE-SINK", one(kw::lsinput::kTable), 0},
      {"GIVEN", one(kw::givinput::kTable), 0},
      {"SUPERBLOCK", one(kw::sbinput::kTable), 0},
      {"SUPERBLOCK window", one(kw::sbinput::kWindowTable), 0},
      {"DOUBLET", one(kw::dbinput::kTable), 0},
      {"DOUBLE-ROOT", one(kw::drinput::kTable), 0},
      {"REFERENCE", one(kw::reference::kTable), 0},
      {"AREL", one(kw::arinput::kTable), 0},
      {"AREL DRAW", one(kw::arinput::kDrawTable), 0},
      {"AQUITARD", one(kw::atinput::kTable), 0},
      {"AQUITARD DRAW", one(kw::atinput::kDrawTable), 0},
      {"AQUITARD levels", one(kw::atinput::kLevelsTable), 0},
      {"WAREL", one(kw::wainput::kTable), 0},
      {"WAREL DRAW", one(kw::wainput::drawswitch::kTable), 0},
      {"WAREL boundary", one(kw::wainput::bound::kTable), 0},
      {"WAREL boundary resistance", one(kw::wainput::bound::kResistanceTable), 0},
      {"WAREL MANUAL", one(kw::wminput::kTable), 0},
      {"VAREL", kw::mlinput::kTables, kw::mlinput::kWidth},
      {"VAREL DRAW", one(kw::mlinput::kDrawTable), 0},
      {"VAREL strength", one(kw::mlinput::kStrengthTable), 0},
      {"VAREL polygon", one(kw::mlinput::kPolygonTable), 0},
      {"SD/CUREL", one(kw::cuinput::kTable), 0},
      {"SD/CUREL boundary stage", one(kw::cuinput::kBoundaryTable), 0},
      {"SD/CUREL element stage", one(kw::cuinput::kElementTable), 0},
      {"SD/CUREL end", one(kw::cuinput::kReturnTable), 0},
      {"VARDENS", kw::vdinput::kTables, kw::vdinput::kWidth, {"RESE"}},
      {"PSET", kw::pset::kTables, kw::pset::kWidth},
      {"MAP", one(kw::map::kTable), 0},
      {"GRID sub-menus", one(kw::gridout::kTable), 0},
      {"GRID", kw::gridinput::kTables, kw::gridinput::kWidth},
      {"GRID elevation", one(kw::gridinput::kElevationTable), 0},
      {"FIPLOT", one(kw::fiplot::kTable), 0},
      {"TRACE", kw::trinput::kTables, kw::trinput::kWidth},
      {"TRACE cursor switch", one(kw::trinput::kCursorTable), 0},
      {"TRACE cursor", kw::trcursor::kTables, kw::trcursor::kWidth, {"BASE", "LKUP"}},
      {"TRACE factors", one(kw::trinput_menus::kFactorsTable), 0},
      {"TRACE markers", one(kw::trinput_menus::kMarkTable), 0},
      {"TRACE direction", one(kw::trinput_menus::kBackTable), 0},
      {"TRACE end conditions", one(kw::trinput_menus::kTermTable), 0},
      {"TRACE transport", one(kw::trinput_menus::kTransportTable), 0},
      {"TRACE section", one(kw::trsection::kTable), 0},
      {"SECTION", one(kw::section::kTable), 0},
      {"CHECK", kw::check::kTables, kw::check::kWidth},
      {"AQUIFER-CHECK", one(kw::aqcheck::kTable), 0},
      {"POLYGON-CHECK", one(kw::bncheck::kTable), 0},
      {"STRING-CHECK", one(kw::strcheck::kTable), 0},
      {"WELL-CHECK", one(kw::wlcheck::kTable), 0},
      {"WELL-CHECK kinds", one(kw::wlcheck::kKindTable), 0},
      {"LINESINK-CHECK", one(kw::lscheck::kTable), 0},
      {"LINESINK-CHECK kinds", one(kw::lscheck::kKindTable), 0},
      {"GIVEN CHECK", one(kw::gvcheck::kTable), 0},
      {"SUPERBLOCK-CHECK", one(kw::sbcheck::kTable), 0},
      {"DOUBLET-CHECK", one(kw::dbcheck::kTable), 0},
      {"DOUBLE-ROOT-CHECK", one(kw::drcheck::kTable), 0},
      {"DOUBLE-ROOT-CHECK kinds", one(kw::drcheck::kKindTable), 0},
      {"REFERENCE CHECK", one(kw::refcheck::kTable), 0},
      {"AREL-CHECK", one(kw::archeck::kTable), 0},
      {"AREL-CHECK kinds", one(kw::archeck::kKindTable), 0},
      {"AQUITARD-CHECK", one(kw::atcheck::kTable), 0},
      {"AQUITARD-CHECK kinds", one(kw::atcheck::kKindTable), 0},
      {"WAREL-CHECK", one(kw::wacheck::kTable), 0},
      {"BESSEL-WELL-CHECK", one(kw::wmcheck::kTable), 0},
      {"VAREL-CHECK", one(kw::mlcheck::kTable), 0},
      {"VAREL-CHECK kinds", one(kw::mlcheck::kKindTable), 0},
      {"SD/CUREL-CHECK", one(kw::cucheckmod::kTable), 0},
      {"SD/CUREL-CHECK types", one(kw::cucheckmod::kTypeTable), 0},
      {"SD/CUREL-CHECK strengths", one(kw::cucheckmod::kStrengthTable), 0},
      {"VARDENS-CHECK", one(kw::vdcheck::kTable), 0},
      {"TRACE-CHECK", one(kw::trcheck::kTable), 0},
  };
  return all;
}

// Splits a table into its words, in order, stopping at the dollar sign. The results are views into
// the table's text. For "AB CD $" the starts are 0 and 3, and the scan ends at 6 on the dollar
// sign, giving AB and CD.
std::vector<std::string_view> words(std::string_view table) {
  std::vector<std::string_view> out;
  for (std::size_t b = 0; b < table.size() && table[b] != '$';) {
    std::size_t e = table.find(' ', b);
    // A last word with no blank after it runs to the end of the table; b then passes the size and
    // the loop ends.
    if (e == std::string_view::npos) e = table.size();
    out.push_back(table.substr(b, e - b));
    // Steps over exactly one blank, so two blanks in a row would yield an empty word and shift the
    // place of every word after it.
    b = e + 1;
  }
  return out;
}

// True when the parser state marks the word as missing or illegal. It reads shared state, so it
// tells about the latest match only and must be asked before another line is tokenized.
bool flagged() {
  const ParserState& p = PARSERSTATE;
  return isTrue(p.LMISSING) || isTrue(p.LILLEGAL);
}

}  // namespace

class KeywordTablesTest : public CoreTest {};

TEST_F(KeywordTablesTest, EveryKeywordReachesItsOwnCode) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.module));
    // Without a width, codes from a second table could not be told from those of the first.
    ASSERT_TRUE(c.width > 0 || c.tables.size() == 1);
    std::vector<std::string_view> repeated;
    for (std::size_t t = 0; t < c.tables.size(); ++t) {
      const std::string_view table = c.tables[t];
      // The final blank matters as well as the dollar sign: it closes the last keyword. The table
      // needs at least two characters for this substr to be in range.
      EXPECT_EQ(table.substr(table.size() - 2), " $") << "table " << t << " is not ended by \" $\"";
      const std::vector<std::string_view> row = words(table);
      ASSERT_FALSE(row.empty());
      if (c.width > 0) {
        // A longer row would share codes with the next one: at width 4, a fifth word in the first
        // row gets code 5, which is also the first word of the second row.
        EXPECT_LE(static_cast<int>(row.size()), c.width) << "row " << t;
      }
      for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string_view word = row[i];
        // The code this word would have if no earlier entry took it.
        const int place = static_cast<int>(i) + 1 + c.width * static_cast<int>(t);
        LINEBUF.LINE = std::string(word);
        // Splits LINEBUF.LINE into the tokens the matcher works on, so it has to run after the
        // line is set and before matchTables.
        TOKENIZE();
        const int code = matchTables(c.tables, c.width);
        if (isTrue(PARSERSTATE.LENDLINE)) continue;  // STOP: the shell's, before any table
        ASSERT_FALSE(flagged()) << word << " is not matched";
        // The name given by keywordCode is the code the dispatch gets.
        EXPECT_EQ(code, keywordCode(c.tables, c.width, word)) << word;
        // The code's place spells the name.
        const int index = c.width > 0 ? (code - 1) / c.width : 0;
        // Undoes the place formula: code 23 at width 20 gives index 22 / 20 = 1 and column 22 % 20
        // = 2, the third word of the second table.
        const int column = c.width > 0 ? (code - 1) % c.width : code - 1;
        // These bounds are asserted, not just expected, because the lines after them index with
        // the values.
        ASSERT_LT(index, static_cast<int>(c.tables.size())) << word;
        const std::vector<std::string_view> at = words(c.tables[index]);
        ASSERT_LT(column, static_cast<int>(at.size())) << word;
        EXPECT_EQ(at[column], word);
        // A different place with the same spelling is a repeated keyword, collected for the
        // comparison below. A different spelling has already failed the check above.
        if (code != place) repeated.push_back(word);
      }
    }
    // Compared in table order and in full, so a new repeat fails, and so does a listed one that a
    // typed word now reaches.
    EXPECT_EQ(repeated, c.repeats) << "keywords that a typed word does not reach";
  }
}
