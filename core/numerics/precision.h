// A point or complex value in single precision, each part rounded to nearest; and back, exactly.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

inline cfloat narrow(const cdouble& z) {
  return {static_cast<float>(z.real()), static_cast<float>(z.imag())};
}
inline cdouble wide(const cfloat& z) { return {z.real(), z.imag()}; }

}  // namespace core
