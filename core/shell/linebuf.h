// The shared line buffers: the command line, the file-name buffer and the eight message lines.
#pragma once

#include "core/shell/text.h"

namespace core {

struct LineBuf {
  LineText LINE;          // current command line
  FileNameText FILENAME;  // file-name buffer
  LineText OLINE[8];      // message lines 1..8 (index 0..7)
};
// Written by the line reader, tokenizer, file routines and messages; read by every module.
extern LineBuf LINEBUF;

// Error line for a file name that does not fit FILENAME: such a name is refused, never cut.
inline constexpr const char* LONGNAMEERROR = "+++FILE NAME LONGER THAN 256 CHARACTERS+++";

// OLINE(k), k = 1..8.
inline LineText& OLINE(int k) { return LINEBUF.OLINE[k - 1]; }

}  // namespace core
