// Routines that later parts of the core own but that earlier code already calls. Each does only
// what keeps the program sound until the real routine exists; its comment names its future home.
// Whoever builds a routine moves its declaration to the module header and deletes it here.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL();

}  // namespace core
