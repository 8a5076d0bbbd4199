// The command language: tokenizer, keyword matcher and token readers.
//
// TOKENIZE packs the tokens of LINEBUF.LINE in place from column 1 and records where each starts.
// Separators are blank, '=', '(' and ')', and ',' while the USA switch is on; a token beginning
// with '*' or ';' starts a comment. Readers report through the flags LMISSING (a parameter is
// missing), LILLEGAL (unknown keyword or unreadable value) and LENDLINE (nothing to act on).
// Token numbers are 1-based.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell/text.h"

namespace core {

inline constexpr int MAXTOKENS = 40;

struct ParserState {
  // Entry k (k = 1..n, at index k-1) is the column where token k starts in the packed line,
  // entry n+1 the column after the last packed character; all further entries are 0.
  std::int32_t TOKENSTART[MAXTOKENS + 1];
  LOGICAL LMISSING;
  LOGICAL LILLEGAL;
  LOGICAL LENDLINE;
  std::int32_t FNAMELEN;  // length of the name last placed in FILENAME (0..256)
};
// Written by the tokenizer, the keyword matchers and the readers; read by every command module.
extern ParserState PARSERSTATE;

// Entry k of TOKENSTART (1-based); 0 outside 1..41.
int tokenStart(int k);
// Token n present: entry n+1 is not 0.
bool tokenPresent(int n);
// The characters of token n in the packed line; empty when absent.
std::string_view tokenText(int n);

// A parameter is missing or unreadable: LMISSING and LILLEGAL set.
inline void setParamError() { PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LTRUE; }
// LMISSING and LILLEGAL cleared.
inline void clearParamFlags() { PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE; }

// True when v lies within single range; otherwise refused as a missing value (LMISSING and
// LILLEGAL set). For every double read that is kept in single precision.
bool fitsSingle(double v);
// The tokens n .. n + count - 1 that are present and numbers all lie within single range;
// otherwise refused as fitsSingle does. The flags are otherwise kept: for readers that take
// several values and must store none of them when one is beyond the range.
bool tokensFitSingle(int n, int count);

void TOKENIZE();
// Matches token n against a keyword table ("ON OFF $": entries of at most four upper-case
// letters, single blanks, ended by '$'). position: the entry's number (1-based), 2 with LILLEGAL
// when no entry matches, 1 when the token is absent. Also intercepts lines beginning with STOP
// and the function-key lines.
void KWMATCH(std::string_view table, int n, int& position);
// Whole-word match of token n in a list of blank-separated words (at most maxlength characters
// each) of listlength characters.
void KWMATCHLIST(int maxlength, int listlength, std::string_view list, int n, int& position);
std::int32_t TOKENINT(int n);
// Beyond single range the value is refused as a missing one: 0, LMISSING and LILLEGAL set.
float TOKENREAL(int n);
double TOKENDBLE(int n);
void TOKENFILENAME(int n);
// GUI entry: copies a file name of length characters (one per integer) into FILENAME.
void PUTFILENAME(const int* codes, int length);

}  // namespace core
