// SWITCH: input from command files (nested up to five levels) or the console; the MESSAGES,
// ERROR and OUTPUT channels, the echo of each channel and the log pointed at files, devices, the
// null device or the console; the directory prefixes, the overwrite flag and the unit listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell/text.h"

namespace core {

inline constexpr int MAXNESTLEVEL = 5;

struct SwitchState {
  FileNameText SWNAME;         // input file name of the current or last input switch
  LOGICAL SWNEWUNIT = LFALSE;  // a unit has been chosen for the target of the current command
  std::int32_t SWUNIT = 0;     // that unit
  std::int32_t SWMARK = 0;     // the unit the changed channel used before the command
  std::int32_t SWSAVED = 0;    // slot value put back when an attach fails
  LOGICAL SWRETURN = LFALSE;   // return to the caller when the current action is done
  LOGICAL SWNESTED = LFALSE;   // the next input switch opens a new nesting level (CALL)
  LOGICAL SWAPPEND = LFALSE;   // APP was given
  LOGICAL SWAUTOECHO = LFALSE; // the input echo was put on the console when input left it
  std::int32_t SWSAVEDECHO = 0;  // input echo unit put back when input returns to the console
  FileNameText SWLOGNAME;      // default log file name
};
// Written and read by the SWITCH menu alone.
extern SwitchState SWITCHSTATE;

// The SWIT command: with a second token on the line, input switches to that file and SWITCH
// returns; without one, the SWITCH menu runs until RETU.
void SWITCH();
// Start-up command file: when it exists it becomes the input and the SWITCH menu reads it.
void SWITCHINPUT(std::string_view name);
// End of an input file: input returns one nesting level, at level 1 to the console. The caller
// finds its command line as it was ("RET").
void SWITCHCONSOLE();

// The command with which a host loads a project: "switch " and the path, or, for a path of more
// than 72 characters, "switch [long path placeholder] " and its file name; the core then asks
// for the whole path (GETGUILOADPATH) while the host's loading flag is set.
std::string projectLoadCommand(std::string_view path);
// A line was read from the console: command files met before may be switched to again.
void switchChainRestart();
// The SWITCH menu reads its next command (a start-up file of SWITCH commands may end there).
bool switchMenuReads();
// The number of the line last read from the command file that is the input now; 0 while the
// input is the console.
int commandFileLine();
// The opening of the command file that is the input now (fioOpenSerial); 0 for the console.
int commandFileSerial();
// The file-name part of a path (after its last '/').
std::string_view pathFileName(std::string_view path);

}  // namespace core
