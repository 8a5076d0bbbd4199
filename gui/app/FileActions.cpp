// Project open and save: the two file browsers, the pending file action that the next Idle
// frame update carries out, opening a project through the console (replacing the model or
// adding to it), saving the model store and the question about unsaved changes.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/shell/format.h"
#include "core/shell/switch.h"
#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/store/StoreAdd.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/CoreStrings.h"
#include "gui/app/FileBrowser.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/bridge/SolveState.h"
#include "gui/app/OrvikView.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

constexpr std::size_t kMaxPathLength = 256;

// Browser kinds: open a project, save one, load a basemap.
constexpr int kOpenKind = 0;
constexpr int kSaveKind = 1;
constexpr int kBasemapKind = 5;

// Answers of the open question and of the unsaved-changes question.
constexpr int kReplace = 0;
constexpr int kAdd = 1;
constexpr int kSaveFirst = 0;
constexpr int kDoNotSave = 1;

// The project text without the window lines: where the view looks is not part of the model.
std::string withoutWindow(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("window ", 0) == 0 || line == "fitwindow") continue;
    kept += line;
    kept += '\n';
  }
  return kept;
}

// The view's world window and the core's window.
void viewWindows(std::array<float, 4>& view, std::array<float, 4>& core) {
  app().graphics->Canvas().GetStoredWindow(view[0], view[1], view[2], view[3]);
  COREplgetwin(core[0], core[1], core[2], core[3]);
}

// The model holds elements of any family (the core keeps the line-sinks and double roots).
bool holdsElements(ArrayContainer_c& store) {
  int count = store.PolygonCount() + store.GetNumCurviStrings() + store.Doublets().Count() +
              store.PolyAquifers().Count() + store.DensityPoints().Count();
  for (int kind = ArrayContainer_c::kHeadWell; kind < ArrayContainer_c::kFixedKinds; ++kind)
    count += store.All(static_cast<ArrayContainer_c::Kind>(kind)).Count();
  return count > 0 || CORElsnumber() > 0 || COREdrnumber() > 0;
}

// The core's reset as the main menu's RESE makes it, read from a small command file as a
// project is: the store then takes the emptied model from the core. False when the file could
// not be written.
bool resetModel(OrvikConsole& console) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::temp_directory_path(ec) /
                                     ("orvik-reset-" + std::to_string(::getpid()) + ".dat");
  if (ec) return false;
  {
    std::ofstream out(file);
    out << "rese\ny\nswitch\n  end\n";
    if (!out) return false;
  }
  // Removed however the read ends.
  struct Remove {
    const std::filesystem::path& file;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } remove{file};
  console.LoadFileIntoORVIK(file.string());
  ResetPolyAquiferSettings();
  ArrayContainer_c* store = app().store;
  if (store != nullptr && store->CoreChanged()) store->FromORVIK();
  return true;
}

}  // namespace

void OrvikView::OpenFileBrowser(const std::string& title, int kind) {
  // A browser opened for anything else drops what was to follow a save.
  m_exitAfterSave = false;
  m_openAfterSave.reset();
  m_currentBrowser = kind == kSaveKind ? m_saveBrowser : m_openBrowser;
  if (!m_currentBrowser) return;
  ImGui::FileBrowser& browser = *m_currentBrowser;
  if (kind == kBasemapKind)
    browser.SetExtensionFilters({".png", ".PNG"});
  else
    browser.SetExtensionFilters({".dat", ".DAT", ".*"});
  browser.ResetChoice();
  try {
    browser.ReadDirectory();
  } catch (const std::exception&) {
    // The directory is set again below, with its error.
  }
  browser.statusText.clear();
  browser.openRequest = true;
  browser.SetCaption(title);
  const ImVec2 size = ImGuiSizeInChars(ImVec2(44.4f, 24.6f));
  browser.width = static_cast<int>(size.x + 0.5f);
  browser.height = static_cast<int>(size.y + 0.5f);

  // Every opening starts in the working directory joined with the core's prefix of the kind.
  const int code = kind == kOpenKind ? 1 : kind == kSaveKind ? 2 : 6;
  int prefix[kMaxPathLength];
  int length = 0;
  COREioprefixnamegui(prefix, code, length);
  const std::string text = CoreToGuiString(prefix, length);
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  browser.ChangeDirectory(dir / text);
}

void OrvikView::ShowFileBrowser() {
  if (!m_currentBrowser) return;
  ImGui::FileBrowser& browser = *m_currentBrowser;
  browser.Draw();
  if (!browser.confirmed) return;
  m_pendingPath = GetSelectedPath();
  m_pendingFileAction = m_chosenFileAction;
  if (m_pendingPath.string().empty()) m_pendingFileAction = FileAction::None;
  m_chosenFileAction = FileAction::None;
  browser.ResetChoice();
}

std::filesystem::path OrvikView::GetSelectedPath() {
  const ImGui::FileBrowser& browser = *m_currentBrowser;
  std::filesystem::path path = browser.currentDirectory;
  if (!browser.chosenNames.empty()) path /= *browser.chosenNames.begin();
  if (path.string().size() > kMaxPathLength) {
    // Said for what was asked: a save is refused as much as an open.
    const bool save = m_currentBrowser == m_saveBrowser;
    UserMessage("The path plus file name is " + std::to_string(path.string().size()) +
                    " characters long; at most " + std::to_string(kMaxPathLength) +
                    " can be used, so the file was not " + (save ? "saved" : "opened") +
                    ". Choose a shorter name or a folder nearer the top.\n",
                "Error", false, true, true, nullptr);
    return {};
  }
  return path;
}

void OrvikView::ProcessFileAction() {
  // The model as the program starts with it (a start-up file's included) counts as opened:
  // taken in the third Idle frame, when the store holds what the core made at the start.
  ArrayContainer_c* store = app().store;
  if (!m_savedModel && initializedOrvik && store != nullptr && ++m_idleFramesAtStart > 2)
    m_savedModel = withoutWindow(store->ProjectText());
  if (m_pendingFileAction == FileAction::None) return;
  // Cleared first: frames drawn inside the action (a question, the busy box) find nothing.
  const FileAction action = m_pendingFileAction;
  m_pendingFileAction = FileAction::None;
  switch (action) {
    case FileAction::Open:
      OpenProject(m_pendingPath);
      break;
    case FileAction::Save:
      SaveProject(m_pendingPath.string(), false);
      break;
    case FileAction::SaveSelected:
      SaveProject(m_pendingPath.string(), true);
      break;
    case FileAction::LoadBasemap: {
      std::string error;
      if (LoadBasemap(m_pendingPath, error))
        m_basemapVisible = true;
      else
        UserMessage(error, "Error", false, true, true, nullptr);
      break;
    }
    case FileAction::None:
      break;
  }
  m_pendingFileAction = FileAction::None;
}

void OrvikView::OpenProject(std::filesystem::path path) {
  const std::string name = path.string();
  if (m_console == nullptr) return;
  // A file that cannot be read is refused here; title and current project file stay.
  std::error_code error;
  const bool missing = !std::filesystem::exists(path, error);
  std::ifstream test;
  if (!missing && std::filesystem::is_regular_file(path, error)) test.open(path);
  if (missing || !test.is_open()) {
    UserMessage(missing ? "The file '" + name + "' does not exist."
                        : "The file '" + name + "' cannot be read.",
                "Error", false, true, true, nullptr);
    return;
  }
  test.close();

  ArrayContainer_c* store = app().store;
  int choice = m_openChoice;
  m_openChoice = -1;
  const bool elements = store != nullptr && holdsElements(*store);
  if (!elements) {
    choice = kReplace;
  } else if (choice < 0) {
    choice = ChoiceQuestion("The model holds elements. Replace the model with the file '" +
                                std::string(core::pathFileName(name)) +
                                "', or add the file's elements to it?",
                            "Open Project", {"Replace", "Add", "Cancel"});
  }
  if (choice != kReplace && choice != kAdd) return;
  const bool replace = choice == kReplace;
  // A model as the program started with it, or as last saved or opened, without elements
  // needs no reset: the file is read as in a fresh program.
  if (replace && (elements || ModelChangedSinceSave())) {
    if (!SettleUnsavedChanges(false, path)) return;  // cancelled, or the open follows the save
    if (!resetModel(*m_console)) {
      UserMessage("The model could not be reset: no temporary file could be written.", "Error",
                  false, true, true, nullptr);
      return;
    }
    ResetResults();
  }
  // Replaced, the model is a new one, in the mode a new window starts in (the file's own solve
  // may switch to results after).
  if (replace) EnterNewModelMode();

  // Added, the file brings elements: the model keeps what it holds besides, as it stands now.
  std::optional<ModelBeforeAdd> before;
  KeysSetAside aside;
  std::array<float, 4> window{}, coreWindow{};
  if (!replace && store != nullptr) {
    // The model's strings and polygons whose keys the file enters stand aside while it is read.
    aside = SetAsideTakenKeys(*store, path);
    if (m_values != nullptr && m_values->AnyChanged() != 0) store->ToORVIK();
    before = TakeModelBeforeAdd(*store);
    if (app().graphics != nullptr) viewWindows(window, coreWindow);
  }

  solveState().ModelChanged();
  m_console->LoadFileIntoORVIK(name, [this, name, replace, before, aside, window,
                                      coreWindow](int errors) {
    std::vector<std::string> kept, taken;
    if (before) kept = KeepModelAfterAdd(*before);
    if (before) taken = SettingsTakenByAdd(*before);
    // The view stays: the core takes back its window, and with it the canvas the view it was
    // handed for.
    if (before && app().graphics != nullptr) {
      std::array<float, 4> given{}, givenCore{};
      viewWindows(given, givenCore);
      if (given != window || givenCore != coreWindow) {
        kept.push_back("window: the view stays; the file gives (" + core::fmtShortest(given[0]) +
                       ", " + core::fmtShortest(given[1]) + ") to (" +
                       core::fmtShortest(given[2]) + ", " + core::fmtShortest(given[3]) + ")");
        coreGate().Call(GateUse::Model, [&] {
          COREplsetwindow(coreWindow[0], coreWindow[1], coreWindow[2], coreWindow[3]);
        });
      }
    }
    // The core's window is all the canvas shows, as after a fresh start, so that grids reach
    // every visible point (unless the core's window is fixed, or a section is under way).
    if (app().graphics != nullptr && CORElfplfitwindow() != 0 && !m_console->SectionMode() &&
        !m_console->CursorOff())
      coreGate().Call(GateUse::Model, [] { app().graphics->Canvas().PushWindowToCore(); });
    // Added to a model, the result is no file's: "Save" asks for a name, its changes stay
    // unsaved and the title says what was added.
    if (!replace) {
      const std::string file(core::pathFileName(name));
      m_currentProjectFile.clear();
      m_titleFile = "Unsaved model (" + file + " added" + (errors == 0 ? ")" : ", read with errors)");
      ApplyModeTitle();
      std::vector<std::string> relabelled, rekeyed;
      if (ArrayContainer_c* added = app().store; added != nullptr && before) {
        if (added->CoreChanged()) added->FromORVIK();
        relabelled = RelabelAddedWells(*added, *before);
        rekeyed = RekeyAddedStringsAndPolygons(*added, aside);
        // The core takes the keys as the store now has them.
        if (!aside.empty() && m_values != nullptr && m_values->AnyChanged() != 0)
          added->ToORVIK();
      }
      // A new label or key is said on the console; a new key in the box too, a new label only
      // beside kept values.
      relabelled.insert(relabelled.end(), rekeyed.begin(), rekeyed.end());
      for (const std::string& line : relabelled) m_console->AddLine("Add: " + line);
      if (kept.empty() && taken.empty() && rekeyed.empty()) return;
      std::string text = "The elements of '" + file + "' were added.";
      if (!kept.empty()) {
        text += "\n\nThe model keeps its own values where the file gives others:";
        for (const std::string& line : kept) text += "\n  " + line;
        text += "\nTo take the file's values, open it with Replace, or set them in the model.";
      }
      if (!taken.empty()) {
        text += "\n\nThe model takes these settings from the file:";
        for (const std::string& line : taken) text += "\n  " + line;
      }
      if (!relabelled.empty()) {
        text += "\n\nLabels and keys stay unique:";
        for (const std::string& line : relabelled) text += "\n  " + line;
      }
      UserMessage(text, "Notice", false, true, true, nullptr);
      return;
    }
    // The model as read is the opened one: a refused line changed nothing that needs saving.
    if (app().store != nullptr) {
      if (app().store->CoreChanged()) app().store->FromORVIK();
      m_savedModel = withoutWindow(app().store->ProjectText());
    }
    if (errors == 0) {
      SetWindowTitle(name.c_str());
      return;
    }
    // Read with errors: the model is not the file's. A replaced model is no project file's, so
    // "Save" cannot write the partial model over a file; the title says what happened.
    m_currentProjectFile.clear();
    m_titleFile = name + " (read with errors)";
    ApplyModeTitle();
  });
}

bool OrvikView::ModelChangedSinceSave() {
  ArrayContainer_c* store = app().store;
  if (store == nullptr || !m_savedModel) return false;
  return withoutWindow(store->ProjectText()) != *m_savedModel;
}

bool OrvikView::SettleUnsavedChanges(bool forExit,
                                     const std::optional<std::filesystem::path>& open) {
  if (!ModelChangedSinceSave()) return true;
  // Yes writes the whole model into the current file, which may be one that Save As (Selected)
  // wrote a part of the model into: the question names it.
  const std::string into = m_currentProjectFile.empty()
                               ? std::string(" (a name is asked for)")
                               : " into '" + m_currentProjectFile + "'";
  const int choice = ChoiceQuestion(
      "The model has changed since it was last saved or opened. Save the whole model" + into +
          " first?",
      "Save Changes?", {"Yes", "No", "Cancel"});
  if (choice == kDoNotSave) return true;
  if (choice != kSaveFirst) return false;
  if (!m_currentProjectFile.empty()) return QuickSave();
  // No file yet: the Save As browser; what was asked for follows a save made there.
  OpenFileBrowser("Save As", kSaveKind);
  m_chosenFileAction = FileAction::Save;
  m_exitAfterSave = forExit;
  m_openAfterSave = open;
  return false;
}

void OrvikView::SaveProject(const std::string& chosen, bool selectedOnly) {
  // The Open browser lists ".dat" files: a name without an extension gets it.
  std::string path = chosen;
  if (!path.empty() && std::filesystem::path(path).extension().empty()) path += ".dat";
  if (std::FILE* existing = std::fopen(path.c_str(), "r")) {
    std::fclose(existing);
    if (CORElfiooverwrite() == 0) {
      char text[400];
      if (m_testing)
        std::snprintf(text, sizeof text,
                      "The file already exists. Would you like to overwrite it?");
      else
        std::snprintf(text, sizeof text,
                      "The file '%s' already exists. Would you like to overwrite it?",
                      path.c_str());
      if (YesNoQuestion(text, "Overwrite File?") != 0) return;
    }
  }
  ArrayContainer_c* store = app().store;
  if (store == nullptr) return;
  const bool saved = selectedOnly ? store->SaveSelected(path) : store->Save(path);
  if (!saved) return;
  SetWindowTitle(path.c_str());
  if (!selectedOnly) m_savedModel = withoutWindow(store->ProjectText());
  // What the unsaved-changes question held back.
  if (m_exitAfterSave) {
    m_exitAfterSave = false;
    m_confirmExit = false;
    m_exitRequested = true;
    app().exitRequested = true;
  } else if (m_openAfterSave) {
    m_pendingPath = *m_openAfterSave;
    m_pendingFileAction = FileAction::Open;
    m_openChoice = kReplace;
    m_openAfterSave.reset();
  }
}

bool OrvikView::QuickSave() {
  if (m_currentProjectFile.empty() || app().store == nullptr) return false;
  if (!app().store->Save(m_currentProjectFile)) return false;
  m_savedModel = withoutWindow(app().store->ProjectText());
  return true;
}

}  // namespace aem
