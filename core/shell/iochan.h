// Attaching files to the output channels, their echoes and the log.
//
// SWITCH moves a channel in steps: IOSETCHANUNIT takes the slot's unit as the mark (the unit whose
// file is to be closed) and gives the slot the chosen unit; IOCONSOLETARGET points a console name
// at the console output unit; IOCHANDEFUNIT moves a channel that leaves the console to its default
// unit; IOATTACHFILE opens the named file on the unit. Slots are the 1-based slots of
// IOUNITS.LUNIT; defunit is the default unit (LUDEFAULT) of the channel, echo or log being changed.
#pragma once

#include <string_view>

#include "core/shell/text.h"

namespace core {

// mark := the slot's unit; when newUnit the slot takes unit, otherwise unit takes the slot's unit.
void IOSETCHANUNIT(LOGICAL newUnit, int& mark, int& unit, int slot);
// A console name: newUnit := true, unit := the console output unit.
void IOCONSOLETARGET(std::string_view name, LOGICAL& newUnit, int& unit);
// IOSETCHANUNIT; then a channel that keeps no unit of its own and sat on the console moves to
// defunit (mark becomes the console unit it leaves).
void IOCHANDEFUNIT(LOGICAL& newUnit, int defunit, int& mark, int& unit, int slot);
// Attaches the file named by token nameToken - 1 to unit, closing the channel's previous file on
// mark. append: open an existing file at its end. prefixCode: directory prefix of the name.
// True when the channel may now write on unit; false when nothing was attached (messages on the
// ERROR channel), the caller then puts the slot back.
LOGICAL IOATTACHFILE(LOGICAL append, int nameToken, int defunit, int mark, int unit,
                     int prefixCode);

// Error lines naming a file: text, the name in 45 columns and "+++" on one line; a name of more
// than 45 characters on five lines (text; pieces of 70, 80, 80 and 26 characters, then "+++").
void writeFileNameError(std::string_view text, std::string_view name);

}  // namespace core
