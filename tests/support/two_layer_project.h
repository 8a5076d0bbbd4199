// A project file shared by the window tests that open, solve and save a whole model.
#pragma once

// Two layers, a polygon inhomogeneity with automatic doublets, two given wells, aquitard points
// and a curvilinear head string; its window is taller than wide.
inline const char* const kTwoLayerProject =
    "window -400.87524 -508.76944 400.87527 508.76947\nfitwindow\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "aquifer\n  layer 2\n  global\n    base -40\n    perm 5\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\nreference\n  layer 2\n  1000 0 25\n  return\n"
    "polygon\n  input POLYGON_#1\n  169.36542 226.69585\n  344.42014 226.69585\n"
    "  475.71115 96.28008\n  169.36542 51.641155\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon POLYGON_#1\n"
    "    perm 256.8928 139.16849 50\n  return\n"
    "well\n  layer 1\n  given\n  81.83808 139.16849 200 0.03 [#1]\n"
    "  -93.21663 69.14659 200 0.03 [#2]\n  return\n"
    "atard\n  layer 1\n  lkup off\n  polygon POLYGON_#1\n  lresistivity\n  delta 0\n"
    "  339.47205 112.280136 1000 [#2]\n  return\n"
    "atard\n  layer 2\n  top\n  polygon POLYGON_#1\n  fhead\n  delta 0\n"
    "  269.29697 156.13959 20 [#1]\n  return\n"
    "string\n  open\n  input STRING_#1\n  cu\n    -381.6 -53.39\n    -276.6 -97.16\n"
    "    -162.8 -132.17\n  cu\n    -67.47 -161.5\n    38.51 -175.93\n  cu\n    143.97 -190.29\n"
    "    274.04 -208.0\n    return\n  return\n"
    "curel\n  layer 1\n  string STRING_#1\n  head\n  element 1 6 4.000000\n"
    "  element 2 6 4.000000\n  element 3 6 4.000000\n  boundary condition\n"
    "    -329.14 -74.50 20 1\n    213.54 -199.76 18 1\n    return\n  return\n"
    "switch\n  end\n";
