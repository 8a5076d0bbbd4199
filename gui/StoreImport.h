// The import loop the element families share: the store's array made to hold the core's n
// elements, element i taking the core's element i + 1, the surplus destroyed from the end.
#pragma once

#include <new>

#include "gui/AEMObject.h"
#include "gui/External.h"
#include "gui/storage/infarray.h"

namespace aem {

// T::GetFromCore(i) loads the core's element i (1-based).
template <class T>
void ImportFromCore(InfArray<AEMObject_c*>& array, int n) {
  for (int i = 0; i < n; ++i) {
    if (i >= array.Count()) {
      T* element = new (std::nothrow) T();
      if (element == nullptr) eDumpModelAndStop("No memory available to complete action.");
      array.Append(element);
      if (array.Count() <= i) {
        delete element;
        eDumpModelAndStop("No memory available to complete action.");
      }
    }
    static_cast<T*>(array[i])->GetFromCore(i + 1);
  }
  for (int i = array.Count() - 1; i >= n; --i) {
    AEMObject_c* element = array[i];
    array.RemoveAt(i);
    delete element;
  }
}

}  // namespace aem
