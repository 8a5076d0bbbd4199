// The area elements' section of the solution file: the store, the settings and switches, the
// side data and the superblock near lists, in the order docs/solution-file-area-elements.md
// gives. A read that passes its checks rebuilds the geometry of every element.
#pragma once

namespace core {

void ARIOSOL(int mode, int unit, int& status);

}  // namespace core
