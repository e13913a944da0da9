// Volume and areas of the cylinder.
#include "reactors/engine/cylinder.h"

#include <cmath>

#include "reactors/unit.h"

namespace reactors {

double radians(double degrees) {
    return degrees * pi / 180;
}

Cylinder::Cylinder(const run::ReactorParameters& engine)
    : bore_(engine.DIAM),
      crankRadius_(engine.LENG / 2),
      rodRatio_(engine.RODL / crankRadius_),
      pistonArea_(pi * bore_ * bore_ / 4),
      clearanceVolume_(pistonArea_ * engine.LENG / (engine.CRAT - 1)),
      speed_(engine.RPMI * pi / 30),
      startAngle_(radians(engine.TETA) - pi) {}

double Cylinder::volume(double t) const {
    const double sine = std::sin(angleAt(t));
    const double cosine = std::cos(angleAt(t));
    const double travel = rodRatio_ + 1 - cosine - std::sqrt(rodRatio_ * rodRatio_ - sine * sine);
    return clearanceVolume_ + pistonArea_ * crankRadius_ * travel;
}

double Cylinder::volumeRate(double t) const {
    const double sine = std::sin(angleAt(t));
    const double cosine = std::cos(angleAt(t));
    const double slope = sine * (1 + cosine / std::sqrt(rodRatio_ * rodRatio_ - sine * sine));
    return pistonArea_ * crankRadius_ * slope * speed_;
}

double Cylinder::wallArea(double V) const {
    return pistonArea_ + pi * bore_ * V / pistonArea_;
}

Cylinder::Areas Cylinder::CALCSUPC(double V, double Vb) const {
    const double radius = std::cbrt(3 * Vb / (2 * pi));
    const double contactRadius = 0.3 * bore_;  // A smaller flame does not touch the wall.
    const double unburnedShare = radius <= contactRadius ? 1 : std::pow(contactRadius / radius, 2);
    const double wall = wallArea(V);
    return {2 * pi * radius * radius, wall * (1 - unburnedShare), wall * unburnedShare};
}

}  // namespace reactors
