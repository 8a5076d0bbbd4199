// Shared engine objects made once per renderer (default textures, standard shaders).
#pragma once

#include <memory>

#include "sre/Renderer.h"

namespace sre {

// The cached object, made by make() when the cache is empty or was filled under an earlier
// renderer. An object of an earlier renderer names GL objects of a context that is gone: it is
// let go without running its destructor, which would act on the current renderer.
template <class T, class Make>
std::shared_ptr<T> perRenderer(std::shared_ptr<T>& cache, Renderer*& madeWith, Make make) {
  if (cache != nullptr && madeWith != Renderer::instance) {
    new std::shared_ptr<T>(std::move(cache));
    cache = nullptr;
  }
  if (cache == nullptr) {
    cache = make();
    madeWith = Renderer::instance;
  }
  return cache;
}

}  // namespace sre
