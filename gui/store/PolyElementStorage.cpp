/*
 * Refreshes an element's stored values through the core when a change is pending and its owner has
 * moved, and copies that state for a clone.
 */
#include "gui/store/PolyElementStorage.h"

#include <span>

#include "gui/bridge/CoreRoutines.h"

namespace aem {

MLPhreaticStorageStorage_c::MLPhreaticStorageStorage_c(PolyElement_c* owner) : m_owner(owner) {}

void MLPhreaticStorageStorage_c::Update(const std::complex<double>&,
                                        const std::complex<double>&) {
  if (m_owner == nullptr) return;
  if (m_changed == 0 && m_owner->IsModified() == 0) return;
  if (m_owner->IsMoved() == 0) return;
  const std::complex<double> step = m_owner->GetPosition();
  const int n = m_values.Count();
  // The count is taken before this extension: the core gets the old count beside a span over the
  // extended array.
  if (m_values.ExtendTo(5) == 0) return;
  m_values[5] = 0.0;
  COREmlfillsteps(step, m_coreValue,
                  std::span<std::complex<double>>(m_values.Data(), m_values.Count()), n);
  // Cleared last, so an early return leaves the change pending.
  m_changed = 0;
}

PolyElementStorage_c* MLPhreaticStorageStorage_c::Clone() {
  // The clone refers to the same owner; the caller receives the new object.
  auto* copy = new MLPhreaticStorageStorage_c(m_owner);
  copy->m_changed = m_changed;
  copy->m_coreValue = m_coreValue;
  copy->m_values = m_values;
  return copy;
}

}  // namespace aem
