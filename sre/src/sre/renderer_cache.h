// Shared engine objects made once per renderer (default textures, standard shaders).
#pragma once

#include <cstdint>
#include <memory>

#include "sre/Renderer.h"

namespace sre {

// The cached object, made by make() when the cache is empty or was filled under an earlier
// renderer (by serial: a later renderer may have the same address). An object of an earlier renderer names GL objects of a context that is gone: it is
// let go without running its destructor, which would act on the current renderer.
template <class T, class Make>
std::shared_ptr<T> perRenderer(std::shared_ptr<T>& cache, uint64_t& madeWith, Make make) {
  const uint64_t current = Renderer::instance != nullptr ? Renderer::instance->serial() : 0;
  if (cache != nullptr && madeWith != current) {
    new std::shared_ptr<T>(std::move(cache));
    cache = nullptr;
  }
  if (cache == nullptr) {
    cache = make();
    madeWith = Renderer::instance != nullptr ? Renderer::instance->serial() : 0;
  }
  return cache;
}

}  // namespace sre
