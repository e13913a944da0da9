// The reactions of the classes, and the sum of all that changes the soot variables.
#include "soot/sectional_sources.h"

#include <algorithm>
#include <cmath>

#include "soot/surface.h"

namespace soot {

namespace {

/// A rate is negative as soon as one factor is, so that it repays an integrator's overshoot below 0
/// without a kink.
double rateOf(double a, double b) {
    return a < 0 && b < 0 ? -a * b : a * b;
}

double concentrationProduct(const std::vector<Term>& terms, Values C) {
    double product = 1;
    for (const auto& [coefficient, species] : terms) {
        if (coefficient == 1) {
            product = rateOf(product, C[species]);
        } else if (coefficient != 0) {
            product *= C[species] > 0 ? std::pow(C[species], coefficient) : 0;
        }
    }
    return product;
}

/// One evaluation of the reactions of the classes; it adds to `rates` and `WDOT`.
struct ClassReactions {
    void run() const {
        for (std::size_t r = 0; r < model.reactions.size(); ++r) {
            const SootReaction& reaction = model.reactions[r];
            const ByOrder SRMOM = react(reaction, terms.reactions[r]);
            moveMembers(reaction, SRMOM);
            if (std::ranges::count(model.IRACC, r) > 0) grow(*reaction.ICLS.right, SRMOM);
        }
    }

    /// Of n^order over the members of a class, mol/l; 0 for no class.
    double moment(std::optional<int> sootClass, int order) const {
        return sootClass ? gas.RHO * y[model.classVariable(*sootClass, order)] : 0;
    }

    /// Adds the species sources of a reaction and returns its net rate, weighted with n^order.
    ByOrder react(const SootReaction& reaction,
                  std::span<const TemperatureTerms::OfLine> constants) const {
        const auto [from, to] = reaction.ICLS;
        double SRFWD = 0;  // Like the next, events per member and second.
        double SRREV = 0;
        for (std::size_t l = 0; l < reaction.lines.size(); ++l) {
            const auto& [reactants, products] = reaction.lines[l].SRSTO;
            const double forward = constants[l].KF * concentrationProduct(reactants, gas.C);
            const double backward = constants[l].KB * concentrationProduct(products, gas.C);
            if (to) {
                const double net =
                    rateOf(forward, moment(from, 0)) - rateOf(backward, moment(to, 0));
                produce(reactants, -net);
                produce(products, net);
            } else {
                produceBySize(reactants, reaction.SRAB.left, *from, forward, -1);
                produceBySize(products, reaction.SRAB.right, *from, forward, 1);
            }
            SRFWD += forward;
            SRREV += backward;
        }

        ByOrder SRMOM{};
        for (int order = 0; order <= model.NM; ++order) {
            SRMOM[order] = rateOf(SRFWD, moment(from, order)) - rateOf(SRREV, moment(to, order));
        }
        return SRMOM;
    }

    void produce(const std::vector<Term>& side, double rate) const {
        for (const auto& [coefficient, species] : side) WDOT[species] += coefficient * rate;
    }

    void produceBySize(const std::vector<Term>& side, std::span<const SizeDependence> amounts,
                       int sootClass, double frequency, double sign) const {
        for (std::size_t t = 0; t < side.size(); ++t) {
            if (side[t].coefficient == 0) continue;
            const auto [a, b] = amounts[t];
            WDOT[side[t].species] += sign * (a * rateOf(frequency, moment(sootClass, 0)) +
                                             b * rateOf(frequency, moment(sootClass, 1)));
        }
    }

    void moveMembers(const SootReaction& reaction, const ByOrder& SRMOM) const {
        const double growthUnits = SRMOM[1] - SRMOM[0];
        for (int k = 0; k < model.NC(); ++k) {
            const int gain = reaction.ISG[k];
            if (gain == 0) continue;
            for (int order = 0; order <= model.NM; ++order) {
                rates[model.classVariable(k, order)] += gain * SRMOM[order];
            }
            sums.SOOTQ2 += gain * (terms.classes[k].H * SRMOM[0] +
                                   growthUnitEnthalpy(model, gas.T) * growthUnits);
            sums.SOOTQ3 += gain * SRMOM[0];
        }
    }

    /// The members arrive with (n + 1)^order in place of n^order.
    void grow(int sootClass, const ByOrder& SRMOM) const {
        for (int order = 1; order <= model.NM; ++order) {
            for (int q = 0; q < order; ++q) {
                rates[model.classVariable(sootClass, order)] += IBIN(order, q) * SRMOM[q];
            }
        }
    }

    const SOOTMODEL& model;
    const TemperatureTerms& terms;
    const kinetics::REACSTATE& gas;
    Values y;
    std::span<double> rates;
    std::span<double> WDOT;
    EnergySums& sums;
};

double heatCapacityOfClasses(const SOOTMODEL& model, const TemperatureTerms& terms, Values y) {
    double sum = 0;
    for (int k = 0; k < model.NC(); ++k) {
        const double members = y[model.classVariable(k, 0)];
        const double growthUnits = y[model.classVariable(k, 1)] - members;
        sum += members * terms.classes[k].CP + growthUnits * model.UCOEF2;
    }
    return sum;
}

void removeCollidingMembers(const SOOTMODEL& model, const Collisions& collisions, double RHO,
                            Values y, std::span<double> rates) {
    for (int k = 0; k < model.NC(); ++k) {
        const double loss = RHO * collisions.lossFrequency(k);
        for (int order = 0; order <= model.NM; ++order) {
            const int variable = model.classVariable(k, order);
            rates[variable] -= loss * y[variable];
        }
    }
}

}  // namespace

EnergySums SectionalSources::SOOTEQ(const kinetics::REACSTATE& gas, Values y,
                                    std::span<double> rates, std::span<double> WDOT) {
    terms_.update(model_, gas);
    SOOT3(model_, y, tables_, traceAmounts);
    means_.update(tables_);
    std::ranges::fill(rates, 0.0);
    std::ranges::fill(WDOT, 0.0);

    EnergySums sums{.SOOTQ1 = heatCapacityOfClasses(model_, terms_, y)};
    ClassReactions{model_, terms_, gas, y, rates, WDOT, sums}.run();
    feedClasses(model_, WDOT, 1, rates);

    const Collisions collisions(tables_, means_, gas.T, gas.RHO);
    removeCollidingMembers(model_, collisions, gas.RHO, y, rates);

    const Surface surface(model_, terms_.SGW, gas, tables_.particles, means_);
    surface.addSpeciesSources(WDOT);
    for (int J = 0; J <= model_.NM; ++J) {
        rates[model_.particleVariable(J)] = gas.RHO * (collisions.XN(J) + collisions.XC(J) +
                                                       collisions.condensation(J) + surface.XS(J));
    }
    return sums;
}

void feedClasses(const SOOTMODEL& model, Values WDOT, double factor, std::span<double> rates) {
    for (const auto& [species, sootClass] : model.start) {
        for (int order = 0; order <= model.NM; ++order) {
            rates[model.classVariable(sootClass, order)] += WDOT[species] * factor;
        }
    }
}

}  // namespace soot
