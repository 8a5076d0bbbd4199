// The WELL command module: the menu and the data loops of discharge-specified (GIVE),
// head-specified (HEAD), multi-aquifer (MULT) and transient (TWEL) wells, and the module's
// settings (FACT, SBFA, SYIE, DRAW). Project files hold their wells as blocks of these commands.
#pragma once

namespace core {

// Kinds of WLWELLINPUT.
inline constexpr int WLINPUT_GIVEN = 1;
inline constexpr int WLINPUT_HEAD = 2;
inline constexpr int WLINPUT_TRANS = 3;        // at the coordinates of the line
inline constexpr int WLINPUT_TRANSAGAIN = 4;   // "/": a rate change of the well stored last
inline constexpr int WLINPUT_MULTI = 5;        // count = NL

// Runs the module until RETU.
void WELL();
// Reads one well from the current, already split line from token position on and stores it in
// the layer (a transient well reads its second line itself). A refused line writes the
// module's parameter message and stores nothing.
void WLWELLINPUT(int layer, int count, int kind, int position);

}  // namespace core
