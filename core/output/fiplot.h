// Plot recording: while recording is on, the plot kernel appends a code for each new page, each
// device opening, each accepted window and each pen, line-type and marker selection to a file of
// 256-byte records. The FIPLOT module switches recording on and off.
//
// File: the window block (13 items), grid-definition items 1-5 and 9-12 (9 items), the entries
// (an i4 code, for 103 followed by IXVIEW, IYVIEW, IXDEVMAX, IYDEVMAX) and the end code -1000.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

inline constexpr std::int32_t FPENDCODE = -1000;

struct FpCom {
  LOGICAL LRECORD;           // codes are appended
  std::int32_t UNIT;         // temporary unit of the file (0: none)
  std::int32_t STATUS;       // status of the last transfer
  std::int32_t CODE;         // code being written
  std::int32_t VALUES[4];    // values following it
};
// Written and read by the FIPLOT recording alone.
extern FpCom FPCOM;

// FIPL command module.
void FIPLOT();
// Appends code when recording is on.
void FPRECORD(int code);
// Appends code and the device-window items when recording is on.
void FPRECWIN(int code);
// Appends the end code, finishes and closes the file when recording is on (STOP).
void FPCLOSE();

}  // namespace core
