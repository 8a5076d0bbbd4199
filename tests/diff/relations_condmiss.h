// The condition check's messages against the misses the checker measures itself: one element
// with a condition beside a pumping well, its condition's residual sampled densely as a head
// along it (or round it), and the check's message or silence, amount, place and bound against
// that sampling.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kMissFamilies;
// Families drawn once more a seed: total-discharge and multi-resistance strings, whose faults
// show at a third to two thirds of their draws, and walls, cracks and drains beside near wells.
extern const std::vector<std::string> kMissOftenFamilies;
extern const char* const kStringMissEstimate;  // why the strings but head and drain ones are known faults

// The element is named where its largest miss passes 1.5 times the bound, and not below two
// thirds of it; the bound the message prints is the checker's within 1.5x.
void conditionMessages(Checker& c, Rng& r);
// Where the element is named at a miss the sampling sees too: the amount within 1.5x of the
// sampled largest miss, and the place within a tenth of the element of a point that misses by
// at least two thirds of it.
void conditionAmounts(Checker& c, Rng& r);

extern const std::vector<std::string> kScanMissFamilies;
// "canalwell": an element whose miss lies between the points the check looks at first, beside
// a well, at two to four times the bound while those points see a third of it: named as in
// conditionMessages. "still": a model where nothing flows, every element's head the reference
// head: nothing named, and every head that head ("stillbed": layer 1 unconfined over a leaky bed,
// a thin saturated thickness), also when solved again after a pumping well is reset.
void conditionsBesideScanPoints(Checker& c, Rng& r);

}  // namespace diff
