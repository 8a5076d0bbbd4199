// The store's codes against the core's names for them: a code renumbered on one side of the
// bridge does not compile.
#include "gui/store/ElementCodes.h"

#include <string_view>
#include <type_traits>

#include "core/aquifer/aqdata.h"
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

// The aquifer data point kinds.
static_assert(kAquiferConductivity == core::AQKIND_COND &&
              kAquiferThickness == core::AQKIND_THICK && kAquiferBase == core::AQKIND_BASE &&
              kAquiferPorosity == core::AQKIND_PORO && core::AQNKINDS == kAquiferPorosity);

// The well kinds.
static_assert(kWellGiven == core::WLKIND_GIVEN && kWellHead == core::WLKIND_HEAD &&
              kWellMulti == core::WLKIND_MULTI);

// The aquitard point kinds.
static_assert(kAquitardResistance == core::ATK_RRES && kAquitardLeaky == core::ATK_LRES &&
              kAquitardMultiResistance == core::ATK_MRES && kAquitardHead == core::ATK_FHEA &&
              kAquitardMultiHead == core::ATK_MFHE);

// The boundaries: the core keeps a list of aquitard points and of area elements of each kind per
// layer and boundary, 1 top and 2 bottom (index 0 unused).
static_assert(std::extent_v<decltype(core::AtData::ATPTRR), 1> == kCoreBottom + 1 &&
              std::extent_v<decltype(core::MlData::PTRR), 1> == kCoreBottom + 1 && kCoreTop == 1);

// The variable-strength area element kinds the core takes as they are (the phreatic kind is the
// store's own 0).
static_assert(kVarelGiven == core::MLK_GIVEN && kVarelResistance == core::MLK_RES &&
              kVarelMResistance == core::MLK_MRES && kVarelLeaky == core::MLK_LEAKY &&
              kVarelGivenConst == core::MLK_CONSTANT);

// The class table: in the order of the type ids, one row per id and per name, and each row's
// kind code the core's name for its class.
constexpr bool classTableIsOrdered() {
  const auto& rows = kElementClasses;
  for (std::size_t i = 1; i < std::size(rows); ++i)
    if (rows[i - 1].type >= rows[i].type) return false;
  for (std::size_t i = 0; i < std::size(rows); ++i)
    for (std::size_t j = i + 1; j < std::size(rows); ++j)
      if (std::string_view(rows[i].name) == rows[j].name) return false;
  return true;
}
static_assert(classTableIsOrdered());

constexpr int coreKindOf(int type) { return FindElementClass(type)->coreKind; }
static_assert(coreKindOf(kTypeLeakyCU) == core::CUTYPE_LEAKY &&
              coreKindOf(kTypeMResCU) == core::CUTYPE_MRES);
static_assert(coreKindOf(kTypeGivenWell) == core::WLKIND_GIVEN &&
              coreKindOf(kTypeHeadWell) == core::WLKIND_HEAD &&
              coreKindOf(kTypeMultiWell) == core::WLKIND_MULTI);
static_assert(coreKindOf(kTypeResistanceAT) == core::ATK_RRES &&
              coreKindOf(kTypeLeakyAT) == core::ATK_LRES &&
              coreKindOf(kTypeMultiResistanceAT) == core::ATK_MRES &&
              coreKindOf(kTypeHeadAT) == core::ATK_FHEA &&
              coreKindOf(kTypeMultiHeadAT) == core::ATK_MFHE);
static_assert(coreKindOf(kTypeResistanceVA) == core::MLK_RES &&
              coreKindOf(kTypeLeakyVA) == core::MLK_LEAKY &&
              coreKindOf(kTypeGivenVA) == core::MLK_GIVEN &&
              coreKindOf(kTypeMResistanceVA) == core::MLK_MRES);

}  // namespace aem
