#include "core/shell/tokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/linebuf.h"
#include "core/shell/linewords.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"

namespace core {

ParserState PARSERSTATE{};

namespace {

constexpr int kEntries = MAXTOKENS + 1;
// The token that ran to the last column of the line as read (0: none); packing moves tokens to
// the left, so their packed columns no longer tell. Written by TOKENIZE, read by TOKENFILENAME.
int g_tokenAtLineEnd = 0;

void setEntry(int k, int column) {
  if (k >= 1 && k <= kEntries) PARSERSTATE.TOKENSTART[k - 1] = column;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A table or list character matches a token character equal to it or to its upper case.
bool sameChar(char token, char table) { return token == table || CHUPPER(token) == table; }

// Token n absent: a line with nothing on it, or a comment where the token would be, has nothing
// to act on; otherwise the parameter is missing.
void reportAbsent(int n, int& position) {
  ParserState& p = PARSERSTATE;
  position = 1;
  const int e = tokenStart(n);
  const bool comment = e >= 1 && e <= static_cast<int>(LINELEN) && LINEBUF.LINE[e - 1] == '*';
  if (tokenStart(2) == 0 || comment) {
    p.LENDLINE = LTRUE;
    p.LMISSING = LFALSE;
    p.LILLEGAL = LFALSE;
  } else {
    p.LMISSING = LTRUE;
    p.LILLEGAL = LTRUE;
    p.LENDLINE = LFALSE;
  }
}

// STOP and the function-key lines, tested on the start of the packed line. True when the line is
// taken (the action, if any, has run).
bool intercept() {
  const LineText& l = LINEBUF.LINE;
  if (CHUPPER(l[0]) == 'S' && CHUPPER(l[1]) == 'T' && CHUPPER(l[2]) == 'O' &&
      CHUPPER(l[3]) == 'P') {
    STOPGUI();
    return true;
  }
  if (CHUPPER(l[0]) != 'F' || !isDigit(l[1])) return false;
  const bool withS = l[2] == '+' && CHUPPER(l[3]) == 'S';  // F6+S, F7+S
  switch (l[1]) {
    case '1':
      if (l[2] == '0' || l[2] == '1') return true;  // F10, F11: no action
      if (l[2] == '2') {
        if (l[3] == '+' && CHUPPER(l[4]) == 'S') HIDEGUIALLWINDOWS();
        else HIDEGUIWINDOWS();
        return true;
      }
      TOGGLEGUIINPUTMODE();
      return true;
    case '2': TOGGLEGUIRESULTSMODE(); return true;
    case '3': TOGGLEGUILAYERDIALOG(); return true;
    case '5': TOGGLEGUICONSOLE(); return true;
    case '6':
      if (withS) TOGGLEGUIDEMOWINDOW();
      else TOGGLEGUISHORTCUTS();
      return true;
    case '7':
      if (withS) TOGGLEGUIMENUBAR();
      else TOGGLEGUIBASEMAP();
      return true;
    case '8': REDRAWGUI(); return true;
    default: return false;  // F0, F4, F9 are ordinary tokens
  }
}

// Token n for the number readers, whole. False (LMISSING and LILLEGAL set) when it is absent.
bool loadToken(int n, std::string_view& token) {
  if (!tokenPresent(n)) {
    PARSERSTATE.LMISSING = LTRUE;
    PARSERSTATE.LILLEGAL = LTRUE;
    return false;
  }
  token = tokenText(n);
  PARSERSTATE.LMISSING = LFALSE;
  return true;
}

// The token as an integer: an optional sign and digits, nothing else.
bool readInt(std::string_view token, std::int32_t& value) {
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) i = 1;
  if (i == token.size()) return false;
  std::int64_t v = 0;
  for (; i < token.size(); ++i) {
    if (!isDigit(token[i])) return false;
    v = v * 10 + (token[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

int tokenStart(int k) { return k >= 1 && k <= kEntries ? PARSERSTATE.TOKENSTART[k - 1] : 0; }

bool tokenPresent(int n) { return n >= 1 && tokenStart(n + 1) != 0; }

std::string_view tokenText(int n) {
  if (!tokenPresent(n)) return {};
  const int s = tokenStart(n), e = tokenStart(n + 1);
  if (s < 1 || e < s || e > static_cast<int>(LINELEN) + 1) return {};
  return LINEBUF.LINE.view().substr(static_cast<std::size_t>(s - 1),
                                    static_cast<std::size_t>(e - s));
}

namespace {

bool separator(char c) {
  return c == ' ' || c == '=' || c == '(' || c == ')' || (c == ',' && isTrue(MODELSTATE.USA));
}

bool opensComment(char c) { return c == '*' || c == ';'; }

}  // namespace

int firstWordColumn(std::string_view line) {
  for (std::size_t k = 0; k < line.size(); ++k)
    if (!separator(line[k])) return static_cast<int>(k) + 1;
  return 0;
}

int commentColumn(std::string_view line) {
  bool inWord = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (separator(line[k])) {
      inWord = false;
    } else if (!inWord) {
      if (opensComment(line[k])) return static_cast<int>(k) + 1;
      inWord = true;
    }
  }
  return 0;
}

void TOKENIZE() {
  ParserState& p = PARSERSTATE;
  p.LILLEGAL = LFALSE;
  p.LENDLINE = LFALSE;
  p.FNAMELEN = 0;
  std::fill(std::begin(p.TOKENSTART), std::end(p.TOKENSTART), 0);
  char* line = LINEBUF.LINE.data();
  const int width = static_cast<int>(LINELEN);
  int count = 0;  // tokens found
  int a = 0;      // 0-based packed column
  int k = 0;
  g_tokenAtLineEnd = 0;
  while (k < width) {
    const char c = line[k];
    if (separator(c)) {
      ++k;
      continue;
    }
    if (opensComment(c)) {
      if (count == 0) p.LENDLINE = LTRUE;
      break;
    }
    if (count == MAXTOKENS) break;
    setEntry(++count, a + 1);
    while (k < width && !separator(line[k])) line[a++] = line[k++];
    if (k == width) g_tokenAtLineEnd = count;
  }
  setEntry(count + 1, a + 1);
}

void KWMATCH(std::string_view table, int n, int& position) {
  ParserState& p = PARSERSTATE;
  if (!tokenPresent(n)) {
    reportAbsent(n, position);
    return;
  }
  p.LENDLINE = LFALSE;
  const std::string_view token = tokenText(n);
  const std::size_t size = table.size();
  auto at = [&](std::size_t i) { return i < size ? table[i] : '$'; };
  bool tested = false;
  int number = 1;
  std::size_t e = 0;
  while (at(e) != '$') {
    std::size_t end = e;
    while (at(end) != ' ' && at(end) != '$') ++end;
    const bool skip = at(e + 1) == ' ' && token.size() != 1;  // one-letter entry
    if (!skip) {
      if (!tested) {
        tested = true;
        if (intercept()) {
          position = 1;
          p.LENDLINE = LTRUE;
          return;
        }
      }
      bool match = false;
      for (std::size_t j = 0;; ++j) {
        if (j == token.size()) {  // the token abbreviates the entry
          match = true;
          break;
        }
        const char t = at(e + j);
        if (t == ' ' || t == '$') {  // the token begins with the whole keyword
          match = j >= 1;
          break;
        }
        if (!sameChar(token[j], t)) break;
      }
      if (match) {
        position = number;
        p.LMISSING = LFALSE;
        p.LILLEGAL = LFALSE;
        return;
      }
    }
    if (at(end) == '$') break;
    e = end + 1;
    ++number;
  }
  position = 2;
  p.LILLEGAL = LTRUE;
  p.LMISSING = LFALSE;
}

void KWMATCHLIST(int maxlength, int listlength, std::string_view list, int n, int& position) {
  ParserState& p = PARSERSTATE;
  if (!tokenPresent(n)) {
    reportAbsent(n, position);
    return;
  }
  const std::string_view token = tokenText(n);
  const int m = std::min(listlength, static_cast<int>(list.size()));
  int offset = 0, number = 0;
  while (offset < m) {
    const int limit = std::min(maxlength, m - offset);
    int length = 0;
    while (length < limit && list[static_cast<std::size_t>(offset + length)] != ' ') ++length;
    if (length == 0) {  // a blank between words
      ++offset;
      continue;
    }
    ++number;
    if (length == static_cast<int>(token.size())) {
      int j = 0;
      while (j < length && sameChar(token[static_cast<std::size_t>(j)],
                                    list[static_cast<std::size_t>(offset + j)]))
        ++j;
      if (j == length) {
        position = number;
        p.LMISSING = LFALSE;
        p.LILLEGAL = LFALSE;
        return;
      }
      for (; j < length; ++j)
        if (list[static_cast<std::size_t>(offset + j)] == '$') offset = m;  // end of the list
      if (offset == m) break;
    }
    offset += length + 1;
  }
  position = 2;
  p.LILLEGAL = LTRUE;
  p.LMISSING = LFALSE;
}

std::int32_t TOKENINT(int n) {
  if (isTrue(PARSERSTATE.LILLEGAL)) return 0;
  std::string_view token;
  if (!loadToken(n, token)) return 0;
  std::int32_t v = 0;
  if (!readInt(token, v)) {
    PARSERSTATE.LILLEGAL = LTRUE;
    return 0;
  }
  return v;
}

double TOKENDBLE(int n) {
  if (isTrue(PARSERSTATE.LILLEGAL)) return 0.0;
  std::string_view token;
  if (!loadToken(n, token)) return 0.0;
  double v = 0.0;
  if (!isTrue(READGUINUMBER(token, v))) {
    PARSERSTATE.LILLEGAL = LTRUE;
    return 0.0;
  }
  return v;
}

bool fitsSingle(double v) {
  if (std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) return true;
  setParamError();
  return false;
}

bool tokensFitSingle(int n, int count) {
  const ParserState kept = PARSERSTATE;
  bool fits = true;
  for (int k = n; k < n + count && fits; ++k) {
    if (!tokenPresent(k)) continue;
    PARSERSTATE.LILLEGAL = LFALSE;
    const double v = TOKENDBLE(k);
    fits = isTrue(PARSERSTATE.LILLEGAL) ||
           std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
  }
  PARSERSTATE = kept;
  if (!fits) setParamError();
  return fits;
}

float TOKENREAL(int n) {
  const double v = TOKENDBLE(n);
  return fitsSingle(v) ? static_cast<float>(v) : 0.0f;
}

void TOKENFILENAME(int n) {
  ParserState& p = PARSERSTATE;
  LINEBUF.FILENAME.blank();
  if (n <= 0) {
    p.FNAMELEN = 0;
    return;
  }
  const std::string_view token = tokenText(n);
  p.FNAMELEN = static_cast<std::int32_t>(std::min(token.size(), FILENAMELEN));
  if (p.FNAMELEN == 0) {
    p.LMISSING = LTRUE;
    return;
  }
  // A name that runs to the end of a line that was cut would be taken cut: refused.
  if (LINECUT() && n == g_tokenAtLineEnd) {
    p.FNAMELEN = 0;
    p.LILLEGAL = LTRUE;
    writeLines(3, {"+++FILE NAME LONGER THAN THE 80-COLUMN LINE; NOT TAKEN+++"});
    return;
  }
  LINEBUF.FILENAME.assign(token);
}

void PUTFILENAME(const int* codes, int length) {
  LINEBUF.FILENAME.blank();
  if (length > static_cast<int>(FILENAMELEN)) {
    PARSERSTATE.FNAMELEN = 0;
    OLINE(1) = LONGNAMEERROR;
    IOLINES(3, 1);
    return;
  }
  const int n = std::max(length, 0);
  for (int i = 0; i < n; ++i)
    LINEBUF.FILENAME[static_cast<std::size_t>(i)] = static_cast<char>(codes[i] & 0xFF);
  PARSERSTATE.FNAMELEN = n;
}

}  // namespace core
