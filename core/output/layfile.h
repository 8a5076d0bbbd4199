// The layout file: the current layer's element geometry as pen records (i4 code 0 move, 1 draw,
// -1 marker, -2 circle, then the point(s) and radius), written inside a record stream that the
// caller starts and finishes. The core writes it and never reads it back.
#pragma once

namespace core {

// Writes the element part for the current layer (write mode only); stops at the first failure.
void IOLAYOUT(int mode, int unit, int& status);

// The families' layout records: (mode, unit, status, layer).
void GVIOLAY(int mode, int unit, int& status, int layer);
void WLIOLAY(int mode, int unit, int& status, int layer);
void LSIOLAY(int mode, int unit, int& status, int layer);
void DRIOLAY(int mode, int unit, int& status, int layer);

}  // namespace core
