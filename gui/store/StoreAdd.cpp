#include "gui/store/StoreAdd.h"

#include <algorithm>
#include <cstdlib>

#include "core/shell/format.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"

namespace aem {

namespace {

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
  for (const auto& v : values)
    if (num(v.model) != num(v.file))
      lines.push_back(std::string(v.name) + " of layer " + std::to_string(layer) + ": " +
                      num(v.model) + " kept; the file gives " + num(v.file));
}

std::array<double, 6> rainNow() {
  std::array<double, 6> r{};
  std::complex<double> centre;
  COREgvgetrainarea(r[0], centre, r[3], r[4], r[5]);
  r[1] = centre.real();
  r[2] = centre.imag();
  return r;
}

std::string rainText(const std::array<double, 6>& r) {
  if (r[0] == 0.0) return "none";
  return num(r[0]) + " in an ellipse of axes " + num(r[3]) + " and " + num(r[4]) + " at " +
         point({r[1], r[2]}) + ", turned " + num(r[5]) + " degrees";
}

std::string uniformText(const std::array<double, 2>& u) {
  return u[0] == 0.0 ? "none" : num(u[0]) + " at " + num(u[1]) + " degrees";
}

std::string onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

ModelBeforeAdd TakeModelBeforeAdd(ArrayContainer_c& store) {
  ModelBeforeAdd m;
  const int layers = COREaqgetnlayers();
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
    m.wells[k] = all.Count();
    for (int i = 0; i < all.Count(); ++i)
      if (auto* well = dynamic_cast<Element_c*>(all[i])) m.wellLabels.push_back(well->GetLabel());
  }
  return m;
}

std::vector<std::string> KeepModelAfterAdd(const ModelBeforeAdd& before) {
  std::vector<std::string> lines;
  coreGate().Call(GateUse::Exchange, [&] {
    const int layers = std::min(COREaqgetnlayers(), static_cast<int>(before.layers.size()));
    for (int layer = 1; layer <= layers; ++layer) {
      // A layer the model had not given values takes the file's.
      const ModelBeforeAdd::Layer& model = before.layers[layer - 1];
      ModelBeforeAdd::Layer file;
      COREaqgetlayer(layer, file.base, file.conductivity, file.thickness, file.porosity, file.set);
      const std::size_t named = lines.size();
      if (model.set != 0) aquiferLine(layer, model, file, lines);
      if (lines.size() > named)
        COREaqputlayer(layer, model.base, model.conductivity, model.thickness, model.porosity,
                       model.set);

      const ModelBeforeAdd::Reference& kept = before.references[layer - 1];
      ModelBeforeAdd::Reference given;
      COREgetrfpoint(layer, given.head, given.at, given.set);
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
  int next = std::max(store.WellCounter(), HighestWellLabelNumber(store));
  for (int k = 0; k < 4; ++k) {
    const ListRef all = store.All(kWellKinds[k]);
    for (int i = before.wells[k]; i < all.Count(); ++i) {
      auto* well = dynamic_cast<Element_c*>(all[i]);
      if (well == nullptr) continue;
      const std::string label = well->GetLabel();
      if (label.empty() || std::find(before.wellLabels.begin(), before.wellLabels.end(), label) ==
                               before.wellLabels.end())
        continue;
      well->SetLabelNumber(++next);
      well->ReportModified();
      lines.push_back("the file's well " + label + " is now " + well->GetLabel() +
                      " (the model has a well " + label + ")");
    }
  }
  store.WellCounter() = std::max(store.WellCounter(), next);
  return lines;
}

}  // namespace aem
