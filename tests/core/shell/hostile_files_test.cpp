// Files that fail or are not files: every writer under a file-size limit keeps the earlier file
// and says so once; every reader refuses a FIFO and a device without blocking; counts and names
// beyond what the program can carry are refused; command files with CR line ends run; a density
// file with an absurd real is refused with the data kept.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/output/gridfile.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/linebuf.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/shell/units.h"
#include "core/vardens/vardens.h"
#include "support/core_fixture.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Uniform flow in a window with a computed grid: enough for every writer.
const Lines kModel = {"give", "unif 1 180", "retu", "wind 10 0 30 10", "grid 20"};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Files of the directory whose names begin with a dot: a writer's temporary files.
std::vector<std::string> hiddenFiles() {
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator("."))
    if (e.path().filename().string()[0] == '.') found.push_back(e.path().filename().string());
  return found;
}

class HostileFilesTest : public CoreTest {
 protected:
  void feed(const Lines& lines) {
    for (const std::string& l : lines) host().script.push_back(l);
  }
  void run(const Lines& lines) {
    feed(lines);
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
  }
  // The main loop on lines in a child process, writes limited to limit bytes (SIGXFSZ ignored)
  // and the run stopped by an alarm after a few seconds: the console text, or "TIMED OUT".
  // Existing files are replaced without the question.
  std::string runInChild(const Lines& lines, rlim_t limit = RLIM_INFINITY) {
    const pid_t pid = fork();
    if (pid == 0) {
      core::IOSETTINGS.LOVERWRITE = core::LTRUE;
      std::signal(SIGXFSZ, SIG_IGN);
      alarm(20);  // a blocked read ends here, and the parent sees the signal
      rlimit kept{};
      getrlimit(RLIMIT_FSIZE, &kept);
      rlimit low = kept;
      low.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &low);
      feed(lines);
      try {  // as the program runs the core
        core::GUISETUP(1);
        core::INITGRIDSCRATCH();
        while (!host().stopRequested) core::GUISETUP(0);
      } catch (const host::EndOfInput&) {
      }
      setrlimit(RLIMIT_FSIZE, &kept);
      writeFile("console.out", console());
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string text = readFile("console.out");
    fs::remove("console.out");
    if (WIFSIGNALED(status)) return "TIMED OUT";
    return text;
  }
};

}  // namespace

TEST_F(HostileFilesTest, AWriteThatFailsKeepsTheEarlierFileAndSaysSo) {
  struct Case {
    const char* name;
    Lines commands;
    std::string file;
    std::string success;  // the writer's success line ("" when it has none)
  };
  const Case cases[] = {
      {"solution", {"save", "s", "out.sol", "retu"}, "out.sol", "SOLUTION FILE HAS BEEN WRITTEN"},
      {"layout", {"save", "l", "out.lay", "retu"}, "out.lay", "LAYOUT HAS BEEN WRITTEN TO FILE"},
      {"grid file", {"save", "g", "out.grd", "retu"}, "out.grd", "GRIDFILE HAS BEEN WRITTEN"},
      {"text grid", {"grid", "writ", "out.txt", "retu"}, "out.txt", ""},
      {"ArcInfo grid", {"grid", "awri", "grid", "out.asc", "retu", "retu"}, "out.asc", ""},
      {"Surfer grid", {"grid", "swri", "grid", "out.srf", "retu", "retu"}, "out.srf", ""},
      {"density", {"vden", "save", "out.vd", "retu"}, "out.vd", ""},
      {"map", {"map", "save", "out.map", "retu"}, "out.map", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = kModel;
    lines.insert(lines.end(), c.commands.begin(), c.commands.end());
    lines.push_back("stop");

    // Unlimited, the writer writes the file (a control on the script).
    std::string text = runInChild(lines);
    ASSERT_TRUE(fs::exists(c.file)) << text;
    ASSERT_GT(fs::file_size(c.file), 100u) << text;
    if (!c.success.empty()) {
      EXPECT_EQ(count(text, c.success), 1) << text;
    }
    EXPECT_EQ(count(text, "ERROR IN WRITING FILE"), 0) << text;

    writeFile(c.file, "old\n");
    text = runInChild(lines, 100);
    EXPECT_EQ(readFile(c.file), "old\n") << text;
    if (!c.success.empty()) {
      EXPECT_EQ(count(text, c.success), 0) << text;
    }
    EXPECT_EQ(count(text, "+++ERROR IN WRITING FILE: " + c.file +
                              "\n   FILE TOO LARGE; THE FILE IS NOT WRITTEN+++"),
              1)
        << text;
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{}) << text;
    fs::remove(c.file);
  }
}

TEST_F(HostileFilesTest, AFullDeviceIsReportedAsNotWritten) {
  const std::string text = runInChild({"save", "s", "/dev/full", "retu", "stop"});
  EXPECT_EQ(count(text, "SOLUTION FILE HAS BEEN WRITTEN"), 0) << text;
  EXPECT_EQ(count(text, "+++ERROR IN WRITING FILE: /dev/full"), 1) << text;
  EXPECT_EQ(count(text, "   NO SPACE LEFT ON DEVICE; THE FILE IS NOT WRITTEN+++"), 1) << text;
}

TEST_F(HostileFilesTest, ReadersRefuseWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  struct Case {
    const char* name;
    Lines commands;
  };
  const Case cases[] = {
      {"solution", {"read", "s", "NAME", "R"}},
      {"grid file", {"read", "g", "NAME", "R"}},
      {"density", {"vden", "read", "NAME", "R", "retu"}},
      {"map", {"map", "read", "NAME", "R", "retu"}},
      {"pathlines", {"trac", "read", "NAME", "R", "retu"}},
      {"section", {"trac", "srea", "NAME", "R", "retu"}},
  };
  for (const char* name : {"pipe", "/dev/zero"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + name);
      Lines lines = kModel;
      for (const std::string& l : c.commands) lines.push_back(l == "NAME" ? name : l);
      lines.push_back("stop");
      const std::string text = runInChild(lines);
      EXPECT_EQ(count(text, std::string("+++NOT A REGULAR FILE: ") + name), 1) << text;
    }
  }
}

TEST_F(HostileFilesTest, GridReadAndWriteRefuseAFifo) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    for (int mode : {core::BIN_READ, core::BIN_WRITE}) {
      int status = 0;
      core::LINEBUF.FILENAME = "pipe";
      core::IOBINFILE(core::IOGRIDBLOCK, core::GRIDVALUES, core::MAXGRIDSIDE, mode, status, 0);
      if (status == 0) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "blocked";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs::status("pipe").type(), fs::file_type::fifo);
}

TEST_F(HostileFilesTest, WritersRefuseAFifoAndKeepIt) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const std::string text = runInChild({"save", "s", "pipe", "retu", "stop"});
  EXPECT_EQ(count(text, "+++NOT A REGULAR FILE: pipe"), 1) << text;
  EXPECT_EQ(fs::status("pipe").type(), fs::file_type::fifo);
}

TEST_F(HostileFilesTest, TimeStepsBeyondTheFileSuffixAreRefused) {
  run({"nste 999", "nste 1000", "nste 2147483647"});
  EXPECT_EQ(core::GETNSTEPS(), 999);
  EXPECT_EQ(count(console(), "+++NUMBER OF TIMESTEPS MAY NOT EXCEED 999+++"), 2) << console();

  // A solution file's step count beyond the bound is refused, the model kept.
  run({"give", "unif 1 180", "retu", "save", "s", "steps.sol"});
  std::string bytes = readFile("steps.sol");
  ASSERT_GT(bytes.size(), 24u) << console();
  const std::int32_t many = 5000;
  std::memcpy(bytes.data() + 20, &many, sizeof many);  // after the length and two times
  writeFile("steps.sol", bytes);
  host().clearOutput();
  run({"read", "s", "steps.sol", "retu"});
  EXPECT_EQ(count(console(), "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"), 1) << console();
  EXPECT_EQ(core::GETNSTEPS(), 999);
}

TEST_F(HostileFilesTest, ANameLongerThanTheLineIsRefusedNotCut) {
  const std::string name(94, 'n');
  const std::string cut(80, 'n');
  // Typed, and in a command file.
  run({"save", "s", name, "R"});
  writeFile("cmds.txt", "save\ns\n" + name + "\nR\n");
  run({"swit cmds.txt"});
  EXPECT_FALSE(fs::exists(cut));
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(count(console(), "+++LINE REFUSED: TEXT RUNS TO COLUMN 94; A LINE HOLDS 80 COLUMNS+++"),
            2)
      << console();
  EXPECT_EQ(count(console(), "SOLUTION FILE HAS BEEN WRITTEN"), 0);

  // A name that ends at column 80 with blanks after it is taken whole.
  run({"save", "s", cut + "      "});
  EXPECT_TRUE(fs::exists(cut)) << console();
}

TEST_F(HostileFilesTest, CarriageReturnsEndCommandLines) {
  for (const std::string ends : {"\r", "\r\n"}) {
    SCOPED_TRACE(ends == "\r" ? "CR" : "CRLF");
    core::MODELSTATE.TIME = 0.0;
    writeFile("cmds.txt", "TIME 2.5" + ends + "NSTE 7" + ends);
    run({"swit cmds.txt"});
    EXPECT_EQ(core::MODELSTATE.TIME, 2.5) << console();
    EXPECT_EQ(core::GETNSTEPS(), 7) << console();
    core::SETNSTEPS(0);
  }
}

TEST_F(HostileFilesTest, ADensityFileWithAnAbsurdRealIsRefused) {
  run({"vden", "inpu", "1 1 1 1001", "2 3 1 1002", "5 1 2 1003", "save", "good.vd", "retu"});
  const std::string good = readFile("good.vd");
  ASSERT_GT(good.size(), 100u) << console();
  const core::VdData kept = core::VDDATA;
  ASSERT_EQ(kept.NVDPT, 3);

  // Offsets of the first real of each field in the record: the record's length, NVDPT, NVDLAY,
  // IVDFLAG (n), IVDPT (6 n), VDLINEAR, then the reals.
  const std::size_t n = 3;
  const std::size_t reals = 4 + 4 + 24 + 4 * n + 24 * n + 4;
  const std::size_t rhoref = reals, dens = rhoref + 48, x = dens + 16 * n, z = x + 16 * n;
  struct Case {
    const char* name;
    std::size_t offset;
    double value;
  };
  const Case cases[] = {
      {"absurd coordinate", x, 1e262},
      {"absurd elevation", z + 8, -1e100},
      {"absurd density", dens + 8, 1e262},
      {"reference density zero", rhoref, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = good;
    std::memcpy(bad.data() + c.offset, &c.value, sizeof c.value);
    writeFile("bad.vd", bad);
    host().clearOutput();
    run({"vden", "read", "bad.vd"});
    EXPECT_EQ(count(console(), "+++ ERROR IN READING FILE OF DENSITY DATA +++"), 1) << console();
    EXPECT_EQ(core::VDDATA.NVDPT, 3);
    EXPECT_EQ(std::memcmp(core::VDDATA.VDX, kept.VDX, sizeof kept.VDX), 0);
    EXPECT_EQ(std::memcmp(core::VDDATA.VDDENS, kept.VDDENS, sizeof kept.VDDENS), 0);
    EXPECT_EQ(std::memcmp(core::VDDATA.VDRHOREF, kept.VDRHOREF, sizeof kept.VDRHOREF), 0);
  }
  // The file as written reads.
  host().clearOutput();
  run({"vden", "read", "good.vd"});
  EXPECT_EQ(count(console(), "ERROR IN READING"), 0) << console();
}
