/*
 * Copies text between GUI strings and arrays that hold one integer per character; the two
 * directions to the core differ in what they do with a text longer than the array.
 */
#include "gui/bridge/CoreStrings.h"

#include <algorithm>

#include "gui/app/MessageBoxes.h"

namespace aem {

void GuiToCoreString(std::string_view text, int* dst, int& length) {
  const int capacity = length;
  const int n = static_cast<int>(text.size());
  const int copied = n <= capacity ? n : capacity;
  // The cast makes a byte above 127 negative, 0xE9 becoming -23; the 0xFF mask in CoreToGuiString
  // turns it back into the same byte.
  for (int i = 0; i < copied; ++i) dst[i] = static_cast<signed char>(text[i]);
  length = copied;
  if (n <= capacity) return;
  length = capacity;
  std::string box = "Incoming Core integer string is limited to " + std::to_string(capacity) +
                    " characters. " + std::to_string(n) + " characters:\n\n" +
                    std::string(text) + "\n\nand was truncated to:\n\n" +
                    std::string(text.substr(0, capacity > 0 ? capacity : 0));
  ShowUserMessage(box, "Error");
}

int GuiToCoreCodes(std::string_view text, int* dst, int capacity) {
  const int n = static_cast<int>(text.size());
  const int copied = n <= capacity ? n : std::max(capacity, 0);
  for (int i = 0; i < copied; ++i) dst[i] = static_cast<signed char>(text[i]);
  // A result above capacity is how the caller learns of a cut, since nothing is shown here.
  return n;
}

std::string CoreToGuiString(const int* src, int count) {
  std::string s;
  s.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>(src[i] & 0xFF));
  return s;
}

}  // namespace aem
