// The AREA ELEMENT module (command AREL): entry of area elements by kind, their defaults per bed,
// tolerances, the superblock far-field factor and the outline switches.
#pragma once

#include "core/arel/arel.h"

namespace core {

// Defaults per bed number 1..5, kept by the family's resets.
struct ArInputDefaults {
  float ARTHICKDEF[MAXARBED + 1] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  float ARPORODEF[MAXARBED + 1] = {0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
};
// Written and read by the AREA ELEMENT command alone.
extern ArInputDefaults ARINDEF;

void AREAELEMENT();
// One element from the current line (and, in the five-line form, the next four lines). THICK is
// the bed's default thickness; a resistance or multi-resistance element writes its own back.
void ARINPUTELEM(int LAYER, int IBOUND, int IBED, int KIND, float& THICK, float PORO);

}  // namespace core
