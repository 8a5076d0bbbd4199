// Data of one element kept at one place of a polygon. The phreatic-storage area element keeps
// one MLPhreaticStorageStorage_c at every node of its polygon; the core fills its values when
// the storage is refreshed (Update) after its element moved.
#pragma once

#include <complex>
#include <cstdint>

#include "gui/store/AEMObject.h"
#include "gui/storage/infarray.h"

namespace aem {

class AEMStorage_c {
 public:
  AEMStorage_c() = default;
  virtual ~AEMStorage_c() = default;
  AEMStorage_c(const AEMStorage_c&) = default;
  AEMStorage_c& operator=(const AEMStorage_c&) = delete;

  // Codes of the storage class; nothing reads them.
  virtual int StorageCode() = 0;
  virtual int StorageSubCode() = 0;
  // A pointer field no constructor sets (null).
  virtual void* GetData() { return m_data; }
  // Refreshes the values for the node at `node` whose next node is at `next`.
  virtual void Update(const std::complex<double>& node, const std::complex<double>& next) = 0;

  int GetChanged() const { return m_changed; }
  void SetChanged(int value) { m_changed = value; }

 protected:
  void* m_data = nullptr;
  std::int32_t m_changed = 1;  // the storage must be refreshed
};

class PolyElementStorage_c : public AEMStorage_c {
 public:
  virtual PolyElementStorage_c* Clone() = 0;
  // The element the storage belongs to.
  virtual PolyElement_c* GetOwner() const = 0;
};

// The storage of a phreatic-storage area element; its owner is the element (not owned).
class MLPhreaticStorageStorage_c : public PolyElementStorage_c {
 public:
  explicit MLPhreaticStorageStorage_c(PolyElement_c* owner);

  int StorageCode() override { return 37; }
  int StorageSubCode() override { return 11; }
  // Once the owner has moved and the storage or the owner changed: the core fills the values
  // with multiples of the owner's position and the core value; the changed flag is cleared.
  void Update(const std::complex<double>& node, const std::complex<double>& next) override;
  // Same owner, changed flag, core value and values (a failed copy stops the program).
  PolyElementStorage_c* Clone() override;

  PolyElement_c* GetOwner() const override { return m_owner; }
  double GetCoreValue() const { return m_coreValue; }
  InfArray<std::complex<double>>& Values() { return m_values; }

 private:
  PolyElement_c* m_owner;
  double m_coreValue = 0.0;
  InfArray<std::complex<double>> m_values{15, {0.0, 0.0}};
};

}  // namespace aem
