// Thermodynamics of the soot classes, and the rate constants of the sectional model.
#pragma once

#include <vector>

#include "kinetics/reacstate.h"
#include "soot/sectional_model.h"

namespace soot {

/// Of the first member of a class at T, in K: the enthalpy in cal/mol,
double ENTAS(const SootClass& sootClass, double T);
/// the entropy,
double ENTROS(const SootClass& sootClass, double T);
/// and the heat capacity, both in cal/(mol K).
double heatCapacity(const SootClass& sootClass, double T);

/// cal/mol
double growthUnitEnthalpy(const SOOTMODEL& model, double T);

/// The enthalpy that the classes among the soot variables `y` have at T, cal per g of mixture.
double enthalpyOfClasses(const SOOTMODEL& model, Values y, double T);

/// All that the source terms take from the temperature alone.
class TemperatureTerms {
public:
    struct OfClass {
        double CP = 0, H = 0, S = 0;
    };
    struct OfLine {
        double KF = 0, KB = 0;
    };

    /// Costs nothing when the temperature is unchanged. `H` and `S` of the gas must be current.
    void update(const SOOTMODEL& model, const kinetics::REACSTATE& gas);

    std::vector<OfClass> classes;
    std::vector<std::array<OfLine, maxLines>> reactions;
    SurfaceSteps<double> SGW;

private:
    /// The backward rate constant of a line from its forward one.
    double CRINV(const SootReaction& reaction, const ReactionLine& line, double KF,
                 const kinetics::REACSTATE& gas) const;

    double T_ = 0;
};

}  // namespace soot
