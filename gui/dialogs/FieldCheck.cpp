/*
 * Validates numbers and labels typed into dialogs and words the refusal. The checks build on one
 * another: the range checks go through CheckWithin, which itself starts with CheckFinite, so a NaN
 * or an infinity is reported as such before any comparison. FirstRefusal joins several checks into
 * one answer. No state is kept, so the checks can run in any order.
 */
#include "gui/dialogs/FieldCheck.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/aquifer/aqdata.h"
#include "core/shell/readers.h"

namespace aem {

std::string CheckFinite(const char* field, double value) {
  if (std::isfinite(value)) return {};
  return std::string("The ") + field + " must be a finite number.";
}

// The bound itself is accepted on both sides. The limit is printed with %g, so a bound of 1e12
// reads "1e+12" in the message.
std::string CheckWithin(const char* field, double value, double bound) {
  if (std::string finite = CheckFinite(field, value); !finite.empty()) return finite;
  if (std::fabs(value) <= bound) return {};
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", bound);
  return std::string("The ") + field + " must lie between -" + limit + " and " + limit + ".";
}

std::string CheckCoordinate(const char* field, double value) {
  return CheckWithin(field, value, core::kMaxCoordinate);
}

std::string CheckLevel(const char* field, double value) {
  return CheckWithin(field, value, core::kMaxLevel);
}

std::string CheckStrength(const char* field, double value) {
  return CheckWithin(field, value, core::kMaxStrength);
}

std::string CheckResistance(const char* field, double value) {
  if (std::string within = CheckWithin(field, value, core::kMaxResistance); !within.empty())
    return within;
  // Zero passes as a value of its own, while tiny sizes of either sign are refused because their
  // reciprocal would exceed the bound: 1e-13 would give 1e13 against a limit of 1e12.
  if (value == 0.0 || std::fabs(value) >= 1.0 / core::kMaxResistance) return {};
  return std::string("The ") + field + " must be 0 or at least 1e-12 in size.";
}

std::string CheckPositive(const char* field, double value) {
  if (std::string finite = CheckFinite(field, value); !finite.empty()) return finite;
  // The cast decides: 1e-50 is positive as a double but becomes 0 as a float, and is refused.
  if (static_cast<float>(value) > 0.0f) return {};
  return std::string("The ") + field + " must be greater than zero.";
}

// The double is first held to twice the coordinate bound, so the cast to float cannot overflow.
// The exact limits are then judged on the rounded float.
std::string CheckRadius(const char* field, double value) {
  if (std::string finite = CheckFinite(field, value); !finite.empty()) return finite;
  // Compared in single precision, as the core stores it; beyond twice the bound no cast is needed.
  if (std::fabs(value) <= 2.0 * core::kMaxCoordinate &&
      !core::radiusOutside(static_cast<float>(value)))
    return {};
  char low[32], high[32];
  std::snprintf(low, sizeof low, "%g", core::kMinRadius);
  std::snprintf(high, sizeof high, "%g", core::kMaxCoordinate);
  return std::string("The ") + field + " must lie between " + low + " and " + high + ".";
}

// The combined range is tested only after both values have passed on their own. If both are bad,
// the conductivity is the one reported.
std::string CheckConductivityAndThickness(double conductivity, double thickness) {
  std::string refusal = FirstRefusal({CheckPositive("hydraulic conductivity", conductivity),
                                      CheckPositive("thickness", thickness)});
  if (!refusal.empty()) return refusal;
  if (core::aqScaleNormal(conductivity, thickness)) return {};
  return "The hydraulic conductivity and thickness are out of the range the model computes "
         "with.";
}

std::string CheckSolveAccuracy(double accuracy) {
  return CheckPositive("solution accuracy", accuracy);
}

std::string CheckIterationCount(long long iterations) {
  if (iterations >= 1) return {};
  return "The maximum number of iterations must be at least 1.";
}

// The label must not be null; an empty one passes. "Well_3" is refused because of its underscore.
std::string CheckLabel(const char* label) {
  if (std::strpbrk(label, "[]_") == nullptr) return {};
  return "A label cannot hold \"[\", \"]\" or \"_\": the project file writes labels between "
         "brackets, with \"_\" for a blank.";
}

// The checks have all been evaluated by the time the list arrives, so none may depend on an
// earlier one having passed. Their order decides which message the user sees.
std::string FirstRefusal(std::initializer_list<std::string> checks) {
  for (const std::string& check : checks)
    if (!check.empty()) return check;
  return {};
}

}  // namespace aem
