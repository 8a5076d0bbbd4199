/*
 * Shows a modal popup that lists one directory and lets the user pick or type a name in it. The
 * caller sets openRequest, calls Draw once a frame and, once confirmed is set, reads
 * currentDirectory and chosenNames; confirmed then stays set until ResetChoice. Folder changes go
 * through ChangeDirectory, which turns what ReadDirectory throws into statusText and falls back to
 * the working directory. Items drawn in a frame leave their centers in m_drawn, where ItemCenter
 * looks them up by label.
 */
#include "gui/app/FileBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;

namespace ImGui {

namespace {

std::string lower(std::string_view text) {
  std::string s(text);
  // The cast to unsigned char is needed: std::tolower is undefined for negative values, which
  // bytes of UTF-8 names have where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string utf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

// The absolute form without a trailing separator, so that its parent is the directory above.
fs::path absoluteDirectory(const fs::path& path) {
  fs::path p = fs::absolute(path).lexically_normal();
  // "/data/x/" has an empty file name and becomes "/data/x"; otherwise going up would only strip
  // the slash and stay in the same folder.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

}  // namespace

FileBrowser::FileBrowser(int flags) : m_flags(flags) {
  SetCaption("file browser");
  ChangeDirectory(fs::current_path());
}

void FileBrowser::SetCaption(const std::string& caption) {
  m_caption = caption;
  // ImGui hides what follows "##" but counts the whole string as the popup's ID, so a new caption
  // also means a new popup.
  m_popupName = caption + "##filebrowser_";
}

void FileBrowser::SetExtensionFilters(const std::vector<std::string>& filters) {
  m_filters.clear();
  for (const std::string& filter : filters) {
    std::string f = lower(filter);
    // Compared in lower case, {".dat", ".DAT", ".*"} gives the two filters ".dat" and ".*", in the
    // order given.
    if (std::find(m_filters.begin(), m_filters.end(), f) == m_filters.end())
      m_filters.push_back(std::move(f));
  }
  // The old index could lie beyond the end of the new list.
  m_currentFilter = 0;
}

bool FileBrowser::ExtensionPasses(const fs::path& extension) const {
  if (m_filters.empty()) return true;
  const std::string& filter = m_filters[static_cast<std::size_t>(m_currentFilter)];
  // ".*" also passes names without an extension.
  return filter == ".*" || lower(utf8(extension)) == filter;
}

void FileBrowser::SetDirectory(const fs::path& path) {
  currentDirectory = absoluteDirectory(path);
  // This may throw with currentDirectory already changed and the old choice still set;
  // ChangeDirectory recovers by setting another directory.
  ReadDirectory();
  chosenNames.clear();
  m_typedName[0] = '\0';
}

// False means the requested directory was not opened, even when the fallback worked. A later
// success does not clear statusText; the caller does.
bool FileBrowser::ChangeDirectory(const fs::path& path) {
  try {
    SetDirectory(path);
    return true;
  } catch (const std::exception& e) {
    statusText = std::string("last error: ") + e.what();
  } catch (...) {
    statusText = "last error: unknown";
  }
  try {
    SetDirectory(fs::current_path());
  } catch (...) {
    // Not even the working directory can be read: only ".." is listed.
    m_entries.resize(std::min<std::size_t>(m_entries.size(), 1));
  }
  return false;
}

void FileBrowser::ReadDirectory() {
  m_entries.clear();
  // Added before the iterator can throw, so that a failed read still leaves a way up.
  m_entries.push_back({true, "..", "[D] ..", {}});
  for (const fs::directory_entry& entry : fs::directory_iterator(currentDirectory)) {
    std::error_code ec;
    const fs::file_status status = entry.status(ec);
    // A link whose target is gone is no error and is skipped below; another failure ends the
    // listing by exception.
    if (ec && ec != std::errc::no_such_file_or_directory)
      throw fs::filesystem_error("directory_entry::status", entry.path(), ec);
    const bool directory = fs::is_directory(status);
    if (!directory && !fs::is_regular_file(status)) continue;  // a dangling link, a device, ...
    const fs::path name = entry.path().filename();
    m_entries.push_back(
        {directory, name, std::string(directory ? "[D] " : "[F] ") + utf8(name), name.extension()});
  }
  // Directories come first; within each group names compare by raw bytes, so "Zeta" stands before
  // "alpha".
  std::sort(m_entries.begin(), m_entries.end(), [](const BrowserEntry& a, const BrowserEntry& b) {
    if (a.isDirectory != b.isDirectory) return a.isDirectory;
    return a.name.native() < b.name.native();
  });
}

void FileBrowser::ResetChoice() {
  chosenNames.clear();
  m_typedName[0] = '\0';
  confirmed = false;
}

ImVec2 FileBrowser::ItemCenter(std::string_view label) const {
  // An item not drawn in the latest frame gives (-1, -1).
  const auto it = m_drawn.find(label);
  return it == m_drawn.end() ? ImVec2(-1.0f, -1.0f) : it->second;
}

// Must directly follow the item's own call, because ImGui reports the rectangle of the last item
// only.
void FileBrowser::Remember(std::string_view label) {
  const ImVec2 a = GetItemRectMin();
  const ImVec2 b = GetItemRectMax();
  m_drawn[std::string(label)] = ImVec2(0.5f * (a.x + b.x), 0.5f * (a.y + b.y));
}

void FileBrowser::ChooseAlone(const fs::path& name) {
  chosenNames.clear();
  chosenNames.insert(name);
  const std::string text = utf8(name);
  // A name longer than the field is cut there only; chosenNames keeps it whole.
  const std::size_t n = std::min(text.size(), sizeof m_typedName - 1);
  std::memcpy(m_typedName, text.data(), n);
  m_typedName[n] = '\0';
}

void FileBrowser::DrawPathButtons() {
  // The root first (the drive), then each directory name.
  struct Element {
    std::string text;
    fs::path upTo;
  };
  std::vector<Element> elements;
  fs::path upTo;
  for (const fs::path& element : currentDirectory) {
    // For "/home/a" the elements are "/", "home" and "a", with upTo "/", "/home" and "/home/a".
    upTo /= element;
    if (element.empty() || (element == "/" && !elements.empty())) continue;
    elements.push_back({utf8(element), upTo});
  }
  if (elements.empty()) return;

  // The row ends with the current folder and the refresh button: where it would run past the
  // dialog, the leading folders give way to "..." (the folder above the first one shown).
  const ImGuiStyle& style = GetStyle();
  const float spacing = style.ItemSpacing.x;
  const auto width = [&](std::string_view text) {
    return CalcTextSize(text.data(), text.data() + text.size()).x + 2.0f * style.FramePadding.x;
  };
  SameLine();
  const float room = GetContentRegionAvail().x - spacing - width("*");
  const float dots = width("...") + spacing;
  const std::size_t last = elements.size() - 1;
  std::size_t first = last;
  float used = width(elements[last].text);
  while (first > 0) {
    const float wider = used + spacing + width(elements[first - 1].text);
    // Room for "..." is kept unless the folder being added is the first. With room 200, spacing 8,
    // dots 30, a last name of 60 and others of 50, the row grows from 60 to 118 (148 with dots),
    // then to 176: that fits if it reaches the root, but not with dots (206).
    if (wider + (first - 1 > 0 ? dots : 0.0f) > room) break;
    used = wider;
    --first;
  }
  // A current folder whose name alone is too long shows its start.
  std::string current = elements[last].text;
  const float currentRoom = room - (first > 0 ? dots : 0.0f) - 2.0f * style.FramePadding.x;
  if (first == last && CalcTextSize(current.c_str()).x > currentRoom) {
    std::size_t n = current.size();
    while (n > 0 && CalcTextSize((current.substr(0, n) + "...").c_str()).x > currentRoom) --n;
    current = current.substr(0, n) + "...";
  }

  fs::path target;
  bool clicked = false;
  bool sameLine = false;
  // The index as ID keeps folders of the same name apart for ImGui. The key is the full name, so a
  // shortened button is still found by it.
  const auto button = [&](const std::string& label, const std::string& key, const fs::path& to,
                          int id) {
    if (sameLine) SameLine();
    sameLine = true;
    PushID(id);
    if (SmallButton(label.c_str())) {
      target = to;
      clicked = true;
    }
    Remember(key);
    PopID();
  };
  if (first > 0) button("...", "...", elements[first - 1].upTo, -1);
  for (std::size_t i = first; i <= last; ++i)
    button(i == last ? current : elements[i].text, elements[i].text, elements[i].upTo,
           static_cast<int>(i));
  if (clicked) ChangeDirectory(target);
}

// Returns the directory to enter, or an empty path. The caller makes the change, since
// ChangeDirectory rebuilds m_entries while this loop still walks it.
fs::path FileBrowser::DrawEntries() {
  fs::path enter;
  const bool typed = (m_flags & TypeName) != 0;
  const float rows = typed ? 2.0f : 1.0f;
  // The negative height leaves space below the list for the button row and, with TypeName, the
  // name field.
  BeginChild("ch", ImVec2(0.0f, -rows * GetFrameHeightWithSpacing()), true);
  for (const BrowserEntry& entry : m_entries) {
    if (!entry.isDirectory && !ExtensionPasses(entry.extension)) continue;
    if (!entry.name.native().empty() && entry.name.native()[0] == '$') continue;
    const bool chosen = chosenNames.count(entry.name) != 0;
    const bool clicked = Selectable(entry.label.c_str(), chosen,
                                    ImGuiSelectableFlags_DontClosePopups |
                                        ImGuiSelectableFlags_AllowDoubleClick);
    Remember(entry.label);
    if (clicked) {
      // A click on the chosen name drops it. A click on a directory other than ".." leaves the
      // choice as it is.
      if (chosen) {
        chosenNames.clear();
        m_typedName[0] = '\0';
      } else if (!entry.isDirectory) {
        ChooseAlone(entry.name);
      } else if (entry.name == "..") {
        chosenNames.clear();
      }
    }
    if (IsItemHovered() && IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
      if (entry.isDirectory) {
        // The root is its own parent, so ".." stays there.
        enter = entry.name == ".." ? currentDirectory.parent_path() : currentDirectory / entry.name;
      } else {
        // Chosen again because the second click of a double click also counts as a click and has
        // just dropped the name.
        ChooseAlone(entry.name);
        confirmed = true;
        CloseCurrentPopup();
      }
    }
  }
  EndChild();
  return enter;
}

void FileBrowser::Draw() {
  PushID(this);
  m_drawn.clear();
  // OpenPopup and BeginPopupModal must see the same ID stack, so both come after PushID.
  if (openRequest) OpenPopup(m_popupName.c_str());
  // FirstUseEver applies width and height only while ImGui has no size for this popup; later
  // changes to them have no effect.
  SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)),
                    ImGuiCond_FirstUseEver);
  if (!BeginPopupModal(m_popupName.c_str(), nullptr)) {
    openRequest = false;
    PopID();
    return;
  }

  // The one drive of this system: the root.
  SetNextItemWidth(4.0f * GetFontSize());
  if (BeginCombo("##select_drive", "/")) {
    if (Selectable("/", true) && currentDirectory != currentDirectory.root_path())
      ChangeDirectory(currentDirectory.root_path());
    EndCombo();
  } else {
    // While the combo is open the last item belongs to its list, so its own rectangle is taken
    // only when closed.
    Remember("##select_drive");
  }

  DrawPathButtons();

  SameLine();
  if (SmallButton("*")) {
    try {
      ReadDirectory();
    } catch (...) {
      ChangeDirectory(currentDirectory);
    }
    // A refresh keeps the choice, less the names that have gone from the directory.
    std::set<fs::path> kept;
    for (const BrowserEntry& entry : m_entries)
      if (chosenNames.count(entry.name) != 0) kept.insert(entry.name);
    // A typed name stays though it is not listed: it may be a file yet to be written.
    if (m_typedName[0] != '\0') kept.insert(fs::u8path(m_typedName));
    chosenNames = std::move(kept);
  }
  Remember("*");

  const fs::path enter = DrawEntries();
  if (!enter.empty()) ChangeDirectory(enter);

  if ((m_flags & TypeName) != 0) {
    SetNextItemWidth(-1.0f);
    if (InputText("##name", m_typedName, sizeof m_typedName) && m_typedName[0] != '\0') {
      chosenNames.clear();
      chosenNames.insert(fs::u8path(m_typedName));
    }
    // Enter in the name confirms it, as " OK " does.
    if (IsItemDeactivated() && m_typedName[0] != '\0' && !chosenNames.empty() &&
        (IsKeyPressed(GetKeyIndex(ImGuiKey_Enter)) ||
         IsKeyPressed(GetKeyIndex(ImGuiKey_KeyPadEnter)))) {
      confirmed = true;
      CloseCurrentPopup();
    }
    Remember("##name");
  }

  if (Button(" OK ") && !chosenNames.empty()) {
    confirmed = true;
    CloseCurrentPopup();
  }
  Remember(" OK ");
  SameLine();
  // Closes without setting confirmed, which is how the caller tells it from " OK ".
  if (Button("Cancel")) CloseCurrentPopup();
  Remember("Cancel");
  if (!statusText.empty()) {
    SameLine();
    TextUnformatted(statusText.c_str());
  }
  if (!m_filters.empty()) {
    SameLine();
    SetNextItemWidth(8.0f * GetFontSize());
    const std::string& current = m_filters[static_cast<std::size_t>(m_currentFilter)];
    if (BeginCombo("##type_filters", current.c_str())) {
      for (int i = 0; i < static_cast<int>(m_filters.size()); ++i) {
        const std::string& filter = m_filters[static_cast<std::size_t>(i)];
        // The entries are already drawn, so a new filter shows from the next frame.
        if (Selectable(filter.c_str(), i == m_currentFilter)) m_currentFilter = i;
        Remember(filter);
      }
      EndCombo();
    } else {
      Remember("##type_filters");
    }
  }
  EndPopup();
  openRequest = false;
  PopID();
}

}  // namespace ImGui
