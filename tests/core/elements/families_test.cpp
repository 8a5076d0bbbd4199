// The walks' family check (core/elements/families.h) holds every order to the families that
// have the walk's member, both ways: a family left out, named twice or lacking the member is
// refused, so such an order does not compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/families.h"

using namespace core;

namespace {

// One walk over the families: its order, copied so that the test can alter it, and the predicate
// telling whether a family has the member that walk calls.
struct Walk {
  const char* name;
  std::vector<const Family*> order;
  bool (*has)(const Family&);
};

template <class Order>
std::vector<const Family*> listOf(const Order& order) {
  return {std::begin(order), std::end(order)};
}

// Walks split into an R4 and an R8 part are joined first, since a family must appear once over
// both. kSolveOrder is listed twice because the same order serves neq and row.
std::vector<Walk> walks() {
  return {
      {"potential, given", listOf(kOmegaGivenOrder), hasMember<&Family::omegaGiven>},
      {"potential, dependent", listOf(kOmegaDepOrder), hasMember<&Family::omegaDep>},
      {"potential, boxes", listOf(kBoxOmegaOrder), hasMember<&Family::omegaBox>},
      {"discharge, given", listOf(joined<kDischGivenR4, kDischGivenR8>()),
       hasMember<&Family::dischGiven>},
      {"discharge, dependent", listOf(kDischDepOrder), hasMember<&Family::dischDep>},
      {"discharge, boxes", listOf(kBoxDischOrder), hasMember<&Family::dischBox>},
      {"leakage, given", listOf(joined<kLeakGivenR4, kLeakGivenR8>()),
       hasMember<&Family::leakGiven>},
      {"leakage, dependent", listOf(kLeakDepOrder), hasMember<&Family::leakDep>},
      {"solve, NEQ", listOf(kSolveOrder), hasMember<&Family::neq>},
      {"solve, ROW", listOf(kSolveOrder), hasMember<&Family::row>},
      {"convergence checks", listOf(kCheckOrder), hasMember<&Family::iterchk>},
      {"solution file", listOf(kSolutionFileOrder), hasMember<&Family::iosol>},
      {"layout file", listOf(kLayoutFileOrder), hasMember<&Family::iolay>},
      {"reset", listOf(familiesOf<kResetSteps>()), hasMember<&Family::reset>},
      {"layout drawing", listOf(familiesOf<kLayoutSteps>()), hasMember<&Family::layout>},
  };
}

// Passes a run-time vector to the check that the orders meet at compile time, so broken orders can
// be tried without stopping the build.
bool walksExactly(const std::vector<const Family*>& order, bool (*has)(const Family&)) {
  return core::walksExactly(FamilyList(order.data(), order.size()), has);
}

}  // namespace

TEST(Families, EveryWalkRefusesAFamilyLeftOutNamedTwiceOrWithoutTheMember) {
  // Has only layout and reset. In the walks for those two members it is refused purely for not
  // being in kFamilies.
  const Family foreign{.prefix = "XX", .layout = [](int) {}, .reset = [] {}};
  for (const Walk& w : walks()) {
    SCOPED_TRACE(w.name);
    // The untouched order must pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(walksExactly(w.order, w.has));
    for (std::size_t i = 0; i < w.order.size(); ++i) {
      const std::string family = w.order[i]->prefix;
      // Each variant starts from a fresh copy, so it contains a single fault.
      std::vector<const Family*> without = w.order;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
      EXPECT_FALSE(walksExactly(without, w.has)) << family << " left out";
      std::vector<const Family*> twice = w.order;
      twice.push_back(w.order[i]);
      EXPECT_FALSE(walksExactly(twice, w.has)) << family << " named twice";
    }
    for (const Family* f : kFamilies) {
      // Families with the member are already in the order; adding one would test duplication
      // again.
      if (w.has(*f)) continue;
      std::vector<const Family*> lacking = w.order;
      lacking.push_back(f);
      EXPECT_FALSE(walksExactly(lacking, w.has)) << f->prefix << " has no such member";
    }
    // A table outside the list of all families, even with the member.
    std::vector<const Family*> outside = w.order;
    outside.push_back(&foreign);
    EXPECT_FALSE(walksExactly(outside, w.has)) << "a family outside the list";
  }
}
