// Pathline and section files and the point listing. A point record is 32 bytes on the typed
// record stream: code, x, y (one 8-byte item), z, S, T, C, layer; bare codes -100 (end of a
// pathline) and -1000 (end of file). The section file starts with the profile block, the
// direction, the plan window, the stored points and -100, then the plot state and the section
// points; streamlines traced later follow as in a pathline file.
//
// The writer appends to the file the TRACE module opened while the saving flag is on. A failed
// transfer stops every later write until the writer is reset for a new file.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int TRPATHEND = -100;   // end of one pathline
inline constexpr int TRFILEEND = -1000;  // end of file

struct TrWriter {
  LOGICAL LSAVING;       // a pathline or section file is open for saving
  std::int32_t IUNIT;    // its unit
  std::int32_t MODE;     // transfer mode word
  std::int32_t STATUS;   // 0 while every write succeeded
  LOGICAL LWRITTEN;      // raised after each complete point record
  float NEXTMARK;        // next listing mark (three-dimensional length)
};
// Written and read by the trace-file writer alone.
extern TrWriter TRWRITER;

// Saving flag and unit of the open file.
void TRSETSAVING(LOGICAL saving, int unit);
// A new file is started: status 0, write mode, nothing written yet.
void TRRESETWRITER();
LOGICAL LFTRWRITTEN();

void TRWRITEPOINT(int code, const cfloat& point, int layer, float z, float S, float T, float C);
// A bare code; -1000 also finishes the stream.
void TRWRITEPATH(int code);
// Items up to the section points block from the point store (8 reals a point: code, x, y, S, z,
// T, C, layer); the stream is left open.
void TRWRITESECTION(const float* store, int count, int unit, int mode, int& status);
// first: the start point (header and row); later rows once L3 passes the next mark.
void TRLISTPOINT(LOGICAL first, int layer, double x, double y, float z, float S, float L3, float T,
                 float C);

}  // namespace core
