// The store's codes against the core's names for them: a code renumbered on one side of the
// bridge does not compile.
#include "gui/store/ElementCodes.h"

#include "core/arel/aquitard.h"
#include "core/curel/cudata.h"
#include "core/elements/wells.h"
#include "core/varel/mlstore.h"

namespace aem {

// The curvilinear string types.
static_assert(kTypeLeakyCU == core::CUTYPE_LEAKY && kTypeImpermCU == core::CUTYPE_IMPERM &&
              kTypeCrackCU == core::CUTYPE_CRACK && kTypeDrainCU == core::CUTYPE_DRAIN &&
              kTypeQDrainCU == core::CUTYPE_QDRAIN && kTypeHeadCU == core::CUTYPE_HEAD &&
              kTypeGivenCU == core::CUTYPE_GIVEN && kTypeLDisCU == core::CUTYPE_LDIS &&
              kTypeResCU == core::CUTYPE_RES && kTypeMResCU == core::CUTYPE_MRES &&
              core::CUMAXTYPE == kTypeMResCU);

// The well kinds.
static_assert(kWellGiven == core::WLKIND_GIVEN && kWellHead == core::WLKIND_HEAD &&
              kWellMulti == core::WLKIND_MULTI);

// The aquitard point kinds.
static_assert(kAquitardResistance == core::ATK_RRES && kAquitardLeaky == core::ATK_LRES &&
              kAquitardMultiResistance == core::ATK_MRES && kAquitardHead == core::ATK_FHEA &&
              kAquitardMultiHead == core::ATK_MFHE);

// The variable-strength area element kinds the core takes as they are (the constant given kind
// goes in as kVarelGiven; the phreatic kind is the store's own 0).
static_assert(kVarelGiven == core::MLK_GIVEN && kVarelResistance == core::MLK_RES &&
              kVarelMResistance == core::MLK_MRES && kVarelLeaky == core::MLK_LEAKY);

}  // namespace aem
