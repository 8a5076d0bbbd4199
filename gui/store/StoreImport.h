// What the element families kept in the store's growable arrays share: the import loop (the
// array made to hold the core's n elements, element i taking the core's element i + 1, the
// surplus destroyed from the end) and the removal of one element or of the selected ones.
#pragma once

#include <new>

#include "gui/store/AEMObject.h"
#include "gui/bridge/External.h"
#include "gui/storage/infarray.h"

namespace aem {

// A new T at the end of the array; without memory the program stops.
template <class T>
T* AppendNew(InfArray<AEMObject_c*>& array) {
  T* element = new (std::nothrow) T();
  if (element == nullptr) eDumpModelAndStop("No memory available to complete action.");
  const int before = array.Count();
  array.Append(element);
  if (array.Count() == before) {
    delete element;
    eDumpModelAndStop("No memory available to complete action.");
  }
  return element;
}

// Destroys the elements from the last one down to index first, taking them out of the array.
inline void DestroyFrom(InfArray<AEMObject_c*>& array, int first) {
  for (int i = array.Count() - 1; i >= first && i >= 0; --i) {
    AEMObject_c* element = array[i];
    array.RemoveAt(i);
    delete element;
  }
}

// Takes the element out of the array (later entries move up) before destroying it: an object
// being destroyed must no longer be found there.
inline void DeleteFromArray(InfArray<AEMObject_c*>& array, AEMObject_c* element) {
  for (int i = 0; i < array.Count(); ++i) {
    if (array[i] != element) continue;
    array.RemoveAt(i);
    delete element;
    return;
  }
}

// The selected elements, from the last to the first, through the family's delete operation.
template <class Delete>
void DeleteSelectedFromArray(InfArray<AEMObject_c*>& array, Delete remove) {
  for (int i = array.Count() - 1; i >= 0; --i)
    if (array[i]->IsSelected() != 0) remove(array[i]);
}

// T::GetFromCore(i) loads the core's element i (1-based).
template <class T>
void ImportFromCore(InfArray<AEMObject_c*>& array, int n) {
  for (int i = 0; i < n; ++i) {
    if (i >= array.Count()) AppendNew<T>(array);
    static_cast<T*>(array[i])->GetFromCore(i + 1);
  }
  DestroyFrom(array, n);
}

}  // namespace aem
