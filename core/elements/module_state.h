// The private state of the elements modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/elements/linesinks.h"
#include "core/elements/wells.h"

namespace core {

// dbinput.cpp
namespace detail::dbinput {
inline constexpr int kDefaultOrder = 6;
inline constexpr int kDefaultOverspec = 4;
struct DbInput {
  int order = kDefaultOrder;
  int overspec = kDefaultOverspec;
  int control = kDefaultOrder * kDefaultOverspec;
  int givenControl = kDefaultOrder * kDefaultOverspec;
  int givenOverspec = kDefaultOverspec;
  bool orderGiven = false, overspecGiven = false, controlGiven = false;
};
// Written and read by the DOUBLET command alone.
extern DbInput g_in;
}  // namespace detail::dbinput

// lsinput.cpp
namespace detail::lsinput {
// Module state kept between calls.
struct LsInput {
  int layer = 1;                 // layer of new line-sinks
  LOGICAL found = LFALSE;        // a label was found in the last entry
  LabelText label;
  PackedLabel packed{};
  float values[5] = {};
  int labelToken = 0;            // token after the last value
};
// Written and read by the LINESINK command alone.
extern LsInput g_in;
}  // namespace detail::lsinput

// wlinput.cpp
namespace detail::wlinput {
// Module state kept between calls.
struct WellInput {
  int count = 1;        // NL of the last MULT
  float far = 0.0f;     // last SBFA value
  // The last transient well entered with coordinates, for a following "/" entry.
  bool transKnown = false;
  cfloat transCentre{0.0f, 0.0f};
  double transThickness = 1.0;
};
// Written and read by the WELL command alone.
extern WellInput g_in;
}  // namespace detail::wlinput

// doublets.cpp
namespace detail::doublets {
// Written by the store, the preparation, the expansion, the resets and dbSlotsUsed; read by the
// resets.
extern int g_slotsUsed;
extern int g_coefsUsed;
void clearSlot(int i);
void clearIndex();
// The store writes slot i (the index keys it at the next look-up).
void slotStored(int i);
}  // namespace detail::doublets

// linesinks.cpp
namespace detail::linesinks {
void startValues(LsData& d);
}  // namespace detail::linesinks

// wells.cpp
namespace detail::wells {
void startValues(WlData& d);
}  // namespace detail::wells

// sbinput.cpp
namespace detail::sbinput {
// Written and read by the SUPERBLOCK command alone.
extern bool g_firstEntry;
// Written and read by the SUPERBLOCK command alone.
extern bool g_offState;
}  // namespace detail::sbinput

}  // namespace core
