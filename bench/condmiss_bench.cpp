// The condition check after a solve beside the solve itself, in the same run, on three models
// with superblocks and without: the regional model of superblock_bench.cpp (425 head line-sinks,
// 144 given wells), ten polygons whose doublets are graded towards wells near their sides, and a
// model of many families: six polygons of their own permeability at order 3, five canals, four
// strings of 8 elements at DOF 4 (head, resistance, leaky, no-flow), a VAREL resistance polygon
// of seven control points and 20 given wells among them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "core/check/condmiss.h"
#include "core/elements/superblock.h"
#include "core/host/headless.h"
#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "bench/script.h"
#include "core/testreset.h"

namespace {

using bench::numbers;
using bench::run;

// The regional model of superblock_bench.cpp: wells on a 12 x 12 lattice, line-sinks of 50 m on
// a 25 x 17 lattice, in uniform flow, with its superblock window.
std::deque<std::string> regional() {
  std::deque<std::string> l = {"AQUI", "PERM 10", "THIC 20", "BASE -100", "RETU", "REFE",
                               "-8000 0 30", "RETU", "GIVE", "UNIF 0.5 0", "RETU", "WELL", "GIVE"};
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      l.push_back(numbers({-3800.0 + 690.0 * i + 37.0 * (j % 3), -3750.0 + 680.0 * j + 23.0 * (i % 4),
                           20.0 + 5.0 * ((i + j) % 7), 0.3}));
  l.insert(l.end(), {"RETU", "LINE", "HEAD"});
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 17; ++j) {
      const double x = -3900.0 + 320.0 * i + 90.0, y = -3900.0 + 465.0 * j + 150.0;
      const double a = 0.37 * (i * 17 + j);
      const double dx = 25.0 * std::cos(a), dy = 25.0 * std::sin(a);
      l.push_back(numbers({x - dx, y - dy, x + dx, y + dy, 26.0 - 0.0008 * x}));
    }
  l.insert(l.end(), {"RETU", "SUPE", "BWIN -4000 -4000 4000 4000", "XBOX 10", "TERM 20", "RETU"});
  return l;
}

// The model of many families.
std::deque<std::string> families() {
  std::deque<std::string> l = {"POLY"};
  const double perm[6] = {5, 30, 2, 50, 3, 20};
  for (int p = 0; p < 6; ++p) {
    const double x = -2400.0 + 1600.0 * (p / 2), y = -1500.0 + 1800.0 * (p % 2), s = 500.0;
    l.insert(l.end(), {"INPUT P" + std::to_string(p), numbers({x, y}), numbers({x + s, y + 40}),
                       numbers({x + s + 30, y + s}), numbers({x - 20, y + s - 30})});
  }
  l.insert(l.end(), {"INPUT W1", "2600 -2600", "3300 -2600", "3300 -1900", "2600 -1900",
                     "RETU", "AQUI", "PERM 10", "THIC 20", "BASE -50", "ORDE 3", "AUTO ON"});
  for (int p = 0; p < 6; ++p) {
    const double x = -2400.0 + 1600.0 * (p / 2), y = -1500.0 + 1800.0 * (p % 2);
    l.insert(l.end(), {"POLY P" + std::to_string(p), "PERM " + numbers({x + 250, y + 250, perm[p]})});
  }
  l.insert(l.end(), {"RETU", "REFE", "-6000 0 30", "RETU", "GIVE", "UNIF 0.5 0", "RETU", "WELL", "GIVE"});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      l.push_back(numbers({-2900.0 + 1350 * i + 37 * j, -2700.0 + 1600 * j + 23 * i,
                           150.0 + 40 * ((i + j) % 4), 0.3}));
  l.insert(l.end(), {"RETU", "DROO", "CONT 5", "CANA"});
  for (int c = 0; c < 5; ++c) {
    const double x = -2600.0 + 1250 * c, y = 900.0 + 130 * (c % 2);
    l.push_back(numbers({x, y, x + 420, y + 150, 28 - 0.0005 * x}));
  }
  l.insert(l.end(), {"RETU", "STRI", "OPEN"});
  const char* types[4][2] = {{"HEAD", "27 1"}, {"RESI", "10 27 1"}, {"LEAK", "50 1 0.3"}, {"IMPE", "1"}};
  const auto along = [](int s, double t) {
    const double x0 = -2800.0 + 1500 * s, y0 = 2300.0 - 300 * (s % 2);
    return numbers({x0 + 960 * t, y0 + 120 * std::sin(3 * t)});
  };
  for (int s = 0; s < 4; ++s) {
    l.push_back("INPU S" + std::to_string(s));
    for (int e = 0; e < 8; ++e) {
      l.push_back("CU");
      if (e == 0) l.push_back(along(s, 0));
      l.insert(l.end(), {along(s, (e + 0.5) / 8), along(s, (e + 1.0) / 8)});
    }
    l.push_back("RETURN");
  }
  l.insert(l.end(), {"RETU", "CURE", "LAYE 1", "DOF 4"});
  for (int s = 0; s < 4; ++s)
    l.insert(l.end(), {"STRI S" + std::to_string(s), types[s][0], "boundary condition",
                       along(s, 0) + types[s][1], "return"});
  l.insert(l.end(), {"RETU", "VARE", "POLY W1", "RESI"});
  for (const auto& [x, y] : {std::pair{2950, -2250}, {2750, -2450}, {3150, -2450}, {3150, -2050},
                             {2750, -2050}, {2950, -2500}, {2950, -2000}})
    l.push_back(numbers({double(x), double(y), 100, 26}));
  l.insert(l.end(), {"RETU", "SUPE", "BWIN -3500 -3500 3500 3500", "XBOX 8", "TERM 20", "RETU"});
  return l;
}

// Ten quadrilaterals of their own permeability in two rows, ORDE 3 with automatic doublets, in
// uniform flow, and twenty given wells 2 to 5 m from their sides, which grade the doublets
// towards them (about 400 doublets, 1201 equations).
std::deque<std::string> polyWells() {
  std::deque<std::string> l = {"POLY"};
  for (int p = 0; p < 10; ++p) {
    const double x = -1000.0 + 350.0 * (p % 5), y = p < 5 ? -400.0 : -50.0;
    l.insert(l.end(), {"INPUT Q" + std::to_string(p), numbers({x, y}), numbers({x + 300, y + 10}),
                       numbers({x + 310, y + 300}), numbers({x - 10, y + 290})});
  }
  l.insert(l.end(), {"RETU", "AQUI", "PERM 10", "THIC 30", "BASE 0", "ORDE 3", "AUTO ON"});
  const double perm[5] = {2, 30, 5, 50, 3};
  for (int p = 0; p < 10; ++p)
    l.insert(l.end(), {"POLY Q" + std::to_string(p),
                       "PERM " + numbers({-850.0 + 350.0 * (p % 5), p < 5 ? -250.0 : 100.0,
                                          perm[p % 5]})});
  l.insert(l.end(), {"RETU", "REFE", "-5000 0 50", "RETU", "GIVE", "UNIF 0.3 20", "RETU", "WELL",
                     "GIVE"});
  // Inside each bottom side (3.3 to 4.3 m in) and beside each top side.
  const double in[2][5] = {{3.3, 3.8, 4.3, 3.3, 3.8}, {4.3, 3.3, 3.8, 4.3, 3.3}};
  const double top[2][5] = {{-98, -97, -96, -95, -98}, {253, 254, 255, 252, 253}};
  for (int row = 0; row < 2; ++row)
    for (int p = 0; p < 5; ++p) {
      const double x = -900.0 + 350.0 * p, y = row == 0 ? -400.0 : -50.0;
      l.push_back(numbers({x, y + in[row][p], 300, 0.3}));
      l.push_back(numbers({x + 50.0, top[row][p], 200, 0.3}));
    }
  l.insert(l.end(), {"RETU", "SUPE", "BWIN -1500 -1000 1000 1000", "XBOX 8", "TERM 20", "RETU"});
  return l;
}

// Argument 0: the model (0 regional, 1 many families, 2 graded doublets beside wells); 1:
// superblocks (1) or not (0); 2: one SOLUT of the model by direct summation, as every solve
// command runs it (0), or the check that follows it (1), with the boxes' series set up as a solve
// command leaves them, or without them as after a time step or with superblocks off.
void BM_ConditionCheckBesideSolve(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const bool boxes = state.range(1) == 1, check = state.range(2) == 1;
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model == 2 ? polyWells() : model == 1 ? families() : regional());
  run({"SOLV"});
  if (core::isTrue(core::SOLVEFAIL)) state.SkipWithError("no solve");
  if (!boxes) core::SBSETOFF();
  if (core::isTrue(core::LFSBON()) != boxes) state.SkipWithError("superblocks not as asked");
  std::size_t named = 0;
  for (auto _ : state) {
    if (check) {
      named = core::soConditionMisses().misses.size();
    } else {
      core::LOGICAL iterr = core::LFALSE;
      core::SOLUT(iterr);
      if (core::isTrue(iterr) || core::isTrue(core::SOLVEFAIL)) state.SkipWithError("no solve");
    }
  }
  if (check) state.counters["missed"] = static_cast<double>(named);
}

}  // namespace

BENCHMARK(BM_ConditionCheckBesideSolve)
    ->ArgsProduct({{0, 1, 2}, {1, 0}, {0, 1}})
    ->ArgNames({"model", "boxes", "check"})
    ->Unit(benchmark::kMillisecond);
