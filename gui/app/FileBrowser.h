// The GUI's file dialog: a modal popup that lists one directory, lets the user walk the
// directories, filter files by extension, pick a file or (with TypeName) type a new name, and
// confirm or cancel. It knows nothing of projects: the owner opens it (openRequest), draws it
// every frame, reads `confirmed`, `currentDirectory` and `chosenNames`, and resets the choice.
// On Linux there is one drive, the root "/", whose parent is itself. Paths are UTF-8
// std::filesystem paths.
#pragma once

#include <imgui.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ImGui {

// Flags fixed at construction.
enum FileBrowserFlags_ : int {
  FileBrowserFlags_None = 0,
  FileBrowserFlags_TypeName = 2,  // a text field for a file name that need not exist
};

struct BrowserEntry {
  bool isDirectory = false;
  std::filesystem::path name;       // relative to the current directory
  std::string label;                // "[D] " or "[F] " and the name
  std::filesystem::path extension;
};

class FileBrowser {
 public:
  static constexpr int TypeName = FileBrowserFlags_TypeName;

  // 700 x 450, caption "file browser", the working directory, no filters.
  explicit FileBrowser(int flags = 0);
  int Flags() const { return m_flags; }

  // Draws the popup (nothing while it is closed); once per frame.
  void Draw();
  void SetCaption(const std::string& caption);
  const std::string& PopupName() const { return m_popupName; }
  // Lower case, repeats dropped, the first one current.
  void SetExtensionFilters(const std::vector<std::string>& filters);
  const std::vector<std::string>& ExtensionFilters() const { return m_filters; }
  int CurrentFilter() const { return m_currentFilter; }
  // Without filters or under ".*" every extension; else the lower-cased extension must equal
  // the current filter.
  bool ExtensionPasses(const std::filesystem::path& extension) const;
  // The absolute directory, read, with the choice cleared: true. On failure the status text
  // says why and the working directory is shown instead: false.
  bool ChangeDirectory(const std::filesystem::path& path);
  // ".." first, then the directories and the regular files (links as their targets), each group
  // in code-unit order. Throws std::filesystem::filesystem_error when the directory cannot be
  // read.
  void ReadDirectory();
  // No chosen name, no typed name, not confirmed.
  void ResetChoice();
  const std::vector<BrowserEntry>& Entries() const { return m_entries; }
  const char* TypedName() const { return m_typedName; }

  // Where the widget with this label was drawn in the last frame ((-1, -1) when it was not):
  // entry labels, path elements, "*", " OK ", "Cancel", "##name", "##type_filters".
  ImVec2 ItemCenter(std::string_view label) const;

  int width = 700;
  int height = 450;
  bool openRequest = false;
  bool confirmed = false;
  std::string statusText;
  std::filesystem::path currentDirectory;
  std::set<std::filesystem::path> chosenNames;

 private:
  void SetDirectory(const std::filesystem::path& path);
  void DrawPathButtons();
  // The listing; a directory double-clicked there, or empty.
  std::filesystem::path DrawEntries();
  void Remember(std::string_view label);
  void ChooseAlone(const std::filesystem::path& name);

  int m_flags = 0;
  std::string m_caption;
  std::string m_popupName;
  std::vector<std::string> m_filters;
  int m_currentFilter = 0;
  std::vector<BrowserEntry> m_entries;
  char m_typedName[512] = {};
  std::map<std::string, ImVec2, std::less<>> m_drawn;
};

}  // namespace ImGui
