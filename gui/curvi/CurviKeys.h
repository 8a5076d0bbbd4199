// The string keys a project file brings: what an Add would enter beside the model's strings.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace aem {

class ArrayContainer_c;

// The keys of the strings the text enters (the "input" lines of its STRING blocks), in order,
// as the core keeps them (at most 32 characters).
std::vector<std::string> ProjectStringKeys(std::istream& text);
// Those keys of the file that a string of the store already has (none for a file that cannot
// be read).
std::vector<std::string> CollidingStringKeys(ArrayContainer_c& store,
                                             const std::filesystem::path& file);

}  // namespace aem
