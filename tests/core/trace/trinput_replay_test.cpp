// TRACE under the GUI console's replay: one user line per call of MAIN, the menu path replayed
// before it and "retu" replayed after it, with the host's "#host" lines switching the flags.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/output/pens.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/linebuf.h"
#include "core/trace/trdata.h"
#include "core/trace/trinput.h"
#include "trace_fixture.h"

using namespace core;

namespace {

using Paths = std::vector<std::string>;
using HostScriptTest = CoreTest;

class TraceReplayTest : public TraceInputTest {
 protected:
  // One call of MAIN on these lines; the menu paths it sent.
  Paths call(std::initializer_list<std::string> lines) {
    host().menuPaths.clear();
    host().stopRequested = false;
    runMain(lines);
    return host().menuPaths;
  }
};

}  // namespace

// The control lines never reach the core, and the flag they set changes within the read of the
// next line, as when the console begins or ends a replay.
TEST_F(HostScriptTest, ControlLinesSwitchTheFlagsWithinARead) {
  script({"#host replay on", "retu", "#host intrace on", "#host replay off", "tol 5",
          "#host intrace off", "tol"});
  EXPECT_FALSE(isTrue(LFGUIREPLAY()));
  IOLINES(1, 1);
  EXPECT_EQ(rtrim(std::string(LINEBUF.LINE.view())), "retu");
  EXPECT_TRUE(isTrue(LFGUIREPLAY()));
  EXPECT_FALSE(isTrue(LFGUIINTRACE()));
  IOLINES(1, 1);
  EXPECT_EQ(rtrim(std::string(LINEBUF.LINE.view())), "tol 5");
  EXPECT_FALSE(isTrue(LFGUIREPLAY()));
  EXPECT_TRUE(isTrue(LFGUIINTRACE()));
  IOLINES(1, 1);
  EXPECT_EQ(rtrim(std::string(LINEBUF.LINE.view())), "tol");
  EXPECT_FALSE(isTrue(LFGUIINTRACE()));
  EXPECT_EQ(host().linesRead, 3);
  // Only the live line is shown.
  EXPECT_EQ(host().console, (std::vector<std::string>{rtrim("tol 5"), "tol"}));

  for (const char* bad : {"#host replay", "#host replay yes", "#host loading on"}) {
    script({bad});
    EXPECT_THROW(IOLINES(1, 1), std::invalid_argument) << bad;
  }
}

// A session as the GUI console runs it: each user line is one call of MAIN. TRACE's settings
// survive the calls; the path "trace#" or "trace#set#" is sent before every read that was not
// replayed, so the last one sent before the climb is the path of the next call.
TEST_F(TraceReplayTest, SessionOfOneLinePerCall) {
  EXPECT_EQ(call({"trac", "tol 5", "#host replay on", "retu", "ret"}),
            (Paths{"", "trace#", "trace#"}));
  EXPECT_EQ(call({"trac", "#host replay off", "tol", "#host replay on", "retu", "ret"}),
            (Paths{"trace#"}));
  EXPECT_EQ(count("THE CURRENT VALUE OF THE TOLERANCE IS : " + fmtG(5, 14, 6)), 1);
  // Into SET FACTORS, a setting there, and out again.
  EXPECT_EQ(call({"trac", "#host replay off", "set", "#host replay on", "retu", "retu", "ret"}),
            (Paths{"trace#set#"}));
  EXPECT_EQ(call({"trac", "set", "#host replay off", "incr 3", "#host replay on", "retu", "retu",
                  "ret"}),
            (Paths{"trace#set#"}));
  EXPECT_EQ(TRDATA.INCREASE, 3.0f);
  EXPECT_EQ(call({"trac", "set", "#host replay off", "retu", "#host replay on", "retu", "ret"}),
            (Paths{"trace#"}));
  // The replayed climbs left TRACE standing; the live RETU leaves it.
  EXPECT_TRUE(isTrue(PLOTCOM.LTRACE));
  EXPECT_EQ(call({"trac", "#host replay off", "retu"}), (Paths{"ret#", ""}));
  EXPECT_FALSE(isTrue(PLOTCOM.LTRACE));
}

// A submenu entered on a replayed line sends no path; entered live it sends its own.
TEST_F(TraceReplayTest, SubmenuPathsOnlyForLiveLines) {
  struct Case {
    const char* command;
    const char* path;
  };
  for (const Case c : {Case{"set", "trace#set#"}, Case{"tran", "trace#transport#"}}) {
    const Paths replayed = call({"trac", "#host replay on", c.command, "#host replay off", "retu",
                                 "retu"});
    EXPECT_EQ(replayed, (Paths{"", "trace#", "trace#", "ret#", ""})) << c.command;
    const Paths live = call({"trac", c.command, "retu", "retu"});
    EXPECT_EQ(live, (Paths{"", "trace#", c.path, "trace#", "ret#", ""})) << c.command;
  }
}

// RETU cleans up only when it was typed: replayed, it returns at once and keeps the recording
// file, the plot kernel's TRACE flag and the in-TRACE flag.
TEST_F(TraceReplayTest, ReturnCleansUpOnlyWhenNotReplayed) {
  for (const bool replayed : {true, false}) {
    SCOPED_TRACE(replayed ? "replayed" : "live");
    const Paths paths = call({"trac", "save", "RUN1.PTH", "#host intrace on",
                              replayed ? "#host replay on" : "#host replay off", "retu"});
    // Kept, the file is still being written (it takes its name at the close); closed, it is there.
    EXPECT_EQ(std::filesystem::exists(dir_ / "RUN1.PTH"), !replayed);
    EXPECT_EQ(core::fioIsOpen(TRRUN.SAVEUNIT), replayed);
    EXPECT_EQ(isTrue(TRRUN.LSAVE), replayed);
    EXPECT_EQ(TRRUN.SAVEUNIT != 0, replayed);
    EXPECT_EQ(isTrue(PLOTCOM.LTRACE), replayed);
    EXPECT_EQ(host().inTrace, replayed);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "ret#"), replayed ? 0 : 1);
    host().replay = host().inTrace = false;
    if (replayed) {
      // The next entry closes what the replayed RETU kept.
      call({"trac", "retu"});
      EXPECT_FALSE(isTrue(TRRUN.LSAVE));
      EXPECT_TRUE(std::filesystem::exists(dir_ / "RUN1.PTH"));
    }
    std::filesystem::remove(dir_ / "RUN1.PTH");
  }
}
