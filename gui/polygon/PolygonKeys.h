// The polygon keys a project file brings: what an Add would enter beside the model's polygons.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace aem {

class ArrayContainer_c;

// The keys of the polygons the text enters (the "input" lines of its POLYGON blocks), in order,
// as the core keeps them (at most 32 characters).
std::vector<std::string> ProjectPolygonKeys(std::istream& text);
// Those keys of the file that a polygon of the store has already, compared as the core compares
// keys (in any case); none for a file that cannot be read.
std::vector<std::string> CollidingPolygonKeys(ArrayContainer_c& store,
                                              const std::filesystem::path& file);

}  // namespace aem
