// The map and the panels at the default window size and at the display scales the settings
// allow: the world window is shown whole where no docked panel covers it (a well typed at the
// default view's edge is seen), a project saved and opened again shows the same view, no text
// of a panel or dialog is cut, and no two docked panels overlap.
#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/store/ArrayContainer.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/WellTools.h"
#include "support/canvas_access.h"
#include "support/view_access.h"
#include "tests/gui/harness/view_harness.h"

namespace {

namespace fs = std::filesystem;
using Access = aem::OrvikViewTestAccess;

const char* const kDocked[] = {"Input", "Result", "Layer", "Shortcuts", "Command Console"};

class FitHarness : public ViewHarness {
 protected:
  void SetUp() override {
    ViewHarness::SetUp();
    aem::AddWellTool_c::s_showToolDialog = false;  // the +WL panel would open with the tool
  }
  void TearDown() override {
    aem::AddWellTool_c::s_showToolDialog = true;
    ViewHarness::TearDown();
  }
  // The world point lies on the display below the menu bar, under no docked panel.
  void expectSeen(float x, float y) {
    const ImVec2 p = canvasPoint(x, y);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    SCOPED_TRACE(::testing::Message() << "world point " << x << ", " << y << " at " << p.x
                                      << ", " << p.y);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, display.x);
    EXPECT_GE(p.y, ImGui::GetFrameHeight());
    EXPECT_LE(p.y, display.y);
    for (const char* name : kDocked) {
      if (const auto r = windowRect(name)) {
        EXPECT_FALSE(r->Contains(p)) << "under " << name;
      }
    }
  }
  // The corners and the centre of the world window.
  void expectWindowSeen(float x1, float y1, float x2, float y2) {
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}, {(x1 + x2) / 2, (y1 + y2) / 2}})
      expectSeen(x, y);
  }
  std::vector<float> canvasWindow() {
    float w[4];
    aem::app().graphics->Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
    return {w[0], w[1], w[2], w[3]};
  }
  void save(const std::string& file) {
    atNextUpdate([this, file] {
      Access::pendingPath(view()) = fs::absolute(file);
      Access::pendingFileAction(view()) = aem::FileAction::Save;
    });
    ASSERT_TRUE(stepUntil([&] { return fs::exists(file); }, 120)) << file;
    step(3);
  }
  void open(const std::string& file) {
    const int loads = aem::app().store->ImportCount();
    atNextUpdate([this, file] {
      Access::pendingPath(view()) = fs::absolute(file);
      Access::pendingFileAction(view()) = aem::FileAction::Open;
    });
    ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
    step(5);
  }
};

// The numbers of the project file's "window" line.
std::vector<double> windowLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("window ", 0) == 0) {
      std::istringstream s(line.substr(7));
      std::vector<double> v;
      for (double d; s >> d;) v.push_back(d);
      return v;
    }
  return {};
}

// Glyphs of the window (and its child windows) that the last frame drew cut: a glyph's quad
// that shows only a part of the glyph's image (text clipped to its item), or one that passes
// the window's clip rectangle (text wider than the window). One line per glyph, with the
// draw list's owner and the point.
std::vector<std::string> cutGlyphs(const std::string& window) {
  std::vector<std::string> cut;
  const ImDrawData* data = ImGui::GetDrawData();
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (data == nullptr || atlas == nullptr || atlas->TexWidth <= 0) return {"no draw data"};
  // The atlas texel of each glyph's image, for the glyph of a quad's texture point.
  const int tw = atlas->TexWidth, th = atlas->TexHeight;
  std::vector<const ImFontGlyph*> texel(static_cast<std::size_t>(tw) * th, nullptr);
  for (const ImFont* font : atlas->Fonts)
    for (const ImFontGlyph& g : font->Glyphs) {
      if (!g.Visible) continue;
      for (int y = static_cast<int>(std::lround(g.V0 * th)); y < std::lround(g.V1 * th); ++y)
        for (int x = static_cast<int>(std::lround(g.U0 * tw)); x < std::lround(g.U1 * tw); ++x)
          texel[static_cast<std::size_t>(y) * tw + x] = &g;
    }
  const auto near = [](float a, float b, float step) { return std::fabs(a - b) < 0.25f * step; };
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    const std::string owner = list->_OwnerName != nullptr ? list->_OwnerName : "";
    if (owner != window && owner.rfind(window + "/", 0) != 0) continue;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback != nullptr) continue;
      for (unsigned int t = 0; t + 2 < cmd.ElemCount; t += 3) {
        const ImDrawVert* v[3];
        for (int k = 0; k < 3; ++k)
          v[k] = &list->VtxBuffer[static_cast<int>(cmd.VtxOffset) +
                                  list->IdxBuffer[static_cast<int>(cmd.IdxOffset + t) + k]];
        const ImVec2 uv((v[0]->uv.x + v[1]->uv.x + v[2]->uv.x) / 3.0f,
                        (v[0]->uv.y + v[1]->uv.y + v[2]->uv.y) / 3.0f);
        const int x = static_cast<int>(uv.x * tw), y = static_cast<int>(uv.y * th);
        if (x < 0 || y < 0 || x >= tw || y >= th) continue;
        const ImFontGlyph* g = texel[static_cast<std::size_t>(y) * tw + x];
        if (g == nullptr) continue;
        for (const ImDrawVert* p : v) {
          const bool whole = (near(p->uv.x, g->U0, 1.0f / tw) || near(p->uv.x, g->U1, 1.0f / tw)) &&
                             (near(p->uv.y, g->V0, 1.0f / th) || near(p->uv.y, g->V1, 1.0f / th));
          const bool inside = p->pos.x >= cmd.ClipRect.x - 0.5f && p->pos.x <= cmd.ClipRect.z + 0.5f &&
                              p->pos.y >= cmd.ClipRect.y - 0.5f && p->pos.y <= cmd.ClipRect.w + 0.5f;
          if (whole && inside) continue;
          std::ostringstream s;
          s << owner << ": '" << static_cast<char>(g->Codepoint) << "' at " << p->pos.x << ", "
            << p->pos.y << (whole ? " beyond the window" : " cut");
          cut.push_back(s.str());
          break;
        }
      }
    }
  }
  return cut;
}

std::string joined(const std::vector<std::string>& lines, std::size_t most = 8) {
  std::string s;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) s += "\n  " + lines[i];
  if (lines.size() > most) s += "\n  ... " + std::to_string(lines.size() - most) + " more";
  return s;
}

const glm::u8vec4 kGrey(150, 150, 150, 255);

}  // namespace

// A fresh program at the default size, the default view: a well typed at (200, -100), on the
// edge of the default window, is drawn where no panel covers it; so are the corners and the
// centre of other windows the core is given, also with the console switched off.
TEST_F(FitHarness, TheWorldWindowIsShownWhereNoPanelCoversIt) {
  start();
  step(4);
  const auto [w, h] = renderer().getWindowSize();
  ASSERT_EQ(w, 1130);
  ASSERT_EQ(h, 625);
  typeLines({"well", "give", "200 -100 1 0.1", "retu"});
  step(3);
  ASSERT_EQ(aem::app().store->All(aem::ArrayContainer_c::kGivenWell).Count(), 1);
  expectWindowSeen(-200, -200, 200, 200);
  expectSeen(200, -100);
  const Frame f = screenshot("well-at-the-edge");
  const auto [px, py] = at({200, -100});
  int drawn = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (!nearColour(f.at(px + dx, f.height - 1 - (py + dy)), kGrey, 20)) ++drawn;
  EXPECT_GT(drawn, 0) << "nothing drawn at the well's place";

  struct Case {
    const char* command;
    float x1, y1, x2, y2;
  };
  for (const Case& c : {Case{"window 0 -100 1000 400", 0, -100, 1000, 400},
                        Case{"window -5000 -10 5000 10", -5000, -10, 5000, 10},
                        Case{"window -10 -5000 10 5000", -10, -5000, 10, 5000}}) {
    SCOPED_TRACE(c.command);
    typeLines({c.command});
    step(2);
    expectWindowSeen(c.x1, c.y1, c.x2, c.y2);
  }
  // The console hidden, the map keeps its place and scale and the window last given stays
  // whole in the larger area; the world window is still the one given. Shown again, the view
  // is as before.
  typeLines({"window -200 -200 200 200"});
  step(2);
  const ImVec2 before = canvasPoint(0, 0);
  const std::vector<float> given = canvasWindow();
  Access::showConsole(view()) = false;
  step(3);
  ASSERT_FALSE(windowRect("Command Console").has_value());
  expectWindowSeen(-200, -200, 200, 200);
  EXPECT_NEAR(canvasPoint(0, 0).x, before.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, before.y, 0.5f);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(canvasWindow()[k], given[k], 1e-3f) << k;
  Access::showConsole(view()) = true;
  step(3);
  EXPECT_NEAR(canvasPoint(0, 0).x, before.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, before.y, 0.5f);
  // After the user moved the view, hiding the console keeps the camera where it is and widens
  // the world window to the larger area.
  view().ZoomSteps(-2);
  step(2);
  const ImVec2 placed = canvasPoint(50, 50);
  const std::vector<float> narrow = canvasWindow();
  Access::showConsole(view()) = false;
  step(3);
  EXPECT_NEAR(canvasPoint(50, 50).x, placed.x, 0.5f);
  EXPECT_NEAR(canvasPoint(50, 50).y, placed.y, 0.5f);
  const std::vector<float> wide = canvasWindow();
  EXPECT_GT(wide[2] - wide[0], narrow[2] - narrow[0] + 50.0f);
  Access::showConsole(view()) = true;
  step(3);
}

// F5 hides the console at once, without further input, and the map stays where it was; so it
// does when the console is shown again.
TEST_F(FitHarness, TheConsoleShownOrHiddenByAQuickKeyLeavesTheMapInPlace) {
  start();
  step(4);
  const ImVec2 shown = canvasPoint(0, 0);
  renderer().SetMinimalRendering(true);
  step(20);
  // F5 pressed and released within one frame, as a quick key press comes.
  const auto pressF5 = [&] {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event key{};
      key.type = type;
      key.key.windowID = SDL_GetWindowID(renderer().getSDLWindow());
      key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      key.key.keysym.sym = SDLK_F5;
      key.key.keysym.scancode = SDL_SCANCODE_F5;
      SDL_PushEvent(&key);
    }
  };
  pressF5();
  step(20);
  ASSERT_FALSE(windowRect("Command Console").has_value());
  EXPECT_NEAR(canvasPoint(0, 0).x, shown.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, shown.y, 0.5f);
  pressF5();
  step(20);
  ASSERT_TRUE(windowRect("Command Console").has_value());
  EXPECT_NEAR(canvasPoint(0, 0).x, shown.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, shown.y, 0.5f);
  renderer().SetMinimalRendering(false);
}

// Zooms (the zoom tool's steps, the wheel) keep the map area's centre, where the fit put the
// window's centre, in its place.
TEST_F(FitHarness, ZoomsKeepTheWindowsCentreInPlace) {
  start();
  step(4);
  const ImVec2 centre = canvasPoint(0, 0);
  const ImVec2 edge = canvasPoint(100, 0);
  view().ZoomSteps(-5);  // 0.7 of the half height
  step(2);
  EXPECT_NEAR(canvasPoint(0, 0).x, centre.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, centre.y, 0.5f);
  EXPECT_NEAR(canvasPoint(100, 0).x - centre.x, (edge.x - centre.x) / 0.7f, 0.5f);
  // The wheel over the map, out by five notches.
  play(EventScript().move(static_cast<int>(centre.x) - 40, static_cast<int>(centre.y) + 30));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(renderer().getSDLWindow());
  wheel.wheel.y = 5;
  SDL_PushEvent(&wheel);
  step(3);
  EXPECT_NEAR(canvasPoint(100, 0).x - centre.x, (edge.x - centre.x) / 0.7f / 1.3f, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).x, centre.x, 0.5f);
  EXPECT_NEAR(canvasPoint(0, 0).y, centre.y, 0.5f);
}

// Saved and opened again, in the same run and in a new one, a project shows the view it was
// saved with, and saving it again writes the same window.
TEST_F(FitHarness, AProjectSavedAndOpenedAgainKeepsItsView) {
  start();
  step(4);
  typeLines({"aqui", "perm 10", "thic 10", "base 0", "retu", "window -1000 -500 3000 2500",
             "well", "give", "2500 2000 1 0.1", "retu"});
  step(3);
  const std::vector<float> typed = canvasWindow();
  const ImVec2 well = canvasPoint(2500, 2000);
  save("first.dat");
  const std::vector<double> first = windowLine("first.dat");
  ASSERT_EQ(first.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(first[k], typed[k], 1e-4 * (typed[2] - typed[0]));

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the same run" : "a new run");
    if (run == 1) {
      restart();
      step(4);
    } else {
      typeLines({"window -50 -50 50 50"});  // another view first
      chooseWhenShown("Open Project", 0);     // the model replaced
    }
    open("first.dat");
    const std::vector<float> opened = canvasWindow();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(opened[k], typed[k], 1e-4 * (typed[2] - typed[0]));
    const ImVec2 again = canvasPoint(2500, 2000);
    EXPECT_NEAR(again.x, well.x, 0.5f);
    EXPECT_NEAR(again.y, well.y, 0.5f);
    const std::string name = run == 0 ? "second.dat" : "third.dat";
    save(name);
    const std::vector<double> saved = windowLine(name);
    ASSERT_EQ(saved.size(), 4u);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(saved[k], first[k], 1e-4 * (first[2] - first[0])) << name << " " << k;
  }
}

// A section plotted after a window typed for it, then left: while it is shown the section's
// window fills the map area and a project saved then keeps the plan's window; once left, the
// canvas shows the plan as before and the project file's window is the plan's again.
TEST_F(FitHarness, ASectionLeftBringsBackThePlanAndItsSavedWindow) {
  start();
  step(4);
  typeLines({"aqui", "perm 10", "thic 20", "base 0", "retu", "refe", "1000 0 20", "retu", "well",
             "give", "300 100 20 0.5", "retu", "window -500 -400 900 600", "solv"});
  step(3);
  ASSERT_NE(aem::CORElfsolvecheck(false), 0);
  const std::vector<float> plan = canvasWindow();
  const float tolerance = 1e-4f * (plan[2] - plan[0]);
  const ImVec2 well = canvasPoint(300, 100);
  save("before.dat");
  const std::vector<double> before = windowLine("before.dat");
  ASSERT_EQ(before.size(), 4u);

  typeLines({"sec", "sect -150 100 700 100", "wind 0 0 850 25", "plot"});
  step(3);
  ASSERT_TRUE(aem::app().console->SectionMode());
  // The section's window (0 to the line's length, the values along it) seen whole and filling
  // the map area across its width or its height.
  float section[4];
  aem::COREplgetwin(section[0], section[1], section[2], section[3]);
  EXPECT_NEAR(section[0], 0.0f, 1e-3f);
  EXPECT_NEAR(section[2], 850.0f, 1e-2f);
  expectWindowSeen(section[0], section[1], section[2], section[3]);
  float area[4];
  view().MapArea(section[2] - section[0], section[3] - section[1], area);
  const ImVec2 low = canvasPoint(section[0], section[1]);
  const ImVec2 high = canvasPoint(section[2], section[3]);
  const float across = (high.x - low.x) / (area[2] - area[0]);
  const float up = (low.y - high.y) / (area[3] - area[1]);
  EXPECT_GT(std::max(across, up), 0.8f) << across << " " << up;
  screenshot("section-shown");
  save("during.dat");
  const std::vector<double> during = windowLine("during.dat");
  ASSERT_EQ(during.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(during[k], before[k], tolerance) << "during " << k;

  typeLines({"retu"});
  step(3);
  ASSERT_FALSE(aem::app().console->SectionMode());
  const std::vector<float> back = canvasWindow();
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], plan[k], tolerance) << "canvas " << k;
  EXPECT_NEAR(canvasPoint(300, 100).x, well.x, 0.5f);
  EXPECT_NEAR(canvasPoint(300, 100).y, well.y, 0.5f);
  screenshot("section-left");
  save("after.dat");
  const std::vector<double> after = windowLine("after.dat");
  ASSERT_EQ(after.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(after[k], before[k], tolerance) << "after " << k;
}

// The grid covers all of the map the user sees: after the Grid with the console shown, the
// contours reach a lake (a ring of head line-sinks) drawn above the console, right of the map
// area where the view is fitted. The core's window covers the whole canvas, yet the windows the
// core applies again (the grid read back from the grid store, the section module left) and the
// grid itself leave the view where it is.
TEST_F(FitHarness, TheGridCoversAllTheMapTheUserSees) {
  start();
  step(4);
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console.has_value());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  float area[4];
  view().MapArea(400, 400, area);
  const float top = ImGui::GetFrameHeight();
  ASSERT_GT(display.x - area[2], 60.0f) << "no map right of the map area";
  ASSERT_GT(console->Min.y - top, 60.0f) << "no map above the console";
  // Display points to world units through two canvas points.
  const ImVec2 o = canvasPoint(0, 0), u = canvasPoint(100, 100);
  const auto world = [&](float px, float py) {
    return std::pair{100.0f * (px - o.x) / (u.x - o.x), 100.0f * (py - o.y) / (u.y - o.y)};
  };
  // The lake: a square in the middle of the strip right of the map area, above the console.
  const float half = 0.3f * std::min(display.x - area[2], console->Min.y - top);
  const float cx = 0.5f * (area[2] + display.x), cy = 0.5f * (top + console->Min.y);
  const auto [x1, y1] = world(cx - half, cy + half);
  const auto [x2, y2] = world(cx + half, cy - half);
  std::vector<std::string> lines = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe",
                                    "1000 0 20", "retu", "give", "unif 1 0", "retu", "line",
                                    "head"};
  const float ring[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  for (int k = 0; k < 4; ++k) {
    std::ostringstream line;
    line << ring[k][0] << " " << ring[k][1] << " " << ring[k + 1][0] << " " << ring[k + 1][1]
         << " 17";
    lines.push_back(line.str());
  }
  for (const char* l : {"retu", "solv"}) lines.push_back(l);
  typeLines(lines);
  step(3);
  ASSERT_NE(aem::CORElfsolvecheck(false), 0);
  const ImVec2 origin = canvasPoint(0, 0), lake = canvasPoint(x2, y2);

  atNextUpdate([] {
    aem::GridDialog::SetSize(40);
    aem::GridDialog::CreateGrid();
  });
  ASSERT_TRUE(stepUntil([] { return aem::CORElfgrnotset() == 0 &&
                                    !aem::app().console->InsideCore(); }, 300));
  bool plotted = false;
  atNextUpdate([&] { plotted = Access::plotDialog(view())->PlotAndReport(); });
  step(3);
  ASSERT_TRUE(plotted);
  ASSERT_TRUE(windowRect("Command Console").has_value());
  // The core's window, and so the grid, holds the lake.
  float w[4];
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  EXPECT_LE(w[0], std::min(x1, x2));
  EXPECT_LE(w[1], std::min(y1, y2));
  EXPECT_GE(w[2], std::max(x1, x2));
  EXPECT_GE(w[3], std::max(y1, y2));
  float covered[4];
  aem::app().graphics->Canvas().GetCoveredWindow(covered[0], covered[1], covered[2], covered[3]);
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(w[k], covered[k], 1e-4f * (w[2] - w[0])) << "the core holds what it was handed";
  // Contour lines run above the console, right of the map area, and through the lake.
  const auto& plots = aem::app().graphics->ContourPlots();
  ASSERT_FALSE(plots.empty());
  int beside = 0, inLake = 0;
  for (const glm::vec3& v : verticesOf(*plots.back())) {
    const ImVec2 p = canvasPoint(v.x, v.y);
    if (p.x > area[2] + 2.0f && p.y > top && p.y < console->Min.y) ++beside;
    if (std::fabs(p.x - cx) < half && std::fabs(p.y - cy) < half) ++inLake;
  }
  EXPECT_GT(beside, 0);
  EXPECT_GT(inLake, 0);
  screenshot("grid-beside-the-map-area");

  // Nothing of this moved the view, nor does a window the core applies again.
  const auto expectUnmoved = [&](const char* what) {
    EXPECT_NEAR(canvasPoint(0, 0).x, origin.x, 0.5f) << what;
    EXPECT_NEAR(canvasPoint(0, 0).y, origin.y, 0.5f) << what;
    EXPECT_NEAR(canvasPoint(x2, y2).x, lake.x, 0.5f) << what;
    EXPECT_NEAR(canvasPoint(x2, y2).y, lake.y, 0.5f) << what;
  };
  expectUnmoved("the grid");
  const std::string file = aem::GridDialog::Current().m_fileIdentifier;
  ASSERT_FALSE(file.empty());
  atNextUpdate([] { aem::GridDialog::ChooseType(aem::GridType::Potential); });
  step(3);
  atNextUpdate([] { aem::GridDialog::ChooseType(aem::GridType::Head); });
  step(3);
  EXPECT_EQ(aem::GridDialog::Current().m_fileIdentifier, file);
  EXPECT_EQ(aem::CORElfgrnotset(), 0) << "the head grid read back";
  expectUnmoved("the grid read back");
  typeLines({"sec", "retu"});
  step(3);
  expectUnmoved("the section module left");
}

// At display scales of a table over the settings' range, at the default window size (scale 3 in
// a window grown with it; at 4 the toolkit alone is taller than the largest window here): the panels and the dialogs show their
// texts whole, and the docked panels do not overlap, in Input and in Results mode.
TEST_F(FitHarness, TextsFitTheirItemsAndDockedPanelsStayApartAtEveryScale) {
  struct Case {
    float scale;
    int width, height;
  };
  const Case cases[] = {{0.5f, 1130, 625}, {1.0f, 1130, 625}, {1.25f, 1130, 625},
                        {1.5f, 1130, 625}, {2.0f, 1130, 625}, {3.0f, 1280, 1000}};
  const auto expectWhole = [&](const char* name) {
    ASSERT_TRUE(windowRect(name).has_value()) << name << " is not shown";
    const std::vector<std::string> cut = cutGlyphs(name);
    EXPECT_TRUE(cut.empty()) << cut.size() << " glyphs cut in " << name << joined(cut);
  };
  const auto expectApart = [&]() {
    for (std::size_t i = 0; i < std::size(kDocked); ++i)
      for (std::size_t j = i + 1; j < std::size(kDocked); ++j) {
        const auto a = windowRect(kDocked[i]), b = windowRect(kDocked[j]);
        if (a && b) {
          EXPECT_FALSE(a->Overlaps(*b)) << kDocked[i] << " covers " << kDocked[j];
        }
      }
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "display scale " << c.scale);
    const std::string settings = "{\"display scale\": " + std::to_string(c.scale) +
                                 ", \"initial app size\": {\"width\": " +
                                 std::to_string(c.width) + ", \"height\": " +
                                 std::to_string(c.height) + "}}";
    if (first)
      start(settings);
    else
      restart(settings);
    first = false;
    step(6);
    // Input mode: the docked panels; the tool panels one at a time; properties dialogs.
    for (const char* name : {"Input", "Layer", "Shortcuts"}) expectWhole(name);
    expectApart();
    for (const auto& [label, panel] : std::vector<std::pair<const char*, const char*>>{
             {"+VA", "Add VARELs"}, {"+AT", "Add Aquitard Elements"}}) {
      atNextUpdate([label] { aem::app().toolkit->SelectToolByLabel(label); });
      step(4);
      expectWhole(panel);
    }
    atNextUpdate([] { aem::app().toolkit->DropCurrentTool(); });
    step(2);
    for (const auto& [label, popup, where] :
         std::vector<std::tuple<const char*, const char*, std::complex<double>>>{
             {"+AQ", "Global Aquifer Properties", {-50, 50}},
             {"+RF", "Reference Point", {-50, -50}}}) {
      atNextUpdate([label] { aem::app().toolkit->SelectToolByLabel(label); });
      step(2);
      clickAt(where);
      ASSERT_TRUE(stepUntil([&] { return popupOpen(popup); }, 60)) << popup;
      step(4);
      expectWhole(popup);
      pressFirstOfLastRow(popup);  // OK: the reference point needs the aquifer
      ASSERT_NE(aem::app().store->GetInfAquifer(1), nullptr);
      atNextUpdate([] { aem::app().toolkit->DropCurrentTool(); });
      step(2);
    }
    atNextUpdate([] { aem::OpenPolyAquiferSettings(); });
    ASSERT_TRUE(stepUntil([&] { return popupOpen("Aquifer Inhomogeneity Settings"); }, 60));
    step(3);
    expectWhole("Aquifer Inhomogeneity Settings");
    play(EventScript().key(SDLK_ESCAPE));
    stepUntil([&] { return !popupOpen("Aquifer Inhomogeneity Settings"); }, 60);
    // Results mode with its dialogs; the grid size at its longest.
    atNextUpdate([this] { view().SwitchToResultsMode(); });
    step(3);
    ASSERT_TRUE(view().IsResultsMode());
    atNextUpdate([this] {
      aem::GridDialog::SetSize(aem::GridDialog::kMaxSize);
      aem::PlotData& plot = Access::plotDialog(view())->Current();
      plot.m_levelOption = 1;  // every row of given levels
      plot.m_incrementGiven = plot.m_endGiven = true;
      plot.m_start = plot.m_end = -99999.99f;
    });
    step(1);
    Access::showSolveDialog(view()) = true;
    Access::showGridDialog(view()) = true;
    Access::showPlotDialog(view()) = true;
    step(2);
    step(4);
    for (const char* name : {"Result", "Layer", "Shortcuts", "Solve Equations",
                             "Grid Size and Type", "Plot Contours"})
      expectWhole(name);
    expectApart();
    screenshot("scale-" + std::to_string(c.scale));
  }
}

// A project opened in a fresh program and again over its model with Replace, its window line
// with "fitwindow" after it or alone: the core then holds all the canvas shows, so a grid
// covers the whole visible canvas.
TEST_F(FitHarness, AGridAfterAnOpenCoversTheVisibleCanvas) {
  const std::string model = "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\n"
                            "well\ngive\n0 0 20 0.5\nretu\nwindow -200 -254 200 254\n";
  for (const bool fit : {true, false}) {
    SCOPED_TRACE(fit ? "with fitwindow" : "window line alone");
    if (fit)
      start();
    else
      restart();
    step(4);
    std::ofstream("tall.dat") << model + (fit ? "fitwindow\n" : "");
    for (const bool again : {false, true}) {
      SCOPED_TRACE(again ? "replaced" : "fresh");
      if (again) chooseWhenShown("Open Project", 0);
      open("tall.dat");
      EXPECT_LT(canvasWindow()[0], -200.0f) << "the map area is wider than the window";
      typeLines({"solv"});
      atNextUpdate([] {
        aem::GridDialog::SetSize(20);
        aem::GridDialog::CreateGrid();
      });
      ASSERT_TRUE(stepUntil([] { return aem::CORElfgrnotset() == 0 &&
                                        !aem::app().console->InsideCore(); }, 300));
      step(3);
      float w[4], covered[4];
      aem::COREplgetwin(w[0], w[1], w[2], w[3]);
      aem::app().graphics->Canvas().GetCoveredWindow(covered[0], covered[1], covered[2],
                                                     covered[3]);
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(w[k], covered[k], 1e-4f * (covered[2] - covered[0])) << k;
    }
  }
}

// Sections shown and left again and again bring back the plan's very window: the project
// file's window line stays the same to the last digit.
TEST_F(FitHarness, SectionRoundTripsLeaveTheSavedWindowAsItWas) {
  start();
  step(4);
  typeLines({"aqui", "perm 10", "thic 20", "base 0", "retu", "refe", "1000 0 20", "retu", "well",
             "give", "300 100 20 0.5", "retu", "window -95.39137 -400 900 600", "solv"});
  step(3);
  const auto windowText = [&](const std::string& file) {
    save(file);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("window ", 0) == 0) return line;
    return std::string();
  };
  const std::string before = windowText("before.dat");
  ASSERT_FALSE(before.empty());
  for (int trip = 1; trip <= 10; ++trip) {
    typeLines({"sec", "sect -150 100 700 100", "wind 0 0 850 25", "plot", "retu"});
    step(3);
    ASSERT_FALSE(aem::app().console->SectionMode());
    ASSERT_EQ(windowText("trip" + std::to_string(trip) + ".dat"), before) << "trip " << trip;
  }
}
