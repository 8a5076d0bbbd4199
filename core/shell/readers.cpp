/*
 * Turns the tokens of the current line into numbers, points, answers and labels. Some readers take
 * a token number, others move the caller's cursor along, and others read a fresh line first.
 * Failures are not returned as such: they are left in PARSERSTATE, which the caller or the next
 * menu pass tests. The yes-or-no questions read their own line and hand it back as the next
 * command when a script did not answer. Labels travel in two forms kept in step, sixteen
 * characters and the same text packed into four integers.
 */
#include "core/shell/readers.h"

#include <cmath>

#include "core/shell/chars.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/paramflags.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

void readLine() {
  IOLINES(1, 0);
  TOKENIZE();
}

// A point read in full whose coordinates lie beyond the bound is refused (LILLEGAL).
bool pointRefused(double x, double y) {
  // A missing coordinate already has its flag, so the bound is not tested on it.
  if (missing()) return false;
  const bool beyond = refuseBeyond(x, kMaxCoordinate);
  return refuseBeyond(y, kMaxCoordinate) || beyond;
}

// Each '[' starts the label afresh, so the last one in the text decides. At most 14 characters
// follow it, which leaves index 15 for the closing bracket. That bracket is written after each
// character and overwritten by the next, so a label cut short or never closed still ends in one:
// "[A_B" becomes "[A B]".
void scanLabel(std::string_view text, LOGICAL& found, LabelText& label, PackedLabel& packed) {
  label.blank();
  found = LFALSE;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '[') continue;
    found = LTRUE;
    label = "[";
    std::size_t pos = 1;
    for (std::size_t j = k + 1; j < text.size() && text[j] != ']' && pos <= 14; ++j) {
      label[pos++] = text[j] == '_' ? ' ' : text[j];
      label[pos] = ']';
    }
  }
  for (std::size_t w = 0; w < 4; ++w) packed[w] = CHAR4TOINT(label.view().substr(4 * w, 4));
}

}  // namespace

bool refuseBeyond(double value, double bound) {
  if (std::fabs(value) <= bound) return false;  // a NaN is refused too
  setParamError();  // the module's parameter message, not its illegal-command one
  return true;
}

// Zero is accepted before the division. Any other value must lie within the bound together with
// its inverse, so a magnitude below 1 / kMaxResistance is refused as well as one above
// kMaxResistance.
bool refuseResistance(double value) {
  if (value == 0.0) return false;
  return refuseBeyond(value, kMaxResistance) || refuseBeyond(1.0 / value, kMaxResistance);
}

// Written as a negation so that a NaN counts as outside. It only tests and raises no flag.
bool radiusOutside(double radius) { return !(radius >= kMinRadius && radius <= kMaxCoordinate); }

// A test without side effects: the whole parser state is saved and put back, whatever the trial
// reads do to it. Absent and unreadable tokens do not count as beyond.
bool tokensBeyond(int n, int count, double bound) {
  const ParserState kept = PARSERSTATE;
  bool beyond = false;
  for (int k = n; k < n + count && !beyond; ++k) {
    if (!tokenPresent(k)) continue;
    // Cleared for each token, or a flag from an earlier one would hide that this one is too large.
    PARSERSTATE.LILLEGAL = PARSERSTATE.LMISSING = LFALSE;
    const double v = TOKENDBLE(k);
    beyond = !missing() && !illegal() && !(std::fabs(v) <= bound);
  }
  PARSERSTATE = kept;
  return beyond;
}

// A missing token leaves value as it was, so the caller can load a default first. LILLEGAL does
// not hold the store back; a caller that cares must test it.
void GETINT(std::int32_t& value, int n) {
  std::int32_t v = TOKENINT(n);
  if (!missing()) value = v;
}

void GETREAL(float& value, int n) {
  float v = TOKENREAL(n);
  if (!missing()) value = v;
}

void GETDBLE(double& value, int n) {
  double v = TOKENDBLE(n);
  if (!missing()) value = v;
}

// Clears the pair first, so a failed read gives 0, 0; the KEEP form leaves the caller's old point
// instead.
void GETREAL2(float pair[2], int n) {
  pair[0] = pair[1] = 0.0f;
  GETREAL2KEEP(pair, n);
}

void GETDBLE2(double pair[2], int n) {
  pair[0] = pair[1] = 0.0;
  GETDBLE2KEEP(pair, n);
}

// The pair is stored whole or not at all, so an old x is never joined to a new y.
void GETREAL2KEEP(float pair[2], int n) {
  float x = TOKENREAL(n);
  float y = TOKENREAL(n + 1);
  if (!missing() && !pointRefused(x, y)) pair[0] = x, pair[1] = y;
}

void GETDBLE2KEEP(double pair[2], int n) {
  double x = TOKENDBLE(n);
  double y = TOKENDBLE(n + 1);
  if (!missing() && !pointRefused(x, y)) pair[0] = x, pair[1] = y;
}

// The cursor moves on even when the token is missing, so later reads keep their places on the
// line.
float NEXTREAL(int& n) { return TOKENREAL(n++); }
double NEXTDBLE(int& n) { return TOKENDBLE(n++); }

void NEXTREAL2(float pair[2], int& n) {
  pair[0] = TOKENREAL(n);
  pair[1] = TOKENREAL(n + 1);
  if (missing() || pointRefused(pair[0], pair[1])) pair[0] = pair[1] = 0.0f;
  n += 2;
}

void NEXTDBLE2(double pair[2], int& n) {
  pair[0] = TOKENDBLE(n);
  pair[1] = TOKENDBLE(n + 1);
  if (missing() || pointRefused(pair[0], pair[1])) pair[0] = pair[1] = 0.0;
  n += 2;
}

// Three outcomes: '*' when the line holds nothing to act on, a blank with LMISSING raised when the
// token is absent, otherwise the token's first character with LMISSING cleared.
void TOKENCHAR(char& c, int n) {
  if (isTrue(PARSERSTATE.LENDLINE)) {
    c = '*';
  } else if (!tokenPresent(n)) {
    c = ' ';
    PARSERSTATE.LMISSING = LTRUE;
  } else {
    PARSERSTATE.LMISSING = LFALSE;
    c = tokenText(n)[0];
  }
}

float READREAL(int& counter) {
  readLine();
  ++counter;
  return TOKENREAL(1);
}

void READREAL2(float pair[2], int& counter) {
  readLine();
  pair[0] = TOKENREAL(1);
  pair[1] = TOKENREAL(2);
  if (missing() || pointRefused(pair[0], pair[1])) pair[0] = pair[1] = 0.0f;
  // The counter counts values, not lines: this one line adds 2, where READREAL adds 1.
  counter += 2;
}

namespace {

// A question's line from a script (a file, a project, the window's own commands) that does not
// answer it: the question is not asked again, for every later line would be taken as a wrong
// answer; the line is read again as the next command.
void unanswered(std::string_view taken, int asked) {
  const std::string of = asked > 0 ? " OF LINE " + std::to_string(asked) : "";
  if (lineEndedFile())
    writeLines(3, {"+++NOTE: THE COMMAND FILE ENDS BEFORE THE ANSWER (YES OR NO) TO THE",
                   "   QUESTION" + of + "; " + std::string(taken) + "+++"});
  else
    writeLines(3, {"+++NOTE: THE LINE AFTER THE QUESTION" + of + " IS NO ANSWER (YES OR NO);",
                   "   " + std::string(taken) + "; THAT LINE IS READ AS THE NEXT COMMAND+++"});
  holdLine();
}

// The answer's line; the end of a command file there is said by the question. Answers the
// command file's line that asked (0 at the console).
int readAnswer() {
  // Taken before the read, so that it names the line of the question and not that of the answer.
  const int asked = commandFileLine();
  readingAnswer(true);
  IOLINES(1, 0);
  readingAnswer(false);
  return asked;
}

char firstLetter() {
  char c = ' ';
  TOKENCHAR(c, 1);
  return CHUPPER(c);
}

}  // namespace

// A blank line gives false with empty set, which lets the caller tell a default from a real no.
// For a typed line any other letter is simply false; a script's line must begin with Y or N, or it
// is held for the next command.
LOGICAL LFANSWER(char letter, LOGICAL& empty) {
  empty = LFALSE;
  PARSERSTATE.LMISSING = LFALSE;
  const int asked = readAnswer();
  if (LINEBUF.LINE.isBlank()) {
    empty = LTRUE;
    return LFALSE;
  }
  TOKENIZE();
  const char c = firstLetter();
  if (!lineTyped() && c != 'Y' && c != 'N') {
    unanswered("TAKEN AS NO", asked);
    return LFALSE;
  }
  return LF(c == CHUPPER(letter));
}

LOGICAL LFYES() {
  LOGICAL empty;
  return LFANSWER('Y', empty);
}

// Asks again only while the lines are typed; a script gets one try. The flags are cleared in each
// round so that a bad answer does not mark the next one.
LOGICAL LFSURE() {
  for (;;) {
    PARSERSTATE.LMISSING = LFALSE;
    PARSERSTATE.LILLEGAL = LFALSE;
    writeLines(2, {"ARE YOU SURE? PLEASE ANSWER YES OR NO"});
    const int asked = readAnswer();
    TOKENIZE();
    const char c = firstLetter();
    if (c == 'Y') {
      writeLines(2, {"ACTION TAKEN"});
      return LTRUE;
    }
    if (c == 'N') {
      writeLines(2, {"NO ACTION TAKEN"});
      return LFALSE;
    }
    if (!lineTyped()) {
      // firstLetter may have raised LMISSING on this line; left set, it would be reported as an
      // error of a command that has not run yet.
      PARSERSTATE.LMISSING = LFALSE;
      PARSERSTATE.LILLEGAL = LFALSE;
      unanswered("NO ACTION TAKEN", asked);
      return LFALSE;
    }
  }
}

// False stands for OFF, an unknown word and a missing token alike; position and the flags tell
// them apart. A missing token leaves position untouched, so callers set it to 0 beforehand.
LOGICAL LFONOFF(int& position, int n) {
  if (!tokenPresent(n)) {
    PARSERSTATE.LMISSING = LTRUE;
    PARSERSTATE.LILLEGAL = LTRUE;
    return LFALSE;
  }
  KWMATCH(keywords::onoff::kTable, n, position);
  return LF(position == keywords::onoff::ON && !illegal());
}

// Counts the unbroken run of non-zero starts from entry 2 on: entries 2 and 3 set and entry 4 zero
// give 2.
int NTOKENS() {
  int count = 0;
  while (tokenStart(count + 2) != 0) ++count;
  return count;
}

// Finds the first token that is a keyword of the table. Test found before using position, which
// holds what the last attempt left; after a failed search that attempt's flags are still set too.
void KWSEARCH(std::string_view table, int& found, int& position, int& count) {
  found = 0;
  count = NTOKENS();
  for (int k = 1; k <= count; ++k) {
    KWMATCH(table, k, position);
    const ParserState& p = PARSERSTATE;
    if (!isTrue(p.LMISSING) && !isTrue(p.LILLEGAL) && !isTrue(p.LENDLINE)) {
      found = k;
      return;
    }
    // A STOP or function-key line has been taken by the matcher: once is enough.
    if (isTrue(p.LENDLINE)) return;
  }
}

// Scans the raw line instead of a token, so a label may contain blanks.
void GETLABEL(LOGICAL& found, LabelText& label, PackedLabel& packed) {
  scanLabel(LINEBUF.LINE.view(), found, label, packed);
}

namespace {

// Reads an optional radius followed by an optional label. For "5 [W1]" value becomes 5 and p moves
// to the label; for "[W1]" value and p stay and the token's error is withdrawn. With no token at
// p, found and the label keep what the caller put there, so found must be set beforehand.
template <class T, class Read>
void radiusLabel(int& p, T& value, LOGICAL& found, LabelText& label, PackedLabel& packed, Read read) {
  bool notNumber = false;
  if (tokenPresent(p)) {
    const T v = read(p);
    if (missing()) return;  // a number beyond single range: refused, not taken for a label
    if (illegal()) {
      clearParamFlags();
      notNumber = true;
    } else {
      value = v;
      ++p;
    }
  }
  if (tokenPresent(p)) GETLABEL(found, label, packed);
  // The token was neither a number nor part of a label, so the error cleared above is raised
  // again.
  if (!isTrue(found) && notNumber) setParamError();
}

}  // namespace

void readRadiusLabel(int& p, float& value, LOGICAL& found, LabelText& label, PackedLabel& packed) {
  radiusLabel(p, value, found, label, packed, TOKENREAL);
}

void readRadiusLabel(int& p, double& value, LOGICAL& found, LabelText& label, PackedLabel& packed) {
  radiusLabel(p, value, found, label, packed, TOKENDBLE);
}

void GETLABELSTR(std::string_view source, LOGICAL& found, LabelText& label, PackedLabel& packed) {
  char text[LABELLEN];
  padCopy(text, LABELLEN, source);
  scanLabel(std::string_view(text, LABELLEN), found, label, packed);
}

// Undoes the underscore replacement of scanLabel: "[A B]" becomes "[A_B]", which scanLabel turns
// back on reading. Blanks after the closing bracket are left alone.
std::string projectLabel(const LabelText& label) {
  std::string s(label.view());
  const std::size_t close = s.rfind(']');
  if (!s.empty() && s[0] == '[' && close != std::string::npos)
    for (std::size_t i = 1; i < close; ++i)
      if (s[i] == ' ') s[i] = '_';
  return s;
}

// Reverses the packing at the end of scanLabel: word w holds the four characters from 4 * w on.
void LABELFROMINTS(const PackedLabel& packed, LabelText& label) {
  for (std::size_t w = 0; w < 4; ++w) INTTOCHAR4(label.data() + 4 * w, packed[w]);
}

// A null pointer stands for an all-blank text. Codes without a '[' also give a blank label, since
// the text passes through the label scan.
void labelFromCodes(const int* codes, LabelText& label, PackedLabel& packed) {
  char text[LABELLEN];
  for (std::size_t i = 0; i < LABELLEN; ++i) text[i] = codes ? static_cast<char>(codes[i] & 0xFF) : ' ';
  LOGICAL found = LFALSE;
  GETLABELSTR(std::string_view(text, LABELLEN), found, label, packed);
}

void labelToCodes(const LabelText& label, int* codes) {
  // The cast through unsigned char keeps codes in 0..255 where plain char is signed.
  for (std::size_t i = 0; i < LABELLEN; ++i) codes[i] = static_cast<unsigned char>(label[i]);
}

// n counts from 1; a number outside the table gives a blank label instead of a read past its end.
void LABELFROMTABLE(int n, LabelText& label, std::span<const PackedLabel> table) {
  if (n < 1 || static_cast<std::size_t>(n) > table.size()) {
    label.blank();
    return;
  }
  LABELFROMINTS(table[static_cast<std::size_t>(n - 1)], label);
}

}  // namespace core
