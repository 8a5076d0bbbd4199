// Spans over the solver's equation arrays, as the family members take them.
#pragma once

#include "core/solver/solver.h"

struct SoArrays {
  core::SoPoints ZCP{core::SOEQ.ZCP};
  core::SoInts LAYCP1{core::SOEQ.LAYCP1};
  core::SoReals FACCP1{core::SOEQ.FACCP1};
  core::SoPoints ZCP2{core::SOEQ.ZCP2};
  core::SoInts LAYCP2{core::SOEQ.LAYCP2};
  core::SoReals FACCP2{core::SOEQ.FACCP2};
  core::SoInts KINDCP{core::SOEQ.KINDCP};
  core::SoInts CPFLAG{core::SOEQ.CPFLAG};
  core::SoInts UNFLAG{core::SOEQ.UNFLAG};
  core::SoReals ROW1{core::SOEQ.ROW1};
  core::SoReals ROW2{core::SOEQ.ROW2};
  core::SoInts BLKCP{core::SOEQ.BLKCP};
  core::SoInts BLKEQ{core::SOEQ.BLKEQ};
};
