// Command input and message output: the four channels INPUT (class 1), MESSAGES (2), ERROR (3)
// and OUTPUT (4) with their echo units and the LOG.
//
// A caller formats a message into OLINE(1..n) and sends it with IOLINES(class, n); afterwards all
// eight message lines are blank. Only the first 78 columns of a line reach a unit, without
// trailing blanks. Class 1 (or any class other than 2, 3 and 4) reads the next command line into
// LINEBUF.LINE; at the end of a command file the line is "RET" and input returns one level up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int ERRORTEXTLEN = 1000;

void IOLINES(int cls, int count);
void READALINE();
// The last command line read held more than 80 columns: the rest was dropped.
bool LINECUT();
// The line just read is read again by the next READALINE, without a second echo: a question
// that a script's line does not answer hands that line back to be read as a command.
void holdLine();
// The last line read was typed by a person (at the console, not from a file, a project or the
// window's own commands): only then may a question wait for its answer.
bool lineTyped();
// The last read met the end of a command file: the line is "RET".
bool lineEndedFile();
// While on, the end of a command file gives no notice of its own: the question whose answer
// is read says that it is missing.
void readingAnswer(bool on);
// Pause between pages of long reports: returns at once under the GUI.
void PAGEPAUSE();

// Puts up to eight lines into OLINE(1..) and sends them with IOLINES(cls, n).
void writeLines(int cls, std::initializer_list<std::string_view> lines);
void writeLines(int cls, const std::vector<std::string>& lines);

}  // namespace core
