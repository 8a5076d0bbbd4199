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
#include "core/arel/arel.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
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

// A given well, a head-specified well, line-sinks of the four kinds (slots 1 to 4), a resistance
// area element, a pond and density points; solved.
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "30 30 20 0.5", "RETU", "WELL", "HEAD", "-40 20 18 0.3", "RETU",
    "LINE", "GIVE", "-20 -80 20 -70 0.05", "HEAD", "-90 60 -60 90 15", "RESI",
    "60 -60 90 -40 2 17 4", "MRES", "60 60 90 40 2 3 17.5 17 4", "RETU",
    "AREL", "RESI", "200 0 210 0 210 10 200 10 100 15", "RETU",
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
    const char* named = nullptr;  // the field the refusal names, where it names one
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
      {"given line-sink rate", []() -> float& { return core::LSDATA.LSSIGMA[1]; }, {}, 1e20,
       "GIVEN LINE-SINK RATE"},
      {"line-sink head", []() -> float& { return core::LSDATA.LSHEAD[2]; }, {}, 1e12,
       "LINE-SINK HEAD"},
      {"line-sink resistance", []() -> float& { return core::LSDATA.LSRES1[3]; }, {}, 1e20,
       "LINE-SINK RESISTANCE"},
      {"line-sink width", []() -> float& { return core::LSDATA.LSWIDTH[3]; }, {}, 1e12,
       "LINE-SINK WIDTH"},
      {"line-sink separating head", []() -> float& { return core::LSDATA.LSSEPHEAD[4]; }, {},
       1e12, "LINE-SINK SEPARATING HEAD"},
      {"line-sink length", []() -> float& { return core::LSDATA.LSLENGTH[4]; }, {}, 1e30,
       "LINE-SINK LENGTH"},
      {"factor of the wells", []() -> float& { return core::WLDATA.QFACTOR; }, {}, 1e20,
       "FACTOR OF THE WELLS"},
      {"factor of the wells below its reciprocal bound",
       []() -> float& { return core::WLDATA.QFACTOR; }, {}, 1e-20, "FACTOR OF THE WELLS"},
      {"area element resistance",
       []() -> float& { return core::ARDATA.ARVAL[1][core::ARV_RES1]; }, {}, 1e20,
       "AREA ELEMENT RESISTANCE"},
      {"area element head", []() -> float& { return core::ARDATA.ARVAL[1][core::ARV_HEAD1]; },
       {}, 1e12, "AREA ELEMENT HEAD"},
      {"discharge of a given well", []() -> float& { return core::WLDATA.QW[1]; }, {}, 1e20,
       "DISCHARGE OF A WELL"},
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
    if (c.named) {
      EXPECT_NE(console().find(std::string("+++") + c.named + " IN THE FILE BEYOND"),
                std::string::npos)
          << console();
    }
    EXPECT_EQ(heads(), before);
    save("after.sol");
    EXPECT_EQ(readFile("after.sol"), good);
  }
}
