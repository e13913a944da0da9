// The Wiebe law and the laminar flame front.
#include "reactors/engine/burn_law.h"

#include <algorithm>
#include <cmath>

namespace reactors {

namespace {

/// The burned fraction is 1 - exp(-5 s^3), s being the time since the spark in durations.
class WiebeLaw : public BurnLaw {
public:
    WiebeLaw(double mass, double spark, double duration)
        : mass_(mass), spark_(spark), duration_(duration) {}

    double burnedMass(double t, double /*integrated*/) const override {
        return -mass_ * std::expm1(exponent(t));
    }

    double rate(double t, const FlameConditions& /*flame*/) const override {
        return mass_ * 15 * std::pow(progress(t), 2) / duration_ * std::exp(exponent(t));
    }

private:
    double progress(double t) const { return std::max(t - spark_, 0.0) / duration_; }
    double exponent(double t) const { return -5 * std::pow(progress(t), 3); }

    double mass_;      ///< kg
    double spark_;     ///< s
    double duration_;  ///< s
};

/// A front whose speed varies with temperature and pressure as that of gasoline in air, and that
/// is quenched as the last tenth of the charge is reached.
class FlameFront : public BurnLaw {
public:
    /// `speed` is in m/s at 298 K and 1 atm.
    FlameFront(double speed, double equivalenceRatio)
        : speed_(speed),
          alpha_(2.4F - 0.271F * std::pow(equivalenceRatio, 3.51F)),
          beta_(0.14F * std::pow(equivalenceRatio, 2.77F) - 0.357F) {}

    double burnedMass(double /*t*/, double integrated) const override { return integrated; }

    double rate(double /*t*/, const FlameConditions& flame) const override {
        const double speed = speed_ * std::pow(flame.T / 298, alpha_) * std::pow(flame.P, beta_);
        const double quench = 0.5 * (1 - std::tanh(30 * (flame.burnedFraction - 0.9F)));
        return flame.area * flame.density * speed * quench;
    }

private:
    double speed_;
    double alpha_;
    double beta_;
};

}  // namespace

std::unique_ptr<BurnLaw> makeBurnLaw(const Unit& unit, const Cylinder& cylinder, double mass) {
    const run::ReactorParameters& p = unit.parameters;
    if (p.SPDI <= 0) {
        const double spark = cylinder.timeAt(radians(p.SPAR));
        const double end = cylinder.timeAt(radians(p.SPAR + p.VFIA));
        return std::make_unique<WiebeLaw>(mass, spark, end - spark);
    }
    // The exponents grow with a power of the equivalence ratio, and overflow not far beyond.
    constexpr double richest = 10;
    const auto equivalenceRatio = kinetics::CALCOLAFI(unit.run.scheme, unit.inlet.X);
    if (!equivalenceRatio || *equivalenceRatio > richest) {
        unit.fail("The charge has too little oxygen for a flame front");
    }
    return std::make_unique<FlameFront>(p.VFIA, *equivalenceRatio);
}

}  // namespace reactors
