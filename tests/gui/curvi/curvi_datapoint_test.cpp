// String data points: the factory and its defaults, the project lines, the core's entry and
// read-back, drawing colours by state and the properties dialog.
#include <string>

#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/curvi_fixture.h"

using namespace aem;

namespace {

using P = std::complex<double>;

class CurviPoints : public CurviTest {};

TEST_F(CurviPoints, FactoryMakesEachTypeWithItsDefaults) {
  struct Case {
    int type;
    const char* display;
    const char* shortName;
  } cases[] = {{1, "Leaky CU", "leaky"},        {2, "imperm CU", "imperm"},
               {3, "crack CU", "crack Head"},   {4, "drain CU", "drain Head"},
               {5, "qdrain CU", "qdrain Head"}, {6, "Head CU", "Head"},
               {7, "given CU", "given"},        {8, "ldis CU", "ldis"},
               {9, "res CU", "res"},            {10, "mres CU", "mres"}};
  values_.PutILayer(2);
  for (const Case& c : cases) {
    CU_c* cu = CU_c::Create(c.type);
    ASSERT_NE(cu, nullptr) << c.type;
    EXPECT_EQ(cu->GetTypeId(), c.type);
    EXPECT_STREQ(cu->GetDisplayName(), c.display);
    EXPECT_STREQ(cu->GetShortName(), c.shortName);
    EXPECT_STREQ(cu->GetFamilyName(), "CU");
    EXPECT_EQ(cu->GetFamilyCode(), 6);
    EXPECT_EQ(cu->m_width, 1.0);
    EXPECT_EQ(cu->GetRelativePosition(), 0.5);
    EXPECT_EQ(cu->GetLayer(), values_.Layer());
    EXPECT_EQ(cu->IsModified(), 1);
    EXPECT_EQ(cu->GetElement(), nullptr);
    delete cu;
  }
  EXPECT_EQ(CU_c::Create(0), nullptr);
  EXPECT_EQ(CU_c::Create(11), nullptr);
  EXPECT_TRUE(messages().empty());
  // Single-precision defaults widened.
  auto* leaky = static_cast<CULeaky_c*>(CU_c::Create(1));
  EXPECT_EQ(leaky->m_porosity, 0.30000001192092896);
  EXPECT_EQ(leaky->m_resistance, 1000.0);
  delete leaky;
  CUDefaults.mresResistance2 = 2500.0f;
  auto* mres = static_cast<CUMRes_c*>(CU_c::Create(10));
  EXPECT_EQ(mres->m_resistance1, 1000.0);
  EXPECT_EQ(mres->m_resistance2, 2500.0);
  EXPECT_EQ(mres->m_separatingHead, 10.0);
  EXPECT_EQ(mres->m_head, 20.0);
  delete mres;
}

TEST_F(CurviPoints, ProjectLinesHoldTheValuesInTheOrderTheCoreReads) {
  const char* lines[] = {
      "",
      "    100 200 1000 1 0.3\n",        // leaky: resistance, width, porosity
      "    100 200 1\n",                 // impermeable: width
      "    100 200 100 1 0.3\n",         // crack: transmissivity, width, porosity
      "    100 200 1\n",                 // drain
      "    100 200 1\n",                 // qdrain: its discharge goes with the string
      "    100 200 20 1\n",              // head: head, width
      "    100 200 1 1\n",               // given: strength, width
      "    100 200 1 1\n",               // left discharge: discharge, width
      "    100 200 1000 20 1\n",         // resistance: resistance, head, width
      "    100 200 1000 2000 10 20 1\n"  // multi: r1, r2, separating head, head, width
  };
  for (int type = 1; type <= 10; ++type) {
    CU_c* cu = CU_c::Create(type);
    cu->m_position = {100, 200};
    EXPECT_EQ(written([&](std::FILE* f) { cu->Print(f); }), lines[type]) << type;
    delete cu;
  }
  // Digits are kept: a width of 1e-7 and a coordinate of 1234567.891 come back whole.
  CU_c* cu = CU_c::Create(2);
  cu->m_position = {1234567.891, -0.125};
  cu->m_width = 1e-7;
  EXPECT_EQ(written([&](std::FILE* f) { cu->Print(f); }), "    1234567.891 -0.125 1e-07\n");
  delete cu;
}

// One curvilinear string of the type on a straight STRING polyline from (0, 0) to (100, 0) with
// the points pushed; the core's values of point j.
class CurviPointsInCore : public CurviTest {
 protected:
  void push(int type, std::vector<CU_c*> points) {
    COREcureset();
    COREstrresetgui();
    const std::vector<int> key = codesOf("S");
    COREstraddstring(key.data(), 1, 1);
    P start(0, 0), end(100, 0), tip(50, 0);
    COREstraddsegment(0, start, end, tip);
    ASSERT_EQ(CORElfcusetstr(1, type, 1, 0.0), 1);
    ASSERT_EQ(CORElfcugenerateelem(2, 4.0), 1);
    ASSERT_EQ(CORElfcusetelement(1, 2, 4.0), 1);
    ASSERT_EQ(CORElfcusetstrengthflags(), 1);
    for (CU_c* cu : points) cu->PutToCore();
    if (type == 7) CORElfcusetgiven();
    else CORElfcugeneratecon();
  }
  struct Raw {
    P z;
    CUCoreValues v;
  };
  static Raw raw(int j) {
    Raw r;
    COREcusendbc(1, j, r.z, r.v.resistance1, r.v.resistance2, r.v.width, r.v.porosity,
                 r.v.transmissivity, r.v.discharge, r.v.head, r.v.separatingHead);
    return r;
  }
};

TEST_F(CurviPointsInCore, EachTypeSendsItsValuesAndReadsThemBack) {
  auto* leaky = static_cast<CULeaky_c*>(CU_c::Create(1));
  leaky->m_resistance = 250, leaky->m_porosity = 0.2;
  auto* crack = static_cast<CUCrack_c*>(CU_c::Create(3));
  crack->m_transmissivity = 55, crack->m_porosity = 0.15;
  auto* head = static_cast<CUHead_c*>(CU_c::Create(6));
  head->m_head = 12.5;
  auto* given = static_cast<CUGiven_c*>(CU_c::Create(7));
  given->m_strength = 0.75;
  auto* ldis = static_cast<CULDis_c*>(CU_c::Create(8));
  ldis->m_discharge = -2.5;
  auto* res = static_cast<CURes_c*>(CU_c::Create(9));
  res->m_resistance = 300, res->m_head = 7.5;
  auto* mres = static_cast<CUMRes_c*>(CU_c::Create(10));
  mres->m_resistance1 = 100, mres->m_resistance2 = 200, mres->m_separatingHead = 3,
  mres->m_head = 4;
  CU_c* all[] = {leaky, crack, head, given, ldis, res, mres};
  for (CU_c* cu : all) {
    cu->m_width = 2.5;
    cu->m_position = {30, 0};
    push(cu->GetTypeId(), {cu});
    EXPECT_EQ(cu->IsModified(), 0);
    CU_c* back = CU_c::Create(cu->GetTypeId());
    back->GetFromCore(1, 1);
    EXPECT_EQ(back->GetPosition(), P(30, 0)) << cu->GetTypeId();
    EXPECT_EQ(back->m_width, 2.5) << cu->GetTypeId();
    EXPECT_EQ(written([&](std::FILE* f) { back->Print(f); }),
              written([&](std::FILE* f) { cu->Print(f); }))
        << cu->GetTypeId();
    delete back;
    delete cu;
  }
}

TEST_F(CurviPointsInCore, QDrainSendsOnlyPositionAndWidthAndTheCorePlacesThePoint) {
  auto* q = static_cast<CUQDrain_c*>(CU_c::Create(5));
  q->m_totalDischarge = 99;
  q->m_width = 3;
  q->m_position = {40, 6};  // off the string: the core puts it on and writes it back
  push(5, {q});
  EXPECT_EQ(q->GetPosition(), P(40, 0));
  const Raw r = raw(1);
  EXPECT_EQ(r.v.width, 3.0);
  for (double other : {r.v.resistance1, r.v.resistance2, r.v.porosity, r.v.transmissivity,
                       r.v.discharge, r.v.head, r.v.separatingHead})
    EXPECT_EQ(other, 0.0);
  auto* back = static_cast<CUQDrain_c*>(CU_c::Create(5));
  back->m_totalDischarge = 1;
  back->GetFromCore(1, 1);
  EXPECT_EQ(back->m_totalDischarge, 1.0);
  delete back;
  delete q;
}

// ---- identity, position and pick list -------------------------------------------------------

TEST_F(CurviPoints, SettersMarkModifiedOnlyOnAChange) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  CU_c* cu = point(s->Element(0), 4, {50, 0});
  cu->m_modified = 0;
  cu->SetPosition({50, 0});
  EXPECT_EQ(cu->IsModified(), 0);
  values_.ClearChanged(6);
  cu->SetRelativePosition(0.5);
  EXPECT_EQ(cu->IsModified(), 0);
  EXPECT_FALSE(values_.IsChanged(6));
  cu->SetRelativePosition(0.6);
  EXPECT_EQ(cu->IsModified(), 1);
  EXPECT_TRUE(values_.IsChanged(6));
  cu->m_modified = 0;
  cu->SetPosition({60, 0});
  EXPECT_EQ(cu->IsModified(), 1);
  EXPECT_EQ(cu->IsNear({62, 0}, 2.0), 1);
  EXPECT_EQ(cu->IsNear({62.5, 0}, 2.0), 0);
  EXPECT_EQ(cu->IsVisible(1, 0), 1);
  EXPECT_EQ(cu->IsVisible(2, 1), 0);
  EXPECT_EQ(cu->IsInsidePolygon(nullptr), 0);
}

// ---- properties dialog ---------------------------------------------------------------------

using CurviPointDialog = CurviDialogTest;

TEST_F(CurviPointDialog, OkWithoutEditsKeepsSinglePrecisionValuesUnmodified) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  CU_c* cu = point(s->Element(0), 10, {50, 0});
  cu->m_modified = 0;
  cu->OpenPropertiesDialog();
  frame();
  EXPECT_TRUE(cu->IsPicked());
  EXPECT_TRUE(s->IsPicked()) << "the string with it";
  press("Multi-Resistance String Data", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(cu->IsModified(), 0);
  EXPECT_EQ(store_.PickList().Count(), 0);
  // A width that is no float comes back widened from the single-precision edit.
  cu->m_width = 0.1;
  cu->OpenPropertiesDialog();
  press("Multi-Resistance String Data", "OK");
  EXPECT_EQ(cu->m_width, 0.10000000149011612);
  EXPECT_EQ(cu->IsModified(), 1);
}

// Cancel leaves the point as it was before the dialog (a position typed there is dropped); a
// point added for the dialog goes again, off its element.
TEST_F(CurviPointDialog, CancelKeepsThePointAndTakesANewOneAway) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  auto* cu = static_cast<CUHead_c*>(point(s->Element(0), kTypeHeadCU, {50, 0}));
  cu->m_head = 12.0;
  cu->m_modified = 0;
  cu->OpenPropertiesDialog();
  frame();
  cu->m_position = {70, 5};  // as the coordinates' fields take a typed position
  press("Head-Specified String Data", "Cancel");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(cu->GetPosition(), P(50, 0));
  EXPECT_EQ(cu->m_head, 12.0);
  EXPECT_EQ(cu->IsModified(), 0);
  EXPECT_EQ(store_.PickList().Count(), 0);
  ASSERT_EQ(s->Element(0)->DataPointCount(), 1) << "an existing point stays";

  DialogManager::SetupNewElementDialog(cu);
  press("Head-Specified String Data", "Cancel");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(s->Element(0)->DataPointCount(), 0) << "the new point went";
}

TEST_F(CurviPointDialog, QDrainDischargeReachesTheStringOfTheLayer) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  auto* a = static_cast<CUQDrain_c*>(point(s->Element(0), 5, {50, 0}));
  auto* b = static_cast<CUQDrain_c*>(point(s->Element(1), 5, {150, 0}));
  // The string lost its value: OK marks the point although its own value did not change.
  s->m_totalDischarge[1] = 3.0;
  a->m_modified = 0;
  a->OpenPropertiesDialog();
  press("Discharge (Q) Drain String Data", "OK");
  EXPECT_EQ(a->IsModified(), 1);
  EXPECT_EQ(s->GetTotalDischarge(1), 10.0);
  EXPECT_EQ(b->m_totalDischarge, 10.0);
}

}  // namespace
