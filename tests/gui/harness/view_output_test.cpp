// The program writes nothing of its own on the standard output while a model is typed and
// edited with a tool (the terminal's bell aside): the user's terminal is no debug log.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/WellTools.h"
#include "gui/harness/view_harness.h"

namespace {

// The standard output goes into a file until Stop.
class StdoutToFile {
 public:
  explicit StdoutToFile(const char* path) : path_(path) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutToFile() { Stop(); }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stdout);
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
    std::ifstream in(path_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
  int saved_ = -1;
};

}  // namespace

TEST_F(ViewHarness, NothingOfTheProgramsOwnOnTheStandardOutput) {
  aem::AddWellTool_c::s_showToolDialog = false;
  start();
  step(3);
  StdoutToFile capture("stdout.txt");
  typeLines({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "well",
             "head", "-300 0 15 0.3", "retu"});
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+WL"));
  clickAt({-150, 0});
  pressFirstOfLastRow("Head-Specified Well");
  view().InputToolkit()->DropCurrentTool();
  step(3);
  std::string out = capture.Stop();
  aem::AddWellTool_c::s_showToolDialog = true;
  EXPECT_EQ(aem::app().store->All(aem::ArrayContainer_c::kHeadWell).Count(), 2);
  EXPECT_GE(aem::app().store->PushCount(), 1);
  EXPECT_GE(aem::app().store->ImportCount(), 1);
  out.erase(std::remove(out.begin(), out.end(), '\a'), out.end());
  EXPECT_EQ(out, "");
}
