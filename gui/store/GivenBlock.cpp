// The given-elements block of the project file: ponds, rain and uniform flow as the core holds
// them, written back as GIVEN commands.
#include <complex>
#include <cstdio>

#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ProjectLine.h"

namespace aem {
namespace {

// The core keeps these values in single precision: written in the shortest form of that.
float f(double v) { return static_cast<float>(v); }

}  // namespace

void ArrayContainer_c::SaveGiven(std::FILE* file) {
  const int ponds = COREgvgetnpond();
  const int layers = COREaqgetnlayers();

  double rain = 0.0, a = 0.0, b = 0.0, rainAngle = 0.0;
  std::complex<double> rainCentre;
  COREgvgetrainarea(rain, rainCentre, a, b, rainAngle);

  // Each rate counts on its own: uniform flows that cancel in sum still act in their layers.
  bool any = ponds > 0 || rain != 0.0;
  for (int layer = 1; layer <= layers && !any; ++layer) {
    double q0 = 0.0, angle = 0.0;
    COREgvgetuniformflow(layer, q0, angle);
    any = q0 != 0.0;
  }
  if (!any) return;

  std::fputs("given\n", file);
  for (int i = 1; i <= ponds; ++i) {
    std::complex<double> centre;
    double radius = 0.0, rate = 0.0;
    COREgvgetpond(i, centre, radius, rate);
    std::fputs("  layer 1\n  pond\n", file);
    WriteProjectLine(file, {"   ", f(centre.real()), f(centre.imag()), f(radius), f(rate)});
  }
  if (rain != 0.0) {
    std::fputs("  layer 1\n", file);
    WriteProjectLine(file, {"  rain", f(rain), f(rainCentre.real()), f(rainCentre.imag()), f(a), f(b),
                             f(rainAngle)});
  }
  for (int layer = 1; layer <= layers; ++layer) {
    double q0 = 0.0, angle = 0.0;
    COREgvgetuniformflow(layer, q0, angle);
    if (q0 == 0.0) continue;
    std::fprintf(file, "  layer %d\n", layer);
    WriteProjectLine(file, {"  uniflow", f(q0), f(angle)});
  }
  std::fputs(" return\n", file);
}

}  // namespace aem
