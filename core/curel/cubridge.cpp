#include "core/curel/cubridge.h"

namespace core {
namespace {

// Defaults before a host installs a storage: nothing stored, every value 0.
#define CU_DEFAULT_CALLBACKS(stem, shape, type)                      \
  type noGet##stem(CU_SHAPE_TYPES_##shape) { return type{}; }        \
  int noPut##stem(CU_SHAPE_TYPES_##shape, type) { return 0; }
CU_STORAGE_FIELDS(CU_DEFAULT_CALLBACKS)
#undef CU_DEFAULT_CALLBACKS
void noKeep() {}

// Must stay constexpr, since the constinit table below is built from it at compile time and so is
// already filled when static initializers run.
constexpr CUStorageCallbacks defaults() {
  CUStorageCallbacks cb{};
#define CU_SET_DEFAULT(stem, shape, type) \
  cb.ECUGET##stem = noGet##stem;          \
  cb.ECUPUT##stem = noPut##stem;
  CU_STORAGE_FIELDS(CU_SET_DEFAULT)
#undef CU_SET_DEFAULT
  cb.ECUKEEP = noKeep;
  cb.ECURESTORE = noKeep;
  return cb;
}

}  // namespace

constinit CUStorageCallbacks CUSTORAGE = defaults();
constinit std::uint64_t CUSTORAGEVERSION = 1;

void setCUStorageCallbacks(const CUStorageCallbacks& callbacks) {
  // Null entries fall back one by one to the defaults, not to the previously installed callbacks:
  // a getter given without its putter is paired with a putter that answers 0.
  const CUStorageCallbacks fallback = defaults();
#define CU_INSTALL(stem, shape, type)                                                    \
  CUSTORAGE.ECUGET##stem = callbacks.ECUGET##stem ? callbacks.ECUGET##stem : fallback.ECUGET##stem; \
  CUSTORAGE.ECUPUT##stem = callbacks.ECUPUT##stem ? callbacks.ECUPUT##stem : fallback.ECUPUT##stem;
  CU_STORAGE_FIELDS(CU_INSTALL)
#undef CU_INSTALL
  CUSTORAGE.ECUKEEP = callbacks.ECUKEEP ? callbacks.ECUKEEP : fallback.ECUKEEP;
  CUSTORAGE.ECURESTORE = callbacks.ECURESTORE ? callbacks.ECURESTORE : fallback.ECURESTORE;
  cuStorageWritten();
}

void cuKeepStorage() { CUSTORAGE.ECUKEEP(); }
// A restore can change stored values, so the notice comes after it; keeping sends none.
void cuRestoreStorage() {
  CUSTORAGE.ECURESTORE();
  cuStorageWritten();
}

}  // namespace core
