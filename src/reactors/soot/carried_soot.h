// The soot that a reactor carries: its variables, and its terms in the reactor's equations.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "reactors/unit.h"

namespace reactors {

struct ProfilePoint;
struct StateVector;

/// What soot adds to the gas in an energy balance.
struct SootEnergy {
    double SOOTCP = 0;  ///< Heat capacity, cal/(g K).
    double SOOTHR = 0;  ///< Production of enthalpy, cal/(l s).
    double SOOTDN = 0;  ///< Production of moles, mol/(l s).
};

struct SootVariable {
    std::string label;
    double tolerance = 0;  ///< Absolute.
};

/// This class itself is the soot of a run without a soot model: no variables, and no effect.
class CarriedSoot {
public:
    CarriedSoot() = default;
    virtual ~CarriedSoot() = default;
    CarriedSoot(const CarriedSoot&) = delete;
    CarriedSoot& operator=(const CarriedSoot&) = delete;

    /// Appends the soot variables, at the values of the unit's inlet.
    void appendTo(StateVector& state);

    /// The number of state variables before the soot's.
    int NEQ0() const { return NEQ0_; }

    /// The soot's share of a state vector or of its derivative.
    std::span<double> partOf(std::span<double> y) const { return y.subspan(NEQ0_, feed_.size()); }

    /// Takes its variables from the state `y`. Everything below refers to those.
    void refresh(std::span<double> y);
    const std::vector<double>& variables() const { return variables_; }

    /// Moles that count as gas, kmol/kg.
    virtual double gaseousMoles() const { return 0; }

    /// Evaluates the sources in the run's reacting state, whose species properties must be current.
    virtual void SOOTEQ() {}
    const SootEnergy& energy() const { return energy_; }

    /// Completes `f`, whose species hold their chemical source times `factor`: adds the soot's
    /// effect on them, and sets the derivatives of the soot variables in the same scale.
    virtual void addSources(std::span<double> f, double factor) const;

    /// Adds a tank's exchange with its feed, at `frequency`.
    void addExchange(std::span<double> f, double frequency) const;

    /// The enthalpy that the feed's soot has at T, cal per g of feed.
    virtual double feedEnthalpy(double /*T*/) const { return 0; }

    /// How many variables, the last of a tank's, its nonlinear solver leaves alone.
    virtual int heldInSteadySolve() const { return 0; }

    /// Writes one line to each soot file; `conversion` is the key species', in %.
    virtual void PSOOT(const ProfilePoint& /*point*/, double /*conversion*/) {}

    virtual void writeOmoutRows(records::TextFile& NEW) const;

protected:
    CarriedSoot(const Unit& unit, std::vector<SootVariable> layout);

    std::vector<double> feed_;
    std::vector<double> variables_;
    std::vector<double> rates_;  ///< Time derivatives of the variables, times the density.
    std::vector<double> WDOT_;   ///< The soot's production of gas species, mol/(l s).
    SootEnergy energy_;

private:
    std::vector<SootVariable> layout_;
    Values WT_;
    int NEQ0_ = 0;
};

/// Reads the SOOT file, if the run has a soot model, and sets up the soot of the unit's inlet.
std::unique_ptr<CarriedSoot> SOOTIC(const Unit& unit);

}  // namespace reactors
