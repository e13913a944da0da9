// The classes' polynomials, and forward and backward rate constants.
#include "soot/thermochemistry.h"

#include <cmath>

#include "soot/constants.h"
#include "soot/fractional_moments.h"

namespace soot {

namespace {

constexpr double classGasConstant = 1.986F;      // cal/(mol K)
constexpr double gasConstantLitreAtm = 0.0821F;  // l atm/(mol K)
constexpr double middleTemperature = 1000;       // K

Values coefficients(const SootClass& sootClass, bool upperRange) {
    return Values(sootClass.THCLASS).subspan(upperRange ? 0 : 7, 7);
}

}  // namespace

double ENTAS(const SootClass& sootClass, double T) {
    const Values a = coefficients(sootClass, T > middleTemperature);
    return classGasConstant *
           (a[5] + T * (a[0] + T * (a[1] / 2 + T * (a[2] / 3 + T * (a[3] / 4 + T * a[4] * 0.2F)))));
}

double ENTROS(const SootClass& sootClass, double T) {
    const Values a = coefficients(sootClass, T > middleTemperature);
    return classGasConstant * (a[6] + a[0] * std::log(T) +
                               T * (a[1] + T * (a[2] / 2 + T * (a[3] / 3 + T * a[4] / 4))));
}

double heatCapacity(const SootClass& sootClass, double T) {
    const Values a = coefficients(sootClass, T >= middleTemperature);
    return classGasConstant * (a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4]))));
}

double growthUnitEnthalpy(const SOOTMODEL& model, double T) {
    return model.UCOEF1 + model.UCOEF2 * T;
}

double enthalpyOfClasses(const SOOTMODEL& model, Values y, double T) {
    double sum = 0;
    for (int k = 0; k < model.NC(); ++k) {
        const double members = y[model.classVariable(k, 0)];
        const double growthUnits = y[model.classVariable(k, 1)] - members;
        sum += members * ENTAS(model.classes[k], T) + growthUnits * growthUnitEnthalpy(model, T);
    }
    return sum;
}

void TemperatureTerms::update(const SOOTMODEL& model, const kinetics::REACSTATE& gas) {
    if (gas.T == T_) return;
    const double T = T_ = gas.T;
    const auto k = [T, lnT = std::log(T)](const Arrhenius& rate) {
        return rate.A * boundedExp(rate.n * lnT - rate.E / (rateGasConstant * T));
    };

    classes.clear();
    for (const SootClass& c : model.classes) {
        classes.push_back({.CP = heatCapacity(c, T), .H = ENTAS(c, T), .S = ENTROS(c, T)});
    }

    reactions.resize(model.reactions.size());
    for (std::size_t r = 0; r < reactions.size(); ++r) {
        const SootReaction& reaction = model.reactions[r];
        for (std::size_t l = 0; l < reaction.lines.size(); ++l) {
            const ReactionLine& line = reaction.lines[l];
            const double KF = k(line.SRPAR);
            reactions[r][l] = {KF, reaction.reversible ? CRINV(reaction, line, KF, gas) : 0};
        }
    }

    const auto& [abstraction, reverseAbstraction, recombination, addition, oxidation] = model.HACAT;
    SGW = {k(abstraction), k(reverseAbstraction), k(recombination), k(addition), k(oxidation)};
}

double TemperatureTerms::CRINV(const SootReaction& reaction, const ReactionLine& line, double KF,
                               const kinetics::REACSTATE& gas) const {
    const OfClass& reactant = classes[*reaction.ICLS.left];
    const OfClass& product = classes[*reaction.ICLS.right];
    double DG = product.H - reactant.H - T_ * (product.S - reactant.S);
    double moleChange = 0;
    const auto add = [&](const std::vector<Term>& terms, double sign) {
        for (const auto& [coefficient, species] : terms) {
            DG += sign * coefficient * (gas.H[species] - T_ * gas.S[species]);
            moleChange += sign * std::trunc(coefficient);
        }
    };
    add(line.SRSTO.left, -1);
    add(line.SRSTO.right, 1);
    return KF * boundedExp(DG / (rateGasConstant * T_) +
                           moleChange * std::log(gasConstantLitreAtm * T_));
}

}  // namespace soot
