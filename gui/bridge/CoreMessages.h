// The core's messages as the window tells them apart: a message begins with "+++" and runs to the
// line that ends with "+++". A notice says something of a model the core keeps as given (what
// coordinates hold where a feature lies, a "+++WARNING" such as the condition check's, a
// "+++NOTE"): a warning wherever it comes. One that says a solve was given up is an error; one of
// a solve that kept its solution (an accuracy not reached, heads that are not exact) is a warning;
// any other is an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aem {

enum class CoreMessageKind { Warning, Error };

// The message (or its first line) is a notice: the core kept what it read or solved.
bool IsCoreNotice(std::string_view text);

// The kind of a message (its text, lines joined by '\n'); keptSolve: it came from a solve command
// that kept its solution.
CoreMessageKind ClassifyCoreMessage(std::string_view text, bool keptSolve);

// Gathers the messages of console lines: a line that begins with "+++" starts one, the lines up
// to the one that ends with "+++" belong to it.
class CoreMessageGatherer {
 public:
  void Line(std::string_view line);
  // The messages complete so far (an unfinished one as it stands), each once, in order.
  std::vector<std::string> Take();

 private:
  std::vector<std::string> m_messages;
  std::string m_open;
};

// For a message whose remedy the window's tools cannot make (a tip end segment of a string, a
// string's order), the line that says where it is typed; empty for any other.
std::string RemedyTypedAt(std::string_view message);

// The command's first word names a solve (SOLVE, ITERATE, ZSOLVE, REITERATE, TSOLVE, at least
// four letters of it).
bool IsSolveCommand(std::string_view command);

}  // namespace aem
