// The PSET command: colour and palette, the pen, line-type and marker tables, and the page, text,
// manual-colour and auto-clear switches.
#pragma once

namespace core {

// The PSET menu; returns at RETU.
void DRAWSET();

}  // namespace core
