// The project file: the model as command text the core reads back after "switch" and the
// path. The store writes its own blocks and calls the families' writers in the file's fixed
// order; the core writes its line-sink and double-root blocks through the save-line callback
// into the same file. The file is written beside its target and renamed over it only when every
// line was written and the file closed, so a failed save keeps the previous file; the error box
// names the file and the cause.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/store/ProjectLine.h"
#include "gui/polygon/Polygon.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

// The report lines, in the order they are shown.
enum Report {
  kGlobalAquifers, kReferencePoints, kPolygons, kPolyAquifers, kGivenWells, kWarels,
  kHeadWells, kTheissWells, kMultiWells, kResistanceAT, kHeadAT, kLeakyAT, kMultiResistanceAT,
  kMultiHeadAT, kResistanceVA, kLeakyVA, kGivenVA, kMultiResistanceVA, kPhreaticVA,
  kResistanceAR, kLeakyAR, kGivenAR, kMultiResistanceAR, kLinesinks, kDoubleRoots,
  kStringGeometries, kCurviStrings, kDoublets, kDensityPoints, kWarelSequences, kReportCount
};

constexpr const char* kReportFormats[kReportCount] = {
    "Wrote %d global aquifers to the file '%s'",
    "Wrote %d reference points to the file '%s'",
    "Wrote %d polygons to the file '%s'",
    "Wrote %d poly-aquifers to the file '%s'",
    "Wrote %d Given Wells to the file '%s'",
    "Wrote %d Warels to the file '%s'",
    "Wrote %d Head Specified Wells to the file '%s'",
    "Wrote %d Theiss Wells to the file '%s'",
    "Wrote %d Multi-Aquifer Wells to the file '%s'",
    "Wrote %d Resistance atards to the file '%s'",
    "Wrote %d Head atards to the file '%s'",
    "Wrote %d Leaky atards to the file '%s'",
    "Wrote %d Multi-Resistance atards to the file '%s'",
    "Wrote %d Multi-Head atards to the file '%s'",
    "Wrote %d Resistance varels to the file '%s'",
    "Wrote %d Leaky varels to the file '%s'",
    "Wrote %d Given varels to the file '%s'",
    "Wrote %d Multi-Resistance varels to the file '%s'",
    "Wrote %d Phreatic Storage varels to the file '%s'",
    "Wrote %d Resistance arels to the file '%s'",
    "Wrote %d Leaky arels to the file '%s'",
    "Wrote %d Given arels to the file '%s'",
    "Wrote %d Multi-Resistance arels to the file '%s'",
    "Wrote %d linesinks to the file '%s'",
    "Wrote %d double-root elements to the file '%s'",
    "Wrote %d string geometries to the file '%s'",
    "Wrote %d curvilinear strings to the file '%s'",
    "Wrote %d doublets to the file '%s'",
    "Wrote %d density points to the file '%s'",
    "Wrote %d warel sequences to the file '%s'",
};

// The counts of one save; lines left out stay -1.
struct Counts {
  int n[kReportCount];
  Counts() {
    for (int& v : n) v = -1;
  }
  int& operator[](Report r) { return n[r]; }
};

// A kind and boundary of the aquitard, variable-strength and area-element blocks (top: true
// for the top boundary; the leaky kinds take the separating bed below their layer).
struct KindBoundary {
  TypeId type;
  bool top;
  Report report;
};

constexpr KindBoundary kAquitardBlocks[] = {
    {kTypeResistanceAT, true, kResistanceAT},
    {kTypeResistanceAT, false, kResistanceAT},
    {kTypeLeakyAT, false, kLeakyAT},
    {kTypeHeadAT, true, kHeadAT},
    {kTypeHeadAT, false, kHeadAT},
    {kTypeMultiResistanceAT, true, kMultiResistanceAT},
    {kTypeMultiResistanceAT, false, kMultiResistanceAT},
    {kTypeMultiHeadAT, true, kMultiHeadAT},
    {kTypeMultiHeadAT, false, kMultiHeadAT}};

constexpr KindBoundary kVarelBlocks[] = {
    {kTypeResistanceVA, true, kResistanceVA},
    {kTypeResistanceVA, false, kResistanceVA},
    {kTypeLeakyVA, false, kLeakyVA},
    {kTypeGivenVA, true, kGivenVA},
    {kTypeGivenVA, false, kGivenVA},
    {kTypeMResistanceVA, true, kMultiResistanceVA},
    {kTypeMResistanceVA, false, kMultiResistanceVA},
    {kTypePhreaticVA, true, kPhreaticVA}};

constexpr KindBoundary kArelBlocks[] = {
    {kTypeResistanceVA, true, kResistanceAR},
    {kTypeResistanceVA, false, kResistanceAR},
    {kTypeLeakyVA, false, kLeakyAR},
    {kTypeGivenVA, true, kGivenAR},
    {kTypeGivenVA, false, kGivenAR},
    {kTypeMResistanceVA, true, kMultiResistanceAR},
    {kTypeMResistanceVA, false, kMultiResistanceAR}};

void errorBox(const std::string& text) { ShowUserMessage(text, "Error"); }

// The file under a project save: every write of the families' writers passes through it, and
// the first failure of a write or of the close is kept with its cause.
struct GuardedFile {
  int fd = -1;
  int error = 0;  // errno of the first failure, 0 while all went well
};

ssize_t writeAll(void* cookie, const char* data, std::size_t size) {
  auto* f = static_cast<GuardedFile*>(cookie);
  if (f->error != 0) return -1;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(f->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f->error = n < 0 ? errno : EIO;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int closeFile(void* cookie) {
  auto* f = static_cast<GuardedFile*>(cookie);
  const int result = ::close(f->fd);
  if (result != 0 && f->error == 0) f->error = errno;
  return result;
}

std::string causeOf(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// A new file in the target's directory, with the target's permissions when it exists (else the
// usual ones of a new file): null, with the error box, when it cannot be made.
std::FILE* openBeside(const std::string& path, std::string& temporary, GuardedFile& save) {
  const std::filesystem::path target(path);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    errorBox("Could not open the file " + path + ": " + causeOf(errno));
    return nullptr;
  }
  temporary = name.data();
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  ::fchmod(fd, mode);
  save.fd = fd;
  std::FILE* file = ::fopencookie(&save, "w", {nullptr, writeAll, nullptr, closeFile});
  if (file == nullptr) {
    errorBox("Could not open the file " + path + ": " + causeOf(errno));
    ::close(fd);
    std::remove(temporary.c_str());
  }
  return file;
}

// Every line reached the file, the file was closed and took the target's place; otherwise the
// error box with the cause, the new file removed and the target as it was.
bool finish(std::FILE* file, const GuardedFile& save, const std::string& temporary,
            const std::string& path) {
  bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  written = std::fclose(file) == 0 && written && save.error == 0;
  if (!written) {
    std::remove(temporary.c_str());
    errorBox("Could not write the file " + path + ": " + causeOf(save.error));
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = errno;
    std::remove(temporary.c_str());
    errorBox("Could not overwrite '" + path + "': " + causeOf(cause));
    return false;
  }
  return true;
}

void report(Counts& counts, const std::string& path, bool selected) {
  OrvikConsole* console = app().console;
  if (console == nullptr) return;
  for (int r = 0; r < kReportCount; ++r) {
    if (counts.n[r] < 0) continue;
    const char* format = selected && r == kReferencePoints
                             ? "Wrote %d reference points to the file '%s'"
                             : kReportFormats[r];
    char line[400];
    std::snprintf(line, sizeof line, format, counts.n[r], path.c_str());
    console->AddLine(line);
  }
  console->MarkScroll();
}

}  // namespace

void ArrayContainer_c::WriteSaveLine(std::string_view line) {
  if (m_saveFile == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), m_saveFile);
  std::fputc('\n', m_saveFile);
}

bool ArrayContainer_c::Save(const std::string& path) { return WriteProject(path, false); }

bool ArrayContainer_c::SaveSelected(const std::string& path) { return WriteProject(path, true); }

bool ArrayContainer_c::WriteProject(const std::string& path, bool selected) {
  std::string temporary;
  GuardedFile save;
  std::FILE* file = openBeside(path, temporary, save);
  if (file == nullptr) return false;
  Counts counts;
  WriteBlocks(file, selected, counts.n);
  if (!finish(file, save, temporary, path)) return false;
  if (selected) {
    counts[kWarels] = -1;
    counts[kLinesinks] = -1;
    counts[kDoubleRoots] = -1;
  }
  report(counts, path, selected);
  return true;
}

std::string ArrayContainer_c::ProjectText() {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = ::open_memstream(&buffer, &size);
  if (file == nullptr) return std::string();
  {
    QuietProjectLines quiet;
    Counts counts;
    WriteBlocks(file, false, counts.n);
  }
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

void ArrayContainer_c::WriteBlocks(std::FILE* file, bool selected, int* n) {
  m_saveFile = file;
  for (int r = 0; r < kReportCount; ++r) n[r] = 0;
  const auto counts = [n](Report r) -> int& { return n[r]; };
  const int layers = COREaqgetnlayers();

  std::fputs("  return\n", file);
  for (int layer = 1; layer <= layers; ++layer) {
    SaveInfAquifers(file, layer);
    counts(kGlobalAquifers) += GetInfAquifer(layer) != nullptr ? 1 : 0;
  }
  for (int layer = 1; layer <= layers; ++layer) {
    SaveReferencePoints(file, layer);
    for (int i = 0; i < m_referencePoints.Count(); ++i) {
      auto* point = static_cast<ReferencePoint*>(m_referencePoints[i]);
      counts(kReferencePoints) += point->GetLayer() == layer && point->m_initialized != 0;
    }
  }
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    if (!polygon->IsArel() && (!selected || polygon->GoesWithSelection() != 0))
      ++counts(kPolygons);
  }
  if (selected)
    WriteSelectedPolygonBlock(file);
  else
    WritePolygonBlock(file);

  for (int layer = 1; layer <= layers; ++layer) {
    if (selected)
      SaveSelectedPolyAquifers(file, layer);
    else
      SavePolyAquifers(file, layer);
  }
  for (int i = 0; i < m_polyAquifers.Count(); ++i) {
    auto* aquifer = dynamic_cast<PolyElement_c*>(m_polyAquifers[i]);
    counts(kPolyAquifers) += !selected || (aquifer != nullptr && aquifer->GoesWithSelection() != 0);
  }

  for (int layer = 1; layer <= layers; ++layer) {
    if (selected) {
      SaveSelectedGivenWells(file, layer);
      SaveSelectedHeadWells(file, layer);
      SaveSelectedTheissWells(file, layer);
      SaveSelectedMultiWells(file, layer);
    } else {
      SaveGivenWells(file, layer);
      SaveHeadWells(file, layer);
      SaveTheissWells(file, layer);
      SaveMultiWells(file, layer);
    }
  }
  const auto wells = [&](Kind kind) { return selected ? Selected(kind).Count() : All(kind).Count(); };
  counts(kGivenWells) = wells(kGivenWell);
  counts(kHeadWells) = wells(kHeadWell);
  counts(kTheissWells) = wells(kTheissWell);
  counts(kMultiWells) = wells(kMultiWell);

  for (int layer = 1; layer <= layers; ++layer)
    for (const KindBoundary& b : kAquitardBlocks)
      counts(b.report) += selected ? SaveSelectedAquitards(b.type, file, layer, b.top)
                                   : SaveAquitards(b.type, file, layer, b.top);
  for (int layer = 1; layer <= layers; ++layer)
    for (const KindBoundary& b : kVarelBlocks)
      counts(b.report) += selected ? SaveSelectedVarels(b.type, file, layer, b.top)
                                   : SaveVarels(b.type, file, layer, b.top);
  for (int layer = 1; layer <= layers; ++layer)
    for (const KindBoundary& b : kArelBlocks)
      counts(b.report) += selected ? SaveSelectedArels(b.type, file, layer, b.top)
                                   : SaveArels(b.type, file, layer, b.top);

  if (!selected) {
    CORElswrite();
    COREdrwrite();
    counts(kLinesinks) = CORElsnumber();
    counts(kDoubleRoots) = COREdrnumber();
  }
  if (selected) {
    SaveSelectedStringGeometries(file);
    counts(kStringGeometries) = CountSelectedCurviStrings();
  } else {
    SaveStringGeometries(file);
    counts(kStringGeometries) = GetNumCurviStrings();
  }
  for (int layer = 1; layer <= layers; ++layer) {
    if (selected) {
      SaveSelectedCurel(file, layer);
      counts(kCurviStrings) += CountSelectedCurviStringsInLayer(layer);
    } else {
      SaveCurel(file, layer);
      counts(kCurviStrings) += CountCurviStringsInLayer(layer);
    }
  }
  for (int layer = 1; layer <= layers; ++layer)
    counts(kDoublets) += selected ? SaveSelectedDoublets(file, layer) : SaveDoublets(file, layer);
  for (int layer = 1; layer <= layers; ++layer)
    counts(kDensityPoints) +=
        selected ? SaveSelectedDensityPoints(file, layer) : SaveDensityPoints(file, layer);
  for (int layer = 1; layer <= layers; ++layer)
    counts(kWarelSequences) += selected ? SaveSelectedWarels(file, layer) : SaveWarels(file, layer);
  counts(kWarels) = CountWarels();
  std::fputs("switch\n  end\n", file);
  m_saveFile = nullptr;
}

}  // namespace aem
