// Solution file sections of the aquifer, polygons, superblocks, reference points and given
// elements, and the item helpers that every section of the solution file uses.
//
// Each section has the arguments (mode, unit, status) of the record stream (core/shell/binrec.h):
// it moves its family's tables item by item, checks every count it reads as soon as it has it
// and, for a count beyond the table's capacity (or below zero), writes the family's message on
// the error channel, sets a negative status and moves nothing more. It leaves status unchanged
// when all goes well.
#pragma once

#include <cstdint>
#include <string>

#include "core/numerics/cmap.h"
#include "core/shell/binrec.h"
#include "core/shell/text.h"

namespace core {

void AQIOSOL(int mode, int unit, int& status);
void BNIOSOL(int mode, int unit, int& status);
void SBIOSOL(int mode, int unit, int& status);
void RfIoSol(int mode, int unit, int& status);
void GVIOSOL(int mode, int unit, int& status);

namespace sol {

// One section's view of the stream.
struct Items {
  int mode;
  int unit;
  int& status;
  bool reading() const { return mode == BIN_READ; }
  bool ok() const { return status == 0; }
  template <class T> void i4(T* p, int n = 1) { IOBIN4A(p, n, unit, mode, status); }
  template <class T> void i4(T& v) { IOBIN4A(&v, 1, unit, mode, status); }
  template <class T> void r8(T* p, int n = 1) { IOBIN8A(p, n, unit, mode, status); }
  template <class T> void r8(T& v) { IOBIN8A(&v, 1, unit, mode, status); }
  template <class T> void c16(T* p, int n = 1) { IOBIN16A(p, n, unit, mode, status); }
  template <class T> void c16(T& v) { IOBIN16A(&v, 1, unit, mode, status); }
  void ch16(LabelText& label) { IOBIN4A(&label, 4, unit, mode, status); }
  void ch16(std::int32_t* packed) { IOBIN4A(packed, 4, unit, mode, status); }
  // A count that bounds a table: false (status set, nothing more moves) when outside 0..max.
  bool count(std::int32_t& n, int max, int failCode = -2) {
    i4(n);
    if (!ok()) return false;
    if (n >= 0 && n <= max) return true;
    status = failCode;
    return false;
  }
};

// "+++... IS n / AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (max); I/O ABORTED+++" in I5 or I4 fields.
void restartCountMessage(const std::string& what, int n, int max, int width);

}  // namespace sol
}  // namespace core
