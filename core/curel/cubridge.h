// The curvilinear family's bridge to its value storage. The core keeps the family's indices,
// counts, flags and links in its own tables; every real and complex value lives in a storage
// object on the GUI side (aem::CUStorage_c, gui/storage/), reached only through this table of
// plain function pointers, one getter and one putter per storage field. The host installs the
// table at start (the headless host and the view install a real storage); until then every
// getter answers 0 and every putter answers 0 (failure).
//
// CU_STORAGE_FIELDS lists the fields once: X(stem, shape, type). The shape names the indices,
// innermost first: I (index), TSI (term, selector, element), KI (order, element), SI (selector,
// node), IS (index, selector). A selector picks the first member when it is 1 and the second for
// any other value. Getters take the indices, putters the indices then the value and answer 1 on
// success, 0 when the storage could not grow.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"

// clang-format off
#define CU_STORAGE_FIELDS(X) \
  X(STRAIGHTLEN, I, double) X(SLOPE, I, double) X(DYMIMA, I, double) X(BIGG, I, cdouble) \
  X(BFR, TSI, double) X(BFC1, TSI, cdouble) X(BFC2, TSI, cdouble) \
  X(BGR, TSI, double) X(BGC1, TSI, cdouble) X(BGC2, TSI, cdouble) \
  X(CHEB, KI, double) X(REAL, I, double) X(COMPLEX, I, cdouble) \
  X(NODEZ, I, cdouble) X(ARCZ, I, cdouble) X(STRENGTH, SI, double) X(QTOT, I, double) \
  X(BCZ, I, cdouble) X(BCARC, I, double) X(BCRES, IS, double) X(BCWIDTH, I, double) \
  X(BCPOROS, I, double) X(BCTRANS, I, double) X(BCQ, I, double) X(BCHEAD, I, double) \
  X(BCAUX, I, double) X(BCSEPHEAD, I, double) \
  X(CPZ, I, cdouble) X(CPARC, I, double) X(CPRES, IS, double) X(CPWIDTH, I, double) \
  X(CPPOROS, I, double) X(CPTRANS, I, double) X(CPQ, I, double) X(CPHEAD, I, double) \
  X(CPHUSED, I, double) X(CPSEPHEAD, I, double)
// clang-format on

// Parameter lists per shape: types only, and named.
#define CU_SHAPE_TYPES_I int
#define CU_SHAPE_TYPES_TSI int, int, int
#define CU_SHAPE_TYPES_KI int, int
#define CU_SHAPE_TYPES_SI int, int
#define CU_SHAPE_TYPES_IS int, int
#define CU_SHAPE_PARAMS_I int i
#define CU_SHAPE_PARAMS_TSI int t, int s, int i
#define CU_SHAPE_PARAMS_KI int k, int i
#define CU_SHAPE_PARAMS_SI int s, int i
#define CU_SHAPE_PARAMS_IS int i, int s
#define CU_SHAPE_ARGS_I i
#define CU_SHAPE_ARGS_TSI t, s, i
#define CU_SHAPE_ARGS_KI k, i
#define CU_SHAPE_ARGS_SI s, i
#define CU_SHAPE_ARGS_IS i, s

namespace core {

struct CUStorageCallbacks {
#define CU_CALLBACK_MEMBERS(stem, shape, type)          \
  type (*ECUGET##stem)(CU_SHAPE_TYPES_##shape);         \
  int (*ECUPUT##stem)(CU_SHAPE_TYPES_##shape, type);
  CU_STORAGE_FIELDS(CU_CALLBACK_MEMBERS)
#undef CU_CALLBACK_MEMBERS
  // A copy of every stored value is kept, and put back (a solution file read that failed).
  void (*ECUKEEP)();
  void (*ECURESTORE)();
};

// Installs the host's storage; a table with an empty entry keeps the default for that entry.
void setCUStorageCallbacks(const CUStorageCallbacks& callbacks);
// The installed table (the accessors call through it).
// Written by the host (setCUStorageCallbacks); read by every curvilinear value getter and putter.
extern CUStorageCallbacks CUSTORAGE;

// The storage's copy of all its values, and their return from it.
void cuKeepStorage();
void cuRestoreStorage();

// A number that grows with every stored value of the elements written (their geometry, bases,
// strengths and pools; not the values of data points and control points, which the solver writes
// between its rows), every table installed and every restore: copies of the elements' stored
// values taken under one number are current while it stays.
// Written by the storage putters, setCUStorageCallbacks and cuRestoreStorage; read by the
// copies' owner (core/curel/cukept.cpp).
extern std::uint64_t CUSTORAGEVERSION;
inline void cuStorageWritten() { ++CUSTORAGEVERSION; }

}  // namespace core
