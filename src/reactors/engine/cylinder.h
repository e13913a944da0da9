// The geometry of an engine: the slider-crank, and the flame's share of the wall.
#pragma once

#include "run/units.h"

namespace reactors {

/// Crank angles are in radians from the top dead centre; times count from the start angle.
class Cylinder {
public:
    /// `DIAM`, `LENG` and `RPMI` must be positive, `CRAT` above 1 and `RODL` above the crank
    /// radius.
    explicit Cylinder(const run::ReactorParameters& engine);

    double angleAt(double t) const { return speed_ * t + startAngle_; }
    double timeAt(double angle) const { return (angle - startAngle_) / speed_; }

    double volume(double t) const;      ///< m3
    double volumeRate(double t) const;  ///< m3/s

    /// The area, m2, that exchanges heat at volume V: the liner and one end face.
    double wallArea(double V) const;

    /// The areas, m2, of a hemispherical flame on the axis that encloses the volume Vb.
    struct Areas {
        double flame = 0;
        double burnedWall = 0;
        double unburnedWall = 0;
    };
    Areas CALCSUPC(double V, double Vb) const;

private:
    double bore_;             ///< m
    double crankRadius_;      ///< m
    double rodRatio_;         ///< Rod length over crank radius.
    double pistonArea_;       ///< m2
    double clearanceVolume_;  ///< m3
    double speed_;            ///< rad/s
    double startAngle_;
};

double radians(double degrees);

}  // namespace reactors
