// The private state of the curel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

namespace core {

// cuinput.cpp
namespace detail::cuinput {
// Defaults of the elements of new strings, kept between entries.
struct CuInputDefaults {
  int dof = 2;
  double factor = 2.0;
};
// Written and read by the CURVILINEAR command alone.
extern CuInputDefaults g_defaults;
}  // namespace detail::cuinput

}  // namespace core
