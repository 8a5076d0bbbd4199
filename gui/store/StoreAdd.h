// An Add reads a project file into the loaded model: the file brings its elements, and the model
// keeps its aquifer values and reference points, which the file may give otherwise (the view
// keeps its window: gui/app/FileActions.cpp). What the model holds of those is taken before the
// file is read (TakeModelBeforeAdd) and put back in the core after it, before the store takes the
// model (KeepModelAfterAdd); each value the file gave otherwise is named in the lines returned,
// for the user's box, and so is each setting the model takes from the file (SettingsTakenByAdd). The wells the file brings under a label a well of the model has already
// get the next free "#N" label (RelabelAddedWells), so labels stay unique. So do the keys of
// strings and polygons: before the read the model's strings and polygons whose keys the file
// enters step aside under keys of their own (SetAsideTakenKeys), so that the file's lines find
// the file's own; after it the file's take new keys and the model's get theirs back
// (RekeyAddedStringsAndPolygons). The store renames an element with everything that refers to it.
#pragma once

#include <array>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "core/shell/text.h"

namespace aem {

class ArrayContainer_c;

struct ModelBeforeAdd {
  struct Layer {
    double base = 0.0, conductivity = 0.0, thickness = 0.0, porosity = 0.0;
    core::LOGICAL set = 0;
  };
  struct Reference {
    double head = 0.0;
    std::complex<double> at;
    core::LOGICAL set = 0;
  };
  std::vector<Layer> layers;          // layer 1 first
  std::vector<Reference> references;  // one per layer of `layers`
  std::array<int, 4> wells{};         // the store's given, head, Theis and multi-aquifer wells
  std::vector<std::string> wellLabels;  // the labels of those wells
  // Settings a file's lines set rather than add to: the uniform flow of each layer of `layers`
  // (rate, angle), the rain (rate, centre x and y, axes a and b, angle), the automatic doublets.
  std::vector<std::array<double, 2>> uniformFlows;
  std::array<double, 6> rain{};
  bool autoDoublets = true;
  int doubletOrder = 0, overspec = 0;
};

// The model as it stands: the core's aquifer values and reference points, the store's wells (the
// store in step with the core).
ModelBeforeAdd TakeModelBeforeAdd(ArrayContainer_c& store);

// After the file's read, before the store imports: the values the file changed put back in the
// core; a line for each ("porosity of layer 1: 0.25 kept; the file gives 0.3").
std::vector<std::string> KeepModelAfterAdd(const ModelBeforeAdd& before);

// After the file's read: a line for each setting the model took from the file ("uniform flow of
// layer 1: 0.5 at 30 degrees from the file; the model had 0 at 0"), and for the layers it added.
std::vector<std::string> SettingsTakenByAdd(const ModelBeforeAdd& before);

// After the store imported the model: the added wells (those past the model's in each kind)
// whose label a well of the model has take the next free "#N"; a line for each.
std::vector<std::string> RelabelAddedWells(ArrayContainer_c& store, const ModelBeforeAdd& before);

// The highest N of the wells' "#N" labels, 0 without one.
int HighestWellLabelNumber(ArrayContainer_c& store);

// The model's strings and polygons whose keys an added file enters, each under the key it
// stands aside with while the file is read.
struct KeysSetAside {
  struct Key {
    std::string key, aside;
  };
  std::vector<Key> strings, polygons;
  bool empty() const { return strings.empty() && polygons.empty(); }
};

// Before the read: each string and polygon of the store whose key the file enters takes a key
// neither the store nor the file has (the store marked changed, to be pushed).
KeysSetAside SetAsideTakenKeys(ArrayContainer_c& store, const std::filesystem::path& file);

// After the store imported the model: each string and polygon the file entered under a key set
// aside takes a new key, and the model's take theirs back (the store marked changed); a line for
// each new key.
std::vector<std::string> RekeyAddedStringsAndPolygons(ArrayContainer_c& store,
                                                      const KeysSetAside& aside);

}  // namespace aem
