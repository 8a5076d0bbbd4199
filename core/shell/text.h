// Base types of the core: the logical value and blank-padded fixed-width text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/shell/zerostart.h"

namespace core {

// Core logical: 32-bit, true is -1, false is 0. Tests look at bit 0.
using LOGICAL = std::int32_t;
inline constexpr LOGICAL LTRUE = -1;
inline constexpr LOGICAL LFALSE = 0;
constexpr LOGICAL LF(bool b) { return b ? LTRUE : LFALSE; }
constexpr bool isTrue(LOGICAL v) { return (v & 1) != 0; }

// Length of s without trailing blanks.
constexpr std::size_t lenTrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}
constexpr std::string_view trimRight(std::string_view s) { return s.substr(0, lenTrim(s)); }

// Copies src into dst[0..n), cutting it or padding it with blanks.
inline void padCopy(char* dst, std::size_t n, std::string_view src) {
  std::size_t k = src.size() < n ? src.size() : n;
  for (std::size_t i = 0; i < k; ++i) dst[i] = src[i];
  for (std::size_t i = k; i < n; ++i) dst[i] = ' ';
}

// Blank-padded text of N characters, never NUL-terminated.
template <std::size_t N>
struct FText {
  char c[N];

  constexpr FText() { blank(); }
  // Zero bytes, not blanks: a slot of a table that holds no entry (SlotLabel).
  explicit constexpr FText(ZeroStorage) : c{} {}
  FText(std::string_view s) { assign(s); }  // NOLINT: implicit by design, like a Fortran assignment

  static constexpr std::size_t size() { return N; }
  char* data() { return c; }
  const char* data() const { return c; }
  char& operator[](std::size_t i) { return c[i]; }
  char operator[](std::size_t i) const { return c[i]; }

  constexpr void blank() {
    if (std::is_constant_evaluated())
      for (char& ch : c) ch = ' ';
    else
      std::memset(c, ' ', N);
  }
  void assign(std::string_view s) { padCopy(c, N, s); }
  FText& operator=(std::string_view s) { assign(s); return *this; }
  // Writes s at 0-based position pos, leaving the rest unchanged (cut at the end).
  void put(std::size_t pos, std::string_view s) {
    for (std::size_t i = 0; i < s.size() && pos + i < N; ++i) c[pos + i] = s[i];
  }

  std::string_view view() const { return {c, N}; }
  std::size_t lenTrim() const { return core::lenTrim(view()); }
  std::string_view trimmed() const { return view().substr(0, lenTrim()); }
  std::string str() const { return std::string(trimmed()); }
  bool isBlank() const { return lenTrim() == 0; }

  friend bool operator==(const FText& a, const FText& b) { return std::memcmp(a.c, b.c, N) == 0; }
};

inline constexpr std::size_t LINELEN = 80;
inline constexpr std::size_t FILENAMELEN = 256;
inline constexpr std::size_t KEYLEN = 32;
inline constexpr std::size_t LABELLEN = 16;

using LineText = FText<LINELEN>;
using FileNameText = FText<FILENAMELEN>;
using KeyText = FText<KEYLEN>;
using LabelText = FText<LABELLEN>;

// The label of a table slot, written (blank when there is none) whenever an entry is stored in
// the slot and read only while the entry is there. A slot that never held an entry is zero bytes,
// so a table of such labels can start as a constant in zero storage and start-up writes none.
struct SlotLabel : LabelText {
  constexpr SlotLabel() : LabelText(kZeroStorage) {}
  using LabelText::operator=;
  void clear() { std::memset(c, 0, sizeof c); }  // as at start
};

}  // namespace core
