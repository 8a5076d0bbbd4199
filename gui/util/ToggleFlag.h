// Flips a flag in place.
#pragma once

namespace aem {

inline void ToggleFlag(bool& flag) { flag = !flag; }

}  // namespace aem
