/*
 * Keeps one contour plot under edit in m_current and a list of plots already drawn, keyed by their
 * grid, and draws the window that edits the current one. SetGridData sets the key and
 * SelectPlotForGrid then looks it up, so the grid must be set first. The window's buttons run
 * PlotAndReport, which checks the solution, lets Plot hand the levels to the core and writes the
 * results to the console. Both Plot and RecordLevels end by storing the current plot, which is how
 * a later selection of that grid finds it.
 */
#include "gui/dialogs/PlotDialog.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/SolveState.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/util/TextUtil.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

// Two grids of one type that match in layer and boundary count as the same key, whatever else
// differs in their data.
bool sameGrid(const GridData& stored, const GridData& grid) {
  return stored.m_type == grid.m_type && stored.Matches(grid.m_layer, grid.m_boundary);
}

}  // namespace

std::shared_ptr<sre::LineContainer> PlotDialog::CanvasLayer() {
  return app().graphics != nullptr ? app().graphics->LastContourPlot() : nullptr;
}

void PlotDialog::SetGridData(const GridData& grid) {
  m_current.m_grid = grid;
  RefreshGridInfo();
}

void PlotDialog::RefreshGridInfo() {
  // The routine answers whether a grid is not set, so 0 means there is one and its range can be
  // read. Without a grid both limits fall back to 0.
  if (CORElfgrnotset() == 0) {
    double minimum = 0.0, maximum = 0.0;
    COREgrgetminmax(minimum, maximum);
    m_gridMin = static_cast<float>(minimum);
    m_gridMax = static_cast<float>(maximum);
  } else {
    m_gridMin = 0.0f;
    m_gridMax = 0.0f;
  }
  m_gridName = COREgetgridstring();
}

void PlotDialog::SelectPlotForGrid() {
  for (const PlotData& stored : m_stored)
    if (sameGrid(stored.m_grid, m_current.m_grid)) {
      // The wanted grid is kept aside because copying the stored plot overwrites m_grid, and
      // sameGrid lets the two differ in other fields. Putting it back joins the newer grid data to
      // the older level settings.
      const GridData grid = m_current.m_grid;
      m_current = stored;
      m_current.m_grid = grid;
      if (app().graphics != nullptr) app().graphics->AddContourPlot(m_current.m_contourLayer);
      return;
    }
  PlotData fresh;
  fresh.m_grid = m_current.m_grid;
  m_current = fresh;
  if (app().graphics != nullptr) app().graphics->AddContourPlot(nullptr);
}

// Replacing in place keeps at most one entry for a grid, which SelectPlotForGrid relies on when it
// takes the first match.
void PlotDialog::StoreCurrent() {
  for (PlotData& stored : m_stored)
    if (sameGrid(stored.m_grid, m_current.m_grid)) {
      stored = m_current;
      return;
    }
  m_stored.push_back(m_current);
}

bool PlotDialog::Plot() {
  if (app().console != nullptr && app().console->SectionMode()) {
    ShowUserMessage("Contour plots cannot be generated while in section mode.", "Error");
    return false;
  }
  if (m_current.m_levelOption == 0 && m_current.m_numContours < 1) {
    ShowUserMessage("The number of contours may not be less than 1.", "Error");
    return false;
  }
  // How many of the values the user gave: 0 for default levels, 1 for a start alone, 2 with an
  // increment, 3 with an end as well. The increment is tested first, so an end counts only
  // together with one.
  int given = 0;
  if (m_current.m_levelOption != 0)
    given = !m_current.m_incrementGiven ? 1 : m_current.m_endGiven ? 3 : 2;
  // Working copies, since the count and the lowest and highest level are read back from them after
  // the call; the user's own settings stay as typed.
  int n = m_current.m_numContours;
  double start = m_current.m_start;
  double step = m_current.m_increment;
  double end = m_current.m_end;
  int status = 0;
  COREdrawin();
  COREautocontourlevels(m_current.m_levelOption == 0 ? 1 : 0, n, start, step, end, status, given);
  // Ends the plot before the status is looked at, so a failed attempt is closed too. A failure
  // then leaves the last levels and the stored plots as they were.
  COREplendplot();
  if (status != 0) {
    ShowUserMessage("Missing grid parameters for attempted plot.", "Error");
    return false;
  }
  m_lastCount = n;
  m_lastLowest = static_cast<float>(start);
  m_lastHighest = static_cast<float>(end);
  m_current.m_contourLayer = CanvasLayer();
  StoreCurrent();
  return true;
}

bool PlotDialog::PlotAndReport() {
  // A grid of heads made before the model changed is no longer the model's (without a grid the
  // plot refuses with its own message).
  if (CORElfgrnotset() == 0 && GridTypeNeedsSolution(GridDialog::Current().m_type) &&
      !solveState().CheckSolved("Contours of its grid"))
    return false;
  if (!Plot()) return false;
  OrvikConsole* console = app().console;
  if (console == nullptr) return true;
  char line[80];
  std::snprintf(line, sizeof line, "Lowest level plotted was %.5le",
                static_cast<double>(m_lastLowest));
  console->AddLine(line);
  std::snprintf(line, sizeof line, "Highest level plotted was %.5le",
                static_cast<double>(m_lastHighest));
  console->AddLine(line);
  std::snprintf(line, sizeof line, "Number of contours plotted was %d", m_lastCount);
  console->AddLine(line);
  console->MarkScroll();
  return true;
}

// Stores the reported levels just as Plot stores its own, so contours from a typed command are
// also found again by SelectPlotForGrid. They go under m_current.m_grid, which must therefore
// already be the grid that was contoured.
void PlotDialog::RecordLevels(bool useDefault, int count, float start, float increment,
                              float end) {
  if (useDefault) {
    m_current.m_levelOption = 0;
    m_current.m_numContours = count;
  } else {
    m_current.m_levelOption = 1;
    m_current.m_numContours = m_lastCount;
  }
  m_current.m_incrementGiven = increment != 0.0f;
  m_current.m_endGiven = increment != 0.0f;
  m_current.m_start = start;
  m_current.m_increment = increment;
  m_current.m_end = end;
  m_current.m_contourLayer = CanvasLayer();
  StoreCurrent();
}

void PlotDialog::Reset() {
  m_current = PlotData{};
  m_stored.clear();
  if (app().graphics != nullptr) app().graphics->AddContourPlot(nullptr);
}

// The window's field passes through here, so Plot's own test for less than 1 concerns counts set
// by RecordLevels or through Current().
void PlotDialog::SetNumberOfContours(int n) { m_current.m_numContours = n < 1 ? 1 : n; }

void PlotDialog::Show(bool* open) {
  // At the right edge of the window (by its widest), below the Shortcuts window.
  ImVec2 shortcutsMin, shortcutsMax;
  const float top = ImGuiShownWindowRect("Shortcuts", shortcutsMin, shortcutsMax)
                        ? shortcutsMax.y + ImGui::GetStyle().ItemSpacing.y
                        : ImGuiBelowMenuBar();
  // The two boxes of levels as wide as their widest rows at the current font.
  const ImGuiStyle& style = ImGui::GetStyle();
  const auto text = [](const char* t) { return ImGui::CalcTextSize(t).x; };
  const float box = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x;  // a check or radio box
  const float field = ImGuiFieldWidth("-99999.999");
  const float indent = style.IndentSpacing;
  // Each box takes its widest row plus the padding on both sides. The same sample texts size the
  // fields further down, so a change to one must be made to the other.
  const float defaultWidth =
      std::max(box + text("Use Default Levels"), indent + ImGuiFieldWidth("-99999", true)) +
      2.0f * style.WindowPadding.x;
  const float givenWidth =
      std::max({box + text("Specify Contour Values"),
                indent + field + style.ItemInnerSpacing.x + text("Start Value"),
                indent + box + std::max(text("Increment"), text("End Value")) +
                    style.ItemSpacing.x + field}) +
      2.0f * style.WindowPadding.x;
  const float widest = std::max(ImGuiWidthInChars(55.1f), defaultWidth + givenWidth +
                                                              style.ItemSpacing.x +
                                                              2.0f * style.WindowPadding.x);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(widest, 1.0e6f));
  // Placed by its greatest width, so the window can widen without crossing the right edge: a
  // display of 1920 and a widest of 600 give x = 1320. A display narrower than the window gives 0.
  ImGuiPlaceNextWindow(ImVec2(std::max(0.0f, ImGui::GetIO().DisplaySize.x - widest), top),
                       m_reposition, ImVec2(0.0f, 0.0f));
  if (!ImGui::Begin("Plot Contours", open, ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui wants End even when Begin returns false.
    ImGui::End();
    return;
  }
  ImGui::Text("Grid of Type: %s", m_gridName.c_str());
  ImGui::TextUnformatted(("Grid Min: " + StreamedFloat(m_gridMin) + ",").c_str());
  ImGui::SameLine();
  ImGui::TextUnformatted(("Max: " + StreamedFloat(m_gridMax)).c_str());
  if (m_current.m_grid.m_type != GridType::None) {
    ImGui::SameLine();
    GridDialog::ImGuiShowTypeInformation(m_current.m_grid);
  }
  ImGui::Separator();

  // The switch and the plot are the core's: read, set and run only with the core at rest.
  const bool atRest = coreGate().Allows(GateUse::Model);
  {
    CoreWidgets widgets;
    // With the core busy the box shows the switch as last read, and a click on it changes only the
    // local copy.
    if (widgets.allowed) m_autoClearShown = CORElfplautoclear() != 0;
    bool autoClear = m_autoClearShown;
    if (ImGui::Checkbox("Auto-Clear Plot Contours", &autoClear) && widgets.allowed)
      COREplsetautoclear(autoClear);
  }
  ImGui::SameLine();
  if (ImGui::Button("Clear Plot Contours") && app().graphics != nullptr)
    app().graphics->ClearContourPlot(false);
  ImGui::Separator();

  // Room for the four rows of given levels.
  const float height = std::max(ImGuiHeightInLines(7.5f), 4.0f * ImGui::GetFrameHeight() +
                                                               3.0f * style.ItemSpacing.y +
                                                               2.0f * style.WindowPadding.y);
  // The boxes share what the window's other rows leave, each at least its own width.
  const float spare =
      std::max(0.0f, ImGui::GetContentRegionAvail().x - style.ItemSpacing.x - defaultWidth -
                         givenWidth);
  ImGui::BeginChild("##Default Levels", ImVec2(defaultWidth + 0.5f * spare, height), true);
  if (ImGui::RadioButton("Use Default Levels", m_current.m_levelOption == 0)) {
    m_current.m_levelOption = 0;
    // The focus goes to the next widget, the number field, which appears in this same frame
    // because the option was set just above.
    ImGui::SetKeyboardFocusHere();
  }
  if (m_current.m_levelOption == 0) {
    ImGui::Indent();
    ImGui::SetNextItemWidth(ImGuiFieldWidth("-99999", true));
    int n = m_current.m_numContours;
    if (ImGui::InputInt("##Number of Contours", &n, 1, 100)) SetNumberOfContours(n);
    ImGui::Unindent();
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("##Given Levels", ImVec2(givenWidth + 0.5f * spare, height), true);
  if (ImGui::RadioButton("Specify Contour Values", m_current.m_levelOption == 1)) {
    m_current.m_levelOption = 1;
    ImGui::SetKeyboardFocusHere();
  }
  if (m_current.m_levelOption == 1) {
    ImGui::Indent();
    ImGui::PushItemWidth(field);
    ImGui::InputFloat("Start Value", &m_current.m_start, 0.0f, 0.0f, "%.3f");
    if (ImGui::Checkbox("Increment", &m_current.m_incrementGiven) && m_current.m_incrementGiven)
      ImGui::SetKeyboardFocusHere();
    if (m_current.m_incrementGiven) {
      ImGui::SameLine();
      ImGui::InputFloat("##Increment", &m_current.m_increment, 0.0f, 0.0f, "%.3f");
    }
    // The tick is taken back at once when there is no increment; otherwise the focus moves to the
    // end field drawn just below.
    if (ImGui::Checkbox("End Value", &m_current.m_endGiven) && m_current.m_endGiven) {
      if (!m_current.m_incrementGiven) {
        ShowUserMessage("End value cannot be specified without an increment.", "Error");
        m_current.m_endGiven = false;
      } else {
        ImGui::SetKeyboardFocusHere();
      }
    }
    if (m_current.m_endGiven) {
      ImGui::SameLine();
      ImGui::InputFloat("##End", &m_current.m_end, 0.0f, 0.0f, "%.3f");
    }
    ImGui::PopItemWidth();
    ImGui::Unindent();
  }
  ImGui::EndChild();

  ImGui::Separator();
  // Plot calls the core directly, so the buttons depend on the core having been at rest this
  // frame.
  ImGuiApplyOkClose(open, [this] { return PlotAndReport(); }, atRest);
  ImGui::End();
}

}  // namespace aem
