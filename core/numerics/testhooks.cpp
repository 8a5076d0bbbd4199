/*
 * Overwrites the module-level state of the numerics modules directly, so that a test can start
 * from known values or force one path.
 */
#include "core/numerics/testhooks.h"

#include "core/numerics/chebls.h"
#include "core/numerics/matsolve.h"
#include "core/numerics/module_state.h"
#include "core/numerics/rootcheb.h"

namespace core {

void resetChebApproxForTest() {
  using namespace detail::chebls;
  g_cheb = ChebApproxState{};
}

void matsolveForceWidthForTest(int width) {
  using namespace detail::matsolve;
  // A width below 1 or above best falls back to best.
  const int best = widestKernels();
  g_kernels = kernelsOfWidth(width > 0 && width <= best ? width : best);
}

void matsolveForceBlockForTest(int rows) {
  detail::matsolve::g_blockLimit = rows > 0 && rows <= 16 ? rows : 16;
}

void resetRootChebForTest() {
  using namespace detail::rootcheb;
  g_nrStart = 0.0;
}

}  // namespace core
