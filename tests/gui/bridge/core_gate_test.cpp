// The gate through which the GUI enters the core: what it allows in each state of the core, its
// depth put back on every way out, and a dialog drawn inside the core's line wait that leaves
// the core alone.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/PlotDialog.h"
#include "support/gui_fixture.h"
#include "support/headless_toolkit.h"

using namespace aem;

namespace {

struct Allowed {
  CoreState state = CoreState::Idle;
  bool commands = false, model = false, exchange = false, fromCore = false;
};

Allowed allowedNow() {
  const CoreGate& gate = coreGate();
  return {gate.State(), gate.Allows(GateUse::Commands), gate.Allows(GateUse::Model),
          gate.Allows(GateUse::Exchange), gate.Allows(GateUse::FromCore)};
}

}  // namespace

class CoreGateTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app().drawFrame = [] {};
    app().yieldFrame = [] {};
    app().stopEventSubLoop = [] {};
    startCore();
  }
  void TearDown() override {
    EXPECT_EQ(coreGate().Depth(), 0);
    EXPECT_EQ(coreGate().State(), CoreState::Idle);
    GuiTest::TearDown();
  }
};

// Commands only from Idle outside a frame render; Model at rest (Idle or at MAIN's read, also
// in a frame render); Exchange while none is open; FromCore always.
TEST_F(CoreGateTest, AllowsEachUseWhereTheCoreCanTakeIt) {
  struct Case {
    const char* where;
    Allowed expected;
    Allowed seen;
  };
  Case cases[] = {
      {"Idle", {CoreState::Idle, true, true, true, true}, {}},
      {"Idle, frame render", {CoreState::Idle, false, true, true, true}, {}},
      {"line read inside WELL", {CoreState::WaitingForLine, false, false, true, true}, {}},
      {"line read at MAIN", {CoreState::WaitingForLine, false, true, true, true}, {}},
      {"inside an exchange", {CoreState::Idle, true, true, false, true}, {}},
  };
  cases[0].seen = allowedNow();
  coreGate().SetFrameRender(true);
  cases[1].seen = allowedNow();
  coreGate().SetFrameRender(false);
  typeAndWait("well", [&] { cases[2].seen = allowedNow(); });
  typeAndWait("retu", [&] { cases[3].seen = allowedNow(); });
  ASSERT_TRUE(coreGate().Call(GateUse::Exchange, [&] { cases[4].seen = allowedNow(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(c.seen.state, c.expected.state);
    EXPECT_EQ(c.seen.commands, c.expected.commands);
    EXPECT_EQ(c.seen.model, c.expected.model);
    EXPECT_EQ(c.seen.exchange, c.expected.exchange);
    EXPECT_EQ(c.seen.fromCore, c.expected.fromCore);
  }
}

// Refused, a call does not run and an entry is an assertion failure; the console's requests
// made inside the core wait for Idle and run there, once.
TEST_F(CoreGateTest, RefusesTheCommandLoopInsideTheCore) {
  bool ran = false;
  bool called = true;
  bool entryFailed = false;
  int depthInside = -1;
  typeAndWait("well", [&] {
    depthInside = coreGate().Depth(GateUse::Commands);
    called = coreGate().Call(GateUse::Commands, [&] { ran = true; });
    try {
      CoreGate::Entry entry(coreGate(), GateUse::Commands);
    } catch (const std::runtime_error&) {
      entryFailed = true;
    }
    console_.RunCommand("title gated");
  });
  EXPECT_EQ(depthInside, 1);  // the typed line's operation
  EXPECT_FALSE(called);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(entryFailed);
  EXPECT_EQ(coreGate().Depth(), 0);
  // The queued command ran once the core was Idle again.
  int echoes = 0;
  for (const std::string& line : console_.Log())
    if (line.find("title gated") != std::string::npos) ++echoes;
  EXPECT_EQ(echoes, 1);
}

// A gated wrapper called where the gate does not admit its use is an assertion failure, before
// it reaches the core; where the gate admits it, it runs.
TEST_F(CoreGateTest, AWrapperCalledWhereTheGateRefusesFails) {
  const auto fails = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::runtime_error&) {
      return true;
    }
    return false;
  };
  struct Case {
    const char* what;
    const char* before;  // typed first, without a wait (nullptr: nothing)
    const char* line;    // typed; the call runs in its line read (nullptr: at Idle)
    std::function<void()> call;
    bool failure;
  };
  const Case cases[] = {
      {"Model wrapper inside WELL's line read", nullptr, "well", [] { CORElfgrnotset(); }, true},
      {"Exchange wrapper inside WELL's line read", nullptr, "well", [] { COREwlnumhead(); }, true},
      {"Exchange wrapper inside an exchange there", nullptr, "well",
       [] { coreGate().Call(GateUse::Exchange, [] { COREwlnumhead(); }); }, false},
      {"Model wrapper at MAIN's line read", "well", "retu", [] { CORElfgrnotset(); }, false},
      {"command-loop wrapper in a frame render", nullptr, nullptr,
       [] {
         coreGate().SetFrameRender(true);
         struct End {
           ~End() { coreGate().SetFrameRender(false); }
         } end;
         COREresumetrace();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool failed = !c.failure;
    if (c.before != nullptr) type(c.before);
    if (c.line == nullptr) {
      failed = fails(c.call);
    } else {
      typeAndWait(c.line, [&] { failed = fails(c.call); });
      if (std::string(c.line) == "well") type("retu");  // back at MAIN for the next case
    }
    EXPECT_EQ(failed, c.failure);
    EXPECT_EQ(coreGate().Depth(), 0);
  }
}

// Depth and state come back on every way out: a normal end, an exception from a body, and an
// exception out of the core's line read through the console's command loop.
TEST_F(CoreGateTest, DepthAndStateComeBackOnEveryWayOut) {
  CoreGate& gate = coreGate();
  EXPECT_THROW(gate.Call(GateUse::Exchange,
                         [&] {
                           EXPECT_EQ(gate.Depth(GateUse::Exchange), 1);
                           ASSERT_FALSE(gate.Allows(GateUse::Exchange));
                           throw std::runtime_error("inside");
                         }),
               std::runtime_error);
  EXPECT_EQ(gate.Depth(), 0);
  EXPECT_TRUE(gate.Allows(GateUse::Exchange));

  EXPECT_THROW(
      {
        CoreGate::Entry entry(gate, GateUse::Commands);
        CoreGate::CommandLoop loop(gate, LoopCall::Typed);
        EXPECT_EQ(gate.State(), CoreState::Running);
        CoreGate::LineWait wait(gate);
        EXPECT_EQ(gate.State(), CoreState::WaitingForLine);
        throw std::runtime_error("inside");
      },
      std::runtime_error);
  EXPECT_EQ(gate.State(), CoreState::Idle);
  EXPECT_EQ(gate.Depth(), 0);

  app().startEventSubLoop = [] { throw std::runtime_error("from the line read"); };
  console_.SubmitInput("well");
  EXPECT_THROW(console_.ProcessUserEntry(), std::runtime_error);
  app().startEventSubLoop = nullptr;
  EXPECT_EQ(gate.State(), CoreState::Idle);
  EXPECT_EQ(gate.Depth(), 0);
  EXPECT_TRUE(gate.Allows(GateUse::Commands));
}

// The core's own push request inside a push it caused is refused by the open exchange; the
// store is not busy afterwards.
TEST_F(CoreGateTest, AnExchangeDoesNotNest) {
  ArrayContainer_c store;
  app().store = &store;
  int pushes = -1;
  bool busyInside = false;
  ASSERT_TRUE(coreGate().Call(GateUse::Exchange, [&] {
    busyInside = store.IsBusy();
    testing::internal::CaptureStdout();
    store.ToORVIK();
    testing::internal::GetCapturedStdout();
    pushes = store.PushCount();
  }));
  app().store = nullptr;
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(pushes, 0);
  EXPECT_FALSE(store.IsBusy());
}

// The Plot Contours dialog drawn in frames inside the core's line read: its Apply, which runs the
// core's plot route, is disabled there and the core is not entered; at rest the same press
// reaches the core (its refusal without a grid shows).
TEST_F(CoreGateTest, DialogDrawnInsideTheLineReadLeavesTheCoreAlone) {
  HeadlessToolkit toolkit;
  PlotDialog plot;
  bool open = true;
  const auto draw = [&] { plot.Show(&open); };
  const char* const kRefusal = "Missing grid parameters for attempted plot.";
  const auto refusals = [&] {
    int n = 0;
    for (const UserMessageRecord& m : app().messages)
      if (m.text == kRefusal) ++n;
    return n;
  };
  COREgrclearminmax();  // no grid: a plot the core runs is refused with its message
  const int autoClear = CORElfplautoclear();

  bool pressed = false;
  int inside = -1;
  typeAndWait("well", [&] {
    pressed = pressToolkitItem("Plot Contours", "Apply", draw) &&
              pressToolkitItem("Plot Contours", "Auto-Clear Plot Contours", draw);
    inside = refusals();
  });
  ASSERT_TRUE(pressed);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(CORElfplautoclear(), autoClear);

  type("retu");
  ASSERT_EQ(coreGate().State(), CoreState::Idle);
  ASSERT_TRUE(pressToolkitItem("Plot Contours", "Apply", draw));
  EXPECT_EQ(refusals(), 1);
  ASSERT_TRUE(pressToolkitItem("Plot Contours", "Auto-Clear Plot Contours", draw));
  EXPECT_NE(CORElfplautoclear(), autoClear);
}

// The console's line read waits for the user only in a call of the user's lines (LoopCall Typed)
// outside a message wait; a command the GUI runs, TRACE's entry and exit and a project load come
// back without a wait.
TEST_F(CoreGateTest, OnlyTheUsersLinesWaitForALine) {
  const std::filesystem::path project = dir_ / "model.dat";
  writeFile(project, "well\nreturn\n");
  struct Case {
    const char* way;
    std::function<void()> run;
    int waits;
  };
  const Case cases[] = {
      {"typed line", [&] { type("well"); }, 1},
      {"typed line inside a message wait",
       [&] {
         coreGate().SetWaitsForUser(true);
         type("well");
         coreGate().SetWaitsForUser(false);
       },
       0},
      {"command the GUI runs", [&] { console_.RunCommand("well"); }, 0},
      {"TRACE entered and left", [&] {
         console_.EnterTrace();
         console_.ExitTrace();
       },
       0},
      {"project load", [&] { console_.LoadFileIntoORVIK(project.string()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    int waits = 0;
    LoopCall seen = LoopCall::Gui;
    app().startEventSubLoop = [&] {
      ++waits;
      seen = coreGate().Loop();
    };
    c.run();
    app().startEventSubLoop = nullptr;
    EXPECT_EQ(waits, c.waits);
    if (waits > 0) {
      EXPECT_EQ(seen, LoopCall::Typed);
    }
    EXPECT_EQ(coreGate().Loop(), LoopCall::Typed);  // outside a call
    EXPECT_FALSE(console_.Loading());
  }
}
