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
  const int best = widestUpdate();
  g_update = updateOfWidth(width > 0 && width <= best ? width : best);
}

void resetRootChebForTest() {
  using namespace detail::rootcheb;
  g_nrStart = 0.0;
  BUFSTR = BufStr{};
}

}  // namespace core
