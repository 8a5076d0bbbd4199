// The DOUBLET command module: doublets entered one by one (ELEM) and the family's settings: the
// order, overspecification and control points of new doublets (kept consistent with each other),
// the near-line tolerance and the far-field parameters.
#pragma once

#include <string_view>

namespace core {

// Runs the module until RETU.
void DOUBLET();
// Reconciles order, overspecification and control points after CONT.
void DBSETCONTROL();

// An integer setting of token 2 within lo..hi: true with value set; otherwise false, value kept,
// after "+++<what> MUST LIE BETWEEN lo AND hi; NOT CHANGED+++" (error line) where it was out of
// range. DOUBLET's ORDE, OVER and CONT and AQUIFER's ORDE read through it.
bool dbReadSetting(int& value, int lo, int hi, std::string_view what);

// Module settings of new doublets.
int dbInputOrder();
int dbInputOverspec();
int dbInputControl();

}  // namespace core
