// The polygon keys a project file brings: what an Add enters beside the model's polygons.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace aem {

// The keys of the polygons the text enters (the "input" lines of its POLYGON blocks), in order,
// as the core keeps them (at most 32 characters).
std::vector<std::string> ProjectPolygonKeys(std::istream& text);

}  // namespace aem
