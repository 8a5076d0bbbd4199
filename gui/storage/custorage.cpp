/*
 * Gives the core access, one value per call, to the growable arrays behind TheCUStorage. Macros
 * stamp out a getter and a putter for nearly all fields; each goes through st() to the storage,
 * picks a member by selector where there is one, and indexes it, growing the array on the way.
 * cuStorageCallbacks gathers the functions into a table. ECUKEEP and ECURESTORE work on the
 * storage as a whole, copying its members to and from g_kept. TheCUStorage must be set before a
 * getter or putter runs.
 */
#include "gui/storage/custorage.h"

#include <memory>

#include "gui/storage/slots.h"

namespace aem {

CUStorage_c* TheCUStorage = nullptr;

namespace {

using slots::get;
using slots::pick;
using slots::put;

// Serves the outer and the inner arrays alike, whatever increment the constructor is given.
// Reaching outer index 12 in an empty nested member takes 12 / 10 + 1 = 2 steps, so 20 outer
// slots.
constexpr int kNestedIncrement = 10;

// The outer default is itself an empty array, so each new outer slot starts as a copy of it and
// allocates no block until one of its elements is reached.
CUStorage_c::NestedReals nestedReals() {
  return CUStorage_c::NestedReals(kNestedIncrement, CUStorage_c::Reals(kNestedIncrement, 0.0));
}
CUStorage_c::NestedComplexes nestedComplexes() {
  return CUStorage_c::NestedComplexes(kNestedIncrement,
                                      CUStorage_c::Complexes(kNestedIncrement, cdouble{}));
}

// Nested members: the outer array's slot o (its default inner array when it could not grow),
// then slot i of that inner array; a putter answers by the outer array's error flag.
template <class T>
T getNested(InfArray<InfArray<T>>& a, int o, int i) {
  return get(a[o], i);
}
template <class T>
int putNested(InfArray<InfArray<T>>& a, int o, int i, const T& v) {
  // Bound once: the reference stays good because only the inner array can grow after this, and
  // that does not move the outer block.
  InfArray<T>& inner = a[o];
  // The index is tested before the store because operator[] answers the array's default value when
  // it cannot grow; writing there would change the fill value of later slots.
  if (slots::reach(inner, i)) inner[i] = v;
  return a.Error() ? 0 : 1;
}

// Needs an existing storage; ECUKEEP and ECURESTORE test the pointer themselves before they come
// here.
CUStorage_c& st() { return *TheCUStorage; }

}  // namespace

// No block is allocated here: every array starts with capacity 0 and takes its first block when an
// index is reached. The increment goes to the simple members only.
CUStorage_c::CUStorage_c(int increment)
    : straightLen(increment, 0.0),
      slope(increment, 0.0),
      dymima(increment, 0.0),
      bigG(increment, cdouble{}),
      bfr1(nestedReals()),
      bfr2(nestedReals()),
      bfc1First(nestedComplexes()),
      bfc1Second(nestedComplexes()),
      bfc2First(nestedComplexes()),
      bfc2Second(nestedComplexes()),
      bgr1(nestedReals()),
      bgr2(nestedReals()),
      bgc1First(nestedComplexes()),
      bgc1Second(nestedComplexes()),
      bgc2First(nestedComplexes()),
      bgc2Second(nestedComplexes()),
      cheb(nestedReals()),
      realPool(increment, 0.0),
      complexPool(increment, cdouble{}),
      nodeZ(increment, cdouble{}),
      arcZ(increment, cdouble{}),
      strength1(increment, 0.0),
      strength2(increment, 0.0),
      qTot(increment, 0.0),
      bcZ(increment, cdouble{}),
      bcArc(increment, 0.0),
      bcRes1(increment, 0.0),
      bcRes2(increment, 0.0),
      bcWidth(increment, 0.0),
      bcPoros(increment, 0.0),
      bcTrans(increment, 0.0),
      bcQ(increment, 0.0),
      bcHead(increment, 0.0),
      bcAux(increment, 0.0),
      bcSepHead(increment, 0.0),
      cpZ(increment, cdouble{}),
      cpArc(increment, 0.0),
      cpRes1(increment, 0.0),
      cpRes2(increment, 0.0),
      cpWidth(increment, 0.0),
      cpPoros(increment, 0.0),
      cpTrans(increment, 0.0),
      cpQ(increment, 0.0),
      cpHead(increment, 0.0),
      cpHUsed(increment, 0.0),
      cpSepHead(increment, 0.0) {}

// Member of each field per shape: I -> MEMBER, IS/SI -> pick(s, FIRST, SECOND),
// TSI -> nested pick, KI -> nested.
#define CU_SIMPLE(stem, type, member)                                       \
  type ECUGET##stem(int i) { return get(st().member, i); }                  \
  int ECUPUT##stem(int i, type v) { return put(st().member, i, v); }
// The index comes first and the selector second: ECUGETBCRES(5, 1) reads bcRes1 slot 5, and
// ECUGETBCRES(5, 2) reads bcRes2 slot 5.
#define CU_SELECTED(stem, type, first, second)                                                \
  type ECUGET##stem(int i, int s) { return get(pick(s, st().first, st().second), i); }        \
  int ECUPUT##stem(int i, int s, type v) { return put(pick(s, st().first, st().second), i, v); }
// The selector stands between the two indices: ECUPUTBFR(2, 1, 7, v) writes element 7 of the inner
// array in slot 2 of bfr1.
#define CU_BASIS(stem, type, first, second)                                                     \
  type ECUGET##stem(int t, int s, int i) {                                                      \
    return getNested(pick(s, st().first, st().second), t, i);                                   \
  }                                                                                             \
  int ECUPUT##stem(int t, int s, int i, type v) {                                               \
    return putNested(pick(s, st().first, st().second), t, i, v);                                \
  }

// Each signature must agree with the one the header declares from CU_STORAGE_FIELDS. The same
// arguments with another return type do not compile; different arguments make an overload and
// leave the declared function without a body.
CU_SIMPLE(STRAIGHTLEN, double, straightLen)
CU_SIMPLE(SLOPE, double, slope)
CU_SIMPLE(DYMIMA, double, dymima)
CU_SIMPLE(BIGG, cdouble, bigG)
CU_BASIS(BFR, double, bfr1, bfr2)
CU_BASIS(BFC1, cdouble, bfc1First, bfc1Second)
CU_BASIS(BFC2, cdouble, bfc2First, bfc2Second)
CU_BASIS(BGR, double, bgr1, bgr2)
CU_BASIS(BGC1, cdouble, bgc1First, bgc1Second)
CU_BASIS(BGC2, cdouble, bgc2First, bgc2Second)
double ECUGETCHEB(int k, int i) { return getNested(st().cheb, k, i); }
// Written out because there is no selector: k goes straight to the outer array and i to the inner
// one.
int ECUPUTCHEB(int k, int i, double v) { return putNested(st().cheb, k, i, v); }
CU_SIMPLE(REAL, double, realPool)
CU_SIMPLE(COMPLEX, cdouble, complexPool)
CU_SIMPLE(NODEZ, cdouble, nodeZ)
CU_SIMPLE(ARCZ, cdouble, arcZ)
// Nodal strengths take the selector first: (IMU, node).
double ECUGETSTRENGTH(int s, int i) { return get(pick(s, st().strength1, st().strength2), i); }
// Both leading arguments are int, so a swapped pair compiles unnoticed: ECUPUTSTRENGTH(2, 7, v)
// writes strength2 slot 7, whereas ECUPUTBCRES takes the same choice as (7, 2, v).
int ECUPUTSTRENGTH(int s, int i, double v) {
  return put(pick(s, st().strength1, st().strength2), i, v);
}
CU_SIMPLE(QTOT, double, qTot)
CU_SIMPLE(BCZ, cdouble, bcZ)
CU_SIMPLE(BCARC, double, bcArc)
CU_SELECTED(BCRES, double, bcRes1, bcRes2)
CU_SIMPLE(BCWIDTH, double, bcWidth)
CU_SIMPLE(BCPOROS, double, bcPoros)
CU_SIMPLE(BCTRANS, double, bcTrans)
CU_SIMPLE(BCQ, double, bcQ)
CU_SIMPLE(BCHEAD, double, bcHead)
CU_SIMPLE(BCAUX, double, bcAux)
CU_SIMPLE(BCSEPHEAD, double, bcSepHead)
CU_SIMPLE(CPZ, cdouble, cpZ)
CU_SIMPLE(CPARC, double, cpArc)
CU_SELECTED(CPRES, double, cpRes1, cpRes2)
CU_SIMPLE(CPWIDTH, double, cpWidth)
CU_SIMPLE(CPPOROS, double, cpPoros)
CU_SIMPLE(CPTRANS, double, cpTrans)
CU_SIMPLE(CPQ, double, cpQ)
CU_SIMPLE(CPHEAD, double, cpHead)
CU_SIMPLE(CPHUSED, double, cpHUsed)
CU_SIMPLE(CPSEPHEAD, double, cpSepHead)

#undef CU_SIMPLE
#undef CU_SELECTED
#undef CU_BASIS

namespace {

// Every member of the storage, for the kept copy.
#define CU_MEMBERS(X)                                                                      \
  X(straightLen) X(slope) X(dymima) X(bigG) X(bfr1) X(bfr2) X(bfc1First) X(bfc1Second)     \
  X(bfc2First) X(bfc2Second) X(bgr1) X(bgr2) X(bgc1First) X(bgc1Second) X(bgc2First)      \
  X(bgc2Second) X(cheb) X(realPool) X(complexPool) X(nodeZ) X(arcZ) X(strength1)         \
  X(strength2) X(qTot) X(bcZ) X(bcArc) X(bcRes1) X(bcRes2) X(bcWidth) X(bcPoros)          \
  X(bcTrans) X(bcQ) X(bcHead) X(bcAux) X(bcSepHead) X(cpZ) X(cpArc) X(cpRes1) X(cpRes2)   \
  X(cpWidth) X(cpPoros) X(cpTrans) X(cpQ) X(cpHead) X(cpHUsed) X(cpSepHead)

// Stands in for a second CUStorage_c, whose copying is deleted. Its fields come from CU_MEMBERS,
// so a member added to the class but not to that list is neither kept nor restored.
struct Kept {
#define CU_KEPT_MEMBER(m) decltype(CUStorage_c::m) m;
  CU_MEMBERS(CU_KEPT_MEMBER)
#undef CU_KEPT_MEMBER
};
// Written by ECUKEEP (the solution-file read, before the curvilinear section); read by ECURESTORE.
std::unique_ptr<Kept> g_kept;

}  // namespace

void ECUKEEP() {
  if (!TheCUStorage) return;
  // Made once and then reused, so a later keep overwrites the earlier copy and only the latest one
  // can be restored.
  if (!g_kept) g_kept = std::make_unique<Kept>();
// Array assignment also carries the increment and the default value, and for nested members copies
// each inner array, so the copy shares no block with the storage.
#define CU_KEEP_MEMBER(m) g_kept->m = st().m;
  CU_MEMBERS(CU_KEEP_MEMBER)
#undef CU_KEEP_MEMBER
}

// The kept copy is not used up, so it can be restored repeatedly.
void ECURESTORE() {
  if (!TheCUStorage || !g_kept) return;
// Slots gained since the keep are dropped. If a member was kept at capacity 10 and slot 15 was
// written afterwards, the restore sets the capacity back to 10, and slot 15 reads 0 when next
// reached.
#define CU_RESTORE_MEMBER(m) st().m = g_kept->m;
  CU_MEMBERS(CU_RESTORE_MEMBER)
#undef CU_RESTORE_MEMBER
}

#undef CU_MEMBERS

// Can run before the storage exists, since the functions look up TheCUStorage at each call and not
// when they are bound.
core::CUStorageCallbacks cuStorageCallbacks() {
  core::CUStorageCallbacks cb{};
// Only the stem is used; the other two parameters are there because the field list passes three.
#define CU_BIND(stem, shape, type) \
  cb.ECUGET##stem = ECUGET##stem;  \
  cb.ECUPUT##stem = ECUPUT##stem;
  CU_STORAGE_FIELDS(CU_BIND)
#undef CU_BIND
  cb.ECUKEEP = ECUKEEP;
  cb.ECURESTORE = ECURESTORE;
  return cb;
}

}  // namespace aem
