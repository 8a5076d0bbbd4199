#include "core/elements/lsinput.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/elements/keywords.h"
#include "core/elements/linesinks.h"
#include "core/elements/module_state.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/numerics/precision.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::lsinput;

namespace {

using namespace keywords::lsinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN LINESINK+++";
const MenuSpec kMenu{"linesink#", kMissing, kIllegal, kTable};

// Per kind (1..4): values of an entry, entry title and parameter line.
constexpr int kValueCount[4] = {1, 1, 3, 5};
constexpr std::string_view kTitles[4] = {"LINE-SINK GIVEN///", "LINE-SINK HEAD ///",
                                         "LS RESISTANCE ///", "LS MULTI-RESIST. ///"};
constexpr std::string_view kParameterLines[4] = {
    "(X1,Y1, X2,Y2, EXTRACTION RATE)[[LABEL]]<COMMAND>", "(X1,Y1, X2,Y2, HEAD)[[LABEL]]<COMMAND>",
    "(X1,Y1, X2,Y2, RESISTANCE,HEAD,WIDTH)[[LABEL]]<COMMAND>",
    "(X1,Y1, X2,Y2, RES1,RES2,SEP HEAD,HEAD,WIDTH)[[LABEL]]<COMMAND>"};

}  // namespace

namespace detail::lsinput {
constinit LsInput g_in;
}  // namespace detail::lsinput

namespace {

std::string head(int layer) { return "\\\\\\  Module=LINE-SINK; Layer=" + fmtI(layer, 4); }

void menuBanner(int layer) {
  writeLines(2, {head(layer) + "        Level=1    Routine=INPUT        ///",
                 "<GIVEN><HEAD><RESISTANCE><MRESISTANCE><FCHANGE>(EL.NR.)",
                 "<LAYER>(NR)<HELP><RESET><RETURN><SBFAR>(R)"});
}

void entryPrompt(int kind, int layer) {
  writeLines(2, {head(layer) + "        Level=1  Routine=" + std::string(kTitles[kind - 1]),
                 kParameterLines[kind - 1]});
}

// Reads and splits the next line; first character of token 1 in c. True when the line is a
// command (it waits to be matched), false when it is to be read as data.
bool readEntryLine(char& c) {
  IOLINES(1, 0);
  TOKENIZE();
  c = ' ';
  TOKENCHAR(c, 1);
  return isTrue(LFLETTER(c));
}

// Data entry of a kind. True when it ended with a command line.
bool entryLoop(int kind) {
  for (;;) {
    entryPrompt(kind, g_in.layer);
    char c;
    const bool command = readEntryLine(c);
    if (illegal()) return false;
    if (command) return true;
    LSADD(g_in.layer, kind);
  }
}

// FCHA n: new end points and head of the n-th head line-sink of the module layer.
bool changeHead() {
  std::int32_t nr = 0;
  GETINT(nr, 2);
  if (illegal()) return false;
  LsData& d = LSDATA;
  const int layer = g_in.layer;
  if (layer < 1 || layer > MAXLSLAYERS || nr < 1 || nr > d.LSNHEAD[layer]) {
    writeLines(3, {"+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"});
    return false;
  }
  const int m = d.LSHEADLIST[layer][nr];
  entryPrompt(LSKIND_HEAD, layer);
  char c;
  if (readEntryLine(c)) return true;
  float z1[2], z2[2];
  GETREAL2(z1, 1);
  GETREAL2(z2, 3);
  const float h = TOKENREAL(5);
  refuseBeyond(h, kMaxLevel);
  if (paramFlagsSet()) return false;
  const cfloat a(z1[0], z1[1]), b(z2[0], z2[1]);
  if (lsRefuseShort(a, b)) return false;
  d.LSZ1[m] = a;
  d.LSZ2[m] = b;
  d.LSZC[m] = (a + b) * 0.5f;
  d.LSLENGTH[m] = static_cast<float>(std::abs(cdouble(b) - cdouble(a)));
  d.LSHEAD[m] = h;
  SOMARKNEW();
  ADVANCEMODELCOUNTER();
  SOCHANGED();
  return false;
}

// One line of the project-file block.
void saveLine(const std::string& text) {
  FText<256> buffer(text);
  WRITEGUISAVELINE(buffer.view(), 256);
}

// Eight digits after the point: a float comes back as it was.
std::string reals(float a) { return " " + fmtE(a, 16, 8); }
std::string reals(float a, float b) { return " " + fmtE(a, 16, 8) + fmtE(b, 16, 8); }

}  // namespace

void LSADD(int layer, int kind) {
  g_in.found = LFALSE;
  if (isTrue(PARSERSTATE.LENDLINE)) return;
  if (LSDATA.NLS >= MAXLS) {
    lsCapacityMessage();
    return;
  }
  if (kind < LSKIND_GIVEN || kind > LSKIND_MRES) return;
  float z1[2] = {0.0f, 0.0f}, z2[2] = {0.0f, 0.0f};
  float* v = g_in.values;
  for (int i = 0; i < 5; ++i) v[i] = 0.0f;
  const int nv = kValueCount[kind - 1];
  if (NTOKENS() >= 3) {
    GETREAL2(z1, 1);
    GETREAL2(z2, 3);
    for (int i = 0; i < nv; ++i) v[i] = TOKENREAL(5 + i);
    g_in.labelToken = 5 + nv;
  } else {
    // Point 1 here, then one line each for point 2 and the values, two values a line.
    GETREAL2(z1, 1);
    auto next = [] {
      if (paramFlagsSet()) return false;
      IOLINES(1, 0);
      TOKENIZE();
      return true;
    };
    if (next()) GETREAL2(z2, 1);
    for (int i = 0; i < nv; i += 2) {
      if (!next()) break;
      v[i] = TOKENREAL(1);
      if (i + 1 < nv) v[i + 1] = TOKENREAL(2);
    }
    g_in.labelToken = 2;
  }
  // A value beyond its bound would overflow the sums; a bed of no width would divide the
  // resistance condition by zero.
  if (!paramFlagsSet()) lsValuesBeyond(kind, v);
  if (paramFlagsSet()) {
    writeLines(3, {kMissing});
    clearParamFlags();
    return;
  }
  const cfloat a(z1[0], z1[1]), b(z2[0], z2[1]);
  if (lsRefuseShort(a, b)) return;
  if (tokenPresent(g_in.labelToken)) GETLABEL(g_in.found, g_in.label, g_in.packed);
  // A solution of the model without the element is not the model's.
  if (lsStore(layer, kind, a, b, v, g_in.label, isTrue(g_in.found)) > 0) SOCHANGED();
}

void LINESINK() {
  clearParamFlags();
  g_in.layer = GETCURLAYER();
  bool pending = false;  // the current line waits to be matched
  for (;;) {
    const int command = menuNext(kMenu, pending, [] { menuBanner(g_in.layer); });
    switch (command) {
      case GIVE:
        pending = entryLoop(LSKIND_GIVEN);
        break;
      case HEAD:
        pending = entryLoop(LSKIND_HEAD);
        break;
      case RESI:
        pending = entryLoop(LSKIND_RES);
        break;
      case MRES:
        pending = entryLoop(LSKIND_MRES);
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_LINESINK);
        SHOWTEXTFILE(1);
        break;
      case FCHA:
        pending = changeHead();
        break;
      case COMM:
        break;
      case RETU:
        return;
      case RESE:
        if (isTrue(LFSURE())) LSRESET();
        break;
      case LAYE: g_in.layer = moduleLayerCommand(g_in.layer); break;
      case SBFA: {
        float factor = 0.0f;
        GETREAL(factor, 2);
        if (!paramFlagsSet()) LSDATA.LSSBFAR = factor * 0.5f;
        break;
      }
      default:
        break;
    }
  }
}

namespace {
bool viewHolds();
std::unique_ptr<LsData> typedTable();
}  // namespace

void LSWRITE() {
  // The line-sinks as typed, not the pieces a solve cut them into.
  const std::unique_ptr<LsData> typed = viewHolds() ? typedTable() : nullptr;
  const LsData& d = typed ? *typed : LSDATA;
  if (d.NLS <= 0) return;
  saveLine("linesink");
  const LsList* lists[4] = {&d.LSGIVLIST, &d.LSHEADLIST, &d.LSRESLIST, &d.LSMRESLIST};
  const LsCount* counts[4] = {&d.LSNGIV, &d.LSNHEAD, &d.LSNRES, &d.LSNMRES};
  const char* const names[4] = {"  given", "  head", "  resistance", "  mresistance"};
  for (int k = 0; k < 4; ++k) {
    for (int layer = 1; layer <= MAXLSLAYERS; ++layer) {
      const int count = (*counts[k])[layer];
      if (count <= 0) continue;
      saveLine("  layer" + fmtI(layer, 3));
      for (int i = 1; i <= count && i <= MAXLS; ++i) {
        const int n = (*lists[k])[layer][i];
        const std::string label = " " + projectLabel(d.LSLABEL[n]);
        saveLine(names[k]);
        saveLine(reals(d.LSZ1[n].real(), d.LSZ1[n].imag()));
        saveLine(reals(d.LSZ2[n].real(), d.LSZ2[n].imag()));
        switch (k + 1) {
          case LSKIND_GIVEN:
            saveLine(reals(d.LSSIGMA[n]) + label);
            break;
          case LSKIND_HEAD:
            saveLine(reals(d.LSHEAD[n]) + label);
            break;
          case LSKIND_RES:
            saveLine(reals(d.LSRES1[n], d.LSHEAD[n]));
            saveLine(reals(d.LSWIDTH[n]) + label);
            break;
          default:
            saveLine(reals(d.LSRES1[n], d.LSRES2[n]));
            saveLine(reals(d.LSSEPHEAD[n], d.LSHEAD[n]));
            saveLine(reals(d.LSWIDTH[n]) + label);
            break;
        }
      }
    }
  }
  saveLine("  return");
}

bool lsResolvedCuts(const cdouble& a, const cdouble& b, std::vector<double>& at) {
  const auto resolves = [](const cfloat& p, const cfloat& q) {
    const double length = std::abs(wide(q) - wide(p));
    const double place = std::max({std::fabs(p.real()), std::fabs(p.imag()), std::fabs(q.real()),
                                   std::fabs(q.imag())});
    return length >= kMinLsLength && length >= kLsResolution * place;
  };
  const cfloat end = narrow(b);
  cfloat from = narrow(a);
  std::vector<double> kept;
  for (const double t : at) {
    const cfloat z = narrow(a + t * (b - a));
    if (!resolves(from, z) || !resolves(z, end)) continue;
    kept.push_back(t);
    from = z;
  }
  const bool all = kept.size() == at.size();
  at = std::move(kept);
  return all;
}

namespace {
// What a slot holds as typed, its solved strength aside.
struct LsKey {
  cfloat z1, z2;
  float head, res1, res2, sephead, width;
  int layer;
  bool operator==(const LsKey&) const = default;
};

std::vector<LsKey> keysOf(const LsData& d) {
  std::vector<LsKey> k;
  for (int n = 1; n <= d.NLS && n <= MAXLS; ++n)
    k.push_back({d.LSZ1[n], d.LSZ2[n], d.LSHEAD[n], d.LSRES1[n], d.LSRES2[n], d.LSSEPHEAD[n],
                 d.LSWIDTH[n], d.LSLAYER[n]});
  return k;
}

// Slot n of the table, appended to another with its kind's list.
void appendSlot(LsData& to, const LsData& from, int n) {
  if (to.NLS >= MAXLS) return;
  const int m = ++to.NLS, L = from.LSLAYER[n];
  to.LSZ1[m] = from.LSZ1[n];
  to.LSZ2[m] = from.LSZ2[n];
  to.LSZC[m] = from.LSZC[n];
  to.LSSIGMA[m] = from.LSSIGMA[n];
  to.LSRES1[m] = from.LSRES1[n];
  to.LSRES2[m] = from.LSRES2[n];
  to.LSSEPHEAD[m] = from.LSSEPHEAD[n];
  to.LSHEAD[m] = from.LSHEAD[n];
  to.LSHLIN[m] = from.LSHLIN[n];
  to.LSWIDTH[m] = from.LSWIDTH[n];
  to.LSLABEL[m] = from.LSLABEL[n];
  to.LSLAYER[m] = L;
  to.LSLENGTH[m] = from.LSLENGTH[n];
  if (L < 1 || L > MAXLSLAYERS) return;
  const LsList* lists[4] = {&from.LSGIVLIST, &from.LSHEADLIST, &from.LSRESLIST, &from.LSMRESLIST};
  const LsCount* counts[4] = {&from.LSNGIV, &from.LSNHEAD, &from.LSNRES, &from.LSNMRES};
  LsList* toLists[4] = {&to.LSGIVLIST, &to.LSHEADLIST, &to.LSRESLIST, &to.LSMRESLIST};
  LsCount* toCounts[4] = {&to.LSNGIV, &to.LSNHEAD, &to.LSNRES, &to.LSNMRES};
  for (int k = 0; k < 4; ++k)
    for (int i = 1; i <= (*counts[k])[L] && i <= MAXLS; ++i)
      if ((*lists[k])[L][i] == n) {
        (*toLists[k])[L][++(*toCounts[k])[L]] = m;
        return;
      }
}

// The line-sinks as typed while the table holds the pieces a solve cut them into: the table
// before the cut, and what the table held after it (slots typed since follow). Written by
// LSCUTATSIDES and lsRestoreTyped; read by them and LSWRITE.
struct LsView {
  std::unique_ptr<LsData> typed;
  std::vector<LsKey> after;
};
LsView g_view;

bool viewHolds() {
  if (!g_view.typed) return false;
  std::vector<LsKey> now = keysOf(LSDATA);
  if (now.size() < g_view.after.size()) return false;
  now.resize(g_view.after.size());
  return now == g_view.after;
}

// The table as typed: the one before the cut and the slots typed since.
std::unique_ptr<LsData> typedTable() {
  auto t = std::make_unique<LsData>(*g_view.typed);
  for (int n = static_cast<int>(g_view.after.size()) + 1; n <= LSDATA.NLS && n <= MAXLS; ++n)
    appendSlot(*t, LSDATA, n);
  return t;
}

// The table and its view before the solve that cut last, until that solve has ended. Written
// by LSCUTATSIDES, read by lsRestoreTyped, emptied by lsDropTyped.
struct LsBefore {
  std::unique_ptr<LsData> table;
  LsView view;
};
std::unique_ptr<LsBefore> g_before;

// Cuts the head line-sinks of the table at the sides they cross; true when it cut one.
bool cutAtSides() {
  LsData& d = LSDATA;
  const int n0 = d.NLS;
  bool cut = false, full = false, short_ = false;
  for (int n = 1; n <= n0 && n <= MAXLS; ++n) {
    const int L = d.LSLAYER[n];
    bool head = false;
    for (int k = 1; k <= d.LSNHEAD[L] && k <= MAXLS && !head; ++k) head = d.LSHEADLIST[L][k] == n;
    if (!head) continue;
    const cdouble a = wide(d.LSZ1[n]), b = wide(d.LSZ2[n]);
    std::vector<double> at = aqSideCrossings(L, a, b, aqSnapShare(a, b));
    if (at.empty()) continue;
    short_ = !lsResolvedCuts(a, b, at) || short_;
    if (at.empty()) continue;
    if (d.NLS + static_cast<int>(at.size()) > MAXLS) {
      full = true;
      continue;
    }
    const float values[1] = {d.LSHEAD[n]};
    for (std::size_t k = 0; k < at.size(); ++k) {
      const double t1 = k + 1 < at.size() ? at[k + 1] : 1.0;
      lsStore(L, LSKIND_HEAD, narrow(a + at[k] * (b - a)), narrow(a + t1 * (b - a)), values,
              d.LSLABEL[n], true);
    }
    d.LSZ2[n] = narrow(a + at.front() * (b - a));
    d.LSLENGTH[n] = static_cast<float>(std::abs(wide(d.LSZ2[n]) - a));
    d.LSZC[n] = (d.LSZ1[n] + d.LSZ2[n]) * 0.5f;
    cut = true;
  }
  if (full || short_)
    writeLines(3, {"+++A HEAD LINE-SINK CROSSING A PROPERTY POLYGON'S SIDE IS NOT CUT THERE:",
                   full ? "   THE LINE-SINKS HOLD AT MOST" + fmtI(MAXLS, 6) + " ELEMENTS+++"
                        : "   A PIECE WOULD BE SHORTER THAN" + fmtE(kLsResolution, 8, 1) +
                              " OF ITS COORDINATES+++"});
  return cut;
}

}  // namespace

void lsRestoreTyped(bool table) {
  if (!g_before) return;
  if (table) LSDATA = *g_before->table;
  g_view = std::move(g_before->view);
  g_before.reset();
  SOMARKNEW();
  ADVANCEMODELCOUNTER();
}

void lsDropTyped() { g_before.reset(); }

bool LSCUTATSIDES() {
  auto before = std::make_unique<LsBefore>();
  before->table = std::make_unique<LsData>(LSDATA);
  // The pieces of the last solve are derived again from the line-sinks as typed.
  const bool held = viewHolds();
  if (held) {
    before->view.typed = std::make_unique<LsData>(*g_view.typed);
    before->view.after = g_view.after;
    LSDATA = *typedTable();
  }
  g_view = {};
  auto typed = std::make_unique<LsData>(LSDATA);
  const bool cut = cutAtSides();
  if (cut) g_view = {std::move(typed), keysOf(LSDATA)};
  // The same pieces as before: the table stays as the last solve left it, strengths and all.
  if (held && keysOf(LSDATA) == keysOf(*before->table)) {
    LSDATA = *before->table;
    ADVANCEMODELCOUNTER();
    return false;
  }
  if (!cut && !held) return false;
  if (!g_before) g_before = std::move(before);
  SOMARKNEW();
  SOCHANGED();
  ADVANCEMODELCOUNTER();
  return true;
}

}  // namespace core
