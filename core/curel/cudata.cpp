/*
 * Keeps the family's core tables and puts a range check between callers and every slot of them. A
 * core putter tests its indices, then stores in CUDATA or writes an error line and answers false;
 * a core getter answers zero or blank outside its table. Values held by the host go through
 * CUSTORAGE instead: the putter advances the storage version for element fields, forwards the call
 * and stops the program when the storage answers failure. Most accessors are generated from the
 * two field lists, so the index names in the macros here and in the headers must agree.
 */
#include "core/curel/cudata.h"

#include <memory>
#include <string>

#include "core/shell/bridge.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

// constinit makes the tables ready before any dynamic initialisation runs, so an accessor called
// from another static initialiser already finds them zeroed.
constinit CuTables CUDATA{};
CuState CUSTATE;

// Declared [[noreturn]], so DUMPMODELANDSTOP must not come back: stored() would otherwise hand on
// a failed result.
void CUERRALLOC() { DUMPMODELANDSTOP(CUALLOCERROR); }
void CUERRUSE() { DUMPMODELANDSTOP(CUUSEERROR); }

namespace {

// A refused value: the error line, nothing stored.
LOGICAL refuse(std::string_view text) {
  // The view may point into refuseSize's temporary string, which is gone once that call ends, so
  // nothing may hold on to it.
  OLINE(1) = text;
  IOLINES(3, 1);
  return LFALSE;
}
LOGICAL refuseAlloc() { return refuse(CUALLOCERROR); }
LOGICAL refuseSize(const char* name) {
  return refuse(std::string("+++Maximum size for variable \"") + name + "\" exceeded+++");
}

constexpr bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Range of each shape's indices (index 0 of a table exists and is allowed; the selector rows of
// NF and SI are exactly 1 and 2).
constexpr bool inRangeLT(int layer, int type) {
  return within(layer, 0, CUMAXLAYER) && within(type, 0, CUMAXTYPE);
}
constexpr bool inRangeKLT(int k, int layer, int type) {
  return within(k, 0, CUMAXSTR) && inRangeLT(layer, type);
}
constexpr bool inRangeN(int n) { return within(n, 0, CUMAXSTR); }
constexpr bool inRangeNF(int n, int f) { return inRangeN(n) && within(f, 1, 2); }
constexpr bool inRangeI(int i) { return within(i, 0, CUMAXNODE); }
constexpr bool inRangeSI(int imu, int i) { return within(imu, 1, 2) && inRangeI(i); }
constexpr bool inRangeKI(int k, int i) { return within(k, 0, CUMAXDOF) && inRangeI(i); }
constexpr bool inRangeB(int b) { return within(b, 0, CUMAXBC); }
constexpr bool inRangeC(int c) { return within(c, 0, CUMAXCP); }

}  // namespace

// These names are pasted into the generated bodies and must match the parameter names in
// CU_CORE_PARAMS_ of the same shape.
#define CU_CORE_ARGS_LT layer, type
#define CU_CORE_ARGS_KLT k, layer, type
#define CU_CORE_ARGS_N n
#define CU_CORE_ARGS_NF n, f
#define CU_CORE_ARGS_I i
#define CU_CORE_ARGS_SI imu, i
#define CU_CORE_ARGS_KI k, i
#define CU_CORE_ARGS_B b
#define CU_CORE_ARGS_C c
#define CU_CORE_SLOT_LT(m) CUDATA.m[layer][type]
#define CU_CORE_SLOT_KLT(m) CUDATA.m[k][layer][type]
#define CU_CORE_SLOT_N(m) CUDATA.m[n]
#define CU_CORE_SLOT_NF(m) CUDATA.m[n][f]
#define CU_CORE_SLOT_I(m) CUDATA.m[i]
#define CU_CORE_SLOT_SI(m) CUDATA.m[imu][i]
#define CU_CORE_SLOT_KI(m) CUDATA.m[k][i]
#define CU_CORE_SLOT_B(m) CUDATA.m[b]
#define CU_CORE_SLOT_C(m) CUDATA.m[c]

int CUGETNSTR() { return CUDATA.NSTR; }
int CUGETNREAL() { return CUDATA.STRRPTR[0]; }
int CUGETNCOMPLEX() { return CUDATA.STRCPTR[0]; }

namespace {
// Both ends are allowed: a string count of 250 is stored, 251 or -1 is refused and the old count
// stays.
LOGICAL putCount(std::int32_t& slot, int v, int limit) {
  if (!within(v, 0, limit)) return refuseAlloc();
  slot = v;
  return LTRUE;
}
}  // namespace

LOGICAL LFCUPUTNSTR(int v) { return putCount(CUDATA.NSTR, v, CUMAXSTR); }
LOGICAL LFCUPUTNREAL(int v) { return putCount(CUDATA.STRRPTR[0], v, CUMAXREAL); }
LOGICAL LFCUPUTNCOMPLEX(int v) { return putCount(CUDATA.STRCPTR[0], v, CUMAXCOMPLEX); }

namespace {
// Element 0 of the pool-start tables is the used pool size: a store there keeps the pool's limit.
// Answers true when the store was handled (result in `result`).
bool poolSizeAlias(const void* table, int n, int v, LOGICAL& result) {
  // Example: CUPUTSTRRPTR(0, 500001) is refused as a pool size, while CUPUTSTRRPTR(3, 500001) is
  // an ordinary store without a value check.
  if (n != 0) return false;
  // The table is recognised by its address, because the macro passes each N-shaped member here,
  // whatever its element type.
  if (table == CUDATA.STRRPTR) result = LFCUPUTNREAL(v);
  else if (table == CUDATA.STRCPTR) result = LFCUPUTNCOMPLEX(v);
  else return false;
  return true;
}
}  // namespace

// aliased has no value until poolSizeAlias answers true, and it is read only then.
#define CU_CORE_ALIAS_N(member)                                             \
  if (LOGICAL aliased; poolSizeAlias(CUDATA.member, n, v, aliased)) return aliased;
// The other shapes have no aliased element, but the name must exist for each shape since
// CU_CORE_DEFINE pastes it.
#define CU_CORE_ALIAS_LT(member)
#define CU_CORE_ALIAS_KLT(member)
#define CU_CORE_ALIAS_NF(member)
#define CU_CORE_ALIAS_I(member)
#define CU_CORE_ALIAS_SI(member)
#define CU_CORE_ALIAS_KI(member)
#define CU_CORE_ALIAS_B(member)
#define CU_CORE_ALIAS_C(member)

// The range test comes before the alias and the slot, so a bad index never touches memory.
// CUGETDOF(2501) answers 0 and CUPUTDOF(2501, 4) writes the allocation line; the value itself is
// not tested.
#define CU_CORE_DEFINE(get, put, shape, type, member)                          \
  type get(CU_CORE_PARAMS_##shape) {                                           \
    return inRange##shape(CU_CORE_ARGS_##shape) ? CU_CORE_SLOT_##shape(member) \
                                                : type{};                      \
  }                                                                            \
  LOGICAL put(CU_CORE_PARAMS_##shape, type v) {                                \
    if (!inRange##shape(CU_CORE_ARGS_##shape)) return refuseAlloc();           \
    CU_CORE_ALIAS_##shape(member)                                              \
    CU_CORE_SLOT_##shape(member) = v;                                          \
    return LTRUE;                                                              \
  }
CU_CORE_FIELDS(CU_CORE_DEFINE)
#undef CU_CORE_DEFINE

void CUGETSTRKEY(int n, KeyText& key) {
  // A number outside the table blanks the caller's key, so no earlier text is left in it.
  if (inRangeN(n))
    key = CUDATA.KEY[n];
  else
    key.blank();
}

LOGICAL LFCUPUTSTRKEY(int n, const KeyText& key, int length) {
  if (!inRangeN(n)) return refuseAlloc();
  // The length is clamped to 0..KEYLEN; one longer than the key's own text is harmless, as substr
  // stops at its end.
  const int k = length < 0 ? 0 : (length > static_cast<int>(KEYLEN) ? static_cast<int>(KEYLEN) : length);
  CUDATA.KEY[n] = key.view().substr(0, static_cast<std::size_t>(k));
  return LTRUE;
}

namespace {
// A superblock value: stored when the index is in its table and the value at most 32767.
LOGICAL putSuperblock(std::int32_t* slot, int v, const char* name) {
  // A null slot is how the slot functions report an index outside the table; it is tested first,
  // so a bad index gives the allocation line even when the value is too large as well.
  if (!slot) return refuseAlloc();
  if (v > CUSBMAXVALUE) return refuseSize(name);
  *slot = v;
  return LTRUE;
}
// The arguments come innermost first, but the table is laid out box first, hence the swapped
// subscripts. sbSlot takes the box first.
std::int32_t* sbPtrSlot(int j, int b) {
  return within(j, 0, CUSBPTRS) && within(b, 0, CUSBBOXES) ? &CUDATA.JCUSBPTR[b][j] : nullptr;
}
std::int32_t* sbTotSlot(int b) { return within(b, 0, CUSBBOXES) ? &CUDATA.MCUSBTOT[b] : nullptr; }
std::int32_t* sbSlot(int b, int layer) {
  return within(b, 0, CUSBBOXES) && within(layer, 0, CUMAXLAYER) ? &CUDATA.MCUSB[b][layer]
                                                                   : nullptr;
}
std::int32_t* sbFarSlot(int i) { return inRangeI(i) ? &CUDATA.JCUSBPTRFAR[i] : nullptr; }
int read(const std::int32_t* slot) { return slot ? *slot : 0; }
}  // namespace

int CUGETSBPTR(int j, int b) { return read(sbPtrSlot(j, b)); }
LOGICAL CUPUTSBPTR(int j, int b, int v) { return putSuperblock(sbPtrSlot(j, b), v, "jcusbptr"); }
int CUGETSBTOT(int b) { return read(sbTotSlot(b)); }
LOGICAL CUPUTSBTOT(int b, int v) { return putSuperblock(sbTotSlot(b), v, "mcusbtot"); }
int CUGETSB(int b, int layer) { return read(sbSlot(b, layer)); }
LOGICAL CUPUTSB(int b, int layer, int v) { return putSuperblock(sbSlot(b, layer), v, "mcusb"); }
int CUGETSBPTRFAR(int i) { return read(sbFarSlot(i)); }
LOGICAL CUPUTSBPTRFAR(int i, int v) { return putSuperblock(sbFarSlot(i), v, "jcusbptrfar"); }

// Storage putters: a storage that cannot grow ends the program; positions of nodes, data points
// and control points beyond their capacity are refused first.
namespace {
// Success is read from the lowest bit. Before a host installs its table the default putters answer
// 0, so a store that early stops the program.
LOGICAL stored(int result) {
  if (!(result & 1)) CUERRALLOC();
  return result;
}
// Whether a stored field is one the influence functions read (the elements' geometry, bases,
// strengths and pools), not a value of a data point or a control point.
constexpr bool elementField(const char* stem) {
  // The prefix decides: BFR, BIGG, CHEB and COMPLEX count as element fields. A new element field
  // whose stem began with BC or CP would leave kept copies looking current.
  const std::string_view s(stem);
  return !s.starts_with("BC") && !s.starts_with("CP");
}
constexpr int storageLimit(const char* stem) {
  // 0 means that no limit is tested here; only the three position fields have one.
  const std::string_view s(stem);
  return s == "NODEZ" ? CUMAXNODE : s == "BCZ" ? CUMAXBC : s == "CPZ" ? CUMAXCP : 0;
}
}  // namespace

// Outside a template both branches of if constexpr are still compiled, so every shape needs a
// parameter named i. The limit comes before the version step: CUPUTNODEZ(2501, z) is refused and
// leaves kept copies current.
#define CU_STORAGE_PUTTER(stem, shape, type)                                         \
  LOGICAL CUPUT##stem(CU_SHAPE_PARAMS_##shape, type v) {                             \
    if constexpr (storageLimit(#stem) > 0)                                           \
      if (i > storageLimit(#stem)) return refuseAlloc();                             \
    if constexpr (elementField(#stem)) cuStorageWritten();                           \
    return stored(CUSTORAGE.ECUPUT##stem(CU_SHAPE_ARGS_##shape, v));                 \
  }
CU_STORAGE_FIELDS(CU_STORAGE_PUTTER)
#undef CU_STORAGE_PUTTER

#define CU_VECTOR_DEFINE(stem, type)                                                 \
  void CUGET##stem##V(int n, int imu, int i, type* values, int size) {               \
    if (n > size) CUERRUSE();                                                        \
    for (int t = 1; t <= n; ++t) values[t - 1] = CUGET##stem(t, imu, i);             \
  }                                                                                  \
  void CUPUT##stem##V(int n, int imu, int i, const type* values) {                   \
    for (int t = 1; t <= n; ++t) CUPUT##stem(t, imu, i, values[t - 1]);              \
  }
CU_VECTOR_DEFINE(BFR, double)
CU_VECTOR_DEFINE(BFC1, cdouble)
CU_VECTOR_DEFINE(BFC2, cdouble)
CU_VECTOR_DEFINE(BGR, double)
CU_VECTOR_DEFINE(BGC1, cdouble)
CU_VECTOR_DEFINE(BGC2, cdouble)
#undef CU_VECTOR_DEFINE

void CUGETREALV(int n, int start, double* values, int size) {
  // Tested before the loop, so the buffer is never overrun. With n = 3 and start = 11, positions
  // 11 to 13 land in values[0] to values[2].
  if (n > size) CUERRUSE();
  for (int j = 1; j <= n; ++j) values[j - 1] = CUGETREAL(start + j - 1);
}
void CUPUTREALV(int n, int start, const double* values) {
  // The results can be ignored because a failed store stops the program inside CUPUTREAL. Each
  // value advances the storage version once.
  for (int j = 1; j <= n; ++j) CUPUTREAL(start + j - 1, values[j - 1]);
}
void CUGETCOMPLEXV(int n, int start, cdouble* values, int size) {
  if (n > size) CUERRUSE();
  for (int j = 1; j <= n; ++j) values[j - 1] = CUGETCOMPLEX(start + j - 1);
}
void CUPUTCOMPLEXV(int n, int start, const cdouble* values) {
  // The pool's used size is not changed by this; that takes LFCUPUTNCOMPLEX.
  for (int j = 1; j <= n; ++j) CUPUTCOMPLEX(start + j - 1, values[j - 1]);
}

}  // namespace core
