// Global aquifers and the model store's global-aquifer operations.
#include "gui/store/ElementCodes.h"
#include "gui/aquifer/Aquifer.h"

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ProjectLine.h"
#include "gui/store/StoreImport.h"

namespace aem {

namespace detail {
DoubletSettings polyAquiferSettings;
}  // namespace detail

namespace {

detail::DoubletSettings& g_settings = detail::polyAquiferSettings;

template <class T>
void setSetting(T& field, T value) {
  if (field == value) return;
  field = value;
  if (app().values != nullptr) app().values->SetChanged(kChangeAquifer);
}

}  // namespace

bool GetPolyAquiferAutoDoublets() { return g_settings.autoDoublets; }
void SetPolyAquiferAutoDoublets(bool on) { setSetting(g_settings.autoDoublets, on); }
int GetPolyAquiferDoubletOrder() { return g_settings.order; }
void SetPolyAquiferDoubletOrder(int order) { setSetting(g_settings.order, order); }
int GetPolyAquiferOverspec() { return g_settings.overspec; }
void SetPolyAquiferOverspec(int overspec) { setSetting(g_settings.overspec, overspec); }
void ResetPolyAquiferSettings() {
  const detail::DoubletSettings start;
  SetPolyAquiferAutoDoublets(start.autoDoublets);
  SetPolyAquiferDoubletOrder(start.order);
  SetPolyAquiferOverspec(start.overspec);
}

// With the core's values of layer 1 (its start values before the set-up): an aquifer of zeros
// would be refused by the core at its first push and leave the layer at the core's defaults.
void CreateFirstGlobalAquifer() {
  ArrayContainer_c* store = app().store;
  if (store == nullptr || store->GetNumInfAquifers() > 0) return;
  store->NewInfAquifer()->LoadFromCore(1);
}

InfAquifer_c::~InfAquifer_c() {
  MarkModified();
  UnlinkFromOwner();
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
}

void InfAquifer_c::Print(std::FILE* file) {
  std::fputs("  global\n", file);
  WriteProjectLine(file, {"    base", m_base});
  WriteProjectLine(file, {"    perm", m_conductivity});
  WriteProjectLine(file, {"    thick", m_thickness});
  WriteProjectLine(file, {"    por", m_porosity});
  std::fputs("  ret\n", file);
}

void InfAquifer_c::PutToCore() {
  COREaqputlayer(m_layer, m_base, m_conductivity, m_thickness, m_porosity, m_initialised);
  m_modified = 0;
}

void InfAquifer_c::MoveTo(const std::complex<double>&) {
  AEM_ASSERT(!"Cannot move InfAquifer_c");
}

void InfAquifer_c::AttachToPolygon(PolygonBase_c*) {
  AEM_ASSERT(!"Cannot add a polygon to InfAquifer_c");
}

void InfAquifer_c::LoadFromCore(int layer) {
  m_layer = layer;
  core::LOGICAL initialised = 0;
  COREaqgetlayer(layer, m_base, m_conductivity, m_thickness, m_porosity, initialised);
  m_initialised = initialised != 0 ? 1 : 0;
  LinkToOwner();
  m_modified = 0;
}

InfAquifer_c* ArrayContainer_c::NewInfAquifer() {
  return AppendNew<InfAquifer_c>(m_infAquifers);
}

InfAquifer_c* ArrayContainer_c::GetInfAquifer(int layer) {
  for (int i = 0; i < m_infAquifers.Count(); ++i) {
    auto* aquifer = static_cast<InfAquifer_c*>(m_infAquifers[i]);
    if (aquifer->m_layer == layer) return aquifer;
  }
  return nullptr;
}

bool ArrayContainer_c::PutAquifers() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeAquifer)) return true;
  COREsoreset();
  COREaqresetgui();
  for (int i = m_infAquifers.Count() - 1; i >= 0; --i)
    static_cast<InfAquifer_c*>(m_infAquifers[i])->PutToCore();
  // Inhomogeneities by the core's numbers of their polygons ("AREL" polygons have none).
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    const int number = CoreNumberOfPolygon(polygon);
    if (number == 0) continue;
    polygon->PutContoursToCore(kTypeAquiferInhomogeneity, number - 1);
    polygon->PutOwnedOfKindToCore(kTypeAquiferInhomogeneity);
  }
  // Automatic doublets are made again by the prepare; without an inhomogeneity none are made,
  // so those of the last one are dropped here.
  if (GetPolyAquiferAutoDoublets()) COREdbresetgui();
  const bool ok = COREaqprepare(0, 1) != 0;
  COREaqsetchanged(0);
  app().values->ClearChanged(kChangeAquifer);
  if (GetPolyAquiferAutoDoublets()) {
    COREdbsetchanged(0);
    app().values->ClearChanged(kChangeDoublet);
  }
  return ok;
}

void ArrayContainer_c::GetInfAquifersFromCore() {
  if (CORElfaqchanged() == 0) return;
  ImportFromCore<InfAquifer_c>(m_infAquifers, COREaqgetnlayers());
}

}  // namespace aem
