// Filling a grid: 500 x 500 heads over 100 discharge-specified wells in uniform flow, against the
// same fill with a trivial point function (the cost of the loop itself).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cusetup.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/testreset.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "gui/storage/custorage.h"
#include "gui/storage/mlstorage.h"

namespace {

constexpr int kSide = 500;

float trivial(const core::cdouble& z) { return static_cast<float>(z.real() + 2.0 * z.imag()); }

// Uniform flow towards -x (the potential grows with x, so the aquifer is wet over the window)
// and 10 x 10 pumping wells spread over the window; a lattice of 500 x 500 points.
int setUp() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  const int label[core::WLLABELCODES] = {};
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      core::WLADDWELL(1, 1, core::WLKIND_GIVEN, {1100.0 + 200.0 * i, -900.0 + 200.0 * j}, 0.1, 1.0,
                      label);
  core::PLSETWINDOW(1000.0f, -1000.0f, 3000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kSide, core::MAXGRIDSIDE);
  return ld;
}

void fill(benchmark::State& state, core::GridPointFunction f) {
  const int ld = setUp();
  if (core::WLNUMBER() != 100) state.SkipWithError("the wells were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, f);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The limit the head fill is measured against: the plain sum 0.5 Q / (2 pi) log(dx^2 + dy^2)
// over the same wells at the same lattice points, in double, one well after another.
void BM_GridLimitWells(benchmark::State& state) {
  const int ld = setUp();
  double wx[100], wy[100], q[100];
  for (int k = 0; k < 100; ++k) {
    wx[k] = core::WLDATA.ZW[k + 1].real();
    wy[k] = core::WLDATA.ZW[k + 1].imag();
    q[k] = 0.5 * core::WLDATA.QW[k + 1] / (2.0 * 3.141592653589793);
  }
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const double y = core::GRIDXY.Y[j];
        double sum = 0.0;
        for (int k = 0; k < 100; ++k) {
          const double dx = x - wx[k], dy = y - wy[k];
          sum += q[k] * std::log(dx * dx + dy * dy);
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny);
}

void BM_GridFillHeads(benchmark::State& state) { fill(state, core::GRHEAD); }

// 200 x 200 heads over 100 given line-sinks (length 50, strength 0.01, on the wells' lattice,
// turned by 30 degrees) in the same uniform flow and window.
constexpr int kLsSide = 200;

int setUpLineSinks() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  const float v[5] = {0.01f, 0.0f, 0.0f, 0.0f, 0.0f};
  const core::LabelText label;
  const core::cfloat half(21.650635f, 12.5f);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const core::cfloat c(1100.0f + 200.0f * i, -900.0f + 200.0f * j);
      core::lsStore(1, core::LSKIND_GIVEN, c - half, c + half, v, label, false);
    }
  core::PLSETWINDOW(1000.0f, -1000.0f, 3000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kLsSide, core::MAXGRIDSIDE);
  return ld;
}

void BM_GridFillHeadsLineSinks(benchmark::State& state) {
  const int ld = setUpLineSinks();
  if (core::LSNUMBER() != 100) state.SkipWithError("the line-sinks were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
}

// The limit: a plain real-part line-sink kernel in double over the same elements and points,
//   sigma L / (4 pi) Re[(Z + 1) log(Z + 1) - (Z - 1) log(Z - 1) + 2 log(L / 2) - 2],
// Z = (2z - z1 - z2) / (z2 - z1), with the element's constants computed once.
void BM_GridLimitLineSinks(benchmark::State& state) {
  const int ld = setUpLineSinks();
  struct Element {
    double x1, y1, x2, y2, rdx, rdy, f, c;
  } e[100];
  for (int k = 0; k < 100; ++k) {
    const core::cfloat z1 = core::LSDATA.LSZ1[k + 1], z2 = core::LSDATA.LSZ2[k + 1];
    const double dx = z2.real() - z1.real(), dy = z2.imag() - z1.imag();
    const double d2 = dx * dx + dy * dy, length = std::sqrt(d2);
    e[k] = {z1.real(), z1.imag(), z2.real(), z2.imag(), dx / d2, -dy / d2,
            core::LSDATA.LSSIGMA[k + 1] * length / (4.0 * 3.141592653589793),
            2.0 * std::log(0.5 * length) - 2.0};
  }
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const double y = core::GRIDXY.Y[j];
        double sum = 0.0;
        for (const Element& el : e) {
          const double ax = 2.0 * x - el.x1 - el.x2, ay = 2.0 * y - el.y1 - el.y2;
          const double X = ax * el.rdx - ay * el.rdy, Y = ax * el.rdy + ay * el.rdx;
          const double xp = X + 1.0, xm = X - 1.0;
          const double p = 0.5 * xp * std::log(xp * xp + Y * Y) - Y * std::atan2(Y, xp);
          const double m = 0.5 * xm * std::log(xm * xm + Y * Y) - Y * std::atan2(Y, xm);
          sum += el.f * (p - m + el.c);
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny);
}

// Heads over variable-strength area elements: 10 given contours (regular 20-gons of radius 100,
// 300 apart along x) with 20 control points each, generated in approximate mode; a 100 x 100
// grid over the window (-200, -300, 2900, 300), so that about a sixth of the points lie inside
// a contour.
constexpr int kMlSide = 100;
constexpr int kMlContours = 10, kMlSides = 20;

int setUpVarel() {
  core::resetCoreForTest();
  if (!aem::TheMLStorage) {
    aem::TheMLStorage = new aem::MLStorage_c(10);
    core::setMLStorageCallbacks(aem::mlStorageCallbacks());
  }
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  const double pi = 3.141592653589793;
  for (int c = 0; c < kMlContours; ++c) {
    const core::cdouble centre(300.0 * c, 0.0);
    std::vector<core::cdouble> nodes;
    for (int i = 0; i < kMlSides; ++i)
      nodes.push_back(centre + std::polar(100.0, 2.0 * pi * i / kMlSides));
    const int key[2] = {'C', 'A' + c};
    core::BNADDPOLYGON(nodes.data(), kMlSides, key, 2);
    const int contour = core::MLADDCONTOUR(1, core::BNGETNPOLY(), 1, core::MLK_GIVEN);
    const int label[16] = {};
    for (int e = 0; e < 20; ++e) {
      int kind = 1;
      double resist = 0.0;
      const core::cdouble z = centre + std::polar(10.0 + 4.0 * e, 0.7 * e);
      core::MLADDELEMENT(kind, 1, 1, 1, 0, contour, z, core::LFALSE, 0.0, 0.0, resist, -1.0, -1.0,
                         0.0, -1.0, 1.0e-4 * (1.0 + 0.01 * e), label);
    }
  }
  static std::vector<double> A(1251 * 1251 + 2), row(100), rwork(100);
  static std::vector<int> i1(100), i2(100);
  int status = 0;
  core::LOGICAL loaded = core::LFALSE;
  core::MLGENERATE(A, 60, row, rwork, i1, i2, status, loaded);
  core::PLSETWINDOW(-200.0f, -300.0f, 2900.0f, 300.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kMlSide, core::MAXGRIDSIDE);
  return status == 0 ? ld : -1;
}

void BM_GridHeadsVarel(benchmark::State& state) {
  const int ld = setUpVarel();
  if (ld < 0) state.SkipWithError("the generation failed");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  const double pts = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts) * kMlContours *
                          kMlSides);
  state.counters["points"] = pts;
}

// The limit: per contour and point the real part of the approximate side sum in double, with
// the contour's tables read once: per side Z = (2z - z1 - z2) / (z2 - z1), beyond FAR the far
// series of int(FAR FTER / |Z|) + 2 terms (at most FTER) in 1 / Z, within it the polynomial pair
// A(Z) log((Z - 1) / (Z + 1)) + B(Z); the point sink at node 1; inside the contour (all sides
// seen to the left) the cones r^3 / (9 P) and the constant r^2 / 4 of its strengths.
void BM_GridLimitVarel(benchmark::State& state) {
  using cd = std::complex<double>;
  const int ld = setUpVarel();
  if (ld < 0) state.SkipWithError("the generation failed");
  const core::MlSettings& set = core::MLSET;
  const int M = set.M, nf = set.FTER;
  struct Side {
    cd z1, z2, A[11], B[10], F[50];
  };
  struct Contour {
    Side side[kMlSides];
    cd node1, centre, ctrl[20];
    double sink, perimeter, constant, strength[20];
  };
  std::vector<Contour> cs(kMlContours);
  for (int c = 1; c <= kMlContours; ++c) {
    Contour& t = cs[c - 1];
    const int p = core::MLGETBNPTRCONT(c);
    for (int k = 1; k <= kMlSides; ++k) {
      Side& s = t.side[k - 1];
      core::BNGETNODE(s.z1, k, p);
      core::BNGETNODE(s.z2, k + 1, p);
      const core::MlSideBlocks b = core::mlContourBlocks(core::MLGETSUMOFSIDES(c - 1) + k);
      for (int j = 0; j <= M; ++j) s.A[j] = b.A[j];
      for (int j = 0; j < M; ++j) s.B[j] = b.B[j];
      for (int j = 0; j < nf; ++j) s.F[j] = b.F[j];
    }
    core::BNGETNODE(t.node1, 1, p);
    t.sink = core::MLAPPR.SINKCOEF[c];
    t.perimeter = core::BNPERIMETER(p);
    t.constant = core::MLGETCONTSTR(c);
    core::MLGETZCONTCEN(t.centre, c);
    for (int j = 1; j <= 20; ++j) {
      const int e = core::MLGETADDELCONT(core::MLGETSUMOFPOINTS(c - 1) + j);
      core::MLGETZCTRL(t.ctrl[j - 1], e);
      t.strength[j - 1] = core::MLGETSTRENGTH(e);
    }
  }
  const double twoPi = 2.0 * 3.141592653589793;
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const cd z(x, core::GRIDXY.Y[j]);
        double sum = 0.0;
        for (const Contour& t : cs) {
          double v = 0.0;
          bool inside = true;
          for (const Side& s : t.side) {
            const cd Z = (2.0 * z - s.z1 - s.z2) / (s.z2 - s.z1);
            if (Z.imag() < 0.0) inside = false;
            const double aZ = std::abs(Z);
            cd V;
            if (aZ > set.FAR) {
              const cd W = 1.0 / Z;
              const int n = std::min(static_cast<int>(set.FAR * nf / aZ) + 2, nf);
              cd S = 0.0;
              for (int m = n - 1; m >= 0; --m) S = S * W + s.F[m];
              V = W * S;
            } else {
              cd SA = 0.0, SB = 0.0;
              for (int m = M; m >= 0; --m) SA = SA * Z + s.A[m];
              for (int m = M - 1; m >= 0; --m) SB = SB * Z + s.B[m];
              V = SB + SA * std::log((Z - 1.0) / (Z + 1.0));
            }
            v += V.imag();
          }
          sum += v / twoPi + t.sink / twoPi * std::log(std::abs(z - t.node1));
          if (inside) {
            double cones = 0.0;
            for (int e = 0; e < 20; ++e) {
              const double r = std::abs(z - t.ctrl[e]);
              cones += t.strength[e] * r * r * r / (9.0 * t.perimeter);
            }
            sum += cones + t.constant * std::norm(z - t.centre) / 4.0;
          }
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny * kMlContours * kMlSides);
}

// Heads over curvilinear strings: one head-specified string of 100 curved elements of DOF 6
// (chords of 20 along the x axis, bulging by 4 alternately) with nonzero strengths, in uniform
// flow; a 100 x 100 grid over the window (-200, -600, 2200, 600).
constexpr int kCuSide = 100;
constexpr int kCuElements = 100;

int setUpCurvilinear() {
  core::resetCoreForTest();
  if (!aem::TheCUStorage) {
    aem::TheCUStorage = new aem::CUStorage_c(10);
    core::setCUStorageCallbacks(aem::cuStorageCallbacks());
  }
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  core::KeyText key;
  key = "GRID";
  core::strCreate(key, core::LTRUE);
  for (int j = 0; j < kCuElements; ++j) {
    core::cdouble start(20.0 * j, 0.0), tip(20.0 * j + 10.0, j % 2 ? -4.0 : 4.0);
    core::STRADDSEGMENT(core::LFALSE, start, core::cdouble(20.0 * j + 20.0, 0.0), tip);
  }
  core::LFCUSETSTR(1, 6, 1, 1.0);
  core::LFCUGENERATEELEM(6, 4.0);
  core::LFCUSETSTRENGTHFLAGS();
  for (int p = 1; p <= kCuElements + 1; ++p) {
    core::CUPUTSTRENGTH(1, p, 0.01 * std::sin(0.3 * p));
    core::CUPUTSTRENGTH(2, p, 0.01 * std::cos(0.2 * p));
  }
  for (int e = 1; e <= kCuElements; ++e)
    for (int k = 1; k <= 6; ++k) core::CUPUTCHEB(k, e, 0.001 * std::sin(e + k));
  core::CUCOEFS(1);
  core::PLSETWINDOW(-200.0f, -600.0f, 2200.0f, 600.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kCuSide, core::MAXGRIDSIDE);
  return ld;
}

void BM_GridHeadsCurvilinear(benchmark::State& state) {
  const int ld = setUpCurvilinear();
  if (core::CUGETNELT(1) != kCuElements) state.SkipWithError("the string was not built");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  const double pts = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts) * kCuElements);
  state.counters["points"] = pts;
}

// The limit: the real part of every element's potential of its present strengths in double,
// its blocks read once: Z = (2z - z1 - z2) / (z2 - z1), beyond 1.3 the far series in 1 / Z,
// within it c(Z) + r(LAMBDA) log((Z - 1) / (Z + 1)), LAMBDA = Z + G (Z^2 - 1), over 2 pi.
void BM_GridLimitCurvilinear(benchmark::State& state) {
  using cd = std::complex<double>;
  const int ld = setUpCurvilinear();
  struct Element {
    cd z1, z2, G;
    std::vector<double> r;
    std::vector<cd> c, d;
  };
  std::vector<Element> es(kCuElements);
  for (int e = 1; e <= kCuElements; ++e) {
    Element& t = es[e - 1];
    t.z1 = core::CUGETNODEZ(e);
    t.z2 = core::CUGETNODEZ(e + 1);
    t.G = core::CUGETBIGG(e);
    core::CuCurvedSets f;
    core::cuCurvedBlocks(e, 0, f);
    t.r.assign(f.r, f.r + f.nr);
    t.c.assign(f.c, f.c + f.nc);
    t.d.assign(f.d, f.d + f.nd);
  }
  const double inv2Pi = 1.0 / (2.0 * 3.141592653589793);
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const cd z(x, core::GRIDXY.Y[j]);
        double sum = 0.0;
        for (const Element& t : es) {
          const cd Z = (2.0 * z - t.z1 - t.z2) / (t.z2 - t.z1);
          cd g;
          if (std::abs(Z) > 1.3) {
            const cd W = 1.0 / Z;
            cd S = 0.0;
            for (std::size_t m = t.d.size(); m-- > 0;) S = S * W + t.d[m];
            g = W * S;
          } else {
            const cd L = Z + t.G * (Z * Z - 1.0);
            cd pc = 0.0, pr = 0.0;
            for (std::size_t m = t.c.size(); m-- > 0;) pc = pc * Z + t.c[m];
            for (std::size_t m = t.r.size(); m-- > 0;) pr = pr * L + t.r[m];
            g = pc + pr * std::log((Z - 1.0) / (Z + 1.0));
          }
          sum += g.real() * inv2Pi;
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny * kCuElements);
}

void BM_GridFillTrivial(benchmark::State& state) { fill(state, trivial); }

}  // namespace

BENCHMARK(BM_GridFillHeads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitWells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFillHeadsLineSinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitLineSinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridHeadsVarel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitVarel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridHeadsCurvilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitCurvilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFillTrivial)->Unit(benchmark::kMillisecond);
