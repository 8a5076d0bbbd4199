// Project open and save: the two file browsers, the pending file action that the next Idle
// frame update carries out, opening a project through the console and saving the model store.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "gui/AppContext.h"
#include "gui/ArrayContainer.h"
#include "gui/CoreRoutines.h"
#include "gui/CoreStrings.h"
#include "gui/FileBrowser.h"
#include "gui/OrvikConsole.h"
#include "gui/OrvikView.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

constexpr std::size_t kMaxPathLength = 256;

// Browser kinds: open a project, save one, load a basemap.
constexpr int kOpenKind = 0;
constexpr int kSaveKind = 1;
constexpr int kBasemapKind = 5;

}  // namespace

void OrvikView::OpenFileBrowser(const std::string& title, int kind) {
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
    UserMessage("The number of characters in the path plus file name exceeds " +
                    std::to_string(kMaxPathLength) + " and cannot be read.\n",
                "Error", false, true, true, nullptr);
    return {};
  }
  return path;
}

void OrvikView::ProcessFileAction() {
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
  // A file the core read with errors is not the model now held: its box says so, and the title
  // and current project file stay as they were.
  m_console->LoadFileIntoORVIK(name, [this, name](int errors) {
    if (errors == 0) SetWindowTitle(name.c_str());
  });
}

void OrvikView::SaveProject(const std::string& path, bool selectedOnly) {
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
  if (saved) SetWindowTitle(path.c_str());
}

void OrvikView::QuickSave() {
  if (m_currentProjectFile.empty() || app().store == nullptr) return;
  app().store->Save(m_currentProjectFile);
}

}  // namespace aem
