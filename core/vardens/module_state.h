// The private state of the variable-density modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

namespace core {

// vdinput.cpp
namespace detail::vdinput {
// Module state kept from one visit to the next.
struct VdModule {
  int layer = 1;
  int layersAtEntry = 0;
  double density = 0.0;  // default density of INPUT
  bool hasDensity = false;
};
// Written and read by the VARDENS command alone.
extern VdModule g_vd;
}  // namespace detail::vdinput

}  // namespace core
