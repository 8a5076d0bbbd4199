// The DOUBLET command module: doublets entered one by one (ELEM) and the family's settings: the
// order, overspecification and control points of new doublets (kept consistent with each other),
// the near-line tolerance and the far-field parameters.
#pragma once

namespace core {

// Runs the module until RETU.
void DOUBLET();
// Reconciles order, overspecification and control points after CONT.
void DBSETCONTROL();

// Module settings of new doublets.
int dbInputOrder();
int dbInputOverspec();
int dbInputControl();

}  // namespace core
