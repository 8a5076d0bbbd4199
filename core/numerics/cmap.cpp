#include "core/numerics/cmap.h"

#include "core/numerics/complexops.h"

namespace core {

void CMAPLOC(cdouble& Z, const cdouble& z, const cdouble& z1, const cdouble& z2) {
  cdouble num{2.0 * z.real() - z1.real() - z2.real(), 2.0 * z.imag() - z1.imag() - z2.imag()};
  cdouble den{z2.real() - z1.real(), z2.imag() - z1.imag()};
  Z = cx::div(num, den);
}

void CMAPGLOB(cdouble& z, const cdouble& Z, const cdouble& z1, const cdouble& z2) {
  cdouble d{z2.real() - z1.real(), z2.imag() - z1.imag()};
  cdouble p = cx::mul(d, Z);
  z = {(p.real() + z1.real() + z2.real()) / 2.0, (p.imag() + z1.imag() + z2.imag()) / 2.0};
}

void CMAPLOCDER(cdouble& d, const cdouble& /*ignored*/, const cdouble& z1, const cdouble& z2) {
  cdouble den{z2.real() - z1.real(), z2.imag() - z1.imag()};
  d = cx::div(cdouble{2.0, 0.0}, den);
}

void CMAPLOCR4(cfloat& Z, const cfloat& z, const cfloat& z1, const cfloat& z2) {
  float nx = 2.0f * z.real() - z1.real() - z2.real();
  float ny = 2.0f * z.imag() - z1.imag() - z2.imag();
  float dx = z2.real() - z1.real();
  float dy = z2.imag() - z1.imag();
  cdouble q = cx::div(cdouble{nx, ny}, cdouble{dx, dy});
  Z = {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

double RPOLY(int n, const double* a, double x) {
  double s = a[n - 1];
  for (int k = n - 2; k >= 0; --k) s = s * x + a[k];
  return s;
}

void CPOLYRC(cdouble& out, int n, const double* a, const cdouble& z) {
  const double x = z.real(), y = z.imag();
  if (n == 1) {
    out = {a[0], 0.0};
    return;
  }
  const double p = 2.0 * x;
  const double q = x * x + y * y;
  double c = a[n - 1];
  double r = a[n - 2];
  for (int k = n - 3; k >= 0; --k) {
    double cNew = p * c + r;
    r = a[k] - q * c;
    c = cNew;
  }
  out = {c * x + r, c * y};
}

void CPOLYRC2(cdouble& out, int n, const double* a, const cdouble& z) {
  const double x = z.real(), y = z.imag();
  double sr = a[n - 1], si = 0.0;
  for (int k = n - 2; k >= 0; --k) {
    double tr = sr * x - si * y + a[k];
    si = sr * y + si * x;
    sr = tr;
  }
  out = {sr, si};
}

void CPOLYRCDER(cdouble& out, int n, const double* a, const cdouble& z) {
  if (n == 1) {
    out = {0.0, 0.0};
    return;
  }
  const double x = z.real(), y = z.imag();
  double sr = static_cast<double>(n - 1) * a[n - 1], si = 0.0;
  for (int k = n - 1; k >= 2; --k) {
    double tr = sr * x - si * y + static_cast<double>(k - 1) * a[k - 1];
    si = sr * y + si * x;
    sr = tr;
  }
  out = {sr, si};
}

void CPOLY(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  const double x = z.real(), y = z.imag();
  double sr = c[n - 1].real(), si = c[n - 1].imag();
  for (int k = n - 2; k >= 0; --k) {
    double tr = sr * x - si * y + c[k].real();
    si = sr * y + si * x + c[k].imag();
    sr = tr;
  }
  out = {sr, si};
}

void CPOLYDER(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  if (n == 1) {
    out = {0.0, 0.0};
    return;
  }
  const double x = z.real(), y = z.imag();
  double f = static_cast<double>(n - 1);
  double sr = f * c[n - 1].real(), si = f * c[n - 1].imag();
  for (int k = n - 1; k >= 2; --k) {
    double g = static_cast<double>(k - 1);
    double tr = sr * x - si * y + g * c[k - 1].real();
    si = sr * y + si * x + g * c[k - 1].imag();
    sr = tr;
  }
  out = {sr, si};
}

void CINVSERRCDER(cdouble& out, int n, const double* a, const cdouble& z) {
  const cdouble w = cx::inv(z);
  const double x = w.real(), y = w.imag();
  double sr = static_cast<double>(n) * a[n - 1], si = 0.0;
  for (int k = n - 1; k >= 1; --k) {
    double tr = sr * x - si * y + static_cast<double>(k) * a[k - 1];
    si = sr * y + si * x;
    sr = tr;
  }
  cdouble t = cx::mul(cx::sqr(w), cdouble{sr, si});
  out = {-t.real(), -t.imag()};
}

void CINVSERDER(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  const cdouble w = cx::inv(z);
  const double x = w.real(), y = w.imag();
  double f = static_cast<double>(n);
  double sr = f * c[n - 1].real(), si = f * c[n - 1].imag();
  for (int k = n - 1; k >= 1; --k) {
    double g = static_cast<double>(k);
    double tr = sr * x - si * y + g * c[k - 1].real();
    si = sr * y + si * x + g * c[k - 1].imag();
    sr = tr;
  }
  cdouble t = cx::mul(cx::sqr(w), cdouble{sr, si});
  out = {-t.real(), -t.imag()};
}

double RPOWI(double x, int n) {
  if (n == 0) return 1.0;
  if (n == 1) return x;
  const double x2 = x * x;
  double r = x2;
  if (n % 2 == 1) r = x * r;
  for (int k = 1; k < n / 2; ++k) r = r * x2;
  return r;
}

double CIMAGI(const cdouble& z) { return z.real(); }

void CPOLYR4(cfloat& out, int n, const cfloat* c, const cfloat& z) {
  const float x = z.real(), y = z.imag();
  float sr = c[n - 1].real(), si = c[n - 1].imag();
  for (int k = n - 2; k >= 0; --k) {
    float tr = sr * x - si * y + c[k].real();
    si = sr * y + si * x + c[k].imag();
    sr = tr;
  }
  out = {sr, si};
}

void CPOLYDERR4(cfloat& out, int n, const cfloat* c, const cfloat& z) {
  const float x = z.real(), y = z.imag();
  float f = static_cast<float>(n - 1);
  float sr = f * c[n - 1].real(), si = f * c[n - 1].imag();
  for (int k = n - 1; k >= 2; --k) {
    float g = static_cast<float>(k - 1);
    float tr = sr * x - si * y + g * c[k - 1].real();
    si = sr * y + si * x + g * c[k - 1].imag();
    sr = tr;
  }
  out = {sr, si};
}

void CPOLYRCR4(cfloat& out, int n, const float* a, const cfloat& z) {
  const float x = z.real(), y = z.imag();
  float sr = a[n - 1], si = 0.0f;
  for (int k = n - 2; k >= 0; --k) {
    float tr = sr * x - si * y + a[k];
    si = sr * y + si * x;
    sr = tr;
  }
  out = {sr, si};
}

void CPOLYRCDERR4(cfloat& out, int n, const float* a, const cfloat& z) {
  const float x = z.real(), y = z.imag();
  float sr = static_cast<float>(n - 1) * a[n - 1], si = 0.0f;
  for (int k = n - 1; k >= 2; --k) {
    float tr = sr * x - si * y + static_cast<float>(k - 1) * a[k - 1];
    si = sr * y + si * x;
    sr = tr;
  }
  out = {sr, si};
}

void CINVSERDERR4(cfloat& out, int n, const cfloat* c, const cfloat& w) {
  const float x = w.real(), y = w.imag();
  float f = static_cast<float>(n);
  float sr = f * c[n - 1].real(), si = f * c[n - 1].imag();
  for (int k = n - 1; k >= 1; --k) {
    float g = static_cast<float>(k);
    float tr = sr * x - si * y + g * c[k - 1].real();
    si = sr * y + si * x + g * c[k - 1].imag();
    sr = tr;
  }
  cfloat t = cx::mul(cx::sqr(w), cfloat{sr, si});
  out = {-t.real(), -t.imag()};
}

void CINVSERRCDERR4(cfloat& out, int n, const float* a, const cfloat& w) {
  const float x = w.real(), y = w.imag();
  float sr = static_cast<float>(n) * a[n - 1], si = 0.0f;
  for (int k = n - 1; k >= 1; --k) {
    float tr = sr * x - si * y + static_cast<float>(k) * a[k - 1];
    si = sr * y + si * x;
    sr = tr;
  }
  cfloat t = cx::mul(cx::sqr(w), cfloat{sr, si});
  out = {-t.real(), -t.imag()};
}

float CABS2R4(const cfloat& z) { return z.real() * z.real() + z.imag() * z.imag(); }

}  // namespace core
