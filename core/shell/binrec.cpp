/*
 * Packs items of any length into fixed-size records of 16-bit words and unpacks them again, for
 * two independent streams, main and plot. Each stream has its own buffer and position in
 * BINRECORD, and streamOf picks them. A start call must come first, as it clears the position and
 * status; binWords then moves the data, and on writing a finish call is needed to put out the last
 * record. Once status is not 0, binWords moves nothing more.
 */
#include "core/shell/binrec.h"

#include <cstring>

#include "core/shell/fileio.h"
#include "core/shell/module_state.h"

namespace core {

BinRecord BINRECORD;

namespace detail {

std::vector<std::int64_t>* g_intTrace = nullptr;
std::vector<std::int64_t>* g_realTrace = nullptr;

namespace {

std::int64_t g_mainRecords = 0;  // records of the main stream written since its start

struct StreamRef {
  std::uint16_t* record;
  std::int32_t& pos;
  int capacity;
};

StreamRef streamOf(Stream s) {
  if (s == Stream::Plot) return {BINRECORD.PLTRECORD, BINRECORD.NPLTPOS, BinRecord::NPLTCAPACITY};
  return {BINRECORD.RECORD, BINRECORD.NPOS, BinRecord::NCAPACITY};
}

// Only the main stream is counted, told by its buffer's address; noteWords turns the count into
// file offsets.
int writeRecord(const StreamRef& s, int unit) {
  if (s.record == BINRECORD.RECORD) ++g_mainRecords;
  return fioWriteRecord(unit, s.record, static_cast<std::size_t>(s.capacity) * 2);
}
int readRecord(const StreamRef& s, int unit) {
  return fioReadRecord(unit, s.record, static_cast<std::size_t>(s.capacity) * 2);
}

void start(Stream which, int mode, int unit, int& status) {
  StreamRef s = streamOf(which);
  s.pos = 0;
  status = 0;
  if (which == Stream::Main) g_mainRecords = 0;
  if (mode == BIN_READ) status = readRecord(s, unit);
}

void finish(Stream which, int mode, int unit, int& status) {
  StreamRef s = streamOf(which);
  // Position 0 means no word has moved since the start, as binWords empties a full buffer only
  // when another word follows. A record filled exactly is therefore still waiting here and gets
  // written.
  if (status != 0 || mode != BIN_WRITE || s.pos == 0) return;
  std::memset(s.record + s.pos, 0, static_cast<std::size_t>(s.capacity - s.pos) * 2);
  status = writeRecord(s, unit);
}

}  // namespace

namespace {

// The file offsets of the next nwords words of the main stream.
void noteWords(std::vector<std::int64_t>* trace, long nwords, int mode, int status) {
  if (trace == nullptr || mode != BIN_WRITE || status != 0) return;
  // Each record takes 8 bytes more than its data, 4 of them ahead of it, so in record 0 the word
  // at position 3 lies at 0 + 4 + 6 = 10. The call must come before the words move, since it
  // starts from the current position.
  constexpr std::int64_t framed = BIN_RECORD_BYTES + 8;
  std::int64_t rec = g_mainRecords, pos = BINRECORD.NPOS;
  for (long w = 0; w < nwords; ++w, ++pos) {
    if (pos >= BIN_RECORD_WORDS) {
      ++rec;
      pos = 0;
    }
    trace->push_back(rec * framed + 4 + 2 * pos);
  }
}

}  // namespace

void binNoteIntegers(Stream which, int count, int mode, int status) {
  if (which == Stream::Main) noteWords(g_intTrace, 2L * count, mode, status);
}

void binNoteReals(Stream which, int count, int mode, int status) {
  if (which == Stream::Main) noteWords(g_realTrace, 4L * count, mode, status);
}

void binWords(Stream which, void* data, long nwords, int unit, int mode, int& status) {
  if (mode != BIN_WRITE && mode != BIN_READ) return;
  StreamRef s = streamOf(which);
  auto* bytes = static_cast<unsigned char*>(data);
  while (nwords > 0 && status == 0) {
    if (s.pos >= s.capacity) {
      // The buffer is full: write it out, or read the next record, before the next word moves.
      status = mode == BIN_WRITE ? writeRecord(s, unit) : readRecord(s, unit);
      s.pos = 0;
      if (status != 0) return;
    }
    // An item may straddle records: with a capacity of 128 and position 126, 4 words go as 2 and
    // 2, the second pair at the start of the next record.
    long n = s.capacity - s.pos;
    if (n > nwords) n = nwords;
    std::size_t len = static_cast<std::size_t>(n) * 2;
    if (mode == BIN_WRITE)
      std::memcpy(s.record + s.pos, bytes, len);
    else
      std::memcpy(bytes, s.record + s.pos, len);
    s.pos += static_cast<std::int32_t>(n);
    bytes += len;
    nwords -= n;
  }
}

}  // namespace detail

void IOBINSTART(int mode, int unit, int& status) {
  detail::start(detail::Stream::Main, mode, unit, status);
}
void IOBINFINISH(int mode, int unit, int& status) {
  detail::finish(detail::Stream::Main, mode, unit, status);
}

void IOBINWORD(std::uint16_t& word, int unit, int mode, int& status) {
  detail::binWords(detail::Stream::Main, &word, 1, unit, mode, status);
}
void IOBINWORDS(std::uint16_t* words, int count, int unit, int mode, int& status) {
  if (count > 0) detail::binWords(detail::Stream::Main, words, count, unit, mode, status);
}

void IOPLTSTART(int mode, int unit, int& status) {
  detail::start(detail::Stream::Plot, mode, unit, status);
}
void IOPLTFINISH(int mode, int unit, int& status) {
  detail::finish(detail::Stream::Plot, mode, unit, status);
}

}  // namespace core
