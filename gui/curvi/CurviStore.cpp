// The model store's curvilinear strings: creation and keys, the key check of the string's
// dialog, removal of empty and selected parts, drawing of the selected parts and the rebuild
// from the core's STRING and SD/CUREL modules.
#include <cstring>
#include <new>
#include <string>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/bridge/External.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/util/TextUtil.h"

namespace aem {

namespace {

// The cast is unchecked, so m_curviStrings may hold nothing but CurviString_c objects;
// AllocateCurviString appends just those.
CurviString_c* stringAt(InfArray<AEMObject_c*>& strings, int i) {
  return static_cast<CurviString_c*>(strings[i]);
}

// The string's destructor runs while its slot still holds the pointer. Callers walk from the last
// index down, so a removal does not disturb the indices still to be visited.
void removeAt(InfArray<AEMObject_c*>& strings, int i) {
  delete strings[i];
  strings.RemoveAt(i);
}

bool picked(InfArray<AEMObject_c*>& pickList, const AEMObject_c* object) {
  for (int i = 0; i < pickList.Count(); ++i)
    if (pickList[i] == object) return true;
  return false;
}

}  // namespace

// ---- creation and keys ---------------------------------------------------------------------

CurviString_c* ArrayContainer_c::AllocateCurviString() {
  // The nothrow form makes a failed allocation come back as null, which the next line tests. The
  // string joins the store without a key of its own; NewCurviString gives it one.
  auto* string = new (std::nothrow) CurviString_c();
  if (string == nullptr) eDumpModelAndStop("Cannot allocate curvilinear string");
  const int before = m_curviStrings.Count();
  m_curviStrings.Append(string);
  // An unchanged count is the sign that Append failed. The store does not own the string then, so
  // it is deleted here.
  if (m_curviStrings.Count() == before) {
    delete string;
    eDumpModelAndStop("Cannot allocate curvilinear string");
  }
  return string;
}

CurviString_c* ArrayContainer_c::NewCurviString() {
  CurviString_c* string = AllocateCurviString();
  // The key is made after the string has joined the array, so the count includes it: the first
  // string of an empty store becomes STRING_#1.
  string->SetKeyAndRelink(MakeDefaultStringKey().c_str());
  return string;
}

std::string ArrayContainer_c::MakeDefaultStringKey() {
  // The count may repeat a number after a deletion. With STRING_#2 and STRING_#3 left, a new
  // string makes the count 3, STRING_#3 is taken, and the key becomes STRING_#3-1.
  return MakeUniqueStringKey("STRING_#" + std::to_string(m_curviStrings.Count()));
}

// Compares an upper-case copy of the candidate with the stored keys as they are, but returns the
// candidate in the case of base.
std::string ArrayContainer_c::MakeUniqueStringKey(const std::string& base) {
  std::string candidate = base;
  for (int suffixes = 0;; ++suffixes) {
    std::string upper = candidate;
    ToUpperString(upper);
    bool used = false;
    for (int i = 0; i < m_curviStrings.Count() && !used; ++i)
      used = upper == stringAt(m_curviStrings, i)->GetKey();
    if (!used) return candidate;
    // The limit is reached after 21 candidates: base itself and base with 1 to 20 suffixes.
    if (suffixes == 20) eDumpModelAndStop("Cannot find a unique string key");
    candidate += "-1";
  }
}

std::string ArrayContainer_c::MakeMergedStringKey(const std::string& key1,
                                                  const std::string& key2) {
  // Drops the first MERGED_ from a copy of the key, so repeated merges do not stack the prefix:
  // MERGED_A_&_B joined with C gives MERGED_A_&_B_&_C.
  const auto unmerged = [](std::string key) {
    const std::size_t at = key.find("MERGED_");
    if (at != std::string::npos) key.erase(at, 7);
    return key;
  };
  return MakeUniqueStringKey("MERGED_" + unmerged(key1) + "_&_" + unmerged(key2));
}

// Returns 1 for a usable key. The caller's buffer is turned to upper case in place, even when the
// key is refused, and message is written only on refusal. The first rule broken supplies the text:
// "1 A" is reported for its digit, not for its space.
int ArrayContainer_c::CheckStringKey(char* key, CurviString_c* string, int show,
                                     std::string* message) {
  ToUpperChars(key);
  const char* error = nullptr;
  if (key[0] == '\0')
    error = "No string key has been entered.";
  else if ((key[0] >= '0' && key[0] <= '9') || key[0] == '+' || key[0] == '-' || key[0] == '.')
    error = "The first character in the string key cannot be numeric.";
  else if (std::strchr(key, ' ') != nullptr)
    error = "No spaces may be included in string keys.";
  else if (std::strpbrk(key, "=(*)") != nullptr)
    error =
        "String keys may not contain any of the following characters: '=' or '*' or '(' or "
        "')'.";
  for (int i = 0; error == nullptr && i < m_curviStrings.Count(); ++i) {
    CurviString_c* other = stringAt(m_curviStrings, i);
    // The string being edited is left out of the comparison, so confirming its unchanged key is
    // accepted.
    if (other != string && std::strcmp(other->GetKey(), key) == 0)
      error = "The string key entered has already been used.";
  }
  if (error == nullptr) return 1;
  if (show == 1) ShowUserMessage(error, "Error");
  if (message != nullptr) *message = error;
  return 0;
}

// ---- removal -------------------------------------------------------------------------------

void ArrayContainer_c::PurgeEmptyCurviStrings() {
  for (int i = m_curviStrings.Count() - 1; i >= 0; --i) {
    CurviString_c* s = stringAt(m_curviStrings, i);
    // A string without elements stays while it still has a leading or trailing element.
    if (s->Count() == 0 && s->m_leading == nullptr && s->m_trailing == nullptr)
      removeAt(m_curviStrings, i);
  }
}

// Takes over the string and destroys it, even when it is not in the array. The slot goes first, so
// the array does not hold the pointer during the destructor. Null is ignored.
void ArrayContainer_c::DeleteCurviString(AEMObject_c* string) {
  if (string == nullptr) return;
  for (int i = 0; i < m_curviStrings.Count(); ++i) {
    if (m_curviStrings[i] == string) {
      m_curviStrings.RemoveAt(i);
      break;
    }
  }
  delete string;
}

// Strings split off by a removal are appended and visited in the same loop.
void ArrayContainer_c::DeleteSelectedCurviElements() {
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    stringAt(m_curviStrings, i)->DeleteSelectedElements();
  // Emptied strings go only after the loop, because removing them inside it would disturb the
  // index.
  PurgeEmptyCurviStrings();
}

void ArrayContainer_c::DeleteSelectedCurviDataPoints() {
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    stringAt(m_curviStrings, i)->DeleteSelectedDataPoints();
  PurgeEmptyCurviStrings();
}

void ArrayContainer_c::DeleteSelectedCurviStrings() {
  // Elements go first and take their data points with them; the second call then removes selected
  // points on the elements that remain.
  DeleteSelectedCurviElements();
  DeleteSelectedCurviDataPoints();
}

// ---- drawing -------------------------------------------------------------------------------

// Every string on every layer; its data points only on the current layer.
void ArrayContainer_c::DrawCurviStrings() {
  for (int i = 0; i < m_curviStrings.Count(); ++i) stringAt(m_curviStrings, i)->DrawInStateColor();
}

void ArrayContainer_c::DrawSelectedCurviStrings() {
  for (int i = 0; i < m_curviStrings.Count(); ++i) stringAt(m_curviStrings, i)->DrawSelected();
}

// ---- queries near a point -------------------------------------------------------------------

// Selected points other than the one held first, then any other, then selected, then any.
int ArrayContainer_c::PickCurviDataPoint(CU_c*& point, const std::complex<double>& p,
                                         double tolerance) {
  // The argument is both input and output. The held point is saved because the loop overwrites it
  // with each string's candidate.
  CU_c* const previous = point;
  // Each string offers one candidate per pass. With unselected points A and B found in two strings
  // and A held, pass 1 rejects both and pass 2 skips A and takes B; the next call, holding B,
  // takes A. Repeated clicks thus move between overlapping points.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int i = 0; i < m_curviStrings.Count(); ++i) {
      point = stringAt(m_curviStrings, i)->FindDataPointNear(p, tolerance);
      if (point == nullptr) continue;
      const bool other = point != previous;
      const bool selected = point->IsSelected() != 0;
      if ((pass == 1 && selected && other) || (pass == 2 && other) || (pass == 3 && selected) ||
          pass == 4)
        return 1;
    }
  }
  return 0;
}

int ArrayContainer_c::PickCurviElement(CurviElement_c*& element, const std::complex<double>& p,
                                       double tolerance, int type, int layer, int show) {
  bool conflict = false;
  // The first round accepts only selected elements, so a selected one wins over an unselected one
  // of an earlier string.
  for (const bool selectedOnly : {true, false}) {
    for (int i = 0; i < m_curviStrings.Count(); ++i) {
      CurviString_c* s = stringAt(m_curviStrings, i);
      CurviElement_c* e = nullptr;
      if (s->FindElementNear(p, e, tolerance) == 0 || e == nullptr) continue;
      if (selectedOnly && e->IsSelected() == 0) continue;
      const int own = s->GetType(layer);
      // The type compared is the whole string's in the layer. A string without data points there
      // has type 0 and suits every tool. A string of another type does not end the search; it only
      // decides which message a final miss shows.
      if (own == type || own == 0) {
        element = e;
        return 1;
      }
      conflict = true;
    }
  }
  element = nullptr;
  if (show == 1)
    ShowUserMessage(conflict ? "The curvilinear element clicked on is not of the same type as "
                               "the current tool."
                             : "No curvilinear element was found.",
                    "Error");
  return 0;
}

int ArrayContainer_c::SnapToCurviNode(const std::complex<double>& p, std::complex<double>& out,
                                      double tolerance) {
  // The first string in store order with a node in reach wins, not the nearest node of all.
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    if (stringAt(m_curviStrings, i)->FindNodeNear(p, out, tolerance) != 0) return 1;
  return 0;
}

int ArrayContainer_c::ToggleCurviDataPointAt(const std::complex<double>& p, double tolerance) {
  // Stopping at the first hit keeps one click from toggling points of several overlapping strings.
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    if (stringAt(m_curviStrings, i)->ToggleDataPointAt(p, tolerance) != 0) return 1;
  return 0;
}

int ArrayContainer_c::ToggleCurviElementAt(const std::complex<double>& p, double tolerance) {
  for (int i = 0; i < m_curviStrings.Count(); ++i)
    if (stringAt(m_curviStrings, i)->ToggleElementAt(p, tolerance) != 0) return 1;
  return 0;
}

// ---- the core ------------------------------------------------------------------------------

// Each check picks the strings beyond its limit and unpicks the others; the first failing
// check ends the run.
int ArrayContainer_c::CheckCurviLimits(int show) {
  // Without model values the layer count is 0, so the checks that depend on typed layers add up to
  // nothing.
  const int layers = app().values != nullptr ? app().values->INumOfLayers() : 0;
  const auto typedLayers = [layers](CurviString_c* s) {
    int n = 0;
    for (int layer = 1; layer <= layers; ++layer) n += s->GetType(layer) != 0 ? 1 : 0;
    return n;
  };
  struct Check {
    int limit;
    // The counters capture nothing, which lets them convert to plain function pointers; the number
    // of typed layers is therefore passed in.
    int (*count)(CurviString_c*, int typed);  // what the string adds
    const char* message;
  };
  // A string of 3 elements with types in 2 layers adds 1 geometry, 4 geometry nodes, 2 element
  // strings and 2 * 4 = 8 element nodes.
  const Check checks[] = {
      {COREcugetmaxgeoms(), [](CurviString_c*, int) { return 1; },
       "The maximum number of string geometries has been reached."},
      {COREcugetmaxgeonodes(), [](CurviString_c* s, int) { return s->GetNumNodes(); },
       "The maximum number of string geometry nodes has been reached."},
      {COREcugetmaxstrings(), [](CurviString_c*, int typed) { return typed; },
       "The maximum number of curvilinear element strings has been reached."},
      {COREcugetmaxnodes(), [](CurviString_c* s, int typed) { return typed * s->GetNumNodes(); },
       "The maximum number of curvilinear element nodes has been reached."},
      {COREcugetmaxdatapts(), [](CurviString_c* s, int) { return s->CountDataPoints(); },
       "The maximum number of curvilinear data points has been reached."},
  };
  for (const Check& check : checks) {
    int total = 0;
    for (int i = 0; i < m_curviStrings.Count(); ++i) {
      CurviString_c* s = stringAt(m_curviStrings, i);
      const int adds = check.count(s, typedLayers(s));
      total += adds;
      // With a limit of 10 and strings adding 6, 3 and 4, the running totals are 6, 9 and 13, so
      // only the third is picked. The total is not reduced again, so later strings that add
      // something are picked too; those adding nothing never are.
      if (adds > 0 && total > check.limit)
        s->AddToPickList();
      else
        s->RemoveFromPickList();
    }
    // Returning at once preserves this check's picks, which PutCurviStrings reads; another check
    // would overwrite them.
    if (total > check.limit) {
      if (show == 1) ShowUserMessage(check.message, "Error");
      return 0;
    }
  }
  return 1;
}

// Picked strings (beyond a limit) stay out of the core.
void ArrayContainer_c::PutCurviStrings() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeCurvi)) return;
  // The modules are emptied first because the loop writes the whole store again, not just what
  // changed.
  COREsoreset();
  COREcureset();
  COREstrresetgui();
  for (int i = 0; i < m_curviStrings.Count(); ++i) {
    CurviString_c* s = stringAt(m_curviStrings, i);
    if (picked(m_pickList, s)) continue;
    s->PutGeometryToCore();
    s->PutToCore();
  }
  COREcusetchanged(0);
  COREstrsetchanged(0);
  // Clearing the flag makes the next call return at once until the curvilinear data is marked
  // changed again.
  app().values->ClearChanged(kChangeCurvi);
}

void ArrayContainer_c::GetCurviStringsFromCore() {
  if (CORElfcuchanged() == 0 && CORElfstrchanged() == 0) return;
  // The store is rebuilt from nothing, so pointers to the old strings and their elements or data
  // points are invalid after this.
  for (int i = m_curviStrings.Count() - 1; i >= 0; --i) removeAt(m_curviStrings, i);
  int n = 0;
  COREstrgetnstrgui(n);
  // Core numbers start at 1. Appending in order to the emptied array puts geometry s at index s -
  // 1, which the loop below relies on.
  for (int s = 1; s <= n; ++s) AllocateCurviString()->ReadGeometryFromCore(s);
  int m = 0;
  COREcusendnumstr(m);
  for (int k = 1; k <= m; ++k) {
    // Several data strings can share one geometry, as when it has types in two layers. A number
    // outside the strings just read is skipped.
    const int s = COREcugetstrgeom(k);
    if (s >= 1 && s <= m_curviStrings.Count())
      stringAt(m_curviStrings, s - 1)->ReadDataFromCore(k, s);
  }
}

}  // namespace aem
