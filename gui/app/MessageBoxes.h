// Messages and yes/no questions through the view (recorded in the AppContext when no view is
// attached).
#pragma once

#include <string_view>

namespace aem {

// A message box of the view; keepOpen, when given, keeps a box without OK open while true.
void ShowUserMessage(std::string_view text, std::string_view title, bool atFront = false,
                     bool waitForUser = true, bool showOk = true, bool* keepOpen = nullptr);
// A yes/no question of the view: 0 yes, 1 no, 2 not answered (yet).
int AskYesNo(std::string_view title, std::string_view text);
// The answer of a question that could not wait (asked in a frame render), once given: 0, 1, or
// 2 while none.
int TakeQuestionAnswer(std::string_view title);

}  // namespace aem
