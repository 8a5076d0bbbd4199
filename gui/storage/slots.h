// Slot access shared by the storages' callbacks: every getter and putter of a simple member
// goes through these.
#pragma once

#include "gui/storage/infarray.h"

namespace aem::slots {

// Slot i of an array; the default value when it could not grow.
template <class T>
T get(InfArray<T>& a, int i) {
  return a[i];
}

// Stores into slot i: 1 when the array's error flag is clear afterwards.
template <class T>
int put(InfArray<T>& a, int i, const T& v) {
  if (!a.ExtendTo(i)) return 0;
  a[i] = v;
  return a.Error() ? 0 : 1;
}

// The member of a pair chosen by its 1-based selector (1 the first, any other the second).
template <class M>
M& pick(int which, M& first, M& second) {
  return which == 1 ? first : second;
}

}  // namespace aem::slots
