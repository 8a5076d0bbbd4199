// Texture contents and sampler choices as plain functions of their inputs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sre {

// The default sphere texture: 128 x 128 RGBA, a white disc fading linearly to black at the
// inscribed circle, alpha 255; row i, column j at byte 4 · (128 · i + j).
std::vector<uint8_t> sphereTextureData();

// Magnification and minification filters for the sampler settings.
std::pair<uint32_t, uint32_t> textureFilters(bool filterSampling, bool mipmapped);

}  // namespace sre
