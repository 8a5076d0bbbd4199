/*
 * Holds a head, a point, a solved constant and a set flag for each layer in RFDATA and gives
 * access to them. Storing a point zeroes that layer's constant and advances the model counter. The
 * point, head and constant accessors ignore a layer outside 1..6 or answer 0, while the set-flag
 * pair stops the program.
 */
#include "core/aquifer/refpoint.h"

#include <cmath>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"

namespace core {

RfData RFDATA;

namespace {

bool valid(int layer) { return layer >= 1 && layer <= nRfMxL; }

// Stops the program for a layer number outside 1..6.
void checkLayer(int iLayer, std::string_view routine) {
  if (valid(iLayer)) return;
  FText<256> text(iLayer > nRfMxL ? "iLayer.gt.nRfMxL in " : "iLayer.lt.1 in ");
  text.put(text.lenTrim() + 1, routine);
  DUMPMODELANDSTOP(text.view());
}

}  // namespace

void PutRfPoint(int layer, double head, const cdouble& z, LOGICAL set) {
  if (!valid(layer)) return;
  RfData& r = RFDATA;
  r.RFHEAD[layer] = static_cast<float>(head);
  r.RFPOINT[layer] = cfloat(z);
  r.RFCONST[layer] = 0.0;
  r.RFSET[layer] = set;
  ADVANCEMODELCOUNTER();
  SOMARKNEW();
}

void GetRfPoint(int layer, double& head, cdouble& z, LOGICAL& set) {
  if (!valid(layer)) {
    head = 0.0;
    z = {};
    set = LFALSE;
    return;
  }
  head = static_cast<double>(RFDATA.RFHEAD[layer]);
  z = cdouble(RFDATA.RFPOINT[layer]);
  set = RFDATA.RFSET[layer];
}

double RfKeptConst(double c) {
  // 100000.003 comes back as 100000.0, since floats there are 1/128 apart; -200000.003 is returned
  // unchanged, because the size is tested without its sign.
  return std::fabs(c) < kRfWholeConst ? static_cast<double>(static_cast<float>(c)) : c;
}

void GetRfConst(cfloat& out, int layer, const cdouble& z) {
  cdouble c;
  GetRfConst(c, layer, z);
  out = cfloat(c);
}

void GetRfConst(cdouble& out, int layer, const cdouble&) {
  out = {valid(layer) ? RFDATA.RFCONST[layer] : 0.0, 0.0};
}

float GetRfHeadR4(int layer) { return valid(layer) ? RFDATA.RFHEAD[layer] : 0.0f; }
double GetRfHead(int layer) { return static_cast<double>(GetRfHeadR4(layer)); }
int GetRfNumEqs() { return AQGETNLAYERS(); }

LOGICAL LfRfSet(int iLayer) {
  checkLayer(iLayer, "LfRfSet");
  return RFDATA.RFSET[iLayer];
}

void PutRfSet(int iLayer, LOGICAL flag) {
  checkLayer(iLayer, "PutRfSet");
  RFDATA.RFSET[iLayer] = flag;
}

LOGICAL LfRfChanged() { return RFDATA.RFCHANGED; }
void PutRfChanged(LOGICAL flag) { RFDATA.RFCHANGED = flag; }

void ResetRf() {
  RFDATA = RfData{};
  // The fresh RfData carries RFCHANGED false, so the flag is raised after that assignment and not
  // before it.
  RFDATA.RFCHANGED = LTRUE;
  ADVANCEMODELCOUNTER();
}

}  // namespace core
