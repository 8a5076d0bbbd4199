/*
 * Hands messages and questions to the AppContext's handlers; with none set, it queues them there
 * and answers with recordedAnswer.
 */
#include "gui/app/MessageBoxes.h"

#include <string>
#include <utility>

#include "gui/app/AppContext.h"

namespace aem {

void ShowUserMessage(std::string_view text, std::string_view title, bool atFront,
                     bool waitForUser, bool showOk, bool* keepOpen) {
  // Text and title are copied, but keepOpen stays a pointer: the caller's bool must outlive the
  // message.
  UserMessageRecord m{std::string(text), std::string(title), atFront, waitForUser, showOk,
                      keepOpen};
  AppContext& a = app();
  if (a.userMessage)
    a.userMessage(m);
  else
    a.messages.push_back(std::move(m));
}

int AskYesNo(std::string_view title, std::string_view text) {
  AppContext& a = app();
  // The handler takes text before title, the reverse of this function.
  if (a.yesNoQuestion) return a.yesNoQuestion(text, title);
  a.questions.push_back({std::string(text), std::string(title)});
  return a.recordedAnswer;
}

int TakeQuestionAnswer(std::string_view title) {
  AppContext& a = app();
  if (a.takeQuestionAnswer) return a.takeQuestionAnswer(title);
  return a.recordedAnswer;
}

}  // namespace aem
