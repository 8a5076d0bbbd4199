/*
 * Feeds scripted command lines to the plot-mode menu and checks what it leaves behind: error lines
 * in order, settings in PLOTCOM, pen colours and the device record. Each call of the helper is one
 * DRAWSET session that ends at the RETU it appends. Settings persist between sessions of a test,
 * so later expectations can depend on earlier commands. Colours are read from DVSTATE after a plot
 * has been opened and a pen selected.
 */
#include "core/output/pset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "plot_fixture.h"

using namespace core;

namespace {

const std::string kIllegal = "+++ILLEGAL COMMAND IN DRAWSET+++";
const std::string kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN DRAWSET+++";
// The number stands right-aligned in a fixed field, so the blanks before it are part of the
// compared text.
const std::string kOnly4 = "+++ONLY    4 CODES SUPPORTED+++";
const std::string kOnly2 = "+++ONLY    2 CODES SUPPORTED+++";
const std::string kTypes7 = "+++MAX NUMBER OF TYPES (=7) EXCEEDED+++";
const std::string kTypes6 = "+++MAX NUMBER OF TYPES (=6) EXCEEDED+++";
const std::string kSizes = "+++ONLY 5 SIZES SUPPORTED+++";

}  // namespace

class PsetTest : public PlotTest {
 protected:
  // Runs PSET with the given lines followed by RETU.
  void pset(std::initializer_list<std::string> commands) {
    for (const auto& c : commands) host().script.push_back(c);
    // The closing RETU ends the session, and the device record is checked after that return.
    host().script.push_back("RETU");
    DRAWSET();
  }
  // Canvas colour codes of pens 1..3 after a new plot.
  std::vector<int> penColours() {
    DRAWIN();
    std::vector<int> out;
    for (int pen = 1; pen <= 3; ++pen) {
      PLSETPEN(pen);
      out.push_back(DVSTATE.LCOLOR);
    }
    return out;
  }
  // Taking the array by reference keeps its length, and the copy into a vector makes EXPECT_EQ
  // compare elements instead of addresses.
  static std::vector<std::int32_t> table(const std::int32_t (&t)[NPENTAB]) {
    return {std::begin(t), std::end(t)};
  }
};

TEST_F(PsetTest, BannerAndMenuPath) {
  pset({});
  ASSERT_GE(lines().size(), 5u);
  const std::string first = "\\\\\\  ROUTINE SET PLOT MODE" + std::string(36, ' ') + "       ///";
  EXPECT_EQ(lines()[0], first);
  EXPECT_EQ(lines()[1], "<COLOR><BW><SINGLE><TEXT>(<ON>/<OFF>)[N]<DUAL><PRINTER><PLOTTER><SCREEN>");
  EXPECT_EQ(lines()[4], "<MANCOLOR>(<ON>/<OFF>)<MOUSE>(<ON>/<OFF>)<DRIVER><AUTOCLEARPLOT>(<ON>/<OFF>)");
  EXPECT_EQ(host().menuPath, "pset#");
}

TEST_F(PsetTest, PalettesSelectCanvasCodes) {
  struct Case { std::string line; std::vector<int> codes; };
  // A number above 4 is cut to 4 without a message, and a bare PALE reuses the palette in force.
  // The last case therefore depends on PALE 9 having run before it.
  const Case cases[] = {{"PALE 1", {6, 12, 2}}, {"PALE 2", {14, 4, 10}}, {"PALE 3", {8, 5, 3}},
                        {"PALE 9", {15, 13, 11}}, {"PALE", {15, 13, 11}}};
  for (const auto& c : cases) {
    pset({c.line});
    EXPECT_EQ(penColours(), c.codes) << c.line;
  }
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(PLOTCOM.PALETTE, 4);
}

TEST_F(PsetTest, PaletteBelowOneIsRefused) {
  // With no palette chosen the stored number is 0, so a bare PALE is refused just like an explicit
  // 0.
  pset({"PALE"});  // no code given yet
  pset({"PALE 0", "PALE -3"});
  EXPECT_EQ(errors(), (std::vector<std::string>{kOnly4, kOnly4, kOnly4}));
  EXPECT_EQ(PLOTCOM.PALETTE, 0);
  // With palette 0 the pens show the same codes as with PALE 3.
  EXPECT_EQ(penColours(), (std::vector<int>{8, 5, 3}));
}

TEST_F(PsetTest, BlackAndWhiteKeepsTheOpeningColours) {
  pset({"BW"});
  EXPECT_EQ(PLOTCOM.DEVNAME.str(), "DISPLAY");
  DRAWIN();
  EXPECT_EQ(DVSTATE.COLMAP[0], 3);
  PLSETPEN(4);
  EXPECT_EQ(DVSTATE.LCOLOR, 1);  // from the device record
  pset({"PALE 2"});                // a palette turns colours back on
  EXPECT_TRUE(isTrue(PLOTCOM.LCOLOR));
  EXPECT_EQ(penColours(), (std::vector<int>{14, 4, 10}));
}

TEST_F(PsetTest, TableWarningsAndStores) {
  // The first three lines exceed a supported count, yet their values are stored with the warning.
  // Codes count from 1 and tables from 0, so LCTY 5 3 fills COLTAB[4]. PMHI stores a translated
  // size: 3 becomes 2167.
  pset({"LCTY 5 3", "LDTY 2 9", "PMTY 2 7", "PMHI 1 3"});
  EXPECT_EQ(errors(), (std::vector<std::string>{kOnly4, kTypes7, kTypes6}));
  EXPECT_EQ(PLOTCOM.COLTAB[4], 3);
  EXPECT_EQ(PLOTCOM.LTTAB[1], 9);
  EXPECT_EQ(PLOTCOM.MKTAB[1], 7);
  EXPECT_EQ(PLOTCOM.MSTAB[0], 2167);

  host().clearOutput();
  pset({"PMHI 1 9", "PMHI 3 1"});
  EXPECT_EQ(errors(), (std::vector<std::string>{kSizes, kOnly2}));
  // An unsupported size is refused and the old entry stays, whereas code 3 draws a warning and is
  // still stored.
  EXPECT_EQ(PLOTCOM.MSTAB[0], 2167);
  EXPECT_EQ(PLOTCOM.MSTAB[2], 1);
}

TEST_F(PsetTest, NumbersOutsideTheTablesAreRefused) {
  const PlotCom before = PLOTCOM;
  // Unlike code 5 in the previous test, these numbers are refused outright. The message tells
  // which number failed: LCTY 11 3 fails on the code, LCTY 2 11 on the type.
  pset({"LCTY 11 3", "LCTY 0 3", "LCTY 2 11", "LCTY 2 0", "LDTY -1 2", "LDTY 3 12",
        "PMTY 0 1", "PMTY 1 -4", "PMHI 0 1", "PMHI 11 1", "PMHI 1 0"});
  EXPECT_EQ(errors(), (std::vector<std::string>{kOnly4, kOnly4, kTypes7, kTypes7, kOnly4,
                                                kTypes7, kOnly2, kTypes6, kOnly2, kOnly2, kSizes}));
  EXPECT_EQ(table(PLOTCOM.COLTAB), table(before.COLTAB));
  EXPECT_EQ(table(PLOTCOM.LTTAB), table(before.LTTAB));
  EXPECT_EQ(table(PLOTCOM.MKTAB), table(before.MKTAB));
  EXPECT_EQ(table(PLOTCOM.MSTAB), table(before.MSTAB));
}

TEST_F(PsetTest, BadInputIsReportedOnTheNextPass) {
  pset({"FOO", "PAGE", "LCTY 2", "TEXT ON x", "PAGE OFF"});
  const std::vector<std::string> want = {kIllegal, kMissing, kMissing, kIllegal};
  EXPECT_EQ(errors(), want);
  // Each report comes before the banner of the pass that follows the bad line.
  const auto it = std::find(lines().begin(), lines().end(), kIllegal);
  ASSERT_NE(it, lines().end());
  EXPECT_EQ((it - 1)->substr(0, 3), "FOO");
  EXPECT_EQ((it + 1)->substr(0, 26), "\\\\\\  ROUTINE SET PLOT MODE");
  EXPECT_FALSE(isTrue(PLOTCOM.LPAGE));
  // The ON of the rejected TEXT line has taken effect all the same, while the line count stands at
  // 5.
  EXPECT_TRUE(isTrue(PLOTCOM.LTEXT));
  EXPECT_EQ(PLOTCOM.NTEXTLINES, 5);
}

TEST_F(PsetTest, SwitchesAndTextLines) {
  pset({"TEXT ON 9", "AUTO OFF", "MANC ON", "MOUS ON", "LONG OFF"});
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++MAX NUMBER OF LINES (=  7) EXCEEDED; RESET TO MAX+++"}));
  EXPECT_EQ(PLOTCOM.NTEXTLINES, 7);
  EXPECT_TRUE(isTrue(PLOTCOM.LTEXT));
  EXPECT_FALSE(isTrue(LFPLAUTOCLEAR()));
  EXPECT_TRUE(isTrue(PLOTCOM.LMANCOLOR));
  EXPECT_EQ(DVSTATE.MOUSE, -1);
  pset({"TEXT OFF", "TEXT ON 3", "AUTO ON"});
  EXPECT_EQ(PLOTCOM.NTEXTLINES, 3);
  EXPECT_TRUE(isTrue(LFPLAUTOCLEAR()));

  host().clearOutput();
  pset({"PRIN", "SING", "DUAL", "PLOT", "META", "DRIV"});
  // Six commands give five of these notices, and errors() stays empty because a notice does not
  // count as an error there.
  EXPECT_EQ(std::count(lines().begin(), lines().end(), "+++THIS COMMAND IS NO LONGER SUPPORTED+++"), 5);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PsetTest, ReturnWritesNamesAndFormatIntoTheDeviceRecord) {
  // Record positions count from 1, hence the minus 1. Each element holds one character, and names
  // are padded with blanks to eight.
  auto name = [](int first) {
    std::string s;
    for (int k = 0; k < 8; ++k) s += static_cast<char>(PLOTCOM.DEVREC[first - 1 + k]);
    return s;
  };
  EXPECT_EQ(name(DVREC_NAME), "DISPLAY ");
  pset({"COLO"});
  EXPECT_EQ(name(DVREC_NAME), "DISPLAY2");
  EXPECT_EQ(name(DVREC_NAME2), "DISPLAY2");
  EXPECT_EQ(PLOTCOM.DEVREC[0], 1);
  pset({"BW", "LONG OFF"});
  EXPECT_EQ(name(DVREC_NAME), "DISPLAY ");
  EXPECT_EQ(PLOTCOM.DEVREC[0], 3);
  pset({"SCRE"});
  EXPECT_EQ(DVSTATE.OPEN, -1);
  EXPECT_EQ(name(DVREC_NAME), "DISPLAY ");
}
