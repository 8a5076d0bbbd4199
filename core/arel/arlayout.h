// Outlines of the area elements of one layer: the layout drawing, the records of the boundary-
// outline file and the layout file's pen records. The drawing and the outline file follow the
// eight switches ARDRAWSW (kinds 1-3 top and bottom, leaky elements of the bed above and below).
#pragma once

namespace core {

void ARLAYOUT(int LAYER);
void ARWRITEBNA(int LAYER, int UNIT);
// Layout-file records: move to corner 1, draws to corners 2, 3, 4 and 1.
void ARIOLAY(int mode, int unit, int& status, int layer);

}  // namespace core
