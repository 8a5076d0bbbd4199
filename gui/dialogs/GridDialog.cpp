/*
 * Lets the user choose what quantity to grid and how finely, has the core compute it, and
 * remembers each finished grid with its file. One shared state holds the current description, the
 * stored grids and the size entry. CreateGrid queues the command; GridCreated then records the
 * result, writes the file and informs the plot dialog. A change of type, or of a layer or boundary
 * that matters to the type, goes through LoadDataFromStore, which reads a matching grid back or
 * falls back to defaults. A plot dialog must have been set by the constructor before that.
 */
#include "gui/dialogs/GridDialog.h"

#include <imgui.h>

#include <algorithm>

#include <cstdio>
#include <utility>

#include "core/output/gridstore.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/SolveState.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace detail {
// The state is constructed at the first call and lives until the program ends, so it outlasts any
// single GridDialog object.
GridState& gridState() {
  static GridState s;
  return s;
}
}  // namespace detail

namespace {

// Tells which of layer and boundary identify a grid of a type. The same choice decides whether a
// stored grid matches and what the dialog prints beside the size.
enum class Dependence { Layer, Bed, LayerAndBoundary, Nothing };

// The kind is the number handed to the core and differs from the row index: the row for qx has
// index 12 but kind 15. Convert through GetICode and SetTypeFromCore, never by a cast.
struct TypeRow {
  const char* text;
  int kind;
  Dependence dependence;
};

// Indexed by GridType.
constexpr TypeRow kTypes[] = {
    {"Hydraulic Head (fi)", 1, Dependence::Layer},
    {"Potential (Phi)", 2, Dependence::Layer},
    {"Stream Function (Psi)", 3, Dependence::Layer},
    {"Phreatic Surface", 4, Dependence::Layer},
    {"Base Elevation", 5, Dependence::Layer},
    {"Leakage", 6, Dependence::Bed},
    {"Resistance for Surface Leakage (R-Resistance)", 7, Dependence::LayerAndBoundary},
    {"Resistance between Layers (L-Resistance)", 8, Dependence::Bed},
    {"Specified Head for Surface Leakage (fistar)", 9, Dependence::LayerAndBoundary},
    {"Error in Leakage", 10, Dependence::Bed},
    {"Measured Hydraulic Head", 11, Dependence::Layer},
    {"Error In Hydraulic Head", 12, Dependence::Layer},
    {"Specific discharge in x-direction (qx)", 15, Dependence::Layer},
    {"Specific discharge in y-direction (qy)", 16, Dependence::Layer},
    {"Specific discharge in z-direction (qz)", 17, Dependence::Layer},
    {"Water Density", 13, Dependence::Layer},
    {"Freshwater Head", 14, Dependence::Layer},
    {"Multi-Resistance", 18, Dependence::LayerAndBoundary},
    {"Multi-Head", 19, Dependence::LayerAndBoundary},
};
// None has to stay the last enumerator, as its value serves as the row count. The assertion below
// catches a missing or surplus row, but not two rows in the wrong order.
constexpr int kTypeCount = static_cast<int>(GridType::None);
static_assert(sizeof kTypes / sizeof kTypes[0] == kTypeCount);

// The tabs and their radio buttons in button order.
struct Tab {
  const char* name;
  std::vector<GridType> types;
};
const std::vector<Tab>& tabs() {
  using T = GridType;
  static const std::vector<Tab> kTabs = {
      {"General", {T::Head, T::Potential, T::StreamFunction, T::PhreaticSurface,
                   T::BaseElevation}},
      {"Leakage", {T::Leakage, T::LeakageError, T::LResistance, T::SurfaceHead, T::RResistance}},
      {"Meas. Head", {T::MeasuredHead, T::HeadError}},
      {"M-Res", {T::MultiResistance, T::MultiHead}},
      {"VD", {T::Density, T::FreshwaterHead, T::DischargeX, T::DischargeY, T::DischargeZ}},
  };
  return kTabs;
}

// None and any value outside the table answer Nothing, so callers need no range check of their
// own.
Dependence dependenceOf(GridType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kTypeCount ? kTypes[i].dependence : Dependence::Nothing;
}

using detail::GridState;
GridState& state() { return detail::gridState(); }

// At most one entry can match, because GridCreated overwrites a matching entry instead of adding a
// second.
std::vector<GridData>::iterator findStored(const GridData& data) {
  auto& store = state().store;
  for (auto it = store.begin(); it != store.end(); ++it)
    if (it->Matches(data)) return it;
  return store.end();
}

}  // namespace

bool IsGridTypeForAquifer(GridType type) { return dependenceOf(type) == Dependence::Layer; }

// The types listed are exempt and all others need a solution, so a newly added type is treated as
// needing one until it is listed here.
bool GridTypeNeedsSolution(GridType type) {
  using T = GridType;
  switch (type) {
    case T::BaseElevation: case T::RResistance: case T::LResistance: case T::SurfaceHead:
    case T::MeasuredHead: case T::Density: case T::MultiResistance: case T::None:
      return false;
    default:
      return true;
  }
}

// Only the numbers the type depends on are compared. A leakage grid made at layer 1, boundary 2
// also matches layer 3, boundary 2, while a head grid of layer 1 matches any boundary of that
// layer.
bool GridData::Matches(int layer, int boundary) const {
  switch (dependenceOf(m_type)) {
    case Dependence::Layer: return m_layer == layer;
    case Dependence::Bed: return m_boundary == boundary;
    case Dependence::LayerAndBoundary: return m_layer == layer && m_boundary == boundary;
    case Dependence::Nothing: break;
  }
  return true;
}

bool GridData::Matches(const GridData& other) const {
  return m_type == other.m_type && Matches(other.m_layer, other.m_boundary);
}

// Type, size and stored grids are left as they are, since they belong to the shared state; the
// constructor replaces the plot dialog, the layer and the boundary.
GridDialog::GridDialog(std::shared_ptr<PlotDialog> plotDialog, int layer, int boundary) {
  AEM_ASSERT(plotDialog != nullptr);
  GridState& s = state();
  s.plotDialog = std::move(plotDialog);
  s.current.m_layer = layer;
  s.current.m_boundary = boundary;
  s.plotDialog->SetGridData(s.current);
}

int GridDialog::GetICode(GridType gridType) {
  // None would index one row past the end of the table.
  AEM_ASSERT(gridType != GridType::None);
  return kTypes[static_cast<int>(gridType)].kind;
}

const std::string& GridDialog::GetFileName() {
  const std::string& m_fileIdentifier = state().current.m_fileIdentifier;
  AEM_ASSERT(m_fileIdentifier.size() > 0);
  return m_fileIdentifier;
}

// A leakage grid at layer 1, boundary 2 becomes "C6L1B2.grd". Both numbers go into the name even
// when the type ignores one of them, so the same bed gridded from another layer gets another file,
// and its store entry then names the newer one.
std::string GridDialog::StoreFileName(const GridData& data) {
  char name[64];
  std::snprintf(name, sizeof name, "C%dL%dB%d.grd", GetICode(data.m_type), data.m_layer,
                data.m_boundary);
  return name;
}

// A side with n increments has n + 1 points, hence one less than the core's number of points.
const int GridDialog::kMaxSize = core::MAXGRIDPOINTS - 1;

// True means that the request got past the checks, not that the grid exists: the work is queued as
// a command and the result arrives through GridCreated.
bool GridDialog::CreateGrid(bool afterSolve) {
  // While the field shows a refused size, m_size still holds the last accepted one. Stopping here
  // keeps a grid of that other size from being made unnoticed.
  if (state().sizeRefused) {
    ShowUserMessage(state().sizeNote, "Error");
    return false;
  }
  OrvikConsole* console = app().console;
  if (console != nullptr && console->SectionMode()) {
    ShowUserMessage("Cannot create a grid while in section mode.", "Error");
    return false;
  }
  GridData& current = state().current;
  // The solve's own grid is of heads, whatever the dialog last gridded.
  if (afterSolve) current.m_type = GridType::Head;
  // After a solve the check is skipped; otherwise types computed from the solution stop here when
  // there is none.
  if (!afterSolve && GridTypeNeedsSolution(current.m_type) &&
      !solveState().CheckSolved("A grid of it"))
    return false;
  // Trace mode is left before the command is queued and entered again afterwards, if it was on.
  const bool inTrace = console != nullptr && console->ExitTrace();
  // The kind has to be set separately, because the command text carries nothing but the size, as
  // in "grid 40".
  COREgrsetkind(GetICode(current.m_type));
  const std::string command = "grid " + std::to_string(static_cast<unsigned>(current.m_size));
  if (app().view != nullptr) app().view->QueueCommand(command.c_str());
  if (inTrace) console->EnterTrace();
  return true;
}

namespace {
// The size came from elsewhere (the core, the store, a reset): the field shows it again.
void clearSizeEntry(GridState& s) {
  s.sizeRefused = false;
  s.sizeNote.clear();
}
}  // namespace

// The size is the one the core actually used and replaces whatever the field held. Type, layer and
// boundary are taken from the current description, which must therefore still be that of the
// finished grid.
void GridDialog::GridCreated(int size) {
  GridState& s = state();
  s.current.m_size = size;
  clearSizeEntry(s);
  const auto found = findStored(s.current);
  const bool stored = found != s.store.end();
  const std::ptrdiff_t at = found - s.store.begin();
  // The file is saved before the entry is copied into the store, because saving fills in the file
  // name that the entry must carry.
  SaveGridFile();
  if (stored)
    s.store[static_cast<std::size_t>(at)] = s.current;
  else
    s.store.push_back(s.current);
  if (s.plotDialog) s.plotDialog->SetGridData(s.current);
}

void GridDialog::SaveGridFile() {
  AEM_ASSERT(COREgetgridstring().size() >= 4);
  GridData& current = state().current;
  current.m_fileIdentifier = StoreFileName(current);
  COREwritegridfile(current.m_fileIdentifier);
}

// Type, layer and boundary are set by the caller beforehand. With a stored match its size and file
// name are taken over and the file is read into the core; without one the size returns to its
// default and the core's minimum and maximum are cleared, so that those of the previous grid do
// not linger. The plot dialog is told in both cases.
void GridDialog::LoadDataFromStore() {
  GridState& s = state();
  clearSizeEntry(s);
  const auto found = findStored(s.current);
  if (found != s.store.end()) {
    s.current.m_size = found->m_size;
    s.current.m_fileIdentifier = found->m_fileIdentifier;
    COREreadgridfile(GetFileName());
  } else {
    const GridData fresh;
    s.current.m_size = fresh.m_size;
    s.current.m_fileIdentifier = fresh.m_fileIdentifier;
    if (app().view != nullptr && app().view->CoreInitialized()) COREgrclearminmax();
  }
  const std::shared_ptr<PlotDialog>& s_plotDialog = s.plotDialog;
  AEM_ASSERT(s_plotDialog != nullptr);
  s_plotDialog->SetGridData(s.current);
  s_plotDialog->SelectPlotForGrid();
}

// Layer and boundary survive the reset. The stored entries are forgotten, but their files are not
// deleted here.
void GridDialog::Reset() {
  GridState& s = state();
  const GridData fresh;
  s.current.m_type = fresh.m_type;
  s.current.m_size = fresh.m_size;
  s.current.m_fileIdentifier.clear();
  // Reporting the head type makes the next Show bring the General tab to the front.
  s.reported = GridType::Head;
  clearSizeEntry(s);
  const std::shared_ptr<PlotDialog>& s_plotDialog = s.plotDialog;
  AEM_ASSERT(s_plotDialog != nullptr);
  s_plotDialog->SetGridData(s.current);
  s.store.clear();
}

// An unknown kind leaves the type as it was. The type is reported even when it has not changed, so
// the dialog still turns to its tab: kind 15 finds row 12, the x-discharge, and opens "VD".
void GridDialog::SetTypeFromCore(int kind) {
  GridState& s = state();
  GridType type = s.current.m_type;
  for (int i = 0; i < kTypeCount; ++i)
    if (kTypes[i].kind == kind) type = static_cast<GridType>(i);
  s.reported = type;
  if (type == s.current.m_type) return;
  s.current.m_type = type;
  LoadDataFromStore();
}

void GridDialog::SetLayerAndBoundary(int layer, int boundary) {
  GridState& s = state();
  // The comparison must come before the assignments, as it needs the old numbers. Going from layer
  // 1 to 3 at the same boundary leaves a leakage grid valid, so nothing is reloaded, while a head
  // grid is looked up anew.
  const bool stillMatches = s.current.Matches(layer, boundary);
  s.current.m_layer = layer;
  s.current.m_boundary = boundary;
  if (!stillMatches) LoadDataFromStore();
}

void GridDialog::ChooseType(GridType type) {
  GridState& s = state();
  if (type == s.current.m_type || type == GridType::None) return;
  s.current.m_type = type;
  LoadDataFromStore();
}

// A size that is too small is kept aside in refusedSize and blocks CreateGrid, with m_size
// untouched. One that is too large is replaced by kMaxSize and can be gridded; its note merely
// informs. The next accepted size clears both the refusal and the note.
GridDialog::SizeEntry GridDialog::SetSize(int size) {
  GridState& s = state();
  if (size < kMinSize) {
    s.sizeRefused = true;
    s.refusedSize = size;
    s.sizeNote = "Grid Size " + std::to_string(size) + " is refused: a grid needs at least " +
                 std::to_string(kMinSize) + " increments a side.";
    return SizeEntry::Refused;
  }
  s.sizeRefused = false;
  if (size > kMaxSize) {
    s.current.m_size = kMaxSize;
    s.sizeNote = "Grid Size " + std::to_string(size) + " is capped at " +
                 std::to_string(kMaxSize) + ", the most a grid holds a side.";
    return SizeEntry::Capped;
  }
  s.current.m_size = size;
  s.sizeNote.clear();
  return SizeEntry::Taken;
}

const std::string& GridDialog::SizeNote() { return state().sizeNote; }

std::string GridDialog::TypeInformation(const GridData& data) {
  char text[80];
  switch (dependenceOf(data.m_type)) {
    case Dependence::Bed:
      // Beds are numbered one below their boundary: boundary 3 shows "separating bed 2", and
      // boundary 1 has no bed and is reported as invalid.
      if (data.m_boundary - 1 <= 0) return "(invalid leakage boundary)";
      std::snprintf(text, sizeof text, "(separating bed %d)", data.m_boundary - 1);
      return text;
    case Dependence::LayerAndBoundary: {
      const std::string top = Values_c().ATop(data.m_layer, data.m_boundary);
      std::snprintf(text, sizeof text, "(layer %d, %s)", data.m_layer, top.c_str());
      return text;
    }
    case Dependence::Layer:
      std::snprintf(text, sizeof text, "(layer %d)", data.m_layer);
      return text;
    case Dependence::Nothing: break;
  }
  // Only a type without any dependence gets this far, so the assertion reports a call with None.
  AEM_ASSERT(IsGridTypeForAquifer(data.m_type));
  return {};
}

void GridDialog::ImGuiShowTypeInformation(const GridData& data) {
  ImGui::TextUnformatted(TypeInformation(data).c_str());
}

GridData& GridDialog::Current() { return state().current; }
const std::vector<GridData>& GridDialog::Store() { return state().store; }
GridType GridDialog::LastReportedType() { return state().reported; }

void GridDialog::RequestRelayout() { state().reposition = true; }


void GridDialog::Show(bool* open) {
  GridState& s = state();
  // Right of the Solve dialog when that is shown (its width follows the font's text).
  float left = 53.5f;
  ImVec2 solveMin, solveMax;
  // The dialog's left edge is measured in character widths, so the pixel position is divided by
  // the width of one. With 8 pixels a character, a right edge at 472 and a spacing of 8 give 60,
  // which wins over 53.5.
  if (ImGuiShownWindowRect("Solve Equations", solveMin, solveMax))
    left = std::max(left, (solveMax.x + ImGui::GetStyle().ItemSpacing.x) / ImGuiWidthInChars(1.0f));
  if (!ImGuiBeginDialogWindow("Grid Size and Type", open, 60.0f, left, s.reposition)) {
    // ImGui needs End after every Begin, also when the window is collapsed and its contents are
    // skipped.
    ImGui::End();
    return;
  }
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Grid Size");
  ImGui::SameLine();
  // Room for the largest size, its sign and the two step buttons.
  ImGui::SetNextItemWidth(ImGuiFieldWidth("-99999", true));
  ImGuiFocusOnAppear();
  // A refused entry stays visible as typed, so the user can correct it while reading the note. The
  // local copy is edited and handed to SetSize only when it changed.
  int size = s.sizeRefused ? s.refusedSize : s.current.m_size;
  if (ImGui::InputInt("##Grid Size", &size, 1, 100)) SetSize(size);
  ImGui::SameLine();
  ImGuiShowTypeInformation(s.current);
  if (!s.sizeNote.empty()) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGuiWidthInChars(56.0f));
    ImGui::TextColored(ImVec4(1.0f, 0.75f, 0.3f, 1.0f), "%s", s.sizeNote.c_str());
    ImGui::PopTextWrapPos();
  }

  ImGui::Separator();
  GridType chosen = s.current.m_type;
  // A type chosen reads its grid file into the core, Apply sets the core's grid kind: both only
  // with the core at rest.
  const bool atRest = coreGate().Allows(GateUse::Model);
  if (ImGui::BeginTabBar("Grid Types")) {
    for (const Tab& tab : tabs()) {
      ImGuiTabItemFlags flags = 0;
      for (GridType type : tab.types)
        if (type == s.reported) {
          // The report is used up at once. If it stayed set, this tab would be forced to the front
          // in every frame and the user could not open another.
          flags |= ImGuiTabItemFlags_SetSelected;
          s.reported = GridType::None;
        }
      if (!ImGui::BeginTabItem(tab.name, nullptr, flags)) continue;
      if (!atRest) ImGui::BeginDisabled();
      for (GridType type : tab.types) {
        // Each button works on its own copy of the choice. Clicking one writes its type into the
        // copy, and the choice is applied after the tab bar is finished, so the current grid does
        // not change while the buttons are being drawn.
        int value = static_cast<int>(chosen);
        if (ImGui::RadioButton(kTypes[static_cast<int>(type)].text, &value,
                               static_cast<int>(type)))
          chosen = static_cast<GridType>(value);
      }
      if (!atRest) ImGui::EndDisabled();
      const std::string_view name = tab.name;
      // The height is remembered from the last time General was drawn, and shorter tabs are padded
      // to it. Until then nothing sensible is known to pad to, and "VD" is exempt.
      if (name == "General") {
        s.generalTabEnd = ImGui::GetCursorPosY();
      } else if (name != "VD" && ImGui::GetCursorPosY() < s.generalTabEnd) {
        // The tab keeps the window's height.
        ImGui::Dummy(ImVec2(1.0f, s.generalTabEnd - ImGui::GetCursorPosY()));
      }
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // Choosing the type reads a file into the core, so the test for rest is repeated here in
  // addition to the disabled buttons.
  if (atRest && chosen != s.current.m_type) ChooseType(chosen);

  ImGui::Separator();
  ImGuiApplyOkClose(open, [] { return CreateGrid(); }, atRest);
  ImGui::End();
}

}  // namespace aem
