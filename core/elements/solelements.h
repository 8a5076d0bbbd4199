// Solution file sections of wells, line-sinks, double-root elements and line doublets, with the
// arguments and the contract of the sections in core/output/solsections.h.
#pragma once

namespace core {

void WLIOSOL(int mode, int unit, int& status);
void LSIOSOL(int mode, int unit, int& status);
void DRIOSOL(int mode, int unit, int& status);
void DBIOSOL(int mode, int unit, int& status);

}  // namespace core
