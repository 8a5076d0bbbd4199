// The storage of the curvilinear family's real and complex values. The core owns the meaning and
// the indices of every value and reaches them one value per call through the callbacks below
// (installed in the core's table, core/curel/cubridge.h). Every member is indexed directly with
// the core's 1-based index (slot 0 unused); a read makes the index valid as a write does, and a
// value never written reads 0. Nested members are indexed by term or order (outer array), then
// by element. Exactly one storage exists, TheCUStorage, created by the host at start; it is never
// emptied: a reset of the family leaves the values to be overwritten.
#pragma once

#include <complex>

#include "core/curel/cubridge.h"
#include "gui/storage/infarray.h"

namespace aem {

using core::cdouble;

class CUStorage_c {
 public:
  using Reals = InfArray<double>;
  using Complexes = InfArray<std::complex<double>>;
  using NestedReals = InfArray<Reals>;
  using NestedComplexes = InfArray<Complexes>;

  // Simple members grow by `increment` slots; nested members by 10, with empty inner arrays of
  // increment 10.
  explicit CUStorage_c(int increment);
  virtual ~CUStorage_c() = default;
  CUStorage_c(const CUStorage_c&) = delete;
  CUStorage_c& operator=(const CUStorage_c&) = delete;

  // Members in declaration order (destroyed in reverse). Pairs are split by a selector: the
  // first for selector 1, the second for any other value.
  Reals straightLen, slope, dymima;
  Complexes bigG;
  NestedReals bfr1, bfr2;
  NestedComplexes bfc1First, bfc1Second, bfc2First, bfc2Second;
  NestedReals bgr1, bgr2;
  NestedComplexes bgc1First, bgc1Second, bgc2First, bgc2Second;
  NestedReals cheb;
  Reals realPool;
  Complexes complexPool;
  Complexes nodeZ, arcZ;
  Reals strength1, strength2;
  Reals qTot;
  Complexes bcZ;
  Reals bcArc, bcRes1, bcRes2, bcWidth, bcPoros, bcTrans, bcQ, bcHead, bcAux, bcSepHead;
  Complexes cpZ;
  Reals cpArc, cpRes1, cpRes2, cpWidth, cpPoros, cpTrans, cpQ, cpHead, cpHUsed, cpSepHead;
};

// The program's one storage (null until the host creates it).
// Written by the host at start (the view's set-up, the headless host); read by the storage
// callbacks, that is by the core.
extern CUStorage_c* TheCUStorage;

// The storage callbacks, each reaching TheCUStorage: ECUGET<stem> and ECUPUT<stem> with the
// arguments of the core accessor of the same stem.
#define CU_STORAGE_DECLARE(stem, shape, type)    \
  type ECUGET##stem(CU_SHAPE_TYPES_##shape);     \
  int ECUPUT##stem(CU_SHAPE_TYPES_##shape, type);
CU_STORAGE_FIELDS(CU_STORAGE_DECLARE)
#undef CU_STORAGE_DECLARE

// A copy of every member, kept apart, and the members put back from it (nothing before a copy
// was kept).
void ECUKEEP();
void ECURESTORE();

// The complete callback table of the storage, for core::setCUStorageCallbacks.
core::CUStorageCallbacks cuStorageCallbacks();

}  // namespace aem
