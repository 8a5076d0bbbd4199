/*
 * Copies the plot window's corners between GRIDWIN and separate plan and section slots, so each
 * view can get its own window back.
 */
#include "core/trace/trwindows.h"

#include "core/output/plotwin.h"

namespace core {

// Starts zeroed, so restoring a slot before anything is stored in it sets all four GRIDWIN corners
// to 0.
TrSectState TRSECTSTATE{};

namespace {

void save(float slot[4]) {
  slot[0] = GRIDWIN.X1;
  slot[1] = GRIDWIN.Y1;
  slot[2] = GRIDWIN.X2;
  slot[3] = GRIDWIN.Y2;
}

void restore(const float slot[4]) {
  GRIDWIN.X1 = slot[0];
  GRIDWIN.Y1 = slot[1];
  GRIDWIN.X2 = slot[2];
  GRIDWIN.Y2 = slot[3];
}

}  // namespace

void TRSTOREPLANWINDOW() { save(TRSECTSTATE.PLANWIN); }
void TRPLANWINDOW() { restore(TRSECTSTATE.PLANWIN); }
void TRSTORESECTWINDOW() { save(TRSECTSTATE.SECTWIN); }
void TRSECTWINDOW() { restore(TRSECTSTATE.SECTWIN); }

}  // namespace core
