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
#include "core/arel/aquitard.h"
#include "core/arel/arel.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/output/gridfile.h"
#include "core/output/iomodule.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/warel/wastore.h"
#include "core/output/plotwin.h"
#include "core/warel/testhooks.h"
#include "core/warel/wmdata.h"
#include "core/vardens/vardens.h"
#include "support/core_fixture.h"
#include "solfile_fixture.h"

namespace {

// A given well, a head-specified well, line-sinks of the four kinds (slots 1 to 4), a resistance
// area element, a pond, density points, a crack, a doublet, a VAREL polygon, an aquitard with
// resistance and multi-resistance points, a leaky curvilinear string, a well area and a Bessel
// well; solved.
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "30 30 20 0.5", "RETU", "WELL", "HEAD", "-40 20 18 0.3", "RETU",
    "LINE", "GIVE", "-20 -80 20 -70 0.05", "HEAD", "-90 60 -60 90 15", "RESI",
    "60 -60 90 -40 2 17 4", "MRES", "60 60 90 40 2 3 17.5 17 4", "RETU",
    "AREL", "RESI", "200 0 210 0 210 10 200 10 100 15", "RETU",
    "GIVE", "POND", "-100 -100 30 0.001", "RETU", "RETU",
    "VDEN", "INPU", "0 0 5 1025", "30 0 5 1030", "10 50 15 1020", "RETU", "RETU",
    "POLY", "INPUT P", "300 300", "400 300", "400 400", "300 400", "RETU",
    "POLY", "INPUT Q", "-400 100", "-200 100", "-200 300", "-400 300", "RETU",
    "POLY", "INPUT B", "100 100", "140 100", "140 140", "100 140", "RETU",
    "DROO", "CRACK", "160 0 180 10 5 0.1 0.3", "RETU", "RETU",
    "DOUB", "ELEM", "500 -50", "600 -50", "RETU", "RETU",
    "VARE", "POLY P", "GIVE", "320 320 0.001", "380 380 0.002", "RETU",
    "ATAR", "POLY B", "MRES", "120 105", "5 10", "15 20", "RETU", "RRES", "110 110 100",
    "130 130 200", "RETU",
    "STRI", "INPU S", "TIP", "-200 -200", "-180 -200", "RETURN", "RETU",
    "CURE", "STRI S", "LEAKY", "BOUNDARY CONDITION", "1 20 1.5 0.5 0.3", "RETURN", "RETU",
    "WARE", "POLY Q", "WELL", "-300 200 100", "RESI 1", "BOUN 1", "RETU", "RETU", "RETU",
    "WARE", "MANU", "LAMB 100", "BOUN", "-250 -300", "-240 -300", "RETU", "RETU", "RETU"};
// The manual module refuses Bessel wells (two corners enclose no area): the well is stored past
// it (wmStoreWellForTest) so that the section keeps its fields; then the solve.

const core::cdouble kPoints[] = {{50, 50}, {-40.5, 20}, {-100, -100}, {300, -200}};

// Adds a numerical fingerprint of the solution to the file helpers: the heads at four fixed
// points, taken before the refused reads and again after each of them.
class SolBoundsTest : public SolFileTest {
 protected:
  // Evaluates the head of layer 1 at each point. The results are later compared exactly, without a
  // tolerance: an untouched model repeats the same doubles, so even a slight change that reaches
  // one of the points shows up.
  static std::vector<double> heads() {
    std::vector<double> h;
    for (const core::cdouble& z : kPoints) h.push_back(core::SPHEADD(1, z));
    return h;
  }
};

// The slot of the head-specified well of layer 1.
int headWell() { return core::WLDATA.LSTHEAD[1][1]; }

// The first point of the aquitard of a kind.
int aquitardPoint(int kind) {
  // The table counts from 1, which leaves 0 free to mean that no point of this kind exists. The
  // caller must rule that out before it uses the result as an index; the test below asserts it for
  // the resistance points.
  for (int k = 1; k <= core::ATDATA.NATPT; ++k)
    if (core::ATDATA.ATKIND[k] == kind) return k;
  return 0;
}

// The real part of a complex value, through its getter and setter.
template <class Get, class Set>
double swapReal(Get get, Set set, double v) {
  // The getter fills z by reference and the setter takes a whole complex number, so the imaginary
  // part is read first and handed back unchanged. Only the real part carries the extreme value.
  core::cdouble z;
  get(z);
  set(core::cdouble(v, z.imag()));
  // The old real part is returned, so a second call with that result undoes the first.
  return z.real();
}

}  // namespace

// Builds and solves one model holding the element kinds under test, proves that its own file is
// accepted, then runs the cases on it. In a case the extreme value sits in memory just long enough
// to be saved to bad.sol. All cases share the model, so each must leave it exactly as it found it.
TEST_F(SolBoundsTest, ValuesBeyondTheirTypedBoundsAreRefused) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  // The radius is given as a fraction of the window diagonal: with the corners at -200 and 200 it
  // is 0.001 times 565.7, about 0.57. The well must be stored before the SOLV below, which is the
  // first solve of this model, or it would have no solved strength to save.
  core::wmStoreWellForTest(-245.0, -290.0, 200.0f, core::PLWINDIST(0.001f));
  runMain({"SOLV"});
  // A refused input line would leave some element out, and a case could then alter a slot that the
  // model does not use.
  ASSERT_TRUE(host().errors.empty()) << console();
  // The cases address fixed slots, so these counts are preconditions. With fewer elements than
  // expected a case might change a place the file does not carry, and the read would succeed or
  // fail for the wrong reason.
  ASSERT_EQ(core::GVDATA.NPOND, 1);
  ASSERT_EQ(core::VDDATA.NVDPT, 3);
  ASSERT_EQ(core::DRDATA.NDR, 1);
  ASSERT_EQ(core::DBDATA.NDB, 1);
  ASSERT_EQ(core::MLDATA.NGIVEN, 2);
  ASSERT_GT(aquitardPoint(core::ATK_RRES), 0);
  // These are the two pairs typed under MRES, 5 10 and 15 20. Rows of the pool count from 1 and
  // columns from 0, with the resistance in column 0 and the head in column 1.
  ASSERT_EQ(core::ATDATA.ATMRUSED, 2);
  ASSERT_EQ(core::STRSTORE.NSTR, 1);
  // The curvilinear cases change the resistance and width of this one boundary condition.
  ASSERT_EQ(core::CUGETNBC(1), 1);
  ASSERT_EQ(core::WASETTINGS.NWAREL, 1);
  ASSERT_EQ(core::WMDATA.NWM, 1);
  // A case sets exactly one of single, wide and swap. The loop tries single, then swap, and takes
  // wide otherwise, so a case with none of them would call an empty function and throw.
  struct Case {
    const char* what;
    // The lambdas spell out their reference return type, because a deduced one would be a plain
    // value that cannot bind to float&.
    std::function<float&()> single;   // a single-precision field, or
    std::function<double&()> wide;    // a double-precision one
    double value;
    const char* named = nullptr;  // the field the refusal names, where it names one
    // or a value behind a getter and setter: stores v, answers the value it replaced
    std::function<double(double)> swap = {};
  };
  // The values for float fields stay below the float maximum of about 3.4e38, so the cast in the
  // loop keeps them finite; 1e99 appears only with double fields. Bounds are tried from both sides
  // where small values matter: the factor of the wells at 1e20 and 1e-20, the double-root radius
  // at 1e9 and 0. Cases without a name check the refusal but not its text.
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
      {"crack transmissivity", []() -> float& { return core::DRDATA.DRTRANS[1]; }, {}, 1e20,
       "DOUBLE ROOT TRANSMISSIVITY"},
      {"crack width", []() -> float& { return core::DRDATA.DRWIDTH[1]; }, {}, 1e12,
       "DOUBLE ROOT WIDTH"},
      {"double-root head just beyond its bound",
       []() -> float& { return core::DRDATA.DRHEAD[1]; }, {}, 1.0001e9, "DOUBLE ROOT HEAD"},
      {"double-root radius", []() -> float& { return core::DRDATA.DRRADIUS; }, {}, 1e9,
       "DOUBLE ROOT RADIUS"},
      {"double-root radius of zero", []() -> float& { return core::DRDATA.DRRADIUS; }, {}, 0.0,
       "DOUBLE ROOT RADIUS"},
      {"double-root pole radius", []() -> float& { return core::DRDATA.DRPOLERAD[1]; }, {}, 1e30,
       "DOUBLE ROOT POLE RADIUS"},
      {"double-root pole radius below zero",
       []() -> float& { return core::DRDATA.DRPOLERAD[1]; }, {}, -1.0, "DOUBLE ROOT POLE RADIUS"},
      {"doublet length", {}, []() -> double& { return core::DBDATA.DBLEN[1]; }, 1e30,
       "DOUBLET LENGTH"},
      {"VAREL given strength", {}, {}, 1e20, "VAREL GIVEN STRENGTH",
       [](double v) {
         // The old value has to be read before the store; otherwise the second call would write
         // the extreme value back and spoil the later cases.
         const double old = core::MLGETGIVENSTR(1);
         core::LFMLSETGIVENSTR(1, v);
         return old;
       }},
      {"VAREL polygon centre", {}, {}, 1e30, "VAREL POLYGON CENTRE",
       [](double v) {
         // The centre moves to 1e30 in x alone, so one bad coordinate must be enough for a
         // refusal.
         return swapReal([](core::cdouble& z) { core::MLGETZCONTCEN(z, 1); },
                         [](core::cdouble z) { core::LFMLSETZCONTCEN(1, z); }, v);
       }},
      {"aquitard resistance", {},
       []() -> double& { return core::ATDATA.ATRES[aquitardPoint(core::ATK_RRES)]; }, 1e20,
       "AQUITARD RESISTANCE"},
      {"aquitard table resistance below its reciprocal bound", {},
       []() -> double& { return core::ATDATA.ATMRPOOL[1][0]; }, 1e-20, "AQUITARD RESISTANCE"},
      {"aquitard table head", {}, []() -> double& { return core::ATDATA.ATMRPOOL[2][1]; },
       1e12, "AQUITARD HEAD"},
      {"string tip", {}, {}, 1e30, "TIP OF A STRING",
       [](double v) {
         return swapReal([](core::cdouble& z) { core::STRGETTIP(z, 1); },
                         [](core::cdouble z) { core::STRSETTIP(1, z); }, v);
       }},
      {"curvilinear resistance", {}, {}, 1e20, "STRING RESISTANCE",
       [](double v) {
         // Like the width below, this has its own getter and setter, so the case can change one
         // item of the boundary condition and leave the other as typed.
         const double old = core::CUGETBCRES(1, 1);
         core::CUPUTBCRES(1, 1, v);
         return old;
       }},
      {"curvilinear width", {}, {}, 1e12, "STRING HEAD OR WIDTH",
       [](double v) {
         const double old = core::CUGETBCWIDTH(1);
         core::CUPUTBCWIDTH(1, v);
         return old;
       }},
      {"discharge of a well area", {},
       []() -> double& { return core::WAELEMENTS.WAQWELL[1]; }, 1e20,
       "DISCHARGE OF A WELL AREA"},
      {"radius of a well area", {}, []() -> double& { return core::WAELEMENTS.WARWELL[1]; },
       1e-20, "RADIUS OF A WELL AREA"},
      {"discharge of a Bessel well", []() -> float& { return core::WMDATA.QWELL[1]; }, {}, 1e20,
       "DISCHARGE OF A BESSEL WELL"},
      {"radius of a Bessel well", []() -> float& { return core::WMDATA.RWELL[1]; }, {}, 1e20,
       "RADIUS OF A BESSEL WELL"},
      {"time past its bound", {}, []() -> double& { return core::MODELSTATE.TIME; }, 2e15,
       "TIME"},
      // Solved tables beyond what a solve leaves, each named by its section and field.
      {"solved discharge of a head well", []() -> float& { return core::WLDATA.QW[headWell()]; },
       {}, 3e38, "WELLS: SOLVED DISCHARGE"},
      {"solved line-sink strength", []() -> float& { return core::LSDATA.LSSIGMA[2]; }, {}, 1e31,
       "LINE-SINKS: SOLVED STRENGTH"},
      {"solved reference constant", {}, []() -> double& { return core::RFDATA.RFCONST[1]; }, 1e31,
       "REFERENCE: SOLVED CONSTANT"},
      {"solved area element strength",
       []() -> float& { return core::ARDATA.ARVAL[1][core::ARV_SIGMA]; }, {}, 1e31,
       "AREA ELEMENTS: SOLVED STRENGTH"},
      {"solved doublet strength", {}, []() -> double& { return core::DBARRAYS.DBA[1][1]; }, 1e31,
       "DOUBLETS: SOLVED STRENGTH"},
      {"solved Bessel well strength", {}, []() -> double& { return core::WMDATA.STRENGTH[1]; },
       -1e31, "BESSEL WELLS: SOLVED STRENGTH"},
      {"solved VAREL strength", {}, {}, 1e31, "VAREL: SOLVED STRENGTH",
       [](double v) {
         const double old = core::MLGETSTRENGTH(1);
         core::LFMLSETSTRENGTH(1, v);
         return old;
       }},
      {"solved string strength", {}, {}, 1e31, "STRINGS: SOLVED STRENGTH",
       [](double v) {
         const double old = core::CUGETSTRENGTH(1, 2);
         core::CUPUTSTRENGTH(1, 2, v);
         return old;
       }},
  };
  // The model's own file is taken: no field of it lies near its bound.
  save("good.sol");
  // This is the positive control: if the unchanged file were refused too, the refusals below would
  // prove nothing about the altered values.
  ASSERT_TRUE(read("good.sol")) << console();
  // The file is written again from the model as read. The reference bytes then describe a model
  // that has already been through the reader, which is the state the cases start from.
  save("good.sol");
  const std::string good = readFile("good.sol");
  // Taken after the accepted read, so the heads belong to the same state as the reference bytes.
  const std::vector<double> before = heads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.single) {
      float& field = c.single();
      // A copy is needed here, since field is a reference and changes with the next assignment.
      const float kept = field;
      field = static_cast<float>(c.value);
      save("bad.sol");
      // The value goes back before the read. The model is then intact in memory, and any
      // difference found afterwards must come from the refused read itself.
      field = kept;
    } else if (c.swap) {
      const double kept = c.swap(c.value);
      save("bad.sol");
      c.swap(kept);
    } else {
      double& field = c.wide();
      const double kept = field;
      field = c.value;
      save("bad.sol");
      field = kept;
    }
    // Clearing the output keeps a message of an earlier case from satisfying the search below.
    host().clearOutput();
    EXPECT_FALSE(read("bad.sol"));
    if (c.named) {
      // The leading plus signs anchor the name at its start: TIME matches +++TIME IN THE FILE
      // BEYOND, but not a longer field name that merely ends in TIME.
      EXPECT_NE(console().find(std::string("+++") + c.named + " IN THE FILE BEYOND"),
                std::string::npos)
          << console();
    }
    // Catches a read that had already replaced solved values before it met the bad one.
    EXPECT_EQ(heads(), before);
    save("after.sol");
    // The byte comparison covers saved fields that do not influence the four heads, such as a time
    // step. It also shows that the case has restored its own change, so the next one starts from
    // the same model.
    EXPECT_EQ(readFile("after.sol"), good);
  }
}
