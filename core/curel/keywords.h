// The keyword tables of the SD/CUREL menu and their commands named from them: a code is its
// keyword's place in its table (in a module of several tables, plus the row width times the table's
// index), computed at compile time, so that a name that is not a word of its table does not
// compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// SD/CUREL (cuinput.cpp).
namespace cuinput {
inline constexpr std::string_view kTable =
    "LAYE DRAW HELP COMM RETU STRI DOF OVER RESE SBFA SBTR LEAK IMPE CRAC DRAI QDRA HEAD GIVE "
    "LDIS RESI MRES $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  LAYE = code("LAYE"), DRAW = code("DRAW"), HELP = code("HELP"), COMM = code("COMM"),
  RETU = code("RETU"), STRI = code("STRI"), DOF = code("DOF"), OVER = code("OVER"),
  RESE = code("RESE"), SBFA = code("SBFA"), SBTR = code("SBTR"),
  // the boundary-condition types 1 .. 10
  LEAK = code("LEAK"), IMPE = code("IMPE"), CRAC = code("CRAC"), DRAI = code("DRAI"),
  QDRA = code("QDRA"), HEAD = code("HEAD"), GIVE = code("GIVE"), LDIS = code("LDIS"),
  RESI = code("RESI"), MRES = code("MRES")
};
// Token 1 of a line of STRI's element stage (BOUN ends it; an element line may begin with ELEM
// or RETU) and of its boundary-condition stage (RETU ends it).
inline constexpr std::string_view kBoundaryTable = "BOUN $";
inline constexpr std::string_view kElementTable = "ELEM RETU $";
inline constexpr std::string_view kReturnTable = "RETU $";
// Token 1 of an element-stage line of a section skipped unread (a string refused at input): BOUN
// starts its data points, which run to the RETU of kReturnTable.
inline constexpr std::string_view kSkipElementTable = "ELEM BOUN $";
inline constexpr int kSkipBoundary = keywordCode(kSkipElementTable, "BOUN");
}  // namespace cuinput

}  // namespace core::keywords
