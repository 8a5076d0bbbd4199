// The GUI's font, DejaVu Sans (DejaVuSans.ttf of fonts-dejavu-core), embedded at build time.
#pragma once

namespace aem {

extern const unsigned char kDejaVuSans[];
extern const unsigned int kDejaVuSansSize;

}  // namespace aem
