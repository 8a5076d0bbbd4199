// The string keys a project file brings: what an Add enters beside the model's strings.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace aem {

// The keys of the strings the text enters (the "input" lines of its STRING blocks), in order,
// as the core keeps them (at most 32 characters).
std::vector<std::string> ProjectStringKeys(std::istream& text);

}  // namespace aem
