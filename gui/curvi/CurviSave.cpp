// Curvilinear strings in the project file: the "string" block (the STRING module's input: the
// geometry of every string) and one "curel" block per layer (the SD/CUREL module's input: type,
// elements and data points of the strings with a type in the layer).
#include <cstdio>

#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviString.h"

namespace aem {

namespace {

void printPoint(std::FILE* file, const std::complex<double>& z) {
  std::fprintf(file, "    %.10le %.10le\n", z.real(), z.imag());
}

CurviString_c* stringAt(InfArray<AEMObject_c*>& strings, int i) {
  return static_cast<CurviString_c*>(strings[i]);
}

// The layer's block of the strings with a type there (fully selected in it, for Save As).
void writeCurelBlock(InfArray<AEMObject_c*>& strings, std::FILE* file, int layer, bool selected) {
  const auto written = [&](CurviString_c* s) {
    return s->GetType(layer) != 0 && (!selected || s->IsFullySelectedInLayer(layer) != 0);
  };
  bool any = false;
  for (int i = 0; i < strings.Count() && !any; ++i) any = written(stringAt(strings, i));
  if (!any) return;
  std::fputs("curel\n", file);
  for (int i = 0; i < strings.Count(); ++i)
    if (written(stringAt(strings, i))) stringAt(strings, i)->PrintCurel(file, layer);
  std::fputs("  return\n", file);
}

}  // namespace

// ---- the string's lines --------------------------------------------------------------------

void CurviElement_c::Print(std::FILE* file) {
  printPoint(file, m_tip);
  printPoint(file, m_end);
}

// A string without elements has no geometry to give and writes nothing.
void CurviString_c::Print(std::FILE* file) {
  if (m_elements.Count() == 0) return;
  std::fputs(m_closed != 0 ? "  closed\n" : "  open\n", file);
  std::fprintf(file, "  input %s\n", GetKey());
  std::fputs("  cu\n", file);
  printPoint(file, m_elements[0]->m_start);
  m_elements[0]->Print(file);
  for (int i = 1; i < m_elements.Count(); ++i) {
    std::fputs("  cu\n", file);
    m_elements[i]->Print(file);
  }
  std::fputs("    return\n", file);
}

void CurviString_c::PrintCurel(std::FILE* file, int layer) {
  std::fprintf(file, "  layer %d\n", layer);
  std::fprintf(file, "  string %s\n", GetKey());
  if (GetType(layer) == 5)
    std::fprintf(file, "  %s %.5le\n", "qdrain", GetTotalDischarge(layer));
  else
    std::fprintf(file, "  %s\n", GetTypeKeyword(layer));
  for (int i = 0; i < m_elements.Count(); ++i)
    std::fprintf(file, "  element %d %d %lf\n", i + 1, m_elements[i]->m_dof,
                 m_elements[i]->m_overspec);
  std::fputs("  boundary condition\n", file);
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->PrintDataPoints(file, layer);
  std::fputs("    return\n", file);
}

// ---- the store's blocks and counts ---------------------------------------------------------

int ArrayContainer_c::GetNumCurviStrings() { return m_curviStrings.Count(); }

int ArrayContainer_c::GetCurviStringIndex(const CurviString_c* string) {
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    if (m_curviStrings[i] == string) return i;
  return -1;
}

int ArrayContainer_c::CountCurviStringsInLayer(int layer) {
  int n = 0;
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    n += stringAt(m_curviStrings, i)->GetType(layer) != 0 ? 1 : 0;
  return n;
}

int ArrayContainer_c::CountSelectedCurviStrings() {
  int n = 0;
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    n += m_curviStrings[i]->IsSelected() != 0 ? 1 : 0;
  return n;
}

int ArrayContainer_c::CountSelectedCurviStringsInLayer(int layer) {
  int n = 0;
  for (int i = 0; i < m_curviStrings.Count(); ++i) {
    CurviString_c* s = stringAt(m_curviStrings, i);
    n += s->GetType(layer) != 0 && s->IsFullySelectedInLayer(layer) != 0 ? 1 : 0;
  }
  return n;
}

void ArrayContainer_c::SaveStringGeometries(std::FILE* file) {
  if (m_curviStrings.Count() == 0) return;
  std::fputs("string\n", file);
  for (int i = 0; i < m_curviStrings.Count(); ++i) m_curviStrings[i]->Print(file);
  std::fputs("  return\n", file);
}

void ArrayContainer_c::SaveSelectedStringGeometries(std::FILE* file) {
  if (CountSelectedCurviStrings() == 0) return;
  std::fputs("string\n", file);
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    if (m_curviStrings[i]->IsSelected() != 0) m_curviStrings[i]->Print(file);
  std::fputs("  return\n", file);
}

void ArrayContainer_c::SaveCurel(std::FILE* file, int layer) {
  writeCurelBlock(m_curviStrings, file, layer, false);
}

void ArrayContainer_c::SaveSelectedCurel(std::FILE* file, int layer) {
  writeCurelBlock(m_curviStrings, file, layer, true);
}

}  // namespace aem
