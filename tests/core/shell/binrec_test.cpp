/*
 * Drives the binary record streams against real files and compares the bytes on disk with frames
 * built by hand from the layout. A stream is used in the order START, item calls, FINISH, and one
 * status variable passes through them all. Items collect as 16-bit words in a buffer, and FINISH
 * writes out the last, partly filled record. The main stream has records of 25,600 data bytes, the
 * plot stream of 256. The tests cover framing, byte order, items split across records, use of both
 * streams at once, bit-exact round trips and how a failure persists.
 */
#include "core/shell/binrec.h"

#include <gtest/gtest.h>

#include <bit>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/shell/fileio.h"
#include "support/core_fixture.h"

namespace {

using namespace core;
using Bytes = std::vector<std::uint8_t>;

// The two units differ so that a main and a plot file can be open at the same time.
constexpr int kUnit = 30;
constexpr int kPlotUnit = 31;

// Reads the file outside the unit layer, so the unit must be closed first. A file that cannot be
// opened gives an empty vector, the same as an empty file.
Bytes fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putLE32(Bytes& out, std::uint32_t v) {
  // Shifting takes the lowest byte first whatever the host's byte order: 25600 = 0x6400 goes out
  // as 00 64 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One record as it lies on disk: length, the data padded with zero bytes to length, length.
Bytes frame(std::uint32_t length, const Bytes& data) {
  Bytes out;
  putLE32(out, length);
  Bytes body = data;
  // resize pads short data with zeros but would also cut longer data, so callers pass at most
  // length bytes.
  body.resize(length, 0);
  out.insert(out.end(), body.begin(), body.end());
  putLE32(out, length);
  return out;
}

Bytes concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

class BinRecordTest : public CoreTest {
 protected:
  // Opens name on unit, runs the stream of the given direction around body, closes the unit.
  int runMain(const std::string& name, int mode, const std::function<void(int&)>& body) {
    // Writing accepts a file that is there or not, so a test may write the same name repeatedly;
    // reading demands that the file exists.
    int st = fioOpen(kUnit, name, mode == BIN_WRITE ? "UNKNOWN" : "OLD", FileForm::Unformatted);
    // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns int.
    EXPECT_EQ(st, 0);
    int status = 0;
    IOBINSTART(mode, kUnit, status);
    // The body gets the status by reference, so a failure in one of its calls is carried into
    // FINISH and returned to the test.
    body(status);
    IOBINFINISH(mode, kUnit, status);
    // Closing comes before the return because the tests then read the file through a separate
    // stream.
    fioClose(kUnit);
    return status;
  }
  int runPlot(const std::string& name, int mode, const std::function<void(int&)>& body) {
    int st = fioOpen(kPlotUnit, name, mode == BIN_WRITE ? "UNKNOWN" : "OLD", FileForm::Unformatted);
    EXPECT_EQ(st, 0);
    int status = 0;
    IOPLTSTART(mode, kPlotUnit, status);
    body(status);
    IOPLTFINISH(mode, kPlotUnit, status);
    fioClose(kPlotUnit);
    return status;
  }
};

// Words 1..n with a value that tells their position.
std::vector<std::uint16_t> numberedWords(int n) {
  std::vector<std::uint16_t> w(static_cast<std::size_t>(n));
  // The cast wraps at 65,536, but 7 is odd, so no value repeats within 65,536 words and a lost,
  // doubled or swapped word shows up. Word 25,600 is 179,201, stored as 48,129.
  for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 7 + 1);
  return w;
}

// Gives words from up to but not including to, low byte first, as they lie in a record.
Bytes wordBytes(const std::vector<std::uint16_t>& w, std::size_t from, std::size_t to) {
  Bytes out;
  for (std::size_t i = from; i < to; ++i) {
    out.push_back(static_cast<std::uint8_t>(w[i] & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w[i] >> 8));
  }
  return out;
}

TEST_F(BinRecordTest, RecordFramingOfTheMainStream) {
  struct Case {
    int words;
    std::size_t fileSize;
  };
  // The counts sit on both sides of a record boundary. A record takes 4 + 25,600 + 4 = 25,608
  // bytes and holds 12,800 words: exactly 12,800 words must not start a second record, while
  // 12,801 must.
  for (Case c : {Case{1, 25608}, Case{12799, 25608}, Case{12800, 25608}, Case{12801, 51216},
                 Case{25600, 51216}, Case{25601, 76824}}) {
    SCOPED_TRACE(c.words);
    std::vector<std::uint16_t> w = numberedWords(c.words);
    ASSERT_EQ(runMain("main.bin", BIN_WRITE,
                      [&](int& st) { IOBINWORDS(w.data(), c.words, kUnit, BIN_WRITE, st); }),
              0);
    Bytes got = fileBytes("main.bin");
    // The size is checked first, so a wrong number of records is reported as a number and not just
    // as unequal bytes.
    ASSERT_EQ(got.size(), c.fileSize);
    // Build the expected file record by record from the layout.
    Bytes want;
    for (std::size_t first = 0; first < w.size(); first += 12800) {
      std::size_t last = first + 12800 < w.size() ? first + 12800 : w.size();
      // For 12,801 words the second frame has 2 data bytes and 25,598 zeros. The comparison
      // therefore also shows that nothing of the first record is left behind in the buffer.
      want = concat(want, frame(25600, wordBytes(w, first, last)));
    }
    EXPECT_TRUE(got == want);
  }
}

TEST_F(BinRecordTest, StartThenFinishWritesNothing) {
  // FINISH must not write a record of padding when no word was stored since START.
  EXPECT_EQ(runMain("empty.bin", BIN_WRITE, [](int&) {}), 0);
  EXPECT_EQ(fileBytes("empty.bin").size(), 0u);
  int none[1] = {5};
  EXPECT_EQ(runMain("zero.bin", BIN_WRITE,
                    [&](int& st) {
                      // A count of zero or below moves nothing and is no error, so the buffer
                      // stays empty and FINISH has nothing to write.
                      IOBIN4A(none, 0, kUnit, BIN_WRITE, st);
                      IOBIN4A(none, -3, kUnit, BIN_WRITE, st);
                    }),
            0);
  EXPECT_EQ(fileBytes("zero.bin").size(), 0u);
  EXPECT_EQ(runPlot("empty.plt", BIN_WRITE, [](int&) {}), 0);
  EXPECT_EQ(fileBytes("empty.plt").size(), 0u);
}

TEST_F(BinRecordTest, ItemBytesAreLittleEndianInMemoryOrder) {
  LOGICAL yes = LTRUE, no = LFALSE;
  std::int32_t i = 0x11223344;
  float f = 1.0f;                       // 0x3F800000
  double d = -2.0;                      // 0xC000000000000000
  std::complex<float> cf(1.0f, -0.0f);  // re then im
  std::complex<double> cd(0.0, 1.0);
  LabelText label("[WELL 1]");
  ASSERT_EQ(runMain("items.bin", BIN_WRITE,
                    [&](int& st) {
                      IOBIN4A(&yes, 1, kUnit, BIN_WRITE, st);
                      IOBIN4B(&no, 1, kUnit, BIN_WRITE, st);
                      IOBIN4C(&i, 1, kUnit, BIN_WRITE, st);
                      IOBIN4D(&f, 1, kUnit, BIN_WRITE, st);
                      IOBIN8A(&d, 1, kUnit, BIN_WRITE, st);
                      IOBIN8B(&cf, 1, kUnit, BIN_WRITE, st);
                      IOBIN16A(&cd, 1, kUnit, BIN_WRITE, st);
                      // The count is in 4-byte units and not in labels: 4 units are the 16
                      // characters of one label, trailing blanks included.
                      IOBIN4E(&label, 4, kUnit, BIN_WRITE, st);
                    }),
            0);
  // The items follow each other without gaps or alignment, 64 bytes in all with the label. The
  // negative zero shows as 0x80 in the last byte of the imaginary part.
  Bytes data = {0xFF, 0xFF, 0xFF, 0xFF,  0, 0, 0, 0,  0x44, 0x33, 0x22, 0x11,  0, 0, 0x80, 0x3F,
                0, 0, 0, 0, 0, 0, 0, 0xC0,
                0, 0, 0x80, 0x3F, 0, 0, 0, 0x80,
                0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  for (char c : std::string("[WELL 1]        ")) data.push_back(static_cast<std::uint8_t>(c));
  EXPECT_TRUE(fileBytes("items.bin") == frame(25600, data));
}

TEST_F(BinRecordTest, ItemsStraddleRecords) {
  // One 4-byte item, then 1,600 16-byte items: record 1 holds 1,599 of them and the first 6 words
  // of the last; record 2 starts with its last 2 words.
  std::int32_t head = -1;
  std::vector<std::complex<double>> z(1600);
  for (std::size_t k = 0; k < z.size(); ++k)
    z[k] = {static_cast<double>(k) + 0.5, -static_cast<double>(k)};
  // Both items go through one START and FINISH, so the 16-byte values begin at byte 4 of the
  // record and not on a multiple of 16.
  ASSERT_EQ(runMain("straddle.bin", BIN_WRITE,
                    [&](int& st) {
                      IOBIN4F(&head, 1, kUnit, BIN_WRITE, st);
                      IOBIN16B(z.data(), 1600, kUnit, BIN_WRITE, st);
                    }),
            0);
  Bytes all(4 + 1600 * 16);
  std::memcpy(all.data(), &head, 4);
  std::memcpy(all.data() + 4, z.data(), 1600 * 16);
  // The 25,604 bytes are cut at 25,600 regardless of item limits, which leaves 4 data bytes for
  // the second frame.
  Bytes want = concat(frame(25600, Bytes(all.begin(), all.begin() + 25600)),
                      frame(25600, Bytes(all.begin() + 25600, all.end())));
  Bytes got = fileBytes("straddle.bin");
  ASSERT_EQ(got.size(), 51216u);
  EXPECT_TRUE(got == want);

  // Read back with the same sequence.
  std::int32_t head2 = 0;
  std::vector<std::complex<double>> z2(1600);
  ASSERT_EQ(runMain("straddle.bin", BIN_READ,
                    [&](int& st) {
                      // Reading uses calls with other end letters than writing did. That works
                      // because the file holds no type marks, just words in order; the sizes and
                      // counts are what must agree.
                      IOBIN4A(&head2, 1, kUnit, BIN_READ, st);
                      IOBIN16A(z2.data(), 1600, kUnit, BIN_READ, st);
                    }),
            0);
  EXPECT_EQ(head2, -1);
  EXPECT_TRUE(z2 == z);
}

TEST_F(BinRecordTest, PlotStreamRecordsOf256Bytes) {
  std::vector<std::int32_t> items(65);
  for (std::size_t k = 0; k < items.size(); ++k) items[k] = static_cast<std::int32_t>(k) - 30;
  // 64 items of 4 bytes fill one plot record exactly, so the file must end there without a padded
  // second one.
  ASSERT_EQ(runPlot("p64.plt", BIN_WRITE,
                    [&](int& st) { IOPLTITEMS(items.data(), 64, kPlotUnit, BIN_WRITE, st); }),
            0);
  Bytes raw(65 * 4);
  std::memcpy(raw.data(), items.data(), raw.size());
  EXPECT_TRUE(fileBytes("p64.plt") == frame(256, Bytes(raw.begin(), raw.begin() + 256)));

  ASSERT_EQ(runPlot("p65.plt", BIN_WRITE,
                    [&](int& st) { IOPLTITEMSB(items.data(), 65, kPlotUnit, BIN_WRITE, st); }),
            0);
  Bytes got = fileBytes("p65.plt");
  // The 65th item needs a second record of 4 data bytes and 252 zeros: 2 x (4 + 256 + 4) = 528.
  ASSERT_EQ(got.size(), 528u);
  EXPECT_TRUE(got == concat(frame(256, Bytes(raw.begin(), raw.begin() + 256)),
                            frame(256, Bytes(raw.begin() + 256, raw.end()))));
}

// Interleaves the calls of both streams, which comes out right only if each keeps its own buffer
// and position.
TEST_F(BinRecordTest, MainAndPlotStreamsAreIndependent) {
  ASSERT_EQ(fioOpen(kUnit, "a.bin", "NEW", FileForm::Unformatted), 0);
  ASSERT_EQ(fioOpen(kPlotUnit, "a.plt", "NEW", FileForm::Unformatted), 0);
  int sm = 0, sp = 0;
  IOBINSTART(BIN_WRITE, kUnit, sm);
  IOPLTSTART(BIN_WRITE, kPlotUnit, sp);
  std::vector<std::int32_t> m(7000), p(100);
  for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<std::int32_t>(k * 3);
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = static_cast<std::int32_t>(k * 5 + 1);
  for (std::size_t k = 0; k < 100; ++k) {
    // The main stream passes its record boundary at item 6,400, in the 92nd turn, and the plot
    // stream at item 64. Each thus writes a record while the other holds a partly filled buffer.
    IOBIN4A(&m[k * 70], 70, kUnit, BIN_WRITE, sm);
    IOPLTPAIR(p[k], kPlotUnit, BIN_WRITE, sp);
  }
  // The streams finish in the same order as they started in reverse, but neither depends on the
  // other's FINISH.
  IOPLTFINISH(BIN_WRITE, kPlotUnit, sp);
  IOBINFINISH(BIN_WRITE, kUnit, sm);
  EXPECT_EQ(sm, 0);
  EXPECT_EQ(sp, 0);
  fioCloseAll();
  // 7,000 items are 28,000 bytes and 100 items are 400 bytes, so both files need two records.
  EXPECT_EQ(fileBytes("a.bin").size(), 2u * 25608u);
  EXPECT_EQ(fileBytes("a.plt").size(), 2u * 264u);

  std::vector<std::int32_t> m2(7000, 0), p2(100, 0);
  ASSERT_EQ(fioOpen(kUnit, "a.bin", "OLD", FileForm::Unformatted), 0);
  ASSERT_EQ(fioOpen(kPlotUnit, "a.plt", "OLD", FileForm::Unformatted), 0);
  IOBINSTART(BIN_READ, kUnit, sm);
  IOPLTSTART(BIN_READ, kPlotUnit, sp);
  for (std::size_t k = 0; k < 100; ++k) {
    // Within a turn the plot item now comes before the main items, the reverse of writing. The
    // order matters inside a stream, not between the two.
    IOPLTPAIRB(p2[k], kPlotUnit, BIN_READ, sp);
    IOBIN4B(&m2[k * 70], 70, kUnit, BIN_READ, sm);
  }
  EXPECT_EQ(sm, 0);
  EXPECT_EQ(sp, 0);
  EXPECT_TRUE(m2 == m);
  EXPECT_TRUE(p2 == p);
}

// Compares memory instead of values, because == finds a NaN unequal to itself and -0.0 equal to
// 0.0. Given arrays, T is the whole array type, so all elements are compared.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(BinRecordTest, RoundTripIsBitExact) {
  const float fInf = std::numeric_limits<float>::infinity();
  const double dInf = std::numeric_limits<double>::infinity();
  // The last two patterns on the next line are signalling NaNs, whose quiet bit is clear. Moving
  // them as floating-point values can set that bit on some hardware, so they show whether the
  // streams copy plain bits.
  float floats[] = {-0.0f, fInf, -fInf, std::bit_cast<float>(0x7FC12345u),
                    std::bit_cast<float>(0x7F800001u), std::bit_cast<float>(0xFFBFFFFFu),
                    std::numeric_limits<float>::denorm_min(), 3.25f};
  double doubles[] = {-0.0, dInf, -dInf, std::bit_cast<double>(0x7FF8DEADBEEF0001ull),
                      std::bit_cast<double>(0x7FF0000000000001ull),
                      std::bit_cast<double>(0xFFF123456789ABCDull),
                      std::numeric_limits<double>::denorm_min(), 1e300};
  std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()};
  LOGICAL logicals[] = {LTRUE, LFALSE, LTRUE};
  std::complex<float> cfs[] = {{-0.0f, fInf}, {std::bit_cast<float>(0x7FC00001u), 2.0f}};
  std::complex<double> cds[] = {{-0.0, -dInf}, {std::bit_cast<double>(0x7FF0000000000002ull), -0.0}};
  double pairs[2][2] = {{1.5, -0.0}, {dInf, 7.0}};
  LabelText labels[2] = {LabelText("[A]"), LabelText("[LONG LABEL 14]")};
  std::uint16_t word = 0xBEEF, words[3] = {1, 0xFFFF, 0x8000};
  std::int64_t big = -1234567890123456789LL;

  // Repeated so the sequence crosses several record boundaries at odd word positions.
  auto sequence = [&](auto& F, auto& D, auto& I, auto& L, auto& CF, auto& CD, auto& P, auto& LB,
                      auto& W, auto& WS, auto& B, int mode, int& st) {
    for (int rep = 0; rep < 700; ++rep) {
      // A single word puts the larger items that follow at odd word positions. The boundary at
      // word 25,600 falls 22 words into repetition 204, after the first word of the second double,
      // so that double is split one word to three.
      IOBINWORD(W, kUnit, mode, st);
      IOBIN4A(F, 8, kUnit, mode, st);
      IOBIN8C(D, 8, kUnit, mode, st);
      IOBIN4B(I, 4, kUnit, mode, st);
      IOBINWORDS(WS, 3, kUnit, mode, st);
      IOBIN4C(L, 3, kUnit, mode, st);
      IOBIN8D(CF, 2, kUnit, mode, st);
      IOBIN16A(CD, 2, kUnit, mode, st);
      // Here an item is a row of two doubles, 16 bytes, so the count of 2 covers the whole array.
      IOBIN16B(P, 2, kUnit, mode, st);
      IOBIN4D(LB, 8, kUnit, mode, st);
      IOBIN8A(&B, 1, kUnit, mode, st);
    }
  };
  ASSERT_EQ(runMain("round.bin", BIN_WRITE,
                    [&](int& st) {
                      sequence(floats, doubles, ints, logicals, cfs, cds, pairs, labels, word, words,
                               big, BIN_WRITE, st);
                    }),
            0);
  // 700 x (1 + 16 + 32 + 8 + 3 + 6 + 8 + 16 + 16 + 16 + 4) words = 88,200 words: 7 records.
  EXPECT_EQ(fileBytes("round.bin").size(), 7u * 25608u);

  float f2[8] = {};
  double d2[8] = {};
  std::int32_t i2[4] = {};
  LOGICAL l2[3] = {};
  std::complex<float> cf2[2];
  std::complex<double> cd2[2];
  double p2[2][2] = {};
  LabelText lb2[2];
  std::uint16_t w2 = 0, ws2[3] = {};
  std::int64_t b2 = 0;
  ASSERT_EQ(runMain("round.bin", BIN_READ,
                    [&](int& st) {
                      // The repetitions all read into the same variables, so the comparisons below
                      // see the last one. A wrong word count in an earlier repetition would shift
                      // it.
                      sequence(f2, d2, i2, l2, cf2, cd2, p2, lb2, w2, ws2, b2, BIN_READ, st);
                    }),
            0);
  EXPECT_TRUE(sameBits(floats, f2));
  EXPECT_TRUE(sameBits(doubles, d2));
  EXPECT_TRUE(sameBits(ints, i2));
  EXPECT_TRUE(sameBits(logicals, l2));
  EXPECT_TRUE(sameBits(cfs, cf2));
  EXPECT_TRUE(sameBits(cds, cd2));
  EXPECT_TRUE(sameBits(pairs, p2));
  EXPECT_TRUE(sameBits(labels, lb2));
  EXPECT_EQ(w2, word);
  EXPECT_TRUE(sameBits(words, ws2));
  EXPECT_EQ(b2, big);
}

TEST_F(BinRecordTest, ReadPastTheEndSticks) {
  std::vector<std::int32_t> v(6400);  // exactly one record
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int32_t>(k + 1);
  ASSERT_EQ(runMain("one.bin", BIN_WRITE,
                    [&](int& st) { IOBIN4A(v.data(), 6400, kUnit, BIN_WRITE, st); }),
            0);

  ASSERT_EQ(fioOpen(kUnit, "one.bin", "OLD", FileForm::Unformatted), 0);
  int st = 0;
  IOBINSTART(BIN_READ, kUnit, st);
  std::vector<std::int32_t> r(6400, 0);
  IOBIN4A(r.data(), 6400, kUnit, BIN_READ, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(r == v);
  std::int32_t next = 77;
  // The record is used up, so this item needs a second one that the file does not have. The target
  // must keep its 77.
  IOBIN4A(&next, 1, kUnit, BIN_READ, st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(next, 77);
  const int failed = st;
  // BINRECORD is the stream's shared state. Its position is saved to show that calls made with a
  // non-zero status return before touching it.
  const std::int32_t pos = BINRECORD.NPOS;
  double d = 4.5;
  std::uint16_t w = 9;
  IOBIN8A(&d, 1, kUnit, BIN_READ, st);
  IOBINWORD(w, kUnit, BIN_READ, st);
  // FINISH leaves the first failure in place too, so a caller may check the status once, after the
  // whole sequence.
  IOBINFINISH(BIN_READ, kUnit, st);
  EXPECT_EQ(st, failed);
  EXPECT_EQ(BINRECORD.NPOS, pos);
  EXPECT_EQ(d, 4.5);
  EXPECT_EQ(w, 9);

  // The next START clears the status.
  IOBINSTART(BIN_WRITE, kUnit, st);
  EXPECT_EQ(st, 0);
  fioClose(kUnit);
}

TEST_F(BinRecordTest, ReadOfAnEmptyOrForeignFileFailsAtStart) {
  { std::ofstream("empty.bin"); }
  ASSERT_EQ(fioOpen(kUnit, "empty.bin", "OLD", FileForm::Unformatted), 0);
  int st = 0;
  // START for reading already fetches the first record, so a file without one fails here and not
  // at the first item.
  IOBINSTART(BIN_READ, kUnit, st);
  EXPECT_NE(st, 0);
  std::int32_t x = 3;
  IOBIN4A(&x, 1, kUnit, BIN_READ, st);
  EXPECT_EQ(x, 3);
  fioClose(kUnit);

  // A record shorter than the stream's record length does not fit.
  ASSERT_EQ(fioOpen(kUnit, "short.bin", "NEW", FileForm::Unformatted), 0);
  std::uint8_t small[256] = {};
  // The frame itself is valid, with 256 data bytes, but the main stream asks for 25,600.
  ASSERT_EQ(fioWriteRecord(kUnit, small, sizeof small), 0);
  fioClose(kUnit);
  ASSERT_EQ(fioOpen(kUnit, "short.bin", "OLD", FileForm::Unformatted), 0);
  IOBINSTART(BIN_READ, kUnit, st);
  EXPECT_NE(st, 0);
  fioClose(kUnit);
}

TEST_F(BinRecordTest, FailedWriteSticksAndFinishWritesNothing) {
  // Unit 40 is not open: the first record write fails.
  int st = 0;
  // START for writing does not touch the file, so it succeeds even on a unit that is not open.
  IOBINSTART(BIN_WRITE, 40, st);
  std::vector<std::uint16_t> w = numberedWords(12800);
  IOBINWORDS(w.data(), 12800, 40, BIN_WRITE, st);
  EXPECT_EQ(st, 0);  // nothing written yet: the buffer is just full
  std::uint16_t extra = 1;
  // The full buffer is written when the next word needs room, so this one word brings out the
  // failure.
  IOBINWORD(extra, 40, BIN_WRITE, st);
  EXPECT_NE(st, 0);
  const int failed = st;

  // Copies the whole buffer and the position, to show that later calls change neither.
  std::vector<std::uint16_t> before(BINRECORD.RECORD, BINRECORD.RECORD + BIN_RECORD_WORDS);
  const std::int32_t pos = BINRECORD.NPOS;
  std::int32_t items[3] = {1, 2, 3};
  IOBIN4A(items, 3, 40, BIN_WRITE, st);
  // With the status set, the mode makes no difference: a read must not fill items from the buffer
  // either.
  IOBIN4A(items, 3, 40, BIN_READ, st);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[2], 3);
  EXPECT_EQ(BINRECORD.NPOS, pos);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), BINRECORD.RECORD));
  IOBINFINISH(BIN_WRITE, 40, st);
  EXPECT_EQ(st, failed);
}

}  // namespace
