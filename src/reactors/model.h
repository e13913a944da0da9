// What every integrated reactor is: a state vector, the gas that it stands for, and its derivative.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kinetics/rates.h"
#include "reactors/soot/carried_soot.h"
#include "reactors/unit.h"

namespace reactors {

inline constexpr double unbounded = std::numeric_limits<double>::max();

/// The variables of a reactor: one per species, THIRD included, then those that were appended.
struct StateVector {
    /// Adds a variable and returns its index.
    int append(std::string label, double value, double tolerance, double bound = 1e6);

    int NEQ() const { return static_cast<int>(Y.size()); }

    std::vector<double> Y;
    std::vector<double> ATOL;         ///< Absolute tolerances.
    std::vector<double> upperBounds;  ///< The library integrator keeps `Y` between 0 and these.
    std::vector<std::string> VARLAB;  ///< The labels of the appended variables.
    std::optional<int> temperature;   ///< The index of the temperature, if it is a variable.
};

/// One line of a profile.
struct ProfilePoint {
    double ZCOORD = 0;  ///< Position, m.
    double TIMEP = 0;   ///< Residence time, s.
    double T = 0;       ///< K
    double P = 0;       ///< atm
    double RHO = 0;     ///< kg/m3
    double PMM = 0;     ///< Mean molar mass, g/mol.
    Values Y, X, C;     ///< Mass fractions, mole fractions, and concentrations in mol/l.
};

/// A reactor type appends its variables, then the soot's, and sets `TEND` in its constructor, and
/// overrides setConditions() and balance(). Throughout, `t` is the independent variable and `y` a
/// state.
class Model {
public:
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    /// Makes the run's reacting state that of `y`, without rates. May clamp the temperature in `y`.
    void refresh(double t, std::span<double> y);

    /// The derivative `f` of the state last refreshed, from the species properties and production
    /// rates in the reacting state. It must be linear in `WDOT`, apart from a constant term.
    virtual void balance(double t, Values y, std::span<double> f) const = 0;

    /// The state last refreshed; the compositions stay valid until the next refresh.
    ProfilePoint point(double t, Values y) const;

    /// Writes what this type adds to an output point of the .RIS file.
    virtual void writeDetails(Values /*y*/, records::TextFile& /*RIS*/) const {}

    /// Writes the line of a step to the .CON file; `conversion` is in %.
    virtual void writeSummary(const ProfilePoint& point, double conversion,
                              records::TextFile& CON) const;

    /// Ends the run if the model cannot go on from this state, which the integration has accepted.
    virtual void enforceLimits(double /*t*/, std::span<double> /*y*/) {}

    /// Takes the soot variables of an OMOUT block that has some.
    void startSootFrom(const run::StartState& block);

    Unit& unit;
    StateVector state;
    const std::unique_ptr<CarriedSoot> soot;
    double TEND = 0;  ///< Where the independent variable ends; it starts at 0.

protected:
    /// Starts with the species of the unit's inlet.
    explicit Model(Unit& reactorUnit);

    /// Sets T, P, CTOT and RHO of the reacting state; `PMM_` and `massFractions_` are current.
    virtual void setConditions(double t, std::span<double> y) = 0;

    /// The time and the position that reports show.
    virtual double reportedTime(double t, Values y) const;
    virtual double reportedPosition(double t, Values y) const;

    void appendTime();
    void appendTemperature(double T);
    void appendSoot() { soot->appendTo(state); }

    /// The temperature variable, clamped in `y`; the inlet's temperature when there is none.
    double temperatureOf(std::span<double> y) const;

    void setAtPressure(double T, double P);
    void setAtDensity(double T, double RHO);

    /// Sets the species derivatives to their chemical source, in kg/(m3 s), times `factor`, and
    /// those of the soot variables likewise.
    void setChemicalSources(std::span<double> f, double factor) const;

    /// Heat capacities of the mixture, cal/(g K).
    double cp() const;
    double cv() const;

    /// Net production of moles by the reactions, mol/(l s).
    double moleProduction() const;

    /// Heat that the reactions release at constant pressure or volume, cal/(l s).
    double heatRelease() const;
    double heatReleaseAtConstantVolume() const;

    const kinetics::KINDATA& scheme_;
    kinetics::REACSTATE& gas_;
    std::vector<double> massFractions_;
    double PMM_ = 0;           ///< Mean molar mass, g/mol.
    std::optional<int> time_;  ///< The index of the residence time, if it is a variable.
};

/// The equation system of every reactor: the derivative `f` at (t, y).
void SISDI(Model& model, double t, std::span<double> y, std::span<double> f,
           kinetics::Deficits deficits = kinetics::Deficits::ignored);

/// Clamps a temperature, in place, to the range that the equations accept, and returns it.
double XLIM(double& T);

}  // namespace reactors
