/*
 * Carries a loaded model through the reading of a second project file. A record taken before the
 * read is compared with the core afterwards: aquifer values and reference points go back to the
 * model's, while other settings that changed are only named. Clashing well labels are settled
 * after the import. Clashing string and polygon keys need two steps, one before the read and one
 * after the import, and the second works from the list the first returned. Values are compared as
 * the text the user would read, so a difference lost in single precision counts as none.
 */
#include "gui/store/StoreAdd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "core/shell/format.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviKeys.h"
#include "gui/curvi/CurviString.h"
#include "gui/polygon/Polygon.h"
#include "gui/polygon/PolygonKeys.h"
#include "gui/store/ArrayContainer.h"
#include "gui/store/ElementCodes.h"

namespace aem {

namespace {

// The position in this list is also the index into ModelBeforeAdd::wells, so the count taken
// before the read and the relabelling after it must both walk it in the same order.
constexpr ArrayContainer_c::Kind kWellKinds[4] = {
    ArrayContainer_c::kGivenWell, ArrayContainer_c::kHeadWell, ArrayContainer_c::kTheissWell,
    ArrayContainer_c::kMultiWell};

// The core keeps these values in single precision: named in the shortest form of that.
std::string num(double v) { return core::fmtShortest(static_cast<float>(v)); }

std::string point(const std::complex<double>& z) {
  return "(" + core::fmtPlace(z.real()) + ", " + core::fmtPlace(z.imag()) + ")";
}

// "#12" -> 12; 0 for any other label.
int labelNumber(const std::string& label) {
  // At most eight digits are accepted, which keeps the number within the range of an int for atoi.
  if (label.size() < 2 || label[0] != '#' || label.size() > 9) return 0;
  for (std::size_t i = 1; i < label.size(); ++i)
    if (label[i] < '0' || label[i] > '9') return 0;
  return std::atoi(label.c_str() + 1);
}

// A line naming the values of a layer's aquifer the file gave otherwise.
void aquiferLine(int layer, const ModelBeforeAdd::Layer& model, const ModelBeforeAdd::Layer& file,
                 std::vector<std::string>& lines) {
  const struct {
    const char* name;
    double model, file;
  } values[] = {{"base", model.base, file.base},
                {"hydraulic conductivity", model.conductivity, file.conductivity},
                {"thickness", model.thickness, file.thickness},
                {"porosity", model.porosity, file.porosity}};
  // Comparing the texts and not the doubles keeps rounding out of the report: 0.25 and
  // 0.2500000001 become the same float, so they give the same text and no line.
  for (const auto& v : values)
    if (num(v.model) != num(v.file))
      lines.push_back(std::string(v.name) + " of layer " + std::to_string(layer) + ": " +
                      num(v.model) + " kept; the file gives " + num(v.file));
}

// Packs the core's rain in the order of ModelBeforeAdd::rain: rate, centre x and y, the two axes,
// angle. The record before the read and the comparison after it both come from here, so their
// places agree.
std::array<double, 6> rainNow() {
  std::array<double, 6> r{};
  std::complex<double> centre;
  COREgvgetrainarea(r[0], centre, r[3], r[4], r[5]);
  r[1] = centre.real();
  r[2] = centre.imag();
  return r;
}

// With a rate of 0 the ellipse is left out, so two models without rain compare equal whatever axes
// or centre they hold.
std::string rainText(const std::array<double, 6>& r) {
  if (r[0] == 0.0) return "none";
  return num(r[0]) + " in an ellipse of axes " + num(r[3]) + " and " + num(r[4]) + " at " +
         point({r[1], r[2]}) + ", turned " + num(r[5]) + " degrees";
}

// The angle is left out at a rate of 0, so a turned flow of no strength is not reported as a
// change.
std::string uniformText(const std::array<double, 2>& u) {
  return u[0] == 0.0 ? "none" : num(u[0]) + " at " + num(u[1]) + " degrees";
}

std::string onOff(bool on) { return on ? "on" : "off"; }

// Keys compared as the store keeps them: upper case, at most the key's length.
std::string keyText(std::string key) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key.size() > static_cast<std::size_t>(Geometry_c::kKeyLength))
    key.resize(Geometry_c::kKeyLength);
  return key;
}

std::vector<CurviString_c*> storeStrings(ArrayContainer_c& store) {
  std::vector<CurviString_c*> list;
  InfArray<AEMObject_c*>& strings = store.CurviStrings();
  for (int i = 0; i < strings.Count(); ++i)
    if (auto* s = dynamic_cast<CurviString_c*>(strings[i])) list.push_back(s);
  return list;
}

// Polygons that answer IsArel are left out, so they take no part in setting keys aside or in
// giving new ones.
std::vector<Polygon_c*> storePolygons(ArrayContainer_c& store) {
  std::vector<Polygon_c*> list;
  for (int i = 0; i < store.PolygonCount(); ++i)
    if (Polygon_c* p = store.PolygonAt(i); p != nullptr && !p->IsArel()) list.push_back(p);
  return list;
}

// The key passed in must already be in keyText form, since only the element's own key is converted
// here. The first match is returned, null without one.
template <class Element>
Element* withKey(const std::vector<Element*>& list, const std::string& key) {
  for (Element* e : list)
    if (keyText(e->GetKey()) == key) return e;
  return nullptr;
}

// The highest n of the keys "<prefix>n", 0 without one.
template <class Element>
int highestDefaultKey(const std::vector<Element*>& list, const std::string& prefix) {
  int highest = 0;
  for (Element* e : list) {
    const std::string key = keyText(e->GetKey());
    // Between one and eight characters must follow the prefix, so that atoi cannot overflow. With
    // the prefix "STRING_#", "STRING_#12" gives 12, while "STRING_#12-1" is passed over by the
    // digit test below.
    if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size() || key.size() > prefix.size() + 8)
      continue;
    if (key.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    highest = std::max(highest, std::atoi(key.c_str() + prefix.size()));
  }
  return highest;
}

void renameString(CurviString_c& string, const std::string& key) {
  string.SetKeyAndRelink(key.c_str());
}

void renamePolygon(Polygon_c& polygon, const std::string& key) {
  polygon.SetKey(key.c_str());
  polygon.ReportModified();
  polygon.LinkToOwner();
}

// The store's keys of strings or polygons and the file's, taken, with a key aside for each of
// the store's keys the file has.
std::vector<KeysSetAside::Key> asideKeys(const std::vector<std::string>& held,
                                         const std::vector<std::string>& file, const char* stem) {
  // Starts with the keys of both sides and grows by each key given out, so an aside key can clash
  // neither with the store, nor with the file, nor with an earlier one.
  std::vector<std::string> taken = held;
  for (const std::string& key : file) taken.push_back(keyText(key));
  std::vector<KeysSetAside::Key> keys;
  int n = 0;
  for (const std::string& key : held) {
    // A plain comparison is enough because the caller has put both lists through keyText.
    if (std::find(file.begin(), file.end(), key) == file.end()) continue;
    std::string aside;
    // The number runs on from one key to the next: two clashing strings get ADDED_ASIDE_S1 and
    // ADDED_ASIDE_S2 when those are free, and a taken number is skipped.
    do {
      aside = keyText(stem + std::to_string(++n));
    } while (std::find(taken.begin(), taken.end(), aside) != taken.end());
    taken.push_back(aside);
    keys.push_back({key, aside});
  }
  return keys;
}

}  // namespace

ModelBeforeAdd TakeModelBeforeAdd(ArrayContainer_c& store) {
  ModelBeforeAdd m;
  const int layers = COREaqgetnlayers();
  // Each pass adds one entry to all three lists, so layer n is found at index n - 1 in each of
  // them later.
  for (int layer = 1; layer <= layers; ++layer) {
    ModelBeforeAdd::Layer& l = m.layers.emplace_back();
    COREaqgetlayer(layer, l.base, l.conductivity, l.thickness, l.porosity, l.set);
    ModelBeforeAdd::Reference& r = m.references.emplace_back();
    COREgetrfpoint(layer, r.head, r.at, r.set);
    std::array<double, 2>& u = m.uniformFlows.emplace_back();
    COREgvgetuniformflow(layer, u[0], u[1]);
  }
  m.rain = rainNow();
  m.autoDoublets = GetPolyAquiferAutoDoublets();
  m.doubletOrder = GetPolyAquiferDoubletOrder();
  m.overspec = GetPolyAquiferOverspec();
  for (int k = 0; k < 4; ++k) {
    const ListRef all = store.All(kWellKinds[k]);
    // Counts all entries of the kind, not just those that give a label, because RelabelAddedWells
    // uses the count as the index of the first added well.
    m.wells[k] = all.Count();
    for (int i = 0; i < all.Count(); ++i)
      if (auto* well = dynamic_cast<Element_c*>(all[i])) m.wellLabels.push_back(well->GetLabel());
  }
  return m;
}

std::vector<std::string> KeepModelAfterAdd(const ModelBeforeAdd& before) {
  std::vector<std::string> lines;
  coreGate().Call(GateUse::Exchange, [&] {
    // Only layers that both sides have are compared. If the model had 3 layers and the core now
    // has 5, layers 4 and 5 keep what the file gave.
    const int layers = std::min(COREaqgetnlayers(), static_cast<int>(before.layers.size()));
    for (int layer = 1; layer <= layers; ++layer) {
      // A layer the model had not given values takes the file's.
      const ModelBeforeAdd::Layer& model = before.layers[layer - 1];
      ModelBeforeAdd::Layer file;
      COREaqgetlayer(layer, file.base, file.conductivity, file.thickness, file.porosity, file.set);
      // The number of lines before the comparison shows afterwards whether this layer differed.
      // The core is written only then, and with all four values together, since one call sets the
      // whole layer.
      const std::size_t named = lines.size();
      if (model.set != 0) aquiferLine(layer, model, file, lines);
      if (lines.size() > named)
        COREaqputlayer(layer, model.base, model.conductivity, model.thickness, model.porosity,
                       model.set);

      const ModelBeforeAdd::Reference& kept = before.references[layer - 1];
      ModelBeforeAdd::Reference given;
      COREgetrfpoint(layer, given.head, given.at, given.set);
      // Without a reference point in the model the file's stays, and without one in the core after
      // the read there is nothing to compare.
      if (kept.set == 0 || given.set == 0) continue;
      const auto text = [](const ModelBeforeAdd::Reference& r) {
        return point(r.at) + ", head " + num(r.head);
      };
      if (text(kept) == text(given)) continue;
      lines.push_back("reference point of layer " + std::to_string(layer) + ": " + text(kept) +
                      " kept; the file gives " + text(given));
      COREputrfpoint(layer, kept.head, kept.at, kept.set);
      COREputrfchanged(core::LTRUE);
    }
  });
  return lines;
}

std::vector<std::string> SettingsTakenByAdd(const ModelBeforeAdd& before) {
  std::vector<std::string> lines;
  const auto taken = [&lines](const std::string& what, const std::string& file,
                              const std::string& model) {
    // Compares the texts that would be shown, so a line never names two values that read the same.
    // Nothing is put back here: the file's setting stands.
    if (file != model) lines.push_back(what + ": " + file + " from the file; the model had " + model);
  };
  coreGate().Call(GateUse::Exchange, [&] {
    const int layers = COREaqgetnlayers();
    const int had = static_cast<int>(before.layers.size());
    if (layers > had)
      lines.push_back("layers: " + std::to_string(layers) + " from the file; the model had " +
                      std::to_string(had));
    for (int layer = 1; layer <= layers; ++layer) {
      std::array<double, 2> file{};
      COREgvgetuniformflow(layer, file[0], file[1]);
      // A layer the model did not have is compared with a flow of 0, which reads "none", so it
      // gives a line only if the file brings it a flow.
      const std::array<double, 2> model =
          layer <= had ? before.uniformFlows[layer - 1] : std::array<double, 2>{};
      taken("uniform flow of layer " + std::to_string(layer), uniformText(file),
            uniformText(model));
    }
    taken("rain", rainText(rainNow()), rainText(before.rain));
  });
  taken("automatic doublets", onOff(GetPolyAquiferAutoDoublets()), onOff(before.autoDoublets));
  taken("order of the automatic doublets", std::to_string(GetPolyAquiferDoubletOrder()),
        std::to_string(before.doubletOrder));
  taken("overspecification of the automatic doublets", std::to_string(GetPolyAquiferOverspec()),
        std::to_string(before.overspec));
  return lines;
}

int HighestWellLabelNumber(ArrayContainer_c& store) {
  int highest = 0;
  for (ArrayContainer_c::Kind kind : kWellKinds) {
    const ListRef all = store.All(kind);
    for (int i = 0; i < all.Count(); ++i)
      if (auto* well = dynamic_cast<Element_c*>(all[i]))
        highest = std::max(highest, labelNumber(well->GetLabel()));
  }
  return highest;
}

std::vector<std::string> RelabelAddedWells(ArrayContainer_c& store, const ModelBeforeAdd& before) {
  std::vector<std::string> lines;
  // Starts above both the store's counter and the highest number in use, the file's wells
  // included: with a counter of 3 and a well "#7", the first new label is number 8.
  int next = std::max(store.WellCounter(), HighestWellLabelNumber(store));
  for (int k = 0; k < 4; ++k) {
    const ListRef all = store.All(kWellKinds[k]);
    // Relies on the import leaving the model's wells first in each kind. With 4 wells counted
    // before, the added ones start at index 4.
    for (int i = before.wells[k]; i < all.Count(); ++i) {
      auto* well = dynamic_cast<Element_c*>(all[i]);
      if (well == nullptr) continue;
      const std::string label = well->GetLabel();
      // Only labels the model had before the read count as a clash; a well without a label, or
      // with one new to the model, is left as it is.
      if (label.empty() || std::find(before.wellLabels.begin(), before.wellLabels.end(), label) ==
                               before.wellLabels.end())
        continue;
      well->SetLabelNumber(++next);
      well->ReportModified();
      lines.push_back("the file's well " + label + " is now " + well->GetLabel() +
                      " (the model has a well " + label + ")");
    }
  }
  // Raised even when no well was relabelled, so that the counter is not below the highest label
  // number the file brought.
  store.WellCounter() = std::max(store.WellCounter(), next);
  return lines;
}

KeysSetAside SetAsideTakenKeys(ArrayContainer_c& store, const std::filesystem::path& file) {
  // The file is opened once for strings and once for polygons, because each search reads through
  // its stream. The keys are put in the store's form at once, as asideKeys compares them directly.
  std::vector<std::string> fileStrings, filePolygons;
  {
    std::ifstream in(file);
    for (const std::string& key : ProjectStringKeys(in)) fileStrings.push_back(keyText(key));
  }
  {
    std::ifstream in(file);
    for (const std::string& key : ProjectPolygonKeys(in)) filePolygons.push_back(keyText(key));
  }
  const std::vector<CurviString_c*> strings = storeStrings(store);
  const std::vector<Polygon_c*> polygons = storePolygons(store);
  std::vector<std::string> heldStrings, heldPolygons;
  for (CurviString_c* s : strings) heldStrings.push_back(keyText(s->GetKey()));
  for (Polygon_c* p : polygons) heldPolygons.push_back(keyText(p->GetKey()));

  KeysSetAside aside;
  // All aside keys are chosen before the first rename, so the choice rests on the keys the model
  // really had. Strings and polygons use different stems and are numbered apart.
  aside.strings = asideKeys(heldStrings, fileStrings, "ADDED_ASIDE_S");
  aside.polygons = asideKeys(heldPolygons, filePolygons, "ADDED_ASIDE_P");
  for (const KeysSetAside::Key& k : aside.strings)
    if (CurviString_c* s = withKey(strings, k.key)) renameString(*s, k.aside);
  for (const KeysSetAside::Key& k : aside.polygons)
    if (Polygon_c* p = withKey(polygons, k.key)) renamePolygon(*p, k.aside);
  return aside;
}

std::vector<std::string> RekeyAddedStringsAndPolygons(ArrayContainer_c& store,
                                                      const KeysSetAside& aside) {
  std::vector<std::string> lines;
  const auto said = [&lines](int type, const std::string& key, const std::string& now) {
    const std::string kind = FindElementClass(type)->name;
    lines.push_back(std::string("the file's ") + kind + " " + key + " is now " + now +
                    " (the model has a " + kind + " " + key + ")");
  };
  // The file's first (its key free again only once the model's is back); a default key
  // "STRING_#n" or "POLYGON_#n" takes the next number above every such key, any other a "-1"
  // suffix.
  int nextString = highestDefaultKey(storeStrings(store), "STRING_#");
  int nextPolygon = highestDefaultKey(storePolygons(store), "POLYGON_#");
  for (const KeysSetAside::Key& k : aside.strings) {
    const std::vector<CurviString_c*> strings = storeStrings(store);
    // The model's string is looked up before any key changes in this pass. Once it has its key
    // back, the aside key would no longer find it.
    CurviString_c* model = withKey(strings, k.aside);
    if (CurviString_c* added = withKey(strings, k.key)) {
      const std::string now =
          k.key.rfind("STRING_#", 0) == 0
              ? store.MakeUniqueStringKey("STRING_#" + std::to_string(++nextString))
              : store.MakeUniqueStringKey(k.key);
      renameString(*added, now);
      said(kTypeCurviString, k.key, keyText(added->GetKey()));
    }
    // Runs even if the import brought no string under this key, so the model's string does not
    // stay under its aside key.
    if (model != nullptr) renameString(*model, k.key);
  }
  for (const KeysSetAside::Key& k : aside.polygons) {
    const std::vector<Polygon_c*> polygons = storePolygons(store);
    Polygon_c* model = withKey(polygons, k.aside);
    if (Polygon_c* added = withKey(polygons, k.key)) {
      std::string now;
      if (k.key.rfind("POLYGON_#", 0) == 0) {
        now = "POLYGON_#" + std::to_string(++nextPolygon);
        // A result of 0 means the key is refused for this polygon; the store then makes one up.
        if (store.ValidatePolygonKey(now.c_str(), added, 0) == 0) now = store.MakeUniquePolygonKey();
      } else {
        now = k.key;
        // The suffix is added until the key is accepted: LAKE becomes LAKE-1, and LAKE-1-1 if that
        // is refused. The loop also ends at the full key length, where keyText would cut off any
        // further suffix, and the store then supplies a key if the last one is still refused.
        do {
          now = keyText(now + "-1");
        } while (store.ValidatePolygonKey(now.c_str(), added, 0) == 0 &&
                 now.size() < static_cast<std::size_t>(Geometry_c::kKeyLength));
        if (store.ValidatePolygonKey(now.c_str(), added, 0) == 0) now = store.MakeUniquePolygonKey();
      }
      renamePolygon(*added, now);
      said(kTypePolygon, k.key, keyText(added->GetKey()));
    }
    // Comes after the file's polygon has given the key up; the other order would leave two
    // polygons under one key for a time.
    if (model != nullptr) renamePolygon(*model, k.key);
  }
  return lines;
}

}  // namespace aem
