// Left-side normal discharge at control points of left-normal-discharge strings: the kind-3
// coefficient ty Re W + tx Im W of one unit unknown at z, with W taken on the left of element e
// (left of the string's direction). The flag says whether the value replaces the plain
// coefficient; false when the unknown's elements do not hold the point.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Unit parameter m at node i.
double CULDISNODE(const cdouble& z, int e, int i, int m, LOGICAL& flag);
// Unit total discharge carried by element p.
double CULDISQTOT(const cdouble& z, int e, int p, int m, LOGICAL& flag);
// Unit Chebyshev coefficient k of element j.
double CULDISCHEB(const cdouble& z, int e, int j, int k, LOGICAL& flag);

}  // namespace core
