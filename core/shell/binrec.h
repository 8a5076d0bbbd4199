// Typed binary record stream: the layer under every binary model file.
//
// Items are cut into 16-bit words (in the order of their bytes in memory, little-endian) and packed
// into fixed-length records of the file layer's unformatted files: 12,800 words (25,600 bytes) for
// the main stream, 128 words (256 bytes) for the plot stream. Items are not aligned to records: an
// item that does not fit into the rest of a record continues at word 1 of the next. FINISH pads the
// last record with zero words; a stream that received no item writes no record.
//
// One call sequence serves both directions: mode 41 writes (the items are taken from the
// variables), mode 73 reads (the stored values are put into them). Any other mode moves nothing.
// status is 0 while all is well; a failed record transfer leaves the file layer's result in it and
// from then on every transfer does nothing until the next START.
//
// Every transfer takes count items of its width; count <= 0 moves nothing. The item type T may be
// any trivially copyable type whose size is the routine's width (IOBIN4*: int32_t, float, LOGICAL;
// IOBIN8*: double, complex<float>; IOBIN16*: complex<double>, double[2]), or a blank-padded text
// FText<N> whose length is a multiple of the width. count always counts items of the routine's
// width: a 16-character label is four 4-byte items (IOBIN4A(&label, 4, ...)).
#pragma once

#include <bit>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/shell/text.h"

namespace core {

static_assert(std::endian::native == std::endian::little, "the record layout is little-endian");

inline constexpr int BIN_WRITE = 41;  // ')'
inline constexpr int BIN_READ = 73;   // 'I'

inline constexpr int BIN_RECORD_BYTES = 25600;
inline constexpr int BIN_RECORD_WORDS = BIN_RECORD_BYTES / 2;
inline constexpr int PLT_RECORD_BYTES = 256;
inline constexpr int PLT_RECORD_WORDS = PLT_RECORD_BYTES / 2;

// State of both streams.
struct BinRecord {
  static constexpr int LRECORD = BIN_RECORD_BYTES;      // record length in bytes
  static constexpr int NCAPACITY = BIN_RECORD_WORDS;    // words per record
  static constexpr int LPLTRECORD = PLT_RECORD_BYTES;
  static constexpr int NPLTCAPACITY = PLT_RECORD_WORDS;
  std::uint16_t RECORD[BIN_RECORD_WORDS];   // current record of the main stream
  std::int32_t NPOS;                        // words of RECORD used (written or consumed)
  std::uint16_t PLTRECORD[PLT_RECORD_WORDS];
  std::int32_t NPLTPOS;
};
// Written and read by the record stream (binrec.cpp) alone.
extern BinRecord BINRECORD;

// Item types accepted by a transfer of width W bytes.
template <class T>
struct isFText : std::false_type {};
template <std::size_t N>
struct isFText<FText<N>> : std::true_type {};

template <class T, std::size_t W>
concept BinItem = std::is_trivially_copyable_v<T> && !std::is_const_v<T> &&
                  (sizeof(T) == W || (isFText<T>::value && sizeof(T) % W == 0));

namespace detail {
enum class Stream { Main, Plot };
// Moves nwords 16-bit words between the memory at data and the stream (the word step).
void binWords(Stream s, void* data, long nwords, int unit, int mode, int& status);
// Test-only: notes the place of each of count 32-bit integers about to be written.
void binNoteIntegers(Stream s, int count, int mode, int status);
// Test-only: the same for count 64-bit reals (a complex value is two).
void binNoteReals(Stream s, int count, int mode, int status);
template <class T>
concept BinReals = std::is_same_v<T, double> ||
                   (sizeof(T) == 16 && requires { typename T::value_type; } &&
                    std::is_same_v<typename T::value_type, double>);

template <std::size_t W, class T>
inline void binItems(Stream s, T* items, int count, int unit, int mode, int& status) {
  if (count <= 0) return;
  binWords(s, static_cast<void*>(items), static_cast<long>(count) * static_cast<long>(W / 2), unit,
           mode, status);
}
}  // namespace detail

// Main stream.
void IOBINSTART(int mode, int unit, int& status);
void IOBINFINISH(int mode, int unit, int& status);

// The typed transfers: (items, count, unit, mode, status). The names tell the width only.
template <std::size_t W, detail::Stream S>
struct BinTransfer {
  template <class T>
    requires BinItem<T, W>
  void operator()(T* items, int count, int unit, int mode, int& status) const {
    if constexpr (std::is_same_v<T, std::int32_t>) detail::binNoteIntegers(S, count, mode, status);
    if constexpr (detail::BinReals<T>)
      detail::binNoteReals(S, count * static_cast<int>(W / 8), mode, status);
    detail::binItems<W>(S, items, count, unit, mode, status);
  }
};

inline constexpr BinTransfer<16, detail::Stream::Main> IOBIN16A{}, IOBIN16B{};
inline constexpr BinTransfer<8, detail::Stream::Main> IOBIN8A{}, IOBIN8B{}, IOBIN8C{}, IOBIN8D{};
inline constexpr BinTransfer<4, detail::Stream::Main> IOBIN4A{}, IOBIN4B{}, IOBIN4C{}, IOBIN4D{},
    IOBIN4E{}, IOBIN4F{};

// Plot stream: 4-byte items only.
inline constexpr BinTransfer<4, detail::Stream::Plot> IOPLTITEMS{}, IOPLTITEMSB{};

// Word-level forms of the main stream.
void IOBINWORD(std::uint16_t& word, int unit, int mode, int& status);
void IOBINWORDS(std::uint16_t* words, int count, int unit, int mode, int& status);

// Plot stream.
void IOPLTSTART(int mode, int unit, int& status);
void IOPLTFINISH(int mode, int unit, int& status);

// One 4-byte item as two words.
template <class T>
  requires BinItem<T, 4>
inline void IOPLTPAIR(T& item, int unit, int mode, int& status) {
  if (status != 0) return;
  if constexpr (std::is_same_v<T, std::int32_t>)
    detail::binNoteIntegers(detail::Stream::Plot, 1, mode, status);
  detail::binItems<4>(detail::Stream::Plot, &item, 1, unit, mode, status);
}
template <class T>
  requires BinItem<T, 4>
inline void IOPLTPAIRB(T& item, int unit, int mode, int& status) {
  IOPLTPAIR(item, unit, mode, status);
}

}  // namespace core
