// Global aquifers and the model store's global-aquifer operations.
#include "gui/Aquifer.h"

#include <new>

#include "gui/AppContext.h"
#include "gui/ArrayContainer.h"
#include "gui/CoreRoutines.h"
#include "gui/External.h"
#include "gui/GuiAssert.h"
#include "gui/OrvikValues.h"
#include "gui/Polygon.h"
#include "gui/StoreImport.h"
#include "gui/pending.h"

namespace aem {

// Leaves the owner and the pick list before the memory goes, so that neither keeps a pointer to a
// deleted aquifer.
InfAquifer_c::~InfAquifer_c() {
  MarkModified();
  UnlinkFromOwner();
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
}

void InfAquifer_c::Print(std::FILE* file) {
  std::fprintf(file, "  global\n");
  std::fprintf(file, "    base %lf\n", m_base);
  std::fprintf(file, "    perm %.5le\n", m_conductivity);
  std::fprintf(file, "    thick %lf\n", m_thickness);
  std::fprintf(file, "    por %lf\n", m_porosity);
  std::fprintf(file, "  ret\n");
}

void InfAquifer_c::PutToCore() {
  COREaqputlayer(m_layer, m_base, m_conductivity, m_thickness, m_porosity, m_initialised);
}

void InfAquifer_c::MoveTo(const std::complex<double>&) {
  // A string literal is never null, so its negation is false and the assertion fails whenever this
  // is reached, with the text as its message.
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
  // Cleared after linking, so that values just taken from the core do not count as a change
  // whatever linking does to the mark.
  m_modified = 0;
}

InfAquifer_c* ArrayContainer_c::NewInfAquifer() {
  // The plain new would throw; this form returns null, which lets the program end with its own
  // message.
  auto* aquifer = new (std::nothrow) InfAquifer_c();
  if (aquifer == nullptr) eDumpModelAndStop("No memory available to complete action.");
  m_infAquifers.Append(aquifer);
  // Whether the append worked is judged by looking for the new aquifer at the end of the list. If
  // it is not there, nobody else owns it and it is deleted here.
  if (m_infAquifers.Count() == 0 || m_infAquifers[m_infAquifers.Count() - 1] != aquifer) {
    delete aquifer;
    eDumpModelAndStop("No memory available to complete action.");
  }
  return aquifer;
}

InfAquifer_c* ArrayContainer_c::GetInfAquifer(int layer) {
  for (int i = 0; i < m_infAquifers.Count(); ++i) {
    auto* aquifer = static_cast<InfAquifer_c*>(m_infAquifers[i]);
    if (aquifer->m_layer == layer) return aquifer;
  }
  return nullptr;
}

bool ArrayContainer_c::PutAquifers() {
  // 8 is the family code of aquifers. With nothing changed, or no values yet, there is nothing to
  // send and the call counts as a success.
  if (app().values == nullptr || !app().values->IsChanged(8)) return true;
  std::printf("     arrays->PutAquifers()\n");
  COREsoreset();
  // The core's aquifers are reset and then all sent again, global layers before inhomogeneities,
  // so unchanged ones must be sent too.
  COREaqresetgui();
  for (int i = m_infAquifers.Count() - 1; i >= 0; --i)
    static_cast<InfAquifer_c*>(m_infAquifers[i])->PutToCore();
  // Inhomogeneities by the core's numbers of their polygons ("AREL" polygons have none).
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    const int number = CoreNumberOfPolygon(polygon);
    if (number == 0) continue;
    // The core's numbers start at 1, with 0 for none, while this call takes them from 0: polygon 3
    // is passed as 2.
    polygon->PutContoursToCore("AQ Inhomogeneity", number - 1);
    polygon->PutOwnedOfKindToCore("AQ Inhomogeneity");
  }
  const bool ok = COREaqprepare(0, 1) != 0;
  // The core's mark and the one kept here are cleared together; otherwise the next call would send
  // the same data again.
  COREaqsetchanged(0);
  app().values->ClearChanged(8);
  if (GetPolyAquiferAutoDoublets()) {
    COREdbsetchanged(0);
    app().values->ClearChanged(7);
  }
  return ok;
}

void ArrayContainer_c::GetInfAquifersFromCore() {
  if (CORElfaqchanged() == 0) return;
  ImportFromCore<InfAquifer_c>(m_infAquifers, COREaqgetnlayers());
}

}  // namespace aem
