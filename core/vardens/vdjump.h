// Elevation of a streamline on the far side of a vertical boundary where the aquifer's base, top
// or conductivity change: the discharge between the base and the streamline is the same on both
// sides. The root searches run NEWTONRAPHSON with VDACCURACY and VDMAXITER, without printout.
#pragma once

#include "core/shell/text.h"

namespace core {

// zo: the far-side elevation of the streamline that arrives at zi on the near side (point
// (xi, yi), base bi, top ti) and crosses, along the unit normal (nx, ny), to the far side (point
// (xo, yo), base bo, top to). turnsBack: the streamline turns back on the near side; noRoot: it
// cannot be continued. The kappas do not enter the result.
void VDJUMP(int layer, double xi, double yi, double zi, double xo, double yo, double& zo,
            double nx, double ny, double kappaIn, double kappaOut, double bi, double ti,
            double bo, double to, LOGICAL& turnsBack, LOGICAL& noRoot);
// The same in single precision with the thicknesses Hi, Ho in place of the tops.
void VDJUMPR4(int layer, float xi, float yi, float zi, float xo, float yo, float& zo, float nx,
              float ny, float kappaIn, float kappaOut, float bi, float Hi, float bo, float Ho,
              LOGICAL& turnsBack, LOGICAL& noRoot);
// Root functions of the trial elevation z over the stored inputs: the normal specific discharge
// of the far and the near side, and the target minus the far or near side's discharge below z.
double VDJUMPQNOUT(double z);
double VDJUMPQNIN(double z);
double VDJUMPDOUT(double z);
double VDJUMPDIN(double z);

}  // namespace core
