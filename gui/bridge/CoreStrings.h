// Text between GUI strings and the core's integer strings (one character per integer).
#pragma once

#include <string>
#include <string_view>

namespace aem {

// Text to the core: one character (as a signed 8-bit value) per integer. length is the
// capacity of dst on entry and the number of integers written on return. A text longer than
// the capacity is cut to it and reported in an "Error" box.
void GuiToCoreString(std::string_view text, int* dst, int& length);
// Text to the core that is never taken cut: at most capacity codes are written and the whole
// text's length is returned, so that the core refuses a name or line longer than it can hold
// with its own message.
int GuiToCoreCodes(std::string_view text, int* dst, int capacity);
// Text from the core: the low 8 bits of each of the first count integers (blanks kept).
std::string CoreToGuiString(const int* src, int count);

}  // namespace aem
