// The codes of the model store, in one table: each element class's type id, the kind codes the
// core's tables take, and the change codes of the model values that the exchange with the core
// (ToORVIK, CoreChanged, FromORVIK) reads. The numbers are the core's and the project files'
// own: never renumber them. ElementCodes.cpp ties each code the core also names to the core's name.
#pragma once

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
  kVarelGivenConst = -1,  // given, one constant strength (the core takes it as kVarelGiven)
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

}  // namespace aem
