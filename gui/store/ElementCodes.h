// The codes of the model store, in one table: one row per element class with its type id, the
// kind code the core's tables take for it, its family's change code (which families the exchange
// with the core, ToORVIK, CoreChanged and FromORVIK, sends) and its display name. The numbers are
// the core's and the project files' own: never renumber them. ElementCodes.cpp ties each code the
// core also names to the core's name. Code decides a kind by its type id, never by its name.
#pragma once

#include <array>
#include <string_view>

namespace aem {

// Type ids (AEMObject_c::GetTypeId). 1 to 10 are the curvilinear boundary-condition types, the
// core's string types as well (CU_c::Create, the string's push and read-back).
enum TypeId : int {
  kTypeLeakyCU = 1,                // leaky wall
  kTypeImpermCU = 2,               // impermeable wall
  kTypeCrackCU = 3,                // crack with a head
  kTypeDrainCU = 4,                // drain with a head
  kTypeQDrainCU = 5,               // drain with a given total discharge
  kTypeHeadCU = 6,                 // given head
  kTypeGivenCU = 7,                // given strength
  kTypeLDisCU = 8,                 // left-side normal discharge
  kTypeResCU = 9,                  // resistance line
  kTypeMResCU = 10,                // multi-resistance line
  kTypeGivenWell = 11,             // well of given discharge
  kTypeHeadWell = 12,              // well of given head
  kTypeResistanceVA = 13,          // resistance area element
  kTypeLeakyVA = 14,               // leaky area element
  kTypeGivenVA = 15,               // area element of given strength
  kTypeGivenConstVA = 16,          // area element of one constant given strength
  kTypeMResistanceVA = 17,         // multi-resistance area element
  kTypePhreaticVA = 18,            // phreatic storage area element
  kTypeResistanceAT = 19,          // aquitard resistance point
  kTypeLeakyAT = 20,               // leaky aquitard point
  kTypeHeadAT = 21,                // aquitard head point
  kTypeMultiResistanceAT = 22,     // aquitard multi-resistance point
  kTypeMultiHeadAT = 23,           // aquitard multi-head point
  kTypeDoublet = 24,               // doublet
  kTypeReferencePoint = 25,        // reference point
  kTypeGlobalAquifer = 26,         // the global aquifer's layer
  kTypeAquiferInhomogeneity = 27,  // aquifer inhomogeneity
  kTypeCurviString = 28,           // curvilinear string
  kTypeCurviElement = 29,          // curvilinear element
  kTypeMultiWell = 30,             // multi-aquifer well
  kTypeDensity = 31,               // density point
  kTypeWarel = 32,                 // well-area element
  kTypePolygon = 33,               // polygon
  kTypeTheissWell = 38,            // transient (Theis) well
};

// The kind codes of the core's wells (WLADDWELL; the core's WLKIND_*).
enum WellKind : int {
  kWellGiven = 1,  // given discharge
  kWellHead = 2,   // given head
  kWellMulti = 5,  // multi-aquifer well
};

// The kind codes of the core's variable-strength area elements (ML_c::GetCoreKind; the
// contour's and the element's kind of MLADDCONTOUR and MLADDELEMENT).
enum VarelKind : int {
  kVarelGivenConst = -1,  // given, one constant strength (read back as kVarelGiven)
  kVarelPhreatic = 0,     // phreatic storage
  kVarelGiven = 1,        // given strength
  kVarelResistance = 2,   // resistance
  kVarelMResistance = 3,  // multi-resistance
  kVarelLeaky = 4,        // leaky
};

// The kind codes of the core's aquitard points (AT_c::GetCoreKind, ATPUT and ATGETPOINT).
enum AquitardKind : int {
  kAquitardResistance = 1,       // resistance
  kAquitardLeaky = 2,            // leaky bed
  kAquitardMultiResistance = 3,  // resistance table
  kAquitardHead = 4,             // head
  kAquitardMultiHead = 5,        // head table
};

// The boundary of its layer an aquitard point or area element lies on, as the core's tables
// number it (IBOUND of ATPUT, MLADDELEMENT, MLADDCONTOUR, ARPUT). The leaky kinds lie on a bed,
// which the core takes instead; they go in as kCoreBottom.
enum CoreBoundary : int {
  kCoreTop = 1,
  kCoreBottom = 2,
};

// The kinds of an aquifer data point (AQADDDATA, AQGETDATA; the core's AQKIND_*).
enum AquiferKind : int {
  kAquiferConductivity = 1,  // hydraulic conductivity
  kAquiferThickness = 2,     // thickness
  kAquiferBase = 3,          // base elevation
  kAquiferPorosity = 4,      // porosity
};

// The change codes of the model values, one per family (AEMObject_c::GetFamilyCode,
// Values_c::SetChanged): which families the next push sends to the core. 0, 1 and 11 unused.
enum ChangeCode : int {
  kChangePolygon = 2,     // polygons (also marks every family placed on them)
  kChangeWell = 3,        // wells (also the well-area elements)
  kChangeVarel = 4,       // variable-strength area elements
  kChangeAquitard = 5,    // aquitard points (also the area elements and well-area elements)
  kChangeCurvi = 6,       // curvilinear strings
  kChangeDoublet = 7,     // doublets
  kChangeAquifer = 8,     // aquifer layers and inhomogeneities (also the doublets)
  kChangeDensity = 9,     // density points
  kChangeWarel = 10,      // well-area elements
  kChangeReference = 12,  // reference points
  kChangeCodes = 13,      // one past the highest code
};

// Where an element sits (AEMObject_c::FamilyConstant).
enum BoundaryClass : int {
  kOnLayer = 0,     // a layer, or no boundary
  kOnBed = 1,       // a separating bed (the leaky kinds)
  kOnBoundary = 2,  // the top or bottom boundary of a layer
};

// One element class: its type id (TypeId), the kind code the core's tables take for it (WellKind,
// VarelKind, AquitardKind, the curvilinear string type; 0 where the core takes none), its family's
// change code (ChangeCode) and its display name (the model store's key for the kind).
struct ElementClass {
  int type;
  int coreKind;
  int change;
  const char* name;
};

// Every element class, in the order of the type ids.
inline constexpr ElementClass kElementClasses[] = {
    {kTypeLeakyCU, kTypeLeakyCU, kChangeCurvi, "Leaky CU"},
    {kTypeImpermCU, kTypeImpermCU, kChangeCurvi, "imperm CU"},
    {kTypeCrackCU, kTypeCrackCU, kChangeCurvi, "crack CU"},
    {kTypeDrainCU, kTypeDrainCU, kChangeCurvi, "drain CU"},
    {kTypeQDrainCU, kTypeQDrainCU, kChangeCurvi, "qdrain CU"},
    {kTypeHeadCU, kTypeHeadCU, kChangeCurvi, "Head CU"},
    {kTypeGivenCU, kTypeGivenCU, kChangeCurvi, "given CU"},
    {kTypeLDisCU, kTypeLDisCU, kChangeCurvi, "ldis CU"},
    {kTypeResCU, kTypeResCU, kChangeCurvi, "res CU"},
    {kTypeMResCU, kTypeMResCU, kChangeCurvi, "mres CU"},
    {kTypeGivenWell, kWellGiven, kChangeWell, "Given Well"},
    {kTypeHeadWell, kWellHead, kChangeWell, "Head Well"},
    {kTypeResistanceVA, kVarelResistance, kChangeVarel, "Resistance VA"},
    {kTypeLeakyVA, kVarelLeaky, kChangeVarel, "Leaky VA"},
    {kTypeGivenVA, kVarelGiven, kChangeVarel, "Given VA"},
    {kTypeGivenConstVA, kVarelGivenConst, kChangeVarel, "Given Const VA"},
    {kTypeMResistanceVA, kVarelMResistance, kChangeVarel, "M-Resistance VA"},
    {kTypePhreaticVA, kVarelPhreatic, kChangeVarel, "Phreatic VA"},
    {kTypeResistanceAT, kAquitardResistance, kChangeAquitard, "Resistance AT"},
    {kTypeLeakyAT, kAquitardLeaky, kChangeAquitard, "Leaky AT"},
    {kTypeHeadAT, kAquitardHead, kChangeAquitard, "Head AT"},
    {kTypeMultiResistanceAT, kAquitardMultiResistance, kChangeAquitard, "Multi-Resistance AT"},
    {kTypeMultiHeadAT, kAquitardMultiHead, kChangeAquitard, "Multi-Head AT"},
    {kTypeDoublet, 0, kChangeDoublet, "doublet"},
    {kTypeReferencePoint, 0, kChangeReference, "Reference Point"},
    {kTypeGlobalAquifer, 0, kChangeAquifer, "Global AQ"},
    {kTypeAquiferInhomogeneity, 0, kChangeAquifer, "AQ Inhomogeneity"},
    {kTypeCurviString, 0, kChangeCurvi, "string"},
    {kTypeCurviElement, 0, kChangeCurvi, "curel"},
    {kTypeMultiWell, kWellMulti, kChangeWell, "Multi Aquifer Well"},
    {kTypeDensity, 0, kChangeDensity, "Density"},
    {kTypeWarel, 0, kChangeWarel, "Well Area-Element"},
    {kTypePolygon, 0, kChangePolygon, "polygon"},
    {kTypeTheissWell, 0, kChangeWell, "Theiss Well"},  // the core's own entry, WLADDTRANS
};

namespace detail {
inline constexpr int kLastTypeId = kTypeTheissWell;
// The row of each type id, -1 where none.
constexpr std::array<int, kLastTypeId + 1> elementClassRows() {
  std::array<int, kLastTypeId + 1> rows{};
  for (int& row : rows) row = -1;
  for (int i = 0; i < static_cast<int>(std::size(kElementClasses)); ++i)
    rows[kElementClasses[i].type] = i;
  return rows;
}
inline constexpr std::array<int, kLastTypeId + 1> kElementClassRows = elementClassRows();
}  // namespace detail

// The class of a type id; null for a number no class has.
constexpr const ElementClass* FindElementClass(int type) {
  if (type < 0 || type > detail::kLastTypeId) return nullptr;
  const int row = detail::kElementClassRows[type];
  return row < 0 ? nullptr : &kElementClasses[row];
}

// The class of a display name (exact case); null for a name no class has.
constexpr const ElementClass* FindElementClassNamed(std::string_view name) {
  for (const ElementClass& c : kElementClasses)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace aem
