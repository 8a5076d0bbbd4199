// Pore velocity at a point for the tracer: the specific discharge (horizontal discharge over the
// saturated thickness, vertical flux interpolated between the layer's top and base, or the
// variable-density discharge) over the porosity and the retardation. Single precision; the
// three entries share one body and are not re-entrant.
#pragma once

namespace core {

void TRVELOCITY(float x, float y, float z, float& vx, float& vy, float& vz);
void TRFLUX(float x, float y, float z, float& qx, float& qy, float& qz);
void TRFLUXVELOCITY(float x, float y, float z, float qx, float qy, float qz, float& vx,
                    float& vy, float& vz);
// Porosity the velocity takes at a point of layer L (AQFINDLAYER): a line or curvilinear
// element's band where the point lies in one and it has pore space, else the aquifer's; 0
// outside every layer.
float TRPOROSITY(float x, float y, float z, int L);

}  // namespace core
