/*
 * Gathers messages framed by "+++" from console lines and sorts message texts into warnings and
 * errors. CoreMessageGatherer takes one line at a time, holds the unfinished message in m_open and
 * hands over what it has, without repeats, at Take. ClassifyCoreMessage asks IsCoreNotice first
 * and then looks at the whole text. The decisions rest on fixed words and phrases, so they must
 * follow the core's wording.
 */
#include "gui/bridge/CoreMessages.h"

#include <algorithm>
#include <cctype>

namespace aem {

namespace {

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

// Case matters here, unlike in the classification: the phrase is searched for in the message as it
// stands.
std::string RemedyTypedAt(std::string_view message) {
  struct Typed {
    std::string_view remedy, where;
  };
  static constexpr Typed kTyped[] = {
      {"REMEDY: A TIP END SEGMENT AT THE FREE END",
       "A tip end segment is typed in the Command Console (F5): in STRING, the segment at the "
       "free end begins with TIP in place of CU and has no tip point."},
      {"REMEDY: A HIGHER ORDER (DOF)",
       "The order (DOF) of a string's elements is typed in the Command Console (F5): in CUREL, "
       "DOF and the order, then STRI, the string's key, and its condition with its data points "
       "again."}};
  for (const Typed& t : kTyped)
    if (message.find(t.remedy) != std::string_view::npos) return std::string(t.where);
  return {};
}

bool IsCoreNotice(std::string_view text) {
  // Only the first line decides. The upper-case copy must outlive body, which is a view into it; "
  // +++ warning: x" leaves "WARNING: X" there.
  const std::string t = upper(text.substr(0, text.find('\n')));
  std::string_view body(t);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  if (body.starts_with("+++")) body.remove_prefix(3);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  if (body.starts_with("WARNING") || body.starts_with("NOTE")) return true;
  // A feature finer than its place's coordinates hold, kept; one refused says so.
  return body.find("WHAT COORDINATES HOLD") != std::string_view::npos &&
         body.find("NOT STORED") == std::string_view::npos &&
         body.find("REFUSED") == std::string_view::npos;
}

CoreMessageKind ClassifyCoreMessage(std::string_view text, bool keptSolve) {
  // Comes before the search for words of giving up, so a notice stays a warning even when a later
  // line says ABORTED or no solve was kept.
  if (IsCoreNotice(text)) return CoreMessageKind::Warning;
  const std::string t = upper(text);
  std::string_view body(t);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  const bool core = body.starts_with("+++");
  // Only the core's own messages can be a solve's warnings.
  if (!keptSolve || !core) return CoreMessageKind::Error;
  // What a kept solve says about giving up belongs to another of its steps: still an error.
  for (std::string_view givenUp : {"ABORTED", "NO SOLUTION", "CANCELLED"})
    if (t.find(givenUp) != std::string::npos) return CoreMessageKind::Error;
  return CoreMessageKind::Warning;
}

// "+++ A +++" opens and closes a message in one call, while "+++" followed by "A +++" gives one
// message of two lines. The size of start, without leading blanks, keeps an indented "+++" from
// closing the message it opens, since m_open is then longer than three characters.
void CoreMessageGatherer::Line(std::string_view line) {
  const std::string_view l = trimmed(line);
  std::string_view start = l;
  while (!start.empty() && start.front() == ' ') start.remove_prefix(1);
  if (m_open.empty()) {
    if (!start.starts_with("+++")) return;
    m_open = std::string(l);
  } else {
    m_open += '\n';
    m_open += l;
  }
  // "+++" alone opens a message; its end is a "+++" after its first three characters.
  if (m_open.size() > 3 && std::string_view(m_open).ends_with("+++") &&
      !(m_open.find('\n') == std::string::npos && start.size() <= 3)) {
    // Repeats are compared by their full text and only until the next Take, so the same message
    // can be reported again in a later batch.
    if (std::find(m_messages.begin(), m_messages.end(), m_open) == m_messages.end())
      m_messages.push_back(m_open);
    m_open.clear();
  }
}

std::vector<std::string> CoreMessageGatherer::Take() {
  if (!m_open.empty() &&
      std::find(m_messages.begin(), m_messages.end(), m_open) == m_messages.end())
    m_messages.push_back(m_open);
  // A message handed over unfinished is not continued: later lines are dropped until one begins
  // with "+++".
  m_open.clear();
  std::vector<std::string> taken;
  taken.swap(m_messages);
  return taken;
}

bool IsSolveCommand(std::string_view command) {
  // "iter" and "solv" count as solves; "sol" is too short and "solver" begins none of the names. A
  // leading blank gives an empty word and so false.
  std::string word(command.substr(0, command.find(' ')));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view solve : {"iterate", "zsolve", "solve", "reiterate", "tsolve"})
    if (word.size() >= 4 && solve.starts_with(word)) return true;
  return false;
}

}  // namespace aem
