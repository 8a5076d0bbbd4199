// A solution file may not bring in a value that typed input refuses for its field, though the
// value lies within the reader's range: each case puts one such value into the model's tables,
// saves the file, puts the value back and reads the file. The read is refused, and the heads and
// the saved model stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/output/gridfile.h"
#include "core/output/iomodule.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"
#include "support/core_fixture.h"
#include "solfile_fixture.h"

namespace {

// A given well, a head-specified well, a pond and density points; solved.
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "30 30 20 0.5", "RETU", "WELL", "HEAD", "-40 20 18 0.3", "RETU",
    "GIVE", "POND", "-100 -100 30 0.001", "RETU", "RETU",
    "VDEN", "INPU", "0 0 5 1025", "30 0 5 1030", "10 50 15 1020", "RETU", "RETU",
    "SOLV"};

const core::cdouble kPoints[] = {{50, 50}, {-40.5, 20}, {-100, -100}, {300, -200}};

class SolBoundsTest : public SolFileTest {
 protected:
  static std::vector<double> heads() {
    std::vector<double> h;
    for (const core::cdouble& z : kPoints) h.push_back(core::SPHEADD(1, z));
    return h;
  }
};

// The slot of the head-specified well of layer 1.
int headWell() { return core::WLDATA.LSTHEAD[1][1]; }

}  // namespace

TEST_F(SolBoundsTest, ValuesBeyondTheirTypedBoundsAreRefused) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  ASSERT_TRUE(host().errors.empty()) << console();
  ASSERT_EQ(core::GVDATA.NPOND, 1);
  ASSERT_EQ(core::VDDATA.NVDPT, 3);
  struct Case {
    const char* what;
    std::function<float&()> single;   // a single-precision field, or
    std::function<double&()> wide;    // a double-precision one
    double value;
  };
  const Case cases[] = {
      {"well radius below 1 mm", []() -> float& { return core::WLDATA.RW[1]; }, {}, 1e-20},
      {"head of a head-specified well", []() -> float& { return core::WLDATA.HW[headWell()]; }, {},
       1e12},
      {"pond radius", []() -> float& { return core::GVDATA.PONDR[1]; }, {}, 1e-38},
      {"pond rate", []() -> float& { return core::GVDATA.PONDN[1]; }, {}, 1e20},
      {"reference head", []() -> float& { return core::RFDATA.RFHEAD[1]; }, {}, 1e12},
      {"model time", {}, []() -> double& { return core::MODELSTATE.TIME; }, 1e99},
      {"time step", {}, []() -> double& { return core::MODELSTATE.TSTEP; }, 1e99},
      {"layer base", {}, []() -> double& { return core::AQDATA.BLAYER[1]; }, 1e12},
      {"density point elevation", {}, []() -> double& { return core::VDDATA.VDZ[1]; }, 1e12},
      {"density", {}, []() -> double& { return core::VDDATA.VDDENS[2]; }, 1e7},
      {"density scale", {}, []() -> double& { return core::VDDATA.VDHSCALE[1]; }, 1e38},
      {"density fit coefficient", {}, []() -> double& { return core::VDDATA.VDCOEF[1]; }, 1e30},
  };
  save("good.sol");
  const std::string good = readFile("good.sol");
  const std::vector<double> before = heads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.single) {
      float& field = c.single();
      const float kept = field;
      field = static_cast<float>(c.value);
      save("bad.sol");
      field = kept;
    } else {
      double& field = c.wide();
      const double kept = field;
      field = c.value;
      save("bad.sol");
      field = kept;
    }
    host().clearOutput();
    EXPECT_FALSE(read("bad.sol"));
    EXPECT_EQ(heads(), before);
    save("after.sol");
    EXPECT_EQ(readFile("after.sol"), good);
  }
}
