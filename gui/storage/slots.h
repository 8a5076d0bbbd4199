// Slot access shared by the storages' callbacks: every getter and putter of a simple member
// goes through these.
#pragma once

#include <cstdint>
#include <limits>

#include "gui/storage/infarray.h"

namespace aem::slots {

// Past this many slots an array reached beyond its capacity grows by half of it at least: one
// filled slot by slot (a string's pools, millions of values) then costs time linear in its size,
// where steps of ten slots copied it once every ten.
inline constexpr int kGeometricFrom = 4096;

// reach for an index at or past the count.
template <class T>
int reachPastCount(InfArray<T>& a, int i) {
  const std::int64_t cap = a.Capacity();
  if (i >= cap && cap >= kGeometricFrom) {
    const std::int64_t far = cap + cap / 2 - 1;
    if (i < far && far < std::numeric_limits<std::int32_t>::max())
      return a.ExtendTo(static_cast<int>(far));
  }
  return a.ExtendTo(i);
}

// Makes slot i valid as ExtendTo does; a slot in use costs one comparison.
template <class T>
int reach(InfArray<T>& a, int i) {
  if (i < a.Count()) return i >= 0 ? 1 : 0;
  return reachPastCount(a, i);
}

// Slot i of an array; the default value when it could not grow.
template <class T>
T get(InfArray<T>& a, int i) {
  return reach(a, i) ? a.Slot(i) : a.Default();
}

// Stores into slot i: 1 when the array's error flag is clear afterwards.
template <class T>
int put(InfArray<T>& a, int i, const T& v) {
  if (!reach(a, i)) return 0;
  a.Data()[i] = v;
  return a.Error() ? 0 : 1;
}

// The member of a pair chosen by its 1-based selector (1 the first, any other the second).
template <class M>
M& pick(int which, M& first, M& second) {
  return which == 1 ? first : second;
}

}  // namespace aem::slots
