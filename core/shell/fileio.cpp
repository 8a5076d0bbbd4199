#include "core/shell/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/shell/chars.h"

namespace core {
namespace {

enum class LastOp { None, Read, Write };

struct FioSlot {
  int unit = 0;  // 0: slot free
  bool device = false;
  bool readOnly = false;
  bool regular = false;
  bool failed = false;   // a write, flush or cut of the file failed
  int failure = 0;       // its errno
  bool replace = false;  // written to temp, which takes the name at the close
  bool cut = false;      // the last line read held more than LINELEN columns
  int lastColumn = 0;    // then the column of its last character other than a blank
  int beyondLen = 0;     // the columns past LINELEN kept of that line (at most FIO_BEYOND)
  char beyond[FIO_BEYOND]{};
  FileForm form = FileForm::Formatted;
  LastOp last = LastOp::None;
  int lines = 0;  // text lines read since the open or the last rewind
  int serial = 0;  // this opening's number
  std::FILE* file = nullptr;
  std::size_t nameLen = 0;
  char name[FIO_MAXPATH]{};
  char temp[FIO_MAXPATH]{};
};

constexpr std::size_t kBufferSize = 1 << 16;

// Written and read by the file slots' open, close and lookup alone.
constinit FioSlot g_slots[FIO_MAXOPEN];
int g_openings = 0;  // written by fioOpen; read by fioOpenSerial through the slots
// Units of fioWholeOnly, 0 where free: written by fioWholeOnly; read by fioCloseAll.
int g_wholeOnly[FIO_MAXOPEN]{};
char g_buffers[FIO_MAXOPEN][kBufferSize];

// errno of the last failed write, flush, close or rename; written by the slots' transfers and
// closes, read by fioLastCause.
int g_lastErrno = 0;

constexpr std::string_view kDevices[] = {"NUL",  "PRN",  "LPT1", "LPT2",
                                         "LPT3", "COM1", "COM2", "AUX"};


// The device's name in upper case, or "" when name is not a device.
std::string_view deviceName(std::string_view name) {
  for (std::string_view d : kDevices)
    if (equalNoCase(name, d)) return d;
  return {};
}

FioSlot* findSlot(int unit) {
  if (unit < 1) return nullptr;
  for (FioSlot& s : g_slots)
    if (s.unit == unit) return &s;
  return nullptr;
}

std::string_view slotName(const FioSlot& s) { return {s.name, s.nameLen}; }

FioSlot* freeSlot() {
  for (FioSlot& s : g_slots)
    if (s.unit == 0) return &s;
  return nullptr;
}

// Canonical absolute path; for a file that does not exist yet, its directory is canonicalised.
bool canonicalName(std::string_view name, std::string& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path abs = fs::absolute(fs::path(std::string(name)), ec);
  if (ec) return false;
  fs::path canon = fs::weakly_canonical(abs, ec);
  if (ec) return false;
  out = canon.string();
  return !out.empty() && out.size() < FIO_MAXPATH;
}

enum class OpenStatus { Old, New, Unknown, Bad };

OpenStatus parseStatus(std::string_view status) {
  status = trimRight(status);
  if (equalNoCase(status, "OLD")) return OpenStatus::Old;
  if (equalNoCase(status, "NEW")) return OpenStatus::New;
  if (equalNoCase(status, "UNKNOWN")) return OpenStatus::Unknown;
  return OpenStatus::Bad;
}

void setName(FioSlot& s, std::string_view name) {
  s.nameLen = name.size() < FIO_MAXPATH ? name.size() : FIO_MAXPATH - 1;
  std::memcpy(s.name, name.data(), s.nameLen);
  s.name[s.nameLen] = '\0';
}

// A free slot takes an opened file of the unit: the slot's own buffer, the form and the name;
// everything else as in a free slot, for the caller to set.
void takeSlot(FioSlot& slot, int unit, std::FILE* f, FileForm form, std::string_view name) {
  std::setvbuf(f, g_buffers[static_cast<std::size_t>(&slot - g_slots)], _IOFBF, kBufferSize);
  slot = FioSlot{};
  slot.unit = unit;
  slot.form = form;
  slot.file = f;
  setName(slot, name);
}

int noteFailure(int rc) {
  g_lastErrno = errno;
  return rc;
}

// A write on the slot failed: the file is not to be kept.
int writeFailed(FioSlot& s) {
  if (!s.failed) s.failure = errno;
  s.failed = true;
  return noteFailure(FIO_ERR_IO);
}

// A file of fioOpenReplace takes its name only when nothing failed; a delete drops it.
int closeSlot(FioSlot& s, bool deleteFile) {
  int rc = 0;
  g_lastErrno = s.failed ? s.failure : 0;  // the cause of the file's first failure
  if (s.file && std::fclose(s.file) != 0 && !s.failed) rc = noteFailure(FIO_ERR_CLOSE);
  if (s.failed && !deleteFile) rc = FIO_ERR_IO;
  if (s.replace) {
    if (rc != 0 || deleteFile)
      ::unlink(s.temp);
    else if (std::rename(s.temp, s.name) != 0) {
      rc = noteFailure(FIO_ERR_CLOSE);
      ::unlink(s.temp);
    }
  } else if (s.regular && deleteFile && std::remove(s.name) != 0) {
    rc = noteFailure(FIO_ERR_CLOSE);
  }
  s = FioSlot{};
  return rc;
}

// What cannot be read or written as a file: a folder; and what may block on or never end: a
// FIFO, a socket, a block device.
bool unusable(const struct stat& info) {
  return S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
         S_ISBLK(info.st_mode);
}

// Brings the stream into the state for the next transfer. Sequential access: the first write
// after an open, a rewind or a read cuts the file at the current position.
int prepare(FioSlot& s, LastOp op) {
  if (op == s.last) return 0;
  if (op == LastOp::Write) {
    if (s.readOnly) return FIO_ERR_IO;
    if (std::fseek(s.file, 0, SEEK_CUR) != 0) return writeFailed(s);
    if (s.regular) {
      off_t pos = ftello(s.file);
      if (pos < 0 || std::fflush(s.file) != 0) return writeFailed(s);
      if (ftruncate(fileno(s.file), pos) != 0) return writeFailed(s);
    }
  } else if (s.last == LastOp::Write) {
    if (std::fflush(s.file) != 0 || std::fseek(s.file, 0, SEEK_CUR) != 0) return writeFailed(s);
  }
  s.last = op;
  return 0;
}

// Looks up a unit for a transfer of the given form.
int transferSlot(int unit, FileForm form, FioSlot*& slot) {
  slot = findSlot(unit);
  if (!slot) return FIO_ERR_NOT_OPEN;
  if (slot->form != form) return FIO_ERR_FORM;
  return 0;
}

// Reads one text line, handing each character to put; a line ends at LF, CR LF or a CR alone. The
// line ends after FIO_MAXLINE characters without a line end, so a file that has none (or an
// endless one) still gives lines.
template <class Put>
int readTextLine(std::FILE* f, Put put) {
  int c = getc_unlocked(f);
  if (c == EOF) return std::ferror(f) ? FIO_ERR_IO : FIO_EOF;
  for (std::size_t n = 0;; ++n) {
    if (c == '\n') return 0;
    if (c == EOF) return std::ferror(f) ? FIO_ERR_IO : 0;
    if (n == FIO_MAXLINE) {
      ungetc(c, f);
      return 0;
    }
    if (c == '\r') {  // CR LF, and a CR alone, end the line
      int d = getc_unlocked(f);
      if (d == '\n') return 0;
      if (d == EOF) return std::ferror(f) ? FIO_ERR_IO : 0;
      ungetc(d, f);
      return 0;
    }
    put(static_cast<char>(c));
    c = getc_unlocked(f);
  }
}

void putLength(unsigned char* p, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(n >> (8 * i));
}
std::uint32_t getLength(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads a record's leading length. FIO_EOF when no byte is left.
int readHeader(std::FILE* f, std::uint32_t& length) {
  unsigned char head[4];
  std::size_t got = std::fread(head, 1, 4, f);
  if (got == 0) return std::ferror(f) ? FIO_ERR_IO : FIO_EOF;
  if (got < 4) return FIO_ERR_RECORD;
  length = getLength(head);
  if (length > 0x7fffffffu) return FIO_ERR_RECORD;  // continued sub-records are not written here
  return 0;
}

int readTrailer(std::FILE* f, std::uint32_t length) {
  unsigned char tail[4];
  if (std::fread(tail, 1, 4, f) != 4) return std::ferror(f) ? FIO_ERR_IO : FIO_ERR_RECORD;
  return getLength(tail) == length ? 0 : FIO_ERR_RECORD;
}

}  // namespace

int fioOpen(int unit, std::string_view name, std::string_view status, FileForm form, bool append) {
  if (unit < 1) return FIO_ERR_UNIT;
  name = trimRight(name);
  if (name.empty()) return FIO_ERR_NAME;
  OpenStatus st = parseStatus(status);
  if (st == OpenStatus::Bad) return FIO_ERR_STATUS;
  FioSlot* held = findSlot(unit);

  std::string_view device = deviceName(name);
  if (!device.empty()) {
    if (held && held->device && slotName(*held) == device) return 0;
    if (held) closeSlot(*held, false);
    FioSlot* slot = freeSlot();
    if (!slot) return FIO_ERR_TABLE;
    slot->unit = unit;
    slot->device = true;
    slot->form = form;
    setName(*slot, device);
    return 0;
  }

  std::string canon;
  if (!canonicalName(name, canon)) return FIO_ERR_NAME;
  if (held && !held->device && slotName(*held) == canon) return 0;
  for (const FioSlot& s : g_slots)
    if (s.unit != 0 && s.unit != unit && !s.device && slotName(s) == canon) return FIO_ERR_IN_USE;

  struct stat info;
  bool exists = ::stat(canon.c_str(), &info) == 0;
  if (exists && unusable(info)) return FIO_ERR_NOT_REGULAR;
  if (st == OpenStatus::Old && !exists) return FIO_ERR_NOT_FOUND;
  if (st == OpenStatus::New && exists) return FIO_ERR_EXISTS;

  if (held) closeSlot(*held, false);
  FioSlot* slot = freeSlot();
  if (!slot) return FIO_ERR_TABLE;

  // Opened without blocking (a FIFO put in place after the look above), then checked again.
  bool readOnly = false;
  int fd = -1;
  if (exists) {
    fd = ::open(canon.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
      fd = ::open(canon.c_str(), O_RDONLY | O_NONBLOCK);
      readOnly = fd >= 0;
    }
  } else {
    const int excl = st == OpenStatus::New ? O_EXCL : 0;
    fd = ::open(canon.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | excl, 0666);
  }
  if (fd < 0) return FIO_ERR_OPEN;
  struct stat opened{};
  if (fstat(fd, &opened) != 0 || unusable(opened)) {
    const bool special = unusable(opened);
    ::close(fd);
    return special ? FIO_ERR_NOT_REGULAR : FIO_ERR_OPEN;
  }
  std::FILE* f = nullptr;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    f = ::fdopen(fd, readOnly ? "rb" : "r+b");
  if (!f) {
    ::close(fd);
    return FIO_ERR_OPEN;
  }
  takeSlot(*slot, unit, f, form, canon);
  slot->readOnly = readOnly;
  slot->regular = S_ISREG(opened.st_mode);
  slot->serial = ++g_openings;
  if (append) {
    if (std::fseek(f, 0, SEEK_END) != 0) {
      closeSlot(*slot, false);
      return FIO_ERR_IO;
    }
    slot->last = LastOp::Write;
  }
  return 0;
}

int fioOpenReplace(int unit, std::string_view name, FileForm form) {
  g_lastErrno = 0;
  if (unit < 1) return FIO_ERR_UNIT;
  name = trimRight(name);
  if (name.empty()) return FIO_ERR_NAME;
  if (!deviceName(name).empty()) return fioOpen(unit, name, "UNKNOWN", form);
  std::string canon;
  if (!canonicalName(name, canon)) return FIO_ERR_NAME;
  for (const FioSlot& s : g_slots)
    if (s.unit != 0 && s.unit != unit && !s.device && slotName(s) == canon) return FIO_ERR_IN_USE;
  struct stat info;
  if (::stat(canon.c_str(), &info) == 0) {
    if (unusable(info)) return FIO_ERR_NOT_REGULAR;
    if (S_ISCHR(info.st_mode)) return fioOpen(unit, canon, "UNKNOWN", form);
  }
  // A file still being written when the program ends takes its name then, as it would have had
  // (unless its unit is whole-only: see fioCloseAll).
  static const bool closesAtExit = std::atexit(fioCloseAll) == 0;
  (void)closesAtExit;
  if (FioSlot* held = findSlot(unit)) closeSlot(*held, false);
  FioSlot* slot = freeSlot();
  if (!slot) return FIO_ERR_TABLE;

  // The temporary file: ".NAME.XXXXXX" beside the file, NAME cut to keep within a file name.
  const std::size_t slash = canon.rfind('/');
  const std::string dir = canon.substr(0, slash + 1);
  std::string temp = dir + "." + canon.substr(slash + 1, 200) + ".XXXXXX";
  if (temp.size() >= FIO_MAXPATH) return FIO_ERR_NAME;
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return noteFailure(FIO_ERR_OPEN);
  const mode_t mask = ::umask(0);  // the mode a new file would get
  ::umask(mask);
  std::FILE* f = nullptr;
  if (::fchmod(fd, 0666 & ~mask) == 0) f = ::fdopen(fd, "w+b");
  if (!f) {
    noteFailure(0);
    ::close(fd);
    ::unlink(temp.c_str());
    return FIO_ERR_OPEN;
  }
  takeSlot(*slot, unit, f, form, canon);
  slot->regular = true;
  slot->replace = true;
  std::memcpy(slot->temp, temp.c_str(), temp.size() + 1);
  return 0;
}

std::string fioLastCause() { return g_lastErrno == 0 ? std::string() : std::strerror(g_lastErrno); }

int fioClose(int unit, bool deleteFile) {
  FioSlot* s = findSlot(unit);
  return s ? closeSlot(*s, deleteFile) : 0;
}

void fioCloseAll() {
  for (FioSlot& s : g_slots) {
    if (s.unit == 0) continue;
    const bool cutShort =
        s.replace && std::find(std::begin(g_wholeOnly), std::end(g_wholeOnly), s.unit) !=
                         std::end(g_wholeOnly);
    closeSlot(s, cutShort);
  }
}

void fioWholeOnly(int unit, bool on) {
  if (unit < 1) return;
  int* const end = std::end(g_wholeOnly);
  int* held = std::find(std::begin(g_wholeOnly), end, unit);
  if (!on) {
    if (held != end) *held = 0;
    return;
  }
  if (held == end) held = std::find(std::begin(g_wholeOnly), end, 0);
  if (held != end) *held = unit;
}

bool fioIsOpen(int unit) { return findSlot(unit) != nullptr; }

std::string_view fioNameView(int unit) {
  const FioSlot* s = findSlot(unit);
  return s ? slotName(*s) : std::string_view{};
}

std::string fioName(int unit) { return std::string(fioNameView(unit)); }

bool fioExists(std::string_view name) {
  name = trimRight(name);
  if (name.empty()) return false;
  if (!deviceName(name).empty()) return true;
  struct stat info;
  return ::stat(std::string(name).c_str(), &info) == 0;
}

bool fioIsFolder(std::string_view name) {
  name = trimRight(name);
  struct stat info;
  return !name.empty() && deviceName(name).empty() &&
         ::stat(std::string(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int fioUnitOf(std::string_view name) {
  name = trimRight(name);
  if (name.empty()) return 0;
  std::string_view device = deviceName(name);
  std::string canon;
  if (device.empty() && !canonicalName(name, canon)) return 0;
  int found = 0;
  for (const FioSlot& s : g_slots) {
    if (s.unit == 0 || s.device != !device.empty()) continue;
    if (slotName(s) != (device.empty() ? std::string_view(canon) : device)) continue;
    if (found == 0 || s.unit < found) found = s.unit;  // a device may be open on several units
  }
  return found;
}

bool fioIsNullDevice(std::string_view name) { return !deviceName(trimRight(name)).empty(); }

bool fioIsRegular(std::string_view name) {
  name = trimRight(name);
  if (name.empty()) return false;
  struct stat info;
  return ::stat(std::string(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int fioReadLine(int unit, LineText& line) {
  FioSlot* s;
  if (int rc = transferSlot(unit, FileForm::Formatted, s)) return rc;
  if (s->device) return FIO_EOF;
  if (int rc = prepare(*s, LastOp::Read)) return rc;
  std::size_t n = 0;
  char tmp[LINELEN];
  bool text = true;
  bool cut = false;
  int beyondLen = 0;
  std::size_t column = 0, lastColumn = 0;
  int rc = readTextLine(s->file, [&](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\v' && c != '\f') || u == 0x7f)
      text = false;
    ++column;
    if (n < LINELEN) {
      tmp[n++] = c;
      return;
    }
    if (beyondLen < FIO_BEYOND) s->beyond[beyondLen++] = c;
    if (c != ' ' && c != '\t' && c != '\r') {
      cut = true;
      lastColumn = column;
    }
  });
  s->cut = cut;
  s->beyondLen = cut ? beyondLen : 0;
  s->lastColumn = cut ? static_cast<int>(std::min<std::size_t>(lastColumn, 1 << 30)) : 0;
  if (rc != 0) return rc;
  ++s->lines;
  if (!text) return FIO_ERR_TEXT;
  line.assign(std::string_view(tmp, n));
  return 0;
}

int fioReadText(int unit, std::string& text) {
  FioSlot* s;
  if (int rc = transferSlot(unit, FileForm::Formatted, s)) return rc;
  if (s->device) return FIO_EOF;
  if (int rc = prepare(*s, LastOp::Read)) return rc;
  text.clear();
  const int rc = readTextLine(s->file, [&](char c) { text.push_back(c); });
  if (rc == 0) ++s->lines;
  return rc;
}

bool fioLineCut(int unit) {
  const FioSlot* s = findSlot(unit);
  return s != nullptr && s->cut;
}

int fioLineCutColumn(int unit) {
  const FioSlot* s = findSlot(unit);
  return s != nullptr && s->cut ? s->lastColumn : 0;
}

std::string_view fioLineBeyond(int unit) {
  const FioSlot* s = findSlot(unit);
  return s != nullptr && s->cut ? std::string_view(s->beyond, static_cast<std::size_t>(s->beyondLen))
                                : std::string_view();
}

int fioLineNumber(int unit) {
  const FioSlot* s = findSlot(unit);
  return s ? s->lines : 0;
}

int fioOpenSerial(int unit) {
  const FioSlot* s = findSlot(unit);
  return s ? s->serial : 0;
}

int fioWriteLine(int unit, std::string_view record) {
  FioSlot* s;
  if (int rc = transferSlot(unit, FileForm::Formatted, s)) return rc;
  if (s->device) return 0;
  if (int rc = prepare(*s, LastOp::Write)) return rc;
  if (!record.empty() && std::fwrite(record.data(), 1, record.size(), s->file) != record.size())
    return writeFailed(*s);
  if (putc_unlocked('\n', s->file) == EOF) return writeFailed(*s);
  return 0;
}

int fioWriteRecord(int unit, const void* data, std::size_t bytes) {
  FioSlot* s;
  if (int rc = transferSlot(unit, FileForm::Unformatted, s)) return rc;
  if (bytes > 0x7fffffffu) return FIO_ERR_RECORD;
  if (s->device) return 0;
  if (int rc = prepare(*s, LastOp::Write)) return rc;
  unsigned char len[4];
  putLength(len, static_cast<std::uint32_t>(bytes));
  if (std::fwrite(len, 1, 4, s->file) != 4) return writeFailed(*s);
  if (bytes > 0 && std::fwrite(data, 1, bytes, s->file) != bytes) return writeFailed(*s);
  if (std::fwrite(len, 1, 4, s->file) != 4) return writeFailed(*s);
  return 0;
}

namespace {

// The unit's file and the length of its next record, read from the record's header.
int startRecord(int unit, std::FILE*& file, std::uint32_t& length) {
  FioSlot* s;
  if (int rc = transferSlot(unit, FileForm::Unformatted, s)) return rc;
  if (s->device) return FIO_EOF;
  if (int rc = prepare(*s, LastOp::Read)) return rc;
  file = s->file;
  return readHeader(file, length);
}

}  // namespace

int fioReadRecord(int unit, std::vector<std::uint8_t>& record) {
  std::FILE* file = nullptr;
  std::uint32_t length = 0;
  if (int rc = startRecord(unit, file, length)) return rc;
  record.resize(length);
  if (length > 0 && std::fread(record.data(), 1, length, file) != length)
    return std::ferror(file) ? FIO_ERR_IO : FIO_ERR_RECORD;
  return readTrailer(file, length);
}

int fioReadRecord(int unit, void* buffer, std::size_t bytes) {
  std::FILE* file = nullptr;
  std::uint32_t length = 0;
  if (int rc = startRecord(unit, file, length)) return rc;
  std::size_t take = bytes < length ? bytes : length;
  if (take > 0 && std::fread(buffer, 1, take, file) != take)
    return std::ferror(file) ? FIO_ERR_IO : FIO_ERR_RECORD;
  if (length > take && std::fseek(file, static_cast<long>(length - take), SEEK_CUR) != 0)
    return FIO_ERR_IO;
  if (int rc = readTrailer(file, length)) return rc;
  return take < bytes ? FIO_ERR_RECORD : 0;
}

int fioFlush(int unit) {
  FioSlot* s = findSlot(unit);
  if (!s || s->device || s->readOnly) return 0;
  if (s->failed) {
    g_lastErrno = s->failure;
    return FIO_ERR_IO;
  }
  if (s->last == LastOp::Write && std::fflush(s->file) != 0) return writeFailed(*s);
  return 0;
}

int fioRewind(int unit) {
  FioSlot* s = findSlot(unit);
  if (!s) return FIO_ERR_NOT_OPEN;
  if (s->device) return 0;
  if (std::fflush(s->file) != 0 && !s->readOnly) return writeFailed(*s);
  if (std::fseek(s->file, 0, SEEK_SET) != 0) return FIO_ERR_IO;
  std::clearerr(s->file);
  s->last = LastOp::None;
  s->lines = 0;
  return 0;
}

}  // namespace core
