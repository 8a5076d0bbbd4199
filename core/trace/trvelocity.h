// Pore velocity at a point for the tracer: the specific discharge (horizontal discharge over the
// saturated thickness, vertical flux interpolated between the layer's top and base, or the
// variable-density discharge) over the porosity and the retardation. The point is taken in double
// precision and the elements' discharge from their offsets to it in double precision, so the
// velocity does not change when a model is moved to large coordinates; the aquifer's properties
// are single-precision tables read at the point in double precision (trBase ...). The float forms take the point as given. The
// entries share one body and are not re-entrant.
#pragma once

namespace core {

void TRVELOCITY(double x, double y, double z, double& vx, double& vy, double& vz);
void TRFLUX(double x, double y, double z, double& qx, double& qy, double& qz);
void TRFLUXVELOCITY(double x, double y, double z, double qx, double qy, double qz, double& vx,
                    double& vy, double& vz);
void TRVELOCITY(float x, float y, float z, float& vx, float& vy, float& vz);
void TRFLUX(float x, float y, float z, float& qx, float& qy, float& qz);
void TRFLUXVELOCITY(float x, float y, float z, float qx, float qy, float qz, float& vx,
                    float& vy, float& vz);
// Porosity the velocity takes at a point of layer L (trLayer): a line or curvilinear
// element's band where the point lies in one and it has pore space, else the aquifer's; 0
// outside every layer.
float TRPOROSITY(double x, double y, double z, int L);

}  // namespace core
