// Checks of the values that a dialog shares with a core command, made as the command makes them:
// a dialog refuses what the command would refuse, so that the model never holds a value that
// the project file cannot carry back. Each check answers an empty text when the value is taken,
// otherwise the message for the dialog's "Error" box.
#pragma once

#include <initializer_list>
#include <string>

namespace aem {

// Any number the command reads: finite.
std::string CheckFinite(const char* field, double value);
// A finite number within the bound the command reads it with (core/shell/readers.h:
// kMaxCoordinate for coordinates, kMaxLevel for heads and bases, kMaxStrength for strengths).
std::string CheckWithin(const char* field, double value, double bound);
std::string CheckCoordinate(const char* field, double value);
std::string CheckLevel(const char* field, double value);
std::string CheckStrength(const char* field, double value);
// A resistance, which also divides: within 1e12 in size and, when not 0, at least 1e-12.
std::string CheckResistance(const char* field, double value);
// A finite number greater than zero in single precision.
std::string CheckPositive(const char* field, double value);
// A radius the well commands take: kMinRadius .. kMaxCoordinate in single precision, as the
// core's tables hold it.
std::string CheckRadius(const char* field, double value);
// The layer's hydraulic conductivity and thickness as the aquifer command takes them: each
// greater than zero, and together within the range the model computes with.
std::string CheckConductivityAndThickness(double conductivity, double thickness);
// The solve's accuracy as ITERATE takes it: a finite number greater than zero (ITERATE puts its
// default in place of 0 or less).
std::string CheckSolveAccuracy(double accuracy);
// The solve's maximum number of iterations: at least 1 (ITERATE takes a negative maximum for
// no limit, which the dialog does not offer).
std::string CheckIterationCount(long long iterations);
// A label the project file carries back as typed: none of "[", "]" (they delimit it there) and
// "_" (it stands for a blank there).
std::string CheckLabel(const char* label);
// The first refusal of the list; empty when every check passed.
std::string FirstRefusal(std::initializer_list<std::string> checks);

}  // namespace aem
